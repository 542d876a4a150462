/*
 * Checks that typed codes and names find the right doctors, revenue codes, exams, companies and
 * drugs, and that pick lists behave when a row is picked, cancelled or absent. Each test creates
 * its own TestDb, logs in as CLERK01 and then calls the lookup objects or windows directly. Where
 * a lookup may open a list, a modal responder set beforehand plays the user, usually through
 * Recorder, which also notes what was shown. Table-driven tests take their rows from the matching
 * _data() function, so the column names there and the QFETCH names must agree. The responder and
 * G() are shared state: the responder is dropped after each test, and settings in G() are made
 * after login.
 */
#include "WindowFixture.h"

#include "Components.h"
#include "ExamLookups.h"
#include "LookupsWindows.h"
#include "RowsModel.h"
#include "clsRadioRevenueCode.h"
#include "clsRadiologist.h"
#include "frmRequestMaster.h"
#include "frmSearch.h"
#include "frmSearchRadTech.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace WindowFixture;

namespace {

// The pick lists of one test, recorded.
struct Recorder
{
    // Grows in step with lists: entry i of both belongs to the same showing. Nothing clears them,
    // so after a second answer() the new showings follow the old ones.
    QStringList titles;
    QStringList lists;
    // Sets the reply for the pick lists that follow: choose the row holding this code, or cancel
    // when it is empty. The responder keeps a pointer to this Recorder, so the Recorder must live
    // as long as lists can open.
    void answer(const QString &code)
    {
        Ui::setModalResponder([this, code](QDialog *d) -> int {
            auto *list = qobject_cast<frmSearch *>(d);
            // Any other dialog is turned down and leaves no trace in titles or lists.
            if (!list)
                return QDialog::Rejected;
            // Recorded before the choice is made, so a cancelled list counts as shown too.
            titles << list->windowTitle();
            const RowsModel *model = RowsView::model(list->grid());
            QStringList codes;
            // The code is read from column 1 of each row, in the order the list shows them; that
            // order becomes part of the expected text.
            for (int r = 0; r < model->rowCount(); ++r)
                codes << model->index(r, 1).data().toString();
            lists << codes.join(QLatin1Char(','));
            const int row = codes.indexOf(code);
            // A code that is not in the list cancels instead of picking some other row, so a wrong
            // expectation shows up as a failed lookup.
            if (code.isEmpty() || row < 0) {
                list->reject();
                return QDialog::Rejected;
            }
            // The row must be current before the select handler runs. Going through
            // cmdSelect_Click() lets the list fill in its own result, which the lookup then reads.
            RowsView::setCurrentRow(list->grid(), row);
            list->cmdSelect_Click();
            return QDialog::Accepted;
        });
    }
};

// Compared letter for letter with the message recorded by TestDb, so its wording must not be
// tidied here alone.
const QString NotFound = QStringLiteral("Item does not exists.");

// "title:codes" of the first list shown; empty when none was.
QString firstListShown(const Recorder &lists)
{
    // Title "Radiologists" with codes "D0203,D0204" gives "Radiologists:D0203,D0204". The
    // emptiness test comes first because first() needs at least one entry.
    return lists.titles.isEmpty() ? QString() : lists.titles.first() + QLatin1Char(':') + lists.lists.first();
}

// A lookup's case: what is typed, the code picked in its list (empty: cancelled), whether it
// finds, the code it then holds, the list shown ("title:codes", empty: none) and whether it
// says "Item does not exists.".
struct LookupCase
{
    // Names the data row in the test output. The cases are filled by position, so a change in the
    // order of these fields means changing each table that uses them.
    const char *row;
    const char *criteria;
    const char *pick;
    bool found;
    const char *code;
    const char *list;
    bool notFound;
};

} // namespace

class TestMasterLookups : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the lookup windows are registered by the time one is
    // opened by name, as radTechLists() does.
    void initTestCase() { registerLookupsWindows(); }
    // Qt Test runs this after every test and data row, failed ones included. It drops a responder
    // that would otherwise point to a Recorder that went away with its test.
    void cleanup() { Ui::setModalResponder({}); }
    void doctorLookup_data();
    void doctorLookup();
    void failedLookupKeepsTheDoctor();
    void revenueCode_data();
    void revenueCode();
    void revenueCodeOfAllSections();
    void examRecord();
    void examFixRate_data();
    void examFixRate();
    void codeSearch_data();
    void codeSearch();
    void codeSearchWithoutListOrMode();
    void pickListContract();
    void radTechLists();
    void drugComponents();
};

// Supplies doctorLookup(). Values are streamed in the order of the addColumn() calls, so a new
// column needs a value at the same place in both newRow() statements.
void TestMasterLookups::doctorLookup_data()
{
    QTest::addColumn<QString>("kind"); // radiologist, resident (of clsRadiologist), residents, sonologists
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("pick"); // the code picked in the list, empty: cancel
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("doctorID");
    QTest::addColumn<QString>("list"); // "title:codes" of the list shown, empty: none
    QTest::addColumn<QString>("message");

    // Puts the kind in front of the common LookupCase. "AQUINO" finds D0202 as a radiologist but
    // nothing as a resident, which shows that the two searches of clsRadiologist are kept apart.
    const struct
    {
        const char *kind;
        LookupCase c;
    } cases[] = {
        { "radiologist", { "exact code", "D0202", "", true, "D0202", "", false } },
        { "radiologist", { "whole last name, any case", "aquino", "", true, "D0202", "", false } },
        { "radiologist",
            { "start of a name opens the list", "BAUT", "D0204", true, "D0204", "Radiologists:D0203,D0204",
                false } },
        { "radiologist",
            { "two of one name, cancelled", "BAUTISTA", "", false, "", "Radiologists:D0203,D0204", false } },
        { "radiologist", { "% searched as typed", "%TISTA", "", false, "", "", true } },
        { "radiologist", { "_ searched as typed", "_QUINO", "", false, "", "", true } },
        { "radiologist", { "nothing matches", "ZZZ", "", false, "", "", true } },
        { "radiologist", { "quote searched as typed", "O'BRIEN", "", false, "", "", true } },
        { "resident", { "not a resident", "AQUINO", "", false, "", "", true } },
        { "resident", { "resident with a quote in the name", "D'ANGELO", "", true, "R0002", "", false } },
        { "resident",
            { "resident picked, fetched by list mode", "C", "R0001", true, "R0001", "Resident Doctors:R0001",
                false } },
        { "residents", { "resident doctors class", "R0001", "", true, "R0001", "", false } },
        { "sonologists",
            { "sonologists under the radiologists' title", "B", "D0203", true, "D0203", "Radiologists:D0203",
                false } },
    };
    // The table holds only a flag for the message; it is turned into the full text here, or into
    // an empty string when no message is expected.
    for (const auto &[kind, c] : cases)
        QTest::newRow(c.row) << QString::fromUtf8(kind) << QString::fromUtf8(c.criteria)
                             << QString::fromUtf8(c.pick) << c.found << QString::fromUtf8(c.code)
                             << QString::fromUtf8(c.list) << (c.notFound ? NotFound : QString());
    // Added by hand because its 5000 letters are made at run time and LookupCase holds only
    // literal text. It must end in the ordinary not-found message, with no list.
    QTest::newRow("very long text") << "radiologist" << QString(5000, QLatin1Char('X')) << "" << false << ""
                                    << "" << NotFound;
}

// Runs one typed text through the lookup the row names. The object is new for each row, so a
// failed lookup is expected to leave DoctorID empty.
void TestMasterLookups::doctorLookup()
{
    QFETCH(QString, kind);
    QFETCH(QString, criteria);
    QFETCH(QString, pick);
    QFETCH(bool, found);
    QFETCH(QString, doctorID);
    QFETCH(QString, list);
    QFETCH(QString, message);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    Recorder lists;
    lists.answer(pick);
    // Points to whichever object did the lookup, so that one set of checks serves all kinds.
    DoctorLookup *doctor = nullptr;
    bool answer = false;
    clsRadiologist radiologist;
    clsResidentDoctors residents;
    clsSonologist sonologists;
    if (kind == QLatin1String("radiologist")) {
        answer = radiologist.Validate(criteria);
        doctor = &radiologist;
    } else if (kind == QLatin1String("resident")) {
        answer = radiologist.ValidateResident(criteria);
        doctor = &radiologist;
    } else if (kind == QLatin1String("residents")) {
        answer = residents.Validate(criteria);
        // No kind is tested for here: any text other than the three above, including a misspelt
        // one, ends up with the sonologists.
        doctor = &residents;
    } else {
        answer = sonologists.Validate(criteria);
        doctor = &sonologists;
    }
    QCOMPARE(answer, found);
    QCOMPARE(doctor->DoctorID, doctorID);
    QCOMPARE(firstListShown(lists), list);
    // Compares the whole list of messages, so an extra one fails as well. A cancelled list expects
    // none: "BAUTISTA" with no pick is not found, yet says nothing.
    QCOMPARE(db.messageTexts(), message.isEmpty() ? QStringList() : QStringList { message });
    // Masks the style, so other flags may be set beside the exclamation icon. first() has an entry
    // here because the comparison above would have ended the test otherwise.
    if (message == NotFound)
        QCOMPARE(db.messages().first().style & Ui::Exclamation, int(Ui::Exclamation));
}

// One object goes through a hit and then two kinds of miss, no match and a cancelled list. The
// fields of the hit, D0204, must survive both.
void TestMasterLookups::failedLookupKeepsTheDoctor()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    Recorder lists;
    lists.answer({});
    clsRadiologist doctor;
    QVERIFY(doctor.Validate(QStringLiteral("D0204")));
    QVERIFY(!doctor.Validate(QStringLiteral("NOBODY")));
    QVERIFY(!doctor.Validate(QStringLiteral("BAUT"))); // list cancelled
    QCOMPARE(doctor.DoctorID, QStringLiteral("D0204"));
    QCOMPARE(doctor.LastName, QStringLiteral("BAUTISTA"));
    QCOMPARE(doctor.FirstName, QStringLiteral("PEDRO"));
    QCOMPARE(doctor.MiddleName, QStringLiteral("ANG"));
    // An empty text lists every radiologist.
    QVERIFY(!doctor.Validate(QString()));
    // Takes the last list, since the cancelled "BAUT" search above has already recorded one.
    const QStringList everyone = lists.lists.last().split(QLatin1Char(','));
    QCOMPARE(everyone.size(), 4);
    QVERIFY(everyone.contains(QStringLiteral("D0001")));
}

void TestMasterLookups::revenueCode_data()
{
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("revenueID");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("message");
    // "ph" finds PH straight away because a whole code matches in any case, while "P" is no whole
    // code and opens a list. PH before MD is the order shown, and it is compared as such.
    const LookupCase cases[] = {
        { "code", "CS", "", true, "CS", "", false },
        { "code in small letters", "ph", "", true, "PH", "", false },
        { "start of a name, picked", "CENTRAL", "CS", true, "CS", "Revenue Codes:CS", false },
        { "list cancelled", "P", "", false, "", "Revenue Codes:PH,MD", false },
        { "apostrophe searched as a back-quote", "READER'S", "", false, "", "", true },
        { "nothing", "QQ", "", false, "", "", true },
    };
    for (const LookupCase &c : cases)
        QTest::newRow(c.row) << QString::fromUtf8(c.criteria) << QString::fromUtf8(c.pick) << c.found
                             << QString::fromUtf8(c.code) << QString::fromUtf8(c.list)
                             << (c.notFound ? NotFound : QString());
}

// Follows the same pattern as doctorLookup(): answer, code held, first list and messages are
// compared, with a new object for each row.
void TestMasterLookups::revenueCode()
{
    QFETCH(QString, criteria);
    QFETCH(QString, pick);
    QFETCH(bool, found);
    QFETCH(QString, revenueID);
    QFETCH(QString, list);
    QFETCH(QString, message);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    Recorder lists;
    lists.answer(pick);
    clsRadioRevenueCode code;
    QCOMPARE(code.Validate(criteria), found);
    QCOMPARE(code.RevenueID, revenueID);
    QCOMPARE(firstListShown(lists), list);
    QCOMPARE(db.messageTexts(), message.isEmpty() ? QStringList() : QStringList { message });
}

void TestMasterLookups::revenueCodeOfAllSections()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    // Set in the shared G(), so it affects every lookup until it is set back below.
    G().gUnifiedSections = true;
    Recorder lists;
    lists.answer(QStringLiteral("PH"));
    clsRadioRevenueCode code;
    // The second call runs only if the first finds nothing. Either way PH must result, because the
    // Recorder picks PH should a list open.
    QVERIFY(code.Validate(QStringLiteral("PHARM")) || code.Validate(QStringLiteral("PH")));
    QCOMPARE(code.RevenueID, QStringLiteral("PH"));
    QCOMPARE(code.Revenue, QStringLiteral("PHARMACY"));
    QCOMPARE(code.LocationID, QStringLiteral("PHA"));
    QCOMPARE(code.InventoryCode, QStringLiteral("PHA-INV"));
    QVERIFY(code.SearchInventory);
    QVERIFY(code.CashCommunication);
    QCOMPARE(code.AccountCode, QStringLiteral("4PH"));
    // Set back before the next step, so the cancelled lookup below runs with the ordinary setting.
    G().gUnifiedSections = false;
    // A cancelled list keeps the code found before.
    lists.answer({});
    QVERIFY(!code.Validate(QStringLiteral("C")));
    QCOMPARE(code.RevenueID, QStringLiteral("PH"));
}

// Loads several exams into one object, so the order of the steps matters: later checks rely on
// what an earlier load left behind.
void TestMasterLookups::examRecord()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    clsLoadExam exam;
    exam.LoadExam(QStringLiteral("XR-HAND-AP"));
    QVERIFY(exam.Found);
    QCOMPARE(exam.Exam, QStringLiteral("HAND AP/OBLIQUE"));
    QCOMPARE(exam.Classification, QStringLiteral("A")); // none kept
    QVERIFY(exam.FixRate()); // none kept: fixed
    QCOMPARE(exam.RateA, 300.0);
    QCOMPARE(exam.RateE, 420.0);
    exam.LoadExam(QStringLiteral("XR-ABD-UPR"));
    QVERIFY(!exam.FixRate());
    // A missing exam turns Found off but leaves the other fields alone. The rate of 400 belongs to
    // XR-ABD-UPR, loaded just before, and not to the first exam, whose rate was 300.
    exam.LoadExam(QStringLiteral("NO-SUCH"));
    QVERIFY(!exam.Found);
    QCOMPARE(exam.ExamID, QStringLiteral("XR-ABD-UPR"));
    QCOMPARE(exam.RateA, 400.0);

    exam.LoadExam_OtherDEtails(QStringLiteral("XR-ABD-UPR"), QStringLiteral("XR"));
    QCOMPARE(exam.ResultCode, QStringLiteral("XRSTD"));
    // ResultCode held XRSTD until here, so reading "1" afterwards shows that this call replaces
    // the value.
    exam.LoadExam_OtherDEtails(QStringLiteral("XR-HAND-AP"), QStringLiteral("XR"));
    QCOMPARE(exam.ResultCode, QStringLiteral("1"));
    exam.LoadExam_OtherDEtails(QStringLiteral("NO-SUCH"), QStringLiteral("XR"));
    QCOMPARE(exam.ResultCode, QStringLiteral("1"));
}

// "current" goes into G().gRevenueID; the other two texts are the arguments of ISExamFixRate().
void TestMasterLookups::examFixRate_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("fixed");
    // The two MR-KNEE rows differ only in the current department: with MR the answer is false,
    // with XR it is true as for a missing item. CT-ABD-PL answers false even though XR is current,
    // so the CT table is read regardless of it.
    const struct
    {
        const char *row, *current, *department, *item;
        bool fixed;
    } cases[] = {
        { "CT table, Y", "XR", "CT", "CT-BRAIN-PL", true },
        { "CT table, N", "XR", "CT", "CT-ABD-PL", false },
        { "X-ray table, none kept", "XR", "XR", "XR-HAND-AP", true },
        { "missing counts as fixed", "XR", "US", "NO-SUCH", true },
        { "nuclear table, N", "XR", "NU", "NU-RENAL", false },
        { "other department reads the current price list", "MR", "MR", "MR-KNEE", false },
        { "price list of the current department only", "XR", "MR", "MR-KNEE", true },
    };
    for (const auto &c : cases)
        QTest::newRow(c.row) << QString::fromUtf8(c.current) << QString::fromUtf8(c.department)
                             << QString::fromUtf8(c.item) << c.fixed;
}

void TestMasterLookups::examFixRate()
{
    QFETCH(QString, current);
    QFETCH(QString, department);
    QFETCH(QString, item);
    QFETCH(bool, fixed);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    // Set after logIn(), so the row's department is the one in force when the exam is looked up.
    G().gRevenueID = current;
    clsLoadExam exam;
    QCOMPARE(exam.ISExamFixRate(department, item), fixed);
}

void TestMasterLookups::codeSearch_data()
{
    // The modes are those handled by the switch in codeSearch(); a row with a new mode needs a
    // case there, or its record goes unchecked.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("pick");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("rateA");
    QTest::addColumn<QString>("title");
    // The two MR-KNEE rows show that mode 21 searches only the section given: MR finds it, CT does
    // not. For doctors and companies rateA is a filler that codeSearch() does not compare.
    const struct
    {
        const char *row;
        int mode;
        const char *section, *criteria, *pick;
        bool found;
        const char *code, *name;
        double rateA;
        const char *title;
    } cases[] = {
        { "doctor by code", 1, "", "D0100", "", true, "D0100", "FERNANDEZ", 0, "" },
        { "doctors listed for empty text", 1, "", "", "D0101", true, "D0101", "GARCIA", 0, "Doctors" },
        { "company picked", 3, "", "MA", "H002", true, "H002", "MAXICARE HEALTHCARE", 0, "Companies" },
        { "CT exam by code", 14, "", "CT-ABD-PL", "", true, "CT-ABD-PL", "CT ABDOMEN PLAIN", 6200, "" },
        { "nuclear exam by name", 20, "", "thyroid scan", "", true, "NU-THYROID", "THYROID SCAN", 3500, "" },
        { "other revenue of the section", 21, "MR", "MR-KNEE", "", true, "MR-KNEE", "MRI KNEE", 10200, "" },
        { "other revenue of another section", 21, "CT", "MR-KNEE", "", false, "", "", 0, "" },
        { "ultrasound exam", 27, "", "US-KUB", "", true, "US-KUB", "KIDNEY URETER BLADDER ULTRASOUND", 1400,
            "" },
        { "X-ray exams by the start of the code", 29, "", "XR-", "XR-SKULL-AP", true, "XR-SKULL-AP",
            "SKULL AP/LAT", 520, "X-Ray Exams" },
        { "X-ray list cancelled", 29, "", "XR-", "", false, "", "", 0, "X-Ray Exams" },
        { "quote and wildcard as typed", 29, "", "'%", "", false, "", "", 0, "" },
    };
    for (const auto &c : cases)
        QTest::newRow(c.row) << c.mode << QString::fromUtf8(c.section) << QString::fromUtf8(c.criteria)
                             << QString::fromUtf8(c.pick) << c.found << QString::fromUtf8(c.code)
                             << QString::fromUtf8(c.name) << c.rateA << QString::fromUtf8(c.title);
}

// Runs SearchListing() in one mode and then looks at the record belonging to that mode. The search
// object is new, so a miss leaves an empty code and name and a zero rate.
void TestMasterLookups::codeSearch()
{
    QFETCH(int, mode);
    QFETCH(QString, section);
    QFETCH(QString, criteria);
    QFETCH(QString, pick);
    QFETCH(bool, found);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(double, rateA);
    QFETCH(QString, title);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    Recorder lists;
    lists.answer(pick);
    CodeSearch search;
    search.setConnection(&db.connection());
    // Allows a list to open when the text is no exact match; codeSearchWithoutListOrMode() covers
    // the opposite setting.
    search.SearchMode = true;
    search.OtherSectionID = section;
    QCOMPARE(search.SearchListing(criteria, mode), found);
    QCOMPARE(lists.titles.isEmpty() ? QString() : lists.titles.first(), title);
    // Shared checks for the exam and revenue records. The name is passed separately because each
    // record keeps it in a field of its own. A failed QCOMPARE leaves only this lambda, but still
    // marks the test as failed.
    const auto rates = [&](const ExamRecordRates &r, const QString &n) {
        QCOMPARE(r.ResultCode, code);
        QCOMPARE(n, name);
        QCOMPARE(r.RateA, rateA);
    };
    switch (mode) {
    case 1:
        QCOMPARE(search.DoctorRecord.ResultCode, code);
        QCOMPARE(search.DoctorRecord.LastName, name);
        break;
    case 3:
        QCOMPARE(search.CompanyRecord.ResultCode, code);
        QCOMPARE(search.CompanyRecord.Company, name);
        QVERIFY(search.CompanyRecord.HMO);
        break;
    case 14:
        rates(search.CTExamRecord, search.CTExamRecord.CTExam);
        QCOMPARE(search.CTExamRecord.FixRate, QStringLiteral("N"));
        break;
    case 20:
        rates(search.NuclearExamRecord, search.NuclearExamRecord.NuclearExam);
        break;
    case 21:
        rates(search.OtherRevenueRecord, search.OtherRevenueRecord.otherrevenue);
        break;
    case 27:
        rates(search.UltraSoundRecord, search.UltraSoundRecord.ULTRAExam);
        // Depends on found so that a missed ultrasound row could be added to the table: its
        // classification would be expected empty.
        QCOMPARE(search.UltraSoundRecord.Classification, found ? QStringLiteral("A") : QString());
        break;
    case 29:
        rates(search.XRayExamRecord, search.XRayExamRecord.XRAYExam);
        break;
    }
}

// Covers what SearchListing() does without SearchMode, with an unknown mode and without a
// connection.
void TestMasterLookups::codeSearchWithoutListOrMode()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    Recorder lists;
    // Would pick XR-SKULL-AP if a list did open, so the failed "XR-" search below cannot be due to
    // a cancelled list. The same text and pick succeed in codeSearch() with SearchMode on.
    lists.answer(QStringLiteral("XR-SKULL-AP"));
    CodeSearch search;
    search.setConnection(&db.connection());
    search.SearchMode = false;
    QVERIFY(!search.SearchListing(QStringLiteral("XR-"), 29));
    QVERIFY(lists.titles.isEmpty());
    // A whole code needs no list, so it is found even with SearchMode off.
    QVERIFY(search.SearchListing(QStringLiteral("XR-SKULL-AP"), 29));
    QVERIFY_THROWS_EXCEPTION(RadError, search.SearchListing(QStringLiteral("X"), 99));
    // Uses mode 29, which works above, so the missing setConnection() is what raises the error.
    CodeSearch unconnected;
    QVERIFY_THROWS_EXCEPTION(RadError, unconnected.SearchListing(QStringLiteral("X"), 29));
}

// Drives frmSearch without showing it modally: the properties are set, Form_Load() is called by
// hand, and keys are sent to its widgets.
void TestMasterLookups::pickListContract()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    frmSearch list;
    list.SearchCaption = QStringLiteral("Resident Doctors");
    list.Criteria = QStringLiteral("NOBODY");
    list.Query = QStringList { QStringLiteral("radiology..spRadio_SearchRadiologists"), QStringLiteral("5"),
        QStringLiteral("##") };
    // Has to follow the three assignments above, as it runs the query with them. "NOBODY" matches
    // no row, so the total is 0 and there is nothing to select.
    list.Form_Load();
    QCOMPARE(child<QLabel>(list, QStringLiteral("lblTotal"))->text(), QStringLiteral("0"));
    QVERIFY(!child<QPushButton>(list, QStringLiteral("cmdSelect"))->isEnabled());
    // Integer division, so the expected width is 66 pixels.
    QCOMPARE(list.grid()->columnWidth(0), 1000 / 15);
    // Typing runs the list again, in capitals.
    list.searchBox()->setFocus();
    // Selected so that the typed letters replace the text in the box instead of being added to it.
    list.searchBox()->selectAll();
    QTest::keyClicks(list.searchBox(), QStringLiteral("cas"));
    QCOMPARE(list.searchBox()->text().left(3), QStringLiteral("CAS"));
    QCOMPARE(child<QLabel>(list, QStringLiteral("lblTotal"))->text(), QStringLiteral("1"));
    // Return picks from the list just as the select button does; with one row left, that is R0001.
    QTest::keyClick(list.searchBox(), Qt::Key_Return);
    QVERIFY(list.Valid);
    QCOMPARE(list.ResultCode, QStringLiteral("R0001"));
    // Escape ends the next showing without a pick; ResultCode stays.
    list.Form_Load();
    // Checked before Escape is pressed, to show that loading itself clears the Valid left by the
    // earlier pick.
    QVERIFY(!list.Valid);
    QTest::keyClick(&list, Qt::Key_Escape);
    QVERIFY(!list.Valid);
    QCOMPARE(list.ResultCode, QStringLiteral("R0001"));
}

// Covers two lists built on StaffPickList, one opened by window name and one opened from
// frmRequestMaster. Recorder does not fit here, since it answers only frmSearch.
void TestMasterLookups::radTechLists()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    Ui::setModalResponder([](QDialog *d) -> int {
        auto *list = qobject_cast<StaffPickList *>(d);
        // A search that finds nothing keeps the technologists listed.
        list->searchBox()->setText(QStringLiteral("ZZZ"));
        list->LoadList();
        // The text is matched exactly, including both spaces after the colon. A different total
        // rejects the list, which then surfaces as the failed tech.Valid check below.
        if (list->total() != QLatin1String("Total Records Listed :  2"))
            return QDialog::Rejected;
        // Rows count from 0, so this is the second technologist, T0003.
        RowsView::setCurrentRow(list->grid(), 1);
        list->cmdSelect_Click();
        return list->result();
    });
    // Input goes in and results come out by property name, so "SearchText", "Code" and "Name" must
    // match the names the window uses.
    const Windows::Outcome tech = Windows::showModal(
        QStringLiteral("frmSearchRadTech"), { { QStringLiteral("SearchText"), QStringLiteral("J") } });
    QVERIFY(tech.Valid);
    QCOMPARE(tech.value(QStringLiteral("Code")).toString(), QStringLiteral("T0003"));
    QCOMPARE(tech.value(QStringLiteral("Name")).toString(), QStringLiteral("JIMENEZ, CARLO"));

    // The request master list takes the radiologist picked into its boxes.
    frmRequestMaster master;
    child<QCheckBox>(master, QStringLiteral("ChkAll"))->setChecked(false); // a doctor narrows the list
    // Carried out of the responder by reference and compared later, because QCOMPARE returns
    // without a value and cannot be used in a lambda that returns int.
    QString totalAfterNothing;
    Ui::setModalResponder([&](QDialog *d) -> int {
        auto *list = qobject_cast<StaffPickList *>(d);
        // Unlike the technologists' list, this one does empty itself when nothing matches, so the
        // total must drop to 0.
        QTest::keyClicks(list->searchBox(), QStringLiteral("Q"));
        totalAfterNothing = list->total();
        // Without this the next keys would be added to the "Q" and search for "QAQ".
        list->searchBox()->clear();
        QTest::keyClicks(list->searchBox(), QStringLiteral("AQ"));
        // No row is chosen first: after typing "AQ" the list must have its own current row, which
        // yields D0202.
        list->cmdSelect_Click();
        return list->result();
    });
    master.cmdSearchRad_Click();
    QCOMPARE(totalAfterNothing, QStringLiteral("Total Records Listed :  0"));
    QCOMPARE(child<QLineEdit>(master, QStringLiteral("txtRadsCode"))->text(), QStringLiteral("D0202"));
    QCOMPARE(
        child<QLineEdit>(master, QStringLiteral("txtRadsName"))->text(), QStringLiteral("AQUINO, RAMON LIM"));

    // Closed without a pick, the boxes stay as they were.
    Ui::setModalResponder([](QDialog *d) -> int {
        d->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        return d->result();
    });
    // The same handler as before, now with a list closed by its button; D0202 from the earlier
    // pick must still be there.
    master.cmdSearchRad_Click();
    QCOMPARE(child<QLineEdit>(master, QStringLiteral("txtRadsCode"))->text(), QStringLiteral("D0202"));
}

// Tests DrugSearch, which finds one item by code, and ListDrugs, which returns the code picked
// from a list. Both are given the connection before any search.
void TestMasterLookups::drugComponents()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    DrugSearch drugs;
    QVERIFY(drugs.InitConnect(&db.connection()));
    QVERIFY(drugs.SearchDrug(QStringLiteral("10003"), QStringLiteral("CSR")));
    QCOMPARE(drugs.Drug.DrugName, QStringLiteral("X-RAY FILM 14X17"));
    QCOMPARE(drugs.Drug.Invent.SellingPriceIn, 95.0);
    // The same code exists under CSR but not under PHA, so the second argument narrows the search.
    // The miss leaves the earlier drug in place, as the next check shows.
    QVERIFY(!drugs.SearchDrug(QStringLiteral("10003"), QStringLiteral("PHA")));
    QCOMPARE(drugs.Drug.DrugCode, QStringLiteral("10003"));

    ListDrugs supplies;
    QVERIFY(supplies.InitConnection(&db.connection()));
    supplies.ListTitle = QStringLiteral("Central Supply");
    Recorder lists;
    lists.answer(QStringLiteral("10004"));
    // ShowList() returns the code picked, here 10004. The text is typed in small letters and still
    // matches.
    QCOMPARE(supplies.ShowList(QStringLiteral("x-ray film"), true, QStringLiteral("CSR")),
        QStringLiteral("10004"));
    // Comparing the whole list of titles also proves that exactly one list was opened, under the
    // caller's ListTitle.
    QCOMPARE(lists.titles, QStringList { QStringLiteral("Central Supply") });
    QCOMPARE(lists.lists.first(), QStringLiteral("10004,10003,10005"));
    // From here on lists are cancelled, and ShowList() must then answer with an empty text rather
    // than the code picked before.
    lists.answer({});
    QCOMPARE(supplies.ShowList(QStringLiteral("SYR"), true, QStringLiteral("CSR")), QString());
}

// Supplies main() with an application object, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestMasterLookups)
#include "tst_masterlookups.moc"
