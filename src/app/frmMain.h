#pragma once

#include "IdleLock.h"
#include "MainRights.h"
#include "UserRights.h"

#include <QDate>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class RadError;
class Agent;
class LockCovers;
class SqlConnection;
struct Launcher;

// The main window: the program's start-up, its launch pad and its end. Its parts live in one
// file each: layout and appearance (frmMainLayout.cpp), the user's session, lock and ways out
// (frmMainSession.cpp), the polling of waiting work and its announcements (frmMainPolling.cpp)
// and the launchers of the launcher table (frmMainLaunchers.cpp). It hears the user's rights and
// the department's settings through ProgramEvents.
class frmMain : public QMainWindow, public RightsTarget
{
    Q_OBJECT

public:
    // The window builds its controls at once, or, as the program starts, while the log-in checks
    // the password: the check keeps one processor busy for tens of milliseconds, about as long
    // as the controls take to build on another.
    enum class Building { Now, AtLogIn };
    explicit frmMain(QWidget *parent = nullptr, Building building = Building::Now);
    ~frmMain() override;

    // The start-up sequence; afterwards ended() tells whether the program ended during it.
    void Form_Load();
    // Records the exit while connected, closes the connection and ends the program.
    void Form_Unload();
    bool ended() const { return m_ended; }
    // Stops a desktop-agent character's animations, the queued ones too.
    void stopCharacter(const QString &characterId);

    void Login();
    void UserSetup();
    void LoadAccessFlags();
    void InitComponents();
    void LoadProgramSettings();
    void LoadSectionOptions();
    void SetMainCaption();
    // The main window's texts that depend on who is logged in and are not part of the set-up.
    void ShowUserCaptions();
    void CheckHoliday();
    void ResetMenuPanels();

    // Appearance: the layout rules, the colour scheme and the background picture.
    void Form_Resize();
    void Form_Activate();
    void ApplyColorScheme();
    void GetPhoto();

    // Launchers (rows of the launcher table, Launchers.cpp).
    void cmdMain_Click(int index);
    void cmdMain_MouseMove(int index);
    void mnuSetup_Click();
    void mnuColorScheme_Click();
    void mnuExit_Click();
    void cmdExit_Click();
    void cmdLogOff_Click();
    void cmdUserRights_Click();
    void cmdUserlogs_Click();
    void btnRequestEntry_Click();
    // Runs the launcher of a control, menu item or agent character (its row of the table).
    void launch(const Launcher &launcher);
    bool rightsHeldNow(const Launcher &launcher);
    void Agent1_DblClick(const QString &characterId);
    // The discharge notices, then the clearance of the one chosen; the notice poll rests meanwhile.
    void OpenDischargeNotice();

    // Log Off (exit False) logs in again; exit True ends the program at once. Either records the
    // session's log-out, unless a window the user keeps open (unsaved work) keeps the session.
    void Logout(bool &exit);

    // Idle lock.
    void cmdLock_Click();
    void lblHoliday_DblClick();
    void mnuLock_Click();
    void AutoLock();
    void tmrIdle_Timer();
    // The application's own keyboard and mouse input restarts the idle count.
    void noteInput();

    // Polling of waiting work.
    void SetTimers(bool enabled);
    void CheckTimers();
    void tmrTimer_Timer();
    void tmrNotice_Timer();
    void tmrOPDComm_Timer();
    void tmrAppointment_Timer();
    void CheckOPDCommunication();
    void AnnouncePendingRequest();
    void AnnounceDischargeNotice();
    void tmrLight_Timer();
    void tmrLightRequest_Timer();
    void TimerLightAppt_Timer();

    Agent *agent() const { return m_agent; }
    const MainRights &rights() const { return *m_rights; }
    // The window's named controls and menu items, as the launchers' rights drive them.
    const LauncherControls &launcherControls() const { return m_named; }

    // The user's rights, applied to the launchers.
    void disableAllRights() override;
    void grantRight(int right) override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls(); // once
    void buildLayout();
    void buildMenus();
    void addTimers();
    void wireLaunchers();
    bool ownControl(const QObject *control) const;
    void buildPictures(QWidget *central);
    void buildBand(QWidget *central);
    void buildRequestPanel(QWidget *central);
    void buildMaintenancePanel(QWidget *central);
    void buildStatusBar(QWidget *central);
    // A named control of the window, null for a name it does not hold.
    QWidget *control(const char *name) const;
    QPushButton *button(const char *name) const;
    QAction *item(const char *name) const;
    void remember(QWidget *w);
    QPushButton *addButton(QWidget *parent, const QString &name, const QString &caption);
    QAction *addItem(
        QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut = {});
    QTimer *addTimer(const QString &name, int interval, void (frmMain::*tick)());
    // Closes every window the user opened, each asking about its unsaved work, before the
    // session ends or changes hands; false when the user keeps one, and the session goes on.
    bool closeUserWindows();
    // Whether the user lets the pages still printing go, when the window is closed as a whole.
    bool pagesMayGo();
    void handOverConnection(SqlConnection *connection);
    void showStandBy();
    // The stand-by over the covers until it is left; Unlock brings back the windows as they stood.
    // `exitChosen`: Log Out (false) or Exit Program (true), pressed before the notices open then
    // were closed, goes on once their presses have finished.
    void standBy(std::optional<bool> exitChosen = {});
    // The stand-by over `cover`, until it closes: how it closed (frmStandBy::Outcome).
    int standByOutcome(QWidget *cover);
    // The stand-by's Log Out or Exit Program (`exit`): false when the user kept the work, and the
    // stand-by comes back; a press left waiting ends the program here or starts it afresh.
    bool leftAtLock(bool exit);
    // The stand-by's Log Out or Exit Program, once no window of the session is left open.
    void endSessionAtLock(bool exit);
    // Runs `call` once the statement waiting for another program is done, when these events are
    // handled during its wait; false, having run nothing, outside such a wait.
    bool afterTheWait(const std::function<void()> &call);
    void hideCharacter(const QString &characterId);
    // Shows a poll's failure; a lost connection only once for the connection.
    void tellPollFailure(const RadError &error);
    void pollAnswered() { m_pollsToldBusy = false; }
    void failLoad(const QString &message);
    void endProgram();
    // The desktop ends the session (Application::setWhenDesktopEnds).
    void endSessionAsTheDesktopEnds();

    bool m_ended = false;
    bool m_unloaded = false;
    bool m_locked = false; // the stand-by shows
    std::shared_ptr<LockCovers> m_covers; // while locked
    int m_hoverIndex = -1;
    Agent *m_agent = nullptr;
    QLabel *m_imgPhoto = nullptr;
    QFrame *m_pctRequest = nullptr;
    QFrame *m_pctMaintenance = nullptr;
    QAction *m_mnuOutPatient = nullptr;
    QLabel *m_lblUser = nullptr;
    QLabel *m_lblDate = nullptr;
    QLabel *m_lblServer = nullptr;
    QLabel *m_lblHoliday = nullptr;
    QTimer *m_tmrHolidayNotice = nullptr;
    QList<QTimer *> m_timers; // in the order SetTimers sets them
    QTimer *m_tmrNotice = nullptr;
    QTimer *m_tmrLight = nullptr;
    QTimer *m_tmrLightRequest = nullptr;
    QTimer *m_timerLightAppt = nullptr;
    LauncherControls m_named;
    QHash<QString, QPushButton *> m_buttons;
    std::unique_ptr<MainRights> m_rights;
    IdleLock m_idle;
    QDate m_holidayCheckedOn;
    int m_requestBlink = 0;
    bool m_pollsToldLoss = false; // a poll has told that the session's connection was lost
    bool m_pollsToldBusy = false; // a poll has told that another program kept the database busy
};
