/*
 * Checks a finished cash assessment, stores its lines under one number in a single transaction,
 * and prints the slips and request forms for it. save() runs check() first and stops at the first
 * refusal, which the user has then already seen. The number it returns in the Outcome is what the
 * print functions work from; saving itself prints nothing. Both halves read department, company
 * and user data from the shared Globals, and printing goes through one current report at a time.
 */
#include "AssessmentSave.h"

#include "AssessmentEntry.h"
#include "ChargeSave.h"
#include "Clock.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "DoctorLookups.h"
#include "ExamPricing.h"
#include "FeeLookups.h"
#include "Globals.h"
#include "NumberCounters.h"
#include "OutPatientVisit.h"
#include "Report.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportState.h"
#include "RequestForms.h"
#include "ServerDate.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <QDir>
#include <QHash>

namespace A = AssessmentColumn;

namespace {

// Blank when nobody is logged in. Readers' lines and the dumped-slip query use this code, while
// the exam lines are saved under ChargeSave::actingUser().
QString loggedInUser()
{
    return G().gCurrentUser ? G().gCurrentUser->employeecode() : QString();
}

QString employeeName()
{
    return G().gCurrentUser ? G().gCurrentUser->employeename() : QString();
}

// Shows the text and also returns it in the Outcome, with no number and not saved, so a caller has
// no need to show it again.
AssessmentSave::Outcome refused(
    AssessmentSave::Refusal r, const QString &text, int style, const QString &title = {})
{
    Ui::MsgBox(text, style, title);
    return { r, text, {}, false };
}

} // namespace

// Works on its own copy of the form and lines, so edits made to the grid afterwards do not reach a
// save.
AssessmentSave::AssessmentSave(Form form, QList<ChargeLine> lines)
    : m_form(std::move(form))
    , m_lines(std::move(lines))
{
}

// The comma and spaces are added even around blank parts; check() relies on this to recognise an
// empty name.
QString AssessmentSave::patientName(const Form &f)
{
    return f.lastName.trimmed() + QStringLiteral(", ") + f.firstName.trimmed() + QLatin1Char(' ')
        + f.middleName.trimmed();
}

bool AssessmentSave::emailCharge() const
{
    return OutPatientVisit::HasEmailCharge(m_lines, A::Department, A::Code);
}

// Tests run in a fixed order and the first failure is the only one reported: name, entries,
// doctor, each line in turn, then the e-mail address. A default Outcome means that the assessment
// may be saved.
AssessmentSave::Outcome AssessmentSave::check() const
{
    const QString title = QStringLiteral("Assessment");
    // Three blank parts give ", " and trim to ",", so this is true only when the whole name is
    // missing.
    if (patientName(m_form).trimmed() == QLatin1String(","))
        return refused(
            Refusal::NoName, QStringLiteral("Please enter the patient's lastname."), Ui::Exclamation, title);
    bool entries = false;
    // One line with both a particular and a code is enough. Lines without a code are passed over
    // here and in the save, so a blank last line does no harm.
    for (const ChargeLine &l : m_lines)
        entries = entries || (!l.cell(A::Particular).isEmpty() && l.hasCode(A::Code));
    if (!entries)
        return refused(
            Refusal::NoEntries, QStringLiteral("There are no entries to be saved."), Ui::Exclamation);
    const QString doctor = m_form.doctorId;
    // "0" stands for no requesting doctor and is accepted without a look-up.
    if (doctor != QLatin1String("0") && !ModFunc::DoctorExists(doctor))
        return refused(Refusal::NoDoctor, QStringLiteral("Please enter patient's requesting doctor"),
            Ui::Exclamation, title);
    for (const ChargeLine &l : m_lines) {
        if (!l.hasCode(A::Code))
            continue;
        // A blank quantity is asked for below; any other must be a count the save can hold.
        if (const QString bad = ChargeQuantity::refusal(l.cell(A::Particular), l.cell(A::Quantity));
            !bad.isEmpty())
            return refused(Refusal::BadQuantity, bad, Ui::Exclamation, title);
        // Doctor's fee lines need only a valid quantity; they may have no amount and have no exam
        // limit.
        if (IsDoctorFeeDepartment(l.cell(A::Department)))
            continue;
        // The amount is tested in the form in which it is saved, so one that formats to zero is
        // refused even if its number is slightly above zero.
        if (l.number(A::Quantity) == 0 || Vb::Val(Vb::FormatMoney(l.number(A::Amount))) == 0)
            return refused(Refusal::NoQuantity,
                QStringLiteral("Please enter the quantity for the exam ") + l.cell(A::Particular)
                    + QLatin1Char('.'),
                Ui::Exclamation, title);
        // The grid lowers a quantity only when its amount is recomputed from the Quantity column,
        // so the limit is tested again for every line before saving.
        const std::optional<int> allowed
            = ExamPricing::AllowedQuantity(CurrentConnection(), l.cell(A::Department), l.cell(A::Code));
        if (allowed && l.number(A::Quantity) > *allowed)
            return refused(Refusal::TooMany,
                ExamPricing::QuantityAboveAllowedText(l.cell(A::Particular), *allowed), Ui::Exclamation,
                title);
    }
    // Only the first address is required, and only when a line carries the e-mail charge. The list
    // must have a first element, even if blank.
    if (emailCharge() && m_form.email.at(0).isEmpty())
        return refused(
            Refusal::NoEmail, QStringLiteral("Atleast 1 email address is required."), Ui::Information);
    return {};
}

QString AssessmentSave::NextAssessmentNumber(const SqlConnection &c, const QString &revenueId)
{
    // One counter for every department: the number is the department's RevenueID and the value
    // the counter held.
    NumberCounters::Counter counter;
    // Adding and reading in one statement leaves no moment in which another save could read the
    // same value.
    counter.advance = [&c, &revenueId]() -> std::optional<QString> {
        const Rows advanced = c.query(QStringLiteral("UPDATE BILLING.tbAssessmentNum SET AssessmentNum = "
                                                     "AssessmentNum + 1 WHERE AssessmentNum IS NOT NULL "
                                                     "RETURNING AssessmentNum"));
        // No row comes back when the table is empty or its number is null; save() reports an empty
        // number as a missing counter.
        if (advanced.isEmpty())
            return std::nullopt;
        // RETURNING gives the value after the addition, so 1 is taken off: a counter at 41 becomes
        // 42, and department "XR" gets "XR41".
        return revenueId + QString::number(advanced.value(0, 0).toLongLong() - 1);
    };
    // Numbers already present as refnum count as taken, which guards against a counter that was
    // set back.
    counter.taken
        = NumberCounters::heldIn(c, QStringLiteral("BILLING.tbCashAssessment"), QStringLiteral("refnum"));
    counter.exhausted = QStringLiteral("No free assessment number was found.");
    return NumberCounters::next(c, counter);
}

AssessmentSave::Outcome AssessmentSave::save() const
{
    Outcome o = check();
    if (o.refusal != Refusal::None)
        return o;
    Globals &g = G();
    const SqlConnection &c = CurrentConnection();
    const QString acting = ChargeSave::actingUser();
    const QString hospNum = m_form.hospNum.trimmed();
    const QString name = patientName(m_form);
    const bool email = emailCharge();

    // Runs before the transaction opens, so that waiting for the user does not hold it open.
    ChargeSave::askLineSwitches(m_lines, A::Department, A::Code);
    ChargeSave::inTransaction(c, [&] {
        // The result is started afresh inside the body, so nothing from check() or an earlier run
        // of the body remains in it.
        o = {};
        QString gtype = g.gSectionGType;
        // Drawn once, before the loop can switch departments, so all lines share one number that
        // begins with the department current at the start.
        const QString number = NextAssessmentNumber(c, g.gRevenueID);
        // Only the refusal is recorded here; its message waits until the transaction is over.
        if (number.isEmpty()) {
            o.refusal = Refusal::NoCounter;
            return;
        }
        if (email)
            OutPatientVisit::SaveEmailAddresses(c, hospNum, number, m_form.email);
        for (const ChargeLine &l : m_lines) {
            if (!l.hasCode(A::Code))
                continue;
            if (g.gUnifiedSections) {
                g.gSelectedRevenueID = l.cell(A::Department);
                // Lines may belong to different departments. A switch is made only when the
                // department differs from the current one, so neighbouring lines of one department
                // load their settings once. The new gtype then holds for the following lines too.
                if (g.gSelectedRevenueID != g.gRevenueID
                    && StoredProcs::SwitchDepartmentUntold(g.gSelectedRevenueID)) {
                    StoredProcs::LoadDepartmentSettings(g.gRevenueID);
                    gtype = g.gSectionGType;
                }
            }
            // "0" names no reader, and no reader's line is written for it.
            QString reader = l.cell(A::ReaderID), fee = l.cell(A::ReaderFee);
            if (reader.trimmed().isEmpty() || reader.trimmed() == QLatin1String("0"))
                reader = fee = QString();
            // Read after the possible switch, because the section form can change with the
            // department.
            const bool films = g.gSectionForm == QLatin1String("XRAY");
            const QDateTime now = c.serverNow();
            // The procedure takes its values by position, so the order here and in the additions
            // below must not change.
            QStringList values { gtype, name, now.toString(QStringLiteral("MM/dd/yyyy")),
                l.cell(A::Department), l.cell(A::Code), ChargeQuantity::written(l.cell(A::Quantity)),
                Vb::FormatMoney(l.number(A::Amount)), acting, number, m_form.idNum.trimmed(), hospNum,
                m_form.doctorId, m_form.doctorName, g.gRevenueID };
            // Seven values are added in every case. Outside the XRAY form they are blank, which
            // keeps the later values in their places.
            for (int film = A::Film1; film <= A::Film7; ++film)
                values << (films ? l.cell(film) : QString());
            values << m_form.reason.trimmed() << m_form.history.trimmed() << QStringLiteral("0")
                   << QStringLiteral("0") << m_form.remarks << reader << QStringLiteral("0")
                   << (email ? QStringLiteral("1") : QStringLiteral("0"))
                   << (g.gQueueNumbers ? g.gQueueNumberValue : QString());
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_AssessmentEntry"), values);
            // A reader named without a fee still reads the exam: the line carries 0.
            if (!reader.isEmpty())
                c.callProc(QStringLiteral("RADIOLOGY..spRadio_AssessmentEntryDoctor"),
                    { gtype, name, Clock::now().date().toString(QStringLiteral("MM/dd/yyyy")),
                        QStringLiteral("MD"), reader, QStringLiteral("1"),
                        fee.isEmpty() ? QStringLiteral("0") : fee, loggedInUser(), number, hospNum,
                        m_form.idNum.trimmed(), m_form.doctorId,
                        QString(m_form.doctorName).replace(QLatin1Char('\''), QLatin1Char('`')), reader,
                        fee.isEmpty() ? QStringLiteral("0") : fee });
        }
        // Still inside the transaction, so the closing entry stands or falls with the lines.
        ChargeSave::closeSave(c, {}, acting, QStringLiteral("ASSESSMENT ENTRY; HOSPNUM:") + m_form.hospNum);
        o.saved = true;
        o.number = number;
    });
    // Shown only now, so that an open message box does not keep the transaction waiting.
    if (o.refusal == Refusal::NoCounter) {
        o.message = QStringLiteral("The assessment number counter is missing. Please contact IT Department.");
        Ui::MsgBox(o.message, Ui::Critical);
    }
    return o;
}

namespace AssessmentForms {

namespace {
const QString Radiology = QStringLiteral("RADIOLOGY");

void show(const QString &caption, bool toPrinter)
{
    ModFunc::ShowReport(false, caption, toPrinter, 1, QString(), QString(), QString(), QString(), QString());
}
} // namespace

// Values go by position, and the address comes before the company name here, the reverse of
// requestFormParameters. The last value tells the slip whether it is a reprint.
QVariantList chargeSlipParameters(const QString &number, const QString &idNum, bool reprint)
{
    const Globals &g = G();
    return { number, idNum, g.gRevenueID, g.gCompanyAddress, g.gCompanyName, employeeName(),
        reprint ? QStringLiteral("1") : QStringLiteral("0") };
}

QVariantList requestFormParameters(const QString &number)
{
    const Globals &g = G();
    return { number, g.gRevenueID, g.gCompanyName, g.gCompanyAddress, g.gCompanyLine3 };
}

// The charge slip is printed in every case, the request form only when gCashRequestForm is on.
// show() is told a caption but no report, so each OpenReport must be followed by its own show()
// before the next one opens.
void PrintRequestForms(const QString &number, const QString &idNum)
{
    const Globals &g = G();
    const QString caption = QStringLiteral("Radiology Request Form");
    ModFunc::OpenReport(ReportFiles::templatePath(ChargeSlip), Radiology,
        chargeSlipParameters(number, idNum.trimmed(), false));
    show(caption, g.gAutoPrintForms);
    if (!g.gCashRequestForm)
        return;
    ModFunc::OpenReport(ReportFiles::templatePath(RequestForm), Radiology, requestFormParameters(number));
    show(caption, g.gAutoPrintForms);
}

QList<std::pair<QString, QVariant>> assessmentSlipParameters(const Slip &slip)
{
    const Globals &g = G();
    QDateTime chargeDate = StoredProcs::GetServerDate();
    // Drops the seconds: 14:35:48 becomes 14:35:00.
    chargeDate.setTime(QTime(chargeDate.time().hour(), chargeDate.time().minute()));
    // The names are in capitals because PrintAssessmentSlip looks them up by the upper-case name
    // of the report's field.
    return { { QStringLiteral("TITLE"), g.gSectionForm + QStringLiteral(" ASSESSMENT NO. ") + slip.number },
        { QStringLiteral("PATIENT"), slip.patient }, { QStringLiteral("COMPANY"), QString() },
        { QStringLiteral("ADMNO"), QString() }, { QStringLiteral("ISSUER"), employeeName() },
        { QStringLiteral("REMARKS"), slip.portable ? QStringLiteral("PORTABLE") : QString() },
        { QStringLiteral("USERID"), slip.userId }, { QStringLiteral("CHARGEDATE"), chargeDate },
        { QStringLiteral("HOSPITAL"), g.gCompanyName }, { QStringLiteral("ADDRESS"), g.gCompanyAddress },
        { QStringLiteral("TIN"), QString() }, { QStringLiteral("HOSPNUM"), slip.hospNum },
        { QStringLiteral("ROOMNUM"), QStringLiteral("OPD") }, { QStringLiteral("DOCTOR"), slip.doctor },
        { QStringLiteral("AGE"), slip.age } };
}

// Opens the slip file directly instead of through OpenReport, so it does the preparing itself: the
// tables are repointed and the parameters filled by name before the report is shown.
void PrintAssessmentSlip(const Slip &slip, bool toPrinter)
{
    const QString file = QDir(ReportFiles::reportsFolder()).filePath(AssessmentSlip);
    if (!ModFunc::FileExists(file)) {
        Ui::MsgBox(AssessmentSlip + QStringLiteral(" not exists. Please contact IT Department."),
            Ui::Critical, Ui::appTitle());
        return;
    }
    std::unique_ptr<Report> report = Report::open(file);
    for (ReportTable &table : report->Tables())
        ModFunc::RepointReportTable(table, Radiology);
    QHash<QString, QVariant> values;
    for (const auto &[name, value] : assessmentSlipParameters(slip))
        values.insert(name, value);
    for (ReportParameter &field : report->ParameterFields()) {
        // Matching ignores the case of the report's own names. A field with no entry in the table
        // gets no value here.
        const auto value = values.constFind(field.Name().toUpper());
        if (value != values.constEnd())
            field.AddCurrentValue(*value);
    }
    // show() works on the shared current report, so ownership moves there and the opened flag is
    // set by hand. After this line the local pointer is empty.
    gCurrentReport = std::move(report);
    gReportOpened = true;
    show(QStringLiteral("Assessment Slip ") + slip.number, toPrinter);
    // Frees the report once show() has returned, so it does not linger as the current one.
    gCurrentReport.reset();
}

// Does nothing except at the client site. There the slip is printed in every case and the request
// form only when gCashRequestForm is on.
void PrintClientForms(const Slip &slip)
{
    const Globals &g = G();
    if (g.gSiteCode != RequestForms::ClientSite)
        return;
    PrintAssessmentSlip(slip, g.gAutoPrintForms);
    if (!g.gCashRequestForm)
        return;
    ModFunc::OpenReport(
        ReportFiles::templatePath(ClientRequestForm), Radiology, requestFormParameters(slip.number));
    show(QStringLiteral("Radiology Request Form"), g.gAutoPrintForms);
}

// Prints the slips that the logged-in user has waiting for this patient, in DumpID order. idNum
// selects the rows, while idNumBox is the number handed to the slip.
void PrintDumpedSlips(const QString &idNum, const QString &idNumBox)
{
    const Globals &g = G();
    const Rows dumped = CurrentConnection().query(
        QStringLiteral("SELECT requestNum, Idnum, Revenueid FROM RADIOLOGY.tbDumpPrintSlipDetails "
                       "WHERE Idnum = ? AND userid = ? ORDER BY DumpID"),
        { idNum, loggedInUser() });
    const QString caption = QStringLiteral("Radiology Request Form");
    for (int i = 0; i < dumped.count(); ++i) {
        const QString number = dumped.text(i, u"requestNum");
        const QString revenue = dumped.text(i, u"Revenueid");
        // The department comes from the row and not from gRevenueID, since waiting slips may
        // belong to different departments; the shared parameter functions would put in the current
        // one.
        ModFunc::OpenReport(ReportFiles::templatePath(ChargeSlip), Radiology,
            { number, idNumBox.trimmed(), revenue, g.gCompanyAddress, g.gCompanyName, employeeName() });
        show(caption, g.gAutoPrintForms);
        // Skips only this row's request form; the remaining slips are still printed.
        if (!g.gCashRequestForm)
            continue;
        ModFunc::OpenReport(ReportFiles::templatePath(RequestForm), Radiology,
            { number, revenue, g.gCompanyName, g.gCompanyAddress, g.gCompanyLine3 });
        show(caption, g.gAutoPrintForms);
    }
}

// Marks the slip as a reprint and passes false for the printer, so gAutoPrintForms has no effect
// here. The request form carries no reprint mark.
void Reprint(const QString &number, const QString &idNum)
{
    ModFunc::OpenReport(
        ReportFiles::templatePath(ChargeSlip), Radiology, chargeSlipParameters(number, idNum, true));
    show(QStringLiteral("Assessment Slip"), false);
    if (!G().gCashRequestForm)
        return;
    ModFunc::OpenReport(ReportFiles::templatePath(RequestForm), Radiology, requestFormParameters(number));
    show(QStringLiteral("Radiology Request Form"), false);
}

} // namespace AssessmentForms
