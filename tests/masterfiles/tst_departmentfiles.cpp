/*
 * Drives the department master file windows and the rules behind them: sections, turn-around
 * targets, the default radiologist, doctor tags and form formats. The window tests log in on a
 * TestDb, call the event handlers directly, then check the boxes, the messages shown, the stored
 * rows and the audit rows. Typed text goes in as key clicks so that key filters take part, while
 * setText stands for pasting. Windows that look up codes need the shared code search put on the
 * test's connection first. Modal lists are answered by a responder instead of a user.
 */
#include "WindowFixture.h"

#include "Components.h"
#include "DoctorTags.h"
#include "FormFormats.h"
#include "Globals.h"
#include "MasterfilesWindows.h"
#include "RadError.h"
#include "Rows.h"
#include "RowsModel.h"
#include "SectionList.h"
#include "SqlConnection.h"
#include "TatTargets.h"
#include "Windows.h"
#include "frmBuildFormFormats.h"
#include "frmBuildTAT.h"
#include "frmDefaultRadio.h"
#include "frmRadiologist.h"
#include "frmRevenueSetting.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using WindowFixture::auditRows;
using WindowFixture::child;

namespace {

QLineEdit *departmentEdit(QWidget &w, const char *name)
{
    return child<QLineEdit>(w, QLatin1String(name));
}

// Clears first, because key clicks add to what the box holds. Sending keys instead of setting the
// text lets the box filter or upper-case them, as the tests expect for "bmd" and "8x".
void departmentType(QLineEdit *e, const QString &text)
{
    e->clear();
    QTest::keyClicks(e, text);
}

// The code search of the program, on the test's connection.
void useCodeSearch(TestDb &db)
{
    // The search is kept globally and works on the address of the test's connection, so the TestDb
    // has to stay alive while a window uses it.
    auto search = std::make_unique<CodeSearch>();
    search->setConnection(&db.connection());
    G().gCodeSearch = std::move(search);
}

// The turn-around window opened on the targets of the hand X-ray.
void openHandTargets(frmBuildTAT &w)
{
    // The form is loaded before the code is typed, and PickExam then reads the code from the box.
    // A test that calls this needs useCodeSearch first.
    w.Form_Load();
    departmentType(departmentEdit(w, "txtExamID"), QStringLiteral("XR-HAND-AP"));
    w.PickExam();
}

// Reads straight from the database, past the windows, so a test sees what was stored and not what
// a grid shows. The binds fill the question marks in order.
Rows query(TestDb &db, const QString &sql, const QVariantList &binds = {})
{
    return db.connection().query(sql, binds);
}

// Finds a section by its revenue id so that the tests do not depend on the order of the list.
// Gives -1 when the section is not listed; the tests use that as the sign of absence.
int listRowOf(frmRevenueSetting &w, const QString &revenueId)
{
    const RowsModel *model = RowsView::model(child<QTableView>(w, QStringLiteral("grdRevenues")));
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->text(i, u"RevenueID") == revenueId)
            return i;
    }
    return -1;
}

} // namespace

// The test functions share no data: those that need a database make their own TestDb, so rows
// written by one are not seen by another and they can run in any order.
class TestDepartmentFiles : public QObject
{
    Q_OBJECT

private slots:
    // Done once, before the first test, since the pick lists are opened through the registered
    // windows.
    void initTestCase() { registerMasterfilesWindows(); }
    void cleanup() { WindowFixture::countRightsApplied(nullptr); }

    void sectionChecks_data();
    void sectionChecks();
    void nextTypeIdCountsAsNumbers();
    void sectionsAddAndChange();
    void revenuePickSearchesWithBackQuotes();

    void turnAroundTimes();
    void turnAroundBoxesTakeDigitsOnly();
    void turnAroundRefusesAPastedTime_data();
    void turnAroundRefusesAPastedTime();
    void failedAuditLeavesNoTargets();

    void defaultRadiologist();
    void defaultRadiologistNamesTheAdministrator();

    void tagging_data();
    void tagging();
    void taggingRefusals();

    void formFormats();
    void examFormat();
};

// The first three rows cover empty boxes, the other four a revenue id that is free, taken or the
// section's own. An empty message means that the entry is accepted.
void TestDepartmentFiles::sectionChecks_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("revenueId");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("isNew");
    // The revenue id under which the section was listed before the edit; empty for a new section.
    QTest::addColumn<QString>("listedAs");
    QTest::addColumn<QString>("message");
    // The box named by the refusal. It stays empty for a duplicate revenue id, which is refused
    // without naming a box.
    QTest::addColumn<QString>("focus");

    const QString required = SectionList::RequiredMessage;
    // The suffix is a single blank, which counts as empty.
    QTest::newRow("only suffix empty") << "BONE DENSITY"
                                       << "BD"
                                       << "BMD"
                                       << " " << true << "" << required << "txtSuffix";
    // With two boxes empty, the refusal names the description, the first of them.
    QTest::newRow("description and form empty") << ""
                                                << "BD"
                                                << ""
                                                << "D" << true << "" << required << "txtDescription";
    QTest::newRow("revenue id empty") << "BONE DENSITY"
                                      << ""
                                      << "BMD"
                                      << "D" << true << "" << required << "txtRevenueID";
    QTest::newRow("new with a listed revenue id") << "X-RAY"
                                                  << "XR"
                                                  << "XRAY"
                                                  << "X" << true << ""
                                                  << "XR is already added in the Revenue List."
                                                  << "";
    QTest::newRow("new with a free revenue id") << "BONE DENSITY"
                                                << "BD"
                                                << "BMD"
                                                << "D" << true << ""
                                                << ""
                                                << "";
    // XR is in the list, but it is this section's own row, so saving it again is no duplicate.
    QTest::newRow("listed saved unchanged") << "X-RAY"
                                            << "XR"
                                            << "XRAY"
                                            << "X" << false << "XR"
                                            << ""
                                            << "";
    // The section was listed as XR and now asks for CT, which belongs to the second row of the
    // list.
    QTest::newRow("listed given another section's revenue id") << "X-RAY"
                                                               << "CT"
                                                               << "XRAY"
                                                               << "X" << false << "XR"
                                                               << "CT is already added in the Revenue List."
                                                               << "";
}

void TestDepartmentFiles::sectionChecks()
{
    QFETCH(QString, description);
    QFETCH(QString, revenueId);
    QFETCH(QString, form);
    QFETCH(QString, suffix);
    QFETCH(bool, isNew);
    QFETCH(QString, listedAs);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    // The sections already saved, as the check gets them: XR and CT are taken, any other id is
    // free.
    Rows listed(QStringList { "TypeID", "Description", "Form", "RevenueID" });
    listed.append({ "1", "X-RAY", "XRAY", "XR" });
    listed.append({ "2", "CT-SCAN", "CTSCAN", "CT" });
    SectionEntry e;
    e.description = description;
    e.revenueId = revenueId;
    e.form = form;
    e.suffix = suffix;
    const auto refusal = SectionList::check(e, isNew, listedAs, listed);
    // No refusal is turned into empty strings, so accepted and refused rows share the same two
    // comparisons.
    QCOMPARE(refusal ? refusal->message : QString(), message);
    QCOMPARE(refusal ? refusal->field : QString(), focus);
}

void TestDepartmentFiles::nextTypeIdCountsAsNumbers()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    // With no section stored the numbering starts at 1.
    QCOMPARE(SectionList::nextTypeId(c), QStringLiteral("1"));
    // The types are stored as text. Compared as text, "9" would be the highest and the next id 10;
    // compared as numbers, 10 is the highest and the next id 11.
    for (const char *type : { "9", "10", "2" })
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRevenues (RevenueID, Gtype) VALUES (?, ?)"),
            { QStringLiteral("R%1").arg(QLatin1String(type)), QLatin1String(type) });
    QCOMPARE(SectionList::nextTypeId(c), QStringLiteral("11"));
}

// Follows one window through its states: idle, a new section saved, a duplicate refused, a listed
// section changed, and a new entry cancelled. The steps build on each other, so their order
// matters.
void TestDepartmentFiles::sectionsAddAndChange()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    // The revenue code that the new section will pick. Its location, L9, is there to show that the
    // pick carries the location over too.
    db.connection().execute(
        QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, LocationID, "
                       "RecordStatus) VALUES ('BD', 'BONE DENSITOMETRY', 'L9', 'A')"));
    frmRevenueSetting w;
    QVERIFY(w.Form_Load());
    auto *save = child<QPushButton>(w, QStringLiteral("cmdSave"));
    auto *newButton = child<QPushButton>(w, QStringLiteral("cmdNew"));
    // Idle means New can be pressed and Save cannot; the two swap while an entry is open.
    QVERIFY(newButton->isEnabled() && !save->isEnabled());
    QVERIFY(listRowOf(w, QStringLiteral("XR")) >= 0);

    // A new section: its revenue code picked by name, its form typed in lower case.
    w.cmdNew_Click();
    QCOMPARE(departmentEdit(w, "txtTypeID")->text(), QStringLiteral("8"));
    QVERIFY(!newButton->isEnabled() && save->isEnabled());
    // Part of the name in lower case is enough to find BONE DENSITOMETRY.
    departmentType(departmentEdit(w, "txtDescription"), QStringLiteral("densito"));
    w.txtDescription_Enter();
    // Asks whether the panel would be visible if the window were, so the test does not have to
    // show the window.
    QVERIFY(child<QWidget>(w, QStringLiteral("pctAddRevenueList"))->isVisibleTo(&w));
    w.grdAddRevenue_DblClick(0);
    QCOMPARE(departmentEdit(w, "txtRevenueID")->text(), QStringLiteral("BD"));
    QCOMPARE(departmentEdit(w, "txtLocationID")->text(), QStringLiteral("L9"));
    departmentType(departmentEdit(w, "txtForm"), QStringLiteral("bmd"));
    // The x must not reach the database: the stored DeptNum is compared below with the number 8.
    departmentType(departmentEdit(w, "txtSysDeptID"), QStringLiteral("8x"));
    departmentType(departmentEdit(w, "txtSectionName"), QStringLiteral("BONE DENSITY"));
    departmentType(departmentEdit(w, "txtSuffix"), QStringLiteral("d"));
    w.cmdSave_Click();
    QVERIFY(db.messages().isEmpty());
    Rows row = query(db,
        QStringLiteral(
            "SELECT Gtype, Description, Form, DeptNum, SectionName, RefNumSuffix, Active, Common, "
            "LocationID, RequestTableName FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = 'BD'"));
    QCOMPARE(row.count(), 1);
    // The description is the full name of the picked code, not the "densito" typed for the search.
    // The form and the suffix were typed in lower case and are stored in upper case. Common was
    // left unticked, so it is stored as 0.
    QCOMPARE(row.data().at(0),
        (QVariantList { "8", "BONE DENSITOMETRY", "BMD", 8, "BONE DENSITY", "D", "1", "0", "L9",
            "tbRadiologyRequests" }));
    QCOMPARE(auditRows(db, QStringLiteral("SAVE SECTION BD")), 1);
    // Saved: idle again, the entry empty, Active ticked, and the section in the list.
    QVERIFY(newButton->isEnabled() && !save->isEnabled());
    QVERIFY(departmentEdit(w, "txtDescription")->text().isEmpty()
        && departmentEdit(w, "txtLocationID")->text().isEmpty());
    QVERIFY(child<QCheckBox>(w, QStringLiteral("chkActive"))->isChecked());
    QVERIFY(listRowOf(w, QStringLiteral("BD")) >= 0);

    // The same revenue id again as a new section is refused, and nothing changes.
    w.cmdNew_Click();
    // No new search is made: the pick grid still holds BD from the search above.
    w.grdAddRevenue_DblClick(0);
    departmentType(departmentEdit(w, "txtForm"), QStringLiteral("BMD"));
    departmentType(departmentEdit(w, "txtSuffix"), QStringLiteral("Z"));
    w.cmdSave_Click();
    QCOMPARE(db.messageTexts(), QStringList { "BD is already added in the Revenue List." });
    // The refused entry stays open as a new section, so the user can correct it instead of typing
    // it again.
    QCOMPARE(w.state(), frmRevenueSetting::State::New);

    // A listed section replaces the new entry; saved with a change, it changes in place.
    w.grdRevenues_DblClick(listRowOf(w, QStringLiteral("CT")));
    QCOMPARE(w.state(), frmRevenueSetting::State::Listed);
    QCOMPARE(departmentEdit(w, "txtForm")->text(), QStringLiteral("CTSCAN"));
    child<QCheckBox>(w, QStringLiteral("chkCommon"))->setChecked(true);
    w.cmdSave_Click();
    // Still only the earlier refusal: a successful save shows no message.
    QCOMPARE(db.messages().size(), 1);
    row = query(db,
        QStringLiteral("SELECT Common, RequestTableName FROM RADIOLOGY.tbRadiologyRevenues "
                       "WHERE RevenueID = 'CT'"));
    // The CT section has its own request table, and the save has to leave that name in place while
    // it changes Common.
    QCOMPARE(row.data().at(0), (QVariantList { "1", "tbCTRequest" }));

    // Cancel empties the entry and writes nothing.
    w.cmdNew_Click();
    departmentType(departmentEdit(w, "txtDescription"), QStringLiteral("UNSAVED"));
    w.cmdCancel_Click();
    QVERIFY(departmentEdit(w, "txtDescription")->text().isEmpty());
    QCOMPARE(w.state(), frmRevenueSetting::State::Idle);
}

// Names are stored with a back quote where the user types an apostrophe, so the search has to
// convert the text before it can match.
void TestDepartmentFiles::revenuePickSearchesWithBackQuotes()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    db.connection().execute(
        QStringLiteral("INSERT INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, RecordStatus) VALUES "
                       "('WH', 'WOMEN`S HEALTH', 'A'), ('WX', 'WOMEN`S X', 'I')"));
    const Rows found = SectionList::searchRevenueCodes(db.connection(), QStringLiteral("women's"));
    QCOMPARE(found.count(), 1);
    QCOMPARE(found.first(u"RevenueID"), QStringLiteral("WH"));
}

// Covers the whole round of the window: zeros for a new exam, save, the boxes emptied, then a
// search without a result that brings back the exam picked before.
void TestDepartmentFiles::turnAroundTimes()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    useCodeSearch(db);
    frmBuildTAT w;
    // An exam without targets shows zeros.
    openHandTargets(w);
    QCOMPARE(departmentEdit(w, "txtExam")->text(), QStringLiteral("HAND AP/OBLIQUE"));
    for (const char *box : { "txtInHours", "txtInMinutes", "txtOutHours", "txtOutMinutes" })
        QCOMPARE(departmentEdit(w, box)->text(), QStringLiteral("0"));

    // Four different values, so a mix-up of in and out or of hours and minutes would show in the
    // stored row.
    departmentType(departmentEdit(w, "txtOutHours"), QStringLiteral("2"));
    departmentType(departmentEdit(w, "txtOutMinutes"), QStringLiteral("30"));
    departmentType(departmentEdit(w, "txtInHours"), QStringLiteral("12"));
    departmentType(departmentEdit(w, "txtInMinutes"), QStringLiteral("5"));
    child<QCheckBox>(w, QStringLiteral("chkStatus"))->setChecked(false);
    w.cmdSave_Click();
    QCOMPARE(db.messageTexts(), QStringList { "Record has been successfully saved. Press OK to continue." });
    const Rows row = query(db,
        QStringLiteral(
            "SELECT InHours, InMinutes, OutHours, OutMinutes, Active, UpdatedBy FROM RADIOLOGY.tbBuildTAT "
            "WHERE revenueid = 'XR' AND itemid = 'XR-HAND-AP'"));
    // The boxes are stored as the text typed. The unticked status becomes 0, and the user who
    // saved is kept with the targets.
    QCOMPARE(row.data().at(0), (QVariantList { "12", "5", "2", "30", "0", "ADMIN01" }));
    QCOMPARE(auditRows(db, QStringLiteral("SAVE TURN AROUND TIME XR-HAND-AP")), 1);
    // Ready for the next exam; Active keeps its state.
    QVERIFY(departmentEdit(w, "txtExamID")->text().isEmpty());
    QCOMPARE(departmentEdit(w, "txtInHours")->text(), QStringLiteral("0"));
    QVERIFY(!child<QCheckBox>(w, QStringLiteral("chkStatus"))->isChecked());

    // A search that finds nothing shows the exam picked before, with its saved targets.
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    departmentType(departmentEdit(w, "txtExamID"), QStringLiteral("NO SUCH EXAM"));
    w.PickExam();
    // The save had emptied this box, so the code comes from the window's own memory of the last
    // pick, and the times come from the saved row.
    QCOMPARE(departmentEdit(w, "txtExamID")->text(), QStringLiteral("XR-HAND-AP"));
    QCOMPARE(departmentEdit(w, "txtInHours")->text(), QStringLiteral("12"));
    QCOMPARE(departmentEdit(w, "txtOutMinutes")->text(), QStringLiteral("30"));

    // Nothing to save without an exam code.
    departmentEdit(w, "txtExamID")->clear();
    w.cmdSave_Click();
    // Compares the last message only, since the message of the first save is still in the list.
    QCOMPARE(db.messageTexts().last(), QStringLiteral("No Data to be saved!"));
}

// Needs no database, because the filter works before the form is loaded. Both boxes start empty
// here, so the expected text is exactly what got through.
void TestDepartmentFiles::turnAroundBoxesTakeDigitsOnly()
{
    frmBuildTAT w;
    auto *hours = departmentEdit(w, "txtInHours");
    // Six keys, of which the letter, the minus and the point are dropped: "1a-2.3" leaves 123.
    QTest::keyClicks(hours, QStringLiteral("1a-2.3"));
    QCOMPARE(hours->text(), QStringLiteral("123"));
    // Backspace is not a digit but has to pass the filter, or a wrong entry could not be
    // corrected.
    QTest::keyClick(hours, Qt::Key_Backspace);
    QCOMPARE(hours->text(), QStringLiteral("12"));
    auto *minutes = departmentEdit(w, "txtOutMinutes");
    QTest::keyClicks(minutes, QStringLiteral("456"));
    // Minutes hold two digits, so the third key is lost. The hours box above took three.
    QCOMPARE(minutes->text(), QStringLiteral("45"));
}

void TestDepartmentFiles::turnAroundRefusesAPastedTime_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("refusal"); // empty when the targets are saved
    // The refusal quotes the pasted text itself, so each row fills in its own value.
    const QString notWhole = QStringLiteral("\"%1\" is not a whole number. Please enter a whole number.");
    // Readable as the number 1000, yet refused, because the text must consist of digits and not
    // merely convert to a number.
    QTest::newRow("exponent") << "1e3" << notWhole.arg(u"1e3");
    QTest::newRow("nan") << "nan" << notWhole.arg(u"nan");
    QTest::newRow("negative") << "-2" << notWhole.arg(u"-2");
    // Only digits, so it passes as a whole number, but it is far above 2147483647, the largest
    // 32-bit signed integer. It gets the range message, which does not repeat the 500 digits.
    QTest::newRow("500 digits") << QString(500, u'9')
                                << QStringLiteral("Please enter a whole number from 0 to 2147483647.");
    // An empty box is stored as empty text and not turned into 0.
    QTest::newRow("empty stays empty") << ""
                                       << "";
    // Hours are not limited to one day: 48 is a valid target.
    QTest::newRow("hours of any size") << "48"
                                       << "";
}

// A time pasted past the key filter is refused at Save with nothing written; an empty box and
// any count of hours are kept as given.
void TestDepartmentFiles::turnAroundRefusesAPastedTime()
{
    QFETCH(QString, pasted);
    QFETCH(QString, refusal);
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    useCodeSearch(db);
    frmBuildTAT w;
    openHandTargets(w);
    // Setting the text sends no key events, so the digit filter never sees it and the check at
    // Save has to catch it.
    departmentEdit(w, "txtInHours")->setText(pasted);
    w.cmdSave_Click();
    const Rows saved = query(db,
        QStringLiteral(
            "SELECT InHours FROM RADIOLOGY.tbBuildTAT WHERE revenueid = 'XR' AND itemid = 'XR-HAND-AP'"));
    if (refusal.isEmpty()) {
        QCOMPARE(
            db.messageTexts(), QStringList { "Record has been successfully saved. Press OK to continue." });
        // The stored text must equal the pasted text exactly, which covers both the empty box and
        // 48.
        QCOMPARE(saved.text(0, u"InHours"), pasted);
        return;
    }
    QCOMPARE(db.messageTexts(), QStringList { refusal });
    QCOMPARE(db.messages().last().icon(), int(Ui::Exclamation));
    QVERIFY(saved.isEmpty());
    // The refused text stays in the box for the user to correct.
    QCOMPARE(departmentEdit(w, "txtInHours")->text(), pasted);
    QCOMPARE(auditRows(db, QStringLiteral("SAVE TURN AROUND TIME XR-HAND-AP")), 0);
}

// The targets and their audit row belong together: when the audit row cannot be written, the
// targets must not remain either.
void TestDepartmentFiles::failedAuditLeavesNoTargets()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    const SqlConnection &c = db.connection();
    // Renaming the log table makes the audit insert fail while the table of the targets stays
    // usable.
    c.execute(
        QStringLiteral("ALTER TABLE BUILD_FILE.tbBuildUserUpdateLog RENAME TO tbBuildUserUpdateLogGone"));
    const TatTargets targets { QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
        QStringLiteral("0") };
    // The failure has to reach the caller as a RadError; a save that swallowed it would look like
    // a success.
    QVERIFY_THROWS_EXCEPTION(RadError,
        targets.save(c, QStringLiteral("XR"), QStringLiteral("XR-HAND-AP"), QStringLiteral("ADMIN01"),
            QStringLiteral("XRAY")));
    // Counts by exam alone, so a row left under any revenue id would be found.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBuildTAT WHERE itemid = 'XR-HAND-AP'"))
                 .toInt(),
        0);
}

// Goes through a refused save, a lookup with a successful save, and a close without saving, and
// checks the log of user remarks along the way.
void TestDepartmentFiles::defaultRadiologist()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    useCodeSearch(db);
    frmDefaultRadio w;
    QVERIFY(w.Form_Load());
    // The form opens with the doctor already stored as the default for the department.
    QCOMPARE(departmentEdit(w, "txtCode")->text(), QStringLiteral("D0202"));
    QCOMPARE(departmentEdit(w, "txtSname")->text(), QStringLiteral("AQUINO"));

    // A last name typed without the lookup does not go with the shown code.
    departmentType(departmentEdit(w, "txtSname"), QStringLiteral("Zzz"));
    QCOMPARE(departmentEdit(w, "txtSname")->text(), QStringLiteral("ZZZ"));
    w.cmdOk_Click();
    QCOMPARE(db.messages().size(), 1);
    QCOMPARE(auditRows(db, QStringLiteral("SAVE DEFAULT RADIOLOGIST")), 0);

    // The lookup fills the doctor; the save stores it with its audit row and closes.
    departmentType(departmentEdit(w, "txtSname"), QStringLiteral("D0102"));
    // Called directly, because typing through the test does not move the focus away from the box.
    w.txtSname_LostFocus();
    QCOMPARE(departmentEdit(w, "txtCode")->text(), QStringLiteral("D0102"));
    QCOMPARE(departmentEdit(w, "txtFname")->text(), QStringLiteral("MIGUEL"));
    w.cmdOk_Click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    const Rows row = query(db,
        QStringLiteral("SELECT Code, LastName, FirstName, MiddleName FROM "
                       "RADIOLOGY.tbRadDefaultRadiologist WHERE RevenueID = 'XR'"));
    // Exactly one row for the department: the new default replaces the old one and is not added
    // beside it.
    QCOMPARE(row.data(), (QList<QVariantList> { { "D0102", "HERRERA", "MIGUEL", "CHUA" } }));
    QCOMPARE(
        query(db,
            QStringLiteral("SELECT EmployeeID, Form FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity = "
                           "'SAVE DEFAULT RADIOLOGIST'"))
            .data(),
        (QList<QVariantList> { { "ADMIN01", "XRAY" } }));
    const QString remarks
        = query(db, QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin")).first(u"Remarks");
    // The three remarks must follow each other without a gap. The refused click earlier in this
    // window therefore must not have left a "Click Save" of its own.
    QVERIFY2(
        remarks.contains(QStringLiteral("Open Default Radiologist form; Click Save; Exit Default Radiologist "
                                        "form; ")),
        qPrintable(remarks));

    // Close writes its remark before the exit.
    frmDefaultRadio again;
    QVERIFY(again.Form_Load());
    again.cmdClose_Click();
    // The remarks of both windows collect in the same text, so only its end is compared for the
    // second one.
    QVERIFY(query(db, QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin"))
                .first(u"Remarks")
                .endsWith(QStringLiteral("Close Default Radiologist form; Exit Default Radiologist form; ")));
}

void TestDepartmentFiles::defaultRadiologistNamesTheAdministrator()
{
    TestDb db;
    // The logged-in user is deliberately not the administrator, so the audit row shows which of
    // the two was recorded.
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("RAD01")));
    G().gUserCheck = std::make_unique<UserCheck>();
    WindowFixture::requireAdministrator(db, true);
    frmDefaultRadio w;
    QVERIFY(w.Form_Load());
    w.cmdOk_Click();
    // When an administrator is required, the audit row names ADMIN01, although RAD01 is the one
    // logged in.
    QCOMPARE(query(db,
                 QStringLiteral("SELECT EmployeeID FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity = "
                                "'SAVE DEFAULT RADIOLOGIST'"))
                 .first(u"EmployeeID"),
        QStringLiteral("ADMIN01"));
}

void TestDepartmentFiles::tagging_data()
{
    QTest::addColumn<QString>("doctor");
    // Two letters, split below into the two columns: "YN" sets Radiologist to Y and Resident to N.
    QTest::addColumn<QString>("stored"); // Radiologist, Resident
    QTest::addColumn<QString>("shown"); // R, E or nothing
    // The button the user chooses before saving; empty leaves the buttons as the form loaded them.
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("written");
    QTest::newRow("radiologist") << "D0202"
                                 << "YN"
                                 << "R"
                                 << ""
                                 << "YN";
    // With neither button checked, both columns are still written, as N and not as null.
    QTest::newRow("neither writes N twice") << "D0100"
                                            << "NN"
                                            << ""
                                            << ""
                                            << "NN";
    // The buttons exclude each other, so choosing resident also takes the radiologist tag away.
    QTest::newRow("radiologist made resident") << "D0202"
                                               << "YN"
                                               << "R"
                                               << "E"
                                               << "NY";
    // The two buttons cannot show both tags. Resident wins, and saving without a change turns YY
    // into NY.
    QTest::newRow("tagged both shows resident") << "D0100"
                                                << "YY"
                                                << "E"
                                                << ""
                                                << "NY";
    // Only a capital Y counts, so "yN" shows no button checked. Choosing radiologist then writes a
    // proper "YN".
    QTest::newRow("lower-case tag is no tag") << "D0100"
                                              << "yN"
                                              << ""
                                              << "R"
                                              << "YN";
}

void TestDepartmentFiles::tagging()
{
    QFETCH(QString, doctor);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, pick);
    QFETCH(QString, written);
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    useCodeSearch(db);
    // Clears the linked employee as well, so that the employee box has nothing to load and the
    // link written later is known to come from this save.
    db.connection().execute(QStringLiteral("UPDATE BUILD_FILE.tbCoDoctor SET Radiologist = ?, Resident = ?, "
                                           "userid = NULL WHERE DoctorID = ?"),
        { stored.left(1), stored.mid(1), doctor });
    // A doctor's code for the current user, set so that the check of the empty employee box below
    // would notice if the form took it.
    G().gUserDoctorID = QStringLiteral("D0999");

    frmRadiologist w;
    auto *radiologist = child<QRadioButton>(w, QStringLiteral("chkRadiologist0"));
    auto *resident = child<QRadioButton>(w, QStringLiteral("chkRadiologist1"));
    departmentType(departmentEdit(w, "txtDoctorID"), doctor);
    w.txtDoctorID_Enter();
    // Builds the expected start of the name by putting the stored last name before the comma. The
    // first name after it is not compared.
    QVERIFY(
        departmentEdit(w, "txtDoctorName")
            ->text()
            .startsWith(QStringLiteral(", ").prepend(query(db,
                QStringLiteral("SELECT LastName FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"), { doctor })
                                                         .first(u"LastName"))));
    QCOMPARE(radiologist->isChecked(), shown == QLatin1String("R"));
    QCOMPARE(resident->isChecked(), shown == QLatin1String("E"));
    // No employee is linked: the box stays empty rather than take a doctor's code.
    QVERIFY(departmentEdit(w, "txtEmployeeCode")->text().isEmpty());
    if (pick == QLatin1String("R"))
        radiologist->setChecked(true);
    else if (pick == QLatin1String("E"))
        resident->setChecked(true);
    // Typed only after the empty box was checked; the save must store it in userid along with the
    // tags.
    departmentType(departmentEdit(w, "txtEmployeeCode"), QStringLiteral("RAD01"));
    w.cmdTagRad_Click();
    QCOMPARE(db.messageTexts(), QStringList { "Data successfully saved." });
    const Rows row = query(db,
        QStringLiteral("SELECT Radiologist, Resident, userid FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"),
        { doctor });
    // Compares the tags and the employee link in one row, since one click writes all three.
    QCOMPARE(row.data().at(0), (QVariantList { written.left(1), written.mid(1), "RAD01" }));
    QCOMPARE(auditRows(db, QStringLiteral("TAG DOCTOR ") + doctor), 1);
}

void TestDepartmentFiles::taggingRefusals()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    frmRadiologist w;
    // Blanks alone count as no doctor, so the form asks for a code and does not search for three
    // spaces.
    departmentType(departmentEdit(w, "txtDoctorID"), QStringLiteral("   "));
    w.cmdTagRad_Click();
    QCOMPARE(db.messageTexts(),
        QStringList {
            "No doctor is selected. \r\nInput Doctor's Code in text area and press Enter to search." });
    // A code that no doctor has is not reported as saved.
    departmentType(departmentEdit(w, "txtDoctorID"), QStringLiteral("NOBODY"));
    w.cmdTagRad_Click();
    QCOMPARE(db.messageTexts().last(), QStringLiteral("No doctor has the code NOBODY. Nothing was saved."));
    // A refused tag must not leave an audit row that claims a change.
    QCOMPARE(auditRows(db, QStringLiteral("TAG DOCTOR NOBODY")), 0);
}

// Takes the grid from two formats to three and then changes an existing one. Both writes are
// checked in the table as well as in the window.
void TestDepartmentFiles::formFormats()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    frmBuildFormFormats w;
    QVERIFY(w.Form_Load());
    auto *grid = child<QTableView>(w, QStringLiteral("grdExam"));
    QCOMPARE(RowsView::model(grid)->rowCount(), 2); // the department's two, the inactive one too
    // Add becomes available through View, so this click has to come before the new entry.
    w.cmdView_Click();
    QVERIFY(child<QPushButton>(w, QStringLiteral("cmdAdd"))->isEnabled());

    // A code another department uses is refused.
    w.cmdAdd_Click();
    // The code is not in this department's grid, yet it is refused: format codes are unique across
    // departments.
    departmentType(departmentEdit(w, "txtCode"), QStringLiteral("USOBS"));
    departmentType(departmentEdit(w, "txtDescription"), QStringLiteral("OTHER"));
    w.cmdSave2_Click();
    QCOMPARE(db.messageTexts(), QStringList { "Format Already Exist." });

    // Typed straight over the refused entry without pressing Add again, which works because a
    // refusal leaves the entry open.
    departmentType(departmentEdit(w, "txtCode"), QStringLiteral("XRCHT"));
    departmentType(departmentEdit(w, "txtDescription"), QStringLiteral("CHEST PA'S REPORT"));
    w.cmdSave2_Click();
    QCOMPARE(db.messageTexts().last(), QStringLiteral("Saving Completed."));
    QCOMPARE(db.messages().last().title, QStringLiteral("Notification"));
    // The apostrophe is stored as a back quote. The format is active from the start and belongs to
    // the department of the logged-in user, though the test entered neither.
    QCOMPARE(
        query(db,
            QStringLiteral("SELECT FormDescription, Active, DepartmentID FROM RADIOLOGY.tbRadioFormFormats "
                           "WHERE FormType = 'XRCHT'"))
            .data(),
        (QList<QVariantList> { { "CHEST PA`S REPORT", "1", "XR" } }));
    QCOMPARE(RowsView::model(grid)->rowCount(), 3);
    // After a save the entry is closed, so a second click cannot add the same format again.
    QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdSave2"))->isEnabled());

    // A row click takes the format to the entry; the update changes it.
    int row = -1;
    // Looks for the format by its code, because a row added above may have moved it in the grid.
    for (int i = 0; i < RowsView::model(grid)->rowCount(); ++i) {
        if (RowsView::model(grid)->text(i, u"FormType") == QLatin1String("XRSKL"))
            row = i;
    }
    QVERIFY(row >= 0);
    w.grdExam_Click(row);
    QVERIFY(!child<QCheckBox>(w, QStringLiteral("chkActive"))->isChecked());
    // The code identifies the row to update, so it is locked while an existing format is edited.
    QVERIFY(!departmentEdit(w, "txtCode")->isEnabled());
    child<QCheckBox>(w, QStringLiteral("chkActive"))->setChecked(true);
    departmentType(departmentEdit(w, "txtDescription"), QStringLiteral("SKELETAL SURVEY (FULL)"));
    w.cmdUpdate_Click();
    // The inactive format is now active and has its new description, both from a single update.
    QCOMPARE(query(db,
                 QStringLiteral("SELECT FormDescription, Active FROM RADIOLOGY.tbRadioFormFormats "
                                "WHERE FormType = 'XRSKL'"))
                 .data(),
        (QList<QVariantList> { { "SKELETAL SURVEY (FULL)", "1" } }));
    QCOMPARE(auditRows(db, QStringLiteral("SAVE FORM FORMAT XRCHT")), 1);
    QCOMPARE(auditRows(db, QStringLiteral("UPDATE FORM FORMAT XRSKL")), 1);
}

// Covers how an exam gets its format: shown on lookup, chosen from the pick list, then saved. The
// boxes carry state from one step to the next, so the order of the steps matters.
void TestDepartmentFiles::examFormat()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("ADMIN01")));
    useCodeSearch(db);
    // Removes the format of the hand exam, so that the lookup has an exam without one and the save
    // at the end has something to add.
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET FORMTYPE = NULL WHERE ItemID = 'XR-HAND-AP'"));
    frmBuildFormFormats w;
    QVERIFY(w.Form_Load());
    // Enter on an exam with a format shows it; on one without, empties the boxes ("..." keeps them).
    departmentType(departmentEdit(w, "txtExamID"), QStringLiteral("XR-ABD-UPR"));
    w.txtExamID_Enter();
    QCOMPARE(departmentEdit(w, "txtFormatID")->text(), QStringLiteral("XRSTD"));
    QCOMPARE(departmentEdit(w, "txtFormatName")->text(), QStringLiteral("STANDARD RADIOGRAPH REPORT"));
    departmentType(departmentEdit(w, "txtExamID"), QStringLiteral("XR-HAND-AP"));
    // The search button finds the exam but leaves XRSTD from the abdomen exam in the boxes. Enter
    // on the same code then empties them, which is the difference under test.
    w.cmdSearch_Click();
    QCOMPARE(departmentEdit(w, "txtFormatID")->text(), QStringLiteral("XRSTD"));
    w.txtExamID_Enter();
    QVERIFY(departmentEdit(w, "txtFormatID")->text().isEmpty());

    // The pick list: cancelled, the boxes keep what they held; chosen, they take the format.
    departmentType(departmentEdit(w, "txtFormatID"), QStringLiteral("XR"));
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    w.cmdFormat_Click();
    QCOMPARE(departmentEdit(w, "txtFormatID")->text(), QStringLiteral("XR"));
    // Works the real pick list as a user would: select the first row, press Select and return the
    // result the dialog then has.
    Ui::setModalResponder([](QDialog *d) {
        auto *list = d->findChild<QTableView *>(QStringLiteral("grdList"));
        // Only the active formats of the department are offered.
        if (RowsView::model(list)->rowCount() != 1)
            return int(QDialog::Rejected);
        RowsView::setCurrentRow(list, 0);
        // The click is handled before the call returns, so the dialog's result is already set on
        // the next line.
        QMetaObject::invokeMethod(d->findChild<QPushButton *>(QStringLiteral("cmdSelect")), "click");
        return d->result();
    });
    w.cmdFormat_Click();
    QCOMPARE(departmentEdit(w, "txtFormatID")->text(), QStringLiteral("XRSTD"));

    w.cmdSave_Click();
    QCOMPARE(db.messageTexts(), QStringList { "Record Saved." });
    // Read back through the format lookup itself, by exam and section, so this also shows that the
    // lookup finds what the window saved.
    QCOMPARE(FormFormats::ofExam(db.connection(), QStringLiteral("XR-HAND-AP"), QStringLiteral("XR"))->code,
        QStringLiteral("XRSTD"));
    QCOMPARE(auditRows(db, QStringLiteral("SAVE EXAM FORM FORMAT XR-HAND-AP")), 1);

    // An exam the section does not have is not reported as saved.
    departmentEdit(w, "txtExamID")->setText(QStringLiteral("CT-ABD-PL"));
    w.cmdSave_Click();
    QCOMPARE(db.messageTexts().last(),
        QStringLiteral("The exam CT-ABD-PL is not among the exams of this section. Nothing was saved."));
}

QTEST_MAIN(TestDepartmentFiles)
#include "tst_departmentfiles.moc"
