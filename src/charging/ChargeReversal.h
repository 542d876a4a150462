#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ExamSupplies;
class SqlConnection;

// Takes back what a charge save wrote for lines of one charge slip, each by its kind: the
// charge of an exam (paid at the cashier, or charged to an admission or an out-patient visit)
// with the supplies built into it, a doctor's fee, a supply with its stock, and the fund
// payments of each. A line is reversed at most once: its request row is cancelled with it, and
// a request already cancelled refuses the reversal. Every reversal of one action is one
// transaction, so a failure leaves nothing of it behind. Request cancellation and the credit
// memo both reverse through this class.
class ChargeReversal
{
public:
    struct Context
    {
        QString revenueId; // the current department
        QString sectionGType;
        QString sectionForm;
        QString requestTable; // the department's own request table, as the departments table names it
        QString slip; // the charge slip, as shown
        QString idNum; // the registration, as shown; decides the patient kind
        QString hospNum;
        QString roomNo;
        QString accountNum;
        QString actingUser; // the authorising administrator, or the logged-in user
        QString loggedInUser;
        QString reason;
        bool fundPayments = false; // the institution pays charges from patients' funds
        // Every write is announced here first (its procedure's name); a test makes one fail.
        std::function<void(const QString &statement)> beforeWrite;
    };

    // One line of the slip, as its request row holds it.
    struct Line
    {
        QString requestNum;
        QString code;
        QString department;
        QString amount;
        QString quantity;
        QString location;
        QString inventoryCode;
    };

    enum class Kind { CashExam, InExam, OutExam, DoctorFee, Supply, NotReversible };
    static bool isExam(Kind kind)
    {
        return kind == Kind::CashExam || kind == Kind::InExam || kind == Kind::OutExam;
    }

    ChargeReversal(const SqlConnection &c, Context context);

    // The context of the current department and user, the patient's account looked up.
    static Context forCurrentDepartment(const QString &slip, const QString &idNum, const QString &hospNum,
        const QString &roomNo, const QString &reason);

    // "I" when the registration, trimmed, ends in a digit (an admission), else "O".
    static QString patientLetter(const QString &idNum);
    static bool isCashSlip(const QString &slip);
    Kind kindOf(const Line &line) const;

    // Why the lines cannot all be reversed, one text per line that cannot; empty when they can.
    QStringList refusals(const QList<Line> &lines) const;
    // Reverses every line, then runs `alsoInside`, all in one transaction. Throws on any failure
    // (and when a line was reversed meanwhile), leaving nothing written.
    void reverse(const QList<Line> &lines, const std::function<void()> &alsoInside = {}) const;
    // Inside the transaction: the lines' rows of the department's own request table are marked
    // cancelled, so that no list of waiting work shows them.
    void markRequestRows(const QList<Line> &lines) const;

    static QString auditText(bool inPatient, const QString &idNum, const QString &slip);

private:
    void reverseExams(const QList<Line> &lines) const;
    void reverseLine(const Line &line, const ExamSupplies &built) const;
    void returnBuiltSupplies(const Line &line, const ExamSupplies &built) const;
    void giveBackFund(const QString &revenueId, const Line &line) const;
    void call(const QString &procedure, const QStringList &values) const;
    void announce(const QString &statement) const;
    bool inPatient() const { return patientLetter(m_x.idNum) == QLatin1String("I"); }

    const SqlConnection &m_c;
    Context m_x;
};
