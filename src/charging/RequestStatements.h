#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class SqlConnection;

// The statements an out-patient request's save writes for each line with a code, in the order
// the hospital database expects them: the charge of an exam of the current department with its
// reader's and professional fees and the requests it settles, the doctor charge of a fee line,
// the stock card of a supply line, and the request rows beside them. Every value is handed over
// bound, never pasted into a statement. The caller runs a whole save inside one transaction on
// the same connection, so that a statement that fails leaves nothing of the save behind.
class RequestStatements
{
public:
    // What every line of one save shares: the window's boxes and the values fixed at its start.
    struct Request
    {
        QString revenueId; // the current department
        QString sectionGType; // its Gtype
        QString sectionForm; // its section word; film counts are sent for XRAY only
        QString slipNumber;
        QString hospNum; // txtHospNo
        QString idNum; // txtOPDNo
        QString roomNo; // txtRoomNo
        QString doctorId; // txtDoctorID, the requesting doctor
        QString doctorName; // txtDoctor
        QString orNumber; // txtORNo; beginning with "OR", the request was paid in cash
        QString accountNum; // txtAccountNum
        // txtMedia, txtCreatinine, txtEKG, txtOximeter, txtParticular, txtRelevant,
        // txtPrecaution, txtReason, txtBriefHistory, in this order
        std::array<QString, 9> information;
        bool portable = false; // chkPortable
        bool nursingRequest = false;
        bool schedRequest = false;
        bool unifiedSections = false;
        bool emailCharge = false; // some line of the request is an e-mail charge
        bool queueNumbers = false; // the installation numbers its queue
        QString queueNumberValue;
        bool fundPayments = false; // the institution pays from patients' funds (PDAF)
        // An admission's request: in-patient charges, doctor charges of patient type "I", the
        // ward request settled by each line's own request number.
        bool inPatient = false;
        int transplantIndex = -1; // cmboTransplan's list index, sent with a reader's request
        QString actingUser; // the authorising administrator, or the logged-in user
        QString loggedInUser; // always the logged-in user (fees, fund payments)
    };

    // One line of the charge grid, as text.
    struct Line
    {
        QString department; // column 1
        QString code; // column 2
        QString exam; // column 3
        QString quantity; // column 5, as typed
        QString amount; // column 6
        QString classification; // column 7
        std::array<QString, 7> films; // columns 12 to 18
        QString locationId; // column 20
        QString inventoryCode; // column 21
        QString nurseRequestRef; // column 22 (in-patient: the request number of column 29)
        QString reader; // column 34
        QString readerFee; // column 36
        QString profFeeDoctor; // column 37
        QString profFee; // column 39
        QString stat; // column 40: "Routine", "Stat", or a mark-up option's text
    };

    // A payment from the patient's fund allocations, offered for every charge of a save while
    // the institution keeps such funds; the fund component pays it when the amount is above 0.
    struct FundPayment
    {
        QString accountNum;
        QString departmentId;
        QString drCr; // "C"
        QString hospNum;
        QString idNum;
        QString amount;
        QString itemId;
        QString refNum;
        QString revenueId;
        QString userId;
    };
    using FundPayer = std::function<void(const FundPayment &)>;

    enum class Kind {
        None, // no code, or nothing to write for it
        Department, // an exam or other item of the current department
        DoctorFee, // a fee of the doctors' departments RD, MD, SN, RS
        Supply, // an item of another department taken from an inventory location
    };

    RequestStatements(const SqlConnection &c, Request request);

    // What a save of the current department shares: its department, section and switches, the
    // slip number and who acts.
    static Request forCurrentDepartment(const QString &slip, const QString &actingUser);
    // Where one client serves every section, a line of another department makes that department
    // current (with its settings) before it is written. Inside the save's transaction: it asks
    // nothing, the save asked before (ChargeSave::askLineSwitches).
    static void switchToLineDepartment(const QString &department);
    // A scheduled request's save first marks the patient's waiting bookings processed; none
    // waiting (another workstation charged them meanwhile) refuses the save with a DbError, so
    // one booking is never charged twice.
    static void claimSchedules(const SqlConnection &c, const Request &request);

    // Receives the fund payments; without one, none is made.
    void setFundPayer(FundPayer payer) { m_payFund = std::move(payer); }

    // Whether the save is of a request paid in cash ("OR" begins the receipt number).
    bool orMode() const;
    Kind kindOf(const Line &line) const;
    // Writes every statement of the line. Database errors reach the caller.
    void write(const Line &line) const;

    // The values of each statement in order, as written.
    QStringList cashUpdate(const Line &line) const;
    QStringList saveOutCharge(const Line &line) const;
    QStringList saveInCharge(const Line &line) const; // 36 values
    QStringList saveRequestOnly(const Line &line) const; // long form, 22 values
    // Short form (13 values) for a reader's or professional fee of the line.
    QStringList saveFeeRequest(const Line &line, const QString &doctor, const QString &fee) const;
    QStringList doctorCharge1(const QString &doctor, const QString &fee) const;
    // An in-patient's reader's or professional fee (6 values).
    QStringList inDoctorCharge(const QString &doctor, const QString &fee) const;
    QStringList doctorCharge(const Line &line) const;
    QStringList inNurseUpdate(const Line &line) const;

    // "0.00" of the line's amount.
    static QString amountText(const QString &amount);
    // "0" for a Routine line, else "1"; an empty Stat cell is Routine.
    static QString statFlag(const Line &line);
    static QString statValue(const Line &line);
    static bool isDoctorFeeDepartment(const QString &department);

private:
    void feeStatements(const Line &line, const QString &doctor, const QString &fee, bool reader) const;
    void payFund(const QString &department, const QString &item, const QString &amount) const;
    bool requestMode() const { return m_r.nursingRequest || m_r.schedRequest; }
    QString patientType() const { return m_r.inPatient ? QStringLiteral("I") : QStringLiteral("O"); }

    const SqlConnection &m_c;
    Request m_r;
    FundPayer m_payFund;
};
