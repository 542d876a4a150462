#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// Indexes in the order of long lists read a batch at a time, so that a batch stops at its end
// instead of sorting every row first: the department's film loans by date and loan, newest
// first, and the requests of a patient's folder in a department by number.
void V0042_lookupindexes(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString loans = QStringLiteral("RADIOLOGY.tbRadioBorrowedFilms");
    w.index(loans, QStringLiteral("RevenueID, BorrowedDate, LoanID"));
    w.dropIndex(loans, QStringLiteral("RevenueID, BorrowedDate"));
    w.index(
        QStringLiteral("RADIOLOGY.tbRadiologyRequests"), QStringLiteral("HospNum, RevenueID, RequestNum"));
}

} // namespace HospitalDb::SchemaSteps
