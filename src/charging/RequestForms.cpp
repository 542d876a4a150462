/*
 * Prints or previews the paper forms of a saved charge request and tells whether a slip number is
 * still free. Print chooses between the standard and the client forms; in-patient and late-charge
 * forms have entry points of their own. Most forms follow one path: a parameter builder supplies
 * values by position, ModFunc opens the template, and showOpened displays whatever was opened
 * last. That link is global state, so each open must be followed by its show before the next
 * report is opened. The cost center slip instead fills its parameters by name.
 */
#include "RequestForms.h"

#include "Clock.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "PatientChecks.h"
#include "Report.h"
#include "ReportFiles.h"
#include "ReportProcedures.h"
#include "ReportState.h"
#include "Settings.h"
#include "SqlConnection.h"

#include <QDir>

namespace {

QString employeeName()
{
    // With nobody logged in the issuer is printed empty.
    return G().gCurrentUser ? G().gCurrentUser->employeename() : QString();
}

const QString ChargeSlipForm = QStringLiteral("ChargeSlip_NewFormat.rpt");
const QString RequestForm = QStringLiteral("RadioConsultationCharged.rpt");
const QString ClientRequestForm = QStringLiteral("RadioConsultation_Version2.rpt");
const QString CostCenterSlip = QStringLiteral("ChargeSlip.rpt");
const QString Radiology = QStringLiteral("RADIOLOGY");

void showOpened(const QString &caption, bool toPrinter)
{
    // Takes no report argument: it acts on the one opened just before, so it must directly follow
    // the open and any sub-report preparation.
    ModFunc::ShowReport(false, caption, toPrinter, 1, QString(), QString(), QString(), QString(), QString());
}

// The nurse's name from the employee table; the code itself when nobody has it. A missing part
// of the name counts as empty.
QString nurseName(const QString &employeeId)
{
    // Without a code there is nobody to look up, so the query is spared.
    if (employeeId.isEmpty())
        return employeeId;
    const Rows found = CurrentConnection().query(
        QStringLiteral(
            "SELECT LastName, FirstName, MiddleName FROM PASSWORD.tbPasswordMain WHERE EmployeeID = ? "
            "LIMIT 1"),
        { employeeId });
    if (found.isEmpty())
        return employeeId;
    return found.text(0, u"LastName") + QStringLiteral(", ") + found.text(0, u"FirstName") + QLatin1Char(' ')
        + found.text(0, u"MiddleName");
}

} // namespace

const QString RequestForms::ClientSite = QStringLiteral("ZIRBEK");

QString RequestForms::taxIdNumber()
{
    return Settings::GetSetting(
        QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"), QStringLiteral("TaxIdNumber"));
}

QVariantList RequestForms::chargeSlipParameters(const Request &r)
{
    const Globals &g = G();
    // These values are matched by position, so their order must stay that of the template. Here
    // the address comes before the company name; in the request forms the name comes first.
    return { r.slipNumber, r.idNum.trimmed(), g.gRevenueID, g.gCompanyAddress, g.gCompanyName, employeeName(),
        QStringLiteral("0") };
}

QVariantList RequestForms::requestFormParameters(const Request &r, bool upperCaseIssuer)
{
    const Globals &g = G();
    // The flag changes only the issuer's letter case, and in-patient printing passes false. The
    // trailing empty text holds the last position and must not be dropped.
    return { r.slipNumber, g.gRevenueID, g.gCompanyName, g.gCompanyAddress, g.gCompanyLine3,
        upperCaseIssuer ? employeeName().toUpper() : employeeName(), r.hospNum, QString() };
}

QVariantList RequestForms::clientRequestFormParameters(const Request &r)
{
    const Globals &g = G();
    // Same order as requestFormParameters, but the issuer keeps its case and the list ends at the
    // hospital number.
    return { r.slipNumber, g.gRevenueID, g.gCompanyName, g.gCompanyAddress, g.gCompanyLine3, employeeName(),
        r.hospNum };
}

QVariantList RequestForms::lateChargeFormParameters(const Request &r)
{
    const Globals &g = G();
    // Stops after the five leading values of requestFormParameters, so neither issuer nor hospital
    // number is passed.
    return { r.slipNumber, g.gRevenueID, g.gCompanyName, g.gCompanyAddress, g.gCompanyLine3 };
}

QList<std::pair<QString, QVariant>> RequestForms::costCenterParameters(const Request &r)
{
    const Globals &g = G();
    QString account = StoredProcs::SearchAccount(r.idNum.trimmed());
    // A patient without an account name gets the hospital number in the COMPANY field, so it isn't
    // left blank.
    if (account.trimmed().isEmpty())
        account = r.hospNum.trimmed();
    // The keys must be upper case, because ShowCostCenterSlip compares them with upper-cased
    // parameter names; their order doesn't matter. CHARGEDATE is the moment of printing, not a
    // date taken from the request.
    return {
        { QStringLiteral("TITLE"), QStringLiteral(" COST CENTER SLIP") },
        { QStringLiteral("PATIENT"),
            r.lastName + QStringLiteral(", ") + r.firstName + QLatin1Char(' ') + r.middleName },
        { QStringLiteral("COMPANY"), account },
        { QStringLiteral("ADMNO"), r.idNum },
        { QStringLiteral("ISSUER"), employeeName() },
        { QStringLiteral("REMARKS"), QString() },
        { QStringLiteral("USERID"), r.actingUser },
        { QStringLiteral("CHARGEDATE"), Clock::now() },
        { QStringLiteral("HOSPITAL"), g.gCompanyName },
        { QStringLiteral("ADDRESS"), g.gCompanyAddress },
        { QStringLiteral("HOSPITALTITLE"), g.gCompanyLine3 },
        { QStringLiteral("TIN"), QStringLiteral("TIN NO. ") + taxIdNumber() },
        { QStringLiteral("HOSPNUM"), r.hospNum },
        { QStringLiteral("ROOMNUM"), r.roomNo },
        { QStringLiteral("DOCTOR"), r.doctor },
        { QStringLiteral("AGE"), r.age },
        { QStringLiteral("REMARKSTITLE"), r.nursingRequest ? QStringLiteral("Remarks") : QString() },
        { QStringLiteral("COSTCENTERNUM"), r.slipNumber },
        { QStringLiteral("REQUESTINGNURSE"), nurseName(r.requestingNurse) },
    };
}

void RequestForms::Print(const Request &r)
{
    if (G().gClientForm)
        PrintClientForms(r);
    else
        PrintRequestForms(r);
}

void RequestForms::PrintRequestForms(const Request &r)
{
    const Globals &g = G();
    // Automatic printing sends each form straight to the printer and returns; otherwise both open
    // as previews. Either way the charge slip comes first and the request form depends on its own
    // setting.
    if (g.gAutoPrintForms) {
        ModFunc::OpenReport(ReportFiles::templatePath(ChargeSlipForm), Radiology, chargeSlipParameters(r));
        showOpened(QStringLiteral("Radiology Request Form"), true);
        if (g.gOPDRequestForm) {
            ModFunc::OpenReport(ReportFiles::templatePath(RequestForm), Radiology, requestFormParameters(r));
            // The photo sub-report belongs to the report now open, so it is prepared between
            // opening and showing, and only if the open succeeded.
            if (g.gShowPatientPhoto && gReportOpened)
                ModFunc::PrepareSubreport(
                    QStringLiteral("PatientPhoto"), QStringLiteral("Patient_data"), { r.hospNum });
            showOpened(QStringLiteral("Radiology Request Form"), true);
        }
        return;
    }
    ModFunc::OpenAndPreviewReport(Radiology, ReportFiles::templatePath(ChargeSlipForm),
        QStringLiteral("CHARGESLIP"), false, chargeSlipParameters(r));
    if (g.gOPDRequestForm)
        ModFunc::OpenAndPreviewReport(Radiology, ReportFiles::templatePath(RequestForm),
            QStringLiteral("REQUESTFORM"), false, requestFormParameters(r));
}

void RequestForms::PrintInPatientForms(const Request &r)
{
    const Globals &g = G();
    const QString caption = QStringLiteral("Radiology Request Form");
    // A nursing request gets the request form even when the admission setting is off. Unlike for
    // out-patients, this form precedes the charge slip, which is printed in every case.
    if (r.nursingRequest || g.gAdmRequestForm) {
        ModFunc::OpenReport(
            ReportFiles::templatePath(RequestForm), Radiology, requestFormParameters(r, false));
        if (g.gShowPatientPhoto && gReportOpened)
            ModFunc::PrepareSubreport(
                QStringLiteral("PatientPhoto"), QStringLiteral("Patient_data"), { r.hospNum });
        // One path serves both modes: the setting only decides whether the report goes to the
        // printer.
        showOpened(caption, g.gAutoPrintForms);
    }
    ModFunc::OpenReport(ReportFiles::templatePath(ChargeSlipForm), Radiology, chargeSlipParameters(r));
    showOpened(caption, g.gAutoPrintForms);
}

void RequestForms::PrintLateChargeForms(const Request &r)
{
    const Globals &g = G();
    // Built once, since the printing and the preview branch use the same values.
    const QVariantList form = lateChargeFormParameters(r);
    if (g.gAutoPrintForms) {
        ModFunc::OpenReport(ReportFiles::templatePath(ChargeSlipForm), Radiology, chargeSlipParameters(r));
        showOpened(QStringLiteral("Radiology Request Form"), true);
        if (g.gOPDRequestForm) {
            ModFunc::OpenReport(ReportFiles::templatePath(RequestForm), Radiology, form);
            // The photo shown is the patient's own: the sub-report is given the hospital number.
            if (g.gShowPatientPhoto && gReportOpened)
                ModFunc::PrepareSubreport(
                    QStringLiteral("PatientPhoto"), QStringLiteral("Patient_data"), { r.hospNum });
            showOpened(QStringLiteral("Radiology Request Form"), true);
        }
        return;
    }
    ModFunc::OpenAndPreviewReport(Radiology, ReportFiles::templatePath(ChargeSlipForm),
        QStringLiteral("CHARGESLIP"), false, chargeSlipParameters(r));
    if (g.gOPDRequestForm)
        ModFunc::OpenAndPreviewReport(
            Radiology, ReportFiles::templatePath(RequestForm), QStringLiteral("REQUESTFORM"), false, form);
}

void RequestForms::PrintClientForms(const Request &r)
{
    const Globals &g = G();
    // With client forms switched on, any other site code prints nothing; there is no fallback to
    // the standard forms.
    if (g.gSiteCode != ClientSite)
        return;
    PrintCostCenterSlip(r);
    if (g.gOPDRequestForm) {
        ModFunc::OpenReport(
            ReportFiles::templatePath(ClientRequestForm), Radiology, clientRequestFormParameters(r));
        showOpened(QStringLiteral("Radiology Request Form"), g.gAutoPrintForms);
    }
}

void RequestForms::PrintCostCenterSlip(const Request &r)
{
    ShowCostCenterSlip(r.slipNumber, costCenterParameters(r));
}

void RequestForms::ShowCostCenterSlip(
    const QString &slipNumber, const QList<std::pair<QString, QVariant>> &values)
{
    std::unique_ptr<Report> report
        = Report::open(QDir(ReportFiles::reportsFolder()).filePath(CostCenterSlip));
    // Points every table at the radiology database before the report is shown.
    for (ReportTable &table : report->Tables())
        ModFunc::RepointReportTable(table, Radiology);
    // Goes by the report's own parameters: each takes the first value whose key equals its
    // upper-cased name, so "Patient" receives PATIENT. A parameter without a matching key gets no
    // value, and a key the report doesn't know is ignored.
    for (ReportParameter &field : report->ParameterFields()) {
        const QString name = field.Name().toUpper();
        for (const auto &[key, value] : values) {
            if (key == name) {
                field.AddCurrentValue(value);
                break;
            }
        }
    }
    report->setHeading(0, G().gCompanyName);
    report->setHeading(1, G().gCompanyAddress);
    // Ownership moves to the global because showOpened can only reach the report there; the local
    // pointer is empty from here on.
    gCurrentReport = std::move(report);
    gReportOpened = true;
    // Passes false for the printer even when automatic printing is on, unlike the other forms.
    showOpened(QStringLiteral("Charge Slip ") + slipNumber, false);
    // Releases the report once it has been shown, so nothing may use it after this.
    gCurrentReport.reset();
}

// True means that the number is free. The rows from the procedure are only candidates: a number
// counts as used when a RefNum equals the trimmed text exactly, letter case included, so "A100"
// doesn't block "a100". No rows also means free.
bool RequestForms::CheckChargeSlip(const QString &slipNumber)
{
    const QString wanted = slipNumber.trimmed();
    const Rows used
        = CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"), { wanted });
    for (int i = 0; i < used.count(); ++i) {
        if (used.text(i, u"RefNum") == wanted)
            return false;
    }
    return true;
}
