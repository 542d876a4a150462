#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The request search by name lists a department's names in order, each with its newest requests
// first; the cancellable requests, a few among many, have an index of their own in that order.
void V0030_requestsearch(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString requests = QStringLiteral("RADIOLOGY.tbRadiologyRequests");
    const QStringList nameOrder { QStringLiteral("RevenueID"),
        QStringLiteral("UPPER(COALESCE(LastName, ''))"), QStringLiteral("RequestNum DESC") };
    w.dropIndex(requests, QStringLiteral("UpperLastName"));
    w.expressionIndex(
        requests, QStringLiteral("NameNewest"), nameOrder + QStringList { QStringLiteral("Status") });
    w.expressionIndex(requests, QStringLiteral("CancellableNameNewest"), nameOrder,
        QStringLiteral("COALESCE(TRIM(Status), '') IN ('', 'X')"));
}

} // namespace HospitalDb::SchemaSteps
