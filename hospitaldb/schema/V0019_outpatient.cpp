#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What the out-patient request window reads and writes beside its charges: the visit's chief
// complaint, reason and brief history, the ward request's remarks and reason, and the patients'
// fund (PDAF) allocations per department with the payments a save takes from them.
void V0019_outpatient(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.table(QStringLiteral("RADIOLOGY.tbRadioBriefHistory"),
        QStringLiteral("IDNum TEXT NOT NULL, ChiefComplaint TEXT, Reason TEXT, SurgicalReason TEXT"),
        QStringLiteral("IDNum"));
    w.addColumn(QStringLiteral("STATION.tbNurseCommunicationFile"), QStringLiteral("Remarks TEXT"));
    w.addColumn(QStringLiteral("STATION.tbNurseCommunicationFile"), QStringLiteral("reason TEXT"));
    w.table(QStringLiteral("BILLING.tbPDAFAllocation"),
        QStringLiteral("AllocationID AUTOID, HospNum TEXT, RevenueID TEXT, FundCompany TEXT, "
                       "Allocation MONEY, Balance MONEY"),
        {}, { QStringLiteral("HospNum, RevenueID") });
    w.table(QStringLiteral("BILLING.tbPDAFPayment"),
        QStringLiteral("PaymentID AUTOID, AllocationID INTEGER, AccountNum TEXT, DeptID TEXT, DrCr TEXT, "
                       "HospNum TEXT, IdNum TEXT, ItemID TEXT, RefNum TEXT, RevenueID TEXT, Amount MONEY, "
                       "UserID TEXT, TransDate TEXT"),
        {}, { QStringLiteral("RefNum") });
}

} // namespace HospitalDb::SchemaSteps
