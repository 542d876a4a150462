#include "TestDb.h"

#include "AppWindows.h"
#include "LauncherFixture.h"
#include "Windows.h"

// The main window's F4 button and its menu item open the in-patient request window plainly:
// nothing handed over, the clerk picks the admission in it.
class TestInPatientLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void opensPlainly_data();
    void opensPlainly();
};

void TestInPatientLauncher::opensPlainly_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("F4 button") << "btnInRequest";
    QTest::newRow("menu item") << "mnuInPatient";
}

void TestInPatientLauncher::opensPlainly()
{
    QFETCH(QString, control);
    TestDb db;
    QStringList shown;
    QVERIFY(LauncherFixture::press(db, QStringLiteral("CLERK01"), 3, control, [&](QDialog *d) {
        shown << d->objectName() + QLatin1Char(' ')
                + d->findChild<QWidget *>(QStringLiteral("txtAdmNo"))->property("text").toString();
        return int(QDialog::Rejected);
    }));
    QCOMPARE(shown, QStringList { QStringLiteral("frmInPatient ") });
    QCOMPARE(db.messageTexts(), QStringList());
}

QTEST_MAIN(TestInPatientLauncher)
#include "tst_inpatientlauncher.moc"
