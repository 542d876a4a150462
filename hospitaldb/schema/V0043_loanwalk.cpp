#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The department's film loans newest first with the request each one lends and its borrower, so
// that a search walks the index alone and reads the rest of a loan only for those it lists.
void V0043_loanwalk(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString loans = QStringLiteral("RADIOLOGY.tbRadioBorrowedFilms");
    w.expressionIndex(loans, QStringLiteral("NewestFirst"),
        { QStringLiteral("RevenueID"), QStringLiteral("BorrowedDate"), QStringLiteral("LoanID"),
            QStringLiteral("RequestNum"), QStringLiteral("BorrowedBy") });
    w.dropIndex(loans, QStringLiteral("RevenueID, BorrowedDate, LoanID"));
}

} // namespace HospitalDb::SchemaSteps
