#pragma once

#include "ChargeLine.h"
#include "RequestStatements.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

class ExamSupplies;
class SqlConnection;

// Saving an out-patient request: the checks that refuse it with a message, then in one
// transaction the charge-slip number, the patient's result e-mail addresses, every line's
// statements with the supplies of its exam, the cash and file-number updates and the audit row.
// A refused or failed save writes nothing and takes no slip number.
class OutPatientSave
{
public:
    // The window's boxes that the save reads.
    struct Form
    {
        QString opdNo, hospNo, roomNo;
        QString doctorId, doctorName;
        QString reason, briefHistory, diagnosis;
        QString orNo, accountNum;
        QString fileNumber, lastName, firstName, middleName;
        // Stores the file-number frame's proposal as the counter's next number inside the
        // save's transaction; false when the box holds no proposal (the number is then stored
        // as it stands).
        std::function<bool(const SqlConnection &)> claimFileNumber;
        // txtMedia, txtCreatinine, txtEKG, txtOximeter, txtParticular, txtRelevant, txtPrecaution
        std::array<QString, 7> information;
        std::array<QString, 3> email; // txtEmailAdd(0) to (2)
        bool portable = false;
        bool nursingRequest = false;
        bool schedRequest = false;
    };

    // Why a save did not happen; each has its message, shown by save().
    enum class Refusal { None, NoEntries, Quantity, Line, EmailAddress, NoSlipNumber };

    struct Outcome
    {
        bool saved = false;
        Refusal refusal = Refusal::None;
        QString slipNumber;
        int row = 0; // the line the quantity or line refusal names
    };

    static QString noEntriesText() { return QStringLiteral("There are no entries to be saved."); }
    static QString quantityText(const QString &exam);
    static QString emailRequiredText() { return QStringLiteral("Atleast 1 email address is required."); }
    static QString noSlipNumberText();
    // The audit row's text of Save, or of Save/Print.
    static QString auditText(const Form &f, bool printed = false);

    OutPatientSave(const Form &form, const QList<ChargeLine> &lines, const ExamSupplies &supplies);

    // Receives the fund payments of the save (inside its transaction).
    void setFundPayer(RequestStatements::FundPayer payer) { m_payFund = std::move(payer); }

    // The checks, each refusal shown as its message box; nothing is written.
    Outcome check() const;
    // Checks, then writes everything in one transaction. Database errors roll it all back and
    // reach the caller.
    Outcome save(bool printed = false) const;

    // Whether the receipt number makes this a cash request paid at the cashier.
    bool orMode() const { return m_form.orNo.startsWith(QLatin1String("OR")); }
    // The line statements' view of one grid line.
    static RequestStatements::Line lineOf(const ChargeLine &l);

private:
    bool requestMode() const { return m_form.nursingRequest || m_form.schedRequest; }
    bool emailCharge() const;
    RequestStatements::Request request(
        const QString &slip, const QString &actingUser, bool emailCharge) const;

    Form m_form;
    QList<ChargeLine> m_lines;
    const ExamSupplies &m_supplies;
    RequestStatements::FundPayer m_payFund;
};
