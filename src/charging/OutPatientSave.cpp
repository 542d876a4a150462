/*
 * Validates an out-patient charge request and writes it to the database as one unit. save calls
 * check first and stops at the first refusal; after that one transaction settles the slip number,
 * on which the later writes depend, then claims schedules, stores e-mail addresses, writes the
 * lines with their supplies and finishes with the cash, diagnosis and closing steps. The object
 * holds its own copies of the form and the lines, so later edits in the window don't reach a save.
 * The department globals can change from line to line while it runs.
 */
#include "OutPatientSave.h"

#include "ChargeSave.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "ExamSupplies.h"
#include "FeeLookups.h"
#include "Globals.h"
#include "OutPatientVisit.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

namespace C = OutPatientColumn;

QString OutPatientSave::quantityText(const QString &exam)
{
    return QStringLiteral("Please indicate the quantity for the exam '") + exam.trimmed()
        + QStringLiteral("'.");
}

QString OutPatientSave::noSlipNumberText()
{
    return QStringLiteral("No charge slip number could be issued for this department. The request was not "
                          "saved; please contact IT Department.");
}

QString OutPatientSave::auditText(const Form &f, bool printed)
{
    return (printed ? QStringLiteral("SAVE/PRINT OPD REQUEST; HOSPNUM:")
                    : QStringLiteral("SAVE OPD REQUEST; HOSPNUM:"))
        + f.hospNo + QStringLiteral("; IDNUM:") + f.opdNo;
}

// The form and lines are copied, but the supplies are kept by reference and must outlive this
// object.
OutPatientSave::OutPatientSave(const Form &form, const QList<ChargeLine> &lines, const ExamSupplies &supplies)
    : m_form(form)
    , m_lines(lines)
    , m_supplies(supplies)
{
}

RequestStatements::Line OutPatientSave::lineOf(const ChargeLine &l)
{
    RequestStatements::Line r;
    r.department = l.cell(C::Department);
    r.code = l.cell(C::Code);
    r.exam = l.cell(C::Exam);
    r.quantity = ChargeQuantity::written(l.cell(C::Quantity));
    r.amount = l.cell(C::Amount);
    r.classification = l.cell(C::Classification);
    // Relies on the seven film columns being consecutive: films[0] comes from Film1 and films[6]
    // from Film1 + 6.
    for (int i = 0; i < 7; ++i)
        r.films[size_t(i)] = l.cell(C::Film1 + i);
    r.locationId = l.cell(C::LocationID);
    r.inventoryCode = l.cell(C::InventoryCode);
    r.nurseRequestRef = l.cell(C::NurseRequestRef);
    r.reader = l.cell(C::Reader);
    r.readerFee = l.cell(C::ReaderFee);
    r.profFeeDoctor = l.cell(C::PF);
    r.profFee = l.cell(C::PFFee);
    r.stat = l.cell(C::Stat);
    return r;
}

bool OutPatientSave::emailCharge() const
{
    return OutPatientVisit::HasEmailCharge(m_lines, C::Department, C::Code);
}

OutPatientSave::Outcome OutPatientSave::check() const
{
    Outcome o;
    if (!ChargeSave::hasEntries(m_lines)) {
        Ui::MsgBox(noEntriesText(), Ui::Exclamation);
        o.refusal = Refusal::NoEntries;
        return o;
    }
    // The row helpers count from 1 and return 0 for no offending line, so the result serves as
    // both condition and row; row 3 is m_lines.at(2).
    if (const int row = ChargeSave::quantityRefused(m_lines)) {
        o.refusal = Refusal::Quantity;
        o.row = row;
        return o;
    }
    // The callback answers true for every line of an "OR" receipt without a lookup; otherwise the
    // free-item lookup decides for each line it is asked about.
    const int row = ChargeSave::lineWithoutQuantity(m_lines, requestMode(), [this](const ChargeLine &l) {
        return orMode() || StoredProcs::IsFreeItem(l.cell(C::Department), l.cell(C::Code));
    });
    if (row) {
        Ui::MsgBox(quantityText(m_lines.at(row - 1).cell(C::Exam)), Ui::Information,
            QStringLiteral("Outpatient Charges"));
        o.refusal = Refusal::Quantity;
        o.row = row;
        return o;
    }
    if (const int line = ChargeSave::unsavedLine(m_lines)) {
        Ui::MsgBox(ChargeSave::unsavedLineText(m_lines.at(line - 1).cell(C::Exam)), Ui::Exclamation);
        o.refusal = Refusal::Line;
        o.row = line;
        return o;
    }
    // Asked before a number is taken, so that a refused save leaves the counter alone.
    if (emailCharge() && m_form.email.at(0).isEmpty()) {
        // Only the first box counts: an address in the second or third alone is still refused.
        Ui::MsgBox(emailRequiredText(), Ui::Information);
        o.refusal = Refusal::EmailAddress;
        return o;
    }
    return o;
}

// The e-mail answer is passed in because this is built again for each line, and working it out
// here would repeat the per-line lookups of emailCharge.
RequestStatements::Request OutPatientSave::request(
    const QString &slip, const QString &actingUser, bool emailCharge) const
{
    const Globals &g = G();
    RequestStatements::Request r = ChargeSave::request(m_form, m_form.opdNo, slip, actingUser);
    r.orNumber = m_form.orNo;
    r.accountNum = m_form.accountNum;
    r.emailCharge = emailCharge;
    r.queueNumbers = g.gQueueNumbers;
    r.queueNumberValue = g.gQueueNumberValue;
    r.fundPayments = Vb::CBool(g.gPDAF);
    return r;
}

OutPatientSave::Outcome OutPatientSave::save(bool printed) const
{
    Outcome o = check();
    if (o.refusal != Refusal::None)
        return o;
    // The addresses are stored only with a request that carries the e-mail service fee.
    const bool email = emailCharge();
    const Globals &g = G();
    const SqlConnection &c = CurrentConnection();
    const QString acting = ChargeSave::actingUser();
    const QString hospNo = m_form.hospNo.trimmed();

    ChargeSave::askLineSwitches(m_lines, C::Department, C::Code);
    ChargeSave::inTransaction(c, [&] {
        // The lambda writes to the outer outcome, so it starts from a blank one and carries
        // nothing over from before.
        o = {};
        // A receipt starting with "OR" is itself the slip number and can't be empty here, so only
        // nextFreeSlip can lead to the refusal below. The number is drawn inside the transaction
        // so that a rollback covers it too.
        QString slip = orMode() ? m_form.orNo.trimmed() : ChargeSave::nextFreeSlip(c);
        if (slip.isEmpty()) {
            o.refusal = Refusal::NoSlipNumber;
            return;
        }
        if (m_form.schedRequest)
            RequestStatements::claimSchedules(c, request(slip, acting, email));
        if (email)
            OutPatientVisit::SaveEmailAddresses(c, hospNo, slip, m_form.email);
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            const RequestStatements::Line line = lineOf(m_lines.at(i));
            // A line without a code writes nothing, and switches no department either.
            if (line.code.trimmed().isEmpty())
                continue;
            // Must precede request(), which reads its queue and fund settings from the globals at
            // the time of the call. The supplies below get the grid position, so skipped lines
            // still count: codes on the first and third lines post as rows 1 and 3.
            RequestStatements::switchToLineDepartment(line.department);
            RequestStatements statements(c, request(slip, acting, email));
            statements.setFundPayer(m_payFund);
            statements.write(line);
            // The supplies built into the line's own exam, listed for the line's grid row.
            m_supplies.PostSupplies(
                slip, line.code, QString::number(i + 1), m_form.hospNo, m_form.opdNo, m_form.roomNo);
        }
        // Applies to any receipt number, not just those starting with "OR"; such a request still
        // has a slip number of its own.
        if (!m_form.orNo.trimmed().isEmpty())
            c.callProc(QStringLiteral("RADIOLOGY..Radio_UpdateCashCommunicationFile"),
                { m_form.orNo.trimmed(), g.gRevenueID });
        ChargeSave::saveDiagnosis(c, slip, m_form.opdNo, m_form.diagnosis);
        ChargeSave::closeSave(c,
            { m_form.fileNumber, hospNo, m_form.lastName, m_form.firstName, m_form.middleName,
                m_form.claimFileNumber },
            acting, auditText(m_form, printed));
        o.saved = true;
        o.slipNumber = slip;
    });
    // Shown after the transaction has ended, so it isn't held open while the box waits for the
    // clerk.
    if (o.refusal == Refusal::NoSlipNumber)
        Ui::MsgBox(noSlipNumberText(), Ui::Critical, Ui::appTitle());
    return o;
}
