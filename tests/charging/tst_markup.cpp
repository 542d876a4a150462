/*
 * Checks the amounts the Markup functions charge when surcharges, a limit on them and exclusive
 * kinds combine. Each table row gives a case as a short text, which apply() turns into settings,
 * ticked boxes and cells of one charge line. The out-patient table then sends the line through
 * Markup::recompute and reads the amount back from its cell as text, while the table for the other
 * windows calls Markup::priceLine and compares a number. Every case starts from fresh settings and
 * conditions, so rows do not depend on each other or on their order.
 */
#include "MarkupEngine.h"

#include <QTest>

namespace C = OutPatientColumn;
using K = MarkupKind;

Q_DECLARE_METATYPE(MarkupKind)

namespace {

// The default code is not blank because recompute passes over a line whose code is only spaces.
// Tests that want that behaviour hand in their own code.
ChargeLine line(
    const QString &price, const QString &quantity, const QString &code = QStringLiteral("XR-CHEST"))
{
    ChargeLine l(C::Count);
    l.set(C::Code, code);
    l.set(C::Price, price);
    l.set(C::Quantity, quantity);
    return l;
}

// The set-up of the cases below: every kind "+" with no value unless a case gives one.
MarkupSettings settings()
{
    MarkupSettings s;
    for (MarkupRate &r : s.rates)
        r.op = QStringLiteral("+");
    // The limit is held apart from the rates array, so the loop above does not reach it. With "+"
    // and no value it stays out of play until a case gives an L= word.
    s.limit.op = QStringLiteral("+");
    return s;
}

// A compact way to state a case: "P=50+ S=0.3* L=150+ xS" sets the portable value and operator,
// the STAT value and operator, the limit and STAT's exclusive flag; "bP bS bH bE bB" ticks the
// boxes (B: beyond regular hours); "rS" marks the line STAT through its own flag.
void apply(const QString &setup, MarkupSettings &s, MarkupConditions &c, ChargeLine &l)
{
    // Any letter not listed here, B among them, means BeyondHours. A mistyped letter in a case
    // therefore changes that kind instead of failing.
    auto kindOf = [](QChar ch) {
        switch (ch.unicode()) {
        case 'S':
            return K::Stat;
        case 'P':
            return K::Portable;
        case 'H':
            return K::Holiday;
        case 'E':
            return K::ERPatient;
        default:
            return K::BeyondHours;
        }
    };
    // A word that fits none of the forms below is passed over without a message, and a later word
    // for the same kind overwrites an earlier one.
    for (const QString &word : setup.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The form with "=" is tested first. The length check keeps at(1) within the word.
        if (word.size() >= 2 && word.at(1) == QLatin1Char('=')) {
            const QString rest = word.mid(2);
            int opAt = 0;
            // Splits at the first character that is neither a digit nor a dot: "0.3*" gives 0.3
            // and "*", "50x" gives 50 and "x", and "50" gives an empty operator. A leading minus
            // is not part of the number, so "-5+" would read as value 0 with operator "-5+".
            while (opAt < rest.size() && (rest.at(opAt).isDigit() || rest.at(opAt) == QLatin1Char('.')))
                ++opAt;
            MarkupRate rate { rest.left(opAt).toDouble(), rest.mid(opAt) };
            if (word.at(0) == QLatin1Char('L'))
                s.limit = rate;
            else
                s.rate(kindOf(word.at(0))) = rate;
        } else if (word.startsWith(QLatin1Char('x'))) {
            // The exclusive flags are indexed by the number of the kind, so they must keep the
            // order of MarkupKind. A letter has to follow the x, as at(1) is read without a length
            // check.
            s.exclusive[size_t(kindOf(word.at(1)))] = true;
        } else if (word.startsWith(QLatin1Char('b'))) {
            switch (word.at(1).unicode()) {
            case 'S':
                c.statBox = true;
                break;
            case 'P':
                c.portableBox = true;
                break;
            case 'H':
                c.holidayBox = true;
                break;
            case 'E':
                c.erPatientBox = true;
                break;
            default:
                c.beyondHours = true;
            }
        } else if (word == QLatin1String("rS")) {
            // Touches the line and leaves statBox alone, which lets a case tell STAT by its column
            // from STAT by the box.
            l.set(C::RowStat, QStringLiteral("Y"));
        } else if (word == QLatin1String("supply")) {
            // This location is what makes the out-patient run treat the line as a supply and
            // charge its base only. The index belongs to the out-patient layout, so otherWindows()
            // has to move the value.
            l.set(C::LocationID, QStringLiteral("CSR"));
        }
    }
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row
// of that table. A slot without such a partner runs once.
class TestMarkup : public QObject
{
    Q_OBJECT

private slots:
    void outPatientLine_data();
    void outPatientLine();
    void recomputeLeavesWorkingCells();
    void otherWindows_data();
    void otherWindows();
    void statText_data();
    void statText();
};

// The expected amount is quantity times the price plus the surcharge per unit, written with two
// decimals. The last column is the count recompute returns for operators it could not use. Column
// names and types must match the QFETCH lines of outPatientLine().
void TestMarkup::outPatientLine_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("unrecognised");

    QTest::newRow("no kind applies") << "500.00"
                                     << "2"
                                     << "P=50+"
                                     << "1000.00" << 0;
    QTest::newRow("portable +") << "500.00"
                                << "2"
                                << "P=50+ bP"
                                << "1100.00" << 0;
    // A "*" rate is a share of the price: 500 x 0.3 = 150 per unit, so 1000 + 2 x 150 = 1300.
    QTest::newRow("stat * by box") << "500.00"
                                   << "2"
                                   << "S=0.3* bS"
                                   << "1300.00" << 0;
    QTest::newRow("stat by its column") << "500.00"
                                        << "2"
                                        << "S=0.3* rS"
                                        << "1300.00" << 0;
    QTest::newRow("holiday -") << "500.00"
                               << "2"
                               << "H=25- bH"
                               << "950.00" << 0;
    // A "/" rate divides the price: 1000 / 4 = 250 is added.
    QTest::newRow("ER /") << "1000.00"
                          << "1"
                          << "E=4/ bE"
                          << "1250.00" << 0;
    QTest::newRow("beyond hours +") << "300"
                                    << "3"
                                    << "B=20+ bB"
                                    << "960.00" << 0;
    // The two kinds would add 50 + 150 = 200 per unit. With two open kinds the limit is charged in
    // their place, so 1000 + 2 x 150 = 1300.
    QTest::newRow("highest limit replaces the sum") << "500.00"
                                                    << "2"
                                                    << "P=50+ S=0.3* L=150+ bP bS"
                                                    << "1300.00" << 0;
    QTest::newRow("limit 0 adds every kind") << "500.00"
                                             << "2"
                                             << "P=50+ S=0.3* bP bS"
                                             << "1400.00" << 0;
    QTest::newRow("one open kind does not use the limit") << "500.00"
                                                          << "2"
                                                          << "P=50+ L=150+ bP"
                                                          << "1100.00" << 0;
    // The exclusive STAT adds its own 100, and the limit of 60 stands in for portable and ER
    // together: 1000 + 100 + 60.
    QTest::newRow("exclusive STAT beside the limit") << "1000"
                                                     << "1"
                                                     << "S=100+ P=50+ E=30+ L=60+ xS bS bP bE"
                                                     << "1160.00" << 0;
    // An exclusive kind is added through its box. Marked by the column alone STAT brings nothing,
    // and the limit for the other two kinds remains: 1000 + 60.
    QTest::newRow("exclusive STAT by its column only is not added") << "1000"
                                                                    << "1"
                                                                    << "S=100+ P=50+ E=30+ L=60+ xS rS bP bE"
                                                                    << "1060.00" << 0;
    QTest::newRow("exclusive kind alone") << "1000"
                                          << "1"
                                          << "S=100+ xS bS"
                                          << "1100.00" << 0;
    // The limit needs two kinds that are not exclusive. Portable is the single open one here, so
    // it keeps its own 50: 1000 + 100 + 50.
    QTest::newRow("exclusive kinds do not make a pair") << "1000"
                                                        << "1"
                                                        << "S=100+ P=50+ L=60+ xS bS bP"
                                                        << "1150.00" << 0;
    // Holiday adds nothing itself but is ticked, which makes two open kinds. The limit of 150 is
    // charged instead of portable's 50.
    QTest::newRow("hidden holiday with value 0 still counts for the limit") << "1000"
                                                                            << "1"
                                                                            << "H=0+ P=50+ L=150+ bH bP"
                                                                            << "1150.00" << 0;
    QTest::newRow("unknown operator adds nothing") << "1000"
                                                   << "1"
                                                   << "P=50x bP"
                                                   << "1000.00" << 1;
    QTest::newRow("empty operator adds nothing") << "1000"
                                                 << "1"
                                                 << "P=50 bP"
                                                 << "1000.00" << 1;
    // One bad operator is counted twice once a second open kind applies. The valid ER rate is
    // still charged, giving 1010.
    QTest::newRow("paired unknown operator told twice") << "1000"
                                                        << "1"
                                                        << "P=50x E=10+ bP bE"
                                                        << "1010.00" << 2;
    // A limit whose operator is unknown cannot replace anything, so the plain sum 50 + 10 is
    // charged, and the count rises by one for each of the two open kinds.
    QTest::newRow("unknown limit operator once per open kind, sum charged") << "1000"
                                                                            << "1"
                                                                            << "P=50+ E=10+ L=100? bP bE"
                                                                            << "1060.00" << 2;
    QTest::newRow("value 0 is silent whatever its operator") << "1000"
                                                             << "1"
                                                             << "P=0? bP"
                                                             << "1000.00" << 0;
    // Rounding happens once, at the end: 333.33 x 0.125 = 41.66625, times 3 is 124.99875, and with
    // 999.99 that makes 1124.98875. Rounding the surcharge per unit first would give 1125.00.
    QTest::newRow("surcharges keep full precision") << "333.33"
                                                    << "3"
                                                    << "P=0.125* bP"
                                                    << "1124.99" << 0;
    QTest::newRow("supply line keeps its base") << "500"
                                                << "2"
                                                << "P=50+ bP supply"
                                                << "1000.00" << 0;
    QTest::newRow("text price reads as 0") << "abc"
                                           << "2"
                                           << "P=50+ bP"
                                           << "100.00" << 0;
}

void TestMarkup::outPatientLine()
{
    QFETCH(QString, price);
    QFETCH(QString, quantity);
    QFETCH(QString, setup);
    QFETCH(QString, amount);
    QFETCH(int, unrecognised);
    MarkupSettings s = settings();
    MarkupConditions c;
    ChargeLine l = line(price, quantity);
    apply(setup, s, c, l);
    // The list takes a copy of the line, so apply() must have finished before this point, and the
    // result has to be read from the list, not from l.
    QList<ChargeLine> lines { l };
    QCOMPARE(Markup::recompute(lines, s, c, MarkupVariant::outPatient()), unrecognised);
    QCOMPARE(lines.at(0).cell(C::Amount), amount);
}

void TestMarkup::recomputeLeavesWorkingCells()
{
    MarkupSettings s = settings();
    MarkupConditions c;
    ChargeLine exam = line(QStringLiteral("500"), QStringLiteral("1"));
    ChargeLine supply = line(QStringLiteral("100"), QStringLiteral("1"), QStringLiteral("SYR-5"));
    // The setup holds no word that alters a line, so supply only fills the parameter here. What
    // counts is the change to s and c, which all three lines share.
    apply(QStringLiteral("P=37.5+ bP"), s, c, supply);
    supply.set(C::LocationID, QStringLiteral("CSR"));
    ChargeLine blank = line(QStringLiteral("80"), QStringLiteral("1"), QStringLiteral("   "));
    blank.set(C::Amount, QStringLiteral("12.00"));
    QList<ChargeLine> lines { exam, supply, blank };
    Markup::recompute(lines, s, c, MarkupVariant::outPatient());
    QCOMPARE(lines.at(0).cell(C::Amount), QStringLiteral("537.50"));
    // After pricing, the exam line's rate and limit cells read zero, although the 37.5 went into
    // its amount. The supply line below is not surcharged, yet its cell keeps the rate.
    QCOMPARE(lines.at(0).cell(C::PortableMarkUp), QStringLiteral("0.00"));
    QCOMPARE(lines.at(0).cell(C::HighestMarkUpLimit), QStringLiteral("0.00"));
    QCOMPARE(lines.at(1).cell(C::Amount), QStringLiteral("100.00"));
    QCOMPARE(lines.at(1).cell(C::PortableMarkUp), QStringLiteral("37.5"));
    QCOMPARE(lines.at(2).cell(C::Amount), QStringLiteral("12.00")); // only blanks: untouched

    // Clearing the box and recomputing takes the surcharge off again.
    c.portableBox = false;
    // The second run works from price and quantity again, not from the stored 537.50. Otherwise
    // the surcharge would stay or pile up with each recompute.
    Markup::recompute(lines, s, c, MarkupVariant::outPatient());
    QCOMPARE(lines.at(0).cell(C::Amount), QStringLiteral("500.00"));
}

// Amounts are numbers here because priceLine returns its result unformatted. The base is 2000 in
// every row, and what differs between windows is how the surcharge is added to it.
void TestMarkup::otherWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<double>("amount");

    // Price 1000, quantity 2 throughout.
    QTest::newRow("in-patient: no quantity factor") << "IP"
                                                    << "P=50+ bP" << 2050.0;
    // Both kinds count as open despite xS, so the limit of 60 replaces them and is added once,
    // without the quantity: 2000 + 60.
    QTest::newRow("in-patient: exclusive flags ignored") << "IP"
                                                         << "S=100+ P=50+ L=60+ xS bS bP" << 2060.0;
    QTest::newRow("in-patient: fractional limit kept") << "IP"
                                                       << "S=100+ P=50+ L=60.5+ bS bP" << 2060.5;
    QTest::newRow("out-patient: limit is whole") << "OP"
                                                 << "S=100+ P=50+ L=60+ bS bP" << 2120.0;
    // Portable adds 2 x 200 = 400. STAT then takes a tenth of the raised total, 2400 x 0.1 = 240,
    // and that is multiplied by the quantity again, giving 2880.
    QTest::newRow("assessment: * on the raised portable price")
        << "AS"
        << "S=0.1* P=200+ xS bS bP" << 2000 + 400 + 2 * ((2 * 200 + 2 * 1000) * 0.1);
    QTest::newRow("late charge: supply lines charged") << "LC"
                                                       << "P=50+ bP supply" << 2100.0;
    QTest::newRow("late charge: STAT by the box only") << "LC"
                                                       << "S=100+ rS" << 2000.0;
    QTest::newRow("late charge: the limit replaces two kinds, per unit")
        << "LC"
        << "S=100+ P=50+ L=60+ bS bP" << 2120.0;
    // The limit covers portable and holiday, 2 x 60 = 120, and the exclusive STAT adds 2 x 100 =
    // 200 on top.
    QTest::newRow("late charge: exclusive STAT beside the limit")
        << "LC"
        << "S=100+ P=50+ H=30+ L=60+ xS bS bP bH" << 2000 + 120 + 200.0;
    QTest::newRow("late charge: no limit, every kind added") << "LC"
                                                             << "S=100+ P=50+ bS bP" << 2300.0;
    QTest::newRow("late charge: * on the price") << "LC"
                                                 << "P=0.25* bP" << 2500.0;
    QTest::newRow("late charge: / on the price") << "LC"
                                                 << "P=4/ bP" << 2500.0;
}

void TestMarkup::otherWindows()
{
    QFETCH(QString, window);
    QFETCH(QString, setup);
    QFETCH(double, amount);
    // A window name other than IP, AS or LC is priced as out-patient, so a misspelt name in the
    // table would not be reported.
    const MarkupVariant v = window == QLatin1String("IP") ? MarkupVariant::inPatient()
        : window == QLatin1String("AS")                   ? MarkupVariant::assessment()
        : window == QLatin1String("LC")                   ? MarkupVariant::lateCharge()
                                                          : MarkupVariant::outPatient();
    MarkupSettings s = settings();
    MarkupConditions c;
    ChargeLine l(45);
    // Cells are addressed through v.columns because each window has its own layout. The line()
    // helper is not used, as it writes to the out-patient indexes.
    l.set(v.columns.code, QStringLiteral("X1"));
    l.set(v.columns.price, QStringLiteral("1000"));
    l.set(v.columns.quantity, QStringLiteral("2"));
    apply(setup, s, c, l);
    if (setup.contains(QLatin1String("supply"))) {
        // Clears the out-patient index before writing the window's own. The order matters where
        // both are the same column, since clearing last would wipe the location.
        l.set(C::LocationID, QString());
        l.set(v.columns.location, QStringLiteral("CSR"));
    }
    // A negative index means the window has no such column, and nothing may be written then.
    if (v.columns.rowStat >= 0 && setup.contains(QLatin1String("rS")))
        l.set(v.columns.rowStat, QStringLiteral("Y"));
    // QCOMPARE compares doubles with a small relative tolerance, so products such as 2400 x 0.1
    // need not match to the last bit.
    QCOMPARE(Markup::priceLine(l, s, c, v).amount, amount);
}

// The text is the operator, one place for the sign and the number without a leading zero. A
// positive value has a space in the sign's place, "* .25", and a negative one its minus, "--.5".
void TestMarkup::statText_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("fraction") << "*" << 0.25 << "* .25";
    QTest::newRow("whole") << "+" << 150.0 << "+ 150";
    QTest::newRow("negative") << "-" << -0.5 << "--.5";
}

void TestMarkup::statText()
{
    QFETCH(QString, op);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Markup::statText({ value, op }), text);
}

// Runs the slots with a QCoreApplication, so no display is needed. The moc output is included
// below because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMarkup)
#include "tst_markup.moc"
