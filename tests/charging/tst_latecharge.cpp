/*
 * Checks the late-charge logic without opening a window. The pricing, option and key-sequence
 * tests work on values built in the test, while the gate and hand-over tests each open a demo
 * database. Most tests are data-driven: a _data slot lists inputs with the expected result, and
 * the slot of the same name fetches one row at a time and compares. They share the program's
 * globals, which init() puts back before each run because saveArguments() changes one of them
 * part-way.
 */
#include "TestDb.h"

#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "Globals.h"
#include "LateChargeEntry.h"
#include "LateChargeGate.h"
#include "LateChargePricing.h"
#include "LateChargeSave.h"

#include <QtTest>

namespace C = OutPatientColumn;

// The late-charge variant of the charge-entry core: the rate a late charge is priced at, the
// mark-up option's portable extra, the grid's key sequences, the save's statements as written,
// and the gate and hand-over of the billed-patient search on the demo database.
class TestLateCharge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rateChain_data();
    void rateChain();
    void optionExtra_data();
    void optionExtra();
    void gridKeySequences();
    void saveArguments();
    void gate_data();
    void gate();
    void handOver_data();
    void handOver();
};

// Qt Test calls this before every test function and again before each data row, so no case sees
// globals another one changed. Without it the ULTRA section set in saveArguments() would stay for
// the tests after it.
void TestLateCharge::init()
{
    G() = Globals();
    G().gRevenueID = QStringLiteral("XR");
    // The section form decides whether a charge carries film counts: saveArguments() expects the
    // seven counts under XRAY and seven empty values under ULTRA.
    G().gSectionForm = QStringLiteral("XRAY");
    G().gSectionGType = QStringLiteral("2");
}

void TestLateCharge::rateChain_data()
{
    QTest::addColumn<QString>("rateClass");
    QTest::addColumn<QString>("hmo");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("own");
    QTest::addColumn<double>("siteRateF"); // < 0: not the site's rule
    QTest::addColumn<bool>("ct");
    QTest::addColumn<double>("rate");

    // RateA to RateH: 900, 1000, ..., 1600 (B 1000, G 1500, H 1600); company mark-up 10.
    QTest::newRow("class B") << "B"
                             << "" << 2 << true << -1.0 << false << 1000.0;
    // 1000 plus 10 percent is 1100. The mark-up needs an HMO class, mode 1 and an own exam
    // together; the rows below that drop one of these fall back to the plain 1000.
    QTest::newRow("HMO member, mode 1: mark-up on the class rate")
        << "B"
        << "P" << 1 << true << -1.0 << false << 1100.0;
    QTest::newRow("HMO member, mode 3: rate H") << "B"
                                                << "P" << 3 << true << -1.0 << false << 1600.0;
    QTest::newRow("HMO member, mode 2") << "B"
                                        << "P" << 2 << true << -1.0 << false << 1000.0;
    QTest::newRow("HMO member, mode 4") << "B"
                                        << "P" << 4 << true << -1.0 << false << 1000.0;
    QTest::newRow("not a member, mode 1") << "B"
                                          << "" << 1 << true << -1.0 << false << 1000.0;
    QTest::newRow("other revenue: no company rule") << "B"
                                                    << "P" << 1 << false << -1.0 << false << 1000.0;
    QTest::newRow("class G") << "G"
                             << "" << 2 << true << -1.0 << false << 1500.0;
    QTest::newRow("class g in small letters") << "g"
                                              << "" << 2 << true << -1.0 << false << 1500.0;
    // An empty class gives 0 and does not fall back to another class's rate.
    QTest::newRow("no class: no rate") << ""
                                       << "" << 2 << true << -1.0 << false << 0.0;
    QTest::newRow("class outside A to H: no rate") << "I"
                                                   << "" << 2 << true << -1.0 << false << 0.0;
    // The site's rate replaces the class rate: 800 plus 10 percent is 880, and B's 1000 plays no
    // part. No HMO class is needed for this mark-up.
    QTest::newRow("type-9 admission, CT: RateF with the mark-up")
        << "B"
        << "" << 2 << true << 800.0 << true << 880.0;
    // Mode 3 for an HMO member would give H's 1600, so a result of 800 shows that the site's rule
    // is asked first. The exam is not CT, so no mark-up is added.
    QTest::newRow("type-9 admission, X-ray: RateF") << "B"
                                                    << "P" << 3 << true << 800.0 << false << 800.0;
}

void TestLateCharge::rateChain()
{
    QFETCH(QString, rateClass);
    QFETCH(QString, hmo);
    QFETCH(int, mode);
    QFETCH(bool, own);
    QFETCH(double, siteRateF);
    QFETCH(bool, ct);
    QFETCH(double, rate);
    LateChargePricing::RateInputs in;
    // Index 0 is class A and index 7 is class H: B is 900 + 100 x 1 = 1000, H is 900 + 100 x 7 =
    // 1600.
    for (int i = 0; i < 8; ++i)
        in.rates[size_t(i)] = 900 + 100 * i;
    in.rateClass = rateClass;
    in.hmoClass = hmo;
    in.companyMode = mode;
    in.companyMarkup = 10;
    in.ownExam = own;
    // A negative value leaves siteRateF unset, which is how a row says the rule does not apply. A
    // 0 would be passed on as a real rate.
    if (siteRateF >= 0)
        in.siteRateF = siteRateF;
    in.ctExam = ct;
    // QCOMPARE compares doubles with a small relative tolerance, so a rounding trace in 1000 x 1.1
    // does not fail the row.
    QCOMPARE(LateChargePricing::chooseRate(in), rate);
}

void TestLateCharge::optionExtra_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("extra");
    QTest::newRow("+ adds the value") << "+" << 50.0 << 50.0;
    QTest::newRow("* a factor of the price") << "*" << 0.2 << 200.0;
    QTest::newRow("no option: half the price") << "" << 0.0 << 500.0;
    QTest::newRow("unknown operator: half the price") << "x" << 3.0 << 500.0;
}

void TestLateCharge::optionExtra()
{
    QFETCH(QString, op);
    QFETCH(double, value);
    QFETCH(double, extra);
    // The price is fixed at 1000 for every row, and the result is the extra alone, not the price
    // with it: "*" with 0.2 gives 200, not 1200.
    QCOMPARE(LateChargePricing::optionExtra(1000, { value, op }), extra);
}

// The cursor's walk over the late-charge grid: an exam line goes from its code to the next
// line, a fixed-rate exam passes its price and opens its quantity and amount, a fee line types
// its price (quantity 1, amount price x 1); Amount typed as 0 is price x quantity; the key rules.
void TestLateCharge::gridKeySequences()
{
    ChargeGridModel model;
    model.setColumns(LateChargeColumns(false));
    model.setLines({});
    int totals = 0;
    ChargeGridEditor::Hooks hooks;
    hooks.currentDepartment = [] { return QStringLiteral("XR"); };
    // Counts the requests for a new total. The hook holds a reference, so the counter has to
    // outlive the editor.
    hooks.computeTotal = [&totals] { ++totals; };
    ChargeGridEditor e(model, LateChargeGridRules(false), hooks);
    // The same width is used for the ChargeLine built by hand in saveArguments().
    QCOMPARE(model.columnTotal(), 34);

    // An exam line priced by its look-up: from Code straight to the next line's department.
    model.setCell(1, C::Department, QStringLiteral("XR"));
    model.setCell(1, C::Code, QStringLiteral("XR-CHEST-PA"));
    // CanEdit steers the walk: N sends the cursor past the money cells to the next line, Y opens
    // Quantity and Amount.
    model.setCell(1, C::CanEdit, QStringLiteral("N"));
    e.setCurrent(1, C::Code);
    e.moveOn();
    QCOMPARE(std::pair(e.row(), e.col()), std::pair(2, int(C::Department)));
    QCOMPARE(model.cell(2, C::Department), QStringLiteral("XR")); // the empty department is filled
    QVERIFY(e.ColumnLocked[C::Price] && e.ColumnLocked[C::Quantity] && e.ColumnLocked[C::Amount]);

    // A fixed-rate exam: Price is passed over, Quantity opens with 1 and, for classification A,
    // is taken at once; the cursor stops on Amount.
    model.setCell(2, C::Code, QStringLiteral("XR-SKULL"));
    model.setCell(2, C::Price, QStringLiteral("500.00"));
    model.setCell(2, C::CanEdit, QStringLiteral("Y"));
    model.setCell(2, C::Classification, QStringLiteral("A"));
    e.setCurrent(2, C::Code);
    e.moveOn();
    QCOMPARE(model.cell(2, C::Quantity), QStringLiteral("1"));
    QCOMPARE(std::pair(e.row(), e.col()), std::pair(2, int(C::Amount)));
    e.editorChanged(QStringLiteral("0"));
    e.editorKeyPress(13);
    QCOMPARE(model.cell(2, C::Amount), QStringLiteral("500.00"));
    QCOMPARE(std::pair(e.row(), e.col()), std::pair(3, int(C::Department)));

    // A doctor's fee: its price is typed; Enter sets quantity 1 and the amount.
    model.setCell(3, C::Department, QStringLiteral("MD"));
    model.setCell(3, C::Code, QStringLiteral("D0100"));
    e.setCurrent(3, C::Code);
    e.moveOn();
    QCOMPARE(e.col(), int(C::Price));
    // editorKeyPress() returns the key to be taken: 0 drops the letter on a price, the digit comes
    // back as it was. It adds no text itself, which is why editorChanged() follows.
    QCOMPARE(e.editorKeyPress('a'), 0);
    QCOMPARE(e.editorKeyPress('5'), int('5'));
    e.editorChanged(QStringLiteral("750"));
    // Taken just before Enter, so the later check counts only the totals this Enter asks for, not
    // those of the earlier lines.
    const int before = totals;
    e.editorKeyPress(13);
    QCOMPARE(model.cell(3, C::Quantity), QStringLiteral("1"));
    QCOMPARE(model.cell(3, C::Amount), QStringLiteral("750.00"));
    QVERIFY(totals > before);

    // Department and code take capitals; Esc gives the cell back the code it held.
    e.click(1, C::Code);
    QCOMPARE(e.editorKeyPress('x'), int('X'));
    e.editorChanged(QStringLiteral("XR-A"));
    // Key 27 is Esc. The uncommitted XR-A is dropped and no companion is left open beside the
    // cell.
    e.editorKeyPress(27);
    QCOMPARE(e.companion(), ChargeGridEditor::Companion::None);
    QCOMPARE(model.cell(1, C::Code), QStringLiteral("XR-CHEST-PA"));
}

// The statements of a late charge as written: an admission's in-patient charge (23 values, its
// registration trimmed), a registration's out-patient charge (21 values, untrimmed), the doctor
// charge by the patient kind, the cash update under an O.R. number and the receivable row.
void TestLateCharge::saveArguments()
{
    ChargeLine l(34);
    l.set(C::Department, QStringLiteral("XR"));
    l.set(C::Code, QStringLiteral("XR-CHEST-PA"));
    l.set(C::Exam, QStringLiteral("CHEST PA"));
    l.set(C::Quantity, QStringLiteral("2"));
    l.set(C::Amount, QStringLiteral("700"));
    // The seven film columns lie next to each other from Film1 on. Each gets a different number,
    // so a swapped pair would show in the comparison.
    for (int i = 0; i < 7; ++i)
        l.set(C::Film1 + i, QString::number(i + 1));
    LateChargeSave::Form f;
    // The blanks around these values show which statements trim: the in-patient charge writes
    // 240111 and 0000311, while the doctor charge keeps "240111 " with its blank.
    f.opdNo = QStringLiteral("240111 ");
    f.hospNo = QStringLiteral(" 0000311");
    f.roomNo = QStringLiteral("W-210 ");
    f.doctorId = QStringLiteral("D0100 ");
    f.doctorName = QStringLiteral("SANTOS, JOSE ");
    f.orNo = QStringLiteral("OR0012345 ");
    f.portable = true;
    const LateChargeSave admission(f, { l });
    QVERIFY(admission.admission());
    QVERIFY(admission.orMode());
    const QStringList films { "1", "2", "3", "4", "5", "6", "7" };
    // 11 values, 7 films and 5 more make the 23. The order is what the statement relies on. The
    // doctor's name keeps its trailing blank although the other fields are trimmed, and the 1 near
    // the end is the portable box.
    QCOMPARE(admission.saveInCharge(l, QStringLiteral("C100X"), QStringLiteral("CLERK01")),
        QStringList({ "2", "240111", "XR-CHEST-PA", "CHEST PA", "2", "700.00", "0000311", "D0100", "W-210",
            "CLERK01", "C100X" })
            + films + QStringList({ "", "SANTOS, JOSE ", "", "1", "XR" }));
    QCOMPARE(admission.doctorCharge(l, QStringLiteral("C100X"), QStringLiteral("CLERK01")),
        QStringList({ "I", "C100X", "240111 ", "XR-CHEST-PA", "700.00", "CLERK01", "XR" }));
    QCOMPARE(admission.cashUpdate(l), QStringList({ "OR0012345 ", "XR-CHEST-PA", "XR" }));
    QCOMPARE(admission.receivable(), QStringList({ "240111", "0" }));

    // An out-patient registration outside X-ray: no film counts.
    G().gSectionForm = QStringLiteral("ULTRA");
    f.opdNo = QStringLiteral("O24-0111B ");
    f.portable = false;
    // The small-letter prefix is not taken as an O.R. number, so orMode() turns false though the
    // digits are the same.
    f.orNo = QStringLiteral("or0012345");
    const LateChargeSave visit(f, { l });
    QVERIFY(!visit.admission());
    QVERIFY(!visit.orMode());
    // 10 values, 7 empty films and 4 more make the 21. Unlike the in-patient list there is no exam
    // name, and the room comes after the slip number instead of before the clerk.
    QCOMPARE(visit.saveOutCharge(l, QStringLiteral("C7U"), QStringLiteral("CLERK01")),
        QStringList({ "2", "O24-0111B ", "XR-CHEST-PA", "2", "700.00", " 0000311", "D0100 ", "CLERK01", "C7U",
            "W-210 " })
            + QStringList(7, QString()) + QStringList({ "", "SANTOS, JOSE ", "0", "XR" }));
    QCOMPARE(
        visit.doctorCharge(l, QStringLiteral("C7U"), QStringLiteral("CLERK01")).first(), QStringLiteral("O"));
}

void TestLateCharge::gate_data()
{
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<bool>("closed");
    QTest::newRow("admission taking late charges") << "240111" << false;
    QTest::newRow("admission refusing them") << "240112" << true;
    // A missing flag leaves the account open, whereas a registration that is not found, in the
    // last row, counts as closed.
    QTest::newRow("admission without a flag") << "240113" << false;
    QTest::newRow("registration ending in a letter, taking them") << "O24-0111B" << false;
    QTest::newRow("registration refusing them") << "O24-0112B" << true;
    QTest::newRow("registration not on file") << "O24-9999Z" << true;
}

void TestLateCharge::gate()
{
    QFETCH(QString, idNum);
    QFETCH(bool, closed);
    TestDb db;
    QCOMPARE(LateChargeGate::IsAccountClosed(db.open(), idNum), closed);
}

void TestLateCharge::handOver_data()
{
    QTest::addColumn<QStringList>("cells"); // civil status, sex, birth, age, town, province
    QTest::addColumn<QString>("age");
    QTest::addColumn<int>("sex");
    QTest::addColumn<int>("civil");
    QTest::addColumn<QString>("town");
    QTest::newRow("age given, male, married") << QStringList { "2", "M", "1980-01-01", "45", "Makati",
        "Metro Manila" } << "45" << 0 << 2 << "Makati, Metro Manila";
    // "laboratory" is a marker, not an age: handOver() replaces it with the age worked out from
    // the birth date. Town and province are joined even when both are empty, which leaves ", ".
    QTest::newRow("age 0 asked of the laboratory; a child")
        << QStringList { "0", "m", "2000-06-15 00:00:00", "0", "", "" } << "laboratory" << 1 << 0 << ", ";
    // An empty civil status becomes 1, while the 0 in the row above stays 0.
    QTest::newRow("no birth date: age 0; no civil status: single")
        << QStringList { "", "F", "", "", "X", "Y" } << "0" << 1 << 1 << "X, Y";
    QTest::newRow("widow") << QStringList { "3", "M", "", "70", "", "" } << "70" << 0 << 3 << ", ";
}

void TestLateCharge::handOver()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, age);
    QFETCH(int, sex);
    QFETCH(int, civil);
    QFETCH(QString, town);
    TestDb db;
    const SqlConnection c = db.open();
    // The hand-over reads a plain list, so position is all that identifies a cell. Counted from 0,
    // civil status to age stand at 9 to 12, town and province at 15 and 16.
    QStringList row { " 0000311 ", "240111", "LAUREL", "HERMINIO", "SISON", "W-210", "", "", "", cells.at(0),
        cells.at(1), cells.at(2), cells.at(3), "5 Kalaw St.", "Poblacion", cells.at(4), cells.at(5), "", "" };
    const QVariantMap h = LateChargeGate::handOver(c, row);
    QCOMPARE(h.value(QStringLiteral("txtHospNo")).toString(), QStringLiteral("0000311"));
    QCOMPARE(h.value(QStringLiteral("txtOPDNo")).toString(), QStringLiteral("240111"));
    QCOMPARE(h.value(QStringLiteral("txtAdmNo")).toString(), QStringLiteral("240111"));
    QCOMPARE(h.value(QStringLiteral("optSex")).toInt(), sex);
    QCOMPARE(h.value(QStringLiteral("optCivil")).toInt(), civil);
    QCOMPARE(h.value(QStringLiteral("txtTown")).toString(), town);
    // A key that is absent also reads as an empty string here, so this holds whether the doctor is
    // left out or handed over blank.
    QCOMPARE(h.value(QStringLiteral("txtDoctorID")).toString(), QString());
    if (age == QLatin1String("laboratory")) {
        // The date comes from the database server, the clock the expected age is measured by. On
        // 10 March 2024 the sum is 24 - 1 = 23, because 15 June is still ahead; on 15 June itself
        // nothing is taken off.
        const QDate today = c.serverNow().date();
        int years = today.year() - 2000;
        if (QDate(today.year(), 6, 15) > today)
            --years;
        age = QString::number(years);
    }
    QCOMPARE(h.value(QStringLiteral("txtAge")).toString(), age);
}

// The Q_OBJECT class is defined in this .cpp, so its generated .moc has to be included after it
// for the program to link.
QTEST_MAIN(TestLateCharge)
#include "tst_latecharge.moc"
