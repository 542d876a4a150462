/*
 * Drives the main window through start-up, from the log-in to the finished caption, and checks the
 * messages shown, the windows opened, the shared state in G() and the rows written. Apart from the
 * splash case, each test makes a TestDb, bends its rows, settings or component outcomes to the
 * case, installs an answer for the log-in dialog, and then builds frmMain and calls Form_Load. The
 * order matters, because the log-in opens inside Form_Load and needs its answer by then. The
 * checks follow once that call returns, with ended() telling whether the program gave up or went
 * on.
 */
#include "WindowFixture.h"

#include "HeldRead.h"
#include "WaitLine.h"

#include "Agent.h"
#include "AppWindows.h"
#include "Components.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "LoginDialog.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Windows.h"
#include "frmMain.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table from which its namesake takes one row per run with QFETCH, so the column names and types
// in the two must agree.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first case, so the windows are registered before a case
    // opens one by name, as the splash case does.
    void initTestCase() { registerProgramWindows(); }
    void splashShowsTheInstitution();
    void startsAndShowsCaption();
    void writesOneLogInRowAndRecordsExit();
    void cancelledLogInEnds();
    void startUpBehindAnotherProgramsRead_data();
    void startUpBehindAnotherProgramsRead();
    void controlsBuiltWhileThePasswordIsChecked_data();
    void controlsBuiltWhileThePasswordIsChecked();
    void userWithoutDepartmentEnds();
    void defaultDepartmentGoesOn();
    void missingSettingsRowOpensSetup();
    void missingSettingsRowIsSetUpByAnAdministrator();
    void failures_data();
    void failures();
    void admissionSearchRefusalSkipsTheRest();
    void userSetupFailure_data();
    void userSetupFailure();
    void siteCaptionsAndCodes_data();
    void siteCaptionsAndCodes();
    void unifiedSectionsLeaveOutTheSection();
    void holiday_data();
    void holiday();
    void doctorIdentityKeepsCancelResultCaption_data();
    void doctorIdentityKeepsCancelResultCaption();
    void unregisteredWorkstationHasNoRestriction();
    void setupMenuNeedsSystemSettings();
    void userWindowsNeedSystemSettings_data();
    void userWindowsNeedSystemSettings();

private:
    static QString companyName(TestDb &db);
};

// Reads the institution's name from the database under test, so that the captions expected below
// follow the stored row and need no change when it does.
QString TestStartup::companyName(TestDb &db)
{
    SqlConnection c = db.open();
    return c.scalar(QStringLiteral("SELECT Company FROM PATIENT_DATA.tbHospitalInfo")).toString();
}

// The plain path: an administrator logs in, nothing is reported, and the caption joins program
// title, institution, section and version.
void TestStartup::startsAndShowsCaption()
{
    // Locals are destroyed in reverse order, so declaring the database first keeps it alive until
    // the window is gone.
    TestDb db;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"));
    frmMain main;
    main.Form_Load();
    // If start-up gave up, the recorded messages are printed as the reason; ended() alone would
    // not tell which step refused.
    QVERIFY2(!main.ended(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    QVERIFY(db.messages().isEmpty());
    QCOMPARE(main.windowTitle(),
        QStringLiteral("Radiology Information System - ") + companyName(db)
            + QStringLiteral(" : X-RAY SECTION v.1.0.0"));
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
    QCOMPARE(G().gSectionName, QStringLiteral("X-RAY SECTION"));
    QCOMPARE(main.findChild<QLabel *>(QStringLiteral("lblUser"))->text(),
        QStringLiteral(" User : ") + G().gCurrentUser->Initial());
    QVERIFY(G().gEnableRadioPF);
    QVERIFY(!G().gDiscountEnabled);
    QVERIFY(G().gColorScheme);
    // The pointer is tested before it is used, because a start-up that skips its later steps
    // leaves it null, as the admission search case shows.
    QVERIFY(G().gCodeSearch && G().gCodeSearch->initialised());
    QVERIFY(main.agent()->character(QStringLiteral("bonzi")));
    // isHidden() is asked rather than isVisible(), which is also false for a button that was not
    // hidden while the main window itself is not shown.
    QVERIFY(main.findChild<QPushButton *>(QStringLiteral("cmdPendingReq"))->isHidden());
    QVERIFY(!main.findChild<QAction *>(QStringLiteral("mnuPendingRequest"))->isEnabled());
}

// One session must leave one row. The remarks hold both the log-in and the exit text, which shows
// that closing completes the row written at log-in instead of adding another.
void TestStartup::writesOneLogInRowAndRecordsExit()
{
    TestDb db;
    db.answerLogIn(QStringLiteral("CLERK01"));
    {
        // The inner block destroys the window before the log is read, so the row is seen as a
        // finished session leaves it.
        frmMain main;
        main.Form_Load();
        QVERIFY(!main.ended());
        main.close();
        QVERIFY(main.ended());
    }
    SqlConnection c = db.open();
    const Rows rows = c.query(
        QStringLiteral("SELECT LogSequence, Remarks, LogOutDate FROM RADIOLOGY.tbRadiology_UserLogin"
                       " WHERE EmployeeID = 'CLERK01' ORDER BY LogSequence"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.text(0, u"Remarks"), QStringLiteral("LogIn:Exit REprogram;"));
    QVERIFY(!rows.text(0, u"LogOutDate").isEmpty());
}

// Cancelling is the user's own choice, so the program ends without any message, unlike the
// refusals tested further down.
void TestStartup::cancelledLogInEnds()
{
    TestDb db;
    db.recordMessages();
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    frmMain main;
    main.Form_Load();
    QVERIFY(main.ended());
    QVERIFY(db.messages().isEmpty());
}

void TestStartup::startUpBehindAnotherProgramsRead_data()
{
    QTest::addColumn<bool>("heldPastTheWait");
    QTest::newRow("a read held within the wait") << false;
    QTest::newRow("a read held past the wait") << true;
}

// Another program holds a read as the log-in dialog closes (on the embedded engine its read holds
// the session's first save, its row of the user log): with no window shown yet, a window of the
// line's own says that the program waits, counting one wait; past the wait the start-up is refused
// in the log-in's words, nothing written, and the program closes.
void TestStartup::startUpBehindAnotherProgramsRead()
{
    QFETCH(bool, heldPastTheWait);
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("On the server a reader holds nobody.");
    TestDb db;
    // The wait is in milliseconds. In the first row the other read ends after 3000 / 2 = 1500 ms,
    // half-way through the wait; in the second it lasts until release() after Form_Load, so the
    // whole wait runs out.
    constexpr int wait = 3000;
    SqlConnection::setLockWait(wait);
    // The lock wait is a static setting that outlives this test. A failed QCOMPARE or QVERIFY
    // returns from the function at once, so a scope guard puts the 0 back on every way out.
    const auto waitAsBefore = qScopeGuard([] { SqlConnection::setLockWait(0); });
    const QString logInRows = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiology_UserLogin");
    // Counted before the other read begins, so that the last check measures what this start-up
    // adds: one row when it goes through, none when it is refused.
    const int rowsBefore = db.open().scalar(logInRows).toInt();
    HeldRead other(db);
    if (!heldPastTheWait)
        other.endIn(wait / 2);
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"));
    // The wait takes place inside Form_Load, so the recorder must exist before that call; its
    // texts are examined afterwards.
    const WaitLineRecorder line;
    frmMain main;
    main.Form_Load();
    other.release();

    QVERIFY2(line.inWindowOfItsOwn(), qPrintable(line.texts().join(QLatin1Char('|'))));
    // An empty result means that the count was right; otherwise the text describes the mismatch
    // and serves as the failure message. The argument is in seconds, here 3000 / 1000 = 3.
    const QString counted = line.countsOneWait(wait / 1000);
    QVERIFY2(counted.isEmpty(), qPrintable(counted));
    QCOMPARE(main.ended(), heldPastTheWait);
    // An error that reaches the start-up's outer handler is shown between the prefix MAIN.LOAD and
    // the name of the step. The comparison is exact, so the trailing space counts. Within the wait
    // no message at all may appear.
    QCOMPARE(db.messageTexts(),
        heldPastTheWait ? QStringList { QStringLiteral("MAIN.LOAD: ") + CurrentUser::busyAtStartUp()
            + QStringLiteral(" SUB:Load_Prog_Settings ") }
                        : QStringList());
    QCOMPARE(db.open().scalar(logInRows).toInt(), rowsBefore + (heldPastTheWait ? 0 : 1));
}

namespace {
// Whether each of a main window's named buttons and menu items can be clicked.
QMap<QString, bool> launcherStates(const frmMain &main)
{
    // Keyed by object name, the states of two windows can be compared as a whole, whatever order
    // their controls were created in.
    QMap<QString, bool> states;
    for (const QPushButton *b : main.findChildren<QPushButton *>())
        states.insert(b->objectName(), b->isEnabled());
    for (const QAction *a : main.findChildren<QAction *>()) {
        // Actions without a name would all share the empty key, each overwriting the one before,
        // so they are left out.
        if (!a->objectName().isEmpty())
            states.insert(a->objectName(), a->isEnabled());
    }
    return states;
}
} // namespace

void TestStartup::controlsBuiltWhileThePasswordIsChecked_data()
{
    QTest::addColumn<QStringList>("passwords"); // typed in turn; then Cancel if the dialog is open
    QTest::addColumn<bool>("loggedIn");

    // The rows cover both ways out of the dialog, each with and without a failed try before it.
    // The last row types nothing and cancels at once.
    QTest::newRow("right password") << QStringList { TestDb::password() } << true;
    QTest::newRow("wrong, then right") << QStringList { QStringLiteral("wrong"), TestDb::password() } << true;
    QTest::newRow("wrong, then cancelled") << QStringList { QStringLiteral("wrong") } << false;
    QTest::newRow("cancelled") << QStringList() << false;
}

// The program's main window builds its controls while the log-in checks the password: whatever
// the log-in's end, the window is whole, and a session starts as in a window built at once.
void TestStartup::controlsBuiltWhileThePasswordIsChecked()
{
    QFETCH(QStringList, passwords);
    QFETCH(bool, loggedIn);

    TestDb db;
    db.recordMessages();
    // Plays the user at the log-in dialog. The passwords are captured by copy, so the responder
    // does not depend on this function's local list; a dialog other than the log-in is simply
    // cancelled.
    Ui::setModalResponder([passwords](QDialog *dialog) {
        auto *login = qobject_cast<LoginDialog *>(dialog);
        if (!login)
            return int(QDialog::Rejected);
        for (const QString &password : passwords) {
            login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))
                ->setText(QStringLiteral("ADMIN01"));
            login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
            // The OK handler is called directly and result() tells how the try went. After a wrong
            // password it is not Accepted, so the loop fills both fields again with the next one;
            // when the list runs out, the user cancels.
            login->cmdOK_Click();
            if (login->result() == QDialog::Accepted)
                return int(QDialog::Accepted);
            // After a refused try every button must be enabled again, or the user is stuck. That
            // case returns 2, which is neither Rejected (0) nor Accepted (1), so it cannot pass
            // for either normal answer.
            const auto buttons = login->findChildren<QPushButton *>();
            if (std::any_of(buttons.cbegin(), buttons.cend(), [](QPushButton *b) { return !b->isEnabled(); }))
                return int(QDialog::Accepted + 1); // the user could press neither OK nor Cancel
        }
        return int(QDialog::Rejected);
    });
    frmMain main(nullptr, frmMain::Building::AtLogIn);
    // Proves that the controls really are still unbuilt before Form_Load. Without this check the
    // test could pass on a window built at once and show nothing about late building.
    QVERIFY(!main.findChild<QPushButton *>(QStringLiteral("cmdPendingReq")));
    main.Form_Load();

    QCOMPARE(main.ended(), !loggedIn);
    // The button must exist now whatever the log-in's outcome, so a cancelled log-in too has to
    // let the building finish.
    QVERIFY(main.findChild<QPushButton *>(QStringLiteral("cmdPendingReq")));
    // Each wrong password costs one message: "wrong, then right" expects a list of one, and "right
    // password" an empty list.
    const int wrong = int(passwords.count(QStringLiteral("wrong")));
    QCOMPARE(db.messageTexts(), QStringList(wrong, QStringLiteral("Invalid employee code or password.")));
    if (!loggedIn) {
        // Before any right is applied, every launcher stands as in a window built at once.
        frmMain atOnce;
        QCOMPARE(launcherStates(main), launcherStates(atOnce));
    } else {
        QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
        QCOMPARE(main.findChild<QLabel *>(QStringLiteral("lblUser"))->text(),
            QStringLiteral(" User : ") + G().gCurrentUser->Initial());
        QVERIFY(main.findChild<QPushButton *>(QStringLiteral("cmdPendingReq"))->isHidden());
    }
}

// With the clerk's department rows gone, start-up tells him whom to ask and ends. The log code
// must be empty afterwards, so that a refused user does not appear as logged in.
void TestStartup::userWithoutDepartmentEnds()
{
    TestDb db;
    db.open().execute(QStringLiteral("DELETE FROM PASSWORD.tbPasswordMain WHERE EmployeeID = 'CLERK01'"));
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(main.ended());
    QCOMPARE(db.messageTexts(),
        QStringList { "There is no department added to your account.\r\n"
                      "Please Contact IT Department to add department.[UserManager]" });
    QCOMPARE(db.messages().at(0).title, QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer"));
    QCOMPARE(db.messages().at(0).icon(), int(Ui::Information));
    QCOMPARE(G().gLogUserCode, QString());
}

// The same user without a department, but with the setting that allows a default. The message
// gains a closing line, the program stays open, and the department becomes XR.
void TestStartup::defaultDepartmentGoesOn()
{
    TestDb db;
    db.open().execute(QStringLiteral("DELETE FROM PASSWORD.tbPasswordMain WHERE EmployeeID = 'CLERK01'"));
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("FRMMAIN"),
        QStringLiteral("ENABLEDEFAULTDEPARTMENT"), QStringLiteral("1"));
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    QCOMPARE(db.messageTexts(),
        QStringList { "There is no department added to your account.\r\n"
                      "Please Contact IT Department to add department.[UserManager]"
                      "\r\n\r\nDefault department activated." });
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
}

void TestStartup::missingSettingsRowOpensSetup()
{
    TestDb db;
    db.open().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'XR'"));
    db.recordMessages();
    QStringList opened;
    WindowFixture::answerLogInListingWindows(db, QStringLiteral("ADMIN01"), opened);
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    // value(0) gives an empty string when nothing was recorded, so a missing message fails the
    // comparison instead of reading past the end of the list.
    QCOMPARE(db.messageTexts().value(0), QStringLiteral("Settings for Revenue Code has not yet been set."));
    QCOMPARE(opened, QStringList { "frmSetup" });
    // Without the settings row the colour scheme stays off while gEnableRadioPF is still on; in
    // the plain start-up, where the row exists, both are on.
    QVERIFY(!G().gColorScheme);
    QVERIFY(G().gEnableRadioPF);
}

// A user who may not change system settings is told who can set the department up, and the
// setup, which writes every department's row, is not opened for him.
void TestStartup::missingSettingsRowIsSetUpByAnAdministrator()
{
    TestDb db;
    SqlConnection c = db.open();
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'XR'"));
    // Emptying the access table as well lets the last check show that start-up writes no access
    // row for this user.
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioAccess"));
    const QString rowsSql = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioSetup");
    // Counted after the deletion, so an equal count at the end means that no department's row was
    // created behind the user's back.
    const int rows = c.scalar(rowsSql).toInt();
    db.recordMessages();
    QStringList opened;
    WindowFixture::answerLogInListingWindows(db, QStringLiteral("CLERK01"), opened);
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    QCOMPARE(db.messageTexts().value(0),
        QStringLiteral("Settings for Revenue Code has not yet been set.\r\n\r\nThe department can be set up "
                       "only by a user allowed to change system settings (an administrator), in Radiology "
                       "Setup (F12)."));
    QCOMPARE(db.messages().at(0).icon(), int(Ui::Information));
    QVERIFY(opened.isEmpty());
    QCOMPARE(c.scalar(rowsSql).toInt(), rows);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioAccess")).toInt(), 0);
}

void TestStartup::failures_data()
{
    QTest::addColumn<QString>("progId");
    // Selects the kind of failure: -1 means that the component cannot be created, 0 that it is
    // created but its initialisation refuses, and 2 that its initialisation raises an error.
    QTest::addColumn<int>("initResult");
    QTest::addColumn<QString>("message");
    // This failure is reported by the outer handler with the step's name, while the components
    // below have words of their own. The texts are compared letter by letter, so they may change
    // only together with the program's.
    QTest::newRow("current user")
        << "KORVAN_User.clsCurrentUser" << -1
        << "MAIN.LOAD: (CurrentUser)ActiveX component can't create object SUB:Load_Prog_Settings ";
    QTest::newRow("supply list") << "prjListDrugs.clsListDrugs" << -1
                                 << "prjListDrugs.dll is not properly registered.";
    QTest::newRow("drug") << "PrjDrugDll.clsDrug" << -1 << "Drug.dll is not properly registered.";
    QTest::newRow("patient search") << "RadioSearch.clsRadioSearch" << -1
                                    << "RadioSearch.dll is not properly registered.";
    QTest::newRow("diagnosis") << "ICD10.ICDCodeSearch" << -1 << "ICD10.dll is not properly registered.";
    QTest::newRow("authorisation") << "RadioUser.clsMain" << -1
                                   << "RadioUser.dll is not properly registered.";
    QTest::newRow("code search") << "CodeSearchForm.clsCodeSearch" << -1
                                 << "Problem in Createing Object CodeSeachForm";
    QTest::newRow("supply list refuses") << "prjListDrugs.clsListDrugs" << 0 << "Cannot load supplies list.";
    QTest::newRow("supply list raises")
        << "prjListDrugs.clsListDrugs" << 2 << "Problem in ListDrugs.Initconnection";
    QTest::newRow("drug refuses") << "PrjDrugDll.clsDrug" << 0 << "Cannot load supplies information.";
    QTest::newRow("drug raises") << "PrjDrugDll.clsDrug" << 2 << "Problem in DrugInfo.Initconnection";
}

// Each failure must end the program with a single message, so the steps after the failed one may
// neither run on nor add a complaint of their own.
void TestStartup::failures()
{
    QFETCH(QString, progId);
    QFETCH(int, initResult);
    QFETCH(QString, message);
    TestDb db;
    // A negative value goes to setCreateFailure, so there is never an object to initialise; 0 and
    // 2 go to setInitResult and are met only once the object exists. Either must be set before
    // Form_Load creates the components.
    if (initResult < 0)
        Components::setCreateFailure(progId, true);
    else
        Components::setInitResult(progId, initResult);
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(main.ended());
    QCOMPARE(db.messageTexts(), QStringList { message });
}

// Unlike the failures above, this refusal is silent and leaves the program open, but the later
// steps are skipped: no code search and no agent. The supplies list exists, since the last check
// reads through it, yet it has no connection.
void TestStartup::admissionSearchRefusalSkipsTheRest()
{
    TestDb db;
    Components::setInitResult(QStringLiteral("MasterSearch.clsPatientSearch"), 0);
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    QVERIFY(db.messages().isEmpty());
    QVERIFY(!G().gCodeSearch);
    QVERIFY(!main.agent());
    QVERIFY(!G().gListDrugs->connection());
}

void TestStartup::userSetupFailure_data()
{
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<QString>("message");
    QTest::newRow("first run") << 0 << "MAIN.LOAD: log-in refused SUB:Load_Prog_Settings ";
}

void TestStartup::userSetupFailure()
{
    QFETCH(int, rowsBefore);
    QFETCH(QString, message);
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("The failure is injected with an SQLite trigger.");
    TestDb db;
    // The trigger fires before the insert, so its count leaves out the new row. With rowsBefore at
    // 0 the condition is true even for an empty table, and the session's first log row is refused;
    // the text given to RAISE then appears inside the start-up message.
    db.open().execute(
        QStringLiteral("CREATE TRIGGER RADIOLOGY.trgRefuseLogIn BEFORE INSERT ON tbRadiology_UserLogin"
                       " WHEN (SELECT COUNT(*) FROM tbRadiology_UserLogin) >= %1"
                       " BEGIN SELECT RAISE(ABORT, 'log-in refused'); END")
            .arg(rowsBefore));
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(main.ended());
    QCOMPARE(db.messageTexts(), QStringList { message });
}

// The site can change the code a department works under: ZIRBEK turns MR into MS but leaves XR
// alone, and QVN turns OB into PG. Only the PELGA row expects another caption on the charge
// button.
void TestStartup::siteCaptionsAndCodes_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("revenueId");
    QTest::addColumn<QString>("outPatientCaption");
    QTest::newRow("general") << ""
                             << "MR"
                             << "MR"
                             << "OutPatient Request (F5)";
    QTest::newRow("PELGA") << "PELGA"
                           << "XR"
                           << "XR"
                           << "HMO Px Trans (F5)";
    QTest::newRow("ZIRBEK MRI") << "ZIRBEK"
                                << "MR"
                                << "MS"
                                << "OutPatient Request (F5)";
    QTest::newRow("ZIRBEK X-ray") << "ZIRBEK"
                                  << "XR"
                                  << "XR"
                                  << "OutPatient Request (F5)";
    QTest::newRow("QVN OB") << "QVN"
                            << "OB"
                            << "PG"
                            << "OutPatient Request (F5)";
}

void TestStartup::siteCaptionsAndCodes()
{
    QFETCH(QString, site);
    QFETCH(QString, department);
    QFETCH(QString, revenueId);
    QFETCH(QString, outPatientCaption);
    TestDb db;
    {
        SqlConnection c = db.open();
        c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbHospitalInfo SET ClientName = ?"), { site });
        // Leaves the administrator only the department under test: for MR, the inner SELECT finds
        // its number and the rows with other numbers go. A code not listed there would give NULL,
        // the comparison would match nothing, and all his departments would remain.
        c.execute(
            QStringLiteral(
                "DELETE FROM PASSWORD.tbPasswordMain WHERE EmployeeID = 'ADMIN01' AND OriginalDepartment <>"
                " (SELECT DeptNum FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?)"),
            { department });
    }
    db.answerLogIn(QStringLiteral("ADMIN01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    // gRevenueID holds the code after the site's change and gListedRevenueID the department's own,
    // so for ZIRBEK and MR they are MS and MR.
    QCOMPARE(G().gRevenueID, revenueId);
    QCOMPARE(G().gListedRevenueID, department);
    QCOMPARE(main.findChild<QPushButton *>(QStringLiteral("cmdCharge"))->text(), outPatientCaption);
}

void TestStartup::unifiedSectionsLeaveOutTheSection()
{
    TestDb db;
    // No WHERE clause, so the setting holds for whichever department the clerk's log-in leads to.
    // The section and the colon before it then drop out of the caption.
    db.open().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET UnifiedSections = '1'"));
    db.answerLogIn(QStringLiteral("CLERK01"));
    frmMain main;
    main.Form_Load();
    QCOMPARE(main.windowTitle(),
        QStringLiteral("Radiology Information System - ") + companyName(db) + QStringLiteral(" v.1.0.0"));
}

void TestStartup::holiday_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("holiday");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << true;
    // The day counts as a holiday only when exactly one row matches it; two rows for the same date
    // leave the holiday mode off, just as none does.
    QTest::newRow("two") << 2 << false;
}

void TestStartup::holiday()
{
    QFETCH(int, rows);
    QFETCH(bool, holiday);
    TestDb db;
    {
        SqlConnection c = db.open();
        // Holidays already in the table are removed first, so the number of rows for today is
        // exactly the one in the test's row.
        c.execute(QStringLiteral("DELETE FROM BUILD_FILE.tbcoHolidays"));
        // Today is taken from the database's clock, so the inserted date does not depend on the
        // clock or time zone of the machine running the test.
        const QString today = c.serverNow().date().toString(QStringLiteral("yyyy-MM-dd"));
        for (int i = 0; i < rows; ++i)
            c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbcoHolidays (HolidayDate, HolidayName, isFixed)"
                                     " VALUES (?, ?, '0')"),
                { today + QStringLiteral(" 00:00:00"), QStringLiteral("Founders Day %1").arg(i) });
    }
    db.answerLogIn(QStringLiteral("CLERK01"));
    frmMain main;
    main.Form_Load();
    QCOMPARE(G().gHolidayToday, holiday);
    auto *label = main.findChild<QLabel *>(QStringLiteral("lblHoliday"));
    QCOMPARE(!label->isHidden(), holiday);
    if (!holiday)
        return;
    QCOMPARE(label->text(), QStringLiteral("Today is Founders Day 0."));

    // A double-click asks before it switches the holiday mark-up off.
    int answer = Ui::No;
    // The answer is captured by reference, so changing the variable between the two clicks changes
    // the reply. Recording starts only here, which is why the list below holds just the two
    // questions.
    db.recordMessages([&answer](const Ui::MsgBoxCall &) { return answer; });
    main.lblHoliday_DblClick();
    QVERIFY(G().gHolidayToday);
    QVERIFY(!label->isHidden());
    answer = Ui::Yes;
    // With Yes the flag, the label and the notice timer must all go off together; after the No
    // above, the flag and the label had to stay as they were.
    main.lblHoliday_DblClick();
    QCOMPARE(db.messageTexts(), QStringList(2, QStringLiteral("Do you want to disable Holiday Mark-up?")));
    QCOMPARE(db.messages().at(0).style, int(Ui::Question | Ui::YesNo));
    QVERIFY(!G().gHolidayToday);
    QVERIFY(label->isHidden());
    QVERIFY(!main.findChild<QTimer *>(QStringLiteral("tmrHolidayNotice"))->isActive());
}

void TestStartup::doctorIdentityKeepsCancelResultCaption_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("doctor");
    QTest::addColumn<QString>("caption");
    QTest::newRow("radiologist") << "RAD01" << true << "Cancel Result";
    QTest::newRow("clerk") << "CLERK01" << false << "";
}

// The doctor's id, the doctor's name and the enabled button go together: all three are there for
// the radiologist and none for the clerk, so one flag checks them all.
void TestStartup::doctorIdentityKeepsCancelResultCaption()
{
    QFETCH(QString, user);
    QFETCH(bool, doctor);
    QFETCH(QString, caption);
    TestDb db;
    db.answerLogIn(user);
    frmMain main;
    main.Form_Load();
    QCOMPARE(!G().gUserDoctorID.isEmpty(), doctor);
    QCOMPARE(!G().gUserDoctorName.isEmpty(), doctor);
    auto *button = main.findChild<QPushButton *>(QStringLiteral("cmdDeleteResult"));
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->isEnabled(), doctor);
}

// A workstation without an access row is not locked out but gets all three rights, so the table
// restricts only those that are registered in it.
void TestStartup::unregisteredWorkstationHasNoRestriction()
{
    TestDb db;
    db.open().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioAccess"));
    db.answerLogIn(QStringLiteral("CLERK01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(G().gRightResultEntry);
    QVERIFY(G().gRightCharging);
    QVERIFY(G().gRightPrevResults);

    // A registered workstation gets what its row says.
    SqlConnection &c = G().gCurrentUser->SQLConnection();
    // The row is written for the current Windows user name. Its last three values 1, 0, 1 come
    // back below as result entry allowed, charging denied and previous results allowed.
    c.callProc(QStringLiteral("RAdiology..Sp_RadioAccess"),
        { QStringLiteral("1"), G().gWindowsUserName, QStringLiteral("1"), QStringLiteral("0"),
            QStringLiteral("1") });
    // The flags in G() date from Form_Load, when there was no row, so they must be loaded again
    // for the new row to count.
    main.LoadAccessFlags();
    QVERIFY(G().gRightResultEntry);
    QVERIFY(!G().gRightCharging);
    QVERIFY(G().gRightPrevResults);
}

void TestStartup::setupMenuNeedsSystemSettings()
{
    TestDb db;
    db.recordMessages();
    QStringList opened;
    WindowFixture::answerLogInListingWindows(db, QStringLiteral("CLERK01"), opened);
    frmMain main;
    main.Form_Load();
    main.mnuSetup_Click();
    QCOMPARE(db.messageTexts(), QStringList { "System Settings Access Denied!" });
    QCOMPARE(db.messages().at(0).icon(), int(Ui::Critical));
    QVERIFY(opened.isEmpty());

    // The user changes beneath the open window. The same click can succeed now only because the
    // right is looked up at the click and not remembered from start-up.
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    main.mnuSetup_Click();
    QCOMPARE(opened, QStringList { "frmSetup" });
}

void TestStartup::userWindowsNeedSystemSettings_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("user rights") << "cmdUserRights"
                                 << "frmUserRights";
    QTest::newRow("user logs") << "cmdUserlogs"
                               << "frmUserLogs";
}

void TestStartup::userWindowsNeedSystemSettings()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    TestDb db;
    // User Logs also asks for right 24, read again at the click: the clerk holds it, and the
    // system settings decide.
    db.open().execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|24' WHERE EmployeeID = 'CLERK01'"));
    db.recordMessages();
    QStringList opened;
    WindowFixture::answerLogInListingWindows(db, QStringLiteral("CLERK01"), opened);
    frmMain main;
    main.Form_Load();
    // The handlers are called directly instead of through the buttons, so the refusal has to come
    // from the handler itself, whether or not the button is enabled.
    const auto click = [&main, &button] {
        if (button == QLatin1String("cmdUserRights"))
            main.cmdUserRights_Click();
        else
            main.cmdUserlogs_Click();
    };
    click();
    QCOMPARE(db.messageTexts(), QStringList { "Access Denied!" });
    QCOMPARE(db.messages().at(0).icon(), int(Ui::Exclamation));
    QVERIFY(opened.isEmpty());

    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    click();
    // The list was empty after the clerk's try, so this one entry comes from the administrator's
    // click and names the window that belongs to the button.
    QCOMPARE(opened, QStringList { window });
}

// The splash window, opened by name: the institution's name over the program's title, in a
// window without minimise or maximise box.
void TestStartup::splashShowsTheInstitution()
{
    // No start-up runs in this case, so the name that the splash shows is put into the shared
    // state by hand.
    G().gCompanyName = QStringLiteral("Saint Luke General Hospital");
    QStringList labels;
    Qt::WindowFlags flags;
    // Flags and labels are read inside the responder, while the dialog is open, and kept for the
    // checks after it has closed.
    Ui::setModalResponder([&](QDialog *dialog) {
        flags = dialog->windowFlags();
        for (const char *name : { "lblHospName", "lblTitle" })
            labels << dialog->findChild<QLabel *>(QLatin1String(name))->text();
        return int(QDialog::Rejected);
    });
    QVERIFY(Windows::showModal(QStringLiteral("frmSplash")).shown);
    // The responder refers to this function's own variables, so it must not stay installed once
    // the function is left.
    Ui::setModalResponder({});
    // The extra parentheses keep the comma between the two strings from being read as a separator
    // of macro arguments.
    QCOMPARE(labels, (QStringList { "Saint Luke General Hospital", "Radiology Information System" }));
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

// Supplies main() with the application object that widgets need. As the test class is declared in
// a source file, its generated meta-object code has to be included here at the end.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
