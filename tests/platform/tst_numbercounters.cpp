// A counter that passes over the numbers in use, on a fresh database: the free number drawn,
// a counter without a row, and a counter whose every next number is in use.
#include "TestDb.h"

#include "NumberCounters.h"
#include "RadError.h"
#include "SqlConnection.h"

#include <QtTest>

class TestNumberCounters : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before draws(), which then runs once for each row added here, with its
    // own TestDb each time.
    void draws_data();
    void draws();
};

void TestNumberCounters::draws_data()
{
    QTest::addColumn<QString>("counter"); // the counter's value, "-" for no row
    QTest::addColumn<QStringList>("inUse");
    QTest::addColumn<QString>("drawn"); // "!" for the error
    QTest::addColumn<QString>("after"); // the counter afterwards

    QTest::newRow("free at once") << "7" << QStringList() << "N7"
                                  << "8";
    QTest::newRow("two in use passed over") << "7" << QStringList { "N7", "N8" } << "N9"
                                            << "10";
    // Without a row there is nothing to advance: the draw is expected to give an empty string
    // instead of throwing, and no row is made for the counter.
    QTest::newRow("no counter") << "-" << QStringList() << ""
                                << "-";
    // All three tries, N7 to N9, are in use, so the draw fails. The counter must read 7 again
    // although each try moved it on.
    QTest::newRow("every number in use: the counter stays") << "7" << QStringList { "N7", "N8", "N9" } << "!"
                                                            << "7";
}

void TestNumberCounters::draws()
{
    QFETCH(QString, counter);
    QFETCH(QStringList, inUse);
    QFETCH(QString, drawn);
    QFETCH(QString, after);
    TestDb db;
    const SqlConnection c = db.open();
    // The UPDATE and the SELECT below have no WHERE, so the table must hold no row but the one a
    // test row puts in.
    c.execute(QStringLiteral("DELETE FROM BILLING.tbAssessmentNum"));
    if (counter != QLatin1String("-"))
        c.execute(QStringLiteral("INSERT INTO BILLING.tbAssessmentNum (AssessmentNum) VALUES (?)"),
            { counter.toLongLong() });
    for (const QString &number : inUse)
        c.execute(QStringLiteral("INSERT INTO BILLING.tbCashAssessment (refnum, Name) VALUES (?, 'X')"),
            { number });
    NumberCounters::Counter n;
    // RETURNING gives the value after the step, so one is taken off to get the number drawn: a
    // counter at 7 becomes 8 and yields N7. An UPDATE that meets no row returns none, which is
    // passed on as no number.
    n.advance = [&c]() -> std::optional<QString> {
        const Rows r
            = c.query(QStringLiteral("UPDATE BILLING.tbAssessmentNum SET AssessmentNum = AssessmentNum + "
                                     "1 RETURNING AssessmentNum"));
        if (r.isEmpty())
            return std::nullopt;
        return QStringLiteral("N%1").arg(r.value(0, 0).toLongLong() - 1);
    };
    n.taken = NumberCounters::heldIn(c, QStringLiteral("BILLING.tbCashAssessment"), QStringLiteral("refnum"));
    n.exhausted = QStringLiteral("No free number.");
    // Three tries just reach N9 when N7 and N8 are in use, leaving the counter at 10; with N9 in
    // use too, they run out.
    n.limit = 3;
    if (drawn == QLatin1String("!")) {
        QVERIFY_THROWS_EXCEPTION(DbError, NumberCounters::next(c, n));
        // A failed draw must not leave its transaction open on the connection, or later statements
        // would run inside it.
        QCOMPARE(c.transactionDepth(), 0);
    } else {
        QCOMPARE(NumberCounters::next(c, n), drawn);
    }
    const Rows left = c.query(QStringLiteral("SELECT AssessmentNum FROM BILLING.tbAssessmentNum"));
    QCOMPARE(left.isEmpty() ? QStringLiteral("-") : left.text(0, 0), after);
}

QTEST_GUILESS_MAIN(TestNumberCounters)
#include "tst_numbercounters.moc"
