/*
 * Draws charge slip numbers and checks each against the counter it came from. A number is "C", the
 * counter's value and a letter, and a draw leaves the counter one higher; where no usable counter
 * exists, the number is empty and nothing changes. A flag picks the counter: a section's slip
 * table or a department row in tbRadiologyRevenues. Other tests draw through two connections to
 * one database, move a lagging counter past slips on file, and inspect the SQLite plan of the
 * search for the highest slip. Each run opens its own TestDb, but the values behind G() are
 * shared.
 */
#include "TestDb.h"

#include "ChargeSlips.h"
#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"

#include <QSet>
#include <QtTest>

namespace {

// Builds a new list from the globals at each call, so it has to be called after the draw. The
// order must match the forms in slipNumberGlobal, which pairs the two lists by position.
QStringList slipNumberGlobals()
{
    const Globals &g = G();
    return { g.gSlipNumXRay, g.gSlipNumCT, g.gSlipNumUltra, g.gSlipNumMRI, g.gSlipNumMammo, g.gSlipNumOBUltra,
        g.gSlipNumNuclear };
}

// Looks the form up by position: "MRI" is at 3, so it gives gSlipNumMRI. A form that isn't listed,
// such as "DENTAL", gives a null string instead of an index of -1 passed to at().
QString slipNumberGlobal(const QString &form)
{
    static const QStringList forms { "XRAY", "CTSCAN", "ULTRA", "MRI", "MAMMO", "OBULTRA", "NUCLEAR" };
    const int i = int(forms.indexOf(form));
    return i < 0 ? QString() : slipNumberGlobals().at(i);
}

// Both departments number their slips C<n>X and differ only in the last flag, so the tests can run
// the same checks against either counter.
const ChargeSlips::Department XRaySection { QStringLiteral("XR"), QStringLiteral("XRAY"), QStringLiteral("X"),
    false };
const ChargeSlips::Department XRayDepartment { QStringLiteral("XR"), QStringLiteral("XRAY"),
    QStringLiteral("X"), true };

// Reads the counter that the flag selects, without moving it. The queries are fixed to X-ray, so
// only the two departments above give a meaningful answer; the other fields of d are not looked
// at.
QString counterOf(const SqlConnection &c, const ChargeSlips::Department &d)
{
    return d.departmentCounter
        ? c.scalar(QStringLiteral(
                       "SELECT ChargeSlipNum FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = 'XR'"))
              .toString()
        : c.scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString();
}

// C1X, C2X, ... C<n>X
QSet<QString> expectedNumbers(int count)
{
    QSet<QString> numbers;
    for (int i = 1; i <= count; ++i)
        numbers.insert(QStringLiteral("C%1X").arg(i));
    return numbers;
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the table for its
// namesake, which then runs once per row.
class TestChargeSlips : public QObject
{
    Q_OBJECT

private slots:
    void nextNumber_data();
    void nextNumber();
    void noOpDoesNothing();
    void twoConnectionsInTurns_data();
    void twoConnectionsInTurns();
    void twoConnectionsAtOnce_data();
    void twoConnectionsAtOnce();
    void counterPassesTheHighestPlainSlip_data();
    void counterPassesTheHighestPlainSlip();
    void lastOfASeriesIsReadFromItsIndex_data();
    void lastOfASeriesIsReadFromItsIndex();
};

// An empty "prepare" leaves the fresh database as it is, and an empty "number" means the draw must
// be refused. "counterQuery" is run after the draw, and its result is compared as text with
// "counterAfter".
void TestChargeSlips::nextNumber_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("revenueId");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("departmentCounter");
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("counterQuery");
    QTest::addColumn<QString>("counterAfter");

    // Seven departments start at 1, so the sum is 7. It goes up if any row is counted on, which
    // makes it the check for codes that have no row of their own to read.
    const QString sum = QStringLiteral("SELECT SUM(ChargeSlipNum) FROM RADIOLOGY.tbRadiologyRevenues");
    // The stored value is the next number to give, not the last one given: 4521 yields C4521S and
    // leaves 4522.
    QTest::newRow("CT section") << "CTSCAN"
                                << "CT"
                                << "S" << false << "UPDATE RADIOLOGY.tbCTOpd SET CSlip = 4521"
                                << "C4521S"
                                << "SELECT CSlip FROM RADIOLOGY.tbCTOpd"
                                << "4522";
    QTest::newRow("X-ray section") << "XRAY"
                                   << "XR"
                                   << "X" << false << ""
                                   << "C1X"
                                   << "SELECT CSlip FROM RADIOLOGY.tbXROpd"
                                   << "2";
    QTest::newRow("ultrasound section") << "ULTRA"
                                        << "US"
                                        << "U" << false << ""
                                        << "C1U"
                                        << "SELECT CSlip FROM RADIOLOGY.tbULOpd"
                                        << "2";
    QTest::newRow("MRI section") << "MRI"
                                 << "MR"
                                 << "N" << false << "UPDATE RADIOLOGY.tbmriopd SET CSlip = 300"
                                 << "C300N"
                                 << "SELECT CSlip FROM RADIOLOGY.tbmriopd"
                                 << "301";
    // Slip tables don't share a column name: RefNum here, ChargeSlip for nuclear, CSlip for the
    // others. That is why each row brings its own query.
    QTest::newRow("mammography section") << "MAMMO"
                                         << "MM"
                                         << "M" << false << ""
                                         << "C1M"
                                         << "SELECT RefNum FROM RADIOLOGY.tbMammoSlip"
                                         << "2";
    QTest::newRow("OB ultrasound section") << "OBULTRA"
                                           << "OB"
                                           << "W" << false << ""
                                           << "C1W"
                                           << "SELECT CSlip FROM RADIOLOGY.tbOBULOPD"
                                           << "2";
    QTest::newRow("nuclear section") << "NUCLEAR"
                                     << "NU"
                                     << "K" << false << ""
                                     << "C1K"
                                     << "SELECT ChargeSlip FROM RADIOLOGY.tbNucSlip"
                                     << "2";
    // ULTRA has a slip table too, but the flag takes precedence: the number comes from the US row,
    // and gSlipNumUltra must stay empty.
    QTest::newRow("department counter") << "ULTRA"
                                        << "US"
                                        << "U" << true
                                        << "UPDATE RADIOLOGY.tbRadiologyRevenues SET ChargeSlipNum = 77 "
                                           "WHERE RevenueID = 'US'"
                                        << "C77U"
                                        << "SELECT ChargeSlipNum FROM RADIOLOGY.tbRadiologyRevenues "
                                           "WHERE RevenueID = 'US'"
                                        << "78";
    // With the flag off and no slip table for the form, the draw falls back to the department row:
    // 9 gives C9D and leaves 10. The letter still comes from the suffix, not from the XR
    // department.
    QTest::newRow("section word without slip table")
        << "DENTAL"
        << "XR"
        << "D" << false
        << "UPDATE RADIOLOGY.tbRadiologyRevenues SET ChargeSlipNum = 9 "
           "WHERE RevenueID = 'XR'"
        << "C9D"
        << "SELECT ChargeSlipNum FROM RADIOLOGY.tbRadiologyRevenues "
           "WHERE RevenueID = 'XR'"
        << "10";
    // The counter is read as a number, so leading zeros don't reach the slip: '0045' gives C45U,
    // not C0045U, and is followed by 46.
    QTest::newRow("counter held as text 0045")
        << "ULTRA"
        << "US"
        << "U" << true
        << "UPDATE RADIOLOGY.tbRadiologyRevenues SET ChargeSlipNum = '0045' "
           "WHERE RevenueID = 'US'"
        << "C45U"
        << "SELECT ChargeSlipNum FROM RADIOLOGY.tbRadiologyRevenues "
           "WHERE RevenueID = 'US'"
        << "46";
    // A revenue code without a row must neither create one with a value nor move another
    // department's counter.
    QTest::newRow("no department row") << "ULTRA"
                                       << "ZZ"
                                       << "U" << true << ""
                                       << "" << sum << "7";
    QTest::newRow("code replaced per site") << "OBULTRA"
                                            << "PG"
                                            << "W" << true << ""
                                            << "" << sum << "7";
    // NULL is not taken for 0 or 1. The other six departments still hold 1; a seventh would mean
    // that the draw had restarted the US counter.
    QTest::newRow("department counter without value")
        << "ULTRA"
        << "US"
        << "U" << true
        << "UPDATE RADIOLOGY.tbRadiologyRevenues SET ChargeSlipNum = NULL WHERE RevenueID = 'US'"
        << ""
        << "SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRevenues WHERE ChargeSlipNum = 1"
        << "6";
    // A draw must not insert the missing counter row, so the table still counts 0 rows afterwards.
    // The X-ray table below is held to the same rule.
    QTest::newRow("empty MRI table") << "MRI"
                                     << "MR"
                                     << "N" << false << "DELETE FROM RADIOLOGY.tbmriopd"
                                     << ""
                                     << "SELECT COUNT(*) FROM RADIOLOGY.tbmriopd"
                                     << "0";
    QTest::newRow("empty X-ray table") << "XRAY"
                                       << "XR"
                                       << "X" << false << "DELETE FROM RADIOLOGY.tbXROpd"
                                       << ""
                                       << "SELECT COUNT(*) FROM RADIOLOGY.tbXROpd"
                                       << "0";
    // COUNT(CSlip) skips NULLs, so 0 shows that the counter was left without a value.
    QTest::newRow("section counter without value")
        << "CTSCAN"
        << "CT"
        << "S" << false << "UPDATE RADIOLOGY.tbCTOpd SET CSlip = NULL"
        << ""
        << "SELECT COUNT(CSlip) FROM RADIOLOGY.tbCTOpd"
        << "0";
}

void TestChargeSlips::nextNumber()
{
    QFETCH(QString, form);
    QFETCH(QString, revenueId);
    QFETCH(QString, suffix);
    QFETCH(bool, departmentCounter);
    QFETCH(QString, prepare);
    QFETCH(QString, number);
    QFETCH(QString, counterQuery);
    QFETCH(QString, counterAfter);

    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    if (!prepare.isEmpty())
        db.connection().execute(prepare);
    Globals &g = G();
    // A marker no draw can produce, so a refused draw that clears or overwrites the current number
    // is noticed.
    g.gCurrentChargeSlipNum = QStringLiteral("before");
    g.gRevenueID = revenueId;
    g.gSectionForm = form;
    g.gRefNumSuffix = suffix;
    g.gDeptChargeSlipCounter = departmentCounter;

    QCOMPARE(StoredProcs::NextChargeSlipNumber(), number);
    QCOMPARE(db.connection().scalar(counterQuery).toString(), counterAfter);
    // Cuts off the "C" and the one-character letter: "C4521S" has 6 characters, so mid(1, 4)
    // leaves "4521". After a refused draw the marker must still be there.
    QCOMPARE(G().gCurrentChargeSlipNum,
        number.isEmpty() ? QStringLiteral("before") : number.mid(1, number.size() - 2));
    // A section's global is filled only when the number came from that section's slip table, not
    // from a department row and not after a refusal.
    const bool fromSection
        = !number.isEmpty() && !departmentCounter && !ChargeSlips::sectionLetter(form).isEmpty();
    QCOMPARE(slipNumberGlobal(form), fromSection ? number : QString());
    // Joining all seven catches a number written to the wrong global as well, or left over from an
    // earlier row: the joined text equals the number only if the other six are empty.
    QCOMPARE(slipNumberGlobals().join(QString()), fromSection ? number : QString());
}

// Compares every column of the department table before and after the call, besides the current
// number, so that any counter moved by NoOp shows up.
void TestChargeSlips::noOpDoesNothing()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    G().gCurrentChargeSlipNum = QStringLiteral("before");
    const Rows before = db.connection().query(QStringLiteral("SELECT * FROM RADIOLOGY.tbRadiologyRevenues"));
    StoredProcs::NoOp();
    const Rows after = db.connection().query(QStringLiteral("SELECT * FROM RADIOLOGY.tbRadiologyRevenues"));
    QCOMPARE(after.data(), before.data());
    QCOMPARE(G().gCurrentChargeSlipNum, QStringLiteral("before"));
}

void TestChargeSlips::twoConnectionsInTurns_data()
{
    QTest::addColumn<bool>("departmentCounter");
    QTest::newRow("section slip table") << false;
    QTest::newRow("department counter") << true;
}

// Alternates the connections from draw to draw, so a counter value remembered by one connection
// would repeat a number the other has already given.
void TestChargeSlips::twoConnectionsInTurns()
{
    QFETCH(bool, departmentCounter);
    const ChargeSlips::Department &department = departmentCounter ? XRayDepartment : XRaySection;
    TestDb db;
    const SqlConnection one = db.open();
    const SqlConnection two = db.open();
    QStringList numbers;
    // Even turns use the first connection and odd ones the second. Turn 0 must give C1X and turn
    // 19 C20X, which leaves the counter at 21.
    for (int i = 0; i < 20; ++i) {
        numbers.append(ChargeSlips::next(i % 2 ? two : one, department).number);
        QCOMPARE(numbers.last(), QStringLiteral("C%1X").arg(i + 1));
    }
    QCOMPARE(counterOf(one, department), QStringLiteral("21"));
}

void TestChargeSlips::twoConnectionsAtOnce_data()
{
    twoConnectionsInTurns_data();
}

// Both workstations draw from one counter without taking turns, so the order of the numbers is
// open. Only the whole set is checked: no number twice and none left out.
void TestChargeSlips::twoConnectionsAtOnce()
{
    QFETCH(bool, departmentCounter);
    const ChargeSlips::Department department = departmentCounter ? XRayDepartment : XRaySection;
    constexpr int PerWorkstation = 100;
    const TestDb db;

    // One list per workstation, picked by its index, so the two runs never append to the same
    // list.
    QStringList taken[2];
    const QString failed = db.onTwoWorkstations([&](int i, const SqlConnection &c) {
        for (int n = 0; n < PerWorkstation; ++n)
            taken[i].append(ChargeSlips::next(c, department).number);
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const QStringList all = taken[0] + taken[1];
    // The size is checked before the set, because a set hides repeats. 200 numbers that fill the
    // set C1X to C200X leave no room for a duplicate or a gap.
    QCOMPARE(all.size(), 2 * PerWorkstation);
    QCOMPARE(QSet<QString>(all.cbegin(), all.cend()), expectedNumbers(2 * PerWorkstation));
    QCOMPARE(counterOf(db.open(), department), QString::number(2 * PerWorkstation + 1));
}

void TestChargeSlips::counterPassesTheHighestPlainSlip_data()
{
    QTest::addColumn<QStringList>("slips"); // besides the plain C900X to C950X
    QTest::addColumn<QString>("counter");
    // Replaces %1 by 1 to 25, giving C1-HAND1X to C1-HAND25X for the first pattern.
    const auto handTyped = [](const QString &pattern) {
        QStringList slips;
        for (int i = 1; i <= 25; ++i)
            slips.append(pattern.arg(i));
        return slips;
    };
    QTest::newRow("none but the plain ones") << QStringList() << "951";
    QTest::newRow("25 longer ones typed by hand") << handTyped(QStringLiteral("C1-HAND%1X")) << "951";
    // As text, C96AX to C99AX sort after C950X, so taking the last slip in text order would not
    // find the highest plain one.
    QTest::newRow("25 longer ones above the digits") << handTyped(QStringLiteral("C9%1AX")) << "951";
    // The colon comes right after '9' in ASCII, so C9:0X tests the upper edge of the digits.
    QTest::newRow("letters among the digits, of the plain ones' length")
        << QStringList { "C9A9X", "C95AX", "C9:0X", "C950 X" } << "951";
    QTest::newRow("other first letters") << QStringList { "D999X", "c999X", "B9999X", "C-99X" } << "951";
    // C0999X would move the counter to 1000 if it were read as 999. The counter never writes
    // leading zeros, so such a slip doesn't count.
    QTest::newRow("leading zeros") << QStringList { "C0999X", "C00999X" } << "951";
    QTest::newRow("longer than any number") << QStringList { "C1234567890123456789X" } << "951";
    // The highest is found by value across lengths: C12345X beats C950X, and the counter goes to
    // 12346.
    QTest::newRow("a plain one among longer ones")
        << handTyped(QStringLiteral("C1-HAND%1X")) + QStringList { "C12345X" } << "12346";
}

// A counter left behind passes the highest plain slip of its series on file ("C", a number as the
// counter gives it, the letter), whatever else of the series the table holds.
void TestChargeSlips::counterPassesTheHighestPlainSlip()
{
    QFETCH(QStringList, slips);
    QFETCH(QString, counter);
    TestDb db;
    const SqlConnection c = db.open();
    // The counter starts at the lowest plain slip on file, so without the step under test the next
    // 51 draws would repeat existing numbers.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbXROpd SET CSlip = 900"));
    for (int i = 900; i <= 950; ++i)
        slips.append(QStringLiteral("C%1X").arg(i));
    for (const QString &slip : std::as_const(slips))
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, IdNum, RevenueID) "
                                 "VALUES (?, 'O24-0099B', 'XR')"),
            { slip });
    ChargeSlips::passSlipsOnFile(c, XRaySection);
    QCOMPARE(counterOf(c, XRaySection), counter);
}

void TestChargeSlips::lastOfASeriesIsReadFromItsIndex_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("belowText");
    for (const char *table : { "tbRadiologyRequests", "tbBillCharges" })
        for (const bool below : { false, true })
            QTest::addRow("%s, %s", table, below ? "one length below a text" : "up to a length")
                << QString::fromLatin1(table) << below;
}

// The look for the highest slip reads each table's index from its end, never every slip of the
// series sorted first.
void TestChargeSlips::lastOfASeriesIsReadFromItsIndex()
{
    QFETCH(QString, table);
    QFETCH(bool, belowText);
    // The engine is fixed because EXPLAIN QUERY PLAN and the wording of its steps belong to
    // SQLite.
    TestDb db(TestDb::Empty, SqlConnection::Engine::SQLite);
    const SqlConnection c = db.open();
    const QString schema
        = table == QLatin1String("tbBillCharges") ? QStringLiteral("BILLING.") : QStringLiteral("RADIOLOGY.");
    // The values are bound in the order letter, length and, for the second form only, the text to
    // stay below. EXPLAIN reports the plan without running the query, so the empty database is
    // enough.
    const Rows plan = c.query(
        QStringLiteral("EXPLAIN QUERY PLAN ") + ChargeSlips::lastOfSeriesSql(schema + table, belowText),
        belowText ? QVariantList { QStringLiteral("X"), 5, QStringLiteral("C9") }
                  : QVariantList { QStringLiteral("X"), 20 });
    QStringList steps;
    for (int i = 0; i < plan.count(); ++i)
        steps.append(plan.text(i, u"detail"));
    const QString detail = steps.join(QLatin1Char('\n'));
    QVERIFY2(detail.contains(QStringLiteral("ix_%1_SlipSeries").arg(table)), qPrintable(detail));
    // SQLite names a temporary B-tree in the plan when it has to sort rows itself; its absence
    // shows that the index already gives the order.
    QVERIFY2(!detail.contains(QLatin1String("TEMP B-TREE")), qPrintable(detail));
}

QTEST_GUILESS_MAIN(TestChargeSlips)
#include "tst_chargeslips.moc"
