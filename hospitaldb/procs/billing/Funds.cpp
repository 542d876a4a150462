#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

// The patients' fund (PDAF) allocations per department and the payments charges take from them.
namespace HospitalDb::Procs {
namespace {

// Hospital number, department: the allocations with something left, oldest first, at most 50.
Rows allocations(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT AllocationID, FundCompany, Allocation, Balance FROM BILLING.tbPDAFAllocation "
                       "WHERE HospNum = ? AND RevenueID = ? AND Balance > 0 "
                       "ORDER BY AllocationID LIMIT 50"),
        { key(args.at(0)), key(args.at(1)) });
}

// Hospital number, department: what is left of the patient's allocations for it.
Rows balance(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT COALESCE(SUM(Balance), 0) AS Balance FROM BILLING.tbPDAFAllocation "
                                  "WHERE HospNum = ? AND RevenueID = ?"),
        { key(args.at(0)), key(args.at(1)) });
}

// Allocation, account, department, Dr/Cr, hospital number, registration, item, slip, revenue,
// amount, user: one payment, taken off the allocation's balance. An amount beyond the balance
// is refused.
Rows savePayment(const SqlConnection &c, const QStringList &args)
{
    bool ok = false;
    const double amount = args.at(9).trimmed().toDouble(&ok);
    if (!ok || amount <= 0)
        throw DbError(QStringLiteral("sp_PDAF_SavePayment: the amount is no positive number."));
    const QVariant left
        = c.scalar(QStringLiteral("SELECT Balance FROM BILLING.tbPDAFAllocation WHERE AllocationID = ?"),
            { args.at(0).toLongLong() });
    if (!left.isValid() || left.toDouble() + 0.005 < amount)
        throw DbError(QStringLiteral("sp_PDAF_SavePayment: the allocation does not hold the amount."));
    c.execute(
        QStringLiteral("UPDATE BILLING.tbPDAFAllocation SET Balance = Balance - ? WHERE AllocationID = ?"),
        { amount, args.at(0).toLongLong() });
    c.execute(
        QStringLiteral(
            "INSERT INTO BILLING.tbPDAFPayment (AllocationID, AccountNum, DeptID, DrCr, HospNum, IdNum, "
            "ItemID, RefNum, RevenueID, Amount, UserID, TransDate) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { args.at(0).toLongLong(), args.at(1), args.at(2), args.at(3), key(args.at(4)), key(args.at(5)),
            args.at(6), args.at(7), args.at(8), amount, args.at(10), serverNowText(c) });
    return {};
}

} // namespace

PROCEDURE_GROUP(billing, Funds)
{
    add(QStringLiteral("BILLING..sp_PDAF_GetAllocation"), 2, allocations, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("BILLING..sp_PDAF_Balance"), 2, balance, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("BILLING..sp_PDAF_SavePayment"), 11, savePayment);
}

} // namespace HospitalDb::Procs
