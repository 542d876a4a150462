#include "RegistryWarnings.h"
#include "WindowFixture.h"

#include "AppWindows.h"
#include "ClickSweep.h"
#include "DemoResultEntry.h"
#include "UserAction.h"

#include <QPointer>

using namespace WindowFixture;

class TestDatabaseFailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup() { ClickSweep::stopAnswering(); }
    void everyWindowSurvivesAFailingDatabase_data();
    void everyWindowSurvivesAFailingDatabase();
};

void TestDatabaseFailure::everyWindowSurvivesAFailingDatabase_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("failsFromTheStart");
    for (const QString &name : Windows::names()) {
        QTest::newRow(qPrintable(name + QStringLiteral(" failing at load"))) << name << true;
        QTest::newRow(qPrintable(name + QStringLiteral(" failing once loaded"))) << name << false;
    }
}

// Every window the program opens by name, on a database that refuses every statement from its
// opening on or from once it has loaded: each enabled button and menu item clicked in turn shows
// its failure in a message (or nothing) and lets no error escape to end the program; every
// question is answered yes and every window it opens is closed.
void TestDatabaseFailure::everyWindowSurvivesAFailingDatabase()
{
    QFETCH(QString, window);
    QFETCH(bool, failsFromTheStart);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    int boxes = 0;
    ClickSweep::answerEverything(&boxes);

    Windows::Properties handOver;
    if (window == u"frmOutPatient") {
        handOver = { { QStringLiteral("IdNum"), QStringLiteral("O24-0011B") },
            { QStringLiteral("HospNum"), QStringLiteral("0000202") } };
    } else if (window == u"frmResultEntry") {
        HospitalDb::loadResultEntryRequests(db.connection());
        handOver
            = { { QStringLiteral("Requestnum"),
                    db.connection()
                        .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                               "WHERE RevenueID = 'XR' AND Status = 'X'"))
                        .toString() },
                  { QStringLiteral("RevenueID"), QStringLiteral("XR") } };
    }
    const auto fail = [&db] { db.connection().Close(); };
    if (failsFromTheStart)
        fail();

    QStringList escaped;
    bool opened = false;
    Ui::setModalResponder([&](QDialog *d) {
        if (opened)
            return int(QDialog::Rejected); // a window the clicks opened
        opened = true;
        d->show();
        QCoreApplication::processEvents();
        if (!failsFromTheStart)
            fail();
        escaped << ClickSweep::sweep(d, ClickSweep::Depth::Clicks);
        return int(QDialog::Rejected);
    });
    escaped << ClickSweep::openAndSweep(window, handOver, opened, ClickSweep::Depth::Clicks, [&] {
        QCoreApplication::processEvents();
        if (!failsFromTheStart)
            fail();
    });
    QVERIFY2(escaped.isEmpty(), qPrintable(escaped.join(QStringLiteral("; "))));
    QVERIFY2(boxes <= ClickSweep::MessageFlood, "the window keeps asking");
    if (!opened && !failsFromTheStart)
        QSKIP("the window needs a hand-over to load");
}

QTEST_MAIN(TestDatabaseFailure)
#include "tst_databasefailure.moc"
