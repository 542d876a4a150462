/*
 * Presses the main window's out-patient controls and compares the dialogs that open, in order,
 * with an expected list. The data rows vary the control and whether the patient pick succeeds; the
 * test body answers the pick dialog itself and rejects whatever opens after it.
 */
#include "TestDb.h"

#include "AppWindows.h"
#include "LauncherFixture.h"
#include "Windows.h"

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
    QStringList shown;
    QVERIFY(LauncherFixture::press(db, QStringLiteral("CLERK01"), 2, control, [&](QDialog *d) {
        if (d->objectName() == QLatin1String("frmPatientListOPD")) {
            shown << d->objectName();
            // The pick is told twice, by the Valid property and by the dialog's result, so both
            // are set from the same flag.
            d->setProperty("Valid", pick);
            d->setProperty("ResultCode", QStringLiteral("O24-0011B"));
            return int(pick ? QDialog::Accepted : QDialog::Rejected);
        }
        // The number is read from the opened window's own box, so a match with "frmOutPatient
        // O24-0011B" shows that the picked patient arrived there and not just that a window
        // opened.
        shown << d->objectName() + QLatin1Char(' ')
                + d->findChild<QWidget *>(QStringLiteral("txtOPDNo"))->property("text").toString();
        return int(QDialog::Rejected);
    }));
    QCOMPARE(shown, opened);
    QCOMPARE(db.messageTexts(), QStringList());
}

QTEST_MAIN(TestOutPatientLauncher)
#include "tst_outpatientlauncher.moc"
