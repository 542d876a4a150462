#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// A loan keeps the name of the patient whose films it lends, as the request gave it when they
// left, so that a search by that name reads the department's loans of the name from an index of
// their own instead of the request of every loan. The loans already made take their requests'
// names.
void V0044_loannames(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString loans = QStringLiteral("RADIOLOGY.tbRadioBorrowedFilms");
    for (const char *column : { "LastName TEXT", "FirstName TEXT", "MiddleName TEXT" })
        w.addColumn(loans, QLatin1String(column));
    c.execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioBorrowedFilms SET (LastName, FirstName, MiddleName) = (SELECT "
        "q.LastName, q.FirstName, q.MiddleName FROM RADIOLOGY.tbRadiologyRequests q WHERE "
        "q.RequestNum = tbRadioBorrowedFilms.RequestNum)"));
    w.expressionIndex(loans, QStringLiteral("UpperLastName"),
        { QStringLiteral("RevenueID"), QStringLiteral("UPPER(COALESCE(LastName, ''))") });
}

} // namespace HospitalDb::SchemaSteps
