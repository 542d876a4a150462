/*
 * Checks which controls of the main window the stored rights switch on, and what a click does once
 * a right, the administrator flag, the account or the connection is gone. The tests write the
 * rights, account and workstation tables, log in, and compare granted names with enabled controls,
 * or click and compare messages and opened windows. Click tests change the tables after the
 * log-in, because the point is that the click itself reads them again. Dialogs are refused and
 * listed by name, so no test waits in one. The rights flags and the switches in G() are shared by
 * the whole process, so tests set or clear them before relying on them.
 */
#include "WindowFixture.h"

#include "AppWindows.h"
#include "Authorisation.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "Launchers.h"
#include "MainRights.h"
#include "Settings.h"
#include "UserAction.h"
#include "UserRights.h"
#include "Windows.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

// The user's rights on the main window: what each right grants, what it needs, and what the
// window enables of it while the windows behind most launchers are still to come.
class TestMainRights : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void init();
    void rightsOfUsers_data();
    void rightsOfUsers();
    void disableAllAfterApply();
    void startUpAppliesTheUsersRights();
    void refusedLauncherWritesItsTrail_data();
    void refusedLauncherWritesItsTrail();
    void f5SaysWhenItsRightIsWithdrawn_data();
    void f5SaysWhenItsRightIsWithdrawn();
    void withdrawnRightOpensNothing_data();
    void withdrawnRightOpensNothing();
    void withdrawnAdministratorFlagOpensNothing_data();
    void withdrawnAdministratorFlagOpensNothing();
    void toldAtEveryClick_data();
    void toldAtEveryClick();

private:
    static QStringList grantedOf(const frmMain &main);
};

namespace {

// This workstation registered for result entry and charges, not for past results.
void registerWorkstation(const SqlConnection &c)
{
    // Clearing the table first leaves exactly one registration, the one for this workstation's
    // user name, whatever the demo data held.
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioAccess"));
    c.execute(QStringLiteral(
                  "INSERT INTO RADIOLOGY.tbRadioAccess (WindowsUserName, ResultEntry, Charging, PrevResults) "
                  "VALUES (?, '1', '1', '0')"),
        { Settings::workstationUserName() });
}

// Replaces the clerk's whole list of rights. The numbers are parted by bars, so "|1|7" stands for
// rights 1 and 7. It has to run before the log-in that is to use them.
void storeClerkRights(const SqlConnection &c, const char *rights)
{
    c.execute(QStringLiteral(
                  "UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = ? WHERE EmployeeID = 'CLERK01'"),
        { QLatin1String(rights) });
}

// The main window loaded for ADMIN01 on a registered workstation; the modal windows shown after
// the log-in are refused and named in `opened`.
bool loadForAdministrator(TestDb &db, frmMain &main, QStringList &opened)
{
    registerWorkstation(db.open());
    WindowFixture::answerLogInListingWindows(db, QStringLiteral("ADMIN01"), opened);
    main.Form_Load();
    // Windows shown in the course of the log-in are forgotten here, so the list afterwards names
    // only what the test's own clicks open.
    opened.clear();
    // The result is handed back instead of being checked here, so that the test's own QVERIFY ends
    // the test. A check inside a helper would return from the helper alone.
    return !main.ended();
}

// Clicks a launcher's control as the user does.
void click(frmMain &main, const QString &control)
{
    // The control must belong to a launcher, because the pointer from of() is dereferenced at
    // once.
    const Launcher &launcher = *Launchers::of(control);
    auto *item = main.findChild<QAction *>(control);
    auto *button = main.findChild<QPushButton *>(control);
    // trigger() and click() do nothing on a disabled control, so such a control goes by the last
    // branch instead. That way a launcher switched off by an earlier click is still asked at the
    // next one.
    if (item && item->isEnabled())
        item->trigger();
    else if (button && button->isEnabled())
        button->click();
    else
        // A doctor's button, or a menu item its poll has switched off, run as the agent's
        // double-click runs it.
        UserAction::run([&] { main.launch(launcher); });
}

// The names of the top-level windows on screen.
QStringList shownWindows()
{
    // Taken before and after a click and compared, this catches windows that are not modal as
    // well; the list of opened windows names only the modal ones.
    QStringList names;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << w->objectName();
    return names;
}

} // namespace

// Qt Test calls this before each test and each data row. The flags outlive the main window of a
// single row, so without the reset a flag set by one row could show up in the next.
void TestMainRights::init()
{
    UserRights() = UserRightFlags {};
}

// Asks the rights object and not the widgets, since a granted launcher stays disabled while its
// window is not wired. The names are sorted, so the expected lists in the tests have to be in that
// order too.
QStringList TestMainRights::grantedOf(const frmMain &main)
{
    QStringList names;
    for (const QString &name : MainRights::guarded()) {
        if (main.rights().granted(name))
            names << name;
    }
    names.sort();
    return names;
}

// Each row gives a stored list, the workstation's two flags and the installation setting, and
// expects the granted controls in sorted order and six digits for the flags. For example "000001"
// means that only the last one, professional fees, is set.
void TestMainRights::rightsOfUsers_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("charging");
    QTest::addColumn<bool>("resultEntry");
    QTest::addColumn<bool>("manualPosting");
    QTest::addColumn<QStringList>("granted");
    QTest::addColumn<QString>("flags"); // verify, past, grid, print, email, prof fees

    QTest::newRow("no rights") << "CLERK01"
                               << "" << true << true << true << QStringList {} << "000000";
    QTest::newRow("charging clerk") << "CLERK01"
                                    << "|1|2|3|28" << true << false << false
                                    << QStringList { "btnAssessment", "btnInRequest", "cmdCharge", "cmdMain1",
                                           "cmdReceivableEntry", "mnuAssessment", "mnuInPatient",
                                           "mnuOutPatient" }
                                    << "000001";
    // Compared with the row above, all the charging controls are gone although the rights are
    // still stored, and only the two film buttons of right 7 are left. The professional fees flag
    // stays, so it does not depend on the workstation.
    QTest::newRow("charging rights on a workstation without charging")
        << "CLERK01"
        << "|1|2|3|28|7" << false << false << false << QStringList { "btnBorrow", "btnBorrowedFilmsStatus" }
        << "000001";
    QTest::newRow("technologist") << "TECH01"
                                  << "|4|25|30|35|42" << true << true << false
                                  << QStringList { "btnDischargePatient", "btnRequestStat", "cmdMain0",
                                         "cmdPendingReq", "mnuCancelResult", "mnuPendingRequest",
                                         "mnuResultEntry" }
                                  << "000000";
    // Right 4 alone needs a workstation registered for result entry. Being registered for charging
    // does not help it, so nothing is granted.
    QTest::newRow("result entry without the workstation flag")
        << "TECH01"
        << "|4" << true << false << false << QStringList {} << "000000";
    // These rights set flags and grant no control, so the list is empty while five of the six
    // digits are 1.
    QTest::newRow("radiologist flags")
        << "RAD01"
        << "|6|36|38|39|41" << false << false << false << QStringList {} << "111110";
    // The list above, which holds right 6, comes with five flags set; here "06" sets none of them,
    // so a number with a leading zero is not read as the plain number.
    QTest::newRow("blanks count, a leading zero does not")
        << "RAD01"
        << "| 12 |06|014|5|8|99" << false << false << false << QStringList { "btnExam" } << "000000";
    // This row and the next store the same right and differ only in the installation setting,
    // which shows that right 43 grants its button only when both are there.
    QTest::newRow("manual posting with the installation setting")
        << "ADMIN01"
        << "|43" << false << false << true << QStringList { "btnRequestEntry" } << "000000";
    QTest::newRow("manual posting without it")
        << "ADMIN01"
        << "|43" << false << false << false << QStringList {} << "000000";
}

void TestMainRights::rightsOfUsers()
{
    QFETCH(QString, user);
    QFETCH(QString, stored);
    QFETCH(bool, charging);
    QFETCH(bool, resultEntry);
    QFETCH(bool, manualPosting);
    QFETCH(QStringList, granted);
    QFETCH(QString, flags);
    TestDb db;
    db.open().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = ? WHERE EmployeeID = ?"),
        { stored, user });
    QVERIFY(db.logIn(user));
    frmMain main;
    // Set by hand after the log-in, so the data row's values count and not what the workstation's
    // registration would give. They must be in place before ApplyUserRights(), which works out the
    // grants from them.
    G().gRightCharging = charging;
    G().gRightResultEntry = resultEntry;
    G().gManualPostingEnabled = manualPosting;
    // Called without an argument, it reaches the rights of the main window built above, as the
    // comparison through grantedOf(main) shows.
    ModFunc::ApplyUserRights();

    QCOMPARE(grantedOf(main), granted);
    const UserRightFlags &f = UserRights();
    // The digits are joined in the order named beside the "flags" column. QString::number gives 1
    // or 0 for a bool, so a mismatch shows at a glance which flag is wrong.
    const QString actual = QString::number(f.gRightVerify) + QString::number(f.gRightPastResults)
        + QString::number(f.gRightPrintGrid) + QString::number(f.gRightPrintResult)
        + QString::number(f.gRightEmailResult) + QString::number(f.gRightProfFeesReport);
    QCOMPARE(actual, flags);
    // The section is filled in for every row, even for the user without any rights.
    QVERIFY(!f.gUserSectionID.isEmpty());

    // Only the launchers of windows the program has are enabled by their rights.
    for (const char *built : { "cmdMain1", "cmdUserlogs", "btnRequestEntry", "btnExam" })
        QVERIFY(Launchers::of(QLatin1String(built))->wired());
    for (const QString &name : MainRights::guarded()) {
        const bool enabled = Launchers::of(name)->wired() && granted.contains(name);
        // A guarded name belongs either to a widget or to a menu action. The widget is looked for
        // first, and otherwise the action must exist, since its pointer is used unchecked.
        if (auto *w = main.findChild<QWidget *>(name))
            QCOMPARE(w->isEnabled(), enabled);
        else
            QCOMPARE(main.findChild<QAction *>(name)->isEnabled(), enabled);
    }
    auto *request = main.findChild<QPushButton *>(QStringLiteral("cmdMain1"));
    // Without its right the button has an empty caption as well as being disabled, and the same
    // goes for cmdMain0 below.
    QCOMPARE(request->text(), granted.contains("cmdMain1") ? QStringLiteral("Request") : QString());
    auto *results = main.findChild<QPushButton *>(QStringLiteral("cmdMain0"));
    QCOMPARE(results->text(), granted.contains("cmdMain0") ? QStringLiteral("Results") : QString());
    // Each data row builds a new main window, so the button starts hidden and shows only if this
    // row's rights grant it.
    QCOMPARE(main.findChild<QPushButton *>(QStringLiteral("btnRequestEntry"))->isHidden(),
        !granted.contains("btnRequestEntry"));
}

// Applies a full set of rights and then takes them all back, to show that flags, held rights,
// captions and enabled states are cleared together and that the shown manual-posting button is the
// exception.
void TestMainRights::disableAllAfterApply()
{
    TestDb db;
    db.open().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|1|4|41|43' "
                                     "WHERE EmployeeID = 'ADMIN01'"));
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    frmMain main;
    // A rights object of the test's own over the same controls. It is passed to both calls, so the
    // test can ask it directly what it still holds.
    MainRights rights(main.launcherControls());
    // With all three switches on, none of the stored rights 1, 4 and 43 fails for want of the
    // workstation or the installation setting.
    G().gRightCharging = true;
    G().gRightResultEntry = true;
    G().gManualPostingEnabled = true;
    ModFunc::ApplyUserRights(&rights);
    // The state before the withdrawal is checked first, so the disabled button and the cleared
    // flag below are known to be changes.
    QVERIFY(main.findChild<QPushButton *>(QStringLiteral("cmdMain1"))->isEnabled());
    QVERIFY(UserRights().gRightEmailResult);

    ModFunc::DisableAllRights(&rights);
    QVERIFY(!UserRights().gRightEmailResult);
    QVERIFY(!UserRights().gRightProfFeesReport);
    // The right itself is forgotten, not only its effect on the controls, so a later question for
    // right 1 gets no as well.
    QVERIFY(!rights.holds(1));
    QCOMPARE(main.findChild<QPushButton *>(QStringLiteral("cmdMain0"))->text(), QString());
    QCOMPARE(main.findChild<QPushButton *>(QStringLiteral("cmdMain1"))->text(), QString());
    QVERIFY(!main.findChild<QPushButton *>(QStringLiteral("cmdMain1"))->isEnabled());
    // The manual-posting button once shown stays shown, only disabled.
    QVERIFY(!main.findChild<QPushButton *>(QStringLiteral("btnRequestEntry"))->isHidden());
    QVERIFY(!main.findChild<QPushButton *>(QStringLiteral("btnRequestEntry"))->isEnabled());
}

// Goes the whole way from the tables through the log-in to the controls. Nothing is set in G() by
// hand, so the workstation's registration has to supply the charging that right 1 needs.
void TestMainRights::startUpAppliesTheUsersRights()
{
    TestDb db;
    SqlConnection c = db.open();
    registerWorkstation(c);
    storeClerkRights(c, "|1|7");
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"));
    frmMain main;
    main.Form_Load();
    QVERIFY2(!main.ended(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    // Right 7 brings the two film buttons. Right 1 brings cmdMain1 and the two assessment
    // launchers, because the workstation is registered for charging.
    QCOMPARE(grantedOf(main),
        (QStringList {
            "btnAssessment", "btnBorrow", "btnBorrowedFilmsStatus", "cmdMain1", "mnuAssessment" }));
    QCOMPARE(main.findChild<QPushButton *>(QStringLiteral("cmdMain1"))->text(), QStringLiteral("Request"));
    // Apart from cmdMain1, none of these is in the granted list above, yet they must be enabled:
    // locking, logging off and leaving do not hang on a right.
    for (const char *open : { "cmdMain1", "cmdMain2", "cmdLogOff", "cmdLock", "cmdExit" })
        QVERIFY2(main.findChild<QPushButton *>(QLatin1String(open))->isEnabled(), open);
    QVERIFY(main.findChild<QAction *>(QStringLiteral("mnuLock"))->isEnabled());
}

// A launcher row's guard, trail and window: "Cancel Result" asks the current-user component,
// writes its trail before the refusal is shown, and opens its window by name; the main window's
// button, enabled for a doctor, asks the same as the File menu's item.
void TestMainRights::refusedLauncherWritesItsTrail_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("user");
    QTest::newRow("menu item, right 35") << "mnuCancelResult"
                                         << "CLERK01";
    // The update in the test gives right 35 to the clerk and the administrator but not to this
    // user, whose button must be enabled all the same.
    QTest::newRow("button, a doctor") << "cmdDeleteResult"
                                      << "RAD01";
}

void TestMainRights::refusedLauncherWritesItsTrail()
{
    QFETCH(QString, control);
    QFETCH(QString, user);
    TestDb db;
    db.open().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|35' "
                                     "WHERE EmployeeID IN ('CLERK01', 'ADMIN01')"));
    // A bare dialog is registered under the real window's name, so the test can see by that name
    // that the launcher opened it, without loading the real window.
    Windows::add(QStringLiteral("frmRequestNumEntry"), { [](QWidget *parent) {
        auto *stand = new QDialog(parent);
        stand->setObjectName(QStringLiteral("frmRequestNumEntry"));
        return static_cast<QWidget *>(stand);
    } });
    QStringList opened;
    WindowFixture::answerLogInListingWindows(db, user, opened);
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    // Reads the remarks in the user's last log-in row, ordered by LogSequence. There must be at
    // least one such row, since the last index is taken without a check.
    const auto remarks = [&db, user] {
        const Rows rows
            = db.open().query(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin "
                                             "WHERE EmployeeID = ? ORDER BY LogSequence"),
                { user });
        return rows.text(rows.count() - 1, u"Remarks");
    };
    QString remarksAtTheBox;
    // The handler runs while the message box is being answered, so it catches the remarks as they
    // stood at that moment. Reading them after the click could not tell whether the trail was
    // written before or after the refusal.
    db.recordMessages([&](const Ui::MsgBoxCall &) {
        remarksAtTheBox = remarks();
        return int(Ui::OK);
    });
    const auto click = [&main, control] {
        if (auto *item = main.findChild<QAction *>(control)) {
            QVERIFY(item->isEnabled());
            item->trigger();
        } else {
            auto *button = main.findChild<QPushButton *>(control);
            QVERIFY(button->isEnabled());
            button->click();
        }
    };
    click();
    QCOMPARE(db.messageTexts(), QStringList { "Access Denied!" });
    QCOMPARE(db.messages().at(0).style, int(Ui::Exclamation));
    QCOMPARE(db.messages().at(0).title, Ui::appTitle());
    // Only the end is compared, because remarks written earlier in the same log-in may stand
    // before it.
    QVERIFY2(remarksAtTheBox.endsWith(QStringLiteral("Tried opening cancel result.; ")),
        qPrintable(remarksAtTheBox));
    QVERIFY(opened.isEmpty());

    // The same user, now allowed to change system settings.
    db.open().execute(
        QStringLiteral("UPDATE PASSWORD.tbUserAccount SET SystemSettings = '1' WHERE EmployeeID = ?"),
        { user });
    QVERIFY(db.logIn(user));
    click();
    QCOMPARE(opened, QStringList { "frmRequestNumEntry" });
    // Still the one refusal from the first click: the allowed click opened the window and said
    // nothing.
    QCOMPARE(db.messages().size(), 1);
    // The program's own window again in place of the stand-in.
    registerProgramWindows();
}

// The expected messages also tell the state of the menu item: an empty list means that the right
// is there and the item must be enabled.
void TestMainRights::f5SaysWhenItsRightIsWithdrawn_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("out-patient entry withdrawn") << "|1" << QStringList { "Insufficient User Rights." };
    QTest::newRow("out-patient entry granted") << "|1|2" << QStringList();
}

// F5 is the out-patient entry's key: with its right withdrawn the menu item is disabled and the
// key, no longer taken by it, says why instead of doing nothing.
void TestMainRights::f5SaysWhenItsRightIsWithdrawn()
{
    QFETCH(QString, rights);
    QFETCH(QStringList, messages);
    TestDb db;
    db.open().execute(
        QStringLiteral(
            "UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = ? WHERE EmployeeID = 'CLERK01'"),
        { rights });
    // Any dialog after the log-in is answered with Rejected, so the test does not stop in one that
    // opens.
    db.answerLogIn(QStringLiteral("CLERK01"), [](QDialog *) { return int(QDialog::Rejected); });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    QCOMPARE(main.findChild<QAction *>(QStringLiteral("mnuOutPatient"))->isEnabled(), messages.isEmpty());
    db.recordMessages();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // sendEvent hands the key straight to the main window, past Qt's shortcut handling, so the
    // window's own key handling is what is tested. With the right granted it must stay silent and
    // leave the key to the menu item.
    QCoreApplication::sendEvent(&main, &f5);
    QCOMPARE(db.messageTexts(), messages);
}

// The rows come from the launcher table itself, so a guarded launcher added there is tested
// without a change here. Each is represented by the first of its controls.
void TestMainRights::withdrawnRightOpensNothing_data()
{
    QTest::addColumn<QString>("control");
    for (const Launcher &l : Launchers::all()) {
        if (l.guarded())
            QTest::newRow(qPrintable(l.controls.first())) << l.controls.first();
    }
}

// Every launcher that asks a right reads the user's rights again at the click: while the right
// is held it runs, and once an administrator has withdrawn it since the log-in the click says so,
// opens nothing and switches the launcher off.
void TestMainRights::withdrawnRightOpensNothing()
{
    QFETCH(QString, control);
    TestDb db;
    SqlConnection c = db.open();
    registerWorkstation(c);
    QStringList opened;
    WindowFixture::answerLogInListingWindows(db, QStringLiteral("ADMIN01"), opened);
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    // Right 43 grants its button only with this setting, so it is switched on and the rights
    // applied again. Otherwise that launcher would already be disabled at the first click.
    G().gManualPostingEnabled = true;
    ModFunc::ApplyUserRights();
    db.recordMessages();
    auto *item = main.findChild<QAction *>(control);
    auto *button = main.findChild<QPushButton *>(control);
    QVERIFY(item || button);
    const auto enabled = [&] { return item ? item->isEnabled() : button->isEnabled(); };
    const auto click = [&] { item ? item->trigger() : button->click(); };
    // A disabled control would ignore the click, and the test would then pass or fail for the
    // wrong reason.
    QVERIFY(enabled());
    click();
    // Other messages are allowed here, as a launcher may have something of its own to say. Only
    // the one about missing rights must not come.
    QVERIFY2(!db.messageTexts().contains(ModFunc::InsufficientRightsText()),
        qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    QVERIFY(enabled());

    // The whole list is emptied, with no new log-in and no ApplyUserRights() afterwards, so only
    // the click can find out.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '' WHERE EmployeeID = "
                             "'ADMIN01'"));
    // Messages of the first click stay recorded, so their number is kept and only those after it
    // are compared.
    const qsizetype said = db.messages().size();
    opened.clear();
    const QStringList shownBefore = shownWindows();
    click();
    QCOMPARE(db.messageTexts().mid(said), QStringList { ModFunc::InsufficientRightsText() });
    QCOMPARE(db.messages().last().style, int(Ui::Exclamation));
    QCOMPARE(opened, QStringList {});
    QCOMPARE(shownWindows(), shownBefore);
    // No one but the click can have switched the control off, since the rights were not applied
    // again in between.
    QVERIFY(!enabled());
}

// The refusal is compared word for word, and the setup window has a wording of its own.
void TestMainRights::withdrawnAdministratorFlagOpensNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("User Access Rights") << "cmdUserRights"
                                        << "frmUserRights"
                                        << "Access Denied!";
    QTest::newRow("User Logs") << "cmdUserlogs"
                               << "frmUserLogs"
                               << "Access Denied!";
    QTest::newRow("Radiology Setup") << "mnuSetup"
                                     << "frmSetup"
                                     << "System Settings Access Denied!";
    QTest::newRow("Cancel Result") << "mnuCancelResult"
                                   << "frmRequestNumEntry"
                                   << "Access Denied!";
}

// The administrator flag is read again at the click: withdrawn from another workstation since
// the log-in, the launcher refuses and opens nothing.
void TestMainRights::withdrawnAdministratorFlagOpensNothing()
{
    QFETCH(QString, control);
    QFETCH(QString, window);
    QFETCH(QString, refusal);
    TestDb db;
    QStringList opened;
    frmMain main;
    QVERIFY(loadForAdministrator(db, main, opened));
    db.recordMessages();
    const auto click = [&main, control] {
        if (auto *item = main.findChild<QAction *>(control))
            item->trigger();
        else
            main.findChild<QPushButton *>(control)->click();
    };
    // The first click must open the window while the flag is still set. Without this, the empty
    // list after the withdrawal could also come from a launcher that never opens anything.
    click();
    QCOMPARE(opened, QStringList { window });
    QCOMPARE(db.messageTexts(), QStringList {});

    // The change goes through a connection of its own and leaves the running log-in untouched, as
    // a change made at another workstation would.
    db.open().execute(QStringLiteral(
        "UPDATE PASSWORD.tbUserAccount SET SystemSettings = '0' WHERE EmployeeID = 'ADMIN01'"));
    opened.clear();
    click();
    QCOMPARE(db.messageTexts(), QStringList { refusal });
    QCOMPARE(opened, QStringList {});
}

void TestMainRights::toldAtEveryClick_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("lost"); // the connection lost; otherwise the account made inactive
    // Each launcher gets two rows, one for the lost connection and one for the inactive account,
    // so that the two cases cannot be told in each other's words.
    for (const bool lost : { false, true }) {
        const char *change = lost ? "connection lost" : "account made inactive";
        for (const Launcher &l : Launchers::all()) {
            // Launchers without a window are left out, and so are the session ones, which must
            // still work. The lock is added by hand below as the example of those.
            if (l.wired() && !l.session)
                QTest::addRow("%s, %s", qPrintable(l.controls.first()), change) << l.controls.first() << lost;
        }
        QTest::addRow("Lock, still open, %s", change) << "cmdLock" << lost;
    }
}

// An account made inactive since the log-in is refused at each click, whatever the launcher, and
// nothing opens; a connection lost since is told at each click as the loss it is, in the words of
// a read, never as an account made inactive. The lock still opens (and so Log Off and Exit).
void TestMainRights::toldAtEveryClick()
{
    QFETCH(QString, control);
    QFETCH(bool, lost);
    const Launcher &launcher = *Launchers::of(control);
    TestDb db;
    QStringList opened;
    frmMain main;
    QVERIFY(loadForAdministrator(db, main, opened));
    G().gManualPostingEnabled = true;
    ModFunc::ApplyUserRights();
    // Only the connection of the logged-in user is cut. The account is instead made inactive
    // through a connection of the test's own, so the user's stays up in that case.
    if (lost)
        QVERIFY(db.loseConnection(G().gCurrentUser->SQLConnection()));
    else
        db.open().execute(
            QStringLiteral("UPDATE PASSWORD.tbUserAccount SET Active = '0' WHERE EmployeeID = 'ADMIN01'"));
    db.recordMessages();
    const QStringList shownBefore = shownWindows();

    // The same control is clicked twice, because a message given only the first time would pass
    // with one click. If the first click disabled the control, click() launches it directly the
    // second time.
    click(main, control);
    click(main, control);

    const QString told = lost ? QStringLiteral("The connection to the database was lost, and nothing was "
                                               "read. Log Off and log in again to reconnect.")
                              : ModFunc::InactiveAccountText();
    // The lock must open its window at both clicks, with the account inactive and with the
    // connection lost alike, so this branch expects two windows where the others expect none.
    if (launcher.session) {
        QCOMPARE(opened, (QStringList { "frmStandBy", "frmStandBy" }));
        // The click itself tells nothing; the checks that run again after the lock tell a lost
        // connection once.
        QCOMPARE(db.messageTexts().count(told), lost ? 1 : 0);
        return;
    }
    QCOMPARE(db.messageTexts(), (QStringList { told, told }));
    // The icon differs as well as the text: a lost connection is shown as critical, a refused
    // account as a warning.
    QCOMPARE(db.messages().at(0).style, lost ? int(Ui::Critical) : int(Ui::Exclamation));
    QCOMPARE(opened, QStringList {});
    QCOMPARE(shownWindows(), shownBefore);
}

QTEST_MAIN(TestMainRights)
#include "tst_mainrights.moc"
