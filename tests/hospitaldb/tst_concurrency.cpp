// Numbers the database hands out stay unique when several workstations take them at once: each
// thread is a workstation with a connection of its own. Runs on both engines; PostgreSQL is
// where the races are real.
#include "ChargeSlips.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "TestDb.h"

#include <QElapsedTimer>
#include <QSet>
#include <QtTest>

#include <functional>
#include <mutex>
#include <thread>

namespace {

constexpr int Workstations = 6;
constexpr int TakesEach = 15;

// Runs `take` TakesEach times on each of the workstations at once and returns every value taken,
// with the errors met.
struct Taken
{
    QStringList values;
    QStringList errors;
};

Taken takeInParallel(const TestDb &db, const std::function<QString(const SqlConnection &)> &take)
{
    Taken taken;
    std::mutex lock;
    std::vector<std::thread> threads;
    for (int w = 0; w < Workstations; ++w) {
        threads.emplace_back([&] {
            QStringList mine;
            QString error;
            try {
                const SqlConnection c = db.open(); // the connection stays in its own thread
                for (int i = 0; i < TakesEach; ++i)
                    mine.append(take(c));
            } catch (const RadError &e) {
                error = e.description();
            }
            const std::lock_guard<std::mutex> guard(lock);
            taken.values += mine;
            if (!error.isEmpty())
                taken.errors.append(error);
        });
    }
    for (std::thread &t : threads)
        t.join();
    return taken;
}

void verifyUnique(const Taken &taken)
{
    QVERIFY2(taken.errors.isEmpty(), qPrintable(taken.errors.join(QLatin1Char('\n'))));
    QCOMPARE(taken.values.size(), Workstations * TakesEach);
    QCOMPARE(QSet<QString>(taken.values.cbegin(), taken.values.cend()).size(), taken.values.size());
}

} // namespace

class TestConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void logInRowsGetTheirOwnSequence();
    void chargeSlipNumbersAreUnique_data();
    void chargeSlipNumbersAreUnique();
    void counterReadThenAdvancedInOneTransactionStaysUnique();
    void eightWorkstationsOnOneRowLoseNothing();
};

// The embedded engine's writers take their turns by polling, not in the order they came: on a
// loaded machine one of eight connections that never pause can wait past a workstation's budget.
// These tests are about what is kept, not about how long a save may wait.
void TestConcurrency::initTestCase()
{
    SqlConnection::setLockWait(10 * 60 * 1000);
}

void TestConcurrency::cleanupTestCase()
{
    SqlConnection::setLockWait(0);
}

void TestConcurrency::logInRowsGetTheirOwnSequence()
{
    TestDb db(TestDb::Empty);
    const Taken taken = takeInParallel(db, [](const SqlConnection &c) {
        return c
            .callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
                { QStringLiteral("1"), QStringLiteral("CLERK01"), QStringLiteral("LogIn:"), QString(),
                    QString() })
            .first(u"LogSequence");
    });
    verifyUnique(taken);
    QCOMPARE(
        db.open()
            .scalar(QStringLiteral("SELECT COUNT(DISTINCT LogSequence) FROM RADIOLOGY.tbRadiology_UserLogin"))
            .toInt(),
        Workstations * TakesEach);
}

void TestConcurrency::chargeSlipNumbersAreUnique_data()
{
    QTest::addColumn<bool>("departmentCounter");
    QTest::addColumn<QString>("counterSql");
    QTest::newRow("department counter")
        << true << "SELECT ChargeSlipNum FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = 'CT'";
    QTest::newRow("section slip table") << false << "SELECT CSlip FROM RADIOLOGY.tbCTOpd";
}

void TestConcurrency::chargeSlipNumbersAreUnique()
{
    QFETCH(bool, departmentCounter);
    QFETCH(QString, counterSql);
    TestDb db;
    const ChargeSlips::Department ct { QStringLiteral("CT"), QStringLiteral("CTSCAN"), QStringLiteral("S"),
        departmentCounter };
    const int first = db.open().scalar(counterSql).toInt();
    const Taken taken
        = takeInParallel(db, [&ct](const SqlConnection &c) { return ChargeSlips::next(c, ct).number; });
    verifyUnique(taken);
    QCOMPARE(db.open().scalar(counterSql).toInt(), first + Workstations * TakesEach);
    QVERIFY(taken.values.contains(QStringLiteral("C%1S").arg(first)));
}

// The pattern of the original's counters: read the value, write it back plus one. In one
// serialised transaction it is safe on both engines; PostgreSQL runs again the transactions
// that lost a race.
void TestConcurrency::counterReadThenAdvancedInOneTransactionStaysUnique()
{
    TestDb db;
    const QString read
        = QStringLiteral("SELECT ChargeSlipNum FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = 'MR'");
    const int first = db.open().scalar(read).toInt();
    const Taken taken = takeInParallel(db, [&read](const SqlConnection &c) {
        QString number;
        c.serialised([&] {
            const int value = c.scalar(read).toInt();
            c.execute(
                QStringLiteral(
                    "UPDATE RADIOLOGY.tbRadiologyRevenues SET ChargeSlipNum = ? WHERE RevenueID = 'MR'"),
                { value + 1 });
            number = QString::number(value);
        });
        return number;
    });
    verifyUnique(taken);
    QCOMPARE(db.open().scalar(read).toInt(), first + Workstations * TakesEach);
}

// Eight workstations at once, each appending to the same activity trail and advancing the same
// counter, a thousand times each on the server: every call succeeds, no remark is lost and the counter
// counts every advance.
void TestConcurrency::eightWorkstationsOnOneRowLoseNothing()
{
    constexpr int Busy = 8;
    // Every SQLite commit waits for the disk (two flushes, several milliseconds here), and its
    // writers take turns: a tenth of the work keeps the embedded run within seconds.
    const int Operations = TestDb::engine() == SqlConnection::Engine::PostgreSQL ? 1000 : 100;
    TestDb db;
    const QString remarks = QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks");
    const QString read
        = QStringLiteral("SELECT ChargeSlipNum FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = 'US'");
    {
        const SqlConnection c = db.open();
        c.callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
            { QStringLiteral("1"), QStringLiteral("CLERK01"), QStringLiteral("|"), QString(), QString() });
    }
    const int first = db.open().scalar(read).toInt();
    QStringList errors;
    std::mutex lock;
    std::vector<std::thread> threads;
    QElapsedTimer clock;
    clock.start();
    for (int w = 0; w < Busy; ++w) {
        threads.emplace_back([&, w] {
            QStringList mine;
            try {
                const SqlConnection c = db.open();
                for (int i = 0; i < Operations; ++i) {
                    try {
                        if (i % 2 == 0) {
                            c.callProc(remarks,
                                { QStringLiteral("CLERK01"), QStringLiteral("%1.%2|").arg(w).arg(i) });
                        } else {
                            c.serialised([&] {
                                const int value = c.scalar(read).toInt();
                                c.execute(
                                    QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRevenues SET ChargeSlipNum "
                                                   "= ? WHERE RevenueID = 'US'"),
                                    { value + 1 });
                            });
                        }
                    } catch (const RadError &e) {
                        mine.append(e.description());
                    }
                }
            } catch (const RadError &e) {
                mine.append(e.description());
            }
            const std::lock_guard<std::mutex> guard(lock);
            errors += mine;
        });
    }
    for (std::thread &t : threads)
        t.join();
    qInfo(
        "%d operations on one row from %d connections in %lld ms", Busy * Operations, Busy, clock.elapsed());
    QVERIFY2(errors.isEmpty(),
        qPrintable(QStringLiteral("%1 failed, the first: %2").arg(errors.size()).arg(errors.value(0))));

    const SqlConnection c = db.open();
    QCOMPARE(c.scalar(read).toInt(), first + Busy * Operations / 2);
    const QStringList trail = c.scalar(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin "
                                                      "WHERE LogOutDate IS NULL"))
                                  .toString()
                                  .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QCOMPARE(trail.size(), Busy * Operations / 2);
    QCOMPARE(QSet<QString>(trail.cbegin(), trail.cend()).size(), trail.size());
}

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
