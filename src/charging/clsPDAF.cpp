/*
 * Splits one charge over a patient's fund allocations, reading and writing through the BILLING
 * stored procedures. With_Fund has to run before Save_PDAF, because it fills the slots that the
 * payment walks through. m_remainder carries the part still unpaid from slot to slot, and m_seqNum
 * holds the SeqNum that InsertPDAF sends, so it is set before each payment. Failed reads in
 * LoadAllocations and CheckRegisteredAccount are told in a box, or thrown on while a transaction
 * is open.
 */
#include "clsPDAF.h"

#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <cmath>

namespace {
// Fund amounts are kept to the cent, so that the split leaves no fraction of a cent behind.
double cents(double amount)
{
    // Halves round away from zero, and binary residue disappears: 0.1 + 0.2 becomes 0.3.
    return std::round(amount * 100) / 100;
}
} // namespace

clsPDAF::clsPDAF(const SqlConnection &c)
    : m_c(c)
{
}

QString clsPDAF::amountText(double amount)
{
    // Fifteen significant digits keep large amounts out of exponent form; the default of six would
    // turn 1234567.5 into 1.23457e+06.
    return QString::number(cents(amount), 'g', 15);
}

void clsPDAF::rethrowInSave() const
{
    // The bare throw passes on the exception being handled, so this may be called only from inside
    // a catch block. Without a transaction it returns and the caller shows the message.
    if (m_c.transactionDepth() > 0)
        throw;
}

void clsPDAF::LoadAllocations()
{
    m_found = false;
    // Save_PDAF stops at the first slot without an account, so slots of an earlier load must not
    // linger behind the new ones.
    m_slots.fill(Slot {});
    try {
        const Rows rows
            = m_c.callProc(QStringLiteral("BILLING..sp_PDAF_GetAllocation"), { HospNum, RevenueID });
        for (int i = 0; i < rows.count(); ++i) {
            if (i >= Slots)
                throw RadError(QStringLiteral("The patient has more than %1 fund allocations.").arg(Slots));
            m_found = true;
            Slot &s = m_slots.at(size_t(i));
            s.AccountNum = rows.text(i, u"AccountNum");
            s.FundBalance = cents(rows.value(i, u"FundBalance").toDouble());
            s.CompanyID = rows.text(i, u"CompanyID");
            s.SeqNum = rows.text(i, u"SeqNum");
        }
    } catch (const RadError &e) {
        rethrowInSave();
        // The slots read so far stay.
        Ui::MsgBox(e.description());
    }
}

bool clsPDAF::With_Fund()
{
    LoadAllocations();
    return m_found;
}

bool clsPDAF::CheckRegisteredAccount()
{
    Slot &first = m_slots.front();
    try {
        const Rows row = m_c.callProc(
            QStringLiteral("BILLING..sp_PDAF_GetAllocation_RegAccount"), { HospNum, IdNum, DeptID });
        if (row.isEmpty()) {
            m_remainder = cents(ItemAmount);
            first.FundBalance = 0;
            m_seqNum.clear();
            return false;
        }
        const double balance = cents(row.value(0, u"FundBalance").toDouble());
        m_seqNum = first.SeqNum;
        // A balance above the charge pays it whole. An equal balance goes on below: 500 against
        // 500 leaves a remainder of 0, and Save_PDAF pays the 500 from first.FundBalance and
        // stops.
        if (balance > ItemAmount)
            return true;
        m_remainder = cents(ItemAmount - balance);
        first.FundBalance = balance;
        return false;
    } catch (const RadError &e) {
        rethrowInSave();
        Ui::MsgBox(e.description());
        return false;
    }
}

void clsPDAF::LoadUnregisteredAccounts()
{
    const Rows rows = m_c.callProc(
        QStringLiteral("BILLING..sp_PDAF_GetAllocation_unRegAccount"), { HospNum, AccountNum, DeptID });
    for (int i = 0; i < rows.count() && i < Slots; ++i) {
        Slot &s = m_slots.at(size_t(i));
        s.AccountNum = rows.text(i, u"AccountNum");
        s.CompanyID = rows.text(i, u"CompanyID");
        s.FundBalance = cents(rows.value(i, u"FundBalance").toDouble());
        m_seqNum = s.SeqNum;
    }
}

void clsPDAF::Save_PDAF()
{
    const Slot &first = m_slots.front();
    if (CheckRegisteredAccount()) {
        InsertPDAF(first.AccountNum, first.CompanyID, ItemAmount);
        return;
    }
    InsertPDAF(first.AccountNum, first.CompanyID, first.FundBalance);
    if (m_remainder <= 0)
        return;
    // Slot 0 is already paid, so the walk starts at 1. With 1000 to pay and 300 in the registered
    // account, 700 remains; a slot of 500 leaves 200, and the next, holding 400, pays those 200.
    // Later slots then get 0, for which InsertPDAF writes nothing.
    for (int i = 1; i < Slots; ++i) {
        const Slot &s = m_slots.at(size_t(i));
        // The allocations end at the first empty slot; what is left stays unpaid by the funds.
        if (s.AccountNum.trimmed().isEmpty())
            return;
        m_seqNum = s.SeqNum;
        if (m_remainder > s.FundBalance) {
            m_remainder = cents(m_remainder - s.FundBalance);
            InsertPDAF(s.AccountNum, s.CompanyID, s.FundBalance);
        } else {
            InsertPDAF(s.AccountNum, s.CompanyID, m_remainder);
            m_remainder = 0;
        }
    }
}

void clsPDAF::InsertPDAF(const QString &account, const QString &, double amount)
{
    // Written as a negated comparison so that a NaN amount is turned away too.
    if (!(amount > 0))
        return;
    m_c.callProc(QStringLiteral("BILLING..sp_PARS_SaveCompanyPayment"),
        { IdNum, HospNum, account, amountText(amount), RefNum, DrCr, RevenueID, m_seqNum, UserID, ItemID });
    m_c.callProc(QStringLiteral("BILLING..SP_PDAF_UpdateOPDRegistration"), { HospNum, IdNum });
}

void clsPDAF::Show_FundBalance()
{
    // Zeroed first, so that a patient without a row does not show the figures of an earlier call.
    m_fundBalance = m_fundUtilized = m_totalFund = m_netBill = m_hospBill = 0;
    const Rows balance = m_c.callProc(QStringLiteral("BILLING..sp_PDAF_GetBalance"), { HospNum, DeptID });
    if (!balance.isEmpty()) {
        m_fundBalance = balance.value(0, u"FundBalance").toDouble();
        m_fundUtilized = balance.value(0, u"UtilizedFund").toDouble();
        m_totalFund = balance.value(0, u"AllocatedFund").toDouble();
    }
    const Rows bill = m_c.callProc(QStringLiteral("BILLING..sp_PDAF_GetRemBill"), { IdNum, DeptID });
    if (!bill.isEmpty()) {
        m_netBill = bill.value(0, u"Amount").toDouble();
        m_hospBill = bill.value(0, u"HospBill").toDouble();
    }
}

void clsPDAF::With_SavedPayment()
{
    const Rows saved = m_c.callProc(
        QStringLiteral("BILLING..sp_PDAF_GetSavedPayment"), { IdNum, RefNum, RevenueID, ItemID });
    if (saved.isEmpty())
        return;
    // The reversal must carry the request number of the saved payment, not that of a slot loaded
    // earlier.
    m_seqNum = saved.text(0, u"Requestnum");
    m_c.callProc(QStringLiteral("BILLING..sp_PARS_CancelCompanyPayment"),
        { IdNum, HospNum, saved.text(0, u"CompanyID"), amountText(ItemAmount), RefNum, DrCr, RevenueID,
            m_seqNum, UserID, ItemID });
}
