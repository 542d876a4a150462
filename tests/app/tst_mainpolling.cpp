/*
 * Drives the main window against a test database and checks what its polls for waiting work show,
 * hide, blink and say. Most tests change rows through a connection of their own, call the window's
 * timer slots directly instead of waiting for the timers, and then read buttons, timers, agent
 * queues and recorded messages. The log-in done by start() comes before these polls, and the
 * switches in G() are set after it, so that the values a test chose are the ones the next poll
 * sees. The rule for when the holiday is looked up again is tested with plain dates and no window.
 */
#include "TestDb.h"

#include "Agent.h"
#include "AppWindows.h"
#include "DepartmentSettings.h"
#include "Globals.h"
#include "MainPolling.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "frmMain.h"
#include "frmRequestPrinting.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

// The main window's polls for waiting work: the buttons they show and hide, their blinkers,
// the desktop agent's announcements and the holiday mark.
class TestMainPolling : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the registration holds for all tests and
    // data rows of the program.
    void initTestCase() { registerProgramWindows(); }
    void pendingRequests_data();
    void pendingRequests();
    void pendingButtonComesBackAfterAnEmptyPoll();
    void otherWaitingWork();
    void printRequestsCountsWhatItsListShows();
    void announcements();
    void pollFailureIsShownAndPollingGoesOn();
    void aBusyDatabaseIsToldOnce();
    void holidayMarkFollowsTheDay();
    void holidayRecheck_data();
    void holidayRecheck();

private:
    // Starts the main window for CLERK01 with the rights given.
    static void start(TestDb &db, frmMain &main, const QString &rights);
    static void addPending(TestDb &db, const QString &revenueId);
    static QString today(TestDb &db);
    // The slips the department's list of slips to print shows, by request number.
    static QStringList listedSlips();
    // The name must be the object name of an existing QPushButton: findChild gives null for an
    // unknown name or a widget of another class, and the callers use the result unchecked. It also
    // serves for "lblRequest", which is a push button despite its prefix.
    static QPushButton *button(frmMain &main, const char *name)
    {
        return main.findChild<QPushButton *>(QLatin1String(name));
    }
    // Has the same precondition as button(): the timer must exist as a named child of the main
    // window, or the callers work on a null pointer.
    static QTimer *timer(frmMain &main, const char *name)
    {
        return main.findChild<QTimer *>(QLatin1String(name));
    }
};

// The rights are written before Form_Load so that the log-in finds them. A failed check in here
// marks the test as failed but returns only from this function, so the calling test still runs on.
void TestMainPolling::start(TestDb &db, frmMain &main, const QString &rights)
{
    db.open().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = ? "
                                     "WHERE EmployeeID = 'CLERK01'"),
        { rights });
    // Recording starts before the log-in, so whatever the start-up says is kept and can be joined
    // into the failure text of the check at the end.
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"));
    main.Form_Load();
    QVERIFY2(!main.ended(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
}

// Each call adds one row with status 'P' for the given section. The request date is fixed, yet the
// tests expect the poll to find the row, so a request counts as waiting whatever day it was made.
void TestMainPolling::addPending(TestDb &db, const QString &revenueId)
{
    db.open().execute(
        QStringLiteral("INSERT INTO STATION.tbNurseCommunicationFile (IdNum, RevenueID, RequestDate, Status) "
                       "VALUES ('A0001', ?, '2026-01-05 08:00:00', 'P')"),
        { revenueId });
}

// Takes the day from the connection's serverNow() and not from the test's own clock, so that rows
// dated with it fall on the day the database side goes by. The ISO form can be bound as it is or
// have a time such as " 09:00:00" added.
QString TestMainPolling::today(TestDb &db)
{
    return db.open().serverNow().date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Loads the real list window without showing it and reads column 10 of its grid. Hidden rows and
// rows without an item in that column are left out, so the result holds just what a user would see
// and can be compared with the button's state.
QStringList TestMainPolling::listedSlips()
{
    frmRequestPrinting list;
    list.Form_Load();
    QStringList shown;
    const QTableWidget *grid = list.grdRequest();
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (!grid->isRowHidden(r) && grid->item(r, 10))
            shown << grid->item(r, 10)->text();
    }
    return shown;
}

// The clerk's section is XR, so a request in CT counts only in the row where all sections are
// handled together. The other rows take away either the request or the right, each of which alone
// must keep the button hidden.
void TestMainPolling::pendingRequests_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("pendingIn");
    QTest::addColumn<bool>("unified");
    QTest::addColumn<bool>("shown");
    QTest::newRow("waiting, with the right") << "|25"
                                             << "XR" << false << true;
    QTest::newRow("nothing waiting") << "|25"
                                     << "" << false << false;
    QTest::newRow("waiting in another section") << "|25"
                                                << "CT" << false << false;
    QTest::newRow("another section, all sections handled together") << "|25"
                                                                    << "CT" << true << true;
    QTest::newRow("waiting, without the right") << "|1"
                                                << "XR" << false << false;
}

// Runs one poll for each data row and checks the button, its blinker and the menu item together.
// The button's being shown, its being enabled and the menu item's being enabled follow three
// different rules, so none of them can be derived from another.
void TestMainPolling::pendingRequests()
{
    QFETCH(QString, rights);
    QFETCH(QString, pendingIn);
    QFETCH(bool, unified);
    QFETCH(bool, shown);
    TestDb db;
    // An empty section means that no row is inserted at all, not a row with an empty section.
    if (!pendingIn.isEmpty())
        addPending(db, pendingIn);
    frmMain main;
    start(db, main, rights);
    // Set after the log-in and before the explicit poll, so it is certain that the poll checked
    // below ran with this value.
    G().gUnifiedSections = unified;
    main.tmrTimer_Timer();
    // isHidden() reads the button's own state. isVisible() would also depend on whether the main
    // window itself is on screen.
    QCOMPARE(button(main, "cmdPendingReq")->isHidden(), !shown);
    if (shown)
        QVERIFY(timer(main, "tmrLight")->isActive());
    // The button opens the ward-request inbox for a user with the right; its menu twin while
    // requests wait.
    const bool right = rights.split(QLatin1Char('|')).contains(QStringLiteral("25"));
    QCOMPARE(button(main, "cmdPendingReq")->isEnabled(), right);
    // With "|25" and a CT request not handled together, the button is enabled though hidden, while
    // the menu item must be disabled because nothing is shown as waiting.
    QCOMPARE(main.findChild<QAction *>(QStringLiteral("mnuPendingRequest"))->isEnabled(), right && shown);
    QVERIFY(db.messages().isEmpty());
}

// Goes through empty, waiting, empty and waiting again. The second appearance is the point: a poll
// that remembered having shown the button once, and skipped showing it again, would pass the first
// half and fail here.
void TestMainPolling::pendingButtonComesBackAfterAnEmptyPoll()
{
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("|25"));
    main.tmrTimer_Timer();
    QVERIFY(button(main, "cmdPendingReq")->isHidden());
    QVERIFY(!timer(main, "tmrLight")->isActive());

    addPending(db, QStringLiteral("XR"));
    main.tmrTimer_Timer();
    QVERIFY(!button(main, "cmdPendingReq")->isHidden());
    QVERIFY(timer(main, "tmrLight")->isActive());

    // The row stays in the table with another status, so the poll has to look at the status and
    // not merely at whether rows exist.
    db.open().execute(QStringLiteral("UPDATE STATION.tbNurseCommunicationFile SET Status = 'X'"));
    main.tmrTimer_Timer();
    QVERIFY(button(main, "cmdPendingReq")->isHidden());
    addPending(db, QStringLiteral("XR"));
    main.tmrTimer_Timer();
    QVERIFY(!button(main, "cmdPendingReq")->isHidden());
}

// Takes four kinds of waiting work through one sequence: nothing waiting, one row for each kind,
// then the rows gone or closed with two switches off, and last the blinkers' colours. Each part
// starts from the state the one before it left, so the order of the parts matters.
void TestMainPolling::otherWaitingWork()
{
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("|40|37"));
    // The test steps the blinkers itself: a tick of their own meanwhile, which a busy machine lets
    // come while the test reads the database, would step them too.
    for (const char *blinker : { "tmrLight", "tmrLightRequest", "TimerLightAppt" })
        timer(main, blinker)->setInterval(3600000);
    // The demo's bookings, appointments and waiting slips put aside: no waiting work at first.
    for (const char *table : { "RADIOLOGY.tbRadioSchedule", "RADIOLOGY.tbUltraAppointment",
             "PATIENT_DATA.tbOPDCommunicationFile" })
        db.open().execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // A department's settings read anew (as after each switch) leave the appointment check's minute
    // running: switches a minute apart must not keep the check from ever coming.
    QTimer *appointments = timer(main, "tmrAppointment");
    appointments->start();
    // Run down far enough that a restart would show.
    QTRY_VERIFY_WITH_TIMEOUT(appointments->remainingTime() < appointments->interval() - 300, 60000);
    // More than 300 ms of the interval have passed by now. A restart by the settings would put the
    // remaining time back near the full interval, clearly above this value, while an undisturbed
    // timer can only be at or below it.
    const int left = appointments->remainingTime();
    QVERIFY(StoredProcs::LoadDepartmentSettings(G().gRevenueID));
    QVERIFY(appointments->isActive());
    QVERIFY2(
        appointments->remainingTime() <= left, qPrintable(QString::number(appointments->remainingTime())));
    // Both switches are set after the settings were read anew, so that reading cannot change them
    // before the polls.
    G().gAllowPrepaidRequest = true;
    G().gAllowOPDRequest = true;
    main.tmrTimer_Timer();
    main.CheckOPDCommunication();
    main.tmrAppointment_Timer();
    for (const char *name : { "cmdPrepaid", "cmdScheduledRequests", "lblRequest", "cmdAppoint" })
        QVERIFY2(button(main, name)->isHidden(), name);

    SqlConnection c = db.open();
    const QString now = today(db) + QStringLiteral(" 09:00:00");
    // This row is already printed and belongs to CT, so it is there for the prepaid button and not
    // for the print-request button, which the unprinted XR row below is for.
    c.execute(QStringLiteral(
                  "INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RevenueID, RequestDate, Printed, "
                  "Prepaid, Processed) VALUES ('O1', 'CT', ?, 'Y', 'Y', NULL)"),
        { now });
    c.execute(QStringLiteral(
                  "INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RevenueID, RequestDate, Printed) "
                  "VALUES ('O2', 'XR', ?, NULL)"),
        { now });
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSchedule (IDNum, RevenueID, ScheduleDate, Status) "
                             "VALUES ('S1', 'XR', ?, NULL)"),
        { now });
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbUltraAppointment (IdNum, RevenueID, AppointmentDate, Status) "
                       "VALUES ('U1', 'XR', ?, NULL)"),
        { now });
    main.tmrTimer_Timer();
    main.tmrOPDComm_Timer();
    main.tmrAppointment_Timer();
    for (const char *name : { "cmdPrepaid", "cmdScheduledRequests", "lblRequest", "cmdAppoint" })
        QVERIFY2(!button(main, name)->isHidden(), name);
    QVERIFY(timer(main, "tmrLightRequest")->isActive());
    QVERIFY(timer(main, "TimerLightAppt")->isActive());

    // Switched off, the prepaid and print-request buttons keep their last state.
    G().gAllowPrepaidRequest = false;
    G().gAllowOPDRequest = false;
    // The rows behind both switched-off buttons are removed, so a poll that still looked for them
    // would hide the buttons. Their staying visible shows that the poll left them alone.
    c.execute(QStringLiteral("DELETE FROM PATIENT_DATA.tbOPDCommunicationFile"));
    // Scheduled requests have no switch turned off here, so closing the booking must hide their
    // button at the next poll.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSchedule SET Status = 'C'"));
    // The day's last appointment revoked in the appointment book.
    c.callProc(QStringLiteral("Radiology..spUltra_AppointmentStatus"),
        { QStringLiteral("R"),
            c.scalar(QStringLiteral("SELECT AppointmentID FROM RADIOLOGY.tbUltraAppointment")).toString() });
    main.tmrTimer_Timer();
    main.tmrOPDComm_Timer();
    main.tmrAppointment_Timer();
    QVERIFY(!button(main, "cmdPrepaid")->isHidden());
    QVERIFY(!button(main, "lblRequest")->isHidden());
    QVERIFY(button(main, "cmdScheduledRequests")->isHidden());
    QVERIFY(button(main, "cmdAppoint")->isHidden());
    QVERIFY(!timer(main, "TimerLightAppt")->isActive());

    // The appointment blinker steps through its four colours and starts over.
    QPushButton *appoint = button(main, "cmdAppoint");
    // With the timers' intervals set to an hour, these four calls are the only steps, so the order
    // of the colours is fixed.
    QStringList colours;
    for (int i = 0; i < 4; ++i) {
        main.TimerLightAppt_Timer();
        colours << appoint->property("backColour").value<QColor>().name();
    }
    QCOMPARE(colours, (QStringList { "#ffc080", "#ffc0c0", "#ff8080", "#ff8000" }));
    // The pending-request blinker is checked only for change: two ticks in a row must leave
    // different colours, whichever comes first.
    main.tmrLight_Timer();
    const QColor first = button(main, "cmdPendingReq")->property("backColour").value<QColor>();
    main.tmrLight_Timer();
    QVERIFY(first != button(main, "cmdPendingReq")->property("backColour").value<QColor>());
}

// With every slip printed, the department's unprinted prepaid request (which its list of slips
// to print never shows) lights nothing, from the log-in on; a slip to print lights the button.
void TestMainPolling::printRequestsCountsWhatItsListShows()
{
    TestDb db;
    {
        // The block ends this connection object's life before the main window is built and logs
        // in.
        const SqlConnection c = db.open();
        // The switch is stored in the department's setup and not set in G(), because the first
        // check below comes right after the log-in, which must already have read it.
        c.execute(
            QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET AllowOPDRequest = '1' WHERE RevenueID = 'XR'"));
        // Prepaid may be NULL, and in SQL NULL <> 'Y' is not true. Without COALESCE those slips
        // would stay unprinted and light the button.
        c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbOPDCommunicationFile SET Printed = 'Y' "
                                 "WHERE COALESCE(Prepaid, '') <> 'Y'"));
        // Makes sure the demo data still has the one row the test is about. Without it the checks
        // for a hidden button would pass for want of any unprinted slip.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbOPDCommunicationFile "
                                         "WHERE RevenueID = 'XR' AND Prepaid = 'Y' AND Printed IS NULL"))
                     .toInt(),
            1);
    }
    frmMain main;
    start(db, main, QStringLiteral("|37"));
    QCOMPARE(G().gRevenueID.trimmed(), QStringLiteral("XR"));
    QVERIFY(button(main, "lblRequest")->isHidden());
    main.tmrOPDComm_Timer();
    QVERIFY(button(main, "lblRequest")->isHidden());
    QVERIFY(!timer(main, "tmrLightRequest")->isActive());
    QCOMPARE(listedSlips(), QStringList());

    // One slip becomes unprinted again, and the button and the list must both follow: the poll
    // lights the button and the list shows exactly this number.
    db.open().execute(QStringLiteral(
        "UPDATE PATIENT_DATA.tbOPDCommunicationFile SET Printed = NULL WHERE RequestNum = 'OR-24001'"));
    main.tmrOPDComm_Timer();
    QVERIFY(!button(main, "lblRequest")->isHidden());
    QVERIFY(timer(main, "tmrLightRequest")->isActive());
    QCOMPARE(listedSlips(), QStringList { QStringLiteral("OR-24001") });
}

// Reads the characters' queued actions as text, so nothing has to be played. Three phases follow:
// not allowed to speak, allowed by the saved setting, and one character switched off by the
// department. Both rows are in place before the log-in, so there is something to announce in each
// phase.
void TestMainPolling::announcements()
{
    TestDb db;
    addPending(db, QStringLiteral("XR"));
    db.open().execute(
        QStringLiteral("INSERT INTO STATION.tbNurseDischargeNotice (IdNum, RevenueID, NoticeDate) "
                       "VALUES ('A0001', 'XR', '2026-01-05 08:00:00')"));
    frmMain main;
    start(db, main, QStringLiteral("|25"));
    AgentCharacter *bonzi = main.agent()->character(QStringLiteral("Bonzi"));
    AgentCharacter *merlin = main.agent()->character(QStringLiteral("merlin"));
    // Empties the queues of whatever the log-in put there, so the counts below belong to the ticks
    // that follow. The same is done between the phases.
    bonzi->Stop();
    merlin->Stop();

    // Not allowed to speak: both characters are hidden at every tick.
    G().gBonziEnabled = true;
    G().gMerlinEnabled = true;
    main.tmrTimer_Timer();
    main.tmrNotice_Timer();
    QCOMPARE(bonzi->queue().size(), 1);
    QCOMPARE(bonzi->queue().at(0).toString(), QStringLiteral("Hide"));
    QCOMPARE(merlin->queue().at(0).toString(), QStringLiteral("Hide"));
    bonzi->Stop();
    merlin->Stop();

    // No new log-in follows, so the next tick has to pick up the saved setting by itself.
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("DISABLENOTICEMERLINBONZI"),
        QStringLiteral("ISENABLED"), QStringLiteral("1"));
    main.tmrTimer_Timer();
    main.tmrNotice_Timer();
    QStringList said;
    for (const AgentAction &a : bonzi->queue())
        said << a.toString();
    // The queue has 16 actions: the first six and the last are compared word for word, and the
    // nine between them are only counted.
    QCOMPARE(said.mid(0, 6),
        (QStringList { "Play Wave", "Hide", "MoveTo 640,125", "Show", "Play MailCheckFull",
            "Speak You have a pending request!" }));
    QCOMPARE(said.size(), 16);
    QCOMPARE(said.last(), QStringLiteral("IdleOn"));
    said.clear();
    for (const AgentAction &a : merlin->queue())
        said << a.toString();
    QVERIFY(said.contains(QStringLiteral("Speak You have a discharge notice!")));
    QVERIFY(said.contains(QStringLiteral("Speak Double Click on the wizard.")));

    // The department's switch off silences the character again.
    bonzi->Stop();
    G().gBonziEnabled = false;
    main.tmrTimer_Timer();
    // The saved setting still allows speaking, so it is the flag alone that brings the queue back
    // to a single action, as in the first phase.
    QCOMPARE(bonzi->queue().size(), 1);
}

// Dropping the table makes the poll's query fail for certain. The poll must then show one message
// naming the table, and must not take its own timer down with it.
void TestMainPolling::pollFailureIsShownAndPollingGoesOn()
{
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("|25"));
    // The timers are switched on here so that the last check has a running timer to look at after
    // the failed poll.
    main.SetTimers(true);
    db.open().execute(QStringLiteral("DROP TABLE STATION.tbNurseCommunicationFile"));
    main.tmrTimer_Timer();
    QCOMPARE(db.messages().size(), 1);
    // The table's name comes back in the database's own error text, so its case is not relied on.
    QVERIFY(
        db.messages().at(0).text.contains(QStringLiteral("tbNurseCommunicationFile"), Qt::CaseInsensitive));
    QCOMPARE(db.messages().at(0).title, QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer"));
    QVERIFY(timer(main, "tmrTimer")->isActive());
}

// Another program keeps the database busy past the wait at every poll: the first poll tells it, the
// others say nothing, as with a lost connection; once a poll is answered again, the next busy spell
// is told anew.
void TestMainPolling::aBusyDatabaseIsToldOnce()
{
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("On the server a reader waits for nobody.");
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("|25"));
    // The messages of the log-in are counted first, and the checks below compare only with what is
    // added to them.
    const qsizetype toldAtStart = db.messages().size();
    // The wait is a static setting shared by all connections. The guard on the next line puts it
    // back to 0 however the test ends, a failed check included, so later tests do not inherit it.
    SqlConnection::setLockWait(300);
    const auto waitAsBefore = qScopeGuard([] { SqlConnection::setLockWait(0); });
    // Another program's lock of every file that no reader passes.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otherProgram"));
    // Qt wants no handle or query left in use when a connection is removed, hence close, then an
    // empty handle, then removal. The guard is declared before the query q, and locals are
    // destroyed in reverse order, so q is already gone when it runs.
    const auto removed = qScopeGuard([&other] {
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("otherProgram"));
    });
    other.setDatabaseName(QDir(db.folder()).filePath(QStringLiteral("COMMIT.sqlite")));
    QVERIFY(other.open());
    QSqlQuery q(other);
    for (const QString &name : SqlConnection::databaseNames()) {
        // The other program's connection attaches every database file of the program, so that one
        // BEGIN EXCLUSIVE covers them all. The path is bound as a value and needs no quoting.
        QVERIFY(q.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + name));
        q.addBindValue(QDir(db.folder()).filePath(name + QStringLiteral(".sqlite")));
        QVERIFY(q.exec());
    }
    // Four polls from three timers run while the lock is held, and ROLLBACK then frees the files.
    // Only one message may come of the four, since they all fail for the same reason.
    const auto busySpell = [&] {
        QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        main.tmrTimer_Timer();
        main.tmrNotice_Timer();
        main.tmrAppointment_Timer();
        main.tmrTimer_Timer();
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    };
    busySpell();
    QCOMPARE(db.messages().size(), toldAtStart + 1);
    QVERIFY2(db.messages().last().text.startsWith(QLatin1String("Another program on this database is busy")),
        qPrintable(db.messages().last().text));
    // This poll is answered, which says nothing itself but ends the silence. Without it the second
    // spell would count as part of the first and add no message.
    main.tmrTimer_Timer();
    QCOMPARE(db.messages().size(), toldAtStart + 1);
    busySpell();
    QCOMPARE(db.messages().size(), toldAtStart + 2);
}

void TestMainPolling::holidayMarkFollowsTheDay()
{
    TestDb db;
    // The row must be there before the log-in: the mark is checked right after start(), without
    // any call of CheckHoliday().
    db.open().execute(
        QStringLiteral("INSERT INTO BUILD_FILE.tbcoHolidays (HolidayDate, HolidayName, isFixed) "
                       "VALUES (?, 'Founders Day', '0')"),
        { today(db) });
    frmMain main;
    start(db, main, QString());
    auto *label = main.findChild<QLabel *>(QStringLiteral("lblHoliday"));
    QVERIFY(G().gHolidayToday);
    QVERIFY(!label->isHidden());
    QCOMPARE(label->text(), QStringLiteral("Today is Founders Day."));

    // The next day is no holiday: the mark and its fade go.
    db.open().execute(QStringLiteral("DELETE FROM BUILD_FILE.tbcoHolidays"));
    // Deleting the row does the work of a change of day. The check is called directly, as the time
    // at which it comes due has a test of its own below.
    main.CheckHoliday();
    QVERIFY(!G().gHolidayToday);
    QVERIFY(label->isHidden());
    QVERIFY(!timer(main, "tmrHolidayNotice")->isActive());
}

// The check is due when the date differs from the last one checked, and again during the minute of
// noon. So 12:00:40 on the same day is due, while 11:59:00 and 12:01:00 are not, and 00:00:30 on
// the next day is due by its date alone.
void TestMainPolling::holidayRecheck_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("lastChecked");
    QTest::addColumn<bool>("due");
    QTest::newRow("same day, morning") << "2026-03-02 11:59:00"
                                       << "2026-03-02" << false;
    QTest::newRow("noon") << "2026-03-02 12:00:40"
                          << "2026-03-02" << true;
    QTest::newRow("same day, afternoon") << "2026-03-02 12:01:00"
                                         << "2026-03-02" << false;
    QTest::newRow("after midnight") << "2026-03-03 00:00:30"
                                    << "2026-03-02" << true;
}

// The time is handed in as an argument, so the result does not depend on when the test is run.
void TestMainPolling::holidayRecheck()
{
    QFETCH(QString, now);
    QFETCH(QString, lastChecked);
    QFETCH(bool, due);
    QCOMPARE(MainPolling::holidayRecheckDue(QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 QDate::fromString(lastChecked, Qt::ISODate)),
        due);
}

// QTEST_MAIN supplies main() with the application object that widgets need. The class with
// Q_OBJECT is defined in this source file, so its moc output has to be included at the end.
QTEST_MAIN(TestMainPolling)
#include "tst_mainpolling.moc"
