/*
 * Opens the main window as a clerk holding chosen rights, works its launchers and checks which
 * windows appear. start() prepares the database and takes the main window through its log-in. The
 * test then installs its own modal responder, which stands in for the user and notes each window's
 * object name. The noted names, in order, are compared with the expected list, so a window too
 * many fails a test just as a missing one does.
 */
#include "TestDb.h"
#include "WindowFixture.h"

#include "AppWindows.h"
#include "DemoAccounts.h"
#include "Globals.h"
#include "frmMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

// The main window's ways into the discharge notices (button and agent character, with the notice
// poll resting meanwhile) and into the professional-fee status (a log-in and a right first).
class TestAccountLaunchers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    // The responders capture a test's local variables by reference, so none may outlive its test.
    void cleanup() { Ui::setModalResponder({}); }
    void noticePollRestsWhileNoticesAreHandled();
    void agentOpensTheNoticesOnlyWithTheButtonsRight_data();
    void agentOpensTheNoticesOnlyWithTheButtonsRight();
    void professionalFeeStatusAsksForALogInAndTheRight_data();
    void professionalFeeStatusAsksForALogInAndTheRight();

private:
    static void start(TestDb &db, frmMain &main, const QString &rights);
};

// Everything Form_Load depends on comes first: the rights, the demo accounts and the answer to the
// log-in.
void TestAccountLaunchers::start(TestDb &db, frmMain &main, const QString &rights)
{
    // The clerk's whole rights string is replaced, so she holds just what the test passes. A bar
    // precedes each number: "|1|21" gives rights 1 and 21.
    db.open().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = ? "
                                     "WHERE EmployeeID = 'CLERK01'"),
        { rights });
    HospitalDb::loadAccountsDemo(db.open());
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"));
    main.Form_Load();
    QVERIFY2(!main.ended(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
}

void TestAccountLaunchers::noticePollRestsWhileNoticesAreHandled()
{
    TestDb db;
    frmMain main;
    start(db, main, QStringLiteral("|42"));
    QTimer *poll = main.findChild<QTimer *>(QStringLiteral("tmrNotice"));
    // Started by hand, so that "resting" in the responder can only mean that the launcher stopped
    // it.
    poll->start();
    QStringList seen;
    Ui::setModalResponder([&](QDialog *d) {
        seen << d->objectName() + (poll->isActive() ? QStringLiteral(" polled") : QStringLiteral(" resting"));
        if (d->objectName() == QLatin1String("frmDischargeNotice")) {
            auto *list = d->findChild<QTreeWidget *>(QStringLiteral("lvwRequest"));
            // The notice is found by its admission number in column 2 and must be current before
            // Select is pressed.
            list->setCurrentItem(list->findItems(QStringLiteral("240101"), Qt::MatchExactly, 2).first());
            d->findChild<QPushButton *>(QStringLiteral("cmdSelect"))->click();
        } else if (d->objectName() == QLatin1String("frmClearPatient")) {
            // Shows that the admission picked in the first window reached the second.
            seen << d->findChild<QLineEdit *>(QStringLiteral("txtAdmNo"))->text();
            d->findChild<QPushButton *>(QStringLiteral("cmdIgnore"))->click();
        }
        // The buttons pressed above have already set the dialog's result, and the caller gets that
        // one.
        return d->result();
    });
    QPushButton *button = main.findChild<QPushButton *>(QStringLiteral("btnDischargePatient"));
    // click() does nothing on a disabled button, so a missing right would otherwise show only as
    // an empty list.
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(seen, (QStringList { "frmDischargeNotice resting", "frmClearPatient resting", "240101" }));
    // The poll has to run again once both windows are closed.
    QVERIFY(poll->isActive());
}

void TestAccountLaunchers::agentOpensTheNoticesOnlyWithTheButtonsRight_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<bool>("opens");
    QTest::newRow("with the discharge-notice right") << "|42" << true;
    QTest::newRow("without it") << "|1|21" << false;
}

void TestAccountLaunchers::agentOpensTheNoticesOnlyWithTheButtonsRight()
{
    QFETCH(QString, rights);
    QFETCH(bool, opens);
    TestDb db;
    frmMain main;
    start(db, main, rights);
    QStringList shown;
    Ui::setModalResponder([&](QDialog *d) {
        shown << d->objectName();
        return int(QDialog::Rejected);
    });
    // The handler is called directly, so the disabled button cannot stop it: the agent's own path
    // has to test the right.
    main.Agent1_DblClick(QStringLiteral("merlin"));
    QCOMPARE(shown, opens ? QStringList { "frmDischargeNotice" } : QStringList {});
}

void TestAccountLaunchers::professionalFeeStatusAsksForALogInAndTheRight_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right and password") << "|1" << TestDb::password() << true;
    QTest::newRow("password without the right") << "|42" << TestDb::password() << false;
    // The clerk has the right here, so only the abandoned log-in can keep the window shut.
    QTest::newRow("log-in closed") << "|1" << QString() << false;
}

void TestAccountLaunchers::professionalFeeStatusAsksForALogInAndTheRight()
{
    QFETCH(QString, rights);
    QFETCH(QString, password);
    QFETCH(bool, opens);
    TestDb db;
    frmMain main;
    start(db, main, rights);
    QStringList shown;
    Ui::setModalResponder([&](QDialog *d) {
        shown << d->objectName();
        // The list is handed on because the log-in's prompt is expected in it, between the two
        // window names.
        if (d->objectName() == QLatin1String("frmDeletePassword"))
            return WindowFixture::answerPasswordGate(d, password, shown);
        return int(QDialog::Rejected);
    });
    QAction *item = main.findChild<QAction *>(QStringLiteral("mnuPFStat"));
    // The item is enabled even for the clerk without the right: she is turned away after the
    // log-in, not by a greyed menu.
    QVERIFY(item->isEnabled());
    item->trigger();
    QStringList expected { "frmDeletePassword", "User Login Information needed." };
    if (opens)
        expected << "frmPFStat";
    QCOMPARE(shown, expected);
    // A closed log-in ends in the same message as a missing right.
    QCOMPARE(db.messageTexts(), opens ? QStringList {} : QStringList { "Insufficient User Rights." });
}

QTEST_MAIN(TestAccountLaunchers)
#include "tst_accountlaunchers.moc"
