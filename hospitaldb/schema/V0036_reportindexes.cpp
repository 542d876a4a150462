#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The department's period reports that read by a date other than the request's: the results
// released over a period, the supplies a section used, the day's discharges and discharge notices.
void V0036_reportindexes(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.index(QStringLiteral("RADIOLOGY.tbRadiologyRequests"), QStringLiteral("VerifyDate"));
    w.index(QStringLiteral("INVENTORY.tbInvStockCard"), QStringLiteral("RevenueID, TransDate"));
    w.index(QStringLiteral("PATIENT_DATA.tbPatient"), QStringLiteral("DcrDate"));
    w.index(QStringLiteral("STATION.tbNurseDischargeNotice"), QStringLiteral("NoticeDate"));
}

} // namespace HospitalDb::SchemaSteps
