#include "TestDb.h"

#include "AppWindows.h"
#include "Authorisation.h"
#include "Globals.h"
#include "Launchers.h"
#include "Windows.h"
#include "frmMain.h"

#include <QAction>
#include <QDialog>
#include <QtTest>

// The main window's way into result entry: the "Results" button and its menu twin "Result
// Entry", whose key is F11, open the monitoring list of the requests waiting for results (which
// opens result entry per request). F2 belongs to the pharmacy request.
class TestResultLaunchers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup() { Ui::setModalResponder({}); }
    void functionKeyOfTheMainWindow_data();
    void functionKeyOfTheMainWindow();
};

void TestResultLaunchers::functionKeyOfTheMainWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("window");
    QTest::newRow("F11 result entry") << int(Qt::Key_F11) << "frmStatusPatientList";
    QTest::newRow("F2 pharmacy request") << int(Qt::Key_F2) << "frmPHEntry";
}

void TestResultLaunchers::functionKeyOfTheMainWindow()
{
    QFETCH(int, key);
    QFETCH(QString, window);
    TestDb db;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("TECH01"));
    db.open().execute(
        QStringLiteral(
            "UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|4|26' WHERE EmployeeID = ?"),
        { QStringLiteral("TECH01") });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    G().gRightCharging = true;
    G().gRightResultEntry = true;
    ModFunc::ApplyUserRights();

    // Both windows are recorded, not run: what matters is which one the key opens.
    QStringList opened;
    for (const QString &name : { QStringLiteral("frmStatusPatientList"), QStringLiteral("frmPHEntry") }) {
        Windows::Registration stand;
        stand.make = [&opened, name](QWidget *parent) -> QWidget * {
            opened << name;
            auto *d = new QDialog(parent);
            d->setObjectName(name);
            return d;
        };
        Windows::add(name, stand);
    }
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });

    main.show();
    QApplication::setActiveWindow(&main);
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key(key));
    QCOMPARE(opened, QStringList { window });
    QVERIFY(db.messages().isEmpty());
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != &main && w->objectName() == window)
            w->close();
    }
}

QTEST_MAIN(TestResultLaunchers)
#include "tst_resultlaunchers.moc"
