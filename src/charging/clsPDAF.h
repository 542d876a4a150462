#pragma once

#include <QString>
#include <array>

class SqlConnection;

// One payment of a charge from the patient's fund (CDF) allocations: a new instance per use, its
// properties set, then With_Fund to read the allocations and Save_PDAF to pay ItemAmount from
// them: the account registered for the visit first, each further allocation in turn up to its
// balance. Show_FundBalance reads the fund position; With_SavedPayment reverses the payment
// saved for a charge line (ItemAmount negative).
class clsPDAF
{
public:
    explicit clsPDAF(const SqlConnection &c);

    QString HospNum;
    QString IdNum;
    QString DeptID;
    QString RefNum;
    QString DrCr;
    QString ItemID;
    double ItemAmount = 0;
    QString AccountNum;
    QString RevenueID;
    QString UserID;

    static constexpr int Slots = 50;
    struct Slot
    {
        QString AccountNum;
        double FundBalance = 0;
        QString CompanyID;
        QString SeqNum;
    };

    // Loads the allocation slots; true when the patient has at least one allocation.
    bool With_Fund();
    // Pays ItemAmount from the slots (after With_Fund); what the slots do not cover stays unpaid.
    void Save_PDAF();
    // One payment row from `account` (nothing for an amount of 0 or less).
    void InsertPDAF(const QString &account, const QString &companyID, double amount);
    void Show_FundBalance();
    double OutputFundBalance() const { return m_fundBalance; }
    double OutputFundUtilized() const { return m_fundUtilized; }
    double OutputTotalFund() const { return m_totalFund; }
    double OutputNetBill() const { return m_netBill; }
    double OutputHospBill() const { return m_hospBill; }
    void With_SavedPayment();

    const Slot &slot(int number) const { return m_slots.at(size_t(number - 1)); } // 1 to 50

    // Amounts as the billing procedures take them: the shortest plain form (1500, 1500.5, -250).
    static QString amountText(double amount);

private:
    // Called where a failed read is told: inside a save's transaction it reaches the save instead,
    // which tells it once the transaction is over (no box is asked inside one).
    void rethrowInSave() const;
    void LoadAllocations();
    bool CheckRegisteredAccount();
    void LoadUnregisteredAccounts();

    const SqlConnection &m_c;
    std::array<Slot, Slots> m_slots {};
    QString m_seqNum;
    double m_remainder = 0;
    bool m_found = false;
    double m_fundBalance = 0, m_fundUtilized = 0, m_totalFund = 0, m_netBill = 0, m_hospBill = 0;
};
