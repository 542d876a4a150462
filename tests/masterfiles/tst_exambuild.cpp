/*
 * Checks the exam master at three levels: plain functions that turn an entry into tables,
 * arguments, messages and changed parts; loads and saves against a database; and the frmExamBuild
 * window worked through its child widgets. Database tests build their own TestDb and log in as
 * ADMIN01 first, and tests that edit in the window switch on price editing before opening it. A
 * refused or failed save is proven by comparing row counts, stored values and audit rows with
 * those taken beforehand. Two helpers build the entries: newExam for direct calls and
 * startWristExam for the window.
 */
#include "WindowFixture.h"

#include "ExamBuild.h"
#include "ExamRates.h"
#include "Globals.h"
#include "RadError.h"
#include "RowsModel.h"
#include "Settings.h"
#include "SupplyBuild.h"
#include "WorkstationOptions.h"
#include "frmExamBuild.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using SupplyBuild::Supply;
using WindowFixture::child;

// The value of the current data row's column, inside an expression.
#define FETCHED(Type, name) (*static_cast<Type *>(QTest::qData(#name, ::qMetaTypeId<Type>())))

namespace {

// Compared letter for letter with what the window reports after a save, so a change of wording
// there has to be repeated here.
const QString ExamSaved = QStringLiteral("The entry has been saved.");

// QVariant::toString turns a null result into an empty string, so a query that finds NULL fails a
// comparison with real text but cannot be told apart from one that finds an empty text.
QString value(TestDb &db, const QString &sql, const QVariantList &binds = {})
{
    return db.connection().scalar(sql, binds).toString();
}

// A null or unreadable result becomes 0 through toInt, so a check for zero means something only
// with a query such as COUNT(*), which yields a number even when no row matches.
int count(TestDb &db, const QString &sql, const QVariantList &binds = {})
{
    return db.connection().scalar(sql, binds).toInt();
}

// Reads txtRateA to txtRateI in letter order, so index 0 is rate A, 1 is rate B and 8 is rate I.
// Entry::rates and the boxes of ExamRates::Loaded use the same positions.
QStringList rates(QWidget &w)
{
    QStringList boxes;
    for (char letter = 'A'; letter <= 'I'; ++letter)
        boxes.append(child<QLineEdit>(w, QStringLiteral("txtRate%1").arg(QLatin1Char(letter)))->text());
    return boxes;
}

// Stores the workstation option as the text "1" or "0". Call it before Form_Load:
// windowGateHoldsForEveryWayIn shows that a window loaded without it keeps New and Edit disabled.
void allowPriceEditing(bool on)
{
    Settings::SaveSetting(WorkstationOptions::App, QStringLiteral("UPDATEPROCPRICE"),
        QStringLiteral("ISENABLED"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

// Every row of the tables the exam master writes, each as its columns' values.
QStringList examMasterRows(TestDb &db)
{
    QStringList texts;
    // Any table a save can touch belongs in this list. One left out could change without
    // windowSavesAnUntouchedExamUnchanged noticing.
    for (const char *table : { "RADIOLOGY.tbBillExamListing", "BUILD_FILE.tbCoXRayExam",
             "BUILD_FILE.tbCoCTExam", "BUILD_FILE.tbCoUltraExam", "BUILD_FILE.tbCoNucExam",
             "BUILD_FILE.tbCoOtherRevenue", "RADIOLOGY.tbInvDefaultFilm", "RADIOLOGY.tbRadioExamSupplies" }) {
        const Rows rows = db.connection().query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        for (int r = 0; r < rows.count(); ++r) {
            QStringList cells { QLatin1String(table) };
            // Each cell is written as NAME=value, with NULL spelt out as "null", so a save that
            // turns NULL into an empty string or into 0 still shows up as a difference.
            for (int column = 0; column < rows.columns().size(); ++column)
                cells << rows.columns().at(column) + QLatin1Char('=')
                        + (rows.value(r, column).isNull() ? QStringLiteral("null") : rows.text(r, column));
            texts << cells.join(QLatin1Char(' '));
        }
    }
    // The SELECT has no ORDER BY, so the database may return rows in another order after an
    // update. Sorting makes two snapshots differ only when their contents do.
    texts.sort();
    return texts;
}

// The exam's row in the window's list, -1 when it is not listed.
int listRow(frmExamBuild &w, const QString &item)
{
    // The search runs over the model behind the view, and the row number it yields goes straight
    // into RowsView::setCurrentRow. Take it afresh after each save, because a save can rename an
    // exam or drop it from the list.
    const RowsModel *model = RowsView::model(child<QTableView>(w, QStringLiteral("grdTable")));
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->text(i, u"ItemID") == item)
            return i;
    }
    return -1;
}

// The window opened on a new exam, WRIST AP of the X-ray section, its quantity and rates not yet
// given.
void startWristExam(frmExamBuild &w)
{
    // The steps follow the window's own order: Form_Load prepares it, New opens the entry, and
    // only then are the boxes filled. Callers still have to give the maximum quantity, because
    // without one the save is refused as not numeric.
    w.Form_Load();
    child<QPushButton>(w, QStringLiteral("cmdNew"))->click();
    child<QLineEdit>(w, QStringLiteral("txtExam"))->setText(QStringLiteral("WRIST AP"));
    auto *sectionId = child<QLineEdit>(w, QStringLiteral("txtSectionID"));
    sectionId->setText(QStringLiteral("XR"));
    // Setting the text presses no key, so Return is sent to have the typed section code looked up,
    // the way "xr" becomes "XR" with the name "X-RAY" in windowRefusesBeforeWriting.
    QTest::keyClick(sectionId, Qt::Key_Return);
}

// A new X-ray exam as the user fills it in, with two supplies and a default film.
ExamBuild::Entry newExam()
{
    ExamBuild::Entry e;
    // "NEW" marks an entry without a code yet. ExamBuild::save gives it one and returns it, while
    // an entry with any other code here is saved under that code.
    e.itemId = QStringLiteral("NEW");
    e.name = QStringLiteral("SHOULDER AP");
    e.sectionId = QStringLiteral("XR");
    // Rates C to H are left blank on purpose: a blank rate is stored as NULL and not as 0, which
    // newExamIsSavedUnderItsNewCode checks on RateC.
    e.rates = QStringList { "450", "500", "", "", "", "", "", "", "600.5" };
    e.openQuantity = true;
    e.maxQuantity = QStringLiteral("3");
    e.isSupply = true;
    // The blanks around the code must be gone once it is stored, where it reads back as "10003".
    e.filmCode = QStringLiteral(" 10003 ");
    e.revenueCode = QStringLiteral("CS");
    e.locationId = QStringLiteral("CSR");
    e.inventoryCode = QStringLiteral("CSR-INV");
    // Only one of these two supplies reaches the database. The first has its 2.5 rounded to 2, and
    // the second has no location and is left out.
    e.supplies = { { "CS", "10001", "SYRINGE 10CC", "2.5", "CSR", "CSR-INV" },
        { "PH", "20003", "LIDOCAINE 2% 5ML", "1", "", "" } };
    return e;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. For a test with a namesake ending
// in _data it calls that one first to fill a table, then runs the test once for each row. The
// class has no fields and no init or cleanup slot, so whatever a test needs it must set up itself.
class TestExamBuild : public QObject
{
    Q_OBJECT

private slots:
    void sectionWordChoosesTheTable_data();
    void sectionWordChoosesTheTable();
    void saveArgumentsInOrder_data();
    void saveArgumentsInOrder();
    void entryChecks_data();
    void entryChecks();
    void rateColumnsByBuildType_data();
    void rateColumnsByBuildType();
    void rateBoxTexts_data();
    void rateBoxTexts();
    void rateLoadMessages_data();
    void rateLoadMessages();
    void ratesLoadFromThePriceList();
    void suppliesWrittenBack_data();
    void suppliesWrittenBack();
    void newExamIsSavedUnderItsNewCode();
    void quantityRuleGoesToTheSectionsTable_data();
    void quantityRuleGoesToTheSectionsTable();
    void faultInTheMiddleLeavesNothing();
    void windowEditsAndSavesAnExam();
    void windowGateHoldsForEveryWayIn();
    void windowRefusesBeforeWriting();
    void ratesReadAsAmounts_data();
    void ratesReadAsAmounts();
    void maxQuantityIsACount_data();
    void maxQuantityIsACount();
    void changedPartsOfAnEntry_data();
    void changedPartsOfAnEntry();
    void windowSavesAnUntouchedExamUnchanged_data();
    void windowSavesAnUntouchedExamUnchanged();
    void windowSavesWhatTheUserChanged();
};

// Four section words have a table of their own; the others tried here go to tbCoOtherRevenue.
// There "shared" is true because several sections keep their rows in one table, so the exam's code
// must be paired with OtherSectionID to find a row, as the "MR-KNEE" query further down does.
void TestExamBuild::sectionWordChoosesTheTable_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("shared");
    QTest::newRow("x-ray") << "XRAY"
                           << "BUILD_FILE.tbCoXRayExam"
                           << "XRayExamID" << false;
    QTest::newRow("ct") << "CTSCAN"
                        << "BUILD_FILE.tbCoCTExam"
                        << "CTExamID" << false;
    QTest::newRow("ultrasound") << "ULTRA"
                                << "BUILD_FILE.tbCoUltraExam"
                                << "UltraExamID" << false;
    QTest::newRow("nuclear") << "NUCLEAR"
                             << "BUILD_FILE.tbCoNucExam"
                             << "NucExamID" << false;
    QTest::newRow("mri") << "MRI"
                         << "BUILD_FILE.tbCoOtherRevenue"
                         << "OtherRevenueID" << true;
    QTest::newRow("mammo") << "MAMMO"
                           << "BUILD_FILE.tbCoOtherRevenue"
                           << "OtherRevenueID" << true;
    QTest::newRow("ob ultrasound") << "OBULTRA"
                                   << "BUILD_FILE.tbCoOtherRevenue"
                                   << "OtherRevenueID" << true;
    // Case matters: "xray" is not "XRAY", so it falls through to the shared table. A department
    // whose word is stored in another case would have its quantity rules kept in a different
    // table.
    QTest::newRow("words compare exactly") << "xray"
                                           << "BUILD_FILE.tbCoOtherRevenue"
                                           << "OtherRevenueID" << true;
}

void TestExamBuild::sectionWordChoosesTheTable()
{
    QFETCH(QString, word);
    const ExamBuild::SectionTable t = ExamBuild::sectionTable(word);
    // FETCHED takes the place of QFETCH where the value is needed once and no local is wanted. The
    // type given must be the one the column was added with, because the data pointer is simply
    // cast to it.
    QCOMPARE(t.table, FETCHED(QString, table));
    QCOMPARE(t.key, FETCHED(QString, key));
    QCOMPARE(t.shared, FETCHED(bool, shared));
}

void TestExamBuild::saveArgumentsInOrder_data()
{
    // The status depends only on the active flag, "A" or "I", and the letter only on the build
    // type, "A" to "D". The letter "A" therefore says nothing about the exam being active, and an
    // entry without a build type sends an empty letter.
    QTest::addColumn<int>("buildType");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("letter");
    QTest::newRow("exam, active") << int(ExamRates::Exam) << true << "A"
                                  << "A";
    QTest::newRow("reader fee, inactive") << int(ExamRates::ReaderFee) << false << "I"
                                          << "B";
    QTest::newRow("hmo") << int(ExamRates::HMO) << true << "A"
                         << "C";
    QTest::newRow("hmo reader fee") << int(ExamRates::HMOReaderFee) << true << "A"
                                    << "D";
    QTest::newRow("none selected") << int(ExamRates::NoBuildType) << true << "A"
                                   << "";
}

void TestExamBuild::saveArgumentsInOrder()
{
    QFETCH(int, buildType);
    QFETCH(bool, active);
    ExamBuild::Entry e;
    e.itemId = QStringLiteral("NEW");
    e.name = QStringLiteral("CHEST PA");
    e.sectionId = QStringLiteral("H");
    e.active = active;
    e.buildType = buildType;
    // Nine different digits let the expected list show where each rate ends up; equal rates would
    // hide a swap.
    e.rates = QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "9" };
    e.formatId = QStringLiteral("F1");
    e.filmCode = QStringLiteral("  10003 ");
    QFETCH(QString, status);
    QFETCH(QString, letter);
    const QStringList expected { "XR", "NEW", "CHEST PA", "H", "1", "2", "3", "4", "5", status, letter, "F1",
        "10003", "6", "7", "8", "9" };
    QCOMPARE(ExamBuild::saveArguments(QStringLiteral("XR"), e), expected);
}

void TestExamBuild::entryChecks_data()
{
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<QString>("maxQuantity");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("rateB");
    // Two refusals divide the bad maximums. This one is for text that is no number: empty, "two"
    // or "nan". The other is for text that reads as a number but is no whole number from 0 to
    // 32767, such as "2.5", "-1" or "32768".
    const QString numeric = QStringLiteral("Maximum Quantity should be of type NUMERIC.");
    const QString range = QStringLiteral("Maximum Quantity should be a whole number from 0 to 32767.");
    QTest::newRow("no exam") << ""
                             << "1"
                             << "Please select an exam first." << int(Ui::Information) << "";
    // Both the missing exam and the maximum "x" are wrong here. Only the first is reported, so the
    // order of the tests inside check is part of what the user sees.
    QTest::newRow("no exam comes first") << ""
                                         << "x"
                                         << "Please select an exam first." << int(Ui::Information) << "";
    QTest::newRow("empty maximum") << "NEW"
                                   << "" << numeric << 112 << "";
    QTest::newRow("text maximum") << "XR-SKULL-AP"
                                  << "two" << numeric << 112 << "";
    QTest::newRow("whole number") << "NEW"
                                  << "2"
                                  << "" << 0 << "";
    QTest::newRow("whole number with blanks") << "NEW"
                                              << " 2 "
                                              << "" << 0 << "";
    QTest::newRow("decimal maximum") << "NEW"
                                     << "2.5" << range << 112 << "";
    // "1e3" would be 1000 and within the limits, yet it is refused: a count has to be written in
    // plain digits.
    QTest::newRow("exponent maximum") << "NEW"
                                      << "1e3" << range << 112 << "";
    QTest::newRow("nan maximum") << "NEW"
                                 << "nan" << numeric << 112 << "";
    QTest::newRow("negative maximum") << "NEW"
                                      << "-1" << range << 112 << "";
    // A number of 500 digits fits no integer type. It must still be answered as out of range, not
    // as text that is no number, so a failed conversion alone cannot decide which message to give.
    QTest::newRow("500 digits maximum") << "NEW" << QString(500, u'9') << range << 112 << "";
    QTest::newRow("maximum beyond a quantity") << "NEW"
                                               << "32768" << range << 112 << "";
    QTest::newRow("maximum of 40000") << "NEW"
                                      << "40000" << range << 112 << "";
    // 32767 is the largest value of a signed 16-bit integer and the last one accepted; 32768 above
    // is the first one refused.
    QTest::newRow("largest maximum") << "NEW"
                                     << "32767"
                                     << "" << 0 << "";
    QTest::newRow("negative rate") << "NEW"
                                   << "1"
                                   << "Rate B cannot be negative." << int(Ui::Exclamation) << "-50";
    // Zero is a valid rate. Only values below it are refused, so an exam can be listed free of
    // charge.
    QTest::newRow("zero rate") << "NEW"
                               << "1"
                               << "" << 0 << "0";
    // With both the maximum and rate B wrong, the maximum is reported, which fixes the order as
    // exam, maximum quantity, then rates.
    QTest::newRow("maximum first") << "NEW"
                                   << "x" << numeric << 112 << "-50";
}

void TestExamBuild::entryChecks()
{
    // Only the code, the maximum and rate B are filled in. The rows that expect no message
    // therefore also show that check does not object to the other fields as a new Entry has them.
    // Writing to rates[1] needs an Entry that starts with its rate slots already there.
    ExamBuild::Entry e;
    e.itemId = FETCHED(QString, itemId);
    e.maxQuantity = FETCHED(QString, maxQuantity);
    e.rates[1] = FETCHED(QString, rateB);
    const ExamBuild::Message m = ExamBuild::check(e);
    QCOMPARE(m.text, FETCHED(QString, text));
    QCOMPARE(m.style, FETCHED(int, style));
}

// The plain rates have nine columns, the other three families only seven, A to G. Their lists are
// padded with two empty names, so index 7 still means box H and index 8 box I, and code that walks
// boxes and columns together stays in step.
void TestExamBuild::rateColumnsByBuildType_data()
{
    QTest::addColumn<int>("buildType");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("exam") << int(ExamRates::Exam)
                          << QStringList { "RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG",
                                 "RateH", "RateI" };
    QTest::newRow("reader fee") << int(ExamRates::ReaderFee)
                                << QStringList { "ReaderFeeA", "ReaderFeeB", "ReaderFeeC", "ReaderFeeD",
                                       "ReaderFeeE", "ReaderFeeF", "ReaderFeeG", "", "" };
    QTest::newRow("hmo") << int(ExamRates::HMO)
                         << QStringList { "HMORateA", "HMORateB", "HMORateC", "HMORateD", "HMORateE",
                                "HMORateF", "HMORateG", "", "" };
    QTest::newRow("hmo reader fee") << int(ExamRates::HMOReaderFee)
                                    << QStringList { "HMOReaderFeeA", "HMOReaderFeeB", "HMOReaderFeeC",
                                           "HMOReaderFeeD", "HMOReaderFeeE", "HMOReaderFeeF", "HMOReaderFeeG",
                                           "", "" };
}

void TestExamBuild::rateColumnsByBuildType()
{
    QFETCH(int, buildType);
    QCOMPARE(ExamRates::columns(buildType), FETCHED(QStringList, columns));
    // Checks the way out and back: a build type turned into its stored letter must be read as the
    // same build type again. HMO, for one, is stored as "C", and "C" has to select HMO when the
    // exam is next opened.
    QCOMPARE(ExamRates::fromClassification(ExamRates::letter(buildType)), buildType);
}

void TestExamBuild::rateBoxTexts_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    // This is a null that still carries the type double, the way an empty number column may be
    // read. The box shows "0" for it, so the screen does not tell a missing rate from a rate of
    // zero.
    QTest::newRow("null") << QVariant(QMetaType::fromType<double>()) << "0";
    QTest::newRow("fraction") << QVariant(1250.5) << "1250.5";
    QTest::newRow("whole") << QVariant(qlonglong(1250)) << "1250";
    // A decimal column may arrive as text with a fixed number of places. The trailing zeros go, so
    // the same amount looks alike whether it came as a number or as text.
    QTest::newRow("server decimal") << QVariant(QStringLiteral("1250.5000")) << "1250.5";
    // Formatted with the usual six significant digits this would become 1.23457e+06. The box needs
    // the whole amount in plain digits, because its text is read back as a rate on saving and a
    // rate with an exponent is refused.
    QTest::newRow("no grouping") << QVariant(1234567.25) << "1234567.25";
    QTest::newRow("zero") << QVariant(0.0) << "0";
}

void TestExamBuild::rateBoxTexts()
{
    QFETCH(QVariant, stored);
    QCOMPARE(ExamRates::boxText(stored), FETCHED(QString, shown));
}

// Only the list stage ends in the short source name; the three rate stages share the one ending in
// FLD_RATES_A-I and differ in the word before it. "boom" takes the place of the database's own
// error text, and the doubled backslash in these literals is a single one in the message.
void TestExamBuild::rateLoadMessages_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QString>("text");
    QTest::newRow("list") << int(ExamRates::List)
                          << "There was a problem loading LIST. (boom\\DAV_TB_EXAMLISTING)";
    QTest::newRow("rates") << int(ExamRates::Rates)
                           << "There was a problem loading rates. (boom\\DAV_TB_EXAMLISTING_FLD_RATES_A-I)";
    QTest::newRow("hmo rates")
        << int(ExamRates::HMORates)
        << "There was a problem loading HMORates. (boom\\DAV_TB_EXAMLISTING_FLD_RATES_A-I)";
    QTest::newRow("fees") << int(ExamRates::PFRates)
                          << "There was a problem loading PFRates. (boom\\DAV_TB_EXAMLISTING_FLD_RATES_A-I)";
}

void TestExamBuild::rateLoadMessages()
{
    QFETCH(int, stage);
    QCOMPARE(ExamRates::message(ExamRates::Stage(stage), QStringLiteral("boom")), FETCHED(QString, text));
}

void TestExamBuild::ratesLoadFromThePriceList()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    const SqlConnection &c = db.connection();
    // The row is prepared with one plain fraction, one NULL and one value in the last column, for
    // both the rates and the HMO rates, so that each kind of reading can be checked at a known
    // box.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET RateA = 1250.5, RateB = NULL, RateI = 75, "
                       "HMORateA = 900, HMORateB = NULL WHERE RevenueID = 'XR' AND ItemID = 'XR-SKULL-AP'"));
    const auto load
        = [&](const QString &item, int type) { return ExamRates::load(c, QStringLiteral("XR"), item, type); };
    const QString zero = QStringLiteral("0");
    ExamRates::Loaded l = load(QStringLiteral("XR-SKULL-AP"), ExamRates::Exam);
    QVERIFY(l.ok);
    QCOMPARE(l.boxes.at(0), QStringLiteral("1250.5"));
    QCOMPARE(l.boxes.at(1), zero);
    QCOMPARE(l.boxes.at(8), QStringLiteral("75"));
    l = load(QStringLiteral("XR-SKULL-AP"), ExamRates::HMO);
    QCOMPARE(l.boxes.mid(0, 2), (QStringList { "900", "0" }));
    QCOMPARE(l.boxes.mid(7), (QStringList { "0", "0" }));
    // Neither "NEW" nor an unknown code has a price row. Both give nine boxes of "0" and not a
    // short or empty list, so a caller can fill the boxes by index without checking first.
    QCOMPARE(load(QStringLiteral("NEW"), ExamRates::Exam).boxes, QStringList(9, zero));
    QCOMPARE(load(QStringLiteral("NO-SUCH"), ExamRates::ReaderFee).boxes, QStringList(9, zero));

    if (TestDb::engine() == SqlConnection::Engine::SQLite) {
        // Only the embedded engine lets a number column hold a word: a value that cannot be read.
        c.execute(QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET HMORateC = 'n/a' "
                                 "WHERE RevenueID = 'XR' AND ItemID = 'XR-SKULL-AP'"));
        l = load(QStringLiteral("XR-SKULL-AP"), ExamRates::HMO);
        QVERIFY(!l.ok);
        QVERIFY2(l.error.startsWith(QStringLiteral("There was a problem loading HMORates. (")),
            qPrintable(l.error));
        // HMORateC is the third box, so A and B had been read before the failure and keep their
        // values. A failed load can thus return partly filled boxes, and callers have to look at
        // ok and not at the boxes.
        QCOMPARE(l.boxes.mid(0, 2), (QStringList { "900", "0" }));
    }
    // This has to come last, since no load can succeed once the table is gone. Here the query
    // itself fails, which is reported as the list stage, while the unreadable value above was
    // reported as the rates stage.
    c.execute(QStringLiteral("DROP TABLE RADIOLOGY.tbBillExamListing"));
    l = load(QStringLiteral("XR-SKULL-AP"), ExamRates::Exam);
    QVERIFY(!l.ok);
    QVERIFY2(l.error.startsWith(QStringLiteral("There was a problem loading LIST. (")), qPrintable(l.error));
    QVERIFY(l.error.endsWith(QStringLiteral("\\DAV_TB_EXAMLISTING)")));
}

void TestExamBuild::suppliesWrittenBack_data()
{
    QTest::addColumn<QList<Supply>>("rows");
    QTest::addColumn<QStringList>("written"); // code and quantity of each row added
    QTest::newRow("none") << QList<Supply> {} << QStringList {};
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, while 1.4 simply becomes
    // 1. Rounding halves up would give 3 for the first. The film row has no inventory code and is
    // still written.
    QTest::newRow("halves to even") << QList<Supply> { { "CS", "10001", "SYRINGE", "2.5", "CSR", "CSR-INV" },
        { "CS", "10002", "CANNULA", "3.5", "CSR", "CSR-INV" }, { "CS", "10003", "FILM", "1.4", "CSR", "" } }
                                    << QStringList { "10001 2", "10002 4", "10003 1" };
    // A row needs both a location and a code. The first has an inventory code but no location, the
    // last a location but no code, and both are skipped without an error.
    QTest::newRow("no location dropped")
        << QList<Supply> { { "PH", "20003", "LIDOCAINE", "1", "", "PHA-INV" },
               { "CS", "10001", "SYRINGE", "2", "CSR", "CSR-INV" }, { "CS", "", "NO CODE", "1", "CSR", "" } }
        << QStringList { "10001 2" };
}

void TestExamBuild::suppliesWrittenBack()
{
    QFETCH(QList<Supply>, rows);
    // saveCalls only builds the argument lists and takes no connection, so the rules for rounding,
    // skipping and refusing can be checked without a database.
    const QList<QStringList> calls
        = SupplyBuild::saveCalls(QStringLiteral("XR"), QStringLiteral("XR-SKULL-AP"), rows);
    // The list begins with one short call marked "2", even when there are no supplies at all. Each
    // supply kept then adds a call marked "1" with nine arguments.
    QCOMPARE(calls.first(), (QStringList { "2", "XR", "XR-SKULL-AP" }));
    QStringList written;
    for (const QStringList &call : calls.mid(1)) {
        QCOMPARE(call.size(), 9);
        QCOMPARE(call.mid(0, 3), (QStringList { "1", "XR", "XR-SKULL-AP" }));
        // Position 4 holds the supply's code and position 6 its quantity after rounding, giving
        // texts such as "10001 2".
        written.append(call.at(4) + QLatin1Char(' ') + call.at(6));
    }
    QCOMPARE(written, FETCHED(QStringList, written));

    // A quantity that is no number or does not fit is refused before anything is written.
    for (const QString &bad : { QStringLiteral("two"), QStringLiteral("40000") }) {
        // The bad row goes in after the good ones, which shows that one wrong quantity stops the
        // whole list. It has a code and a location, so it cannot slip by as a skipped row.
        QList<Supply> wrong = rows;
        wrong.append({ "CS", "10001", "SYRINGE", bad, "CSR", "" });
        QVERIFY_THROWS_EXCEPTION(
            RadError, SupplyBuild::saveCalls(QStringLiteral("XR"), QStringLiteral("X"), wrong));
    }
}

void TestExamBuild::newExamIsSavedUnderItsNewCode()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    const ExamBuild::Department xr { QStringLiteral("XR"), QStringLiteral("XRAY") };
    const QString id = ExamBuild::save(db.connection(), xr, newExam(), QStringLiteral("ADMIN01"));
    // The new code starts with the department's code and a hyphen. Its remainder is not fixed
    // here, so the checks that follow look rows up by the returned id.
    QVERIFY(id.startsWith(QStringLiteral("XR-")));
    QVERIFY(id != QStringLiteral("NEW"));

    const Rows item = db.connection().query(
        QStringLiteral("SELECT Description, RateA, RateB, RateC, RateI, SectionID, Status, Classification "
                       "FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = 'XR' AND ItemID = ?"),
        { id });
    QCOMPARE(item.count(), 1);
    QCOMPARE(item.text(0, u"Description"), QStringLiteral("SHOULDER AP"));
    QCOMPARE(ExamRates::boxText(item.value(0, u"RateA")), QStringLiteral("450"));
    QCOMPARE(ExamRates::boxText(item.value(0, u"RateI")), QStringLiteral("600.5"));
    // Rate C was left blank in the entry and must stay NULL. Storing 0 would look the same in the
    // window but would record a price nobody gave.
    QVERIFY(item.isNull(0, u"RateC"));
    QCOMPARE(item.text(0, u"Status"), QStringLiteral("A"));
    QCOMPARE(item.text(0, u"Classification"), QStringLiteral("A"));

    // The quantity rule, film and supplies go with the new code; no item "NEW" is left behind.
    QCOMPARE(value(db,
                 QStringLiteral("SELECT OpenQuantity || '/' || MaxQty || '/' || isSupply "
                                "FROM BUILD_FILE.tbCoXRayExam WHERE XRayExamID = ?"),
                 { id }),
        QStringLiteral("1/3/1"));
    QCOMPARE(value(db,
                 QStringLiteral("SELECT FilmCode || '/' || RevenueID || '/' || LocationID "
                                "FROM RADIOLOGY.tbInvDefaultFilm WHERE DepartmentID = 'XR' AND ItemID = ?"),
                 { id }),
        QStringLiteral("10003/CS/CSR"));
    const QList<Supply> stored = SupplyBuild::load(db.connection(), QStringLiteral("XR"), id);
    // Of the two supplies in newExam only the syringe comes back, with 2.5 stored as 2. The
    // lidocaine row had no location.
    QCOMPARE(stored, (QList<Supply> { { "CS", "10001", "SYRINGE 10CC", "2", "CSR", "CSR-INV" } }));
    for (const char *table :
        { "RADIOLOGY.tbBillExamListing", "RADIOLOGY.tbRadioExamSupplies", "RADIOLOGY.tbInvDefaultFilm" })
        QCOMPARE(
            count(
                db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ItemID = 'NEW'").arg(QLatin1String(table))),
            0);
    // The audit row names the section word "XRAY" as its form, not the department code "XR", and
    // one save writes exactly one such row however many tables it touches.
    QCOMPARE(count(db,
                 QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE EmployeeID = "
                                "'ADMIN01' AND Form = 'XRAY' AND Activity = 'SAVE/ADD/EDIT EXAM'")),
        1);

    // The code searches of the charging windows find it at once.
    const Rows found = db.connection().callProc(QStringLiteral("Build_File..spCode_Search"),
        { QStringLiteral("29"), QStringLiteral("1"), QString(), id });
    QCOMPARE(found.first(u"Name"), QStringLiteral("SHOULDER AP"));
    QCOMPARE(ExamRates::boxText(found.value(0, u"RateA")), QStringLiteral("450"));
}

// The "read" column holds the query that finds the rule where it should have landed. CT needs only
// the exam's code in its own table; MRI is read from the shared table and needs its section as
// well.
void TestExamBuild::quantityRuleGoesToTheSectionsTable_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("read");
    QTest::newRow("ct") << "CT"
                        << "CTSCAN"
                        << "CT-ABD-PL"
                        << "SELECT MaxQty FROM BUILD_FILE.tbCoCTExam WHERE CTExamID = 'CT-ABD-PL'";
    QTest::newRow("mri, shared table") << "MR"
                                       << "MRI"
                                       << "MR-KNEE"
                                       << "SELECT MaxQty FROM BUILD_FILE.tbCoOtherRevenue "
                                          "WHERE OtherRevenueID = 'MR-KNEE' AND OtherSectionID = 'MR'";
}

void TestExamBuild::quantityRuleGoesToTheSectionsTable()
{
    QFETCH(QString, department);
    QFETCH(QString, item);
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    ExamBuild::Entry e;
    e.itemId = item;
    e.name = QStringLiteral("RENAMED");
    e.buildType = ExamRates::HMO;
    e.rates = QStringList { "10", "20", "30", "40", "50", "60", "70", "80", "90" };
    e.openQuantity = true;
    e.maxQuantity = QStringLiteral("4");
    // An exam that has a code keeps it: save returns the same item and makes no new one, in
    // contrast to an entry named "NEW".
    QCOMPARE(ExamBuild::save(
                 db.connection(), { department, FETCHED(QString, word) }, e, QStringLiteral("ADMIN01")),
        item);
    QCOMPARE(value(db, FETCHED(QString, read)), QStringLiteral("4"));
    const Rows row = db.connection().query(
        QStringLiteral("SELECT HMORateG, Classification, RateA FROM "
                       "RADIOLOGY.tbBillExamListing WHERE RevenueID = ? AND ItemID = ?"),
        { department, item });
    QCOMPARE(ExamRates::boxText(row.value(0, u"HMORateG")), QStringLiteral("70"));
    QCOMPARE(row.text(0, u"Classification"), QStringLiteral("C"));
    QVERIFY(!row.isNull(0, u"RateA")); // the HMO rates leave the rates alone
}

void TestExamBuild::faultInTheMiddleLeavesNothing()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    const SqlConnection &c = db.connection();
    // A known supply row is stored first, with quantity 1. Had the failing save left its own
    // supplies behind, the row would read 2, because newExam brings 2.5.
    SupplyBuild::save(c, QStringLiteral("XR"), QStringLiteral("XR-SKULL-AP"),
        { { "CS", "10001", "SYRINGE 10CC", "1", "CSR", "CSR-INV" } });
    const QString before = value(db,
        QStringLiteral("SELECT Description FROM RADIOLOGY.tbBillExamListing "
                       "WHERE RevenueID = 'XR' AND ItemID = 'XR-SKULL-AP'"));
    const int exams = count(db, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing"));
    const int sectionRows = count(db, QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoXRayExam"));
    // Joining text with a NULL makes the whole result NULL, which would hide a change in the other
    // column. COALESCE writes "-" instead, so each of the two values stays visible.
    const QString quantityRule
        = QStringLiteral("SELECT COALESCE(OpenQuantity, '-') || '/' || COALESCE(MaxQty, '-') "
                         "FROM BUILD_FILE.tbCoXRayExam WHERE XRayExamID = 'XR-SKULL-AP'");
    const QString rule = value(db, quantityRule);
    // The default film's table goes missing: its call fails after the exam, its supplies and its
    // quantity rule have been written.
    c.execute(QStringLiteral("DROP TABLE RADIOLOGY.tbInvDefaultFilm"));

    // The existing code takes the path that updates rows and "NEW" the path that adds them. Both
    // must be undone as a whole, so the description is compared for the first and the row counts
    // for the second.
    for (const QString &item : { QStringLiteral("XR-SKULL-AP"), QStringLiteral("NEW") }) {
        ExamBuild::Entry e = newExam();
        e.itemId = item;
        QVERIFY_THROWS_EXCEPTION(RadError,
            ExamBuild::save(
                c, { QStringLiteral("XR"), QStringLiteral("XRAY") }, e, QStringLiteral("ADMIN01")));
        // The failed save has to close its own transaction. One left open would still hold the
        // half-written rows, and the next round of this loop would run inside it.
        QCOMPARE(c.transactionDepth(), 0);
        QCOMPARE(value(db,
                     QStringLiteral("SELECT Description FROM RADIOLOGY.tbBillExamListing "
                                    "WHERE RevenueID = 'XR' AND ItemID = 'XR-SKULL-AP'")),
            before);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing")), exams);
        QCOMPARE(SupplyBuild::load(c, QStringLiteral("XR"), QStringLiteral("XR-SKULL-AP")),
            (QList<Supply> { { "CS", "10001", "SYRINGE 10CC", "1", "CSR", "CSR-INV" } }));
        QCOMPARE(value(db, quantityRule), rule);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoXRayExam")), sectionRows);
        // The audit row belongs to the same all-or-nothing rule: a save that failed must not be
        // logged as having happened.
        QCOMPARE(WindowFixture::auditRows(db, ExamBuild::AuditActivity), 0);
    }
}

void TestExamBuild::windowEditsAndSavesAnExam()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    allowPriceEditing(true);
    const SqlConnection &c = db.connection();
    // Letter "D" makes the window open on the HMO reader fees, with 125 to recognise them by.
    // RateB is set to NULL to show later that a missing rate appears as "0" when the build type is
    // switched to the plain rates.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET Classification = 'D', HMOReaderFeeA = 125, "
                       "RateB = NULL WHERE RevenueID = 'XR' AND ItemID = 'XR-SKULL-AP'"));
    SupplyBuild::save(c, QStringLiteral("XR"), QStringLiteral("XR-SKULL-AP"),
        { { "CS", "10001", "SYRINGE 10CC", "2.5", "CSR", "CSR-INV" },
            { "PH", "20003", "LIDOCAINE", "1", "", "" } });

    frmExamBuild w;
    w.Form_Load();
    auto *tabs = child<QTabWidget>(w, QStringLiteral("tabBuild"));
    QVERIFY(!tabs->isTabVisible(2));
    auto *list = child<QTableView>(w, QStringLiteral("grdTable"));
    const int row = listRow(w, QStringLiteral("XR-SKULL-AP"));
    QVERIFY(row >= 0);
    // Return opens the row that is current in the list, so the row has to be selected before the
    // key is sent. Other tests reach the same entry page through the Edit button.
    RowsView::setCurrentRow(list, row);
    QTest::keyClick(list, Qt::Key_Return);

    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtExamID"))->text(), QStringLiteral("XR-SKULL-AP"));
    // A "D" item shows its HMO reader fees; boxes H and I of that family read "0".
    QVERIFY(child<QRadioButton>(w, QStringLiteral("optClass3"))->isChecked());
    QCOMPARE(rates(w).first(), QStringLiteral("125"));
    QCOMPARE(rates(w).mid(7), (QStringList { "0", "0" }));
    QVERIFY(!child<QGroupBox>(w, QStringLiteral("Frame6"))->isHidden());
    // X-ray counts its views: the exam's quantity is open, up to 5.
    QVERIFY(child<QCheckBox>(w, QStringLiteral("chkQuantity"))->isChecked());
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtMaxQty"))->text(), QStringLiteral("5"));

    // Switching the build type shows the stored rates again, not the typed ones.
    child<QRadioButton>(w, QStringLiteral("optClass0"))->setChecked(true);
    const QStringList stored = rates(w);
    QCOMPARE(stored.at(1), QStringLiteral("0"));
    // 999 is typed into the plain rates and never saved. Going to the HMO rates and back reads the
    // boxes from the table again, so the typed value is gone and the list equals the one taken
    // before.
    child<QLineEdit>(w, QStringLiteral("txtRateA"))->setText(QStringLiteral("999"));
    child<QRadioButton>(w, QStringLiteral("optClass2"))->setChecked(true);
    child<QRadioButton>(w, QStringLiteral("optClass0"))->setChecked(true);
    QCOMPARE(rates(w), stored);

    // This rate is typed after the last switch of build type, since a switch would have thrown it
    // away. The build type is now the plain exam, so the value must land in RateA and not in the
    // HMO reader fees the exam opened with.
    child<QLineEdit>(w, QStringLiteral("txtRateA"))->setText(QStringLiteral("777"));
    child<QPushButton>(w, QStringLiteral("cmdSave"))->click();
    // messageTexts is compared as a whole list, so the save must have shown this one message and
    // nothing before it.
    QCOMPARE(db.messageTexts(), QStringList { ExamSaved });
    // A finished save returns to the list page and empties the entry. A second click on Save then
    // has no exam to write and would not store this one again.
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(child<QLineEdit>(w, QStringLiteral("txtExamID"))->text().isEmpty());
    QCOMPARE(value(db,
                 QStringLiteral("SELECT RateA FROM RADIOLOGY.tbBillExamListing "
                                "WHERE RevenueID = 'XR' AND ItemID = 'XR-SKULL-AP'"))
                 .toDouble(),
        777.0);
    // The supplies were written back: rounded, the row without a location gone.
    QCOMPARE(SupplyBuild::load(c, QStringLiteral("XR"), QStringLiteral("XR-SKULL-AP")),
        (QList<Supply> { { "CS", "10001", "SYRINGE 10CC", "2", "CSR", "CSR-INV" } }));
    QCOMPARE(WindowFixture::auditRows(db, ExamBuild::AuditActivity), 1);
}

void TestExamBuild::windowGateHoldsForEveryWayIn()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    frmExamBuild w;
    w.Form_Load();
    // The test before this one turned price editing on, and this one never sets it. It therefore
    // also relies on the option not carrying over from one test's setup to the next.
    QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdNew"))->isEnabled());
    QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdEdit"))->isEnabled());
    // The window says which workstation option turns them on.
    auto *hint = child<QLabel>(w, QStringLiteral("lblEditingOff"));
    QVERIFY(!hint->isHidden());
    QVERIFY(hint->text().contains(QLatin1String("Enable Editting of Procedure Price")));
    auto *list = child<QTableView>(w, QStringLiteral("grdTable"));
    // Disabling the buttons is not enough, because Return in the list opens an exam too. With the
    // option off the key must leave the window on the list page with no exam loaded.
    RowsView::setCurrentRow(list, 0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(child<QTabWidget>(w, QStringLiteral("tabBuild"))->currentIndex(), 0);
    QVERIFY(child<QLineEdit>(w, QStringLiteral("txtExamID"))->text().isEmpty());

    // A typed search is shown and sent in capitals.
    auto *search = child<QLineEdit>(w, QStringLiteral("txtSearch"));
    // The text is typed key by key, not set at once, so the box goes through the same handling as
    // a user's typing: it turns to capitals and narrows the list until one exam is left.
    QTest::keyClicks(search, QStringLiteral("skull"));
    QCOMPARE(search->text(), QStringLiteral("SKULL"));
    RowsModel *model = RowsView::model(list);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->text(0, u"ItemID"), QStringLiteral("XR-SKULL-AP"));
}

// One window and one entry are carried through the whole test. Each refusal must leave the entry
// usable, and every fault is put right before the next is tried, because check stops at the first
// one it finds.
void TestExamBuild::windowRefusesBeforeWriting()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    allowPriceEditing(true);
    frmExamBuild w;
    w.Form_Load();
    QVERIFY(child<QLabel>(w, QStringLiteral("lblEditingOff"))->isHidden());
    auto *save = child<QPushButton>(w, QStringLiteral("cmdSave"));
    save->click();
    QCOMPARE(db.messageTexts(), QStringList { "Please select an exam first." });

    // Right after opening, a new exam needs a maximum quantity that is a number.
    child<QPushButton>(w, QStringLiteral("cmdNew"))->click();
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtExamID"))->text(), QStringLiteral("NEW"));
    child<QLineEdit>(w, QStringLiteral("txtExam"))->setText(QStringLiteral("WRIST AP"));
    // A typed section code that names one section fills its name without a pick list.
    auto *sectionId = child<QLineEdit>(w, QStringLiteral("txtSectionID"));
    sectionId->setText(QStringLiteral("xr"));
    QTest::keyClick(sectionId, Qt::Key_Return);
    QCOMPARE(sectionId->text(), QStringLiteral("XR"));
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtSection"))->text(), QStringLiteral("X-RAY"));
    // The row count is taken after the entry is filled in but before the first attempt to save it.
    // Every refusal below is measured against it, and so is the single row added at the end.
    const int exams = count(db, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing"));
    save->click();
    QCOMPARE(db.messages().last().text, QStringLiteral("Maximum Quantity should be of type NUMERIC."));
    QCOMPARE(db.messages().last().style, 112);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing")), exams);

    // A rate that is no number fails the save: the user is told and keeps the entry.
    child<QLineEdit>(w, QStringLiteral("txtMaxQty"))->setText(QStringLiteral("1"));
    // The maximum was set to 1 just above; otherwise its own refusal would come first and the rate
    // would never be reached.
    child<QLineEdit>(w, QStringLiteral("txtRateA"))->setText(QStringLiteral("12x"));
    save->click();
    QCOMPARE(
        db.messages().last().text, QStringLiteral("Rate A: \"12x\" is not a number. Please enter a number."));
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtExam"))->text(), QStringLiteral("WRIST AP"));
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing")), exams);
    QCOMPARE(WindowFixture::auditRows(db, ExamBuild::AuditActivity), 0);

    child<QLineEdit>(w, QStringLiteral("txtRateA"))->setText(QStringLiteral("0"));

    // A negative rate would bill a credit: refused where it is typed, and where it is written.
    auto *rateC = child<QLineEdit>(w, QStringLiteral("txtRateC"));
    rateC->setText(QStringLiteral("-50"));
    save->click();
    QCOMPARE(db.messages().last().text, QStringLiteral("Rate C cannot be negative."));
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing")), exams);
    // The same negative rate is now given to ExamBuild::save directly, without the window in
    // between. The save has to refuse it by itself, since other callers do not pass through the
    // window's checks.
    ExamBuild::Entry negative = newExam();
    negative.rates[2] = QStringLiteral("-50");
    QVERIFY_THROWS_EXCEPTION(RadError,
        ExamBuild::save(db.connection(), { QStringLiteral("XR"), QStringLiteral("XRAY") }, negative,
            QStringLiteral("ADMIN01")));
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing")), exams);
    rateC->setText(QStringLiteral("0"));

    child<QLineEdit>(w, QStringLiteral("txtRateA"))->setText(QStringLiteral("300"));
    // The entry refused three times is saved at last without being typed again, which shows that
    // the refusals kept the name, the section and the maximum.
    save->click();
    QCOMPARE(db.messages().last().text, ExamSaved);
    QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing")), exams + 1);
    QCOMPARE(count(db,
                 QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = 'XR' "
                                "AND Description = 'WRIST AP' AND SectionID = 'XR' AND RateA = 300")),
        1);

    // Cancel asks only when there is an entry, and No keeps it.
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    // The handler above now answers No to every message box. New comes first because Cancel asks
    // only when there is an entry, and the save before has emptied the window.
    child<QPushButton>(w, QStringLiteral("cmdNew"))->click();
    child<QPushButton>(w, QStringLiteral("cmdCancel"))->click();
    QCOMPARE(db.messages().last().text,
        QStringLiteral("Current entry will not be saved! Do you want to continue?"));
    QCOMPARE(db.messages().last().style, int(Ui::YesNo | Ui::Question));
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtExamID"))->text(), QStringLiteral("NEW"));
}

// A rate may have at most 15 digits before the decimal point and must be written in plain digits.
// An empty refusal means that the exam is saved and "stored" is compared; in the refused rows the
// 0.0 only fills the column.
void TestExamBuild::ratesReadAsAmounts_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("refusal"); // empty when the exam is saved
    QTest::addColumn<double>("stored");
    const QString tooLarge = QStringLiteral("Rate A: The number is too large. Please enter a number with at "
                                            "most 15 digits before the decimal point.");
    const auto notNumber = [](const char *typed) {
        return QStringLiteral("Rate A: \"%1\" is not a number. Please enter a number.")
            .arg(QLatin1String(typed));
    };
    QTest::newRow("500 digits") << QString(500, u'9') << tooLarge << 0.0;
    // Sixteen digits are one more than the limit. Like the 500 digits above, they are a number
    // that is too large, which is a different answer from text that is no number.
    QTest::newRow("16 digits") << "1234567890123456" << tooLarge << 0.0;
    QTest::newRow("nan") << "nan" << notNumber("nan") << 0.0;
    QTest::newRow("inf") << "inf" << notNumber("inf") << 0.0;
    // 1e309 is beyond the range of a double, but it gets the same answer as the harmless 1e3
    // below: an exponent is refused for the way it is written, whatever its size.
    QTest::newRow("1e309") << "1e309" << notNumber("1e309") << 0.0;
    QTest::newRow("an exponent within range") << "1e3" << notNumber("1e3") << 0.0;
    // This is the largest whole part allowed. Doubles of this size lie 0.125 apart, so the .25 can
    // be held exactly and the expected value needs no rounding.
    QTest::newRow("15 digits and decimals") << "999999999999999.25"
                                            << "" << 999999999999999.25;
    // More than 15 digits stand before the point, but only the four of 1500 count. A limit on the
    // length of the text would refuse this amount wrongly.
    QTest::newRow("zeros in front do not count") << "0000000000000001500.50"
                                                 << "" << 1500.5;
    QTest::newRow("plain, blanks around") << " 1500.50 "
                                          << "" << 1500.5;
}

// A rate is read as an amount the price list keeps: the window refuses any other before writing
// anything, and so does the save procedure when it is sent one.
void TestExamBuild::ratesReadAsAmounts()
{
    QFETCH(QString, rate);
    QFETCH(QString, refusal);
    QFETCH(double, stored);
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    allowPriceEditing(true);
    const QString countSql = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing");
    const int exams = count(db, countSql);
    frmExamBuild w;
    startWristExam(w);
    child<QLineEdit>(w, QStringLiteral("txtMaxQty"))->setText(QStringLiteral("1"));
    child<QLineEdit>(w, QStringLiteral("txtRateA"))->setText(rate);
    child<QPushButton>(w, QStringLiteral("cmdSave"))->click();
    if (refusal.isEmpty()) {
        QCOMPARE(db.messages().last().text, ExamSaved);
        // The new exam's code is not known to the test, so the row is found by its description.
        // Reading the rate as a double avoids depending on how many decimals an engine prints.
        QCOMPARE(value(db,
                     QStringLiteral(
                         "SELECT RateA FROM RADIOLOGY.tbBillExamListing WHERE Description = 'WRIST AP'"))
                     .toDouble(),
            stored);
        return;
    }
    QCOMPARE(db.messages().last().text, refusal);
    QCOMPARE(db.messages().last().icon(), int(Ui::Exclamation));
    // The refused text stays in the box exactly as typed, so the user can correct it in place and
    // does not have to enter it again.
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtRateA"))->text(), rate);
    // A second entry brings the same rate straight to the save. It must throw as well, and the
    // counts below then cover both attempts: no exam added and no audit row written.
    ExamBuild::Entry sent = newExam();
    sent.rates[0] = rate;
    QVERIFY_THROWS_EXCEPTION(RadError,
        ExamBuild::save(db.connection(), { QStringLiteral("XR"), QStringLiteral("XRAY") }, sent,
            QStringLiteral("ADMIN01")));
    QCOMPARE(count(db, countSql), exams);
    QCOMPARE(WindowFixture::auditRows(db, ExamBuild::AuditActivity), 0);
}

// The same limits as in entryChecks, now met through the window. An empty refusal marks the row
// that is saved.
void TestExamBuild::maxQuantityIsACount_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("refusal");
    const QString numeric = QStringLiteral("Maximum Quantity should be of type NUMERIC.");
    const QString range = QStringLiteral("Maximum Quantity should be a whole number from 0 to 32767.");
    QTest::newRow("exponent") << "1e3" << range;
    QTest::newRow("nan") << "nan" << numeric;
    QTest::newRow("500 digits") << QString(500, u'9') << range;
    QTest::newRow("decimal") << "2.5" << range;
    QTest::newRow("negative") << "-3" << range;
    QTest::newRow("beyond a quantity") << "40000" << range;
    QTest::newRow("three") << "3"
                           << "";
}

// The maximum quantity takes digits only while typing, and one pasted that is no count a charge's
// quantity can reach stops the save before anything is written.
void TestExamBuild::maxQuantityIsACount()
{
    QFETCH(QString, pasted);
    QFETCH(QString, refusal);
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    allowPriceEditing(true);
    const QString examsSql = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing");
    const QString rulesSql = QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoXRayExam");
    const int exams = count(db, examsSql);
    const int rules = count(db, rulesSql);
    frmExamBuild w;
    startWristExam(w);
    child<QLineEdit>(w, QStringLiteral("txtRateA"))->setText(QStringLiteral("300"));
    child<QCheckBox>(w, QStringLiteral("chkQuantity"))->setChecked(true);
    auto *most = child<QLineEdit>(w, QStringLiteral("txtMaxQty"));
    most->clear();
    // The box drops the minus sign, the "e" and the point as they are typed and keeps the digits,
    // so "-1e3.5" ends as "135".
    QTest::keyClicks(most, QStringLiteral("-1e3.5"));
    QCOMPARE(most->text(), QStringLiteral("135"));
    // setText is not held back the way typing is, so the value arrives whole, like pasted text.
    // That is why the save has to check the maximum again and cannot rely on the box.
    most->setText(pasted);
    child<QPushButton>(w, QStringLiteral("cmdSave"))->click();
    if (refusal.isEmpty()) {
        QCOMPARE(db.messages().last().text, ExamSaved);
        // The section's table knows only the exam's code, so the join goes through the price list
        // to find it by description. With the quantity opened and 3 pasted, the result is "1/3".
        QCOMPARE(value(db,
                     QStringLiteral("SELECT S.OpenQuantity || '/' || S.MaxQty FROM BUILD_FILE.tbCoXRayExam S "
                                    "JOIN RADIOLOGY.tbBillExamListing E ON E.ItemID = S.XRayExamID "
                                    "WHERE E.Description = 'WRIST AP'")),
            QStringLiteral("1/") + pasted);
        return;
    }
    QCOMPARE(db.messages().last().text, refusal);
    QCOMPARE(most->text(), pasted);
    QCOMPARE(count(db, examsSql), exams);
    QCOMPARE(count(db, rulesSql), rules);
    QCOMPARE(WindowFixture::auditRows(db, ExamBuild::AuditActivity), 0);
}

// Four flags tell which groups of an entry a save has to write. When nothing was loaded, or the
// loaded entry had another code, there is nothing to compare with and all four are true, even if
// every other field is equal.
void TestExamBuild::changedPartsOfAnEntry_data()
{
    QTest::addColumn<QString>("loadedId");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<bool>>("parts"); // item, supplies, quantity rule, film
    const QList<bool> all { true, true, true, true };
    QTest::newRow("nothing loaded") << ""
                                    << "" << all;
    QTest::newRow("new item") << "NEW"
                              << "" << all;
    QTest::newRow("another item") << "XR-CHEST-PA"
                                  << "" << all;
    QTest::newRow("untouched") << "XR-SKULL-AP"
                               << "" << QList<bool> { false, false, false, false };
    QTest::newRow("active") << "XR-SKULL-AP"
                            << "active" << QList<bool> { true, false, false, false };
    QTest::newRow("rate I") << "XR-SKULL-AP"
                            << "rate" << QList<bool> { true, false, false, false };
    QTest::newRow("build type") << "XR-SKULL-AP"
                                << "build type" << QList<bool> { true, false, false, false };
    QTest::newRow("supplies") << "XR-SKULL-AP"
                              << "supplies" << QList<bool> { false, true, false, false };
    QTest::newRow("maximum quantity") << "XR-SKULL-AP"
                                      << "maximum" << QList<bool> { false, false, true, false };
    QTest::newRow("film's location") << "XR-SKULL-AP"
                                     << "location" << QList<bool> { false, false, false, true };
}

void TestExamBuild::changedPartsOfAnEntry()
{
    QFETCH(QString, change);
    // Both entries come from newExam and are equal field by field, so any flag that is set comes
    // either from the differing code or from the single change made below.
    ExamBuild::Entry loaded = newExam();
    loaded.itemId = FETCHED(QString, loadedId);
    ExamBuild::Entry e = newExam();
    e.itemId = QStringLiteral("XR-SKULL-AP");
    if (change == QLatin1String("active"))
        e.active = false;
    else if (change == QLatin1String("rate"))
        e.rates[8] = QStringLiteral("0");
    else if (change == QLatin1String("build type"))
        e.buildType = ExamRates::HMO;
    else if (change == QLatin1String("supplies"))
        e.supplies.removeLast();
    else if (change == QLatin1String("maximum"))
        e.maxQuantity = QStringLiteral("4");
    else if (change == QLatin1String("location"))
        e.locationId.clear();
    const ExamBuild::Parts p = ExamBuild::changedParts(e, loaded);
    QCOMPARE((QList<bool> { p.item, p.supplies, p.quantityRule, p.film }), FETCHED(QList<bool>, parts));
}

void TestExamBuild::windowSavesAnUntouchedExamUnchanged_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QVariant>("status"); // written before the window opens; invalid: as the demo has it
    // A database is opened here only to list the demo exams, so each of them becomes a row of its
    // own and an exam added to the demo data is covered without touching this test.
    TestDb db;
    const Rows exams = db.open().query(QStringLiteral(
        "SELECT RevenueID, ItemID FROM RADIOLOGY.tbBillExamListing ORDER BY RevenueID, ItemID"));
    for (int i = 0; i < exams.count(); ++i)
        QTest::newRow(qPrintable(exams.text(i, 1))) << exams.text(i, 0) << exams.text(i, 1) << QVariant();
    // Statuses the list reads as active.
    QTest::newRow("no status") << "XR"
                               << "XR-CHEST-PA" << QVariant(QMetaType::fromType<QString>());
    QTest::newRow("empty status") << "XR"
                                  << "XR-CHEST-PA" << QVariant(QString(""));
    QTest::newRow("unknown status") << "XR"
                                    << "XR-CHEST-PA" << QVariant(QStringLiteral("X"));
}

// Every demo exam, opened with Edit and saved without a change, leaves every row of the exam
// master as it was and stays listed as active.
void TestExamBuild::windowSavesAnUntouchedExamUnchanged()
{
    QFETCH(QString, department);
    QFETCH(QString, item);
    QFETCH(QVariant, status);
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    // The demo exams belong to several departments. The exam's own must be current, with its
    // settings loaded, before the window opens, or the exam may not be in the list.
    QVERIFY(StoredProcs::SwitchDepartment(department));
    StoredProcs::LoadDepartmentSettings(department);
    allowPriceEditing(true);
    QCOMPARE(value(db, QStringLiteral("SELECT Status FROM RADIOLOGY.tbBillExamListing WHERE ItemID = ?"),
                 { item }),
        QStringLiteral("A"));
    if (status.isValid())
        db.connection().execute(
            QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET Status = ? WHERE ItemID = ?"),
            { status, item });
    // The snapshot is taken after the status was changed. An exam with status "X" is shown with
    // Active ticked, and saving it must leave the "X" in place and not replace it with "A".
    const QStringList before = examMasterRows(db);

    frmExamBuild w;
    w.Form_Load();
    QVERIFY(listRow(w, item) >= 0);
    RowsView::setCurrentRow(child<QTableView>(w, QStringLiteral("grdTable")), listRow(w, item));
    child<QPushButton>(w, QStringLiteral("cmdEdit"))->click();
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtExamID"))->text(), item);
    QVERIFY(child<QCheckBox>(w, QStringLiteral("chkActive"))->isChecked());
    child<QPushButton>(w, QStringLiteral("cmdSave"))->click();
    QCOMPARE(db.messageTexts(), QStringList { ExamSaved });
    QCOMPARE(examMasterRows(db), before);
    QVERIFY(listRow(w, item) >= 0);
}

// What the user changes is saved, and only that: the film's store and the supplies stay.
void TestExamBuild::windowSavesWhatTheUserChanged()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    allowPriceEditing(true);
    const QString item = QStringLiteral("XR-CHEST-PA");
    const QString film
        = QStringLiteral("SELECT FilmCode || '/' || RevenueID || '/' || InventoryCode || '/' || "
                         "LocationID FROM RADIOLOGY.tbInvDefaultFilm WHERE ItemID = ?");
    // This confirms the demo film row before anything is edited. Without it, the same comparison
    // after the save could not show that the film was left alone.
    QCOMPARE(value(db, film, { item }), QStringLiteral("10003/CS/CSR-INV/CSR"));
    frmExamBuild w;
    w.Form_Load();
    auto *list = child<QTableView>(w, QStringLiteral("grdTable"));
    RowsView::setCurrentRow(list, listRow(w, item));
    child<QPushButton>(w, QStringLiteral("cmdEdit"))->click();
    child<QLineEdit>(w, QStringLiteral("txtExam"))->setText(QStringLiteral("CHEST PA VIEW"));
    child<QLineEdit>(w, QStringLiteral("txtRateB"))->setText(QStringLiteral("400"));
    child<QPushButton>(w, QStringLiteral("cmdSave"))->click();
    QCOMPARE(db.messageTexts(), QStringList { ExamSaved });
    const Rows row = db.connection().query(
        QStringLiteral(
            "SELECT Description, RateA, RateB, Status FROM RADIOLOGY.tbBillExamListing WHERE ItemID = ?"),
        { item });
    QCOMPARE(row.text(0, u"Description"), QStringLiteral("CHEST PA VIEW"));
    // 350 is the rate the demo data holds. The window sends all nine boxes, so this shows that a
    // rate the user did not touch comes back with the same value.
    QCOMPARE(ExamRates::boxText(row.value(0, u"RateA")), QStringLiteral("350"));
    QCOMPARE(ExamRates::boxText(row.value(0, u"RateB")), QStringLiteral("400"));
    QCOMPARE(row.text(0, u"Status"), QStringLiteral("A"));
    QCOMPARE(value(db, film, { item }), QStringLiteral("10003/CS/CSR-INV/CSR"));

    // Unticked, it is inactive and leaves the list of exams in use.
    RowsView::setCurrentRow(list, listRow(w, item));
    // The exam was looked up again just above, because the first save changed its name and the
    // list may be in another order now.
    child<QPushButton>(w, QStringLiteral("cmdEdit"))->click();
    child<QCheckBox>(w, QStringLiteral("chkActive"))->setChecked(false);
    child<QPushButton>(w, QStringLiteral("cmdSave"))->click();
    QCOMPARE(value(db, QStringLiteral("SELECT Status FROM RADIOLOGY.tbBillExamListing WHERE ItemID = ?"),
                 { item }),
        QStringLiteral("I"));
    QCOMPARE(listRow(w, item), -1);
    // Two saves, two audit rows: the one that only cleared Active is logged like the one that
    // changed the name and a rate.
    QCOMPARE(WindowFixture::auditRows(db, ExamBuild::AuditActivity), 2);
}

// QTEST_MAIN creates the application object that widgets need before any of them is built, then
// runs the slots. The .moc include below is required because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestExamBuild)
#include "tst_exambuild.moc"
