#include "OutPatientSave.h"

#include "ChargeSlips.h"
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
    r.quantity = l.cell(C::Quantity);
    r.amount = l.cell(C::Amount);
    r.classification = l.cell(C::Classification);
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
    bool entries = false;
    for (const ChargeLine &l : m_lines)
        entries = entries || !l.cell(C::Exam).isEmpty();
    if (!entries) {
        Ui::MsgBox(noEntriesText(), Ui::Exclamation);
        o.refusal = Refusal::NoEntries;
        return o;
    }
    for (int row = 1; row <= m_lines.size(); ++row) {
        const ChargeLine &l = m_lines.at(row - 1);
        if (!l.hasCode(C::Code))
            continue;
        const double value = Vb::Val(Vb::FormatMoney(l.number(requestMode() ? C::Quantity : C::Amount)));
        if (value == 0 && !orMode() && !StoredProcs::IsFreeItem(l.cell(C::Department), l.cell(C::Code))) {
            Ui::MsgBox(quantityText(l.cell(C::Exam)), Ui::Information, QStringLiteral("Outpatient Charges"));
            o.refusal = Refusal::Quantity;
            o.row = row;
            return o;
        }
    }
    // Asked before a number is taken, so that a refused save leaves the counter alone.
    if (emailCharge() && m_form.email.at(0).isEmpty()) {
        Ui::MsgBox(emailRequiredText(), Ui::Information);
        o.refusal = Refusal::EmailAddress;
        return o;
    }
    return o;
}

RequestStatements::Request OutPatientSave::request(
    const QString &slip, const QString &actingUser, bool emailCharge) const
{
    const Globals &g = G();
    RequestStatements::Request r = RequestStatements::forCurrentDepartment(slip, actingUser);
    r.hospNum = m_form.hospNo;
    r.idNum = m_form.opdNo;
    r.roomNo = m_form.roomNo;
    r.doctorId = m_form.doctorId;
    r.doctorName = m_form.doctorName;
    r.orNumber = m_form.orNo;
    r.accountNum = m_form.accountNum;
    for (size_t i = 0; i < m_form.information.size(); ++i)
        r.information[i] = m_form.information[i];
    r.information[7] = m_form.reason;
    r.information[8] = m_form.briefHistory;
    r.portable = m_form.portable;
    r.nursingRequest = m_form.nursingRequest;
    r.schedRequest = m_form.schedRequest;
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
    Globals &g = G();
    const SqlConnection &c = CurrentConnection();
    // The acting user is fixed once: a department switched to on the way may ask for another
    // log-in setting, but this save was authorised (or not) as a whole.
    const QString acting = g.gLoginIDRequired ? g.gVerifiedEmployeeCode
                                              : (g.gCurrentUser ? g.gCurrentUser->employeecode() : QString());
    const QString hospNo = m_form.hospNo.trimmed();
    const QString departmentAtStart = g.gRevenueID;
    const bool email = emailCharge();

    c.serialised([&] {
        o = {};
        // A save that runs again after a lost race starts from the department it began in.
        if (g.gRevenueID != departmentAtStart && StoredProcs::SwitchDepartment(departmentAtStart))
            StoredProcs::LoadDepartmentSettings(g.gRevenueID);
        QString slip = orMode() ? m_form.orNo.trimmed() : StoredProcs::NextChargeSlipNumber();
        if (slip.isEmpty()) {
            o.refusal = Refusal::NoSlipNumber;
            return;
        }
        if (email)
            OutPatientVisit::SaveEmailAddresses(c, hospNo, slip, m_form.email);
        for (const ChargeLine &l : m_lines) {
            const RequestStatements::Line line = lineOf(l);
            // A line without a code writes nothing, and switches no department either.
            if (line.code.trimmed().isEmpty())
                continue;
            RequestStatements::switchToLineDepartment(line.department);
            RequestStatements statements(c, request(slip, acting, email));
            statements.setFundPayer(m_payFund);
            statements.write(line);
            // The supplies built into the line's own exam.
            m_supplies.PostSupplies(slip, line.code, m_form.hospNo, m_form.opdNo, m_form.roomNo);
        }
        if (!m_form.orNo.trimmed().isEmpty())
            c.callProc(QStringLiteral("RADIOLOGY..Radio_UpdateCashCommunicationFile"),
                { m_form.orNo.trimmed(), g.gRevenueID });
        // A proposal of the file-number frame takes the counter's next free number with the
        // save, so that two workstations never store one number; any other number is stored as
        // it stands.
        const bool claimed = g.gFileNumbersEnabled && m_form.claimFileNumber && m_form.claimFileNumber(c);
        if (g.gFileNumbersEnabled && !claimed && !m_form.fileNumber.isEmpty())
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate"),
                { g.gRevenueID, m_form.fileNumber.trimmed(), hospNo, m_form.lastName, m_form.firstName,
                    m_form.middleName });
        c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            { acting, g.gSectionForm, auditText(m_form, printed) });
        o.saved = true;
        o.slipNumber = slip;
    });
    if (o.refusal == Refusal::NoSlipNumber)
        Ui::MsgBox(noSlipNumberText(), Ui::Critical, Ui::appTitle());
    return o;
}
