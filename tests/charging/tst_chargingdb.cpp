/*
 * Fills an out-patient charge grid from the demo database and checks the cells, column locks,
 * messages and stock rows that come out. A test starts with open(), which logs in, switches to a
 * section, loads its settings, and builds the grid model and the editor on it. price() then works
 * on the editor's current cell, so a test that goes on to another line moves there with
 * setCurrent() first. The department settings, code search and drug search live in globals, so a
 * change to the setup table takes effect only after the settings are loaded again.
 */
#include "TestDb.h"

#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "Components.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "ExamBuild.h"
#include "ExamPricing.h"
#include "ExamSupplies.h"
#include "Globals.h"
#include "LineDoctors.h"
#include "MarkupSetup.h"
#include "RadError.h"
#include "Vb.h"

#include <QtTest>

namespace C = OutPatientColumn;

// The charge-entry core against the demo database: the rate chain over real price lists and
// patients, an exam's supplies and default film with their stock-card postings, and the doctors
// of a line.
class TestChargingDb : public QObject
{
    Q_OBJECT

private slots:
    // Run around each test function and each data row. The database itself is not made here but in
    // open(), because the section differs from test to test.
    void init();
    void cleanup();
    void examPricing_data();
    void examPricing();
    void examAddedByTheMasterIsPriced();
    void priceListAndExamMasterOpenTheSameQuantity_data();
    void priceListAndExamMasterOpenTheSameQuantity();
    void erRateWinsOverSpecialRate();
    void zeroPriceAndFreeItems();
    void duplicateExam();
    void specialRatesOfHandedOverLines();
    void demoMarkupsPriceTheLine();
    void examSupplies();
    void suppliesPostedToTheStockCard();
    void defaultFilm();
    void lineDoctors();

private:
    // Logs RAD01 in to the section with the code search and a grid whose line 1 is of it.
    void open(const QString &section);
    // Prices the code on the editor's current line for the patient and returns what became of it;
    // the results are read from the model.
    ExamPricing::Outcome price(const QString &code, const QString &patient, bool portable = false);
    const SqlConnection &c() const { return m_db->connection(); }

    // Declared in the order in which they depend on one another. Members are destroyed in reverse,
    // so the editor would go before the model, and the model before the database.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<ChargeGridModel> m_model;
    std::unique_ptr<ChargeGridEditor> m_editor;
};

void TestChargingDb::init()
{
    // Clears the message box responder, so that one set by an earlier test does not answer in the
    // next.
    Ui::setMsgBoxResponder({});
}

void TestChargingDb::cleanup()
{
    // The editor was built on a reference to the model and has to go first. The database goes
    // last, after everything that was set up on it.
    m_editor.reset();
    m_model.reset();
    m_db.reset();
}

// The order of the steps matters: the login is needed before a department can be switched to, and
// the settings are loaded for the department that was chosen.
void TestChargingDb::open(const QString &section)
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("RAD01")));
    QVERIFY(StoredProcs::SwitchDepartment(section));
    QVERIFY(StoredProcs::LoadDepartmentSettings(section));
    G().gCodeSearch = std::make_unique<CodeSearch>();
    G().gCodeSearch->setConnection(&m_db->connection());
    // Recording starts after the login and the settings, so messageTexts() holds what the tested
    // calls say and an empty list means they said nothing.
    m_db->recordMessages();
    m_model = std::make_unique<ChargeGridModel>();
    // One default column for each constant of OutPatientColumn, so that cells can be addressed by
    // these constants.
    m_model->setColumns(QList<ChargeGridModel::Column>(C::Count));
    // Empty hooks: there is no window behind the editor, and the tests read their results from the
    // model and the editor.
    m_editor = std::make_unique<ChargeGridEditor>(
        *m_model, GridRules::outPatient(false, false, false, false), ChargeGridEditor::Hooks {});
    m_model->setCell(1, C::Department, section);
    m_editor->setCurrent(1, C::Code);
}

ExamPricing::Outcome TestChargingDb::price(const QString &code, const QString &patient, bool portable)
{
    // The row is not passed on: the editor's current cell decides which line is filled.
    return ExamPricing::ValidateExams(*m_editor, code, { patient, portable });
}

void TestChargingDb::examPricing_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("patient");
    // The expected price is text with two decimals, just as the cell shows it, so the format is
    // tested along with the amount.
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("classification");
    QTest::addColumn<QString>("canEdit");
    // Quantity is locked in the CT, MR and NU rows and open for XR, US, MM and OB. Price is locked
    // in just those rows where canEdit is Y.
    QTest::addColumn<bool>("quantityLocked");
    QTest::addColumn<bool>("priceLocked");

    // O24-0011B: a company account; O24-0012B: an ER visit; O24-0013B: an HMO member (class P) with
    // special rates of its HMO for XR-CHEST-PA, CT-BRAIN-PL, US-WHOLE-AB and MR-BRAIN-PL.
    QTest::newRow("X-ray, rate A") << "XR"
                                   << "XR-CHEST-PA"
                                   << "O24-0011B"
                                   << "350.00"
                                   << "A"
                                   << "N" << false << false;
    // The same exam as above costs 280.00 instead of 350.00, because this patient's HMO has a
    // special rate for it.
    QTest::newRow("X-ray, special HMO rate") << "XR"
                                             << "XR-CHEST-PA"
                                             << "O24-0013B"
                                             << "280.00"
                                             << "A"
                                             << "N" << false << false;
    QTest::newRow("X-ray, HMO member without special rate keeps A") << "XR"
                                                                    << "XR-SKULL-AP"
                                                                    << "O24-0013B"
                                                                    << "520.00"
                                                                    << "A"
                                                                    << "N" << false << false;
    // 572.00 against 520.00 for the same exam in the row above: the ER visit moves the patient
    // from rate A to rate B.
    QTest::newRow("X-ray, ER patient pays B") << "XR"
                                              << "XR-SKULL-AP"
                                              << "O24-0012B"
                                              << "572.00"
                                              << "A"
                                              << "N" << false << false;
    // Missing data has to read as something definite: an empty classification as A, and a missing
    // fixed-rate flag as fixed, which locks the price.
    QTest::newRow("X-ray, no classification reads A, no fixed-rate flag is fixed") << "XR"
                                                                                   << "XR-HAND-AP"
                                                                                   << "O24-0011B"
                                                                                   << "300.00"
                                                                                   << "A"
                                                                                   << "Y" << false << true;
    QTest::newRow("CT, fixed rate, one exam a line") << "CT"
                                                     << "CT-CHEST-CO"
                                                     << "O24-0011B"
                                                     << "7800.00"
                                                     << "B"
                                                     << "Y" << true << true;
    QTest::newRow("CT, special HMO rate") << "CT"
                                          << "CT-BRAIN-PL"
                                          << "O24-0013B"
                                          << "3360.00"
                                          << "A"
                                          << "Y" << true << true;
    QTest::newRow("ultrasound, price always editable") << "US"
                                                       << "US-BREAST"
                                                       << "O24-0011B"
                                                       << "1600.00"
                                                       << "C"
                                                       << "Y" << false << true;
    QTest::newRow("nuclear medicine, always A") << "NU"
                                                << "NU-RENAL"
                                                << "O24-0011B"
                                                << "5400.00"
                                                << "A"
                                                << "N" << true << false;
    // There is no special rate for this exam, so the member's class H price applies. The next row
    // has a special rate, and that goes before H.
    QTest::newRow("MRI, HMO member pays H") << "MR"
                                            << "MR-KNEE"
                                            << "O24-0013B"
                                            << "9180.00"
                                            << "A"
                                            << "N" << true << false;
    QTest::newRow("MRI, special rate over H") << "MR"
                                              << "MR-BRAIN-PL"
                                              << "O24-0013B"
                                              << "7840.00"
                                              << "A"
                                              << "Y" << true << true;
    QTest::newRow("mammography, classified A, fixed") << "MM"
                                                      << "MM-SPOT"
                                                      << "O24-0011B"
                                                      << "900.00"
                                                      << "A"
                                                      << "Y" << false << true;
    QTest::newRow("OB ultrasound, ER patient pays B") << "OB"
                                                      << "OB-TVS"
                                                      << "O24-0012B"
                                                      << "1430.00"
                                                      << "A"
                                                      << "N" << false << false;
}

void TestChargingDb::examPricing()
{
    QFETCH(QString, section);
    QFETCH(QString, code);
    QFETCH(QString, patient);
    QFETCH(QString, price);
    QFETCH(QString, classification);
    QFETCH(QString, canEdit);
    QFETCH(bool, quantityLocked);
    QFETCH(bool, priceLocked);
    open(section);
    // Needs this-> because QFETCH has declared a local string called price, which hides the
    // method.
    QCOMPARE(this->price(code, patient), ExamPricing::Outcome::Priced);
    QCOMPARE(m_db->messageTexts(), QStringList());
    const ChargeLine &line = m_model->line(1);
    QCOMPARE(line.cell(C::Code), code);
    // The exam name is compared with the price list itself and not with a fixed text, so a new
    // description in the demo data does not break the test.
    QCOMPARE(line.cell(C::Exam),
        c().scalar(QStringLiteral("SELECT Description FROM RADIOLOGY.tbBillExamListing WHERE ItemID = ?"),
               { code })
            .toString());
    QCOMPARE(line.cell(C::Price), price);
    // Price, regular price and amount agree here because the quantity is 1 and the request is not
    // portable. The ER test shows a case where they part.
    QCOMPARE(line.cell(C::RegularPrice), price);
    QCOMPARE(line.cell(C::Quantity), QStringLiteral("1"));
    QCOMPARE(line.cell(C::Amount), price);
    QCOMPARE(line.cell(C::Classification), classification);
    QCOMPARE(line.cell(C::CanEdit), canEdit);
    // The cell repeats the price lock as the text True or False, so the model and the editor must
    // tell the same story.
    QCOMPARE(line.cell(C::FixedRate), priceLocked ? QStringLiteral("True") : QStringLiteral("False"));
    QCOMPARE(m_editor->ColumnLocked.at(C::Quantity), quantityLocked);
    QCOMPARE(m_editor->ColumnLocked.at(C::Price), priceLocked);
    // The class-A reader and professional fees of the department's price list.
    const Rows fees = c().query(QStringLiteral("SELECT ReaderFeeA, ProfFeeA FROM RADIOLOGY.tbBillExamListing "
                                               "WHERE RevenueID = ? AND ItemID = ?"),
        { section, code });
    // The fees are read for this section and item, and formatted the way the cells are. An empty
    // fee converts to 0 and is expected as a formatted zero.
    QCOMPARE(line.cell(C::ReaderFee), Vb::FormatMoney(fees.value(0, u"ReaderFeeA").toDouble()));
    QCOMPARE(line.cell(C::PFFee), Vb::FormatMoney(fees.value(0, u"ProfFeeA").toDouble()));
}

void TestChargingDb::priceListAndExamMasterOpenTheSameQuantity_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("counted"); // a line may count more than one of the exam
    QTest::newRow("X-ray") << "XR" << true;
    QTest::newRow("CT") << "CT" << false;
    QTest::newRow("ultrasound") << "US" << true;
    QTest::newRow("MRI") << "MR" << false;
    QTest::newRow("mammography") << "MM" << true;
    QTest::newRow("OB ultrasound") << "OB" << true;
    QTest::newRow("nuclear medicine") << "NU" << false;
}

// Every exam of the demo's sections: the quantity cell the charge windows open from the price list
// takes what the exam master keeps the assessment's quantity to (up to 5 where views are counted,
// else 1), so that a quantity one window takes another does not cut.
void TestChargingDb::priceListAndExamMasterOpenTheSameQuantity()
{
    QFETCH(QString, section);
    QFETCH(bool, counted);
    open(section);
    const Rows exams = c().query(
        QStringLiteral("SELECT ItemID FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ? ORDER BY ItemID"),
        { section });
    // Without this a section with no exams would pass, since the loop would not run at all.
    QVERIFY(exams.count() >= 3);
    QStringList disagree;
    for (int r = 0; r < exams.count(); ++r) {
        const QString code = exams.text(r, u"ItemID");
        m_editor->setCurrent(1, C::Code);
        QCOMPARE(price(code, QStringLiteral("O24-0011B")), ExamPricing::Outcome::Priced);
        const bool typed = !m_editor->ColumnLocked.at(C::Quantity);
        const std::optional<int> kept = ExamPricing::AllowedQuantity(c(), section, code);
        // An empty optional is unequal to both 5 and 1, so an exam for which the master keeps no
        // quantity is listed as well. The loop collects the misfits, and one run names them all.
        if (typed != counted || kept != (counted ? 5 : 1))
            disagree << QStringLiteral("%1: quantity %2, exam master keeps %3")
                            .arg(code, typed ? QStringLiteral("open") : QStringLiteral("closed"),
                                kept ? QString::number(*kept) : QStringLiteral("none"));
    }
    QVERIFY2(disagree.isEmpty(), qPrintable(disagree.join(QStringLiteral("; "))));
    QCOMPARE(m_db->messageTexts(), QStringList());
}

// What the exam master saves is what the line pricing reads: a new exam is priced at its rate A
// at once.
void TestChargingDb::examAddedByTheMasterIsPriced()
{
    open(QStringLiteral("XR"));
    ExamBuild::Entry e;
    e.itemId = QStringLiteral("NEW");
    e.name = QStringLiteral("SHOULDER AP");
    e.sectionId = QStringLiteral("XR");
    // Nine rates, of which the first is A and becomes 450.00 below. The ones left empty must not
    // keep the exam from being saved and priced.
    e.rates = QStringList { "450", "500", "", "", "", "", "", "", "600" };
    // Pricing goes by the code that save() returns, not by the item id handed in.
    const QString code
        = ExamBuild::save(c(), { QStringLiteral("XR"), QStringLiteral("XRAY") }, e, QStringLiteral("RAD01"));
    QCOMPARE(price(code, QStringLiteral("O24-0011B")), ExamPricing::Outcome::Priced);
    QCOMPARE(m_db->messageTexts(), QStringList());
    QCOMPARE(m_model->line(1).cell(C::Exam), QStringLiteral("SHOULDER AP"));
    QCOMPARE(m_model->line(1).cell(C::Price), QStringLiteral("450.00"));
}

void TestChargingDb::erRateWinsOverSpecialRate()
{
    open(QStringLiteral("XR"));
    // This patient has a special rate of 280.00 for the chest exam. As an ER patient the same
    // person pays rate B, 385.00, so the ER rate is looked at before the special one.
    c().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbOutPatient SET OPDStatus = 'ER' WHERE IDNum = 'O24-0013B'"));
    QCOMPARE(price(QStringLiteral("XR-CHEST-PA"), QStringLiteral("O24-0013B")), ExamPricing::Outcome::Priced);
    QCOMPARE(m_model->cell(1, C::Price), QStringLiteral("385.00"));

    // Without the department's switches the same patient pays A.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET CompanyRates = '0', EROut = '0'"));
    // Changing the table is not enough: the settings have to be loaded again for the pricing to
    // see them. With both switches off neither 385.00 nor 280.00 applies, and rate A, 350.00, is
    // left.
    QVERIFY(StoredProcs::LoadDepartmentSettings(QStringLiteral("XR")));
    m_model->setCell(1, C::Code, QString());
    QCOMPARE(price(QStringLiteral("XR-CHEST-PA"), QStringLiteral("O24-0013B")), ExamPricing::Outcome::Priced);
    QCOMPARE(m_model->cell(1, C::Price), QStringLiteral("350.00"));

    // A portable request keeps its price; the regular price is written.
    m_model->setCell(1, C::Price, QString());
    QCOMPARE(price(QStringLiteral("XR-CHEST-PA"), QStringLiteral("O24-0011B"), true),
        ExamPricing::Outcome::Priced);
    QCOMPARE(m_model->cell(1, C::Price), QString());
    QCOMPARE(m_model->cell(1, C::RegularPrice), QStringLiteral("350.00"));
    // The price cell was emptied beforehand and stays empty for a portable request. The amount is
    // worked out from that cell and not from the regular price, hence 0.00 beside a regular price
    // of 350.00.
    QCOMPARE(m_model->cell(1, C::Amount), QStringLiteral("0.00"));

    // A code nobody has: nothing written, nothing said.
    m_model->setCell(2, C::Department, QStringLiteral("XR"));
    m_editor->setCurrent(2, C::Code);
    QCOMPARE(
        price(QStringLiteral("XR-NO-SUCH"), QStringLiteral("O24-0011B")), ExamPricing::Outcome::NotFound);
    QCOMPARE(m_model->cell(2, C::Exam), QString());
    QCOMPARE(m_db->messageTexts(), QStringList());
}

void TestChargingDb::zeroPriceAndFreeItems()
{
    open(QStringLiteral("XR"));
    // The rate comes from the section's own exam table, while the free-item flag set further down
    // is in the common price list.
    c().execute(
        QStringLiteral("UPDATE BUILD_FILE.tbCoXRayExam SET RateA = 0 WHERE XRayExamID = 'XR-HAND-AP'"));
    QCOMPARE(
        price(QStringLiteral("XR-HAND-AP"), QStringLiteral("O24-0011B")), ExamPricing::Outcome::ZeroPrice);
    QCOMPARE(m_db->messageTexts(),
        QStringList { QStringLiteral("Cannot process Zero Amount. Contact IT department for details.") });
    // The refusal leaves the line unfilled: not even the exam's name is written.
    QCOMPARE(m_model->cell(1, C::Exam), QString());

    // The rate is still zero. Only the flag has changed, and with it a price of 0.00 is accepted
    // and the cell becomes editable.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET isFreeItem = '1' WHERE RevenueID = "
                               "'XR' AND ItemID = 'XR-HAND-AP'"));
    QCOMPARE(price(QStringLiteral("XR-HAND-AP"), QStringLiteral("O24-0011B")), ExamPricing::Outcome::Priced);
    QCOMPARE(m_model->cell(1, C::Price), QStringLiteral("0.00"));
    QCOMPARE(m_model->cell(1, C::CanEdit), QStringLiteral("Y"));
}

void TestChargingDb::duplicateExam()
{
    open(QStringLiteral("XR"));
    QCOMPARE(price(QStringLiteral("XR-CHEST-PA"), QStringLiteral("O24-0011B")), ExamPricing::Outcome::Priced);
    // The same exam is entered again on a second line of its own, which must not affect the first.
    m_model->appendLine();
    m_model->setCell(2, C::Department, QStringLiteral("XR"));
    m_editor->setCurrent(2, C::Code);
    QCOMPARE(
        price(QStringLiteral("XR-CHEST-PA"), QStringLiteral("O24-0011B")), ExamPricing::Outcome::Duplicate);
    QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("Exam already selected.") });
    QCOMPARE(m_model->cell(2, C::Code), QString());
    QCOMPARE(m_model->cell(2, C::Amount), QString());
    QCOMPARE(m_model->cell(1, C::Code), QStringLiteral("XR-CHEST-PA"));
}

void TestChargingDb::specialRatesOfHandedOverLines()
{
    open(QStringLiteral("XR"));
    ChargeGridModel &m = *m_model;
    m.appendLine();
    m.appendLine();
    // The cells are written directly, without pricing, as lines arrive from another request. Both
    // start at 2 times 350.00, which is 700.00.
    for (int row : { 1, 2 }) {
        m.setCell(row, C::Price, QStringLiteral("350.00"));
        m.setCell(row, C::Quantity, QStringLiteral("2"));
        m.setCell(row, C::Amount, QStringLiteral("700.00"));
    }
    m.setCell(1, C::Code, QStringLiteral("XR-CHEST-PA"));
    m.setCell(2, C::Code, QStringLiteral("XR-SKULL-AP")); // no special rate
    QCOMPARE(ExamPricing::InitSpecializedRates(m, QStringLiteral("O24-0011B")), 0); // no special HMO
    QCOMPARE(ExamPricing::InitSpecializedRates(m, QStringLiteral("O24-0013B")), 1);
    QCOMPARE(m.cell(1, C::Price), QStringLiteral("280.00"));
    QCOMPARE(m.cell(1, C::Amount), QStringLiteral("560.00"));
    QCOMPARE(m.cell(2, C::Price), QStringLiteral("350.00"));
    QCOMPARE(m.cell(2, C::Amount), QStringLiteral("700.00"));

    // Without the department's company rates nothing changes.
    G().gCompanyRates = false;
    // The price is put back to 350.00 because the call above left 280.00 there. Otherwise a rate
    // wrongly applied again would not show.
    m.setCell(1, C::Price, QStringLiteral("350.00"));
    QCOMPARE(ExamPricing::InitSpecializedRates(m, QStringLiteral("O24-0013B")), 0);
    QCOMPARE(m.cell(1, C::Price), QStringLiteral("350.00"));
}

void TestChargingDb::demoMarkupsPriceTheLine()
{
    open(QStringLiteral("XR"));
    QCOMPARE(price(QStringLiteral("XR-CHEST-PA"), QStringLiteral("O24-0011B")), ExamPricing::Outcome::Priced);
    // The same variant is used to load the settings and to recompute, so both speak of out-patient
    // mark-ups.
    const MarkupVariant variant = MarkupVariant::outPatient();
    const std::optional<MarkupSettings> settings = MarkupSetup::load(c(), QStringLiteral("XR"), variant);
    QVERIFY(settings);
    // STAT a quarter of the price; with portable and holiday together, the limit in their place
    // and STAT beside it.
    MarkupConditions stat;
    stat.statBox = true;
    QCOMPARE(Markup::recompute(m_model->linesForUpdate(), *settings, stat, variant), 0);
    // 350.00 and a quarter of it, 87.50, make 437.50.
    QCOMPARE(m_model->cell(1, C::Amount), QStringLiteral("437.50"));
    MarkupConditions many = stat;
    many.portableBox = many.holidayBox = true;
    Markup::recompute(m_model->linesForUpdate(), *settings, many, variant);
    // 350.00 for the exam, 87.50 for STAT and 1500.00 as the limit make 1937.50. STAT is counted
    // once although the amount already held it, so the sum starts from the price and not from the
    // last amount.
    QCOMPARE(m_model->cell(1, C::Amount), QStringLiteral("1937.50"));
}

void TestChargingDb::examSupplies()
{
    open(QStringLiteral("CT"));
    ExamSupplies s;
    s.LoadExamSupplies(c(), QStringLiteral("CT-CHEST-CO"), QStringLiteral("CT"), QStringLiteral("3"));
    s.LoadExamSupplies(c(), QStringLiteral("CT-BRAIN-PL"), QStringLiteral("CT"), QStringLiteral("4"));
    // The three rows belong to CT-CHEST-CO. CT-BRAIN-PL has no built supplies, and loading it adds
    // no row.
    QCOMPARE(s.lastRow(), 3);
    const QStringList first { s.cell(1, ExamSupplies::RevenueID), s.cell(1, ExamSupplies::Code),
        s.cell(1, ExamSupplies::Description), s.cell(1, ExamSupplies::Quantity),
        s.cell(1, ExamSupplies::Location), s.cell(1, ExamSupplies::InventoryCode),
        s.cell(1, ExamSupplies::ExamCode), s.cell(1, ExamSupplies::ExamRow) };
    QCOMPARE(first,
        (QStringList { "PH", "20001", "IOHEXOL 350MG/ML 50ML", "1", "PHA", "PH", "CT-CHEST-CO", "3" }));
    QCOMPARE(s.cell(2, ExamSupplies::Quantity), QStringLiteral("2"));

    // Changing line 3's exam empties its rows and appends the new exam's after them.
    s.RemoveExamSupplies(QStringLiteral("3"));
    s.LoadExamSupplies(c(), QStringLiteral("CT-CHEST-CO"), QStringLiteral("CT"), QStringLiteral("3"));
    // Removing clears the three rows in place without closing the gap, so the new ones become rows
    // 4 to 6. Row numbers handed out earlier stay valid.
    QCOMPARE(s.lastRow(), 6);
    QCOMPARE(s.cell(1, ExamSupplies::Code), QString());
    QCOMPARE(s.cell(4, ExamSupplies::ExamRow), QStringLiteral("3"));

    // A handed-over request loads the builds of every coded line, whatever its department.
    ExamSupplies all;
    ChargeLine xr(C::Count), ct(C::Count), empty(C::Count);
    xr.set(C::Department, QStringLiteral("XR"));
    xr.set(C::Code, QStringLiteral("XR-ABD-UPR"));
    ct.set(C::Department, QStringLiteral("CT"));
    ct.set(C::Code, QStringLiteral("CT-CHEST-CO"));
    all.ReloadAllSupplies(c(), { xr, empty, ct });
    // One supply for the X-ray exam and three for the CT exam.
    QCOMPARE(all.lastRow(), 4);
    QCOMPARE(all.cell(1, ExamSupplies::Code), QStringLiteral("20002"));
    QCOMPARE(all.cell(1, ExamSupplies::ExamRow), QStringLiteral("1"));
    QCOMPARE(all.cell(4, ExamSupplies::ExamRow), QStringLiteral("3"));

    // The build procedure adds and removes supplies, and refuses a mode it does not know.
    const QString build = QStringLiteral("Radiology..Radio_SaveBuildSupplies");
    // The first argument is the mode: 2 removes the exam's supplies, 1 adds one and 0 lists them.
    // Getting a single row back shows that the three built ones were gone before the new one was
    // added.
    c().callProc(build, { "2", "CT", "CT-CHEST-CO" });
    c().callProc(build, { "1", "CT", "CT-CHEST-CO", "CS", "10002", "IV CANNULA G22", "3", "CSR", "CS" });
    const Rows built = c().callProc(build, { "0", "CT", "CT-CHEST-CO" });
    QCOMPARE(built.count(), 1);
    QCOMPARE(built.value(0, u"Quantity").toInt(), 3);
    QVERIFY_THROWS_EXCEPTION(RadError, c().callProc(build, { "7", "CT", "CT-CHEST-CO" }));
}

void TestChargingDb::suppliesPostedToTheStockCard()
{
    open(QStringLiteral("CT"));
    // The drug search is set up before the posting and dropped right after it, while the database
    // still exists. cleanup() does not touch it, so a test that creates one has to drop it itself.
    G().gDrugSearch = std::make_unique<DrugSearch>();
    QVERIFY(G().gDrugSearch->InitConnect(&m_db->connection()));
    ExamSupplies s;
    s.LoadExamSupplies(c(), QStringLiteral("CT-CHEST-CO"), QStringLiteral("CT"), QStringLiteral("1"));
    s.LoadExamSupplies(c(), QStringLiteral("NU-BONE"), QStringLiteral("NU"), QStringLiteral("2"));
    s.LoadExamSupplies(c(), QStringLiteral("CT-CHEST-CO"), QStringLiteral("CT"), QStringLiteral("3"));
    s.RemoveExamSupplies(QStringLiteral("3"));

    // Posts the supplies that carry both this code and this line number. The second call passes no
    // room, which shows up as an empty last field in the result.
    s.PostSupplies(QStringLiteral("S000042"), QStringLiteral("CT-CHEST-CO"), QStringLiteral("1"),
        QStringLiteral("0000202"), QStringLiteral("O24-0011B"), QStringLiteral("ER-1"));
    s.PostSupplies(QStringLiteral("S000042"), QStringLiteral("NU-BONE"), QStringLiteral("2"),
        QStringLiteral("0000202"), QStringLiteral("O24-0011B"), QString());
    G().gDrugSearch.reset();

    const Rows lines = c().query(QStringLiteral(
        "SELECT HospNum, IDNum, ItemID, RefNum, Quantity, Amount, LocationID, RoomID, InventoryCode "
        "FROM INVENTORY.tbInvStockCard ORDER BY StockCardID"));
    // Emptied rows post nothing; the built quantity is posted at no charge; a supply without an
    // inventory code goes under central supply's.
    QCOMPARE(lines.count(), 4);
    // Each row is joined into one text, so a mismatch shows the whole row. Going through double
    // makes the quantity read 1 or 2 however the database writes it.
    QStringList got;
    for (int i = 0; i < lines.count(); ++i)
        got << QStringList { lines.text(i, u"ItemID"), lines.text(i, u"InventoryCode"),
            QString::number(lines.value(i, u"Quantity").toDouble()),
            QString::number(lines.value(i, u"Amount").toDouble()), lines.text(i, u"LocationID"),
            lines.text(i, u"RoomID") }
                   .join(QLatin1Char('|'));
    // The first three rows come from CT-CHEST-CO and the last from NU-BONE. For instance,
    // 10001|CS|2|0|CSR|ER-1 is two units from central supply at amount 0 for room ER-1.
    QCOMPARE(got,
        (QStringList { "20001|PH|1|0|PHA|ER-1", "10001|CS|2|0|CSR|ER-1", "10002|CS|1|0|CSR|ER-1",
            "10001|CS|1|0|CSR|" }));
    QCOMPARE(lines.text(0, u"RefNum"), QStringLiteral("S000042"));
    QCOMPARE(lines.text(0, u"HospNum"), QStringLiteral("0000202"));
    QCOMPARE(lines.text(0, u"IDNum"), QStringLiteral("O24-0011B"));
}

void TestChargingDb::defaultFilm()
{
    open(QStringLiteral("XR"));
    // The result is optional: an exam without a default film gives an empty value and not an
    // error.
    const std::optional<ExamSupplies::DefaultFilm> film
        = ExamSupplies::defaultFilm(c(), QStringLiteral("XR-CHEST-PA"), QStringLiteral("XR"));
    QVERIFY(film);
    QCOMPARE(film->revenueId, QStringLiteral("CS"));
    QCOMPARE(film->filmCode, QStringLiteral("10003"));
    // The film belongs to the exam of that department only.
    QVERIFY(!ExamSupplies::defaultFilm(c(), QStringLiteral("XR-CHEST-PA"), QStringLiteral("MM")));
    // Empty for another reason than the line above: here the department is the exam's own, but
    // there is no film for it.
    QVERIFY(!ExamSupplies::defaultFilm(c(), QStringLiteral("CT-BRAIN-PL"), QStringLiteral("CT")));
    // Every default film of the demo is a film of the inventory.
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbInvDefaultFilm F LEFT OUTER JOIN "
                                       "INVENTORY.tbInvMaster M ON M.ItemID = F.FilmCode "
                                       "WHERE COALESCE(M.IsFilm, '') <> 'Y'"))
                 .toInt(),
        0);
}

void TestChargingDb::lineDoctors()
{
    // The exam is priced first, because the line then holds an amount and both fees, which the
    // doctors picked below must leave as they are.
    open(QStringLiteral("XR"));
    QCOMPARE(price(QStringLiteral("XR-CHEST-PA"), QStringLiteral("O24-0011B")), ExamPricing::Outcome::Priced);
    ChargeGridModel &m = *m_model;
    // One call fills the doctor's code and looks up the name. The role decides which pair of
    // columns is written.
    QVERIFY(LineDoctors::Pick(m, 1, LineDoctors::Role::Reader, QStringLiteral("D0202")));
    QCOMPARE(m.cell(1, C::Reader), QStringLiteral("D0202"));
    QCOMPARE(m.cell(1, C::ReaderName), QStringLiteral("DR. AQUINO, RAMON"));
    QCOMPARE(m.cell(1, C::ReaderFee), QStringLiteral("70.00")); // the exam's fee stays
    QVERIFY(LineDoctors::Pick(m, 1, LineDoctors::Role::ProfFee, QStringLiteral("D0204")));
    QCOMPARE(m.cell(1, C::PFName), QStringLiteral("DR. BAUTISTA, PEDRO"));
    // 350.00 for the exam, 70.00 for the reader and 52.50 for the professional fee: 472.50 in all.
    QCOMPARE(LineDoctors::TotalWithFees(m), 350 + 70 + 52.5);

    // Nobody by that code: the look-up says so and the line stays.
    QVERIFY(!LineDoctors::Pick(m, 1, LineDoctors::Role::Reader, QStringLiteral("ZZ999")));
    QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("Item does not exists.") });
    QCOMPARE(m.cell(1, C::Reader), QStringLiteral("D0202"));
    // A doctor who reads no films is no reader.
    QVERIFY(!LineDoctors::Pick(m, 1, LineDoctors::Role::Reader, QStringLiteral("D0100")));

    // "0" takes the doctor and the fee away.
    QVERIFY(LineDoctors::Pick(m, 1, LineDoctors::Role::ProfFee, QStringLiteral("0")));
    // The code and the fee become a plain 0, not 0.00, and the name is emptied. So a 0 in the code
    // column means that no doctor was chosen.
    QCOMPARE(m.cell(1, C::PF), QStringLiteral("0"));
    QCOMPARE(m.cell(1, C::PFName), QString());
    QCOMPARE(m.cell(1, C::PFFee), QStringLiteral("0"));

    // Stat with the department's STAT mark-up of the demo: the operator and value in the cell.
    const std::optional<MarkupSettings> s
        = MarkupSetup::load(c(), QStringLiteral("XR"), MarkupVariant::outPatient());
    QVERIFY(s);
    // The mark-up loaded from the setup is passed in, and the cell shows its operator and value.
    // It is the same quarter that turns 350.00 into 437.50 in the mark-up test.
    QVERIFY(LineDoctors::ChooseStat(m, 1, QStringLiteral("Stat"), s->rate(MarkupKind::Stat)));
    QCOMPARE(m.cell(1, C::Stat), QStringLiteral("* .25"));
    QCOMPARE(m.cell(1, C::RowStat), QStringLiteral("Y"));
    QVERIFY(LineDoctors::ChooseStat(m, 1, QStringLiteral("Routine"), s->rate(MarkupKind::Stat)));
    // RowStat is what tells a STAT line from a routine one: Y or empty. The Stat cell holds either
    // a mark-up or the word Routine, so its being filled proves nothing.
    QCOMPARE(m.cell(1, C::RowStat), QString());
    QCOMPARE(m.cell(1, C::Stat), QStringLiteral("Routine"));
}

// Supplies main() for this test program. The moc output of the class above has to be included
// after it, since the class is declared here and not in a header.
QTEST_MAIN(TestChargingDb)
#include "tst_chargingdb.moc"
