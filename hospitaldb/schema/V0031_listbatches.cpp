#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// Two lists that read a batch at a time, each batch an index range in the list's order that stops
// at the batch's end instead of a sort of every row.
void V0031_listbatches(const SqlConnection &c)
{
    const SchemaWriter w(c);
    // The ward-request inbox: a department's waiting lines (no status, or printed), a few among
    // every line ever sent, by request date and number.
    w.expressionIndex(QStringLiteral("STATION.tbNurseCommunicationFile"), QStringLiteral("WaitingByDate"),
        { QStringLiteral("RevenueID"), QStringLiteral("RequestDate"), QStringLiteral("RequestNum") },
        QStringLiteral("Status IS NULL OR Status = 'P'"));
    // The request status list: a department's requests by date and number. The request number
    // ends the department's date index, which serves every search it served before.
    const QString requests = QStringLiteral("RADIOLOGY.tbRadiologyRequests");
    w.index(requests, QStringLiteral("RevenueID, TransDate, RequestNum"));
    w.dropIndex(requests, QStringLiteral("RevenueID, TransDate"));
}

} // namespace HospitalDb::SchemaSteps
