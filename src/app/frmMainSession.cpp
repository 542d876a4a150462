#include "frmMain.h"

#include "ActivityLog.h"
#include "Agent.h"
#include "Application.h"
#include "Authorisation.h"
#include "BusyCursor.h"
#include "ClientUpdate.h"
#include "Clock.h"
#include "Components.h"
#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "FreeMoment.h"
#include "FreedMemory.h"
#include "Globals.h"
#include "HospitalDb.h"
#include "Installation.h"
#include "Launchers.h"
#include "LeavingWork.h"
#include "LockedScreen.h"
#include "MainRights.h"
#include "PagesOwed.h"
#include "RadError.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"
#include "UserDoctor.h"
#include "UserRights.h"
#include "Vb.h"
#include "Windows.h"
#include "frmStandBy.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

// The user's session in the main window: start-up, log-in and user set-up, the department's
// settings and section options, the idle lock, Log Off and the ways out of the program.

namespace {
const QString CurrentUserProgId = QStringLiteral("KORVAN_User.clsCurrentUser");

// The section title of each section word.
QString sectionTitle(const QString &form)
{
    static const QHash<QString, QString> titles {
        { QStringLiteral("CTSCAN"), QStringLiteral("C.T. SCAN SECTION") },
        { QStringLiteral("XRAY"), QStringLiteral("X-RAY SECTION") },
        { QStringLiteral("ULTRA"), QStringLiteral("ULTRASOUND SECTION") },
        { QStringLiteral("MRI"), QStringLiteral("MRI SECTION") },
        { QStringLiteral("MAMMO"), QStringLiteral("MAMMOGRAPHY SECTION") },
        { QStringLiteral("OBULTRA"), QStringLiteral("OB ULTRASOUND SECTION") },
        { QStringLiteral("NUCLEAR"), QStringLiteral("NUCLEAR SECTION") },
    };
    return titles.value(form);
}

// The department code two client sites use in place of the listed one.
QString siteDepartmentCode(const QString &site, const QString &form)
{
    if (site == QLatin1String("ZIRBEK")) {
        if (form == QLatin1String("MRI"))
            return QStringLiteral("MS");
        if (form == QLatin1String("MAMMO"))
            return QStringLiteral("MG");
        if (form == QLatin1String("OBULTRA"))
            return QStringLiteral("O1");
    }
    if (site == QLatin1String("QVN") && form == QLatin1String("OBULTRA"))
        return QStringLiteral("PG");
    return {};
}

bool settingFlag(const QString &section, const QString &key)
{
    return Vb::CBool(
        Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), section, key, QStringLiteral("0")));
}

// One log-in row a session: the database hands out its sequence number, which the session keeps
// so that it writes to its own row while the same account works elsewhere.
void openLogInRow(CurrentUser &user)
{
    const Rows row = user.SQLConnection().callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
        { QString(), user.employeecode(), QStringLiteral("LogIn:"), Vb::FormatDateTimeText(Clock::now()),
            QString() });
    user.setLogRow(row.first(u"LogSequence"));
}

// Whether the session has its row: a start-up refused before writing it has nothing to close, and
// does not wait again for the database that refused it.
bool holdsLogInRow()
{
    return G().gCurrentUser && G().gCurrentUser->Connected && !G().gCurrentUser->logRow().isEmpty();
}

// The log-out of the session's row, on the connection the session ends with, or on one of its own
// when that connection has been lost.
void closeLogInRow()
{
    if (!holdsLogInRow())
        return;
    const QStringList row { G().gLogUserCode, G().gCurrentUser->logRow() };
    try {
        G().gCurrentUser->onConnectionOrAnew([&row](const SqlConnection &c) {
            c.callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin_Update"), row);
        });
    } catch (const RadError &) {
        // The session ends all the same; its row keeps no log-out.
    }
}

// Whether the user lets the pages still printing go as the question says; asked only when there are
// any, with No as the default.
bool letPagesGo(const LeavingWork::Pages &pages, const QString &button, bool programEnds)
{
    return pages.isEmpty()
        || Ui::MsgBox(LeavingWork::pagesQuestion(pages, button, programEnds),
               Ui::YesNo | Ui::Question | Ui::DefaultButton2, Ui::appTitle())
        == Ui::Yes;
}

// The session ends: the news of its work its user has not read is kept for their next log-in, and
// its pages print on, followed for its user within the limit from now.
void endSessionsWork()
{
    // The log-in dialog left after a Log Out ends no log-in: the limit counts from the Log Out.
    if (!PagesOwed::logInAtWork().isEmpty())
        Application::noteLogInEnded();
    FreeMoment::endSession();
    PagesOwed::endLogIn();
}

// The session's first charge save finds its statements prepared, and memory already touched, once
// the main window is up: on the server each statement prepared is a round trip, which the start-up
// need not wait for. A database that cannot prepare them now tells its fault at that save.
constexpr int ReadyFirstSaveAfterMs = 500;
void readyFirstSave()
{
    try {
        HospitalDb::prepareChargeSaves(CurrentConnection(), G().gRevenueID);
    } catch (const RadError &) {
    }
    FreedMemory::touchAhead();
}
} // namespace

void frmMain::Form_Load()
{
    bool creatingUser = false;
    bool beforeSettings = true;
    try {
        creatingUser = true;
        if (Components::createFails(CurrentUserProgId))
            throw RadError(QStringLiteral("ActiveX component can't create object"), CurrentUserProgId);
        G().gCurrentUser = std::make_unique<CurrentUser>();
        creatingUser = false;
        // The desktop may end the session from now on, at the log-in too.
        Application::setWhenDesktopEnds([this, alive = QPointer<frmMain>(this)] {
            if (alive)
                endSessionAsTheDesktopEnds();
            else
                Application::leave(Application::Leaving::DesktopEnds);
        });

        Login();
        if (m_ended)
            return;
        SqlConnection &c = CurrentConnection();
        c.setCommandTimeout(120);
        Installation::LoadInstitutionInfo();
        BusyCursor busy;
        QCoreApplication::processEvents();
        G().gWindowsUserName = Settings::workstationUserName();
        ResetMenuPanels();
        InitComponents();
        if (m_ended)
            return;
        LoadProgramSettings();
        beforeSettings = false;
        Installation::LoadDAVSettings();
        LoadSectionOptions();
        CheckHoliday();
        if (G().gCurrentUser->Connected)
            UserSetup();
        G().gFromPendingList = QStringLiteral("0");
        G().gAppointmentAlert = true;
        if (G().gBGImage)
            GetPhoto();
        ApplyColorScheme();

        ShowUserCaptions();

        const bool pelga = G().gSiteCode == QLatin1String("PELGA");
        button("btnInRequest")
            ->setText(
                pelga ? QStringLiteral("IPD Request Entry(F4)") : QStringLiteral("InPatient Request (F4)"));
        button("cmdCharge")
            ->setText(
                pelga ? QStringLiteral("HMO Px Trans (F5)") : QStringLiteral("OutPatient Request (F5)"));
        button("btnAssessment")
            ->setText(pelga ? QStringLiteral("CASH Px Trans (F6)") : QStringLiteral("Assessment (F6)"));
        busy.release();
        CheckTimers();
        SetTimers(true);
    } catch (const RadError &e) {
        QString message = QStringLiteral("MAIN.LOAD: ");
        if (creatingUser)
            message += QStringLiteral("(CurrentUser)");
        message += CurrentUser::toldAtSessionStart(e, CurrentUser::SessionStart::ProgramStart);
        if (beforeSettings)
            message += QStringLiteral(" SUB:Load_Prog_Settings ");
        failLoad(message);
    }
}

void frmMain::failLoad(const QString &message)
{
    buildControls(); // a start-up that failed before the log-in ends a window built in full
    Ui::MsgBox(message, Ui::OKOnly);
    Form_Unload();
}

void frmMain::Login()
{
    CurrentUser &user = *G().gCurrentUser;
    user.PasswordDeptCode = QStringLiteral("IMG");
    user.hwndParentForm = this;
    user.setWhileChecking([this] { buildControls(); });
    {
        // The work names this window: it goes with the dialog, however the dialog ends.
        const auto forget = qScopeGuard([&user] { user.setWhileChecking({}); });
        user.ShowMain();
    }
    buildControls();
    if (!user.Connected) {
        Form_Unload();
        return;
    }
    m_pollsToldLoss = false; // a new connection
    G().gEnableDefaultDepartment
        = settingFlag(QStringLiteral("FRMMAIN"), QStringLiteral("ENABLEDEFAULTDEPARTMENT"));
    ModFunc::LoadDepartments(true);
    if (G().gNoDepartment) {
        Ui::MsgBox(ModFunc::NoDepartmentMessage(), Ui::Information, Ui::appTitle());
        Form_Unload();
        return;
    }
    ModFunc::MakeDepartmentCurrent(1);
    if (ModFunc::IsDefaultDepartment(G().gSectionName))
        Ui::MsgBox(ModFunc::NoDepartmentMessage() + QStringLiteral("\r\n\r\nDefault department activated."),
            Ui::Information, Ui::appTitle());
    // Start-up sets the user up twice; the session's row is written here, once.
    openLogInRow(*G().gCurrentUser);
    QTimer::singleShot(ReadyFirstSaveAfterMs, this, [] { readyFirstSave(); });
    UserSetup();
    FreeMoment::beginSession(user.employeecode());
}

void frmMain::UserSetup()
{
    Globals &g = G();
    CurrentUser &user = *g.gCurrentUser;
    g.gLogUserCode = user.employeecode();
    m_lblUser->setText(QStringLiteral(" User : ") + user.Initial());
    m_lblDate->setText(QStringLiteral(" Today is ") + Vb::LongDate(Clock::today()));
    const bool showServer
        = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("MAINFORM"),
              QStringLiteral("SHOWSERVERNAME"), QStringLiteral("0"))
        == QLatin1String("1");
    m_lblServer->setText(showServer ? QStringLiteral("Connected to : ") + user.ServerName() : QString());
    LoadAccessFlags();
    ModFunc::ApplyUserRights();
    QString code;
    StoredProcs::LoadUserDoctor(code);

    const QString app = QStringLiteral("KORVANRADIOLOGY");
    g.gAutoLoadPendingRequest
        = settingFlag(QStringLiteral("PENDINGNURSEREQUEST"), QStringLiteral("AUTOLOADPENDINGREQUEST"));
    g.gSearchByExam = settingFlag(QStringLiteral("FRMSTATUSPATIENTLIST"), QStringLiteral("SEARCHBYEXAM"));
    g.gAutoClosePacs = Settings::GetSetting(
        app, QStringLiteral("FRMRESULTENTRY"), QStringLiteral("AUTOCLOSEPACS"), QStringLiteral("0"));
    g.gProcessRequestByItem
        = settingFlag(QStringLiteral("FRMNURSINGREQUEST"), QStringLiteral("PROCESSREQUESTBYITEM"));
}

void frmMain::ShowUserCaptions()
{
    // The result-cancellation button names itself and opens only for a doctor. Log Off sets it
    // again, so it follows the user now logged in, not the first one.
    QPushButton *cancelResult = button("cmdDeleteResult");
    const bool doctor = !G().gUserDoctorID.isEmpty();
    cancelResult->setText(doctor ? QStringLiteral("Cancel Result") : QString());
    const Launcher *launcher = Launchers::of(cancelResult->objectName());
    cancelResult->setEnabled(doctor && launcher && launcher->wired());
}

void frmMain::LoadAccessFlags()
{
    Globals &g = G();
    const Rows r = CurrentConnection().callProc(
        QStringLiteral("Radiology..Sp_RadioAccess"), { QStringLiteral("2"), g.gWindowsUserName });
    // A workstation without an access row has no restriction; the user's rights still decide
    // what it reaches.
    g.gRightResultEntry = r.isEmpty() || r.text(0, u"ResultEntry") == QLatin1String("1");
    g.gRightCharging = r.isEmpty() || r.text(0, u"Charging") == QLatin1String("1");
    g.gRightPrevResults = r.isEmpty() || r.text(0, u"PrevResults") == QLatin1String("1");
}

void frmMain::InitComponents()
{
    Globals &g = G();
    QString failure;
    try {
        failure = QStringLiteral("prjListDrugs.dll is not properly registered.");
        g.gListDrugs = CreateObject<ListDrugs>();
        failure = QStringLiteral("Drug.dll is not properly registered.");
        g.gDrugSearch = CreateObject<DrugSearch>();
        failure = QStringLiteral("RadioSearch.dll is not properly registered.");
        g.gLoadingRadioSearch = true;
        g.gRadioSearch = CreateObject<RadioSearch>();
        g.gLoadingRadioSearch = false;
        failure = QStringLiteral("ICD10.dll is not properly registered.");
        g.gICDSearch = CreateObject<ICDSearch>();
        failure = QStringLiteral("RadioUser.dll is not properly registered.");
        g.gUserCheck = CreateObject<UserCheck>();

        failure.clear();
        SqlConnection *connection = &CurrentConnection();
        g.gPatientSearch = CreateObject<PatientSearch>();
        if (!g.gPatientSearch->InitConnection(connection, QString()))
            return;
        g.gICDSearch->setActiveConnection(connection);

        failure = QStringLiteral("Cannot Find Agent Resources (Merl_Bonz.Acs)");
        delete m_agent;
        m_agent = new Agent(this);
        const QDir folder(Settings::programFolder());
        m_agent->load(QStringLiteral("merlin"), folder.filePath(QStringLiteral("merlin.acs")));
        m_agent->load(QStringLiteral("Bonzi"), folder.filePath(QStringLiteral("Bonzi.acs")));
        connect(m_agent, &Agent::doubleClicked, this, UserAction::guarded(this, &frmMain::Agent1_DblClick));

        failure = QStringLiteral("Problem in ListDrugs.Initconnection");
        if (!g.gListDrugs->InitConnection(connection)) {
            Ui::MsgBox(QStringLiteral("Cannot load supplies list."), Ui::Critical);
            Form_Unload();
            return;
        }
        failure = QStringLiteral("Problem in DrugInfo.Initconnection");
        if (!g.gDrugSearch->InitConnect(connection)) {
            Ui::MsgBox(QStringLiteral("Cannot load supplies information."), Ui::Critical);
            Form_Unload();
            return;
        }
        failure = QStringLiteral("RadioSearch.dll is not properly registered.");
        g.gLoadingRadioSearch = true;
        g.gRadioSearch->Initialize_Classes();
        g.gRadioSearch->InitConnection(connection);
        g.gRadioSearch->Hospital = g.gCompanyName;
        g.gRadioSearch->RevenueID = g.gRevenueID;
        g.gLoadingRadioSearch = false;

        failure = QStringLiteral("Problem in Createing Object CodeSeachForm");
        g.gCodeSearch = CreateObject<CodeSearch>();
        g.gCodeSearch->MTS_Server.clear();
        g.gCodeSearch->SearchMode = true;
        g.gCodeSearch->CompanyName = g.gCompanyName;
        g.gCodeSearch->Initialize_Classes();
        g.gCodeSearch->setConnection(connection);
    } catch (const RadError &e) {
        Ui::MsgBox(failure.isEmpty() ? e.description() : failure, Ui::OKOnly);
        Form_Unload();
    }
}

void frmMain::LoadProgramSettings()
{
    const Rows row = StoredProcs::ReadDepartmentSettings(G().gRevenueID);
    if (row.count() == 1) {
        StoredProcs::ApplySettingsRow(row, false);
    } else if (row.isEmpty()) {
        // The setup writes every department's unified-sections switch and the workstation's
        // access: only a user who may change system settings is offered it.
        const QString unset = QStringLiteral("Settings for Revenue Code has not yet been set.");
        if (G().gCurrentUser && G().gCurrentUser->CheckUserSettings()) {
            Ui::MsgBox(unset, Ui::Information);
            Windows::showModal(QStringLiteral("frmSetup"), {}, this);
        } else {
            Ui::MsgBox(unset
                    + QStringLiteral("\r\n\r\nThe department can be set up only by a user allowed to change "
                                     "system settings (an administrator), in Radiology Setup (F12)."),
                Ui::Information);
        }
    }
    G().gEnableRadioPF = true;
    G().gDiscountEnabled = false;
}

void frmMain::LoadSectionOptions()
{
    Globals &g = G();
    const QString title = sectionTitle(g.gSectionForm);
    if (!title.isEmpty())
        g.gSectionName = title;
    SetMainCaption();
    const QString siteCode = siteDepartmentCode(g.gSiteCode, g.gSectionForm);
    if (!siteCode.isEmpty())
        g.gRevenueID = siteCode;
    button("cmdPendingReq")->hide();
    item("mnuPendingRequest")->setEnabled(false);
}

void frmMain::SetMainCaption()
{
    QString caption = QStringLiteral("Radiology Information System - ") + G().gCompanyName;
    if (!G().gUnifiedSections)
        caption += QStringLiteral(" : ") + G().gSectionName;
    caption
        += QStringLiteral(" v.%1.%2.%3").arg(RIS_VERSION_MAJOR).arg(RIS_VERSION_MINOR).arg(RIS_VERSION_PATCH);
    setWindowTitle(caption);
    Ui::setKind(this, caption);
}

void frmMain::CheckHoliday()
{
    SqlConnection &c = CurrentConnection();
    const Rows r = c.callProc(QStringLiteral("Radiology..CheckIfHoliday"));
    m_holidayCheckedOn = c.serverNow().date();
    // A day that is no holiday clears the mark of the day before.
    if (r.isEmpty()) {
        G().gHolidayToday = false;
        m_lblHoliday->setVisible(false);
        m_tmrHolidayNotice->stop();
        return;
    }
    if (r.count() != 1)
        return;
    G().gHolidayToday = true;
    m_lblHoliday->setText(QStringLiteral("Today is ") + r.text(0, u"HolidayName") + QStringLiteral("."));
    m_lblHoliday->setVisible(true);
    m_tmrHolidayNotice->start();
}

void frmMain::ResetMenuPanels()
{
    m_hoverIndex = -1;
    m_pctMaintenance->move(Vb::TwipsToPixels(2520), m_pctMaintenance->y());
}

bool frmMain::pagesMayGo()
{
    return letPagesGo(LeavingWork::pagesOwed(), QStringLiteral("Exit Program"), true);
}

void frmMain::mnuExit_Click()
{
    close();
}

void frmMain::cmdExit_Click()
{
    // No is the default: Esc then Enter does not end the program.
    if (Ui::MsgBox(LeavingWork::exitQuestion(LeavingWork::pagesOwed()),
            Ui::YesNo | Ui::Question | Ui::DefaultButton2, Ui::appTitle())
        != Ui::Yes)
        return;
    bool exit = true;
    Logout(exit);
}

void frmMain::cmdLogOff_Click()
{
    if (!letPagesGo(LeavingWork::pagesInPrint(), QStringLiteral("Log Out"), false))
        return;
    bool exit = false;
    Logout(exit);
}

void frmMain::Logout(bool &exit)
{
    if (!closeUserWindows())
        return;
    endSessionsWork();
    if (exit) {
        // Ends at once: the session's row gets its log-out but no exit remark.
        closeLogInRow();
        ModFunc::RunClientUpdate();
        m_unloaded = true;
        endProgram();
        return;
    }
    Globals &g = G();
    // A log-in whose session start another program kept busy past the wait is told in the
    // log-in's words, and the dialog comes back: the user tries again or leaves.
    for (bool loggedIn = false; !loggedIn;) {
        // The previous user's open panel goes with them; the next pointer over a button opens one.
        cmdMain_Click(-1);
        m_hoverIndex = -1;
        ModFunc::DisableAllRights(m_rights.get());
        closeLogInRow();
        PagesOwed::closeConnection(g.gCurrentUser->SQLConnection());
        g.gCurrentUser->Connected = false;
        g.gCurrentUser = std::make_unique<CurrentUser>();
        g.gUserDoctorID.clear();
        g.gUserDoctorName.clear();
        try {
            Login();
            if (m_ended)
                return;
            // The new user works with the new connection and the new department's settings.
            SqlConnection &c = CurrentConnection();
            c.setCommandTimeout(120);
            handOverConnection(&c);
            LoadProgramSettings();
            LoadSectionOptions();
            CheckHoliday();
            ShowUserCaptions();
            loggedIn = true;
        } catch (const DatabaseBusy &e) {
            // As the log-in dialog tells its own refusals.
            Ui::MsgBox(CurrentUser::toldAtSessionStart(e, CurrentUser::SessionStart::AfterLogOff),
                Ui::Exclamation, Ui::appTitle());
        } catch (const RadError &e) {
            Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
            Form_Unload();
            return;
        }
    }
    if (g.gCurrentUser->Connected) {
        SetTimers(true);
        CheckTimers();
    }
}

bool frmMain::closeUserWindows()
{
    SetTimers(false);
    if (Windows::closeAllBut(this))
        return true;
    SetTimers(true);
    return false;
}

void frmMain::handOverConnection(SqlConnection *connection)
{
    Globals &g = G();
    if (g.gListDrugs)
        g.gListDrugs->InitConnection(connection);
    if (g.gDrugSearch)
        g.gDrugSearch->InitConnect(connection);
    if (g.gRadioSearch)
        g.gRadioSearch->InitConnection(connection);
    if (g.gICDSearch)
        g.gICDSearch->setActiveConnection(connection);
    if (g.gUserCheck)
        g.gUserCheck->setConnection(connection);
    if (g.gPatientSearch)
        g.gPatientSearch->InitConnection(connection, QString());
    if (g.gCodeSearch)
        g.gCodeSearch->setConnection(connection);
}

void frmMain::cmdLock_Click()
{
    AutoLock();
}

void frmMain::AutoLock()
{
    item("mnuLock")->setChecked(true);
    mnuLock_Click();
}

void frmMain::mnuLock_Click()
{
    SetTimers(false);
    showStandBy();
}

void frmMain::showStandBy()
{
    // The idle timer, which Ctrl+Shift+L leaves running, does not lock a locked program again.
    if (m_locked)
        return;
    m_locked = true;
    m_covers = std::make_shared<LockCovers>();
    standBy();
}

void frmMain::standBy(std::optional<bool> exitChosen)
{
    if (exitChosen && afterTheWait([this, exitChosen] { standBy(exitChosen); }))
        return;
    int outcome = 0;
    bool leaving = false;
    bool chosen = exitChosen.has_value();
    const bool exitPicked = exitChosen.value_or(false);
    do {
        if (std::exchange(chosen, false))
            outcome = exitPicked ? frmStandBy::ExitProgram : frmStandBy::LogOut;
        else
            outcome = standByOutcome(m_covers->over(this));
        leaving = outcome == frmStandBy::LogOut || outcome == frmStandBy::ExitProgram;
        // A notice is the end of a press still running: the notices close first, and the windows
        // close once their presses have finished, never under them. The covers stay meanwhile.
        const bool exit = outcome == frmStandBy::ExitProgram;
        if (leaving && LockedScreen::finishRunningPresses(this, LeavingWork::whose(), [this, exit] {
                standBy(exit);
            }))
            return;
    } while (leaving && !leftAtLock(outcome == frmStandBy::ExitProgram));
    const LockedScreen::Standing stood = m_covers->stood();
    m_covers.reset();
    m_locked = false;
    item("mnuLock")->setChecked(false);
    if (leaving) {
        // A launcher's window closed above returns to its press first; the session ends after.
        SetTimers(false);
        const bool exit = outcome == frmStandBy::ExitProgram;
        if (Ui::answersAwaited() == 0)
            endSessionAtLock(exit);
        else
            Ui::whenNoAnswerAwaited(this, [this, exit] { endSessionAtLock(exit); });
        return;
    }
    // Back to work: the idle count starts again, the checks run again, and the windows stand as they
    // stood, the one the user was in (a box a press waits in, too) with the keyboard.
    noteInput();
    CheckTimers();
    SetTimers(true);
    LockedScreen::bringBack(stood, this);
}

int frmMain::standByOutcome(QWidget *cover)
{
    frmStandBy standBy(cover);
    return LockedScreen::showOnCovers(&standBy);
}

bool frmMain::leftAtLock(bool exit)
{
    // The work left open is the locked user's, not the colleague's at the stand-by: each question
    // names whose it is, and No takes Enter.
    const QString button = exit ? QStringLiteral("Exit Program") : QStringLiteral("Log Out");
    // A press waiting for an answer can neither be closed under nor go on under the next log-in:
    // the program ends, or starts afresh at the log-in, once the user agrees to lose it. This
    // process then stays, hidden, for every page still owed (Application::leave).
    const QList<Ui::AwaitedAnswer> waiting = Ui::pressesWaiting();
    const LeavingWork::Pages pages
        = exit || !waiting.isEmpty() ? LeavingWork::pagesOwed() : LeavingWork::pagesInPrint();
    if (!waiting.isEmpty()) {
        const bool afresh = !exit && Application::canStartAfresh();
        const LeavingWork::Way way = exit ? LeavingWork::Way::ExitProgram
            : afresh                      ? LeavingWork::Way::LogOutAfresh
                                          : LeavingWork::Way::LogOutEnds;
        if (Ui::MsgBox(LeavingWork::waitingQuestion(waiting.last(), way, pages),
                Ui::YesNo | Ui::Question | Ui::DefaultButton2, Ui::appTitle())
            == Ui::Yes) {
            endSessionsWork();
            closeLogInRow();
            Application::leave(exit ? Application::Leaving::End
                    : afresh        ? Application::Leaving::Restart
                                    : Application::Leaving::LogOutEnd);
        }
        return false;
    }
    if (!letPagesGo(pages, button, exit))
        return false;
    // The user's windows close through their own close; one kept open (unsaved work) stays
    // behind the lock.
    if (!Windows::closeAllBut(this, LeavingWork::whose()))
        return false;
    // The session ends from here: what its user has not read is kept for them, never shown to the
    // colleague once the cover goes.
    endSessionsWork();
    return true;
}

void frmMain::endSessionAtLock(bool exit)
{
    if (afterTheWait([this, exit] { endSessionAtLock(exit); }))
        return;
    if (!exit) {
        // Asked at the stand-by already.
        Logout(exit);
        return;
    }
    // Ends at once, as the Exit button does, without the update.
    endSessionsWork();
    closeLogInRow();
    m_unloaded = true;
    endProgram();
}

// A statement that waits for another program handles the program's events meanwhile (its
// waiting line): a request to end the session or the program that those events bring (a queued
// File Exit, a close request) would close the connection under the statement. It runs once the
// statement is done instead, on a timer of its own, which the wait's handling of events leaves
// alone.
bool frmMain::afterTheWait(const std::function<void()> &call)
{
    if (!BusyCursor::handlingEventsOfWait())
        return false;
    auto *later = new QTimer(this);
    later->setSingleShot(true);
    later->setInterval(0);
    connect(later, &QTimer::timeout, this, [later, call] {
        later->deleteLater();
        call();
    });
    later->start();
    return true;
}

void frmMain::noteInput()
{
    m_idle.noteInput(Clock::now());
}

void frmMain::tmrIdle_Timer()
{
    const IdleLock::Tick t = m_idle.tick(Clock::now());
    if (!t.counting)
        return;
    QWidget *caption = control("lblCaption");
    // The program's one form of a count, whatever the workstation's locale: "1,200".
    static_cast<QLabel *>(caption)->setText(
        QLocale(QLocale::English, QLocale::UnitedStates).toString(t.idleSeconds));
    caption->repaint();
    if (t.lock)
        AutoLock();
}

void frmMain::lblHoliday_DblClick()
{
    if (Ui::MsgBox(QStringLiteral("Do you want to disable Holiday Mark-up?"), Ui::Question | Ui::YesNo,
            Ui::appTitle())
        != Ui::Yes)
        return;
    G().gHolidayToday = false;
    m_lblHoliday->setVisible(false);
    m_tmrHolidayNotice->stop();
}

void frmMain::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    endSessionsWork();
    Globals &g = G();
    if (g.gCurrentUser) {
        CurrentUser &user = *g.gCurrentUser;
        if (holdsLogInRow()) {
            clsFunction::Update_LogFile(g.gLogUserCode, QStringLiteral("Exit REprogram;"));
            closeLogInRow();
        }
        if (user.Connected)
            ModFunc::RunClientUpdate();
        // Kept open while pages the user printed are still owed: their marks are written on it.
        if (user.SQLConnection().State() != 0)
            PagesOwed::closeConnection(user.SQLConnection());
        StoredProcs::ClearUserGlobals();
    }
    endProgram();
}

// Ends as Exit Program does, once a statement waiting has ended; the one way out then ends the
// process without staying for the pages.
void frmMain::endSessionAsTheDesktopEnds()
{
    if (afterTheWait([this] { endSessionAsTheDesktopEnds(); }))
        return;
    if (!m_unloaded && holdsLogInRow()) {
        SetTimers(false);
        endSessionsWork();
        closeLogInRow();
    }
    Application::leave(Application::Leaving::DesktopEnds);
}

void frmMain::endProgram()
{
    SetTimers(false);
    m_ended = true;
    hide();
    QCoreApplication::exit(0);
}
