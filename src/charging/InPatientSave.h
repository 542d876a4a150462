#pragma once

#include <functional>

#include "ChargeLine.h"
#include "RequestStatements.h"

#include <QList>
#include <QString>
#include <array>

class ExamSupplies;

// Saving an in-patient request: the checks that refuse it with a message (cash basis of the
// section, requesting doctor, an empty grid, a line without quantity), then in one transaction
// the charge-slip number, the patient's result e-mail addresses, every line's statements (the
// in-patient variant of the request statements) with the supplies of its exam, the schedules
// the request settles, the file number and the audit row. A refused or failed save writes
// nothing and uses no slip number.
class InPatientSave
{
public:
    // The window's boxes that the save reads.
    struct Form
    {
        QString admNo, hospNo, roomNo;
        QString doctorId, doctorName;
        QString reason, briefHistory, diagnosis;
        QString fileNumber, lastName, firstName, middleName;
        // Stores a proposal of the file-number frame as the counter's next free number inside the
        // save's transaction; false when the box holds no proposal (stored as it stands then).
        std::function<bool(const SqlConnection &)> claimFileNumber;
        // txtMedia, txtCreatinine, txtEKG, txtOximeter, txtParticular, txtRelevant, txtPrecaution
        std::array<QString, 7> information;
        std::array<QString, 3> email; // txtEmailAdd(0) to (2)
        bool portable = false;
        int transplantIndex = -1;
        bool nursingRequest = false;
        bool schedRequest = false;
    };

    enum class Refusal { None, CashBasis, Doctor, NoEntries, Quantity, Line, NoSlipNumber };

    struct Outcome
    {
        bool saved = false;
        Refusal refusal = Refusal::None;
        QString slipNumber;
        int row = 0; // the line the quantity or line refusal names
    };

    static QString doctorText() { return QStringLiteral("Please enter patient's requesting doctor"); }
    static QString noEntriesText() { return QStringLiteral("There are no entries to be saved."); }
    static QString quantityText(const QString &exam);
    static QString auditText(const Form &f, bool printed = false);
    static QString suppliesLogText(const QString &slip, const QString &examCode);

    InPatientSave(const Form &form, const QList<ChargeLine> &lines, const ExamSupplies &supplies);

    // The checks, each refusal shown as its message box; nothing is written.
    Outcome check() const;
    // Checks, then writes everything in one transaction. Database errors roll it all back and
    // reach the caller.
    Outcome save(bool printed = false) const;

    // The statements' view of one grid line, and of the request.
    static RequestStatements::Line lineOf(const ChargeLine &l);
    RequestStatements::Request request(const QString &slip, const QString &actingUser) const;

private:
    bool requestMode() const { return m_form.nursingRequest || m_form.schedRequest; }

    Form m_form;
    QList<ChargeLine> m_lines;
    const ExamSupplies &m_supplies;
};
