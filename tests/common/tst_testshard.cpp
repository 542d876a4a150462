// The split of a long test class into shards: every test function and row runs in one shard.
#include "TestShard.h"

#include <QtTest>

class TestTestShard : public QObject
{
    Q_OBJECT

private slots:
    void namesAShard_data();
    void namesAShard();
    void listsEachFunctionAndRowOnce();
    void theShardsRunEachUnitOnce_data();
    void theShardsRunEachUnitOnce();
};

void TestTestShard::namesAShard_data()
{
    QTest::addColumn<QString>("text");
    // The expected index doubles as the flag for a refused text: 0 means parse must return no
    // value, and the count is then not compared.
    QTest::addColumn<int>("index"); // 0: no shard
    QTest::addColumn<int>("count");
    QTest::newRow("the first") << QStringLiteral("1/3") << 1 << 3;
    QTest::newRow("the last") << QStringLiteral("3/3") << 3 << 3;
    QTest::newRow("the only one") << QStringLiteral("1/1") << 1 << 1;
    QTest::newRow("counted from 1") << QStringLiteral("0/3") << 0 << 0;
    QTest::newRow("past the count") << QStringLiteral("4/3") << 0 << 0;
    QTest::newRow("no count") << QStringLiteral("2") << 0 << 0;
    QTest::newRow("of none") << QStringLiteral("1/0") << 0 << 0;
    QTest::newRow("words") << QStringLiteral("one/two") << 0 << 0;
    // Without the blank in front this would name shard 1 of 2, so the row fails if parse trims its
    // text.
    QTest::newRow("spaced") << QStringLiteral(" 1/2") << 0 << 0;
}

void TestTestShard::namesAShard()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, count);
    const std::optional<TestShard::Shard> shard = TestShard::parse(text);
    QCOMPARE(shard.has_value(), index > 0);
    if (shard) {
        QCOMPARE(shard->index, index);
        QCOMPARE(shard->count, count);
    }
}

// As QTest's -datatags prints them: a function without rows alone, a row after its function; tags
// may hold spaces and colons, and only the class's own lines count.
void TestTestShard::listsEachFunctionAndRowOnce()
{
    // The listing holds "everyWindow frmMain" twice, and it must come out once, at its first
    // place. TestWindowsOther shows that the class name has to match whole, not as a prefix.
    const QByteArray listed = "TestWindows plain\n"
                              "TestWindows everyWindow frmMain\n"
                              "TestWindows everyWindow frmMain at 12 pt\n"
                              "TestWindows everyWindow a: b\n"
                              "TestWindows everyWindow frmMain\n"
                              "QDEBUG a line of the class's own output\n"
                              "TestWindowsOther other\n"
                              "TestWindows last\n";
    // The blank after the function's name becomes the colon, and what follows stays as it is:
    // "everyWindow a: b" gives "everyWindow:a: b".
    QCOMPARE(TestShard::units(QStringLiteral("TestWindows"), listed),
        QStringList({ QStringLiteral("plain"), QStringLiteral("everyWindow:frmMain"),
            QStringLiteral("everyWindow:frmMain at 12 pt"), QStringLiteral("everyWindow:a: b"),
            QStringLiteral("last") }));
}

void TestTestShard::theShardsRunEachUnitOnce_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("count");
    // 23 / 4 is 5, so a shard may hold 5 or 6 units; three of 6 and one of 5 make up the 23.
    QTest::newRow("more units than shards") << 23 << 4;
    QTest::newRow("as many") << 3 << 3;
    // 2 / 5 is 0, so a shard may hold 0 or 1 units: two shards get one each and three stay empty,
    // which is no error.
    QTest::newRow("fewer units than shards") << 2 << 5;
    QTest::newRow("one shard") << 7 << 1;
}

void TestTestShard::theShardsRunEachUnitOnce()
{
    QFETCH(int, units);
    QFETCH(int, count);
    QStringList all;
    for (int i = 0; i < units; ++i)
        all.append(QStringLiteral("f:row %1").arg(i));
    QStringList run;
    // Shards count from 1 here, as in the text form "1/3".
    for (int index = 1; index <= count; ++index) {
        const QStringList picked = TestShard::pick(all, { index, count });
        // Even: no shard runs more than one unit above another.
        QVERIFY2(picked.size() == units / count || picked.size() == units / count + 1,
            qPrintable(QString::number(picked.size())));
        run += picked;
    }
    // The order in which shards take units does not matter, so both lists are sorted. They stay
    // lists, not sets, so a unit run twice fails as surely as one left out.
    run.sort();
    all.sort();
    QCOMPARE(run, all);
}

QTEST_GUILESS_MAIN(TestTestShard)
#include "tst_testshard.moc"
