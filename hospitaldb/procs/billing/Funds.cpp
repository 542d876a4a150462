#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

// The patients' fund (CDF) allocations per department, the payments charges take from them and
// their reversal. An allocation's sequence number is its AllocationID; the account registered
// for a visit is the allocation of the fund company the visit's account names.
namespace HospitalDb::Procs {
namespace {

// Hospital number, department: the allocations in the order they were made (at most 51, so
// that the caller sees when there are more than it keeps).
Rows allocations(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT COALESCE(AccountNum, '') AS AccountNum, Balance AS FundBalance, "
                                  "FundCompany AS CompanyID, AllocationID AS SeqNum "
                                  "FROM BILLING.tbPDAFAllocation WHERE HospNum = ? AND RevenueID = ? "
                                  "ORDER BY AllocationID LIMIT 51"),
        { key(args.at(0)), key(args.at(1)) });
}

// Hospital number, visit, department: the balance of the allocation of the visit's fund company.
Rows registeredAccount(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT a.Balance AS FundBalance FROM BILLING.tbPDAFAllocation a "
                                  "JOIN PATIENT_DATA.tbPatientAccount p ON p.FundCompany = a.FundCompany "
                                  "WHERE a.HospNum = ? AND p.IDNum = ? AND a.RevenueID = ? "
                                  "ORDER BY a.AllocationID LIMIT 1"),
        { key(args.at(0)), key(args.at(1)), key(args.at(2)) });
}

// Hospital number, account, department: the patient's allocations under other accounts.
Rows unregisteredAccounts(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT COALESCE(AccountNum, '') AS AccountNum, FundCompany AS CompanyID, "
                       "Balance AS FundBalance FROM BILLING.tbPDAFAllocation WHERE HospNum = ? "
                       "AND COALESCE(AccountNum, '') <> ? AND RevenueID = ? ORDER BY AllocationID"),
        { key(args.at(0)), key(args.at(1)), key(args.at(2)) });
}

void writePayment(const SqlConnection &c, qint64 allocation, const QStringList &row, double amount,
    const QVariant &reversalOf = {})
{
    // row: IdNum, HospNum, account, RefNum, DrCr, RevenueID, UserID, ItemID
    if (c.execute(QStringLiteral(
                      "UPDATE BILLING.tbPDAFAllocation SET Balance = Balance - ? WHERE AllocationID = ?"),
            { amount, allocation })
        == 0)
        throw DbError(QStringLiteral("The fund allocation %1 does not exist.").arg(allocation));
    c.execute(
        QStringLiteral(
            "INSERT INTO BILLING.tbPDAFPayment (AllocationID, AccountNum, DeptID, DrCr, HospNum, IdNum, "
            "ItemID, RefNum, RevenueID, Amount, UserID, TransDate, ReversalOf) VALUES (?, ?, ?, ?, ?, ?, ?, "
            "?, "
            "?, ?, ?, ?, ?)"),
        { allocation, row.at(2), row.at(5), row.at(4), key(row.at(1)), key(row.at(0)), row.at(7), row.at(3),
            row.at(5), amount, row.at(6), serverNowText(c), reversalOf });
}

// Visit, hospital number, account, amount, slip, Dr/Cr, department, sequence number, user,
// item: one payment from the allocation, taken off its balance.
Rows saveCompanyPayment(const SqlConnection &c, const QStringList &args)
{
    const double amount = storedNumber(args.at(3));
    writePayment(c, args.at(7).trimmed().toLongLong(),
        { args.at(0), args.at(1), args.at(2), args.at(4), args.at(5), args.at(6), args.at(8), args.at(9) },
        amount);
    return {};
}

// Hospital number, visit: the visit's registration keeps what the funds paid for it.
Rows updateRegistration(const SqlConnection &c, const QStringList &args)
{
    c.execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbOutPatient SET CDFPaid = (SELECT COALESCE(SUM(Amount), 0) "
                       "FROM BILLING.tbPDAFPayment WHERE IdNum = ? AND HospNum = ?) WHERE IDNum = ?"),
        { key(args.at(1)), key(args.at(0)), key(args.at(1)) });
    return {};
}

// Hospital number, department: what is left, used and allocated.
Rows fundBalance(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT COALESCE(SUM(Balance), 0) AS FundBalance, "
                       "COALESCE(SUM(Allocation - Balance), 0) AS UtilizedFund, "
                       "COALESCE(SUM(Allocation), 0) AS AllocatedFund FROM BILLING.tbPDAFAllocation "
                       "WHERE HospNum = ? AND RevenueID = ?"),
        { key(args.at(0)), key(args.at(1)) });
}

// Visit, department: the visit's charges in the department (HospBill) and what is left of them
// after the funds paid (Amount).
Rows remainingBill(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT b.HospBill - COALESCE((SELECT SUM(p.Amount) FROM BILLING.tbPDAFPayment p "
                       "WHERE p.IdNum = ? AND p.RevenueID = ?), 0) AS Amount, b.HospBill FROM "
                       "(SELECT SUM(Amount) AS HospBill FROM RADIOLOGY.tbRadiologyRequests "
                       "WHERE IdNum = ? AND RevenueID = ?) b"),
        { key(args.at(0)), key(args.at(1)), key(args.at(0)), key(args.at(1)) });
}

// The payments of a charge line that no payment reverses yet.
const QString UnreversedPayments = QStringLiteral(
    "FROM BILLING.tbPDAFPayment p JOIN BILLING.tbPDAFAllocation a ON a.AllocationID = p.AllocationID "
    "WHERE p.IdNum = ? AND p.RefNum = ? AND p.RevenueID = ? AND p.ItemID = ? AND p.Amount > 0 "
    "AND p.ReversalOf IS NULL AND NOT EXISTS (SELECT 1 FROM BILLING.tbPDAFPayment x "
    "WHERE x.ReversalOf = p.PaymentID)");

// Visit, slip, department, item: the fund payment saved for the charge line, while it stands.
Rows savedPayment(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT p.AllocationID AS Requestnum, a.FundCompany AS CompanyID, "
                                  "p.Amount, p.PaymentID %1 ORDER BY p.PaymentID")
                       .arg(UnreversedPayments),
        { key(args.at(0)), args.at(1), args.at(2), args.at(3) });
}

// Visit, hospital number, company, amount (negative), slip, Dr/Cr, department, sequence number,
// user, item: the reversal, given back to the allocation.
Rows cancelCompanyPayment(const SqlConnection &c, const QStringList &args)
{
    const double amount = storedNumber(args.at(3));
    const qint64 allocation = args.at(7).trimmed().toLongLong();
    // The payment given back is the line's first standing one from that allocation; a payment is
    // given back once.
    const Rows paid
        = c.query(QStringLiteral("SELECT p.PaymentID %1 AND p.AllocationID = ? ORDER BY p.PaymentID")
                      .arg(UnreversedPayments),
            { key(args.at(0)), args.at(4), args.at(6), args.at(9), allocation });
    if (paid.isEmpty())
        throw DbError(QStringLiteral("No fund payment of %1 on slip %2 is left to give back.")
                          .arg(args.at(9), args.at(4)));
    writePayment(c, allocation,
        { args.at(0), args.at(1), QString(), args.at(4), args.at(5), args.at(6), args.at(8), args.at(9) },
        amount, paid.value(0, u"PaymentID"));
    return {};
}

} // namespace

PROCEDURE_GROUP(billing, Funds)
{
    add(QStringLiteral("BILLING..sp_PDAF_GetAllocation"), 2, allocations, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("BILLING..sp_PDAF_GetAllocation_RegAccount"), 3, registeredAccount,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("BILLING..sp_PDAF_GetAllocation_unRegAccount"), 3, unregisteredAccounts,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("BILLING..sp_PARS_SaveCompanyPayment"), 10, saveCompanyPayment);
    add(QStringLiteral("BILLING..SP_PDAF_UpdateOPDRegistration"), 2, updateRegistration);
    add(QStringLiteral("BILLING..sp_PDAF_GetBalance"), 2, fundBalance, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("BILLING..sp_PDAF_GetRemBill"), 2, remainingBill, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("BILLING..sp_PDAF_GetSavedPayment"), 4, savedPayment, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("BILLING..sp_PARS_CancelCompanyPayment"), 10, cancelCompanyPayment);
}

} // namespace HospitalDb::Procs
