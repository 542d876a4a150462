#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// The patients' discount types and the departments' discount table.
namespace HospitalDb::Procs {
namespace {

// Hospital number, registration number: the patient's discount type.
Rows discountType(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT DiscType FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"), { key(args.at(0)) });
}

// Department, item, discount type, MSS classification, with mark-up ("0" or "-1"): the item's
// price, discount and net amount for such a patient.
Rows discount(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT Price - Discount AS NetAmount, Discount, Price FROM RADIOLOGY.tbRadioDiscount "
                       "WHERE RevenueID = ? AND ItemID = ? AND DiscountType = ? AND MSSClassification = ? "
                       "AND WithMarkUp = ?"),
        { key(args.at(0)), key(args.at(1)), key(args.at(2)), key(args.at(3)), key(args.at(4)) });
}

} // namespace

PROCEDURE_GROUP(radiology, Discounts)
{
    add(QStringLiteral("RADIOLOGY..spRadio_GetDiscountType"), 2, discountType,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_GetDiscount"), 5, discount, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
