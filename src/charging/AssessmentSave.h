#pragma once

#include "ChargeLine.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <array>
#include <utility>

class SqlConnection;

// Saving a cash assessment: the checks, the new assessment number and the lines written for the
// cashier, all in one transaction, so that a failure part-way leaves nothing behind.
class AssessmentSave
{
public:
    // The window's boxes as the save reads them.
    struct Form
    {
        QString lastName, firstName, middleName;
        QString idNum; // txtIDNum
        QString hospNum; // txtHospNum
        QString doctorId, doctorName;
        QString reason, history, remarks;
        std::array<QString, 3> email;
    };

    enum class Refusal {
        None,
        NoName,
        NoEntries,
        NoDoctor,
        BadQuantity,
        NoQuantity,
        TooMany,
        NoEmail,
        NoCounter
    };

    struct Outcome
    {
        Refusal refusal = Refusal::None;
        QString message; // the refusal's text as shown
        QString number; // the assessment number of a save
        bool saved = false;
    };

    AssessmentSave(Form form, QList<ChargeLine> lines);

    // The patient's name as the lines carry it: "LAST, FIRST MIDDLE".
    static QString patientName(const Form &f);

    // The checks before anything is written, in their order; the first that fails is shown.
    Outcome check() const;
    // Checks, then writes the e-mail addresses, every coded line (and a reader line after each
    // exam that names one) and the audit row under a new number, as one transaction. Refusals are
    // shown; database errors reach the caller with nothing written.
    Outcome save() const;
    // Whether a line is an e-mail charge (with e-mailing of results on).
    bool emailCharge() const;

    // Draws the next free assessment number of the department: its RevenueID and the counter,
    // advanced in one statement so that no two connections draw the same value; a number that
    // a line already carries is passed over. Empty when the counter has no row.
    static QString NextAssessmentNumber(const SqlConnection &c, const QString &revenueId);

private:
    Form m_form;
    QList<ChargeLine> m_lines;
};

// The printouts of an assessment after Save/Print and from the status list.
namespace AssessmentForms {
const QString ChargeSlip = QStringLiteral("ChargeSlip_NewFormat.rpt");
const QString RequestForm = QStringLiteral("RadioConsultationChargedCash.rpt");
const QString ClientRequestForm = QStringLiteral("RadioConsultation_Version2.rpt");
const QString AssessmentSlip = QStringLiteral("AssessSlip.rpt");

// What the assessment slip prints besides the assessment's own lines.
struct Slip
{
    QString number;
    QString patient; // "LAST, FIRST MIDDLE"
    bool portable = false;
    QString userId; // who assessed: the authorising administrator or the logged-in user
    QString hospNum, doctor, age;
};
// The assessment slip's values by parameter name, upper case; the charge date is the server's
// time without its seconds.
QList<std::pair<QString, QVariant>> assessmentSlipParameters(const Slip &slip);
// AssessSlip.rpt of the program's Reports folder (never a customised copy), its parameters set
// by name: one copy straight to the printer, or shown captioned "Assessment Slip <number>".
void PrintAssessmentSlip(const Slip &slip, bool toPrinter);
// At the client site only: the assessment slip, then RadioConsultation_Version2.rpt when the
// department prints request forms.
void PrintClientForms(const Slip &slip);
// The charge slips a user left for the registration `idNum` (and their request forms), in the
// order they were left; `idNumBox` is what the slip prints as the registration number.
void PrintDumpedSlips(const QString &idNum, const QString &idNumBox);

// The charge slip's seven values; `reprint` marks a print from the status list.
QVariantList chargeSlipParameters(const QString &number, const QString &idNum, bool reprint);
// The cash request form's five values.
QVariantList requestFormParameters(const QString &number);
// The charge slip, then the request form when the department prints it: to the printer with
// auto-printing on, else each in the viewer captioned "Radiology Request Form".
void PrintRequestForms(const QString &number, const QString &idNum);
// From the status list: always previewed, the slip captioned "Assessment Slip".
void Reprint(const QString &number, const QString &idNum);
} // namespace AssessmentForms
