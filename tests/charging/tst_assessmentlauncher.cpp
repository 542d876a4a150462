/*
 * Presses one main-window control by its name as CLERK01 and records the object name of the dialog
 * that comes up. Each row of opens_data pairs a control with the window it must bring up, and
 * opens() runs once per row on its own TestDb, so no row depends on another.
 */
#include "TestDb.h"

#include "AppWindows.h"
#include "LauncherFixture.h"
#include "Windows.h"

// The main window's F6 button and menu item open the assessment window; its Assessment Status
// and Walk-in Master File buttons open theirs.
class TestAssessmentLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void opens_data();
    void opens();
};

void TestAssessmentLauncher::opens_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("window");
    QTest::newRow("F6 button") << "btnAssessment"
                               << "frmAssess";
    QTest::newRow("F6 menu item") << "mnuAssessment"
                                  << "frmAssess";
    QTest::newRow("assessment status") << "btnAssessmentStatus"
                                       << "frmAssessStatus";
    QTest::newRow("walk-in master file") << "cmdWalkInUpdate"
                                         << "frmWalkInUpdate";
}

void TestAssessmentLauncher::opens()
{
    QFETCH(QString, control);
    QFETCH(QString, window);
    TestDb db;
    QStringList shown;
    // Answering Rejected stands in for a user closing the dialog. The exact list compared below
    // fails both when nothing opened and when a second window followed.
    QVERIFY(LauncherFixture::press(
        db, QStringLiteral("CLERK01"), QStringLiteral("|1|18|29"), control, [&](QDialog *d) {
            shown << d->objectName();
            return int(QDialog::Rejected);
        }));
    QCOMPARE(shown, QStringList { window });
    QCOMPARE(db.messageTexts(), QStringList());
}

QTEST_MAIN(TestAssessmentLauncher)
#include "tst_assessmentlauncher.moc"
