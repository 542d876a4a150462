#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The fund accounts of the allocations and what the funds paid for a visit; the price of a cash
// assessment's line; the patients' discount types and the departments'
// discount table.
void V0025_opdrest(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.addColumn(QStringLiteral("BILLING.tbPDAFAllocation"), QStringLiteral("AccountNum TEXT"));
    w.addColumn(QStringLiteral("PATIENT_DATA.tbOutPatient"), QStringLiteral("CDFPaid MONEY"));
    w.addColumn(QStringLiteral("BILLING.tbCashAssessment"), QStringLiteral("Price MONEY"));
    w.index(QStringLiteral("BILLING.tbCashAssessment"), QStringLiteral("ORNumber"));
    w.addColumn(QStringLiteral("PATIENT_DATA.tbMaster"), QStringLiteral("DiscType TEXT"));
    w.table(QStringLiteral("RADIOLOGY.tbRadioDiscount"),
        QStringLiteral(
            "RevenueID TEXT NOT NULL, ItemID TEXT NOT NULL, DiscountType TEXT NOT NULL, "
            "MSSClassification TEXT NOT NULL, WithMarkUp TEXT NOT NULL, Price MONEY, Discount MONEY"),
        QStringLiteral("RevenueID, ItemID, DiscountType, MSSClassification, WithMarkUp"));
}

} // namespace HospitalDb::SchemaSteps
