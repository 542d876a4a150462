/*
 * Holds the table that ties the main window's controls and desktop-agent characters to what they
 * start. Small guard functions at the top answer yes or no at the click, and the table's rows
 * point to them beside their rights, refusal text, action and window name. The "Old Reports" items
 * are kept as a shorter list, from which matching launcher rows are generated and appended to the
 * table. The table is built once, on first use, and is constant from then on; the lookups by
 * control name and by character hand out pointers into it. What a user may do is read from the
 * globals at each call, not stored in the rows.
 */
#include "Launchers.h"

#include "CorrectionLaunchers.h"
#include "CurrentUser.h"
#include "FilmLaunchers.h"
#include "Globals.h"
#include "ReportSelection.h"
#include "Ui.h"
#include "UserRights.h"
#include "Windows.h"
#include "frmMain.h"

#include <QHash>

namespace {
using Needs = Launcher::Needs;
using Show = Launcher::Show;

// Windows behind a question to the current-user component, which reads the account again.
bool changesSystemSettings()
{
    // The null test comes first, so with no current user the guard refuses instead of calling
    // through an empty pointer. A guard gives only yes or no; the wording belongs to the row, so
    // this one refusal reads "Access Denied!" for cmdUserRights and "System Settings Access
    // Denied!" for mnuSetup.
    return G().gCurrentUser && G().gCurrentUser->CheckUserSettings();
}

// The turn-around-time targets: the access password, then the user's "A" right.
bool buildsTurnAroundTimes()
{
    // A password window that does not come back valid ends the guard here, and the user's right is
    // not asked at all.
    if (!Windows::showModal(QStringLiteral("frmAccess")).Valid)
        return false;
    return G().gCurrentUser && G().gCurrentUser->HAVE_RIGHTS(QStringLiteral("A"));
}

// The professional-fee status: the user logs in again and must hold the professional-fees right.
bool logsInForProfessionalFees()
{
    // The modal call returns only when the login window has closed, so the right below is read
    // after the new login and not before it.
    const Windows::Outcome login = Windows::showModal(QStringLiteral("frmDeletePassword"),
        { { QStringLiteral("Remarks"), QStringLiteral("User Login Information needed.") } });
    // Both parts must hold: a login that went through still refuses when the professional-fees
    // right is absent, and a login not completed never reaches the rights.
    return login.value(QStringLiteral("OKProceed")).toBool() && UserRights().gRightProfFeesReport;
}

// Late charges: the current user's "A" or "S" right.
bool postsLateCharges()
{
    const Globals &g = G();
    // Either right is enough, and "S" is asked only when "A" is not held. This comes on top of the
    // row's own conditions: cmdReceivableEntry also lists right 28 and needs charging access.
    return g.gCurrentUser
        && (g.gCurrentUser->HAVE_RIGHTS(QStringLiteral("A"))
            || g.gCurrentUser->HAVE_RIGHTS(QStringLiteral("S")));
}

// The professional-fees report: the date-range window sizes itself for its code when it loads.
bool logsInForProfessionalFeesReport()
{
    // Set before the login is asked, so the code stays in the shared state even when the login is
    // refused. Whoever uses this guard must therefore also clear the code afterwards, as the
    // generated row does with forgetsProfessionalFeesReport.
    dateRangeState().ReportCode = QStringLiteral("PROFFEES");
    return logsInForProfessionalFees();
}

// Undoes what logsInForProfessionalFeesReport left in the shared date-range state. As a row's last
// step it runs after a refusal as well as after the window, so "PROFFEES" does not linger for the
// next user of that state.
void forgetsProfessionalFeesReport()
{
    dateRangeState().ReportCode.clear();
}

const QString AccessDenied = QStringLiteral("Access Denied!");
// These two strings are built when the program loads, and table() copies them into its rows at its
// first call. That first call must come after they are constructed, so table() is not to be
// reached from the initialiser of a global in another source file.
const QString InsufficientRights = ModFunc::InsufficientRightsText();

const QList<OldReport> &oldReportRows()
{
    static const char *const DateRange = "frmDateRange";
    static const char *const Daily = "frmDaily";
    // The order here is the menu order. A separator gives only its item name and "-", which leaves
    // window and report null; the last value, true, is loginFirst and is set for
    // "mnuDailyProfFees" alone. The report codes mix upper and lower case and are handed over
    // exactly as written.
    static const QList<OldReport> rows {
        { "mnuReportAudit", "Audit Report", DateRange, "auditrofa" },
        { "mnuReportIncome", "Income Report", DateRange, "incomerofa" },
        { "mnuProfessional", "Professional Services Report", DateRange, "professional" },
        { "mnuGrossIncome", "Gross Income Report", DateRange, "GROSSINCOME" },
        { "mnuDailySummaryOPD", "Daily Summary of Charges (OPD)", DateRange, "DAILYSUMMARY_OPD" },
        { "mnuSep03", "-" },
        { "mnuReportStat", "Statistical Summary", DateRange, "statrofa" },
        { "mnuReportStatDoctor", "Statistical Summary by Referring Doctor", DateRange, "statdocrofa" },
        { "mnuSep04", "-" },
        { "mnuDailyProfFees2", "Daily Summary of Professional Fees", Daily, "DAILYPROFFEES" },
        { "mnuDailyProfFees", "Professional Fees", DateRange, "PROFFEES", true },
        { "mnuUnPF", "Unsettled Professional Fees", DateRange, "UNPROFFEES" },
        { "mnuReportDoctorContribution", "Doctor's Contribution Report", DateRange, "doctorcontribution" },
        { "mnuSep05", "-" },
        { "mnuDischargePF", "Patient Discharge List of Professional Fee Charges", Daily, "DAILYDISCHARGEPF" },
        { "mnuDailyDischargeList", "Daily Discharge List", Daily, "DAILYDISCHARGE" },
        { "mnuDischargeNotice", "List of Discharge Notices", Daily, "DISCHARGENOTICE" },
        { "mnuSep06", "-" },
        { "mnuDiagnostic", "Diagnostic Log", DateRange, "DIAGNOSTICLOG" },
    };
    return rows;
}

// Each old report hands its code or daily kind over, then opens its window. The report
// launchers leave the window's other values as an earlier caller set them.
QList<Launcher> oldReportLaunchers()
{
    QList<Launcher> launchers;
    for (const OldReport &r : oldReportRows()) {
        // Separators start nothing and get no row: of the 19 items, 4 are separators, which leaves
        // 15 launchers.
        if (!r.window)
            continue;
        const QString report = QLatin1String(r.report);
        // The window names are plain C strings, so they are compared by content; == would compare
        // only their addresses.
        const bool daily = qstrcmp(r.window, "frmDaily") == 0;
        // The action captures copies of the code and the flag, so it does not depend on the loop's
        // variables when it runs later. The conditional picks the variable to assign to, not a
        // value: "mnuUnPF" puts "UNPROFFEES" in the date-range state's ReportCode, while
        // "mnuDischargePF" puts "DAILYDISCHARGEPF" in the daily report kind. The other of the two
        // is left untouched.
        Launcher l { .controls = { QLatin1String(r.item) },
            .action = [report, daily](
                          frmMain &) { (daily ? gDailyReportKind() : dateRangeState().ReportCode) = report; },
            .window = QLatin1String(r.window) };
        // The guard and the clean-up go together: the guard writes the report code before it asks
        // for the login, so a row with the guard alone would leave the code behind after a
        // refusal.
        if (r.loginFirst) {
            l.guard = logsInForProfessionalFeesReport;
            l.refusal = InsufficientRights;
            l.refusalStyle = Ui::OKOnly;
            l.afterwards = forgetsProfessionalFeesReport;
        }
        launchers << l;
    }
    return launchers;
}

const QList<Launcher> &table()
{
    // A field a row does not name keeps its default, so a row without .show opens its window
    // modally and one without .rights is not guarded by rights. Controls listed together share
    // every condition: "cmdCharge" and "mnuOutPatient" both take right 2 and charging access.
    // Controls that differ in one condition need separate rows, as "cmdDeleteResult" and
    // "mnuCancelResult" do: same guard, trail and window, but only the second lists right 35. The
    // list must stay constant, because of() and ofCharacter() return addresses of its elements.
    static const QList<Launcher> rows = QList<Launcher> {
        // The main frame.
        { .controls = { "cmdMain0", "mnuResultEntry" },
            .rights = { 4 },
            .needs = Needs::ResultEntryAccess,
            .action = [](frmMain &m) { m.cmdMain_Click(0); },
            .window = "frmStatusPatientList",
            .show = Show::Modeless },
        { .controls = { "cmdMain1" },
            .rights = { 1 },
            .needs = Needs::ChargingAccess,
            .action = [](frmMain &m) { m.cmdMain_Click(1); } },
        { .controls = { "cmdMain2" }, .action = [](frmMain &m) { m.cmdMain_Click(2); } },
        { .controls = { "cmdMain3" },
            .action = [](frmMain &m) { m.cmdMain_Click(3); },
            .window = "frmReportBrowser",
            .show = Show::OwnedModeless },
        { .controls = { "btnRequestStat" }, .rights = { 30 }, .window = "frmRequestStatus" },
        { .controls = { "cmdPendingReq" },
            .characters = { "Bonzi" },
            .rights = { 25 },
            .action = [](frmMain &m) { m.stopCharacter(QStringLiteral("Bonzi")); },
            .window = "frmNursingRequest" },
        { .controls = { "mnuPendingRequest" },
            .rights = { 25 },
            .action = [](frmMain &m) { m.stopCharacter(QStringLiteral("Bonzi")); },
            .window = "frmNursingRequest" },
        { .controls = { "cmdPrepaid" }, .rights = { 40 }, .window = "frmRequestFormPackage" },
        { .controls = { "lblRequest" }, .rights = { 37 }, .window = "frmRequestPrinting" },
        { .controls = { "cmdScheduledRequests" }, .window = "frmScheduling" },
        { .controls = { "cmdAppoint" },
            .action = [](frmMain &) { G().gAppointmentMode = QStringLiteral("SHOW"); },
            .window = "frmEditAppointment" },
        { .controls = { "cmdLogOff" }, .action = [](frmMain &m) { m.cmdLogOff_Click(); }, .session = true },
        { .controls = { "cmdLock" }, .action = [](frmMain &m) { m.cmdLock_Click(); }, .session = true },
        { .controls = { "cmdExit" }, .action = [](frmMain &m) { m.cmdExit_Click(); }, .session = true },

        // The request panel.
        { .controls = { "cmdCharge", "mnuOutPatient" },
            .rights = { 2 },
            .needs = Needs::ChargingAccess,
            .window = "frmOutPatient" }, // opened without a visit, it asks for the out-patient first
        { .controls = { "btnAssessment", "mnuAssessment" },
            .rights = { 1 },
            .needs = Needs::ChargingAccess,
            .window = "frmAssess" },
        { .controls = { "btnInRequest", "mnuInPatient" },
            .rights = { 3 },
            .needs = Needs::ChargingAccess,
            .window = "frmInPatient" },
        { .controls = { "btnPHRequest", "mnuPharmacyRequest" }, .rights = { 26 }, .window = "frmPHEntry" },
        { .controls = { "btnCSRequest", "mnuCSRRequest" }, .rights = { 27 }, .window = "frmCSEntry" },
        { .controls = { "btnBorrow" },
            .rights = { 7 },
            .action = [](frmMain &m) { FilmLaunchers::BorrowFilms(&m); } },
        { .controls = { "btnBorrowedFilmsStatus" }, .rights = { 7 }, .window = "frmBorrowedFilmStatus" },

        // The maintenance panel.
        { .controls = { "btnFilms" }, .rights = { 11 }, .window = "frmBuildFilms" },
        { .controls = { "btnExam" }, .rights = { 12 }, .window = "frmExamBuild" },
        { .controls = { "btnInterpretation" }, .rights = { 13 }, .window = "frmInterpretBuild" },
        { .controls = { "btnDefault" }, .rights = { 14, 34 }, .window = "frmRadiologist" },
        { .controls = { "cmdUserlogs" },
            .rights = { 24 },
            .guard = changesSystemSettings,
            .refusal = AccessDenied,
            .refusalStyle = Ui::Exclamation,
            .window = "frmUserLogs" },
        { .controls = { "cmdAppointment" }, .rights = { 32 }, .window = "frmScheduling" },
        { .controls = { "cmdReceivableEntry" },
            .rights = { 28 },
            .needs = Needs::ChargingAccess,
            .guard = postsLateCharges,
            .refusal = "Unauthorized Access.",
            .refusalStyle = Ui::Critical,
            .refusalTitle = "Vizivadur Erovidezevo zaz Iviroreviv Uvirer",
            .window = "frmReceivableSearch" },
        { .controls = { "cmdUserRights" },
            .guard = changesSystemSettings,
            .refusal = AccessDenied,
            .refusalStyle = Ui::Exclamation,
            .window = "frmUserRights" },
        { .controls = { "cmdCensus" }, .rights = { 23 }, .window = "frmCensus" },
        { .controls = { "cmdFileNumbers" }, .rights = { 22 }, .window = "frmFileNumbers" },
        { .controls = { "cmdLedger", "mnuPatientLedger" }, .rights = { 21 }, .window = "frmLedger" },
        { .controls = { "cmdSlip" }, .rights = { 20 }, .window = "frmVerifySlip" },
        { .controls = { "cmdDuplicate", "mnuRequestForm" },
            .rights = { 19 },
            .window = "frmReprint",
            .show = Show::Modeless },
        { .controls = { "cmdWalkInUpdate" }, .rights = { 18 }, .window = "frmWalkInUpdate" },
        { .controls = { "btnRequestEntry" },
            .rights = { 43 },
            .needs = Needs::ManualPosting,
            .window = "frmBackLog" },
        { .controls = { "btnDischargePatient" },
            .characters = { "merlin" },
            .rights = { 42 },
            .action = [](frmMain &m) { m.OpenDischargeNotice(); } },
        { .controls = { "btnAdjust" },
            .rights = { 16 },
            .action = [](frmMain &m) { FilmLaunchers::UpdateFilmsUsed(FilmLaunchers::Adjustment, &m); } },
        { .controls = { "btnWaste" },
            .rights = { 17 },
            .action = [](frmMain &m) { FilmLaunchers::UpdateFilmsUsed(FilmLaunchers::Inventory, &m); } },
        { .controls = { "btnAssessmentStatus" }, .rights = { 29 }, .window = "frmAssessStatus" },
        { .controls = { "btnCancellation", "mnuRequestCancellation" },
            .rights = { 15 },
            .action = [](frmMain &m) { CorrectionLaunchers::CancelRequest(&m); } },
        // Enabled for a doctor (the session decides); it asks what the File menu's item asks.
        { .controls = { "cmdDeleteResult" },
            .guard = changesSystemSettings,
            .refusal = AccessDenied,
            .refusalStyle = Ui::Exclamation,
            .trail = "Tried opening cancel result.; ",
            .window = "frmRequestNumEntry" },

        // Menu items of their own.
        { .controls = { "mnuLock" }, .action = [](frmMain &m) { m.mnuLock_Click(); }, .session = true },
        { .controls = { "mnuDefault" }, .window = "frmDefaultRadio" },
        { .controls = { "mnuTat" },
            .rights = { 33 },
            .guard = buildsTurnAroundTimes,
            .refusal = AccessDenied,
            .refusalStyle = Ui::Exclamation,
            .refusalTitle = "Message",
            .window = "frmBuildTAT" },
        { .controls = { "mnuCancelResult" },
            .rights = { 35 },
            .guard = changesSystemSettings,
            .refusal = AccessDenied,
            .refusalStyle = Ui::Exclamation,
            .trail = "Tried opening cancel result.; ",
            .window = "frmRequestNumEntry" },
        { .controls = { "mnuSetup" },
            .guard = changesSystemSettings,
            .refusal = "System Settings Access Denied!",
            .refusalStyle = Ui::Critical,
            .window = "frmSetup" },
        { .controls = { "mnuColorScheme" }, .window = "frmColorScheme" },
        { .controls = { "mnuPFStat" },
            .guard = logsInForProfessionalFees,
            .refusal = InsufficientRights,
            .refusalStyle = Ui::OKOnly,
            .window = "frmPFStat" },
        { .controls = { "mnuConsolidated", "Command1" }, .window = "frmAdmittedER" },
        // A credit reverses a charge as a cancellation does, under the same right.
        { .controls = { "mnuCreditMemo" },
            .rights = { 15 },
            .action = [](frmMain &m) { CorrectionLaunchers::CreditMemo(&m); } },
        { .controls = { "mnuExit" }, .action = [](frmMain &m) { m.mnuExit_Click(); }, .session = true },
    } + oldReportLaunchers();
    return rows;
}
} // namespace

bool Launcher::wired() const
{
    // Once a row names a window, the window alone decides: "cmdMain0" has an action too, yet
    // counts as unwired when frmStatusPatientList is not registered. A row without a window, such
    // as "cmdMain1", needs an action, and a row with neither is not wired.
    return window.isEmpty() ? bool(action) : Windows::exists(window);
}

namespace Launchers {

const QList<Launcher> &all()
{
    return table();
}

const QList<OldReport> &oldReports()
{
    return oldReportRows();
}

const Launcher *of(const QString &control)
{
    // Built at the first call and kept, which is sound because the table it points into does not
    // change and lasts as long as the program.
    static const QHash<QString, const Launcher *> index = [] {
        QHash<QString, const Launcher *> h;
        // Taken by reference, so that &l is the address of the table's own row; a copy here would
        // leave the index with dangling pointers.
        for (const Launcher &l : table()) {
            for (const QString &name : l.controls) {
                // A control name may stand in one row only. Q_ASSERT does nothing in a build
                // without assertions, where a repeated name would silently go to the later row.
                Q_ASSERT(!h.contains(name));
                h.insert(name, &l);
            }
        }
        return h;
    }();
    // An unknown name yields a null pointer, the default for a missing key. That includes the
    // separators of the old reports, such as "mnuSep03". The match is case-sensitive, unlike the
    // one for characters.
    return index.value(control);
}

const Launcher *ofCharacter(const QString &characterId)
{
    for (const Launcher &l : table()) {
        // The whole id must match, in either case: "MERLIN" finds the row of btnDischargePatient.
        // If two rows named the same character, the earlier one would win. Only cmdPendingReq
        // lists "Bonzi"; the menu item that opens the same window does not.
        if (l.characters.contains(characterId, Qt::CaseInsensitive))
            return &l;
    }
    return nullptr;
}

bool needsMet(Launcher::Needs needs)
{
    // Looks at the workstation and installation flags only; the numbered rights are a separate
    // condition. For "btnRequestEntry", right 43 is not enough while gManualPostingEnabled is
    // false, a flag that LoadDAVSettings takes from setting 6.
    switch (needs) {
    case Needs::ChargingAccess:
        return G().gRightCharging;
    case Needs::ResultEntryAccess:
        return G().gRightResultEntry;
    case Needs::ManualPosting:
        return G().gManualPostingEnabled;
    case Needs::Nothing:
        break;
    }
    // Reached for Needs::Nothing, and also for an enumerator added without a case above: it would
    // count as met, so a new need must get its own case.
    return true;
}

} // namespace Launchers
