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
    db.open().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|3' WHERE "
                                     "EmployeeID = 'CLERK01'"));
    db.recordMessages();
    QStringList shown;
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        shown << d->objectName() + QLatin1Char(' ')
                + d->findChild<QWidget *>(QStringLiteral("txtAdmNo"))->property("text").toString();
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
    QCOMPARE(shown, QStringList { QStringLiteral("frmInPatient ") });
    QCOMPARE(db.messageTexts(), QStringList());
}

QTEST_MAIN(TestInPatientLauncher)
#include "tst_inpatientlauncher.moc"
