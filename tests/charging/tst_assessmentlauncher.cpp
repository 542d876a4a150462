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
    db.open().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|1|18|29' WHERE "
                       "EmployeeID = 'CLERK01'"));
    db.recordMessages();
    QStringList shown;
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        shown << d->objectName();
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
    QCOMPARE(shown, QStringList { window });
    QCOMPARE(db.messageTexts(), QStringList());
}

QTEST_MAIN(TestAssessmentLauncher)
#include "tst_assessmentlauncher.moc"
