/*
 * Drives the in-patient charging rules through plain objects, with expected amounts worked out by
 * hand. Rate choice is a single call on a filled input structure. The mark-up and Stat tests fill
 * an entry's rates, conditions and grid cells, let the entry recompute, and read the results back
 * from the cells of its model. The grid test moves the entry's editor from cell to cell and
 * watches both the position and the cells it changes. The entry and its editor also depend on the
 * global settings, which are therefore put back before each test.
 */
#include "ChargeGridEditor.h"
#include "Globals.h"
#include "InPatientEntry.h"
#include "InPatientPricing.h"
#include "MarkupEngine.h"
#include "frmCdfViewing.h"

#include <QtTest>

namespace C = OutPatientColumn;
namespace I = InPatientColumn;

// The in-patient variants of the charge-entry core without a database: the rate an admission
// pays, the mark-ups of an in-patient line and its Stat text, the in-patient grid's editing
// rules, and the fund window's amounts.
class TestInPatient : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rateChain_data();
    void rateChain();
    void markups_data();
    void markups();
    void statTextFollowsTheCharge();
    void gridRules();
    void cdfAmounts_data();
    void cdfAmounts();
};

// Runs before each test function and each of its data rows, so the MRI section that gridRules sets
// cannot reach a later test.
void TestInPatient::init()
{
    G() = Globals();
    // XR is the department gridRules expects to find filled in, and XRAY below is the section in
    // which it expects a quantity of 1.
    G().gRevenueID = QStringLiteral("XR");
    G().gSectionForm = QStringLiteral("XRAY");
    G().gItemReader = G().gItemPF = true;
}

void TestInPatient::rateChain_data()
{
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("hmo");
    QTest::addColumn<QString>("other"); // ct, otherRevenue, charity, ER
    QTest::addColumn<double>("rate");
    QTest::addColumn<bool>("hmoTable");

    // Rates A to H of the exam: 100, 110, ..., 170; the HMO table's rate 90.
    QTest::newRow("room class A") << "a"
                                  << "2"
                                  << ""
                                  << "" << 100.0 << false;
    QTest::newRow("room class G") << "G"
                                  << "2"
                                  << ""
                                  << "" << 160.0 << false;
    // Class H gets no rate although an eighth rate, 170, exists; in this table that one is reached
    // through mode 3.
    QTest::newRow("room class outside A to G: no rate") << "H"
                                                        << "2"
                                                        << ""
                                                        << "" << 0.0 << false;
    QTest::newRow("no room class: no rate") << ""
                                            << "2"
                                            << ""
                                            << "" << 0.0 << false;
    // Room class C gives 120, and the company's 10 percent makes it 120 x 1.10 = 132.
    QTest::newRow("mode 1, HMO member: the company mark-up") << "C"
                                                             << "1"
                                                             << "P"
                                                             << "" << 132.0 << false;
    QTest::newRow("mode 1, not a member") << "C"
                                          << "1"
                                          << ""
                                          << "" << 120.0 << false;
    QTest::newRow("mode 1 in the CT list: no mark-up") << "C"
                                                       << "1"
                                                       << "P"
                                                       << "ct" << 120.0 << false;
    QTest::newRow("mode 1, other-revenue list: no mark-up") << "C"
                                                            << "1"
                                                            << "P"
                                                            << "otherRevenue" << 120.0 << false;
    // Rate H, 170, replaces the 110 of room class B.
    QTest::newRow("mode 3, HMO member: rate H") << "B"
                                                << "3"
                                                << "P"
                                                << "" << 170.0 << false;
    QTest::newRow("mode 3, other-revenue list: the room's rate") << "B"
                                                                 << "3"
                                                                 << "P"
                                                                 << "otherRevenue" << 110.0 << false;
    QTest::newRow("mode 4, HMO member: the HMO table") << "B"
                                                       << "4"
                                                       << "P"
                                                       << "" << 90.0 << true;
    // The table's 90 wins where the ER rule would give 110 and the charity rule 150.
    QTest::newRow("mode 4, HMO table over ER and charity") << "B"
                                                           << "4"
                                                           << "P"
                                                           << "charity ER" << 90.0 << true;
    // HMO class S does not count as membership here, while P does, so the room's 110 stands.
    QTest::newRow("mode 4, not a member") << "B"
                                          << "4"
                                          << "S"
                                          << "" << 110.0 << false;
    QTest::newRow("charity: rate F") << "A"
                                     << "2"
                                     << ""
                                     << "charity" << 150.0 << false;
    // Room class D alone gives 130 and charity 150; the ER patient's rate B, 110, wins over both.
    QTest::newRow("ER over charity: rate B") << "D"
                                             << "2"
                                             << ""
                                             << "charity ER" << 110.0 << false;
    // The mark-up would turn the room's 130 into 143; the ER rate of 110 is charged instead, and
    // without the mark-up.
    QTest::newRow("ER over the mode 1 mark-up") << "D"
                                                << "1"
                                                << "P"
                                                << "ER" << 110.0 << false;
}

void TestInPatient::rateChain()
{
    QFETCH(QString, room);
    QFETCH(QString, mode);
    QFETCH(QString, hmo);
    QFETCH(QString, other);
    QFETCH(double, rate);
    QFETCH(bool, hmoTable);
    InPatientPricing::RateInputs in;
    // Index 0 is rate A and index 7 is rate H. No two rates are equal, so a wrong choice shows in
    // the result.
    in.rates = { 100, 110, 120, 130, 140, 150, 160, 170 };
    in.roomClass = room;
    in.companyMode = mode;
    in.companyMarkup = 10;
    in.hmoClass = hmo;
    // This flag and the next are true unless the row names the list, so an empty "other" leaves
    // the exam open to the company's rules.
    in.companyMarkupListing = !other.contains(QLatin1String("ct"));
    in.ownListing = !other.contains(QLatin1String("otherRevenue"));
    // Both switches are on in every row, so the two patient flags below decide alone whether these
    // rates apply.
    in.charityRates = in.erRates = true;
    in.charityPatient = other.contains(QLatin1String("charity"));
    in.erPatient = other.contains(QLatin1String("ER"));
    in.hmoTableRate = 90;
    const InPatientPricing::Rate r = InPatientPricing::chooseRate(in);
    QCOMPARE(r.rate, rate);
    // The flag must be true only in the rows that pay the table's 90, so the source of the rate is
    // checked as well as its size.
    QCOMPARE(r.hmo, hmoTable);
}

void TestInPatient::markups_data()
{
    QTest::addColumn<QString>("kinds"); // S P H E B ticked; L the limit applies; x the STAT kind is exclusive
    QTest::addColumn<QString>("statOp");
    QTest::addColumn<double>("statValue");
    QTest::addColumn<double>("limit");
    QTest::addColumn<bool>("supply");
    QTest::addColumn<QString>("amount");

    // Price 100.00, quantity 3; ER 30 "+", holiday 0.1 "*", limit "+".
    QTest::newRow("STAT +50: no quantity factor") << "S"
                                                  << "+" << 50.0 << 0.0 << false << "350.00";
    // A factor works on the unit price: 100 x 0.5 = 50 on top of 100 x 3. Taken on the whole line
    // it would give 450.
    QTest::newRow("STAT *0.5: the same surcharge") << "S"
                                                   << "*" << 0.5 << 0.0 << false << "350.00";
    // 300 + 200 = 500; the separate surcharges of 50 and 30 are dropped.
    QTest::newRow("STAT and ER under a limit: the limit replaces both")
        << "SE"
        << "+" << 50.0 << 200.0 << false << "500.00";
    // A limit of 0 means there is none, so the line is 300 + 50 + 30.
    QTest::newRow("STAT and ER, no limit: both added") << "SE"
                                                       << "+" << 50.0 << 0.0 << false << "380.00";
    // One ticked kind does not bring in the limit, so the line is 300 + 30 and not 300 + 200.
    QTest::newRow("one kind: the limit is not used") << "E"
                                                     << "+" << 50.0 << 200.0 << false << "330.00";
    // An exclusive surcharge added on top of the limit would give 550.
    QTest::newRow("an exclusive STAT is not charged beside the limit")
        << "SEx"
        << "+" << 50.0 << 200.0 << false << "500.00";
    // ER 30 and holiday 100 x 0.1 = 10 would add 40; the limit adds 20.25 in their place.
    QTest::newRow("a fractional limit is kept") << "EH"
                                                << "+" << 50.0 << 20.25 << false << "320.25";
    QTest::newRow("a supply line keeps price x quantity") << "SE"
                                                          << "+" << 50.0 << 0.0 << true << "300.00";
    QTest::newRow("nothing ticked") << ""
                                    << "+" << 50.0 << 200.0 << false << "300.00";
}

void TestInPatient::markups()
{
    QFETCH(QString, kinds);
    QFETCH(QString, statOp);
    QFETCH(double, statValue);
    QFETCH(double, limit);
    QFETCH(bool, supply);
    QFETCH(QString, amount);
    InPatientEntry entry;
    MarkupSettings &s = entry.markups;
    s.rate(MarkupKind::Stat) = { statValue, statOp };
    s.rate(MarkupKind::ERPatient) = { 30, QStringLiteral("+") };
    s.rate(MarkupKind::Holiday) = { 0.1, QStringLiteral("*") };
    s.limit = { limit, QStringLiteral("+") };
    s.exclusive[size_t(MarkupKind::Stat)] = kinds.contains(QLatin1Char('x'));
    entry.conditions.statBox = kinds.contains(QLatin1Char('S'));
    entry.conditions.erPatientBox = kinds.contains(QLatin1Char('E'));
    entry.conditions.holidayBox = kinds.contains(QLatin1Char('H'));
    ChargeGridModel &m = entry.model();
    m.setCell(1, C::Code, QStringLiteral("XR-CHEST-PA"));
    m.setCell(1, C::Price, QStringLiteral("100.00"));
    m.setCell(1, C::Quantity, QStringLiteral("3"));
    // The location CSR is what makes this a supply line; the other cells are the same as for an
    // exam.
    if (supply)
        m.setCell(1, C::LocationID, QStringLiteral("CSR"));
    // Rates, boxes and cells must all be in place before this call, which works out the amount and
    // total read below.
    entry.InitMarkUps();
    QCOMPARE(m.cell(1, C::Amount), amount);
    // The working cells of an exam line are folded into the amount; a supply line keeps them.
    QCOMPARE(m.cell(1, 26), supply ? QStringLiteral("30") : QStringLiteral("0.00"));
    // With a single line the total equals its amount, so a supply line's kept surcharge is not in
    // the total either.
    QCOMPARE(entry.total(), amount.toDouble());
}

// A line charged STAT says so in its Stat cell, whether the box or its own choice made it STAT,
// and says Routine again once it is no longer charged so.
void TestInPatient::statTextFollowsTheCharge()
{
    InPatientEntry entry;
    entry.markups.rate(MarkupKind::Stat) = { 0.25, QStringLiteral("*") };
    ChargeGridModel &m = entry.model();
    m.appendLine();
    for (int row : { 1, 2 }) {
        m.setCell(row, C::Code, QStringLiteral("X%1").arg(row));
        m.setCell(row, C::Price, QStringLiteral("400.00"));
        m.setCell(row, C::Quantity, QStringLiteral("1"));
    }
    // The choice recomputes the line without a separate InitMarkUps: 400 + 400 x 0.25 = 500.
    entry.StatChosen(2, QStringLiteral("Stat"));
    QCOMPARE(m.cell(2, I::StatFlag), QStringLiteral("Y"));
    // The cell shows the operator and the value, the value without its leading zero.
    QCOMPARE(m.cell(2, C::Stat), QStringLiteral("* .25"));
    QCOMPARE(m.cell(2, C::Amount), QStringLiteral("500.00"));
    QCOMPARE(m.cell(1, C::Amount), QStringLiteral("400.00"));
    // The STAT box is not ticked in this test, so the line's own choice has to carry the surcharge
    // through the recompute.
    entry.InitMarkUps(); // a later recompute keeps the line's STAT
    QCOMPARE(m.cell(2, C::Stat), QStringLiteral("* .25"));
    QCOMPARE(m.cell(1, C::Stat), QStringLiteral("Routine"));
    entry.StatChosen(2, QStringLiteral("Routine"));
    QCOMPARE(m.cell(2, C::Amount), QStringLiteral("400.00"));
    QCOMPARE(m.cell(2, C::Stat), QStringLiteral("Routine"));
    // A department without a STAT value charges nothing more, and the line is still STAT.
    entry.markups.rate(MarkupKind::Stat) = {};
    entry.StatChosen(1, QStringLiteral("Stat"));
    entry.InitMarkUps();
    // With no operator and value to show, the cell holds the plain word, which still sets the line
    // apart from a Routine one.
    QCOMPARE(m.cell(1, C::Stat), QStringLiteral("Stat"));
    QCOMPARE(m.cell(1, C::Amount), QStringLiteral("400.00"));
}

// The in-patient grid: 41 columns, the quantity entered as 1 outside MRI, the Reader cell
// keeping its doctor while PF starts at "0", a fee line whose price is typed, a fixed rate
// passing Amount, and Enter on the last cell starting a new line.
void TestInPatient::gridRules()
{
    InPatientEntry entry({ false, false, true, true });
    ChargeGridEditor &e = entry.editor();
    ChargeGridModel &m = entry.model();
    // The editor's rules and the model each report a column count, and the two must agree on the
    // in-patient width.
    QCOMPARE(e.rules().columns, I::Count);
    QCOMPARE(m.columnTotal(), I::Count);
    // The out-patient column numbers index the in-patient list too, so a column moved in one
    // layout would break these lookups.
    QCOMPARE(m.columns().at(C::Department).heading, QStringLiteral("Department"));
    QCOMPARE(m.columns().at(C::ReaderName).widthTwips, 2500);

    // setCurrent only places the cell; enterCell then applies the entry rule that fills in the
    // department.
    e.setCurrent(1, C::Department);
    e.enterCell();
    QCOMPARE(m.cell(1, C::Department), QStringLiteral("XR"));
    m.setCell(1, C::Code, QStringLiteral("XR-CHEST-PA"));
    m.setCell(1, C::Quantity, QStringLiteral("3"));
    e.leaveCell();
    e.setCurrent(1, C::Quantity);
    e.enterCell();
    // Entering the cell has replaced the 3 set above.
    QCOMPARE(m.cell(1, C::Quantity), QStringLiteral("1"));
    // The section is looked up when the cell is entered, not when the entry is built, so the
    // change takes effect on the same editor and the 3 survives.
    G().gSectionForm = QStringLiteral("MRI");
    m.setCell(1, C::Quantity, QStringLiteral("3"));
    e.click(1, C::Quantity);
    QCOMPARE(m.cell(1, C::Quantity), QStringLiteral("3"));

    // Both cells hold a doctor beforehand, so that keeping the one and resetting the other can be
    // told apart.
    m.setCell(1, C::Reader, QStringLiteral("R0001"));
    m.setCell(1, C::PF, QStringLiteral("S0001"));
    e.click(1, C::Reader);
    QCOMPARE(m.cell(1, C::Reader), QStringLiteral("R0001"));
    e.click(1, C::PF);
    QCOMPARE(m.cell(1, C::PF), QStringLiteral("0"));

    // A fee line's price is typed.
    m.appendLine();
    m.setCell(2, C::Department, QStringLiteral("RD"));
    e.setCurrent(2, C::Code);
    e.moveNextCell();
    QCOMPARE(e.col(), C::Price);

    // A fixed-rate exam: the move passes its price and amount.
    m.setCell(1, C::CanEdit, QStringLiteral("Y"));
    e.setCurrent(1, C::Code);
    e.moveNextCell();
    QCOMPARE(e.col(), C::Quantity);
    QVERIFY(e.ColumnLocked.at(C::Amount));

    // Enter on the Stat cell of the last line wraps to a new line's department.
    const int lines = m.lineCount();
    e.click(lines, C::Stat);
    // The key press below goes to the STAT choice, so the click must first have opened it on this
    // cell.
    QCOMPARE(e.companion(), ChargeGridEditor::Companion::StatChoice);
    // 13 is the carriage return code, the Enter key.
    e.statChoiceKeyPress(13);
    QCOMPARE(m.lineCount(), lines + 1);
    QCOMPARE(e.row(), lines + 1);
    QCOMPARE(e.col(), C::Department);
}

void TestInPatient::cdfAmounts_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0.00";
    QTest::newRow("grouped") << 1234.5 << "1,234.50";
    // The parentheses take the place of the minus sign.
    QTest::newRow("negative in parentheses") << -20.0 << "(20.00)";
}

void TestInPatient::cdfAmounts()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    // Fixes the grouping comma and decimal point, so the expected texts do not depend on the
    // machine's own locale. The default holds for the whole process, not just this row.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(frmCdfViewing::amountText(amount), text);
}

// Runs the private slots in the order they are declared; a slot ending in _data is not a test
// itself but fills the table for the slot it is named after.
QTEST_MAIN(TestInPatient)
#include "tst_inpatient.moc"
