#include "WindowFixture.h"

#include "../results/ResultTestData.h"
#include "AppWindows.h"
#include "Application.h"
#include "ChargingWindowFixture.h"
#include "Clock.h"
#include "CurrentUser.h"
#include "FingerprintReader.h"
#include "HeldRead.h"
#include "LateChargeSave.h"
#include "LeavingWork.h"
#include "LockedScreen.h"
#include "LoginDialog.h"
#include "ResultStateMachine.h"
#include "RowsModel.h"
#include "WaitLine.h"
#include "XDesktop.h"
#include "frmFilms.h"
#include "frmFingerPrintScan.h"
#include "frmMain.h"
#include "frmOutPatient.h"
#include "frmReceivableEntry.h"
#include "frmResultEntry.h"
#include "frmStandBy.h"
#include "frmStatusPatientList.h"
#include "frmWalkInUpdate.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <optional>

// The lock over a session at work: a press that waits in a box (a password, a question) keeps its
// session and its windows whatever the stand-by is asked, the stand-by is left only by its own
// buttons, and every way back from it starts the idle lock and the checks again.
class TestSessionLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void aColleagueTakesOverAtTheStandBy_data();
    void aColleagueTakesOverAtTheStandBy();
    void theStandByIsLeftOnlyByItsButtons_data();
    void theStandByIsLeftOnlyByItsButtons();
    void unlockGivesTheKeyboardBackToTheUsersWindow_data();
    void unlockGivesTheKeyboardBackToTheUsersWindow();
    void aWindowsQuestionAtTheStandByStaysOnTheCover_data();
    void aWindowsQuestionAtTheStandByStaysOnTheCover();
    void noTitleNamesAPatientWhileLocked_data();
    void noTitleNamesAPatientWhileLocked();
    void aPressGoingOnAfterItsNoticeActsForTheLockedUser_data();
    void aPressGoingOnAfterItsNoticeActsForTheLockedUser();
    void theQuestionBeforeLeavingNamesThePagesStillPrinting_data();
    void theQuestionBeforeLeavingNamesThePagesStillPrinting();
    void eachKeyOfTheLogInBoxReachesOneControl();
    void theIdleCountHasOneFormInEveryLocale();
    void aQueuedExitInTheLogInsWaitEndsTheProgramAfterIt();
    void theChecksStaySilentWhileABoxIsOpen();
    void theResultsListTellsALostConnectionAsEveryActionDoes();

private:
    void unlockOnDesktop();
};

namespace SessionLock {

const QString Refused = Windows::answerAwaitedText();
// Set in the program a desktop test starts on a display of its own.
const char *const OnDisplay = "RIS_SESSIONLOCK_ON_DISPLAY";

void startSession(TestDb &db, frmMain &main, const QString &user)
{
    db.recordMessages();
    db.answerLogIn(user);
    main.Form_Load();
    QVERIFY2(!main.ended(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
}

Rows logInRows(TestDb &db)
{
    return db.open().query(QStringLiteral(
        "SELECT EmployeeID, Remarks, LogOutDate FROM RADIOLOGY.tbRadiology_UserLogin ORDER BY LogSequence"));
}

// The idle time passes: the idle lock's next tick locks the program, as its timer would.
void idleUntilLocked(frmMain &main)
{
    G().gIdleLockMinutes = QStringLiteral("1");
    Clock::setFixed(Clock::now().addSecs(3600));
    main.tmrIdle_Timer();
}

QString oldestWaitingRequest(TestDb &db)
{
    HospitalDb::loadResultEntryRequests(db.connection());
    return db.connection()
        .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                               "WHERE RevenueID = 'XR' AND Status = 'X'"))
        .toString();
}

QPointer<frmResultEntry> openResult(frmMain &main, const QString &request)
{
    return qobject_cast<frmResultEntry *>(Windows::show(QStringLiteral("frmResultEntry"),
        { { QStringLiteral("Requestnum"), request }, { QStringLiteral("RevenueID"), QStringLiteral("XR") } },
        &main));
}

void writeResult(frmResultEntry &w, const QString &text)
{
    w.txtInterpretation()->setPlainText(text);
    w.findChild<QLineEdit *>(QStringLiteral("txtRadTechID"))->setText(QStringLiteral("TECH01"));
    w.findChild<QLineEdit *>(QStringLiteral("txtRadTech"))->setText(QStringLiteral("Tech One"));
}

// The program left from under a waiting press: in place of the process's end or its start
// afresh, the tests unwind the press without running any more of it.
struct Left
{
    Application::Leaving way;
};

// A person at the desk: answers every window and box as the work asks, and when the work under test
// reaches its point (the box its press waits in, or the window left open), walks away until the idle
// lock comes; then a colleague at the stand-by presses `first`, and a log-in dialog after it gets
// the colleague's code. Unlock by the first user goes back to the work; with the connection lost
// the stand-by says so and stays, and the colleague takes its advice: Log Out.
struct Desk
{
    TestDb &db;
    frmMain &main;
    QString box; // the box or window under test
    QString first; // the stand-by's button pressed first
    QString typing; // whose code and password the next log-in dialog gets
    bool lost = false; // the connection is lost before the lock
    bool pressing = false;
    bool lockedAtBox = false;
    int standBys = 0;
    QString remarksAtLock {}; // of the session's log-in row
    QString request {}; // the result's
    QString leftKind {}; // the kind of window the work is in, as the questions name it
    QPointer<QWidget> pressWindow {}; // the window whose press shows the notice under test
    bool openAtAnswer = false; // that window was still open when its notice was answered
    int resultsAtLock = 0;
    std::function<int(QDialog *)> work {}; // the windows of the work itself

    int results() const
    {
        return db.open()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?"),
                { request.toLongLong() })
            .toInt();
    }

    static int press(frmStandBy &standBy, const QString &button)
    {
        const QString name = button == u"Unlock" ? QStringLiteral("cmdOK")
            : button == u"Log Out"               ? QStringLiteral("cmdChangeUser")
                                                 : QStringLiteral("cmdExit");
        standBy.findChild<QPushButton *>(name)->click();
        if (standBy.result() == 0 && button == u"Unlock")
            standBy.findChild<QPushButton *>(QStringLiteral("cmdChangeUser"))->click();
        return standBy.result();
    }

    void atBox(bool underTest)
    {
        if (!pressing || !underTest || lockedAtBox)
            return;
        lockedAtBox = true;
        remarksAtLock = logInRows(db).text(0, u"Remarks");
        resultsAtLock = results();
        typing = first == u"Unlock" && !lost ? typing : QStringLiteral("TECH01");
        if (lost)
            QVERIFY(db.loseConnection(G().gCurrentUser->SQLConnection()));
        idleUntilLocked(main);
    }

    int modal(QDialog *d)
    {
        if (auto *standBy = qobject_cast<frmStandBy *>(d)) {
            ++standBys;
            return press(*standBy, first);
        }
        const QString name = d->objectName();
        if (auto *login = qobject_cast<LoginDialog *>(d)) {
            atBox(box == u"password");
            login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(typing);
            login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
            login->cmdOK_Click();
            return login->result();
        }
        if (name == u"frmFingerPrintScan") {
            atBox(box == u"fingerprint");
            auto *scan = static_cast<frmFingerPrintScan *>(d);
            scan->findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("RAD01"));
            scan->curdev_SampleAcquired(SimulatedFingerprintReader::sample(QStringLiteral("RAD01/RI"), 7));
            return d->result();
        }
        if (name == u"frmAdminLogin") {
            atBox(box == u"administrator's log-in");
            d->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(QStringLiteral("ADMIN01"));
            d->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
            return int(QDialog::Accepted);
        }
        return work ? work(d) : int(QDialog::Rejected);
    }

    int message(const Ui::MsgBoxCall &call)
    {
        const QString draftQuestion
            = ResultEntry::staleDraftQuestion(ResultEntry::ResultState::NoResult, false).message;
        const bool notice
            = (box == u"draft's notice" && call.text == u"The result has been saved as a draft.")
            || (box == u"out-patient save's notice"
                && call.text.startsWith(u"The request was saved under charge slip number"))
            || (box == u"charge save's box" && call.text.startsWith(u"Requests have been saved under"));
        atBox((box == u"draft question" && call.text == draftQuestion)
            || (box == u"reason for an edit" && call.text == u"Reason for editting field is blank.")
            || notice);
        if (notice)
            openAtAnswer = pressWindow && pressWindow->isVisible();
        return call.buttons() == Ui::YesNo ? int(Ui::Yes) : int(Ui::OK);
    }

    void answer()
    {
        db.recordMessages([this](const Ui::MsgBoxCall &call) { return message(call); });
        Ui::setModalResponder([this](QDialog *d) { return modal(d); });
    }
};

// The late charge of the billed out-patient: Receivable Entry from the main window, the patient
// picked, a chest X-ray entered and saved (Save), as the late-charge road does. With the window as
// the work under test, Receivable Entry is left open (typed into or empty) instead.
void chargeLate(Desk &desk)
{
    desk.work = [&desk](QDialog *d) {
        if (ChargingWindowFixture::pickBilledPatient(d))
            return int(QDialog::Rejected);
        auto *w = qobject_cast<frmReceivableEntry *>(d);
        if (!w)
            return int(QDialog::Rejected);
        w->Form_Activate();
        desk.leftKind = QStringLiteral("Receivable Request Entry");
        if (desk.box == u"launcher's window, empty") {
            desk.pressing = true;
            w->show();
            desk.atBox(true);
            return w->result();
        }
        ChargingWindowFixture::enterExam(*w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        desk.pressing = true;
        desk.pressWindow = w;
        if (desk.box == u"launcher's window, typed into") {
            w->show();
            desk.atBox(true);
            return w->result();
        }
        w->show();
        w->cmdSave_Click();
        return w->result();
    };
    // The press under test is called as its handler, not through the button's signal: the tests'
    // stand-in for the program's end unwinds it by an exception, which Qt's signals do not carry.
    if (desk.box.startsWith(u"launcher's window"))
        desk.main.findChild<QPushButton *>(QStringLiteral("cmdReceivableEntry"))->click();
    else
        Windows::showModal(QStringLiteral("frmReceivableSearch"), {}, &desk.main, Windows::After::Nothing);
}

// The demo's out-patient charged a chest X-ray in Out-Patient Request Entry, and Save pressed.
void chargeOutPatient(Desk &desk)
{
    desk.work = [&desk](QDialog *d) {
        if (auto *list = qobject_cast<FakePatientList *>(d)) {
            list->Valid = true;
            list->ResultCode = QStringLiteral("O24-0011B");
            return int(QDialog::Accepted);
        }
        if (qobject_cast<frmFilms *>(d))
            return int(QDialog::Accepted);
        auto *w = qobject_cast<frmOutPatient *>(d);
        if (!w)
            return int(QDialog::Rejected);
        w->Form_Activate();
        ChargingWindowFixture::enterExam(*w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        w->setText(QStringLiteral("txtReason"), QStringLiteral("Cough"));
        desk.pressing = true;
        desk.pressWindow = w;
        w->show();
        w->cmdSave_Click();
        return w->result();
    };
    Windows::showModal(QStringLiteral("frmOutPatient"), {}, &desk.main, Windows::After::Nothing);
}

// The result of the oldest waiting X-ray request written and saved by the press that waits in the
// box under test.
void resultPress(Desk &desk, const QString &request)
{
    const QString box = desk.box;
    if (box == u"draft question") {
        ResultTestData::setProofs(false, false, false);
        const QPointer<frmResultEntry> here = openResult(desk.main, request);
        QVERIFY(here);
        writeResult(*here, QStringLiteral("Written here."));
        // Saved at another workstation meanwhile.
        const QPointer<frmResultEntry> there = openResult(desk.main, request);
        QVERIFY(there);
        writeResult(*there, QStringLiteral("Written there."));
        there->cmdSave_Click();
        desk.pressing = true;
        here->cmdSave_Click();
        return;
    }
    if (box == u"reason for an edit") {
        ResultTestData::setProofs(false, false, false);
        const QPointer<frmResultEntry> first = openResult(desk.main, request);
        QVERIFY(first);
        writeResult(*first, QStringLiteral("First reading."));
        first->cmdSaveVerify_Click();
        ResultTestData::setRule(&Globals::gReasonEdit, "ReasonEdit", true);
        const QPointer<frmResultEntry> again = openResult(desk.main, request);
        QVERIFY(again);
        again->txtInterpretation()->setPlainText(QStringLiteral("Second reading."));
        again->cmdSaveVerify_Click();
        again->findChild<QLineEdit *>(QStringLiteral("txtOtherCategory"))->setText(QStringLiteral("Typing"));
        desk.pressing = true;
        desk.leftKind = QStringLiteral("X-RAY Result Entry");
        again->imgSaveReasonEdit_Click();
        // The colleague left at the stand-by, and the window closes with its unsaved work once its
        // notice's press has returned: its user is not back to type on.
        if (!again || !again->isVisible() || desk.first != u"Unlock" || desk.lost)
            return;
        again->findChild<QLineEdit *>(QStringLiteral("txtReasonEdit"))
            ->setText(QStringLiteral("A typing error."));
        again->findChild<QPushButton *>(QStringLiteral("imgSaveReasonEdit"))->click();
        return;
    }
    ResultTestData::setProofs(box == u"fingerprint", box == u"password", box == u"administrator's log-in");
    const QPointer<frmResultEntry> w = openResult(desk.main, request);
    QVERIFY(w);
    writeResult(*w, QStringLiteral("No active disease in the chest."));
    desk.pressing = true;
    desk.leftKind = QStringLiteral("X-RAY Result Entry");
    desk.pressWindow = w;
    if (box == u"result window, typed into") {
        desk.atBox(true);
        return;
    }
    if (box == u"draft's notice") {
        const Ui::Press press(w->findChild<QPushButton *>(QStringLiteral("cmdSave")));
        w->cmdSave_Click();
        return;
    }
    // As the program's dispatch of the button's click notes it.
    const Ui::Press press(w->findChild<QPushButton *>(QStringLiteral("cmdSaveVerify")));
    w->cmdSaveVerify_Click();
}

} // namespace SessionLock

void TestSessionLock::initTestCase()
{
    registerProgramWindows();
    // The out-patient's pick answered by the test.
    ChargingWindowFixture::registerFakes();
}

void TestSessionLock::cleanup()
{
    Application::setLeaving({});
    LeavingWork::setPagesInPrint({});
    Ui::setModalResponder({});
    Ui::setMsgBoxResponder({});
    Clock::setFixed({});
    SqlConnection::setFixedServerNow({});
    QLocale::setDefault(QLocale::c());
    G().gIdleLockMinutes = QStringLiteral("0");
}

void TestSessionLock::aColleagueTakesOverAtTheStandBy_data()
{
    QTest::addColumn<QString>("left"); // what is left open at the idle lock
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("lost"); // the connection lost before the lock
    QTest::addColumn<QString>("asked"); // what the waiting press waits for, as the question names it
    QTest::addColumn<bool>("unsaved"); // the window left holds work it asks about as it closes
    struct Left
    {
        const char *what;
        const char *asked;
        bool unsaved = false;
    };
    // Every prompt of a result-entry press stands over its result window. A notice (a box with OK
    // alone) waits for no decision: it is no work to lose, and closes with the windows.
    const QString over = QStringLiteral(" that \"Save and Verify\" opened in \"X-RAY Result Entry\"");
    const QList<Left> left { { "launcher's window, empty", "", true },
        { "launcher's window, typed into", "", true }, { "result window, typed into", "", true },
        { "password", "the password prompt%1" },
        { "fingerprint", "the window \"Finger Print Verification\"%1" },
        { "administrator's log-in", "the window \"Administrator Rights Only\"%1" },
        { "draft question", "the question \"Result has already been drafted.\"" },
        { "reason for an edit", "", true }, { "charge save's box", "" }, { "draft's notice", "" },
        { "out-patient save's notice", "" } };
    for (const Left &l : left) {
        const QString asked = QString::fromLatin1(l.asked).contains(u"%1")
            ? QString::fromLatin1(l.asked).arg(over)
            : QString::fromLatin1(l.asked);
        for (const char *button : { "Log Out", "Exit Program", "Unlock" }) {
            for (const bool lost : { false, true })
                QTest::addRow("%s, %s%s", l.what, button, lost ? ", connection lost" : "")
                    << QString::fromLatin1(l.what) << QString::fromLatin1(button) << lost << asked
                    << (l.unsaved && (lost || button != QLatin1String("Unlock")));
        }
    }
}

// The idle lock comes over work left open, and a colleague is at the stand-by. A window no press
// waits under closes through its own close (asking about unsaved work), and Log Out reaches the
// log-in, Exit Program the end. A press waiting in a box is named once, with its loss; agreed to, the
// program ends or starts afresh at the log-in without running any more of it. Unlock stays the
// locked user's: the work goes on under its own log-in. With the connection lost Unlock cannot
// check the password and the colleague logs out. A press whose notice is open (its work saved) is
// a press still running: the notice closes first, the press finishes in its own open window, and
// the session ends after it, with no question calling the saved work unsaved. Every way closes the
// session's log-in row, and the old press writes nothing after the lock.
void TestSessionLock::aColleagueTakesOverAtTheStandBy()
{
    QFETCH(QString, left);
    QFETCH(QString, button);
    QFETCH(bool, lost);
    QFETCH(QString, asked);
    QFETCH(bool, unsaved);
    const bool outPatient = left == u"out-patient save's notice";
    const bool charge = left == u"charge save's box" || left.startsWith(u"launcher's window") || outPatient;
    const bool notice = left.endsWith(u"notice") || left == u"charge save's box";
    const bool pressWaits = !asked.isEmpty();
    const bool backToWork = button == u"Unlock" && !lost;
    const bool exits = button == u"Exit Program";
    const QString user = charge ? QStringLiteral("CLERK01") : QStringLiteral("RAD01");
    const QDateTime morning(QDate(2026, 12, 10), QTime(10, 0));
    SqlConnection::setFixedServerNow(morning);
    Clock::setFixed(morning);
    TestDb db;
    if (charge) {
        const SqlConnection c = db.open();
        c.execute(
            QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET HolidayMarkUp = '0' WHERE RevenueID = 'XR'"));
    }
    // Receivable Entry's rights; the out-patient's are the clerk's own.
    if (charge && !outPatient) {
        const SqlConnection c = db.open();
        c.execute(QStringLiteral(
            "UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|28' WHERE EmployeeID = 'CLERK01'"));
        c.execute(QStringLiteral(
            "UPDATE PASSWORD.tbUserAccount SET RightLetters = 'S' WHERE EmployeeID = 'CLERK01'"));
    }
    frmMain main;
    SessionLock::startSession(db, main, user);
    const QString request = charge ? QString() : SessionLock::oldestWaitingRequest(db);
    main.noteInput();
    SessionLock::Desk desk { db, main, left, button, user, lost };
    desk.request = request;
    desk.answer();
    std::optional<Application::Leaving> leftBy;
    Application::setLeaving([](Application::Leaving way) { throw SessionLock::Left { way }; });
    try {
        if (outPatient)
            SessionLock::chargeOutPatient(desk);
        else if (charge)
            SessionLock::chargeLate(desk);
        else
            SessionLock::resultPress(desk, request);
    } catch (const SessionLock::Left &l) {
        leftBy = l.way;
    }
    QVERIFY2(desk.lockedAtBox, qPrintable(db.messageTexts().join(u'|')));
    QCOMPARE(desk.standBys, 1);
    const QStringList told = db.messageTexts();
    const QStringList questions = told.filter(QStringLiteral("waits for an answer"));
    const QString whose
        = charge ? QStringLiteral("Santos, Clara M. (CLERK01)") : QStringLiteral("Reyes, Ana M. (RAD01)");
    if (pressWaits && !backToWork) {
        QVERIFY(leftBy);
        QCOMPARE(*leftBy, exits ? Application::Leaving::End : Application::Leaving::Restart);
        const QString leaving = exits ? QStringLiteral("Exit Program") : QStringLiteral("Log Out");
        QCOMPARE(questions,
            QStringList { QStringLiteral("The work of %1 waits for an answer to %2.\n\n%3 ends that work "
                                         "where it stands: what it has not saved is lost, as is anything "
                                         "not saved in the other open windows. %3 anyway?")
                              .arg(whose, asked, leaving) });
    } else {
        QVERIFY(!leftBy);
        QCOMPARE(questions, QStringList());
    }
    QCOMPARE(told.count(Windows::answerAwaitedText()), 0);
    if (!pressWaits && !backToWork) {
        if (exits)
            QTRY_VERIFY_WITH_TIMEOUT(main.ended(), 30000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(G().gCurrentUser->employeecode(), QStringLiteral("TECH01"), 30000);
    }
    // The window's own question on its unsaved work names whose work it is, and No takes Enter.
    // Receivable Entry holds its picked patient as work, with or without lines.
    QList<Ui::MsgBoxCall> abandon;
    for (const Ui::MsgBoxCall &call : db.messages()) {
        if (call.text.contains(Ui::unsavedEntryQuestion()))
            abandon << call;
    }
    QCOMPARE(abandon.size(), unsaved ? 1 : 0);
    if (unsaved) {
        QCOMPARE(abandon.first().text,
            LockedScreen::closingQuestion(Ui::unsavedEntryQuestion(), whose, desk.leftKind));
        QCOMPARE(abandon.first().style, Ui::Question | Ui::YesNo | Ui::DefaultButton2);
    }
    // A notice ends a press still running: its window is not closed under it, and the windows close
    // once it has finished.
    if (notice)
        QVERIFY(desk.openAtAnswer);

    Rows rows = SessionLock::logInRows(db);
    const bool loggedIn = !pressWaits && !backToWork && !exits;
    QCOMPARE(rows.count(), loggedIn ? 2 : 1);
    QCOMPARE(rows.isNull(0, u"LogOutDate"), backToWork);
    if (backToWork) {
        // The work went on under its own log-in, and wrote there.
        QCOMPARE(G().gCurrentUser->employeecode(), user);
        QVERIFY(main.findChild<QTimer *>(QStringLiteral("tmrIdle"))->isActive());
        if (pressWaits)
            QVERIFY2(rows.text(0, u"Remarks") != desk.remarksAtLock, qPrintable(rows.text(0, u"Remarks")));
        if (!charge && pressWaits)
            QCOMPARE(desk.results(), 1);
        return;
    }
    // Nothing of the old press was written after the lock; a window closed through its own close
    // writes what its close writes.
    if (pressWaits)
        QCOMPARE(rows.text(0, u"Remarks"), desk.remarksAtLock);
    if (!charge)
        QCOMPARE(desk.results(), desk.resultsAtLock);
    if (loggedIn) {
        // The colleague's session: no box of the old one after his log-in, and it ends as any.
        const qsizetype atLogIn = db.messages().size();
        QCOMPARE(rows.text(1, u"EmployeeID"), QStringLiteral("TECH01"));
        main.close();
        QVERIFY(main.ended());
        QCOMPARE(db.messageTexts().mid(atLogIn), QStringList());
        rows = SessionLock::logInRows(db);
        QVERIFY(!rows.isNull(1, u"LogOutDate"));
    }
}

void TestSessionLock::theStandByIsLeftOnlyByItsButtons_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Unlock") << "Unlock";
    QTest::newRow("close event") << "close event";
    QTest::newRow("Alt+F4 key") << "Alt+F4";
    QTest::newRow("Esc key") << "Esc";
    QTest::newRow("Log Out refused for unsaved work") << "Log Out";
}

// A close request (the window manager's close box, Alt+F4) or Esc leaves the stand-by showing and
// the program locked; Log Out with unsaved work kept brings the stand-by back. Only Unlock leaves
// it, and then the idle lock and the checks run again: the next idle time locks again.
void TestSessionLock::theStandByIsLeftOnlyByItsButtons()
{
    QFETCH(QString, way);
    TestDb db;
    frmMain main;
    SessionLock::startSession(db, main, QStringLiteral("RAD01"));
    QPointer<frmResultEntry> entry = SessionLock::openResult(main, SessionLock::oldestWaitingRequest(db));
    QVERIFY(entry);
    entry->txtInterpretation()->setPlainText(QStringLiteral("Not saved yet."));
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    QStringList seen;
    int standBys = 0;
    db.answerLogIn(QStringLiteral("RAD01"), [&](QDialog *d) {
        auto *standBy = qobject_cast<frmStandBy *>(d);
        if (!standBy)
            return int(QDialog::Rejected);
        if (++standBys > 1)
            return SessionLock::Desk::press(*standBy, QStringLiteral("Unlock"));
        standBy->show();
        if (!QTest::qWaitForWindowExposed(standBy))
            return -1;
        if (way == u"close event") {
            QCloseEvent close;
            QApplication::sendEvent(standBy, &close);
        } else if (way == u"Alt+F4") {
            QTest::keyClick(standBy, Qt::Key_F4, Qt::AltModifier);
        } else if (way == u"Esc") {
            QTest::keyClick(standBy, Qt::Key_Escape);
        }
        seen << (standBy->isVisible() && standBy->result() == 0 ? QStringLiteral("still locked")
                                                                : QStringLiteral("left"));
        seen << (main.findChild<QAction *>(QStringLiteral("mnuLock"))->isChecked() ? QStringLiteral("checked")
                                                                                   : QString());
        return SessionLock::Desk::press(*standBy, way == u"Log Out" ? way : QStringLiteral("Unlock"));
    });
    main.noteInput();
    SessionLock::idleUntilLocked(main);
    QCOMPARE(seen, (QStringList { "still locked", "checked" }));
    QCOMPARE(standBys, way == u"Log Out" ? 2 : 1);
    QCOMPARE(db.messageTexts(),
        way == u"Log Out" ? QStringList { LockedScreen::closingQuestion(Ui::unsavedEntryQuestion(),
            QStringLiteral("Reyes, Ana M. (RAD01)"), QStringLiteral("X-RAY Result Entry")) }
                          : QStringList());
    QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("RAD01"));
    QVERIFY(!main.findChild<QAction *>(QStringLiteral("mnuLock"))->isChecked());
    for (const char *timer : { "tmrIdle", "tmrTimer", "tmrNotice", "tmrAppointment" })
        QVERIFY2(main.findChild<QTimer *>(QLatin1String(timer))->isActive(), timer);
    // The next idle time locks again.
    SessionLock::idleUntilLocked(main);
    QCOMPARE(standBys, way == u"Log Out" ? 3 : 2);
    QVERIFY(entry && entry->isVisible());
    delete entry.data();
}

// Whether the image shows one colour alone: nothing is readable in it.
bool oneColour(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
        }
    }
    return !image.isNull();
}

// What keeps the stand-by from standing over covers of every screen whole, in one colour and kept
// above the program's other windows, with `under` still shown beneath them; empty when nothing.
QString notCoveredWhole(const frmStandBy &standBy, const QWidget &under)
{
    QWidgetList covers;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"lockCover" && w->isVisible())
            covers << w;
    }
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (!under.isVisible())
        return QStringLiteral("the window under the covers is hidden");
    if (!covers.contains(standBy.parentWidget()))
        return QStringLiteral("the stand-by stands on no cover");
    if (covers.size() != screens.size())
        return QStringLiteral("%1 covers for %2 screens").arg(covers.size()).arg(screens.size());
    for (const QScreen *screen : screens) {
        const bool whole = std::any_of(covers.cbegin(), covers.cend(), [screen](QWidget *cover) {
            return cover->geometry() == screen->geometry()
                && cover->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
                && oneColour(cover->grab().toImage());
        });
        if (!whole)
            return QStringLiteral("no cover hides the screen %1 whole in one colour").arg(screen->name());
    }
    return {};
}

void TestSessionLock::unlockGivesTheKeyboardBackToTheUsersWindow_data()
{
    QTest::addColumn<bool>("boxGone"); // the user was in a box over the result, closed while locked
    QTest::addColumn<bool>("desktop"); // on an X display with a window manager, which stacks the windows
    QTest::newRow("in the result") << false << false;
    QTest::newRow("in a box over it, closed while locked") << true << false;
    QTest::newRow("in a preview over it, on a desktop with a window manager") << false << true;
}

// While locked, opaque covers over every screen hide the program's windows, which stay shown under
// them. After Unlock the window the user was in, not the main window, has the keyboard; when that
// was a box that has gone meanwhile (a notice the colleague's Log Out closed before the question
// about the user's work was answered No), the window it stood over has it.
void TestSessionLock::unlockGivesTheKeyboardBackToTheUsersWindow()
{
    QFETCH(bool, boxGone);
    QFETCH(bool, desktop);
    if (desktop && XDesktop::onOwnDisplay(SessionLock::OnDisplay)) {
        unlockOnDesktop();
        return;
    }
    if (desktop) {
        RUN_ON_X_DESKTOP("TestSessionLock", SessionLock::OnDisplay);
        return;
    }
    TestDb db;
    frmMain main;
    SessionLock::startSession(db, main, QStringLiteral("RAD01"));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QPointer<frmResultEntry> entry = SessionLock::openResult(main, SessionLock::oldestWaitingRequest(db));
    QVERIFY(entry);
    entry->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(entry));
    QTextEdit *text = entry->txtInterpretation();
    text->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), text);
    QPointer<QDialog> box;
    if (boxGone) {
        box = new QDialog(entry);
        box->show();
        box->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), box.data());
    }
    QString uncovered = QStringLiteral("the stand-by was not shown");
    db.answerLogIn(QStringLiteral("RAD01"), [&](QDialog *d) {
        auto *standBy = qobject_cast<frmStandBy *>(d);
        if (!standBy)
            return int(QDialog::Rejected);
        standBy->show();
        // A loaded machine may take its time over the first paint.
        if (!QTest::qWaitForWindowExposed(standBy, 30000))
            return -1;
        uncovered = entry ? notCoveredWhole(*standBy, *entry) : QStringLiteral("the result window is gone");
        if (box) {
            // Gone as a notice goes, with the stand-by shown again in front of the covers.
            delete box.data();
            standBy->activateWindow();
            if (!QTest::qWaitFor([standBy] { return QApplication::activeWindow() == standBy; }))
                return -1;
        }
        standBy->cmdOK_Click();
        // As a window manager does, the keyboard goes to the stand-by's owner as it closes, and to
        // the main window when that goes.
        standBy->parentWidget()->activateWindow();
        main.activateWindow();
        return standBy->result();
    });
    main.findChild<QAction *>(QStringLiteral("mnuLock"))->trigger();
    // A window manager may give the main window the keyboard again once the covers have gone.
    main.activateWindow();
    QVERIFY2(uncovered.isEmpty(), qPrintable(uncovered));
    QTRY_COMPARE(QApplication::activeWindow(), entry.data());
    QTRY_COMPARE(QApplication::focusWidget(), text);
    delete entry.data();
}

// How the window manager stacks `lower` and `upper`: empty when `upper` stands above `lower`.
QString notAbove(const QWidget &lower, const QWidget &upper)
{
    const QList<WId> stacking = XDesktop::stacking();
    const qsizetype below = stacking.indexOf(lower.winId());
    const qsizetype above = stacking.indexOf(upper.winId());
    if (below >= 0 && above > below)
        return {};
    return QStringLiteral("\"%1\" does not stand above \"%2\" (%3 and %4 of %5)")
        .arg(upper.windowTitle(), lower.windowTitle())
        .arg(above)
        .arg(below)
        .arg(stacking.size());
}

// What keeps `window` from having the keyboard, as the program and the window manager see it; empty
// when nothing.
QString notActive(const QWidget &window)
{
    if (QApplication::activeWindow() != &window)
        return QStringLiteral("the program's active window is %1")
            .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                              : QStringLiteral("none"));
    if (XDesktop::activeWindow() != window.winId())
        return QStringLiteral("the window manager's active window is %1")
            .arg(XDesktop::activeWindow(), 0, 16);
    return {};
}

// The user types a result and opens its preview, which, as the program's report preview, has no
// owner and waits as a modal window does; the workstation locks. At the stand-by a colleague switches
// to the main window (a task bar, Alt+Tab), which the window manager raises over the preview under
// the covers, and the user unlocks. The preview is back on top with the keyboard, and closed, leaves
// the user in the result, with its text, stacked over the main window: left to itself, the window
// manager hands the keyboard to the main window it raised last.
void TestSessionLock::unlockOnDesktop()
{
    // How long a window may take to show and be handed the keyboard on a machine busy with other tests.
    constexpr int ShowsMs = 90000;
    TestDb db;
    frmMain main;
    SessionLock::startSession(db, main, QStringLiteral("RAD01"));
    main.show();
    // The window manager frames the windows it manages.
    QTRY_VERIFY_WITH_TIMEOUT(main.windowHandle() && main.windowHandle()->frameMargins().top() > 0, ShowsMs);
    const QPointer<frmResultEntry> entry
        = SessionLock::openResult(main, SessionLock::oldestWaitingRequest(db));
    QVERIFY(entry);
    const QString typed = QStringLiteral("No active disease in the chest.");
    SessionLock::writeResult(*entry, typed);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), entry.data(), ShowsMs);
    QDialog preview;
    preview.setWindowTitle(QStringLiteral("Report Preview"));
    QString failed = QStringLiteral("the preview was not shown");
    QString notRaised;
    int standBys = 0;
    // Each modal window shows as its own loop would show it, and is answered once the test is done in it.
    const auto shown = [&](QDialog *d) {
        d->setWindowModality(Qt::ApplicationModal);
        d->show();
        return QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }, ShowsMs);
    };
    db.answerLogIn(QStringLiteral("RAD01"), [&](QDialog *d) {
        if (auto *standBy = qobject_cast<frmStandBy *>(d)) {
            ++standBys;
            if (!shown(standBy))
                return -1;
            // As a task bar or Alt+Tab asks the window manager.
            if (!XDesktop::xdotool({ QStringLiteral("windowactivate"), QString::number(main.winId()) })
                || !QTest::qWaitFor([&] { return notAbove(preview, main).isEmpty(); }, ShowsMs)) {
                notRaised = QStringLiteral("while locked ") + notAbove(preview, main);
                return -1;
            }
            standBy->cmdOK_Click();
            return standBy->result();
        }
        if (d != &preview)
            return int(QDialog::Rejected);
        if (!shown(&preview)) {
            failed = QStringLiteral("the preview never had the keyboard");
            return int(QDialog::Rejected);
        }
        main.findChild<QAction *>(QStringLiteral("mnuLock"))->trigger();
        if (standBys != 1)
            failed = QStringLiteral("%1 stand-bys").arg(standBys);
        else if (!QTest::qWaitFor([&] { return notActive(preview).isEmpty(); }, ShowsMs))
            failed = QStringLiteral("after Unlock ") + notActive(preview);
        else if (!QTest::qWaitFor([&] { return notAbove(*entry, preview).isEmpty(); }, ShowsMs))
            failed = QStringLiteral("after Unlock ") + notAbove(*entry, preview);
        else
            failed.clear();
        preview.reject();
        return int(QDialog::Rejected);
    });
    Ui::ShowModal(&preview);
    QVERIFY2(notRaised.isEmpty(), qPrintable(notRaised));
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(entry);
    QString notBack;
    QVERIFY2(QTest::qWaitFor([&] { return (notBack = notActive(*entry)).isEmpty(); }, ShowsMs),
        qPrintable(notBack));
    QCOMPARE(entry->txtInterpretation()->toPlainText(), typed);
    QVERIFY2(QTest::qWaitFor([&] { return (notBack = notAbove(main, *entry)).isEmpty(); }, ShowsMs),
        qPrintable(notBack));
    delete entry.data();
}

namespace SessionLock {

// A window of the user's, open and typed into, with the question it asks before it lets the entry go.
struct TypedWindow
{
    QPointer<QWidget> window;
    QString question;
};

TypedWindow openTypedInto(TestDb &db, frmMain &main, const QString &which)
{
    if (which == u"result") {
        const QPointer<frmResultEntry> w = openResult(main, oldestWaitingRequest(db));
        if (w)
            writeResult(*w, QStringLiteral("No active disease in the chest."));
        return { w.data(), Ui::unsavedEntryQuestion() };
    }
    if (which == u"film types") {
        QWidget *w = Windows::show(QStringLiteral("frmBuildFilms"), {}, &main);
        w->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->click();
        w->findChild<QLineEdit *>(QStringLiteral("txtDescription"))->setText(QStringLiteral("DRY FILM 8X10"));
        return { w, QStringLiteral("Abandon current entry?") };
    }
    auto *w = qobject_cast<frmWalkInUpdate *>(Windows::show(QStringLiteral("frmWalkInUpdate"), {}, &main));
    w->box(QStringLiteral("txtSearch"))->setText(QStringLiteral("RAMOS"));
    w->Search();
    RowsView::setCurrentRow(w->grid(), 0);
    w->cmdEdit_Click();
    w->box(QStringLiteral("txtFirstName"))->setText(QStringLiteral("LEAH"));
    return { w, QStringLiteral("Current entry will not be saved! Do you want to continue?") };
}

} // namespace SessionLock

void TestSessionLock::aWindowsQuestionAtTheStandByStaysOnTheCover_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("button");
    for (const char *button : { "Log Out", "Exit Program" }) {
        QTest::addRow("result typed into, %s", button) << "result"
                                                       << "X-RAY Result Entry" << button;
        QTest::addRow("film types typed into, %s", button) << "film types"
                                                           << "Films Build File" << button;
        QTest::addRow("walk-in update typed into, %s", button) << "walk-in update"
                                                               << "Walk-In Master File" << button;
    }
}

// A window typed into asks at the colleague's Log Out or Exit Program, whatever way it asks: the
// question names the window by its kind and the locked user, No takes Enter, and the window is not
// brought over the cover for it. After No the stand-by comes back over covers that hide every
// window, and Unlock finds the window as it was left.
void TestSessionLock::aWindowsQuestionAtTheStandByStaysOnTheCover()
{
    QFETCH(QString, window);
    QFETCH(QString, kind);
    QFETCH(QString, button);
    const QString user = window == u"result" ? QStringLiteral("RAD01") : QStringLiteral("CLERK01");
    TestDb db;
    frmMain main;
    SessionLock::startSession(db, main, user);
    main.show();
    const SessionLock::TypedWindow typed = SessionLock::openTypedInto(db, main, window);
    QVERIFY(typed.window);
    const QString title = typed.window->windowTitle();
    main.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &main);
    QStringList raised;
    db.recordMessages([&](const Ui::MsgBoxCall &) {
        if (!Ui::covered() || QApplication::activeWindow() == typed.window)
            raised << QStringLiteral("asked over the window, not the cover");
        return int(Ui::No);
    });
    int standBys = 0;
    QString uncovered;
    db.answerLogIn(user, [&](QDialog *d) {
        auto *standBy = qobject_cast<frmStandBy *>(d);
        if (!standBy)
            return int(QDialog::Rejected);
        if (++standBys == 1)
            return SessionLock::Desk::press(*standBy, button);
        standBy->show();
        if (!QTest::qWaitForWindowExposed(standBy, 30000))
            return -1;
        uncovered = notCoveredWhole(*standBy, *typed.window);
        return SessionLock::Desk::press(*standBy, QStringLiteral("Unlock"));
    });
    main.findChild<QAction *>(QStringLiteral("mnuLock"))->trigger();
    QCOMPARE(standBys, 2);
    QVERIFY2(uncovered.isEmpty(), qPrintable(uncovered));
    QCOMPARE(raised, QStringList());
    const QString whose = user == u"RAD01" ? QStringLiteral("Reyes, Ana M. (RAD01)")
                                           : QStringLiteral("Santos, Clara M. (CLERK01)");
    QCOMPARE(db.messageTexts(), QStringList { LockedScreen::closingQuestion(typed.question, whose, kind) });
    QCOMPARE(db.messages().constFirst().style, Ui::Question | Ui::YesNo | Ui::DefaultButton2);
    QCOMPARE(db.messages().constFirst().title, Ui::appTitle());
    QVERIFY(typed.window && typed.window->isVisible());
    QCOMPARE(typed.window->windowTitle(), title);
    QCOMPARE(G().gCurrentUser->employeecode(), user);
    QVERIFY(!main.ended());
    delete typed.window.data();
}

void TestSessionLock::noTitleNamesAPatientWhileLocked_data()
{
    QTest::addColumn<bool>("retitled"); // the result's title changes while locked
    QTest::newRow("title kept") << false;
    QTest::newRow("title changed while locked") << true;
}

// While locked, every window of the program carries the program's title, as the window list, the
// task bar and Alt+Tab read it: none names the patient of the result left open. At Unlock each has
// its own again, the last one it was given.
void TestSessionLock::noTitleNamesAPatientWhileLocked()
{
    QFETCH(bool, retitled);
    TestDb db;
    frmMain main;
    SessionLock::startSession(db, main, QStringLiteral("RAD01"));
    main.show();
    const QPointer<frmResultEntry> entry
        = SessionLock::openResult(main, SessionLock::oldestWaitingRequest(db));
    QVERIFY(entry);
    QVERIFY(QTest::qWaitForWindowExposed(entry));
    const QString mainTitle = main.windowTitle();
    const QString own = entry->windowTitle();
    const QString patient = own.section(QStringLiteral(" - ["), 0, 0).trimmed();
    QVERIFY2(!patient.isEmpty() && own != patient, qPrintable(own));
    const QString other = QStringLiteral("VILLANUEVA, CARMEN LIM - [X-RAY Result Entry]");
    QStringList named;
    db.answerLogIn(QStringLiteral("RAD01"), [&](QDialog *d) {
        auto *standBy = qobject_cast<frmStandBy *>(d);
        if (!standBy)
            return int(QDialog::Rejected);
        standBy->show();
        if (retitled)
            entry->setWindowTitle(other);
        const QString surname = patient.section(u',', 0, 0);
        for (const QWidget *w : QApplication::topLevelWidgets()) {
            if (w->windowTitle().contains(surname) || w->windowTitle().contains(u"VILLANUEVA"))
                named << w->objectName() + QStringLiteral(": ") + w->windowTitle();
        }
        for (const QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->title().contains(surname) || w->title().contains(u"VILLANUEVA"))
                named << w->objectName() + QStringLiteral(": ") + w->title();
        }
        // The program names itself one way on every window a window list shows, the covers too.
        for (const QWindow *w : QGuiApplication::topLevelWindows()) {
            if (w->isVisible() && w->title() != Ui::appTitle())
                named << w->objectName() + QStringLiteral(" is titled ") + w->title();
        }
        return SessionLock::Desk::press(*standBy, QStringLiteral("Unlock"));
    });
    main.findChild<QAction *>(QStringLiteral("mnuLock"))->trigger();
    QCOMPARE(named, QStringList());
    QCOMPARE(entry->windowTitle(), retitled ? other : own);
    QCOMPARE(entry->windowHandle()->title(), entry->windowTitle());
    QCOMPARE(main.windowTitle(), mainTitle);
    delete entry.data();
}

void TestSessionLock::aPressGoingOnAfterItsNoticeActsForTheLockedUser_data()
{
    QTest::addColumn<QString>("next"); // what the press does after its notice
    QTest::newRow("asks a question") << "question";
    QTest::newRow("opens a preview") << "preview";
    QTest::newRow("tells another notice") << "notice";
}

// A notice open when the idle lock falls and the colleague logs out closes first, and the press it
// ended goes on for the locked user. What it asks then is that user's work: the question in its own
// words, headed by whose work and which window, with No as the default; its work is saved, so
// nothing calls it unsaved, and No does not keep the program locked, so nothing says so. Nothing else
// it shows stands on the cover: a window (a preview naming a patient) is answered as closed unread,
// and a notice as read, and the session ends once the press has returned, with no one to close it.
void TestSessionLock::aPressGoingOnAfterItsNoticeActsForTheLockedUser()
{
    QFETCH(QString, next);
    TestDb db;
    frmMain main;
    SessionLock::startSession(db, main, QStringLiteral("RAD01"));
    main.show();
    QDialog window(&main);
    Ui::setKind(&window, QStringLiteral("Film Loans"));
    QDialog preview;
    preview.setObjectName(QStringLiteral("frmReport"));
    preview.setWindowTitle(QStringLiteral("DELA CRUZ, JUAN - Film Loan Slip"));
    Ui::markOnlyRead(&preview);
    auto *save = new QPushButton(QStringLiteral("Save"), &window);
    std::optional<int> answered;
    connect(save, &QPushButton::clicked, &window, [&] {
        Ui::MsgBox(QStringLiteral("The loan has been saved."), Ui::Information);
        if (next == u"question")
            answered = Ui::MsgBox(QStringLiteral("Print its slip now?"), Ui::Question | Ui::YesNo);
        else if (next == u"preview")
            answered = Ui::ShowModal(&preview);
        else
            answered
                = Ui::MsgBox(QStringLiteral("The slip of DELA CRUZ, JUAN was printed."), Ui::Information);
    });
    window.show();
    window.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    main.noteInput();
    db.recordMessages([&](const Ui::MsgBoxCall &call) {
        if (call.text == u"The loan has been saved.")
            SessionLock::idleUntilLocked(main);
        return call.buttons() == Ui::OKOnly ? int(Ui::OK) : int(Ui::No);
    });
    QStringList shown;
    db.answerLogIn(QStringLiteral("TECH01"), [&](QDialog *d) {
        if (auto *standBy = qobject_cast<frmStandBy *>(d))
            return SessionLock::Desk::press(*standBy, QStringLiteral("Log Out"));
        shown << d->windowTitle();
        return int(QDialog::Accepted);
    });
    save->click();
    QTRY_COMPARE_WITH_TIMEOUT(G().gCurrentUser->employeecode(), QStringLiteral("TECH01"), 30000);
    QVERIFY(!window.isVisible());
    QCOMPARE(shown, QStringList());
    QVERIFY(!preview.isVisible());
    QStringList expected { QStringLiteral("The loan has been saved.") };
    if (next == u"question") {
        QCOMPARE(answered, std::optional<int>(Ui::No));
        expected << LockedScreen::pressQuestion(QStringLiteral("Print its slip now?"),
            QStringLiteral("Reyes, Ana M. (RAD01)"), QStringLiteral("Film Loans"));
        QCOMPARE(expected.last(),
            QStringLiteral(
                "The work of Reyes, Ana M. (RAD01) in \"Film Loans\" asks:\n\nPrint its slip now?"));
    } else {
        QCOMPARE(answered, std::optional<int>(next == u"preview" ? int(QDialog::Rejected) : int(Ui::OK)));
    }
    QCOMPARE(db.messageTexts(), expected);
    for (const QString &text : db.messageTexts()) {
        QVERIFY2(!text.contains(u"not saved") && !text.contains(u"stays locked"), qPrintable(text));
        QVERIFY2(!text.contains(u"DELA CRUZ"), qPrintable(text));
    }
    if (next == u"question") {
        QCOMPARE(db.messages().at(1).style, Ui::Question | Ui::YesNo | Ui::DefaultButton2);
        QCOMPARE(db.messages().at(1).title, Ui::appTitle());
    }
}

void TestSessionLock::theQuestionBeforeLeavingNamesThePagesStillPrinting_data()
{
    QTest::addColumn<QString>("way");
    for (const char *way : { "Exit Program", "File Exit", "close box", "Log Off", "stand-by's Log Out",
             "stand-by's Exit Program", "stand-by's Log Out over a waiting question" })
        QTest::newRow(way) << QString::fromLatin1(way);
}

// A page still printing when the session or the program would end is named once, in the question
// asked before, whose No (the default) keeps the session as it was. At the stand-by the question
// is the colleague's: it counts the locked user's pages by kind, and names no request, hospital
// number or spool file.
void TestSessionLock::theQuestionBeforeLeavingNamesThePagesStillPrinting()
{
    QFETCH(QString, way);
    TestDb db;
    frmMain main;
    SessionLock::startSession(db, main, QStringLiteral("RAD01"));
    const QString named = QStringLiteral("\"Radiology Report\" of request 123, hospital number 456");
    LeavingWork::setPagesInPrint([named] {
        PrintJobs::Job job;
        job.title = QStringLiteral("Radiology Report");
        job.named = named;
        job.kept = QStringLiteral("/spool/Radiology_Report.pdf");
        job.marked = QStringLiteral("its release");
        return LeavingWork::Pages { job };
    });
    const bool atTheCover = way.startsWith(u"stand-by");
    const QString page = atTheCover ? QStringLiteral("\"Radiology Report\", 1 page: ") : named;
    const QString waiting = QStringLiteral("A question of the user's work?");
    db.recordMessages([&](const Ui::MsgBoxCall &call) {
        if (call.text == waiting)
            SessionLock::idleUntilLocked(main);
        return int(Ui::No);
    });
    int standBys = 0;
    Ui::setModalResponder([&](QDialog *d) {
        if (!qobject_cast<frmStandBy *>(d))
            return int(QDialog::Rejected);
        if (++standBys > 1)
            return int(frmStandBy::Unlocked);
        return int(way.endsWith(u"Exit Program") ? frmStandBy::ExitProgram : frmStandBy::LogOut);
    });
    main.noteInput();
    if (way == u"Exit Program")
        main.cmdExit_Click();
    else if (way == u"File Exit")
        main.mnuExit_Click();
    else if (way == u"close box")
        main.close();
    else if (way == u"Log Off")
        main.cmdLogOff_Click();
    else if (way.endsWith(u"waiting question"))
        Ui::MsgBox(waiting, Ui::YesNo);
    else
        SessionLock::idleUntilLocked(main);
    QList<Ui::MsgBoxCall> naming;
    for (const Ui::MsgBoxCall &call : db.messages()) {
        if (call.text.contains(page))
            naming << call;
        if (atTheCover) {
            QVERIFY2(!call.text.contains(u"request 123") && !call.text.contains(u"456")
                    && !call.text.contains(u"/spool/"),
                qPrintable(call.text));
        }
    }
    QCOMPARE(naming.size(), 1);
    QCOMPARE(naming.first().style, Ui::YesNo | Ui::Question | Ui::DefaultButton2);
    QCOMPARE(standBys, way.startsWith(u"stand-by") ? 2 : 0);
    QVERIFY(!main.ended());
    QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("RAD01"));
    QVERIFY(SessionLock::logInRows(db).isNull(0, u"LogOutDate"));
}

// Each key of the log-in box reaches one control: Alt+C cancels it.
void TestSessionLock::eachKeyOfTheLogInBoxReachesOneControl()
{
    LoginDialog login([](const QString &, const QString &) { return QString(); });
    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    QStringList keys;
    for (const QLabel *label : login.findChildren<QLabel *>())
        keys << label->text().section(u'&', 1).left(1).toLower();
    for (const QAbstractButton *button : login.findChildren<QAbstractButton *>())
        keys << button->text().section(u'&', 1).left(1).toLower();
    keys.removeAll(QString());
    QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
    QTest::keyClick(&login, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!login.isVisible());
    QCOMPARE(login.result(), int(QDialog::Rejected));
}

// The idle count reads "1,200" whatever the workstation's locale, as every count the program shows.
void TestSessionLock::theIdleCountHasOneFormInEveryLocale()
{
    TestDb db;
    frmMain main;
    SessionLock::startSession(db, main, QStringLiteral("CLERK01"));
    Ui::setModalResponder([](QDialog *d) {
        return qobject_cast<frmStandBy *>(d) ? int(frmStandBy::Unlocked) : int(QDialog::Rejected);
    });
    G().gIdleLockMinutes = QStringLiteral("20");
    auto *caption = main.findChild<QLabel *>(QStringLiteral("lblCaption"));
    for (const QLocale &locale : { QLocale(QLocale::German, QLocale::Germany),
             QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English, QLocale::UnitedStates) }) {
        QLocale::setDefault(locale);
        const QDateTime input = QDateTime::currentDateTime();
        Clock::setFixed(input);
        main.noteInput();
        Clock::setFixed(input.addSecs(1199));
        main.tmrIdle_Timer();
        QCOMPARE(caption->text(), QStringLiteral("1,199"));
    }
}

// Log Off, and another program's read of the embedded database holds the next log-in's first save
// (its row of the user log) while File Exit, queued before, comes in: the exit waits for the save,
// then ends the program cleanly with both log-in rows closed.
void TestSessionLock::aQueuedExitInTheLogInsWaitEndsTheProgramAfterIt()
{
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("On the server a reader holds nobody.");
    TestDb db;
    frmMain main;
    SessionLock::startSession(db, main, QStringLiteral("CLERK01"));
    SqlConnection::setLockWait(5000);
    const auto waitAsBefore = qScopeGuard([] { SqlConnection::setLockWait(0); });
    std::unique_ptr<HeldRead> other;
    QAction *exit = main.findChild<QAction *>(QStringLiteral("mnuExit"));
    Ui::setModalResponder([&](QDialog *dialog) {
        auto *login = qobject_cast<LoginDialog *>(dialog);
        if (!login)
            return int(QDialog::Rejected);
        login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(QStringLiteral("RAD01"));
        login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
        login->cmdOK_Click();
        other = std::make_unique<HeldRead>(db);
        other->endIn(1500);
        QMetaObject::invokeMethod(exit, &QAction::trigger, Qt::QueuedConnection);
        return login->result();
    });
    const WaitLineRecorder line;
    main.cmdLogOff_Click();
    QVERIFY(other && other->holds());
    QVERIFY2(!line.texts().isEmpty(), "the log-in did not wait");
    QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("RAD01"));
    QVERIFY(!main.ended());
    QTRY_VERIFY(main.ended());
    QCOMPARE(db.messageTexts(), QStringList());
    const Rows rows = SessionLock::logInRows(db);
    QCOMPARE(rows.count(), 2);
    QCOMPARE(rows.text(1, u"EmployeeID"), QStringLiteral("RAD01"));
    for (int r = 0; r < rows.count(); ++r)
        QVERIFY2(!rows.isNull(r, u"LogOutDate"), qPrintable(rows.text(r, u"EmployeeID")));
}

// The connection lost while a box is open: the minute's checks that run meanwhile say nothing over
// it, nor after it; what they tell otherwise has the program's error icon and title.
void TestSessionLock::theChecksStaySilentWhileABoxIsOpen()
{
    TestDb db;
    frmMain main;
    SessionLock::startSession(db, main, QStringLiteral("CLERK01"));
    const QString asked = QStringLiteral("A question of the user's work?");
    db.recordMessages([&](const Ui::MsgBoxCall &call) {
        if (call.text == asked) {
            db.loseConnection(G().gCurrentUser->SQLConnection());
            main.CheckTimers();
            main.tmrAppointment_Timer();
        }
        return int(Ui::OK);
    });
    Ui::MsgBox(asked, Ui::OKOnly);
    main.CheckTimers();
    QCOMPARE(db.messageTexts(), QStringList { asked });

    db.answerLogIn(QStringLiteral("CLERK01"));
    main.cmdLogOff_Click();
    QVERIFY(db.loseConnection(G().gCurrentUser->SQLConnection()));
    main.CheckTimers();
    QCOMPARE(db.messageTexts().size(), 2);
    QCOMPARE(db.messages().last().style, int(Ui::Critical));
    QCOMPARE(db.messages().last().title, Ui::appTitle());
}

// The results list's search that meets a lost connection tells it with the program's error icon and
// title, as every other action does.
void TestSessionLock::theResultsListTellsALostConnectionAsEveryActionDoes()
{
    TestDb db;
    frmMain main;
    SessionLock::startSession(db, main, QStringLiteral("RAD01"));
    main.findChild<QPushButton *>(QStringLiteral("cmdMain0"))->click();
    QPointer<frmStatusPatientList> list = frmStatusPatientList::instance();
    QVERIFY(list);
    QVERIFY(db.loseConnection(G().gCurrentUser->SQLConnection()));
    const qsizetype before = db.messages().size();
    list->Search();
    QCOMPARE(db.messageTexts().mid(before),
        QStringList { QStringLiteral("The connection to the database was lost, and nothing was read. Log Off "
                                     "and log in again to reconnect.") });
    QCOMPARE(db.messages().last().style, int(Ui::Critical));
    QCOMPARE(db.messages().last().title, Ui::appTitle());
    delete list.data();
}

QTEST_MAIN(TestSessionLock)
#include "tst_sessionlock.moc"
