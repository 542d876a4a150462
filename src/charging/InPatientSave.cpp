/*
 * Turns the boxes and grid lines of an in-patient request into stored statements, or into a
 * refusal that says why not. save() goes on only when check() refuses nothing; the body it hands
 * to ChargeSave::inTransaction takes a slip number first, because the line, supply and diagnosis
 * writes are all given it. Steps common with out-patient saving are left to ChargeSave and
 * OutPatientSave, while lineOf() and request() set what differs for an admission.
 */
#include "InPatientSave.h"

#include "ActivityLog.h"
#include "ChargeSave.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "ExamSupplies.h"
#include "Globals.h"
#include "InPatientEntry.h"
#include "OutPatientSave.h"
#include "OutPatientVisit.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <algorithm>

namespace C = OutPatientColumn;
namespace I = InPatientColumn;

QString InPatientSave::quantityText(const QString &exam)
{
    return QStringLiteral("Enter the quantity for ") + exam + QStringLiteral(".");
}

// Hospital number 123 and admission 456 give "SAVE IN-PATIENT REQUEST; HOSPNUM:123; IDNUM:456";
// the printed variant changes only the words before HOSPNUM.
QString InPatientSave::auditText(const Form &f, bool printed)
{
    return (printed ? QStringLiteral("SAVE/PRINT IPD REQUEST; HOSPNUM:")
                    : QStringLiteral("SAVE IN-PATIENT REQUEST; HOSPNUM:"))
        + f.hospNo + QStringLiteral("; IDNUM:") + f.admNo;
}

QString InPatientSave::suppliesLogText(const QString &slip, const QString &examCode)
{
    return QStringLiteral("Save supplies from In-Patient Request Entry Form: ") + slip
        + QStringLiteral(" and ") + examCode + QStringLiteral("; ");
}

// The form and lines are copied, so later edits in the window do not reach this save; the supplies
// are held by reference and must outlive the object.
InPatientSave::InPatientSave(const Form &form, const QList<ChargeLine> &lines, const ExamSupplies &supplies)
    : m_form(form)
    , m_lines(lines)
    , m_supplies(supplies)
{
}

RequestStatements::Line InPatientSave::lineOf(const ChargeLine &l)
{
    RequestStatements::Line r = OutPatientSave::lineOf(l);
    // The in-patient line keeps its request number where the out-patient one keeps its mark-up.
    r.nurseRequestRef = l.cell(I::RequestNum);
    return r;
}

// The first refusal found ends the checks, so the user meets one at a time.
InPatientSave::Outcome InPatientSave::check() const
{
    const Globals &g = G();
    Outcome o;
    if (!InPatientEntry::chargeAllowed(CurrentConnection(), m_form.admNo, g.gSectionForm)) {
        Ui::MsgBox(InPatientEntry::cashBasisText(), Ui::Exclamation, Ui::appTitle());
        o.refusal = Refusal::CashBasis;
        return o;
    }
    // A doctor id of "0" passes without a look-up; any other id, an empty one included, must be
    // found by DoctorExists.
    if (m_form.doctorId != QLatin1String("0") && !ModFunc::DoctorExists(m_form.doctorId)) {
        Ui::MsgBox(doctorText(), Ui::Exclamation, QStringLiteral("Assessment"));
        o.refusal = Refusal::Doctor;
        return o;
    }
    if (!ChargeSave::hasEntries(m_lines)) {
        Ui::MsgBox(noEntriesText(), Ui::Exclamation);
        o.refusal = Refusal::NoEntries;
        return o;
    }
    // The row finders answer with a line number counted from 1, and 0 means that no line is
    // refused. That is why the list is read at row - 1 below.
    if (const int row = ChargeSave::quantityRefused(m_lines)) {
        o.refusal = Refusal::Quantity;
        o.row = row;
        return o;
    }
    if (const int row = ChargeSave::lineWithoutQuantity(m_lines, requestMode())) {
        Ui::MsgBox(quantityText(m_lines.at(row - 1).cell(C::Exam)), Ui::Information);
        o.refusal = Refusal::Quantity;
        o.row = row;
        return o;
    }
    if (const int line = ChargeSave::unsavedLine(m_lines)) {
        Ui::MsgBox(ChargeSave::unsavedLineText(m_lines.at(line - 1).cell(C::Exam)), Ui::Exclamation);
        o.refusal = Refusal::Line;
        o.row = line;
    }
    return o;
}

RequestStatements::Request InPatientSave::request(const QString &slip, const QString &actingUser) const
{
    RequestStatements::Request r = ChargeSave::request(m_form, m_form.admNo, slip, actingUser);
    r.inPatient = true;
    r.transplantIndex = m_form.transplantIndex;
    return r;
}

InPatientSave::Outcome InPatientSave::save(bool printed) const
{
    Outcome o = check();
    if (o.refusal != Refusal::None)
        return o;
    const Globals &g = G();
    const SqlConnection &c = CurrentConnection();
    const QString acting = ChargeSave::actingUser();
    const QString hospNo = m_form.hospNo.trimmed();

    // Runs before the transaction opens, so nothing it does or waits for takes place inside it.
    ChargeSave::askLineSwitches(m_lines, C::Department, C::Code);
    ChargeSave::inTransaction(c, [&] {
        // Drops the result of check() and of any earlier run of this body, so the outcome
        // describes this run alone.
        o = {};
        const QString slip = ChargeSave::nextFreeSlip(c);
        if (slip.isEmpty()) {
            // The return leaves only the lambda, not save(); the refusal is carried out in o, and
            // no line has been written by then.
            o.refusal = Refusal::NoSlipNumber;
            return;
        }
        if (m_form.schedRequest)
            RequestStatements::claimSchedules(c, request(slip, acting));
        // The stored addresses are replaced only by addresses typed for this request.
        const bool addresses = std::any_of(
            m_form.email.begin(), m_form.email.end(), [](const QString &e) { return !e.isEmpty(); });
        if (g.gEmailResults && addresses)
            OutPatientVisit::SaveEmailAddresses(c, hospNo, slip, m_form.email);
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const RequestStatements::Line line = lineOf(m_lines.at(i));
            if (line.code.trimmed().isEmpty())
                continue;
            // The department is switched before the request is built and the line written, and
            // this is repeated for each line because lines may belong to different departments.
            RequestStatements::switchToLineDepartment(line.department);
            RequestStatements(c, request(slip, acting)).write(line);
            m_supplies.PostSupplies(
                slip, line.code, QString::number(i + 1), m_form.hospNo, m_form.admNo, m_form.roomNo);
            clsFunction::Update_LogFile(g.gLogUserCode, suppliesLogText(slip, line.code));
        }
        ChargeSave::saveDiagnosis(c, slip, m_form.admNo, m_form.diagnosis);
        ChargeSave::closeSave(c,
            { m_form.fileNumber, hospNo, m_form.lastName, m_form.firstName, m_form.middleName,
                m_form.claimFileNumber },
            acting, auditText(m_form, printed));
        // Set after the last write, so a saved outcome also carries its slip number.
        o.saved = true;
        o.slipNumber = slip;
    });
    // The message waits until inTransaction has returned, so the open box does not hold up a
    // transaction.
    if (o.refusal == Refusal::NoSlipNumber)
        Ui::MsgBox(OutPatientSave::noSlipNumberText(), Ui::Critical, Ui::appTitle());
    return o;
}
