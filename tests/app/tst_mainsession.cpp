#include "TestDb.h"

#include "../reports/ReportFixture.h"
#include "HeldRead.h"
#include "WaitLine.h"

#include "ActivityLog.h"
#include "AppWindows.h"
#include "ClientUpdate.h"
#include "Clock.h"
#include "Components.h"
#include "CurrentUser.h"
#include "DemoResultEntry.h"
#include "Globals.h"
#include "LoginDialog.h"
#include "MainRights.h"
#include "OutsideWait.h"
#include "RoadFixture.h"
#include "RowsModel.h"
#include "Settings.h"
#include "Windows.h"
#include "frmAssessStatus.h"
#include "frmBuildTAT.h"
#include "frmDaily.h"
#include "frmMain.h"
#include "frmPatientList.h"
#include "frmResultEntry.h"
#include "frmStandBy.h"
#include "frmStatusPatientList.h"
#include "frmUserLogs.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

#include <QtTest>
#include <atomic>
#include <thread>

namespace {
// A window holding unsaved work: its close asks, and No keeps it open.
class UnsavedWork : public QDialog
{
public:
    using QDialog::QDialog;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (Ui::MsgBox(QStringLiteral("Data is not saved. Abandon current entry?"), Ui::YesNo) != Ui::Yes)
            event->ignore();
    }
};
} // namespace

// A user's session in the main window: Log Off and the next user's log-in, the ways out of the
// program, the idle lock and the client update.
class TestMainSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup();
    void logOffAndLogInAsAnotherUser();
    void oneLogInRowPerSession();
    void twoSessionsOfOneAccountKeepTheirRows();
    void logOffShowsTheNewUser_data();
    void logOffShowsTheNewUser();
    void logOffWithoutLogInEnds();
    void logInAfterLogOffBesideAnotherProgramsRead_data();
    void logInAfterLogOffBesideAnotherProgramsRead();
    void exitPaths_data();
    void exitPaths();
    void idleLock_data();
    void idleLock();
    void inputDuringAWaitCountsAsActivity_data();
    void inputDuringAWaitCountsAsActivity();
    void unlock_data();
    void unlock();
    void logOutFromStandBy();
    void logOffClosesThePreviousUsersWindows_data();
    void logOffClosesThePreviousUsersWindows();
    void clientUpdateIsWrittenNeverRun_data();
    void clientUpdateIsWrittenNeverRun();
    void aLostConnectionIsSaidPlainlyAndLogOffReconnects();
    void aConnectionLostAtCommitLeavesTheOutcomeToTheRecord();
    void everyWayOutRecordsTheLogOut_data();
    void everyWayOutRecordsTheLogOut();
    void leavingAsksAboutUnsavedWork_data();
    void leavingAsksAboutUnsavedWork();
    void aLostConnectionIsToldInTheWordsOfWhatMetIt();
    void aLostConnectionIsNotAnInactiveAccount();
    void aLostConnectionIsToldOnceByThePolls_data();
    void aLostConnectionIsToldOnceByThePolls();
    void unlockAfterALostConnectionIsTold();
    void aMissingDatabaseIsRefusedAtEveryLogIn_data();
    void aMissingDatabaseIsRefusedAtEveryLogIn();
    void aDatabaseWithoutTablesIsRefused();

private:
    static void start(TestDb &db, frmMain &main, const QString &user);
    static Rows logInRows(TestDb &db, const QString &user);
    // Leaves the session the way a user does: "Exit button", "Exit menu", "close box", "Log Off",
    // or the lock's "Exit Program" or "Log Out", whose button `lockButton` clicks.
    static void leaveBy(frmMain &main, const QString &way);
    static int lockButton(QDialog *dialog, const QString &way);
    // The oldest X-ray request waiting for its result, on the demo's requests loaded.
    static QString oldestWaitingRequest(TestDb &db);
    // Result entry, opened from the main window on that request.
    static frmResultEntry *openResultEntry(TestDb &db, frmMain &main);
    // The same request opened as users do: Results, All Date, Search (F5), the row and Select.
    static frmResultEntry *openFromTheList(TestDb &db, frmMain &main);
};

void TestMainSession::cleanup()
{
    Clock::setFixed({});
    QLocale::setDefault(QLocale::c());
}

void TestMainSession::start(TestDb &db, frmMain &main, const QString &user)
{
    db.recordMessages();
    db.answerLogIn(user);
    main.Form_Load();
    QVERIFY2(!main.ended(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
}

Rows TestMainSession::logInRows(TestDb &db, const QString &user)
{
    return db.open().query(
        QStringLiteral("SELECT LogSequence, Remarks, LogOutDate FROM RADIOLOGY.tbRadiology_UserLogin "
                       "WHERE EmployeeID = ? ORDER BY LogSequence"),
        { user });
}

void TestMainSession::logOffAndLogInAsAnotherUser()
{
    TestDb db;
    SqlConnection c = db.open();
    // The technologist's first department is CT, whose settings differ from X-ray's.
    c.execute(QStringLiteral(
        "DELETE FROM PASSWORD.tbPasswordMain WHERE EmployeeID = 'TECH01' AND OriginalDepartment IN "
        "(SELECT DeptNum FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = 'XR')"));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET Bonzi = '0' WHERE RevenueID = 'XR'"));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET Bonzi = '1' WHERE RevenueID = 'CT'"));
    c.execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|41|1' WHERE EmployeeID = 'CLERK01'"));
    c.execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|25' WHERE EmployeeID = 'TECH01'"));
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
    QVERIFY(!G().gBonziEnabled);
    QVERIFY(main.rights().holds(41));
    SqlConnection *first = &G().gCurrentUser->SQLConnection();
    QVERIFY(G().gListDrugs->connection() == first);

    db.answerLogIn(QStringLiteral("TECH01"));
    main.cmdLogOff_Click();
    QVERIFY(!main.ended());
    QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("TECH01"));
    QCOMPARE(G().gLogUserCode, QStringLiteral("TECH01"));
    QCOMPARE(logInRows(db, QStringLiteral("TECH01")).count(), 1);
    // The new department's settings row, section title and caption.
    QCOMPARE(G().gRevenueID, QStringLiteral("CT"));
    QCOMPARE(G().gSectionName, QStringLiteral("C.T. SCAN SECTION"));
    QVERIFY(main.windowTitle().contains(QStringLiteral(" : C.T. SCAN SECTION v.")));
    QVERIFY(G().gBonziEnabled);
    // The previous user's rights are gone, the new user's are in force.
    QVERIFY(!main.rights().holds(41));
    QVERIFY(main.rights().holds(25));
    // Every component created at start-up works on the new connection.
    SqlConnection *now = &G().gCurrentUser->SQLConnection();
    QVERIFY(now->isOpen());
    for (const Component *component : std::initializer_list<const Component *> { G().gListDrugs.get(),
             G().gDrugSearch.get(), G().gRadioSearch.get(), G().gICDSearch.get(), G().gUserCheck.get(),
             G().gPatientSearch.get(), G().gCodeSearch.get() })
        QVERIFY2(component->connection() == now, qPrintable(component->progId()));
    QVERIFY(main.findChild<QTimer *>(QStringLiteral("tmrTimer"))->isActive());
    QVERIFY(main.findChild<QTimer *>(QStringLiteral("tmrIdle"))->isActive());
    QVERIFY(db.messages().isEmpty());
}

// Each session has one log-in row: Log Off records its log-out, and the next session's actions
// go to the next session's row only.
void TestMainSession::oneLogInRowPerSession()
{
    TestDb db;
    {
        frmMain main;
        start(db, main, QStringLiteral("CLERK01"));
        QCOMPARE(logInRows(db, QStringLiteral("CLERK01")).count(), 1);
        clsFunction::Update_LogFile(QStringLiteral("CLERK01"), QStringLiteral("First; "));
        db.answerLogIn(QStringLiteral("CLERK01"));
        main.cmdLogOff_Click();
        QVERIFY(!main.ended());
        clsFunction::Update_LogFile(QStringLiteral("CLERK01"), QStringLiteral("Second; "));
        main.close();
    }
    const Rows rows = logInRows(db, QStringLiteral("CLERK01"));
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.text(0, u"Remarks"), QStringLiteral("LogIn:First; "));
    QCOMPARE(rows.text(1, u"Remarks"), QStringLiteral("LogIn:Second; Exit REprogram;"));
    QVERIFY(!rows.isNull(0, u"LogOutDate"));
    QVERIFY(!rows.isNull(1, u"LogOutDate"));
}

// One account logged in on two workstations (two sessions, each with its own connection): each
// session's activities and log-out go to the row its own log-in was given, so the first one's
// Exit leaves the second one's row open while it works.
void TestMainSession::twoSessionsOfOneAccountKeepTheirRows()
{
    TestDb db;
    const QString admin = QStringLiteral("ADMIN01");
    frmMain first;
    start(db, first, admin);
    std::unique_ptr<CurrentUser> otherSession = std::move(G().gCurrentUser);
    frmMain second;
    start(db, second, admin);
    const auto openUserLogs = [](frmMain &main) {
        frmUserLogs logs(&main);
        logs.Form_Load();
    };
    openUserLogs(second);
    std::swap(otherSession, G().gCurrentUser);
    openUserLogs(first);
    first.close();

    Rows rows = logInRows(db, admin);
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.text(0, u"Remarks"), QStringLiteral("LogIn:Open User Logs;Exit REprogram;"));
    QVERIFY(!rows.isNull(0, u"LogOutDate"));
    QCOMPARE(rows.text(1, u"Remarks"), QStringLiteral("LogIn:Open User Logs;"));
    QVERIFY(rows.isNull(1, u"LogOutDate"));

    std::swap(otherSession, G().gCurrentUser);
    second.close();
    rows = logInRows(db, admin);
    QCOMPARE(rows.text(0, u"Remarks"), QStringLiteral("LogIn:Open User Logs;Exit REprogram;"));
    QCOMPARE(rows.text(1, u"Remarks"), QStringLiteral("LogIn:Open User Logs;Exit REprogram;"));
    QVERIFY(!rows.isNull(1, u"LogOutDate"));
}

void TestMainSession::logOffShowsTheNewUser_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("cancelCaption");
    QTest::newRow("clerk, then radiologist") << "CLERK01"
                                             << "RAD01"
                                             << "AMR"
                                             << "Cancel Result";
    QTest::newRow("radiologist, then clerk") << "RAD01"
                                             << "CLERK01"
                                             << "CMS"
                                             << "";
}

// Nothing of the previous user stays on the main window after Log Off: the status bar names the
// new user, the result-cancellation caption follows the new user's doctor identity and the panel
// the previous user opened is closed.
void TestMainSession::logOffShowsTheNewUser()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, initial);
    QFETCH(QString, cancelCaption);
    TestDb db;
    Clock::setFixed(QDateTime(QDate(2026, 12, 3), QTime(9, 0)));
    frmMain main;
    start(db, main, first);
    QVERIFY(!main.findChild<QLabel *>(QStringLiteral("lblUser"))->text().contains(initial));
    // The first user left the maintenance panel open.
    main.cmdMain_MouseMove(2);
    auto *maintenance = main.findChild<QWidget *>(QStringLiteral("pctMaintenance"));
    QVERIFY(maintenance->isVisibleTo(&main));

    Clock::setFixed(QDateTime(QDate(2026, 12, 4), QTime(9, 0)));
    db.answerLogIn(second);
    main.cmdLogOff_Click();
    QVERIFY(!main.ended());
    QVERIFY(!maintenance->isVisibleTo(&main));
    QVERIFY(!main.findChild<QWidget *>(QStringLiteral("pctRequest"))->isVisibleTo(&main));
    // The next user's pointer over the same button opens it again.
    main.cmdMain_MouseMove(2);
    QVERIFY(maintenance->isVisibleTo(&main));
    QCOMPARE(
        main.findChild<QLabel *>(QStringLiteral("lblUser"))->text(), QStringLiteral(" User : ") + initial);
    QCOMPARE(main.findChild<QLabel *>(QStringLiteral("lblDate"))->text(),
        QStringLiteral(" Today is Friday, 04 December 2026"));
    auto *cancel = main.findChild<QPushButton *>(QStringLiteral("cmdDeleteResult"));
    QCOMPARE(cancel->text(), cancelCaption);
    QCOMPARE(cancel->isEnabled(), !cancelCaption.isEmpty());
    QCOMPARE(G().gUserDoctorID.isEmpty(), cancelCaption.isEmpty());
    QVERIFY(db.messages().isEmpty());
}

void TestMainSession::logOffWithoutLogInEnds()
{
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    main.cmdLogOff_Click();
    QVERIFY(main.ended());
    QVERIFY(!main.findChild<QTimer *>(QStringLiteral("tmrTimer"))->isActive());
}

void TestMainSession::logInAfterLogOffBesideAnotherProgramsRead_data()
{
    QTest::addColumn<bool>("again"); // at the dialog back: logs in again, or cancels
    QTest::newRow("tries again once the read ended") << true;
    QTest::newRow("leaves") << false;
}

// Log Off, then another program begins a read of the embedded database as the next user logs in:
// the session's row of the user log waits its budget with the line shown, and the refusal is told
// in the log-in's words, as the log-in dialog tells its own (not as a save's), with the dialog
// back: the user logs in again once the read ended, or leaves.
void TestMainSession::logInAfterLogOffBesideAnotherProgramsRead()
{
    QFETCH(bool, again);
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("On the server a reader holds nobody.");
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    constexpr int wait = 2000;
    SqlConnection::setLockWait(wait);
    const auto waitAsBefore = qScopeGuard([] { SqlConnection::setLockWait(0); });
    std::unique_ptr<HeldRead> other;
    int dialogs = 0;
    Ui::setModalResponder([&](QDialog *dialog) {
        auto *login = qobject_cast<LoginDialog *>(dialog);
        if (!login)
            return int(QDialog::Rejected);
        if (++dialogs == 1) {
            other = std::make_unique<HeldRead>(db);
        } else {
            other->release();
            if (!again)
                return int(QDialog::Rejected);
        }
        login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(QStringLiteral("RAD01"));
        login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
        login->cmdOK_Click();
        return login->result();
    });
    const WaitLineRecorder line;
    main.cmdLogOff_Click();

    QCOMPARE(dialogs, 2);
    const QString counted = line.countsOneWait(wait / 1000);
    QVERIFY2(counted.isEmpty(), qPrintable(counted));
    QCOMPARE(db.messageTexts(), QStringList { CurrentUser::busyAtLogIn() });
    QCOMPARE(db.messages().first().style, int(Ui::Exclamation));
    QCOMPARE(main.ended(), !again);
    QCOMPARE(logInRows(db, QStringLiteral("RAD01")).count(), again ? 1 : 0);
    QVERIFY(!logInRows(db, QStringLiteral("CLERK01")).isNull(0, u"LogOutDate"));
    if (again) {
        QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("RAD01"));
        QCOMPARE(G().gLogUserCode, QStringLiteral("RAD01"));
        QVERIFY(main.findChild<QTimer *>(QStringLiteral("tmrTimer"))->isActive());
    }
}

void TestMainSession::exitPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("loggedOut");
    QTest::newRow("Exit button, Yes") << "button yes" << true << true;
    QTest::newRow("Exit button, No") << "button no" << false << false;
    QTest::newRow("Esc clicks Exit") << "button esc" << true << true;
    QTest::newRow("Exit menu") << "menu" << true << true;
    QTest::newRow("close box") << "close" << true << true;
}

void TestMainSession::exitPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, ended);
    QFETCH(bool, loggedOut);
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    db.recordMessages(
        [&path](const Ui::MsgBoxCall &) { return path == QLatin1String("button no") ? Ui::No : Ui::Yes; });
    if (path == QLatin1String("button esc")) {
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_Escape);
    } else if (path.startsWith(QLatin1String("button"))) {
        main.cmdExit_Click();
    } else if (path == QLatin1String("menu")) {
        main.mnuExit_Click();
    } else {
        main.close();
    }
    QCOMPARE(main.ended(), ended);
    if (path.startsWith(QLatin1String("button"))) {
        QCOMPARE(db.messageTexts(), QStringList { "Want to Exit Program?" });
        QCOMPARE(db.messages().at(0).style, int(Ui::YesNo | Ui::Question | Ui::DefaultButton2));
        QCOMPARE(db.messages().at(0).title, QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer"));
    }
    QCOMPARE(main.findChild<QTimer *>(QStringLiteral("tmrTimer"))->isActive(), !ended);
    const Rows rows = logInRows(db, QStringLiteral("CLERK01"));
    // The exit remark is the unload's: the Exit button ends without it.
    QCOMPARE(rows.text(rows.count() - 1, u"Remarks").endsWith(QStringLiteral("Exit REprogram;")),
        loggedOut && !path.startsWith(QLatin1String("button")));
    QCOMPARE(!rows.text(rows.count() - 1, u"LogOutDate").isEmpty(), loggedOut);
}

void TestMainSession::idleLock_data()
{
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QList<int>>("ticks"); // seconds after the last input
    QTest::addColumn<QStringList>("captions"); // lblCaption after each tick
    QTest::addColumn<QList<int>>("locksAfter"); // locks counted after each tick
    QTest::newRow("no idle time") << "0" << QList<int> { 10, 4000 } << QStringList { "", "" }
                                  << QList<int> { 0, 0 };
    QTest::newRow("half a minute") << "0.5" << QList<int> { 29, 30 } << QStringList { "29", "30" }
                                   << QList<int> { 0, 1 };
    // After the unlock at 32 seconds the count starts again from there.
    QTest::newRow("a missed second still locks")
        << "0.5" << QList<int> { 29, 32, 45, 62 } << QStringList { "29", "32", "13", "30" }
        << QList<int> { 0, 1, 1, 2 };
    QTest::newRow("digit grouping") << "20" << QList<int> { 1199, 1200 } << QStringList { "1,199", "1,200" }
                                    << QList<int> { 0, 1 };
    QTest::newRow("not a number") << "soon" << QList<int> { 4000 } << QStringList { "" } << QList<int> { 0 };
}

void TestMainSession::idleLock()
{
    QFETCH(QString, minutes);
    QFETCH(QList<int>, ticks);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, locksAfter);
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    int locks = 0;
    Ui::setModalResponder([&locks, &main](QDialog *dialog) {
        if (!qobject_cast<frmStandBy *>(dialog))
            return int(QDialog::Rejected);
        ++locks;
        // Locked: the timers are stopped and the menu item carries its check mark.
        if (main.findChild<QTimer *>(QStringLiteral("tmrIdle"))->isActive()
            || !main.findChild<QAction *>(QStringLiteral("mnuLock"))->isChecked())
            return -1;
        return int(frmStandBy::Unlocked);
    });
    G().gIdleLockMinutes = minutes;
    const QDateTime input = QDateTime::currentDateTime();
    Clock::setFixed(input);
    main.noteInput();
    auto *caption = main.findChild<QLabel *>(QStringLiteral("lblCaption"));
    for (int i = 0; i < ticks.size(); ++i) {
        Clock::setFixed(input.addSecs(ticks.at(i)));
        main.tmrIdle_Timer();
        QCOMPARE(caption->text(), captions.at(i));
        QCOMPARE(locks, locksAfter.at(i));
    }
    QVERIFY(!main.findChild<QAction *>(QStringLiteral("mnuLock"))->isChecked());
}

void TestMainSession::inputDuringAWaitCountsAsActivity_data()
{
    QTest::addColumn<bool>("key"); // a key, else a click
    QTest::newRow("a click") << false;
    QTest::newRow("a key") << true;
}

// A send waits 8 seconds for its server, the idle time is 3 seconds, and the user clicks or types
// meanwhile: the wait drops the input, and the idle count starts again from it all the same.
void TestMainSession::inputDuringAWaitCountsAsActivity()
{
    QFETCH(bool, key);
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    int locks = 0;
    Ui::setModalResponder([&locks](QDialog *dialog) {
        if (!qobject_cast<frmStandBy *>(dialog))
            return int(QDialog::Rejected);
        ++locks;
        return int(frmStandBy::Unlocked);
    });
    G().gIdleLockMinutes = QStringLiteral("0.05");
    const QDateTime input = QDateTime::currentDateTime();
    Clock::setFixed(input);
    main.noteInput();
    auto *caption = main.findChild<QLabel *>(QStringLiteral("lblCaption"));
    // The user's input, as the window system hands it to the program while the wait runs; once the
    // program has handled it, the wait is told it may end.
    std::atomic<bool> handled = false;
    QObject *target = caption;
    const auto work = [&] {
        if (key)
            QCoreApplication::postEvent(
                target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        else
            QCoreApplication::postEvent(target,
                new QMouseEvent(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier));
        QMetaObject::invokeMethod(
            target, [&handled] { handled = true; }, Qt::QueuedConnection);
        while (!handled)
            std::this_thread::yield();
    };
    // The input comes at the wait's eighth second.
    Clock::setFixed(input.addSecs(8));
    OutsideWait::run(work, [](qint64) { return QStringLiteral("Sending the e-mail"); });
    Clock::setFixed(input.addSecs(10));
    main.tmrIdle_Timer();
    QCOMPARE(caption->text(), QStringLiteral("2"));
    QCOMPARE(locks, 0);
    Clock::setFixed(input.addSecs(11));
    main.tmrIdle_Timer();
    QCOMPARE(locks, 1);
}

void TestMainSession::unlock_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("keys"); // Ctrl+Shift+L instead of the Lock button
    QTest::addColumn<bool>("unlocked");
    QTest::newRow("the same user") << TestDb::password() << false << true;
    QTest::newRow("another person") << "another person's password" << false << false;
    QTest::newRow("the same user, locked by the keys") << TestDb::password() << true << true;
}

void TestMainSession::unlock()
{
    QFETCH(QString, password);
    QFETCH(bool, keys);
    QFETCH(bool, unlocked);
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    QString standByUser;
    int standByResult = -1;
    bool pollingWhileLocked = false;
    Ui::setModalResponder([&](QDialog *dialog) {
        if (auto *login = qobject_cast<LoginDialog *>(dialog)) {
            login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
            login->cmdOK_Click();
            return login->result();
        }
        auto *standBy = qobject_cast<frmStandBy *>(dialog);
        if (!standBy)
            return int(QDialog::Rejected);
        standByUser = standBy->findChild<QLabel *>(QStringLiteral("lblUser"))->text();
        pollingWhileLocked = main.findChild<QTimer *>(QStringLiteral("tmrTimer"))->isActive();
        standBy->cmdOK_Click();
        standByResult = standBy->result();
        // Still locked: the person leaves the program from the stand-by window.
        return standByResult == frmStandBy::Unlocked ? standByResult : int(frmStandBy::ExitProgram);
    });
    if (keys)
        QTest::keyClick(&main, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    else
        main.cmdLock_Click();
    QCOMPARE(pollingWhileLocked, keys);
    QCOMPARE(standByUser, QStringLiteral("Current User Initials: ") + G().gCurrentUser->Initial());
    QCOMPARE(standByResult == frmStandBy::Unlocked, unlocked);
    QCOMPARE(main.ended(), !unlocked);
    QCOMPARE(main.findChild<QTimer *>(QStringLiteral("tmrTimer"))->isActive(), unlocked);
    // Leaving from the stand-by window records the log-out.
    const Rows rows = logInRows(db, QStringLiteral("CLERK01"));
    QCOMPARE(rows.text(rows.count() - 1, u"LogOutDate").isEmpty(), unlocked);
}

void TestMainSession::logOutFromStandBy()
{
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    db.answerLogIn(QStringLiteral("TECH01"), [](QDialog *dialog) {
        return qobject_cast<frmStandBy *>(dialog) ? int(frmStandBy::LogOut) : int(QDialog::Rejected);
    });
    main.mnuLock_Click();
    QVERIFY(!main.ended());
    QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("TECH01"));
    QVERIFY(main.findChild<QTimer *>(QStringLiteral("tmrIdle"))->isActive());
}

void TestMainSession::logOffClosesThePreviousUsersWindows_data()
{
    QTest::addColumn<bool>("fromStandBy");
    QTest::addColumn<bool>("workKept"); // the question about unsaved work answered No
    QTest::newRow("Log Off") << false << false;
    QTest::newRow("Log Out of the stand-by window") << true << false;
    QTest::newRow("Log Off, unsaved work kept") << false << true;
    QTest::newRow("Log Out of the stand-by window, unsaved work kept") << true << true;
}

// The next user finds none of the previous user's windows; a window whose unsaved work its user
// keeps keeps that user logged in (behind the lock when the lock's Log Out was pressed).
void TestMainSession::logOffClosesThePreviousUsersWindows()
{
    QFETCH(bool, fromStandBy);
    QFETCH(bool, workKept);
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("RAD01"));
    db.recordMessages([workKept](const Ui::MsgBoxCall &) { return workKept ? Ui::No : Ui::Yes; });
    QPointer<QWidget> entry = openResultEntry(db, main);
    QVERIFY(entry && entry->isVisible());
    auto *unsaved = new UnsavedWork(&main);
    unsaved->setAttribute(Qt::WA_DeleteOnClose);
    unsaved->show();
    QPointer<QWidget> work = unsaved;

    int standBys = 0;
    db.answerLogIn(QStringLiteral("CLERK01"), [&standBys](QDialog *dialog) {
        if (!qobject_cast<frmStandBy *>(dialog))
            return int(QDialog::Rejected);
        return ++standBys == 1 ? int(frmStandBy::LogOut) : int(frmStandBy::Unlocked);
    });
    if (fromStandBy)
        main.mnuLock_Click();
    else
        main.cmdLogOff_Click();
    QVERIFY(!main.ended());
    // At the lock the question names whose work it is, in a window that names no kind of its own.
    const QString question = QStringLiteral("Data is not saved. Abandon current entry?");
    QCOMPARE(db.messageTexts(),
        QStringList { fromStandBy ? LockedScreen::closingQuestion(
                          question, QStringLiteral("Reyes, Ana M. (RAD01)"), QStringLiteral("Window"))
                                  : question });
    QCOMPARE(
        G().gCurrentUser->employeecode(), workKept ? QStringLiteral("RAD01") : QStringLiteral("CLERK01"));
    // Kept work from the lock's Log Out: the stand-by window comes back.
    QCOMPARE(standBys, fromStandBy ? (workKept ? 2 : 1) : 0);
    QVERIFY(main.findChild<QTimer *>(QStringLiteral("tmrIdle"))->isActive());
    if (workKept) {
        QVERIFY(work && work->isVisible());
        delete work.data();
    } else {
        QTRY_VERIFY(!work);
        QTRY_VERIFY(!entry);
    }
    delete entry.data();
}

void TestMainSession::clientUpdateIsWrittenNeverRun_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("written");
    QTest::newRow("available") << "1" << true;
    QTest::newRow("blank before the 1") << " 1" << false;
    QTest::newRow("Y") << "Y" << false;
}

void TestMainSession::clientUpdateIsWrittenNeverRun()
{
    QFETCH(QString, flag);
    QFETCH(bool, written);
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    QTemporaryDir program;
    Settings::setProgramFolder(program.path());
    const QString marker = QDir(program.path()).filePath(QStringLiteral("ran"));
    SqlConnection c = db.open();
    c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbHospitalInfo SET isDAVUpdateAvail = ?"), { flag });
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tblBatchLineCodes (lineNumber, lineCode) VALUES (2, ?)"),
        { QStringLiteral("touch ") + marker });
    c.execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tblBatchLineCodes (lineNumber, lineCode) VALUES (1, 'copy X{date}')"));
    const QString serverDate = c.serverNow().date().toString(QStringLiteral("MM.dd.yyyy"));

    db.recordMessages([](const Ui::MsgBoxCall &) { return Ui::Yes; });
    main.cmdExit_Click();
    QVERIFY(main.ended());
    const QString batch = QDir(program.path()).filePath(QStringLiteral("tmpDAVUpdate.Bat"));
    QCOMPARE(QFileInfo::exists(batch), written);
    QVERIFY(!QFileInfo::exists(marker));
    if (!written) {
        QCOMPARE(db.messageTexts().size(), 1);
        return;
    }
    QFile file(batch);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()),
        QStringLiteral("copy X_") + serverDate + QStringLiteral(".exe /c /i /q /h /r /k /y\r\nF\r\ntouch ")
            + marker + QStringLiteral("\r\n"));
    QCOMPARE(db.messageTexts().size(), 2);
    QVERIFY(db.messageTexts().at(1).contains(batch));
    QVERIFY(db.messageTexts().at(1).contains(QStringLiteral("were not run")));

    // No lines: an empty file, which replaces the one before.
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tblBatchLineCodes"));
    QCOMPARE(ModFunc::WriteClientUpdate(program.path()), batch);
    QCOMPARE(QFileInfo(batch).size(), 0);
}

namespace {
// The targets of one exam typed into the turn-around window and saved; the rows of that exam.
Rows saveTargets(TestDb &db, frmBuildTAT &w)
{
    w.findChild<QLineEdit *>(QStringLiteral("txtExamID"))->setText(QStringLiteral("XR-HAND-AP"));
    w.findChild<QLineEdit *>(QStringLiteral("txtInHours"))->setText(QStringLiteral("12"));
    w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    return db.open().query(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM RADIOLOGY.tbBuildTAT WHERE itemid = 'XR-HAND-AP'), (SELECT COUNT(*) "
        "FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity = 'SAVE TURN AROUND TIME XR-HAND-AP')"));
}
} // namespace

// The server ends the connection in the middle of a save (the embedded engine's connection is
// closed under it): the user is told so in plain words, every later action says the same, and
// Log Off with the next log-in works on a new connection.
void TestMainSession::aLostConnectionIsSaidPlainlyAndLogOffReconnects()
{
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("ADMIN01"));
    SqlConnection &lost = G().gCurrentUser->SQLConnection();
    const SqlConnection admin = db.open();
    QSqlQuery q(admin.database());
    const bool server = lost.engine() == SqlConnection::Engine::PostgreSQL;
    if (server) {
        // The save's first row ends its own session, as the server's administrator would.
        QVERIFY(
            q.exec(QStringLiteral("CREATE FUNCTION radiology.end_session() RETURNS trigger LANGUAGE plpgsql "
                                  "AS $$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; "
                                  "END $$")));
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER end_session AFTER INSERT ON radiology.tbbuildtat "
                                      "FOR EACH ROW EXECUTE FUNCTION radiology.end_session()")));
    } else {
        lost.Close();
    }
    const QString plainly = QStringLiteral("The connection to the database was lost, and the unfinished save "
                                           "wrote nothing. Log Off and log in again to reconnect.");
    {
        frmBuildTAT w(&main);
        QCOMPARE(saveTargets(db, w).data().at(0), (QVariantList { 0, 0 }));
        QCOMPARE(db.messageTexts(), QStringList { plainly });
        saveTargets(db, w);
        QCOMPARE(db.messageTexts(), (QStringList { plainly, plainly }));
    }
    if (server)
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER end_session ON radiology.tbbuildtat")));

    db.answerLogIn(QStringLiteral("ADMIN01"));
    main.cmdLogOff_Click();
    QVERIFY(!main.ended());
    QVERIFY(G().gCurrentUser->SQLConnection().isOpen());
    frmBuildTAT w(&main);
    QCOMPARE(saveTargets(db, w).data().at(0), (QVariantList { 1, 1 }));
    QCOMPARE(db.messageTexts().last(),
        QStringLiteral("Record has been successfully saved. Press OK to continue."));
}

// The server ends the connection while it commits a save: whether the save was written is not
// known to the program, and the user is told so, not that nothing was written.
void TestMainSession::aConnectionLostAtCommitLeavesTheOutcomeToTheRecord()
{
    if (TestDb::engine() != SqlConnection::Engine::PostgreSQL)
        QSKIP("An embedded database has no server to end the connection while it commits.");
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("ADMIN01"));
    const SqlConnection admin = db.open();
    QSqlQuery q(admin.database());
    // Checked at COMMIT, the save's first row ends its own session there.
    QVERIFY(q.exec(QStringLiteral("CREATE FUNCTION radiology.end_session() RETURNS trigger LANGUAGE plpgsql "
                                  "AS $$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; "
                                  "END $$")));
    QVERIFY(
        q.exec(QStringLiteral("CREATE CONSTRAINT TRIGGER end_session AFTER INSERT ON radiology.tbbuildtat "
                              "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                              "EXECUTE FUNCTION radiology.end_session()")));
    frmBuildTAT w(&main);
    saveTargets(db, w);
    saveTargets(db, w);
    QCOMPARE(db.messageTexts(),
        (QStringList {
            QStringLiteral("The connection to the database was lost as the save was being completed, "
                           "so it may or may not have been written. Log Off and log in again to "
                           "reconnect, and look at the record before saving it again."),
            QStringLiteral("The connection to the database was lost, and the unfinished save wrote nothing. "
                           "Log Off and log in again to reconnect.") }));
}

QString TestMainSession::oldestWaitingRequest(TestDb &db)
{
    HospitalDb::loadResultEntryRequests(db.connection());
    return db.connection()
        .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                               "WHERE RevenueID = 'XR' AND Status = 'X'"))
        .toString();
}

frmResultEntry *TestMainSession::openResultEntry(TestDb &db, frmMain &main)
{
    const QString request = oldestWaitingRequest(db);
    return qobject_cast<frmResultEntry *>(Windows::show(QStringLiteral("frmResultEntry"),
        { { QStringLiteral("Requestnum"), request }, { QStringLiteral("RevenueID"), QStringLiteral("XR") } },
        &main));
}

frmResultEntry *TestMainSession::openFromTheList(TestDb &db, frmMain &main)
{
    const QString request = oldestWaitingRequest(db);
    main.findChild<QPushButton *>(QStringLiteral("cmdMain0"))->click();
    frmStatusPatientList *list = frmStatusPatientList::instance();
    if (!list)
        return nullptr;
    list->findChild<QCheckBox *>(QStringLiteral("chkAllDates"))->setChecked(true);
    const int row = RoadFixture::listedRow(*list, request);
    if (row < 0)
        return nullptr;
    RowsView::setCurrentRow(list->findChild<QTableView *>(QStringLiteral("grdRequest")), row);
    list->findChild<QPushButton *>(QStringLiteral("cmdSelectPatient"))->click();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *entry = qobject_cast<frmResultEntry *>(w);
        if (entry && entry->isVisible() && entry->Requestnum == request)
            return entry;
    }
    return nullptr;
}

void TestMainSession::leaveBy(frmMain &main, const QString &way)
{
    if (way == u"Exit button")
        main.findChild<QPushButton *>(QStringLiteral("cmdExit"))->click();
    else if (way == u"Exit menu")
        main.findChild<QAction *>(QStringLiteral("mnuExit"))->trigger();
    else if (way == u"close box")
        main.close();
    else if (way == u"Log Off")
        main.findChild<QPushButton *>(QStringLiteral("cmdLogOff"))->click();
    else
        main.findChild<QAction *>(QStringLiteral("mnuLock"))->trigger();
}

int TestMainSession::lockButton(QDialog *dialog, const QString &way)
{
    auto *standBy = qobject_cast<frmStandBy *>(dialog);
    if (!standBy)
        return int(QDialog::Rejected);
    const QString button
        = way == u"Exit Program" ? QStringLiteral("cmdExit") : QStringLiteral("cmdChangeUser");
    standBy->findChild<QPushButton *>(button)->click();
    return standBy->result();
}

void TestMainSession::everyWayOutRecordsTheLogOut_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way : { "Exit button", "Exit menu", "close box", "Exit Program", "Log Out", "Log Off" })
        QTest::newRow(way) << QString::fromLatin1(way);
}

// However a session ends, its log-in row gets its log-out: the user log shows no one as still
// logged in who has left.
void TestMainSession::everyWayOutRecordsTheLogOut()
{
    QFETCH(QString, way);
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    db.answerLogIn(QStringLiteral("TECH01"), [&way](QDialog *dialog) { return lockButton(dialog, way); });
    leaveBy(main, way);
    const Rows rows = logInRows(db, QStringLiteral("CLERK01"));
    QCOMPARE(rows.count(), 1);
    QVERIFY(!rows.isNull(0, u"LogOutDate"));
    // Log Off and the lock's Log Out go on with the next user's open session.
    QCOMPARE(main.ended(), !way.startsWith(u"Log "));
}

void TestMainSession::leavingAsksAboutUnsavedWork_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("fromTheList");
    QTest::addColumn<bool>("abandon");
    for (const char *way :
        { "Exit button", "Exit menu", "close box", "Exit Program", "Log Out", "Log Off" }) {
        for (const bool fromTheList : { false, true }) {
            const char *opened = fromTheList ? " from the list" : "";
            QTest::addRow("%s%s, the result let go", way, opened)
                << QString::fromLatin1(way) << fromTheList << true;
            QTest::addRow("%s%s, the result kept", way, opened)
                << QString::fromLatin1(way) << fromTheList << false;
        }
    }
}

// A result typed and not saved is not thrown away by the end of the session: every way out asks
// the question once, also when the monitoring list the result was opened from asks for it. Yes
// ends the session with every window; No keeps the session, the windows and the text (behind
// the lock again when the lock's button was pressed).
void TestMainSession::leavingAsksAboutUnsavedWork()
{
    QFETCH(QString, way);
    QFETCH(bool, fromTheList);
    QFETCH(bool, abandon);
    const QString exitQuestion = QStringLiteral("Want to Exit Program?");
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("RAD01"));
    QPointer<frmResultEntry> entry = fromTheList ? openFromTheList(db, main) : openResultEntry(db, main);
    QVERIFY(entry && entry->isVisible());
    QPointer<frmStatusPatientList> list = frmStatusPatientList::instance();
    QCOMPARE(list && list->isVisible(), fromTheList);
    const QString typed = QStringLiteral("No active disease in the chest.");
    entry->txtInterpretation()->setPlainText(typed);
    QCOMPARE(db.messageTexts(), QStringList());

    db.recordMessages([abandon, exitQuestion](const Ui::MsgBoxCall &call) {
        return call.text == exitQuestion || abandon ? int(Ui::Yes) : int(Ui::No);
    });
    int standBys = 0;
    db.answerLogIn(QStringLiteral("CLERK01"), [&standBys, &way](QDialog *dialog) {
        // The second lock, after the work was kept, is unlocked by its user.
        if (qobject_cast<frmStandBy *>(dialog) && ++standBys > 1)
            return int(frmStandBy::Unlocked);
        return lockButton(dialog, way);
    });
    // The windows close whatever the row's outcome: one left open would be asked about again by
    // the next row's way out.
    const auto closeWindows = qScopeGuard([&entry, &list] {
        delete entry.data();
        delete list.data();
    });
    // At the lock the question names the locked user's work and the window that holds it, and No
    // takes Enter. The windows close in no set order: a result opened from the list is asked about
    // by whichever of the two closes first.
    const bool atTheLock = way == u"Exit Program" || way == u"Log Out";
    const auto heldIn = [](const QString &window) {
        return LockedScreen::closingQuestion(
            Ui::unsavedEntryQuestion(), QStringLiteral("Reyes, Ana M. (RAD01)"), window);
    };
    QStringList questions { atTheLock ? heldIn(QStringLiteral("X-RAY Result Entry"))
                                      : Ui::unsavedEntryQuestion() };
    if (atTheLock && fromTheList)
        questions << heldIn(QStringLiteral("Patient Monitoring"));
    leaveBy(main, way);
    QStringList asked = db.messageTexts();
    if (way == u"Exit button")
        QCOMPARE(asked.isEmpty() ? QString() : asked.takeFirst(), exitQuestion);
    QVERIFY2(asked.size() == 1 && questions.contains(asked.constFirst()), qPrintable(asked.join(u"|")));
    if (atTheLock)
        QCOMPARE(db.messages().constLast().style, int(Ui::Question | Ui::YesNo | Ui::DefaultButton2));
    const bool loggingOff = way.startsWith(u"Log ");
    QCOMPARE(main.ended(), abandon && !loggingOff);
    QCOMPARE(G().gCurrentUser->employeecode(),
        abandon && loggingOff ? QStringLiteral("CLERK01") : QStringLiteral("RAD01"));
    const Rows rows = logInRows(db, QStringLiteral("RAD01"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.isNull(0, u"LogOutDate"), !abandon);
    if (abandon) {
        QTRY_VERIFY(!entry);
        QTRY_VERIFY(!list);
        return;
    }
    QVERIFY(entry && entry->isVisible());
    QCOMPARE(entry->txtInterpretation()->toPlainText(), typed);
    QCOMPARE(list && list->isVisible(), fromTheList);
    QCOMPARE(standBys, atTheLock ? 2 : 0);
    QVERIFY(main.findChild<QTimer *>(QStringLiteral("tmrIdle"))->isActive());
}

// A connection lost between two actions: a report and a search that meet it say that nothing
// was read, a save that it wrote nothing.
void TestMainSession::aLostConnectionIsToldInTheWordsOfWhatMetIt()
{
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("ADMIN01"));
    ReportFixture::installShipped(QStringLiteral("RadioFilm.rpt"));
    ReportFixture::installShipped(QStringLiteral("shapes/Counts.rpt"));
    frmDaily daily(&main);
    daily.setDailyReportKind(QStringLiteral("24HOURS"));
    daily.Form_Load();
    frmPatientList patients(&main);
    patients.Form_Load();
    frmBuildTAT tat(&main);
    QCOMPARE(db.messageTexts(), QStringList());
    QVERIFY(db.loseConnection(G().gCurrentUser->SQLConnection()));

    daily.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    patients.findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(QStringLiteral("SANTOS"));
    patients.findChild<QPushButton *>(QStringLiteral("cmdSearch"))->click();
    QCOMPARE(saveTargets(db, tat).data().at(0), (QVariantList { 0, 0 }));
    const QString read = QStringLiteral("The connection to the database was lost, and nothing was read. Log "
                                        "Off and log in again to reconnect.");
    const QString save = QStringLiteral("The connection to the database was lost, and the unfinished save "
                                        "wrote nothing. Log Off and log in again to reconnect.");
    QCOMPARE(db.messageTexts(), (QStringList { read, read + QStringLiteral(" Patient Listing."), save }));
}

// A connection lost between two actions is never told as an account made inactive: the saves that
// read the account and the right again before they write say, at every press, that the
// unfinished save wrote nothing.
void TestMainSession::aLostConnectionIsNotAnInactiveAccount()
{
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("ADMIN01"));
    QPointer<frmResultEntry> entry = openResultEntry(db, main);
    QVERIFY(entry);
    entry->txtInterpretation()->setPlainText(QStringLiteral("No active disease in the chest."));
    frmAssessStatus assessments(&main);
    assessments.Form_Load();
    QCOMPARE(db.messageTexts(), QStringList());
    QVERIFY(db.loseConnection(G().gCurrentUser->SQLConnection()));

    for (int press = 0; press < 2; ++press) {
        entry->cmdSaveVerify_Click();
        assessments.findChild<QPushButton *>(QStringLiteral("cmdRevoke"))->click();
    }
    const QString save = QStringLiteral("The connection to the database was lost, and the unfinished save "
                                        "wrote nothing. Log Off and log in again to reconnect.");
    // Result entry adds how to keep its typed text, which closing the window discards, as an error.
    const QString kept = save
        + QStringLiteral(
            "\n\nThe text of the result is still in this window, and closing the window discards "
            "it. To keep it, copy it before you close the window: click in the text, press Ctrl+A, "
            "then Ctrl+C. Once you have logged in again, open the result, click in its text and "
            "press Ctrl+A, then Ctrl+V to put it back.");
    QCOMPARE(db.messageTexts(), (QStringList { kept, save, kept, save }));
    QCOMPARE(db.messages().at(0).icon(), int(Ui::Critical));
    delete entry.data();
}

void TestMainSession::aLostConnectionIsToldOnceByThePolls_data()
{
    QTest::addColumn<QString>("lock");
    QTest::newRow("Lock button") << "cmdLock";
    QTest::newRow("Lock Window menu") << "mnuLock";
    QTest::newRow("Ctrl+Shift+L") << "keys";
}

// The connection lost while the window is locked: the checks that the unlock runs each meet the
// loss, and the user is told once, not in a box per check stacked over the window; the polls'
// next ticks tell nothing more. The connection of the next log-in is told its own loss.
void TestMainSession::aLostConnectionIsToldOnceByThePolls()
{
    QFETCH(QString, lock);
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    int standBys = 0;
    Ui::setModalResponder([&db, &standBys](QDialog *dialog) {
        if (!qobject_cast<frmStandBy *>(dialog))
            return int(QDialog::Rejected);
        ++standBys;
        return db.loseConnection(G().gCurrentUser->SQLConnection()) ? int(frmStandBy::Unlocked) : -1;
    });
    if (lock == u"keys")
        QTest::keyClick(&main, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    else if (auto *item = main.findChild<QAction *>(lock))
        item->trigger();
    else
        main.findChild<QPushButton *>(lock)->click();
    QCOMPARE(standBys, 1);
    QVERIFY(main.findChild<QTimer *>(QStringLiteral("tmrTimer"))->isActive());
    const QString lost = QStringLiteral("The connection to the database was lost, and nothing was read. Log "
                                        "Off and log in again to reconnect.");
    QCOMPARE(db.messageTexts(), QStringList { lost });
    main.tmrTimer_Timer();
    main.tmrNotice_Timer();
    main.tmrAppointment_Timer();
    QCOMPARE(db.messageTexts(), QStringList { lost });

    db.answerLogIn(QStringLiteral("CLERK01"));
    main.cmdLogOff_Click();
    QVERIFY(G().gCurrentUser->SQLConnection().isOpen());
    QCOMPARE(db.messageTexts(), QStringList { lost });
    QVERIFY(db.loseConnection(G().gCurrentUser->SQLConnection()));
    main.tmrTimer_Timer();
    main.tmrNotice_Timer();
    QCOMPARE(db.messageTexts(), (QStringList { lost, lost }));
}

// The connection lost while the window is locked (closed on the embedded engine; ended by the
// server, which only a statement finds out): Unlock asks for no password that could not be
// checked, says why the program stays locked and what to do, and the lock's Log Out reconnects.
void TestMainSession::unlockAfterALostConnectionIsTold()
{
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("CLERK01"));
    int passwordPrompts = 0;
    int unlockResult = -1;
    Ui::setModalResponder([&](QDialog *dialog) {
        if (auto *login = qobject_cast<LoginDialog *>(dialog)) {
            ++passwordPrompts;
            login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))
                ->setText(QStringLiteral("CLERK01"));
            login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(db.password());
            login->cmdOK_Click();
            return login->result();
        }
        auto *standBy = qobject_cast<frmStandBy *>(dialog);
        if (!standBy || !db.loseConnection(G().gCurrentUser->SQLConnection()))
            return int(QDialog::Rejected);
        for (int press = 0; press < 2; ++press)
            standBy->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        unlockResult = standBy->result();
        return lockButton(dialog, QStringLiteral("Log Out"));
    });
    main.findChild<QPushButton *>(QStringLiteral("cmdLock"))->click();
    QCOMPARE(unlockResult, 0);
    const QString told = QStringLiteral("The connection to the database was lost, so the password cannot be "
                                        "checked and the program stays locked. Log Out and log in again to "
                                        "reconnect, or Exit Program.");
    QCOMPARE(db.messageTexts(), QStringList(2, told));
    // The only password asked is the next log-in's, on a new connection.
    QCOMPARE(passwordPrompts, 1);
    QVERIFY(!main.ended());
    QVERIFY(G().gCurrentUser->SQLConnection().isOpen());
    QCOMPARE(G().gCurrentUser->SQLConnection().scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

void TestMainSession::aMissingDatabaseIsRefusedAtEveryLogIn_data()
{
    QTest::addColumn<bool>("atStartUp");
    QTest::addColumn<QString>("removed"); // one database's file; empty: every file

    const QString all;
    QTest::newRow("start-up, every file") << true << all;
    QTest::newRow("start-up, one file") << true << QStringLiteral("PATIENT_DATA.sqlite");
    QTest::newRow("Log Off, every file") << false << all;
    QTest::newRow("Log Off, one file") << false << QStringLiteral("CARDIO.sqlite");
}

// The embedded database's files are gone (or one of them): the log-in says where it looked and
// how to make a database there, and makes no file.
void TestMainSession::aMissingDatabaseIsRefusedAtEveryLogIn()
{
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("A server database has no files to remove.");
    QFETCH(bool, atStartUp);
    QFETCH(QString, removed);
    TestDb db;
    frmMain main;
    if (!atStartUp)
        start(db, main, QStringLiteral("ADMIN01"));
    const QDir folder(db.folder());
    for (const QString &file : folder.entryList(QDir::Files)) {
        if (removed.isEmpty() || file.section(QLatin1Char('-'), 0, 0) == removed)
            QVERIFY(QFile::remove(folder.filePath(file)));
    }
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"));
    if (atStartUp)
        main.Form_Load();
    else
        main.cmdLogOff_Click();

    QVERIFY(main.ended());
    const QString shown = QDir::toNativeSeparators(folder.absolutePath());
    const QString told = removed.isEmpty()
        ? QStringLiteral(
            "No database was found in the folder %1. Create one there with hospitaldb-create %1, "
            "or point the program at the folder that holds the database (the environment "
            "variable RIS_DATABASE_FOLDER, or Folder in section [DATABASE] of the settings).")
              .arg(shown)
        : QStringLiteral("The database in the folder %1 is incomplete: %2 is missing. Put back the missing "
                         "files from a copy of the database; hospitaldb-create makes a new, empty database "
                         "in an empty folder.")
              .arg(shown, removed);
    QVERIFY2(!db.messageTexts().isEmpty(), "nothing was said");
    QCOMPARE(db.messageTexts().last(), told);
    if (removed.isEmpty())
        QCOMPARE(folder.entryList(QDir::Files), QStringList());
    else
        QVERIFY(!QFile::exists(folder.filePath(removed)));
}

// A folder or a server database that holds none of the hospital's tables (made by hand, not by
// the creation tool) is refused at log-in in words that say how to create them.
void TestMainSession::aDatabaseWithoutTablesIsRefused()
{
    TestDb db(TestDb::Bare);
    frmMain main;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"));
    main.Form_Load();

    QVERIFY(main.ended());
    const QStringList tool = db.toolArguments();
    const QString folder = QDir::toNativeSeparators(QDir(db.folder()).absolutePath());
    QCOMPARE(db.messageTexts(),
        QStringList { TestDb::engine() == SqlConnection::Engine::PostgreSQL
                ? QStringLiteral("The server database %1 holds no hospital database. Create its schemas with "
                                 "hospitaldb-create --server %1 --user %2.")
                      .arg(tool.at(1), tool.at(3))
                : QStringLiteral(
                    "No database was found in the folder %1. Create one there with hospitaldb-create "
                    "%1, or point the program at the folder that holds the database (the environment "
                    "variable RIS_DATABASE_FOLDER, or Folder in section [DATABASE] of the settings).")
                      .arg(folder) });
}

QTEST_MAIN(TestMainSession)
#include "tst_mainsession.moc"
