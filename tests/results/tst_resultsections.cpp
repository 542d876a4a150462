/*
 * Drives the program's result entry windows against a test database and checks which section's
 * settings, counters and lists count when a window belongs to one section and the program stands
 * in another. A test logs in, opens a waiting request of one section, often makes CT current
 * afterwards, presses buttons by object name, and then compares message texts, stored rows and
 * G().gRevenueID. Dialogs and message boxes are answered by callbacks, which have to be installed
 * before the press that raises them. The log-in, the globals and the modal responder are shared
 * state, so the order of steps inside each test matters. Later tests change the section's setup in
 * the database between the opening of a window and its press.
 */
#include "WindowFixture.h"

#include "AppWindows.h"
#include "Components.h"
#include "DemoResultEntry.h"
#include "LoginDialog.h"
#include "MonitoringModel.h"
#include "ResultEditor.h"
#include "ResultTestData.h"
#include "SetupSettings.h"
#include "frmMain.h"
#include "frmResultEntry.h"
#include "frmSetup.h"
#include "frmStatusPatientList.h"

#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>

using namespace WindowFixture;

namespace {

// These codes serve as RevenueID in the database and as the text of a section option, so the same
// value fills a query and finds the button in pickSection.
const QString XRay = QStringLiteral("XR");
const QString Ct = QStringLiteral("CT");

// Makes the section current as the monitoring list does before it opens a result.
bool makeCurrent(const QString &revenueId)
{
    // The settings are loaded only after the switch has succeeded; a failure of either step gives
    // false, which the tests take as a broken setup.
    return StoredProcs::SwitchDepartment(revenueId) && StoredProcs::LoadDepartmentSettings(revenueId);
}

// Opens the section's waiting result as the monitoring list does, then another window makes CT the
// program's section.
QPointer<frmResultEntry> openBesideCt(TestDb &db, const QString &revenueId)
{
    const QString request = ResultTestData::waitingRequest(db, revenueId);
    // The result's own section has to be current while its window opens, and CT is made current
    // only afterwards. Reversed, the window and the program would not end up in different
    // sections, which is the state the callers need.
    if (!makeCurrent(revenueId))
        return {};
    // The pointer is a QPointer because a press may close and delete the window; it then turns
    // null instead of dangling, so callers can test it after a click.
    const QPointer<frmResultEntry> w
        = qobject_cast<frmResultEntry *>(Windows::show(QStringLiteral("frmResultEntry"),
            { { QStringLiteral("Requestnum"), request }, { QStringLiteral("RevenueID"), revenueId } }));
    // A failed opening or a failed switch gives a null pointer, so callers check the result before
    // they use it.
    if (!w || !makeCurrent(Ct))
        return {};
    return w;
}

void click(QWidget &window, const char *button)
{
    // QAbstractButton::click() emits its signals before it returns and does nothing on a disabled
    // button, so a press that was not allowed shows up only as a missing effect in the checks that
    // follow.
    child<QPushButton>(window, QLatin1String(button))->click();
}

// Picks the option of that code in a window with section options, as the user clicks it.
bool pickSection(QWidget *window, const QString &code)
{
    // Matches the object name's prefix together with the shown code, so another radio button with
    // the same text is not taken. isHidden() tells whether the option itself was hidden;
    // isVisible() would also be false while the window around it is not shown yet. False means
    // that no such option was there to click.
    for (QRadioButton *option : window->findChildren<QRadioButton *>()) {
        if (option->objectName().startsWith(QLatin1String("optDepartment")) && option->text() == code
            && !option->isHidden()) {
            option->click();
            return true;
        }
    }
    return false;
}

// The window of that name the program shows beside the others.
QDialog *shownDialog(const QString &name)
{
    // A window closed earlier may still exist under the same name, so hidden ones are passed over.
    // The result is null when nothing visible has the name, and also when the visible widget is
    // not a dialog.
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<QDialog *>(w);
    }
    return nullptr;
}

QString stored(TestDb &db, const char *column, const QString &request)
{
    // A column name cannot be bound as a parameter, so it is put into the statement's text, while
    // the request number is bound as a number.
    return db.connection()
        .scalar(QStringLiteral("SELECT %1 FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?")
                    .arg(QLatin1String(column)),
            { request.toLongLong() })
        .toString();
}

QString today(TestDb &db)
{
    // The day is taken from the database server's clock and not from the machine running the test,
    // so a row inserted with it is dated today by the server even where the two clocks differ. The
    // time of day is fixed.
    return db.connection().serverNow().date().toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(" 09:00:00");
}

// The administrator saves the section's settings in the department setup at another workstation:
// the setup's own values, changed by `change`, written on a connection of its own.
void saveSetupElsewhere(
    TestDb &db, const QString &revenueId, const std::function<void(SetupSettings &)> &change)
{
    // A connection of its own, so the change reaches an open result window through the database
    // and not through the connection that window works with.
    const SqlConnection other = db.open();
    SetupSettings setup;
    // The loaded values go into a local Globals, not into G(). Loading into G() would hand the
    // running program the setup and blur the point of the tests that use this helper.
    Globals shown;
    setup.load(other.callProc(QStringLiteral("RADIOLOGY..Sp_RadioSetup"), { QStringLiteral("1"), revenueId }),
        shown);
    // The change is applied between reading and writing back: the values it does not touch are
    // written as they were read, so a test tightens one rule and leaves the others of the section
    // as they stood.
    change(setup);
    other.callProc(QStringLiteral("RADIOLOGY..Sp_RadioSetup"),
        setup.writeValues(revenueId, QStringLiteral("ADMIN01"), shown.gCancelRequestByStatus));
}

// The result rows as stored, every column.
QList<QVariantList> storedRows(TestDb &db, const QString &request)
{
    // Taken before and after a press and compared as a whole, so a change in any column, as well
    // as an added or removed row, makes the test fail.
    return db.connection()
        .query(QStringLiteral("SELECT * FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?"),
            { request.toLongLong() })
        .data();
}

// Each value names the one rule a data row tightens; the switch in the test turns it into a change
// of one setup control.
enum class Tightened { Proof, Administrator, RadiologistOnly, SameUser, EditLimit, Reason };

} // namespace

// Needed because QTest columns carry their values in a QVariant. The macro has to stand at global
// scope, so it follows the closing of the unnamed namespace.
Q_DECLARE_METATYPE(Tightened)

// A result entry window keeps its own section while the program's is another: what the user picks
// in a window it opens stands, the main window's checks that come meanwhile read the program's own
// section, its file numbers are its section's, and a proof the setup asks from then on is asked.
class TestResultSections : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, since the tests open their windows by name through
    // Windows::show.
    void initTestCase() { registerProgramWindows(); }
    void cleanup()
    {
        // QTest calls cleanup after each data row as well. The responders capture the test's local
        // variables by reference, so one left in place would reach into a finished function at the
        // next dialog.
        Ui::setModalResponder({});
        // The dialogs are collected first and deleted afterwards. Deleting one may delete another
        // that it owns; the QPointer is null by then, and deleting null does nothing.
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                open << w;
        }
        for (const QPointer<QWidget> &w : open)
            delete w.data();
    }
    void fileNumbersAreTheResultsSection();
    void aPickedSectionStands_data();
    void aPickedSectionStands();
    void aCheckWhileAPressWaitsReadsTheProgramsSection_data();
    void aCheckWhileAPressWaitsReadsTheProgramsSection();
    void theListReadAgainAfterASaveShowsTheProgramsSection();
    void aProofTightenedInTheSetupIsAsked_data();
    void aProofTightenedInTheSetupIsAsked();
    void aRuleTightenedAtAnotherWorkstationHoldsAtThePress_data();
    void aRuleTightenedAtAnotherWorkstationHoldsAtThePress();
    void anEditLimitLoweredWhileTheReasonIsTypedHoldsAtItsSave();
};

// With an X-ray result open and CT made current by another window, "*New" proposes the X-ray
// counter's next number and Save stores it as the patient's X-ray number, moving that counter.
void TestResultSections::fileNumbersAreTheResultsSection()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    const SqlConnection &c = db.connection();
    // Both counters start at the same number with different prefixes, so the proposed text tells
    // which one was read: 40 leads to XR-41 from the X-ray counter and would lead to CT-41 from
    // the other.
    for (const auto &[section, prefix] : { std::pair { XRay, "XR-" }, std::pair { Ct, "CT-" } })
        c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET FileNumber = '40', FileNoPrefix = ? "
                                 "WHERE RevenueID = ?"),
            { QLatin1String(prefix), section });
    const QPointer<frmResultEntry> w = openBesideCt(db, XRay);
    QVERIFY(w);
    // Read while the window is open, because the number is needed after the save to find the
    // patient's row.
    const QString hospNum = ResultTestData::hospNumOf(db, w->Requestnum);

    click(*w, "CmdNewFileNo");
    QCOMPARE(child<QLineEdit>(*w, QStringLiteral("txtFileNo"))->text(), QStringLiteral("XR-41"));
    click(*w, "cmdOK");
    // The whole list is compared, so an extra message fails the test as much as a missing one.
    QCOMPARE(db.messageTexts(), QStringList { "File Number Saved!" });
    const Rows patient = c.query(
        QStringLiteral("SELECT XRayNum, CTNum FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"), { hospNum });
    QCOMPARE(patient.text(0, u"XRayNum"), QStringLiteral("XR-41"));
    // The CT number has to stay empty: a save that followed the program's section would have put
    // XR-41 in this column.
    QCOMPARE(patient.text(0, u"CTNum"), QString());
    const auto counter = [&c](const QString &section) {
        return c
            .scalar(QStringLiteral("SELECT FileNumber FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = ?"),
                { section })
            .toString();
    };
    // The save moves the X-ray counter from 40 to 41, while CT's stays at 40 and the program is
    // still in CT.
    QCOMPARE(counter(XRay), QStringLiteral("41"));
    QCOMPARE(counter(Ct), QStringLiteral("40"));
    QCOMPARE(G().gRevenueID, Ct);
}

void TestResultSections::aPickedSectionStands_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("picked");
    // Two windows by three sections make six rows. XR would fail if closing the window put CT
    // back, CT would fail if the result's section were left behind, and US would fail in both
    // cases.
    for (const char *window : { "frmResultHistory", "frmPrevious" }) {
        QTest::addRow("%s, the result's own section", window) << window << XRay;
        QTest::addRow("%s, the program's section", window) << window << Ct;
        QTest::addRow("%s, a third section", window) << window << "US";
    }
}

// Program in CT, an X-ray result open: the section picked in Result History or Previous Results,
// opened from the result, is the program's afterwards, whichever it is.
void TestResultSections::aPickedSectionStands()
{
    QFETCH(QString, window);
    QFETCH(QString, picked);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    // Written without a WHERE, so the value holds for each section's row, and before the result
    // window opens.
    db.connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET UnifiedSections = '1'"));
    G().gDraftHistory = true;
    const QPointer<frmResultEntry> w = openBesideCt(db, XRay);
    QVERIFY(w);
    bool done = false;
    // Called for each modal dialog the press raises, but it picks only in the window under test.
    // The dialog is then left with Rejected, so the pick has to stand although nothing was
    // accepted.
    Ui::setModalResponder([&](QDialog *dialog) {
        if (dialog->objectName() == window)
            done = pickSection(dialog, picked);
        return int(QDialog::Rejected);
    });
    // The press returns with done already true if the window was modal and the responder found the
    // option. Otherwise the window is looked for among the visible ones below.
    click(*w, window == QLatin1String("frmPrevious") ? "cmdPreviousresult" : "cmdDraftHistory");
    // A window shown beside the result is picked in once it is open.
    if (!done) {
        QDialog *shown = shownDialog(window);
        QVERIFY(shown);
        done = pickSection(shown, picked);
    }
    QVERIFY(done);
    QCOMPARE(G().gRevenueID, picked);
}

void TestResultSections::aCheckWhileAPressWaitsReadsTheProgramsSection_data()
{
    // The row names the timer whose tick is the check, the widget that check should reveal, and a
    // CT row that gives it something to find. Each insert has one placeholder, which the test
    // binds to today().
    QTest::addColumn<QString>("timer");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("insert");
    QTest::newRow("appointments") << "tmrAppointment"
                                  << "cmdAppoint"
                                  << "INSERT INTO RADIOLOGY.tbUltraAppointment (IdNum, RevenueID, "
                                     "AppointmentDate, Status) VALUES ('U1', 'CT', ?, NULL)";
    QTest::newRow("scheduled exams")
        << "tmrTimer"
        << "cmdScheduledRequests"
        << "INSERT INTO RADIOLOGY.tbRadioSchedule (IDNum, RevenueID, ScheduleDate, "
           "Status) VALUES ('S1', 'CT', ?, NULL)";
    QTest::newRow("request slips") << "tmrOPDComm"
                                   << "lblRequest"
                                   << "INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, RevenueID, "
                                      "RequestDate, Printed) VALUES ('O1', 'CT', ?, NULL)";
}

// The main window's minute check that comes while a press of an X-ray result waits in a box reads
// the program's section (CT, where the work waits, the print requests allowed), and the press goes
// on by the result's section.
void TestResultSections::aCheckWhileAPressWaitsReadsTheProgramsSection()
{
    QFETCH(QString, timer);
    QFETCH(QString, button);
    QFETCH(QString, insert);
    TestDb db;
    // The tables, the setup and the user's rights are changed before anyone logs in, so this test
    // opens a connection itself instead of using the one of a logged-in program.
    const SqlConnection c = db.open();
    // Emptied so that the single row inserted later is the only thing that can reveal the widget.
    for (const char *table : { "RADIOLOGY.tbRadioSchedule", "RADIOLOGY.tbUltraAppointment",
             "PATIENT_DATA.tbOPDCommunicationFile" })
        c.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    // Only CT allows the requests. A check that read the X-ray settings during the press would
    // therefore leave the request widget hidden.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET AllowOPDRequest = CASE WHEN RevenueID = 'CT' "
                             "THEN '1' ELSE '0' END"));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|40|37' WHERE "
                             "EmployeeID = 'RAD01'"));
    db.recordMessages();
    // The answer has to be ready before Form_Load, which raises the log-in; ended() below tells
    // whether the main window gave up.
    db.answerLogIn(QStringLiteral("RAD01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    // The window's timers are stopped so that no check runs before the box is up; the test starts
    // the one it needs inside the box.
    main.SetTimers(false);
    const QPointer<frmResultEntry> w = openBesideCt(db, XRay);
    QVERIFY(w);
    // Inserted after the main window has loaded and the result is open, so the widget is still
    // hidden here and its later appearance can be put down to the tick.
    c.execute(insert, { today(db) });
    QWidget *shown = main.findChild<QWidget *>(button);
    QVERIFY(shown && shown->isHidden());

    // Unsaved text makes the Close press ask first, and that question is the box the press waits
    // in.
    w->txtInterpretation()->setPlainText(QStringLiteral("Typed, not saved."));
    QString pressSection;
    db.recordMessages([&](const Ui::MsgBoxCall &) {
        auto *tick = main.findChild<QTimer *>(timer);
        // The program's own handler of the tick, connected first, has run once the spy hears it.
        QSignalSpy ticked(tick, &QTimer::timeout);
        // An interval of zero fires as soon as the spy's wait runs the event loop, so the test
        // does not sit through the timer's normal interval.
        tick->setInterval(0);
        tick->start();
        ticked.wait(60000);
        // Stopped at once, since a zero interval would keep firing for as long as events are
        // processed.
        tick->stop();
        // Read after the tick and still inside the press: it shows that the check put the result's
        // section back for the press to go on with.
        pressSection = G().gRevenueID;
        // No keeps the result open, which the last check of the test relies on.
        return int(Ui::No);
    });
    click(*w, "cmdClose");
    QVERIFY(!shown->isHidden());
    QCOMPARE(pressSection, XRay);
    QCOMPARE(G().gRevenueID, Ct);
    QVERIFY(w && w->isVisible());
}

// An X-ray result verified while CT is the program's section: the monitoring list, read again
// after the save, lists CT's requests.
void TestResultSections::theListReadAgainAfterASaveShowsTheProgramsSection()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    db.connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET UnifiedSections = '0'"));
    // CT gets a waiting request of its own, so the list has a row to show and an empty list cannot
    // pass.
    const QString ctRequest = ResultTestData::waitingRequest(db, Ct);
    UserRights().gRightVerify = true;
    const QPointer<frmResultEntry> w = openBesideCt(db, XRay);
    QVERIFY(w);
    const QString xrayRequest = w->Requestnum;
    frmStatusPatientList list;
    list.Form_Load();
    child<QCheckBox>(list, QStringLiteral("chkAllDates"))->setChecked(true);
    // The search goes on after the call that starts it. It has to end before the save, or its rows
    // could be taken for those of the reading that follows the save.
    QVERIFY(QTest::qWaitFor([&list] { return !list.isSearching(); }, 20000));

    w->txtInterpretation()->setPlainText(QStringLiteral("Normal chest."));
    click(*w, "cmdSaveVerify");
    // A closed window may be deleted or merely hidden, and both count. On failure the recorded
    // messages are printed, since they tell why the save was refused.
    QVERIFY2(!w || w->isHidden(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    QVERIFY(QTest::qWaitFor([&list] { return !list.isSearching(); }, 20000));
    QStringList listed;
    for (int r = 0; r < list.model()->rowCount(); ++r)
        listed << list.model()->cell(r, MonitoringModel::Accession);
    QVERIFY2(listed.contains(ctRequest), qPrintable(listed.join(QLatin1Char(' '))));
    // The verified X-ray request is the telling one: it would be listed if the reading had
    // followed the result's section.
    QVERIFY(!listed.contains(xrayRequest));
    QCOMPARE(G().gRevenueID, Ct);
}

void TestResultSections::aProofTightenedInTheSetupIsAsked_data()
{
    // The section current at the press is either the result's own or CT, and the question is
    // either refused or answered, which makes four rows.
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("given");
    QTest::newRow("program left in the result's section, refused") << "US" << false;
    QTest::newRow("program left in the result's section, given") << "US" << true;
    QTest::newRow("program switched on, refused") << "CT" << false;
    QTest::newRow("program switched on, given") << "CT" << true;
}

// An ultrasound result opened while its section asked no password: the administrator makes
// ultrasound ask it in the department setup, and the window's next Save and Verify asks it; refused,
// nothing is written.
void TestResultSections::aProofTightenedInTheSetupIsAsked()
{
    QFETCH(QString, current);
    QFETCH(bool, given);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    const SqlConnection &c = db.connection();
    c.execute(
        QStringLiteral("UPDATE PASSWORD.tbUserAccount SET SystemSettings = '1' WHERE EmployeeID = 'RAD01'"));
    // All three ways of proof are off, so the window opens under a section that asks nothing and
    // the later tick is the one thing that can raise a question.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByPassword = '0', VerifyByFingerPrint = "
                       "'0', LoginID = '0' WHERE RevenueID = 'US'"));
    UserRights().gRightVerify = true;
    G().gWindowsUserName = QStringLiteral("WS-RAD-01");
    G().gUserCheck = std::make_unique<UserCheck>();
    const QPointer<frmResultEntry> w = openBesideCt(db, QStringLiteral("US"));
    QVERIFY(w);
    const QString request = w->Requestnum;
    w->txtInterpretation()->setPlainText(QStringLiteral("Normal liver."));

    {
        frmSetup setup;
        QVERIFY(setup.Form_Load());
        // The options are numbered from 1, and 0 stands for not found. If option 3 carries US, us
        // becomes 3 and the loop ends before it looks at 4; without a match it stays 0 and the
        // check below fails.
        int us = 0;
        for (int i = 1; i <= 16 && !us; ++i)
            us = setup.departmentTag(i) == QLatin1String("US") ? i : 0;
        QVERIFY(us);
        setup.optDepartment_Click(us);
        // Ticked after the section's option was clicked, so that the tick belongs to ultrasound.
        child<QCheckBox>(setup, QStringLiteral("chkPassword"))->setChecked(true);
        setup.Command1_Click();
        QCOMPARE(
            db.messageTexts(), QStringList { "Record has been successfully saved. Press OK to continue." });
    }
    // Set after the setup window is done and gone, so each row starts its press from the section
    // it names, whatever the setup left current.
    QVERIFY(makeCurrent(current));

    QStringList asked;
    Ui::setModalResponder([&](QDialog *dialog) {
        auto *login = qobject_cast<LoginDialog *>(dialog);
        asked << (login ? QStringLiteral("LoginDialog") : dialog->objectName());
        if (!login || !given)
            return int(QDialog::Rejected);
        login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(QStringLiteral("RAD01"));
        login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
        login->cmdOK_Click();
        // The dialog's own result is handed back instead of a fixed Accepted, so a password it
        // does not take counts as refused.
        return login->result();
    });
    // Answering No to the offer of another try ends the asking after one dialog; the test expects
    // exactly one.
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    // Counted after the recorder is set and just before the press, so mid(told) holds the messages
    // of this press alone.
    const qsizetype told = db.messages().size();
    click(*w, "cmdSaveVerify");
    QCOMPARE(asked, QStringList { "LoginDialog" });
    if (given) {
        QCOMPARE(db.messageTexts().mid(told), QStringList());
        QCOMPARE(stored(db, "VerifyByID", request), QStringLiteral("RAD01"));
    } else {
        QCOMPARE(db.messageTexts().mid(told), QStringList { "Access Denied!. Try Again?" });
        QCOMPARE(stored(db, "VerifyByID", request), QString());
        QVERIFY(w && w->isVisible());
    }
    QCOMPARE(G().gRevenueID, current);
}

void TestResultSections::aRuleTightenedAtAnotherWorkstationHoldsAtThePress_data()
{
    // "verified" asks for a first save and verification before the rule is tested, because the
    // edit limit and the reason concern results that are verified already. "asked" lists the
    // dialogs and "messages" the boxes that the press should raise.
    QTest::addColumn<Tightened>("rule");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("openedBefore");
    QTest::addColumn<bool>("verified");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    const QStringList denied { "Access Denied!. Try Again?" };
    QTest::newRow("password, window open before") << Tightened::Proof << "RAD01" << true << false
                                                  << QStringList { "LoginDialog over the result" } << denied;
    QTest::newRow("password, window opened after") << Tightened::Proof << "RAD01" << false << false
                                                   << QStringList { "LoginDialog over the result" } << denied;
    QTest::newRow("administrator's log-in")
        << Tightened::Administrator << "RAD01" << true << false
        << QStringList { "frmAdminLogin over the result" } << QStringList { "Access denied!" };
    QTest::newRow("radiologist-only verification")
        << Tightened::RadiologistOnly << "ADMIN01" << true << false << none
        << QStringList { "The user who's trying to verify the result is not distinguised as a doctor by the "
                         "system.\n\n" };
    // The message names the result's radiologist as the window shows him.
    QTest::newRow("same-user editing") << Tightened::SameUser << "RAD01" << true << false << none
                                       << QStringList { "You are about to verify %1's findings. Unable to "
                                                        "continue.\n\n" };
    QTest::newRow("edit limit") << Tightened::EditLimit << "RAD01" << true << true << none
                                << QStringList { "Cannot edit verified result more than 0 times. Please "
                                                 "contact IT Department for setting assistance." };
    // Neither a dialog nor a message is expected: the press stops at the reason panel inside the
    // window, which the last check of the test looks for.
    QTest::newRow("reason for an edit") << Tightened::Reason << "RAD01" << true << true << none << none;
}

// ADMIN01 tightens a rule of X-ray results at another workstation while a result window is open
// here (or before it opens): Save and Verify acts by the rule as the database holds it at the
// press, and writes nothing.
void TestResultSections::aRuleTightenedAtAnotherWorkstationHoldsAtThePress()
{
    QFETCH(Tightened, rule);
    QFETCH(QString, user);
    QFETCH(bool, openedBefore);
    QFETCH(bool, verified);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, messages);
    TestDb db;
    QVERIFY(logIn(db, user));
    const SqlConnection &c = db.connection();
    c.execute(
        QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, userid, Radiologist, Title, LastName, "
                       "FirstName, MiddleName) VALUES ('D0002', '', 'Y', 'M.D.', 'Lim', 'Jose', 'Santos')"));
    // Every rule as loose as it goes, but the one that lets a doctor verify another's findings
    // counts only with radiologist-only verification.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByPassword = '0', VerifyByFingerPrint = '0', "
                       "LoginID = '0', ResultUpdateOnlyByRadiologist = ?, EditResultSameUser = '1', "
                       "ResultEdit = '5', ReasonEdit = '0', ResultFormatted = '0' WHERE RevenueID = 'XR'"),
        { rule == Tightened::SameUser ? QStringLiteral("1") : QStringLiteral("0") });
    UserRights().gRightVerify = true;
    const QString request = ResultTestData::waitingRequest(db, XRay);
    QVERIFY(makeCurrent(XRay));
    const auto open = [&] {
        return QPointer<frmResultEntry>(
            qobject_cast<frmResultEntry *>(Windows::show(QStringLiteral("frmResultEntry"),
                { { QStringLiteral("Requestnum"), request }, { QStringLiteral("RevenueID"), XRay } })));
    };
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    // The first verification runs under the loose rules, so it goes through and closes its window.
    if (verified) {
        const QPointer<frmResultEntry> first = open();
        QVERIFY(first);
        first->txtInterpretation()->setPlainText(QStringLiteral("Normal chest."));
        click(*first, "cmdSaveVerify");
        QVERIFY(!first || !first->isVisible());
        // The count is set by hand because the limit refuses a count above it: with the limit
        // lowered to 0, a count of 0 would still pass, and 1 is the smallest that is refused.
        c.execute(
            QStringLiteral("UPDATE RADIOLOGY.tbRadiologyResults SET EditCount = 1 WHERE RequestNum = ?"),
            { request.toLongLong() });
    }

    const auto tighten = [&] {
        saveSetupElsewhere(db, XRay, [rule](SetupSettings &setup) {
            switch (rule) {
            case Tightened::Proof:
                setup.setChecked(QStringLiteral("chkPassword"), true);
                break;
            case Tightened::Administrator:
                setup.setChecked(QStringLiteral("chkLoginID"), true);
                break;
            case Tightened::RadiologistOnly:
                setup.setChecked(QStringLiteral("chkResultsUpdateByRad"), true);
                break;
            // This rule is tight when its box is off, unlike the other boxes here, which tighten
            // when ticked.
            case Tightened::SameUser:
                setup.setChecked(QStringLiteral("chkEditSameUser"), false);
                break;
            case Tightened::EditLimit:
                setup.setText(QStringLiteral("txtResultEdit"), QStringLiteral("0"));
                break;
            case Tightened::Reason:
                setup.setChecked(QStringLiteral("chkReasonEdit"), true);
                break;
            }
        });
    };
    // The rule is tightened at exactly one of two points, before or after the window opens, and
    // both have to end in the same refusal.
    if (!openedBefore)
        tighten();
    const QPointer<frmResultEntry> w = open();
    QVERIFY(w);
    if (openedBefore)
        tighten();
    // Text that differs from the stored one, so that the press is not refused for an unaltered
    // result before it reaches the rule under test.
    w->txtInterpretation()->setPlainText(QStringLiteral("Small left pleural effusion."));
    // The result is put under D0002 while RAD01 is logged in, which makes the findings another
    // radiologist's. The name is cleared so that no earlier one stands beside the new code.
    if (rule == Tightened::SameUser) {
        child<QLineEdit>(*w, QStringLiteral("txtRadioID"))->setText(QStringLiteral("D0002"));
        child<QLineEdit>(*w, QStringLiteral("txtRadiologist"))->clear();
    }

    QStringList shown;
    Ui::setModalResponder([&](QDialog *dialog) {
        // The prompt stands over the window whose press asked it.
        shown << (qobject_cast<LoginDialog *>(dialog) ? QStringLiteral("LoginDialog") : dialog->objectName())
                + (dialog->parentWidget() == w.data() ? QStringLiteral(" over the result") : QString());
        // Each prompt is refused, so a rule that asks for proof ends in its denial and the stored
        // rows must stay as they were.
        return int(QDialog::Rejected);
    });
    // Taken after the rule is tightened and right before the press, so a difference can come only
    // from the press.
    const QList<QVariantList> before = storedRows(db, request);
    const qsizetype told = db.messages().size();
    click(*w, "cmdSaveVerify");

    // The expected text has its %1 filled after the press, from the name the window shows by then.
    if (rule == Tightened::SameUser)
        messages = { messages.first().arg(child<QLineEdit>(*w, QStringLiteral("txtRadiologist"))->text()) };
    QCOMPARE(shown, asked);
    QCOMPARE(db.messageTexts().mid(told), messages);
    QCOMPARE(storedRows(db, request), before);
    QVERIFY(w && w->isVisible());
    // Checked for all rules: the panel has to open for the reason rule and stay hidden for the
    // others.
    QCOMPARE(!child<QFrame>(*w, QStringLiteral("pctReasonEdit"))->isHidden(), rule == Tightened::Reason);
}

// A verified X-ray result is saved again: Save and Verify asks the reason for the edit, and while
// the radiologist types it ADMIN01 lowers the edit limit at another workstation. The reason's save
// is refused by the limit, and nothing is written.
void TestResultSections::anEditLimitLoweredWhileTheReasonIsTypedHoldsAtItsSave()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    const SqlConnection &c = db.connection();
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByPassword = '0', VerifyByFingerPrint = '0', "
                       "LoginID = '0', ResultUpdateOnlyByRadiologist = '0', ResultEdit = '5', "
                       "ReasonEdit = '1', ResultFormatted = '0' WHERE RevenueID = 'XR'"));
    UserRights().gRightVerify = true;
    const QString request = ResultTestData::waitingRequest(db, XRay);
    QVERIFY(makeCurrent(XRay));
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::OK); });
    const auto open = [&] {
        return QPointer<frmResultEntry>(
            qobject_cast<frmResultEntry *>(Windows::show(QStringLiteral("frmResultEntry"),
                { { QStringLiteral("Requestnum"), request }, { QStringLiteral("RevenueID"), XRay } })));
    };
    const QPointer<frmResultEntry> first = open();
    QVERIFY(first);
    first->txtInterpretation()->setPlainText(QStringLiteral("Normal chest."));
    click(*first, "cmdSaveVerify");
    // The count is put at 1, which the limit of 5 still allows at the next press and the later
    // limit of 0 refuses.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyResults SET EditCount = 1 WHERE RequestNum = ?"),
        { request.toLongLong() });

    const QPointer<frmResultEntry> w = open();
    QVERIFY(w);
    w->txtInterpretation()->setPlainText(QStringLiteral("Small left pleural effusion."));
    click(*w, "cmdSaveVerify");
    // The first press has to pass the limit and stop at the reason; had the limit been lowered
    // before it, the press would be refused here and the reason's save would go untested.
    QVERIFY(!child<QFrame>(*w, QStringLiteral("pctReasonEdit"))->isHidden());
    saveSetupElsewhere(db, XRay,
        [](SetupSettings &setup) { setup.setText(QStringLiteral("txtResultEdit"), QStringLiteral("0")); });
    // Category and reason are both filled in, so a missing entry cannot be the cause of the
    // refusal.
    child<QLineEdit>(*w, QStringLiteral("txtOtherCategory"))->setText(QStringLiteral("Typing"));
    child<QLineEdit>(*w, QStringLiteral("txtReasonEdit"))->setText(QStringLiteral("A typing error."));
    const QList<QVariantList> before = storedRows(db, request);
    const qsizetype told = db.messages().size();
    click(*w, "imgSaveReasonEdit");

    QCOMPARE(db.messageTexts().mid(told),
        QStringList {
            "Cannot edit verified result more than 0 times. Please contact IT Department for setting "
            "assistance." });
    QCOMPARE(storedRows(db, request), before);
    QVERIFY(w && w->isVisible());
}

// QTEST_MAIN creates a QApplication, which the widgets need. The .moc file is included because the
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestResultSections)
#include "tst_resultsections.moc"
