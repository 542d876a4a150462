/*
 * Drives launchers from the user's side and checks which windows they open, in which order. The
 * tests install an answer for dialogs and message boxes first, then load the main window, which
 * logs in through that answer, and then press a control. The answer runs in place of the user: it
 * notes each dialog's object name, fills in what the next step needs and returns a result, so
 * nothing waits for input. The setup window's test does without the main window and logs in
 * directly. Windows are made by name, so they are registered once before the first test.
 */
#include "WindowFixture.h"

#include "AppWindows.h"
#include "Globals.h"
#include "Launchers.h"
#include "Windows.h"
#include "frmMain.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The main window's launchers of the department's master files, the film adjustment and waste
// buttons, and the setup window's "Modality Settings".
class TestMasterFileLaunchers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void opensItsWindow_data();
    void opensItsWindow();
    void turnAroundTimesNeedTheAccessPasswordAndTheRight_data();
    void turnAroundTimesNeedTheAccessPasswordAndTheRight();
    void modalitySettingsOpensTheSections();
    void filmButtonsOpenThePickedRequestsFilms_data();
    void filmButtonsOpenThePickedRequestsFilms();
};

void TestMasterFileLaunchers::opensItsWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("window");
    QTest::newRow("default radiologist menu") << "mnuDefault"
                                              << "frmDefaultRadio";
    QTest::newRow("doctor tagging") << "btnDefault"
                                    << "frmRadiologist";
    QTest::newRow("exam master") << "btnExam"
                                 << "frmExamBuild";
    QTest::newRow("admitted ER button") << "Command1"
                                        << "frmAdmittedER";
    QTest::newRow("consolidated patient search") << "mnuConsolidated"
                                                 << "frmAdmittedER";
}

void TestMasterFileLaunchers::opensItsWindow()
{
    QFETCH(QString, control);
    QFETCH(QString, window);
    TestDb db;
    db.recordMessages();
    QStringList opened;
    // Has to be in place before Form_Load, which logs in. The log-in itself is not listed in
    // opened, so the list can be compared with a single window at the end.
    WindowFixture::answerLogInListingWindows(db, QStringLiteral("ADMIN01"), opened);
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    const Launcher *l = Launchers::of(control);
    QVERIFY(l && l->wired());
    // A row names either an action or a push button. The action is looked up first, and a null
    // result leads to the button.
    if (auto *a = main.findChild<QAction *>(control)) {
        QVERIFY(a->isEnabled());
        a->trigger();
    } else {
        auto *b = main.findChild<QPushButton *>(control);
        QVERIFY(b && b->isEnabled());
        b->click();
    }
    QCOMPARE(opened, QStringList { window });
    QVERIFY(db.messages().isEmpty());
}

void TestMasterFileLaunchers::turnAroundTimesNeedTheAccessPasswordAndTheRight_data()
{
    QTest::addColumn<QString>("employee");
    QTest::addColumn<bool>("password");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<bool>("refused");
    // With false nothing is typed: the access window is dismissed, and even ADMIN01 is refused
    // before frmBuildTAT opens.
    QTest::newRow("wrong password") << "ADMIN01" << false << QStringList { "frmAccess" } << true;
    QTest::newRow("password and right")
        << "ADMIN01" << true << QStringList { "frmAccess", "frmBuildTAT" } << false;
    // CLERK01 gets through the access window, so the refusal here comes from the check made after
    // it.
    QTest::newRow("password without right") << "CLERK01" << true << QStringList { "frmAccess" } << true;
}

void TestMasterFileLaunchers::turnAroundTimesNeedTheAccessPasswordAndTheRight()
{
    QFETCH(QString, employee);
    QFETCH(bool, password);
    QFETCH(QStringList, opened);
    QFETCH(bool, refused);
    TestDb db;
    // The item's right, read again at the click, is held by both; the guard decides.
    db.open().execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|33' WHERE EmployeeID = 'CLERK01'"));
    db.recordMessages();
    QStringList shown;
    db.answerLogIn(QStringLiteral("ADMIN01"), [&](QDialog *d) {
        shown << d->objectName();
        if (d->objectName() == QLatin1String("frmAccess") && password) {
            // The access password is the administrator's.
            auto *box = d->findChild<QLineEdit *>();
            box->setText(TestDb::password());
            QTest::keyClick(box, Qt::Key_Return);
            // keyClick delivers Return before it goes on, so the window has already judged the
            // password. Its own result is passed back, not a fixed acceptance.
            return d->result();
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    // Form_Load logged in ADMIN01 through the answer above, so the row's employee can only take
    // over after it.
    QVERIFY(db.logIn(employee));
    // The rights decide whether the item is enabled; the click is what is tested here.
    main.launch(*Launchers::of(QStringLiteral("mnuTat")));
    QCOMPARE(shown, opened);
    if (refused) {
        QCOMPARE(db.messageTexts(), QStringList { "Access Denied!" });
        QCOMPARE(db.messages().at(0).title, QStringLiteral("Message"));
        QCOMPARE(db.messages().at(0).icon(), int(Ui::Exclamation));
    } else {
        QVERIFY(db.messages().isEmpty());
    }
}

void TestMasterFileLaunchers::modalitySettingsOpensTheSections()
{
    TestDb db;
    db.recordMessages();
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    QStringList shown;
    QVERIFY(Windows::exists(QStringLiteral("frmRevenueSetting")));
    Windows::Properties none;
    // The setup window is made by name as the menu makes it; its button opens the sections.
    Ui::setModalResponder([&shown](QDialog *d) {
        // Runs nested: the click below opens frmRevenueSetting while frmSetup is still being
        // answered, and this responder is entered again for it. The outer name is noted first,
        // which gives the order compared at the end.
        shown << d->objectName();
        if (d->objectName() == QLatin1String("frmSetup")) {
            auto *button = d->findChild<QPushButton *>(QStringLiteral("chkAddRevenue"));
            // Without a usable button the list stays at frmSetup alone, and the comparison fails
            // instead of a null pointer being followed.
            if (!button || !button->isEnabled())
                return int(QDialog::Rejected);
            button->click();
        }
        return int(QDialog::Rejected);
    });
    Windows::showModal(QStringLiteral("frmSetup"), none);
    QCOMPARE(shown, (QStringList { "frmSetup", "frmRevenueSetting" }));
}

void TestMasterFileLaunchers::filmButtonsOpenThePickedRequestsFilms_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("answer"); // to "Adjust Films Used?"
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("window");
    QTest::newRow("Adjust, films used")
        << "btnAdjust" << int(Ui::Yes) << QStringList { "Adjust Films Used?" } << "frmFilmsUsedEntry";
    QTest::newRow("Adjust, films wasted")
        << "btnAdjust" << int(Ui::No) << QStringList { "Adjust Films Used?" } << "frmFilmsWasteEntry";
    // Waste asks nothing, so the answer in this row goes unused.
    QTest::newRow("Waste") << "btnWaste" << int(Ui::Yes) << QStringList {} << "frmFilmInventory";
}

void TestMasterFileLaunchers::filmButtonsOpenThePickedRequestsFilms()
{
    QFETCH(QString, control);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    QFETCH(QString, window);
    TestDb db;
    db.recordMessages([answer](const Ui::MsgBoxCall &) { return answer; });
    QStringList opened;
    QString handedOver;
    db.answerLogIn(QStringLiteral("ADMIN01"), [&](QDialog *d) {
        opened << d->objectName();
        // The pick travels in the properties Valid and ResultCode, not in the dialog's result,
        // which is Rejected for each window here.
        if (d->objectName() == QLatin1String("frmRequestMaster")) {
            d->setProperty("Valid", true);
            d->setProperty("ResultCode", QStringLiteral("0000201"));
        } else if (d->objectName() == QLatin1String("frmRequestFile")) {
            d->setProperty("Valid", true);
            d->setProperty("ResultCode", QStringLiteral("4711"));
        } else {
            // Read while the window is being shown, so the launcher must have set Requestnum
            // before that.
            handedOver = d->property("Requestnum").toString();
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    auto *button = main.findChild<QPushButton *>(control);
    QVERIFY(button && button->isEnabled());
    button->click();
    QCOMPARE(db.messageTexts(), asked);
    QCOMPARE(opened, (QStringList { "frmRequestMaster", "frmRequestFile", window }));
    // The number comes from the second pick: frmRequestMaster gave 0000201, frmRequestFile then
    // gave 4711, and the film window must receive 4711.
    QCOMPARE(handedOver, QStringLiteral("4711"));
}

QTEST_MAIN(TestMasterFileLaunchers)
#include "tst_masterfilelaunchers.moc"
