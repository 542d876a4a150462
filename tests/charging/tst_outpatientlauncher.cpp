#include "TestDb.h"

#include "AppWindows.h"
#include "Globals.h"
#include "Launchers.h"
#include "Windows.h"
#include "frmMain.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

// The main window's F5 button and its menu item open the out-patient request window for a
// picked registered out-patient.
class TestOutPatientLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void opensThroughThePick_data();
    void opensThroughThePick();
};

void TestOutPatientLauncher::opensThroughThePick_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("F5 button, patient picked")
        << "cmdCharge" << true << QStringList { "frmPatientListOPD", "frmOutPatient O24-0011B" };
    QTest::newRow("menu item, patient picked")
        << "mnuOutPatient" << true << QStringList { "frmPatientListOPD", "frmOutPatient O24-0011B" };
    QTest::newRow("pick cancelled") << "cmdCharge" << false << QStringList { "frmPatientListOPD" };
}

void TestOutPatientLauncher::opensThroughThePick()
{
    QFETCH(QString, control);
    QFETCH(bool, pick);
    QFETCH(QStringList, opened);
    TestDb db;
    db.open().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|2' WHERE "
                                     "EmployeeID = 'CLERK01'"));
    db.recordMessages();
    QStringList shown;
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        if (d->objectName() == QLatin1String("frmPatientListOPD")) {
            shown << d->objectName();
            d->setProperty("Valid", pick);
            d->setProperty("ResultCode", QStringLiteral("O24-0011B"));
            return int(pick ? QDialog::Accepted : QDialog::Rejected);
        }
        shown << d->objectName() + QLatin1Char(' ')
                + d->findChild<QWidget *>(QStringLiteral("txtOPDNo"))->property("text").toString();
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    G().gRightCharging = true;
    const Launcher *l = Launchers::of(control);
    QVERIFY(l && l->wired());
    if (auto *a = main.findChild<QAction *>(control)) {
        a->setEnabled(true);
        a->trigger();
    } else {
        auto *b = main.findChild<QPushButton *>(control);
        b->setEnabled(true);
        b->click();
    }
    QCOMPARE(shown, opened);
    QCOMPARE(db.messageTexts(), QStringList());
}

QTEST_MAIN(TestOutPatientLauncher)
#include "tst_outpatientlauncher.moc"
