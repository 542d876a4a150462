/*
 * Covers result templates from the stored row to the text in the editor, along with two
 * neighbouring windows, one for a patient's previous results and one for picking a result format.
 * The tests log in, usually clear the X-ray templates, insert their own rows and then call the
 * window or panel handlers directly instead of sending mouse and key events. Outcomes are read
 * from the grids, from the editor, from the tables and from the message boxes that TestDb records.
 * Templates exist in two spellings, with apostrophes in what is typed and back-quotes in the
 * stored interpretation, and several checks depend on which one is expected.
 */
#include "WindowFixture.h"

#include "ResultEditor.h"
#include "ResultsWindows.h"
#include "RowsModel.h"
#include "TemplatePanel.h"
#include "frmInterpretBuild.h"
#include "frmPrevious.h"
#include "frmResultFormat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>

using namespace WindowFixture;

namespace {

// The defaults describe a template open to everyone: normal, SQL NULL for gender, no radiologist
// and the X-ray department. A test names only what should restrict its template.
void addTemplate(TestDb &db, const QString &code, const QString &description, const QString &text,
    const QString &normal = QStringLiteral("1"), const QVariant &gender = QVariant(),
    const QString &radCode = QString(), const QString &revenueId = QStringLiteral("XR"))
{
    db.connection().execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadInterpretations (RevenueID, Code, "
                                           "Description, Interpretation, RadCode, Gender, Normal) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { revenueId, code, description, text, radCode, gender, normal });
}

// The X-ray department without its demo templates.
void emptyTemplates(TestDb &db)
{
    db.connection().execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbRadInterpretations WHERE RevenueID = 'XR'"));
}

// Reads the display text from the model, so hidden columns can be read as well. The template code
// is column 1 in the panel's grid and column 0 in the maintenance window's grid.
QStringList column(QTableView *grid, int c)
{
    QStringList values;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        values << grid->model()->index(r, c).data().toString();
    return values;
}

// Returns the fields in SELECT order, so value(1) is the interpretation. An empty list means that
// no such row exists, which is how the tests recognise a deleted template.
QStringList storedTemplate(TestDb &db, const QString &code)
{
    const Rows rows = db.connection().query(
        QStringLiteral("SELECT Description, Interpretation, Normal, Gender, ExamCode, RadCode "
                       "FROM RADIOLOGY.tbRadInterpretations WHERE RevenueID = 'XR' AND Code = ?"),
        { code });
    if (rows.isEmpty())
        return {};
    QStringList values;
    for (int c = 0; c < rows.columns().size(); ++c)
        values << rows.text(0, c);
    return values;
}

// Each row becomes "employee|form|activity". Ordering by LogID makes last() the newest entry.
QStringList auditRows(TestDb &db)
{
    const Rows rows = db.connection().query(QStringLiteral(
        "SELECT EmployeeID, Form, Activity FROM BUILD_FILE.tbBuildUserUpdateLog ORDER BY LogID"));
    QStringList values;
    for (int r = 0; r < rows.count(); ++r)
        values << rows.text(r, 0) + QLatin1Char('|') + rows.text(r, 1) + QLatin1Char('|') + rows.text(r, 2);
    return values;
}

} // namespace

// The slots are declared here and defined below. Each test builds its own TestDb, so the order in
// which they run does not matter for the data.
class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerResultsWindows(); }
    // Qt Test runs this after each test, also after a failed one, so a modal responder set in one
    // test cannot answer a dialog in the next.
    void cleanup() { Ui::setModalResponder({}); }
    void demoHasTemplatesForEverySection();
    void normalSearchFilters_data();
    void normalSearchFilters();
    void normalSearchWithOneMatchLoadsIt();
    void codedSearchAndChoosing();
    void choosingWithoutRowAnswers();
    void maintenanceNewAndEdit();
    void maintenanceShowsTheDescriptionWhole();
    void maintenanceMessages();
    void maintenanceDelete();
    void resultTable();
    void examLinks();
    void previousResultsPerDepartment();
    void resultFormatPicker();
};

void TestTemplates::demoHasTemplatesForEverySection()
{
    TestDb db;
    // The LEFT JOIN keeps a department that has no template. COUNT(I.Code) skips the NULL it then
    // carries, so that department shows 0 and fails below instead of dropping out of the result.
    const Rows rows = db.open().query(
        QStringLiteral("SELECT R.RevenueID, COUNT(I.Code) AS Templates FROM RADIOLOGY.tbRadiologyRevenues R "
                       "LEFT JOIN RADIOLOGY.tbRadInterpretations I ON I.RevenueID = R.RevenueID "
                       "GROUP BY R.RevenueID ORDER BY R.RevenueID"));
    // Without a lower bound on the rows, an empty result would let the loop pass without checking
    // anything.
    QVERIFY(rows.count() >= 7);
    for (int r = 0; r < rows.count(); ++r)
        QVERIFY2(rows.value(r, 1).toInt() >= 2, qPrintable(rows.text(r, 0)));
}

void TestTemplates::normalSearchFilters_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("male");
    QTest::addColumn<QString>("radiologist");
    QTest::addColumn<QStringList>("listed");
    // 1 shared normal, 2 complicated, 3 female normal, 4 male normal, 5 another reader's,
    // 6 a normal one of another department.
    QTest::newRow("empty text, female") << "" << false << "D0001" << QStringList { "1", "3" };
    QTest::newRow("empty text, male") << "" << true << "D0001" << QStringList { "1", "4" };
    // Traced for a male patient and reader D0009: 2 is out as not normal, 3 as female and 6 as
    // another department's, while 5 is in because it belongs to this reader. With D0001 it drops
    // out, leaving 1 and 4.
    QTest::newRow("other reader") << "" << true << "D0009" << QStringList { "1", "4", "5" };
    QTest::newRow("description part") << "chest" << true << "" << QStringList { "1", "4" };
}

// Runs the normal search against six templates, each of which differs from the first in what
// should keep it out or let it in.
void TestTemplates::normalSearchFilters()
{
    QFETCH(QString, search);
    QFETCH(bool, male);
    QFETCH(QString, radiologist);
    QFETCH(QStringList, listed);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    emptyTemplates(db);
    addTemplate(db, "1", "CHEST NORMAL", "Clear lungs.");
    addTemplate(db, "2", "CHEST PNEUMONIA", "Densities.", "0");
    addTemplate(db, "3", "PELVIS FEMALE", "Normal pelvis.", "1", "F");
    addTemplate(db, "4", "CHEST MALE", "Normal chest.", "1", "M");
    addTemplate(db, "5", "SKULL", "Normal skull.", "1", QVariant(), "D0009");
    addTemplate(db, "6", "CHEST CT", "Normal.", "1", QVariant(), QString(), "CT");

    QWidget host;
    host.resize(1000, 800);
    QTextEdit editor(&host);
    editor.setPlainText(QStringLiteral("Kept"));
    TemplatePanel panel(&editor, &host);
    panel.setDepartment(QStringLiteral("XR"));
    panel.setMale(male);
    panel.setRadiologist(radiologist);
    // Typing in this box starts a search of its own, so its signals are held back while the text
    // is set. The explicit call below is then the only search.
    panel.txtInterpretSearch()->blockSignals(true);
    panel.txtInterpretSearch()->setText(search);
    panel.txtInterpretSearch()->blockSignals(false);
    panel.SearchNormalTemplates();
    QStringList codes = column(panel.grdInterpretations(), 1);
    // Sorted because only the set of codes is checked here, not their order.
    codes.sort();
    QCOMPARE(codes, listed);
    // Each data row expects two or more templates, so the panel has to be open for a choice and
    // the editor's text must still be untouched.
    QVERIFY(panel.isHidden() == (listed.size() <= 1));
    QCOMPARE(editor.toPlainText(), QStringLiteral("Kept"));
    QVERIFY(db.messageTexts().isEmpty());
}

// When a normal search finds exactly one template there is nothing to choose: the text goes
// straight into the editor in place of what was there, and the panel stays closed.
void TestTemplates::normalSearchWithOneMatchLoadsIt()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    emptyTemplates(db);
    addTemplate(db, "1", "CHEST NORMAL", "Clear lungs.\r\nNormal heart.");
    QWidget host;
    QTextEdit editor(&host);
    editor.setPlainText(QStringLiteral("Written before"));
    TemplatePanel panel(&editor, &host);
    panel.setDepartment(QStringLiteral("XR"));
    QString baseline;
    // The signal carries the loaded text as RTF, not as the plain text that was stored.
    connect(&panel, &TemplatePanel::templateLoaded, [&](const QString &rtf) { baseline = rtf; });
    panel.SearchNormalTemplates();
    QVERIFY(panel.isHidden());
    // The stored line break is CR LF; the editor's plain text gives it back as a single line feed.
    QCOMPARE(editor.toPlainText(), QStringLiteral("Clear lungs.\nNormal heart."));
    QVERIFY(baseline.startsWith(QStringLiteral("{\\rtf")));
}

// Follows a coded search through typing, preview and both ways of choosing. Unlike the normal
// search it also lists templates that are not normal.
void TestTemplates::codedSearchAndChoosing()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    emptyTemplates(db);
    // The codes 007 and 7 are different as text and equal as numbers. Their different texts show
    // which of the two rows the preview and the choice each read.
    addTemplate(db, "007", "ABDOMEN", "Stored as 007.", "0");
    addTemplate(db, "7", "ABDOMEN SEVEN", "Patient`s abdomen.", "0");
    addTemplate(db, "8", "KNEE", "Knee text.", "1");
    QWidget host;
    QTextEdit editor(&host);
    TemplatePanel panel(&editor, &host);
    panel.setDepartment(QStringLiteral("XR"));
    panel.setMale(true);

    panel.SearchCodedTemplates();
    QVERIFY(!panel.isHidden());
    QCOMPARE(column(panel.grdInterpretations(), 1), (QStringList { "007", "7", "8" }));

    // Typing lists again; the first row is current after a search, the preview shows the
    // stored code's text as written, the choice looks 007 up as 7.
    panel.txtInterpretSearch()->setText(QStringLiteral("abd"));
    // Lower-case "abd" finds both ABDOMEN rows and leaves KNEE out.
    QCOMPARE(column(panel.grdInterpretations(), 1), (QStringList { "007", "7" }));
    RowsView::setCurrentRow(panel.grdInterpretations(), 0);
    panel.PreviewTemplate();
    QCOMPARE(panel.txtInterpretPreview()->toPlainText(), QStringLiteral("Stored as 007."));
    panel.grdInterpretations_DblClick();
    QVERIFY(panel.isHidden());
    // The text is added after a line break even when the editor was empty, hence the leading
    // newline. The back-quote is kept as stored.
    QCOMPARE(editor.toPlainText(), QStringLiteral("\nPatient`s abdomen."));

    // A double-click appends, Enter replaces.
    panel.SearchCodedTemplates();
    // With no search text all three templates are listed, which makes row 2 the knee template.
    panel.txtInterpretSearch()->setText(QString());
    RowsView::setCurrentRow(panel.grdInterpretations(), 2);
    panel.grdInterpretations_DblClick();
    QCOMPARE(editor.toPlainText(), QStringLiteral("\nPatient`s abdomen.\nKnee text."));
    panel.SearchCodedTemplates();
    RowsView::setCurrentRow(panel.grdInterpretations(), 2);
    panel.grdInterpretations_Enter();
    QCOMPARE(editor.toPlainText(), QStringLiteral("Knee text."));
    QVERIFY(db.messageTexts().isEmpty());
}

// With an empty list there is no current row. Double-click and Enter each answer with a message,
// leave the panel open and do not touch the editor.
void TestTemplates::choosingWithoutRowAnswers()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    emptyTemplates(db);
    QWidget host;
    QTextEdit editor(&host);
    editor.setPlainText(QStringLiteral("Result"));
    TemplatePanel panel(&editor, &host);
    panel.setDepartment(QStringLiteral("XR"));
    panel.SearchCodedTemplates();
    QVERIFY(!panel.isHidden());
    panel.grdInterpretations_DblClick();
    panel.grdInterpretations_Enter();
    QCOMPARE(db.messageTexts(), (QStringList { "No selected data", "No selected data" }));
    QVERIFY(!panel.isHidden());
    QCOMPARE(editor.toPlainText(), QStringLiteral("Result"));
}

// Takes one template through New, Save, Edit and Save, comparing the stored row and the audit log
// after each save.
void TestTemplates::maintenanceNewAndEdit()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    emptyTemplates(db);
    frmInterpretBuild w;
    w.Form_Load();
    QCOMPARE(w.grdTable()->model()->rowCount(), 0);

    // Edit on an empty list loads nothing.
    w.cmdEdit_Click();
    // The mode changes to EDIT even though there was no row to load.
    QCOMPARE(w.EntryMode, QStringLiteral("EDIT"));

    w.cmdNew_Click();
    QCOMPARE(w.EntryMode, QStringLiteral("NEW"));
    auto *code = child<QLineEdit>(w, QStringLiteral("txtCode"));
    QCOMPARE(code->text(), QStringLiteral("NEW"));
    code->setText(QStringLiteral("21"));
    child<QLineEdit>(w, QStringLiteral("txtDescription"))->setText(QStringLiteral("CHEST - O'BRIEN"));
    // The option's index runs opposite to the stored flag: optClassification1 is saved as Normal
    // "0" and optClassification0 as "1". The gender options are stored as letters, F here and N
    // for optNoData further down.
    child<QRadioButton>(w, QStringLiteral("optFemale"))->setChecked(true);
    child<QRadioButton>(w, QStringLiteral("optClassification1"))->setChecked(true);
    child<QLineEdit>(w, QStringLiteral("txtExamID"))->setText(QStringLiteral("XR01"));
    auto *save = child<QPushButton>(w, QStringLiteral("cmdSave"));
    // Code, description, options and exam are filled in and Save is still disabled; it is the text
    // in the editor that enables it.
    QVERIFY(!save->isEnabled());
    w.editor()->txtInterpretation()->setPlainText(QStringLiteral("The patient's lungs.\nClear."));
    QVERIFY(save->isEnabled());
    w.cmdSave_Click();
    QCOMPARE(db.messageTexts(), QStringList { "The entry has been saved." });
    // The two texts are stored differently: the description keeps its apostrophe, while the
    // interpretation gets a back-quote and CR LF line ends.
    QCOMPARE(storedTemplate(db, "21"),
        (QStringList { "CHEST - O'BRIEN", "The patient`s lungs.\r\nClear.", "0", "F", "XR01", "" }));
    QCOMPARE(auditRows(db), QStringList { "RAD01|XRAY|SAVE NEW INTERPRETATION" });
    // A successful save empties the entry and reloads the grid, so the new code appears without a
    // further call.
    QCOMPARE(code->text(), QString());
    QCOMPARE(column(w.grdTable(), 0), QStringList { "21" });

    // Edit loads it back (back-quotes shown as stored) and saves through the update.
    RowsView::setCurrentRow(w.grdTable(), 0);
    w.cmdEdit_Click();
    QCOMPARE(code->text(), QStringLiteral("21"));
    QCOMPARE(w.editor()->txtInterpretation()->toPlainText(), QStringLiteral("The patient`s lungs.\nClear."));
    QVERIFY(child<QRadioButton>(w, QStringLiteral("optFemale"))->isChecked());
    QVERIFY(child<QRadioButton>(w, QStringLiteral("optClassification1"))->isChecked());
    child<QRadioButton>(w, QStringLiteral("optNoData"))->setChecked(true);
    child<QRadioButton>(w, QStringLiteral("optClassification0"))->setChecked(true);
    w.editor()->txtInterpretation()->setPlainText(QStringLiteral("Edited."));
    w.cmdSave_Click();
    // Same code with new values, so the second save changed the existing row. The exam code was
    // not touched and has to survive the edit.
    QCOMPARE(storedTemplate(db, "21"), (QStringList { "CHEST - O'BRIEN", "Edited.", "1", "N", "XR01", "" }));
    // The audit text tells an edit from a new entry, so the mode must still be EDIT when the save
    // runs.
    QCOMPARE(auditRows(db).last(), QStringLiteral("RAD01|XRAY|SAVE EDITED INTERPRETATION"));
}

// A template loaded for editing shows its description whole in the window as it opens, not the
// description's end.
void TestTemplates::maintenanceShowsTheDescriptionWhole()
{
    // The demo templates are kept here, since the test needs the stored CHEST PA - NORMAL.
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    frmInterpretBuild w;
    w.Form_Load();
    w.show();
    // The field's width is only meaningful once the window has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QString code = db.open()
                             .scalar(QStringLiteral("SELECT Code FROM RADIOLOGY.tbRadInterpretations WHERE "
                                                    "Description = 'CHEST PA - NORMAL'"))
                             .toString();
    w.LoadTemplate(code);
    auto *description = child<QLineEdit>(w, QStringLiteral("txtDescription"));
    QCOMPARE(description->text(), QStringLiteral("CHEST PA - NORMAL"));
    // The room for text is the contents width less the text margins, the style's frame on both
    // sides and 4 more pixels. The description's width in the field's own font has to fit into
    // that.
    const int room = description->contentsRect().width() - description->textMargins().left()
        - description->textMargins().right()
        - 2 * description->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
    QVERIFY2(description->fontMetrics().horizontalAdvance(description->text()) <= room,
        qPrintable(QString::number(room)));
    // QLineEdit puts the cursor at the end after setText and scrolls to it, so a long text would
    // show its end. A cursor at 0 keeps the beginning in view.
    QCOMPARE(description->cursorPosition(), 0);
}

// Walks through the refusals of the maintenance window in order. The handlers are called directly,
// so txtCode_LostFocus runs without the focus really moving.
void TestTemplates::maintenanceMessages()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    emptyTemplates(db);
    addTemplate(db, "5", "SKULL", "Skull.");
    frmInterpretBuild w;
    w.Form_Load();

    // Neither New nor Edit has been chosen yet, which is what the first of the three expected
    // messages answers.
    w.cmdSave_Click();
    w.cmdNew_Click();
    auto *code = child<QLineEdit>(w, QStringLiteral("txtCode"));
    code->setText(QStringLiteral("5"));
    w.txtCode_LostFocus();
    code->clear();
    w.txtCode_LostFocus();
    QCOMPARE(db.messageTexts(),
        (QStringList { "Please select an interpretation first.", "Code already existed...",
            "Please enter a valid code." }));
    QCOMPARE(db.messages().at(1).title, QStringLiteral("Message"));

    // A duplicate code is refused by the insert, and nothing is written.
    code->setText(QStringLiteral("5"));
    // The window is still in NEW mode from above, so saving tries an insert with the code that
    // already exists.
    w.editor()->txtInterpretation()->setPlainText(QStringLiteral("Other."));
    w.cmdSave_Click();
    QVERIFY(db.messageTexts().last().contains(QStringLiteral("already exists")));
    // The stored text must still be the old one. The audit log must be empty too, since a refused
    // save may not be recorded as done.
    QCOMPARE(storedTemplate(db, "5").value(1), QStringLiteral("Skull."));
    QVERIFY(auditRows(db).isEmpty());

    // Cancel asks when a code is typed; No keeps the entry.
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    // The record of messages keeps growing when a new responder is set, so the count is noted
    // first and mid(shown) looks at the later ones only.
    qsizetype shown = db.messageTexts().size();
    w.cmdCancel_Click();
    QCOMPARE(db.messageTexts().mid(shown),
        QStringList { "Current entry will not be saved! Do you want to continue?" });
    QCOMPARE(code->text(), QStringLiteral("5"));
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    w.cmdCancel_Click();
    QCOMPARE(code->text(), QString());

    // A code gone from the department is reported and the list loaded again.
    db.recordMessages();
    shown = db.messageTexts().size();
    w.LoadTemplate(QStringLiteral("99"));
    QCOMPARE(db.messageTexts().mid(shown),
        QStringList { "Sorry, the interpretation you selected cannot be found." });
}

// Deletes the loaded template twice, first answering No and then Yes; only the second may remove
// the row.
void TestTemplates::maintenanceDelete()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    emptyTemplates(db);
    addTemplate(db, "5", "SKULL", "Skull.");
    frmInterpretBuild w;
    w.Form_Load();
    RowsView::setCurrentRow(w.grdTable(), 0);
    w.cmdEdit_Click();
    // The reply depends on the buttons: a Yes/No question gets the answer under test, and other
    // boxes get OK.
    db.recordMessages(
        [](const Ui::MsgBoxCall &m) { return m.buttons() == Ui::YesNo ? int(Ui::No) : int(Ui::OK); });
    w.cmdDelete_Click();
    QCOMPARE(db.messageTexts(), QStringList { "Are you sure to Delete the Coded Result? " });
    QVERIFY(!storedTemplate(db, "5").isEmpty());
    db.recordMessages(
        [](const Ui::MsgBoxCall &m) { return m.buttons() == Ui::YesNo ? int(Ui::Yes) : int(Ui::OK); });
    w.cmdDelete_Click();
    // The list also holds the question from the refused attempt, so two questions come before the
    // confirmation.
    QCOMPARE(db.messageTexts(),
        (QStringList { "Are you sure to Delete the Coded Result? ",
            "Are you sure to Delete the Coded Result? ", "Record Successfully Deleted!" }));
    QVERIFY(storedTemplate(db, "5").isEmpty());
    QCOMPARE(w.grdTable()->model()->rowCount(), 0);
    QVERIFY(auditRows(db).isEmpty());
}

// The table belonging to a template is stored per code. Template 5 gets one and template 6 has
// none, which shows where the boxes take their contents from in each case.
void TestTemplates::resultTable()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    emptyTemplates(db);
    addTemplate(db, "5", "KIDNEYS", "Kidneys.");
    addTemplate(db, "6", "LIVER", "Liver.");
    frmInterpretBuild w;
    w.Form_Load();
    w.LoadTemplate(QStringLiteral("5"));

    // No stored table: the design texts the first time.
    w.cmdResultTable_Click();
    QVERIFY(!w.fraResultTable()->isHidden());
    QCOMPARE(w.tableBox(0)->text(), QStringLiteral("LEFT KIDNEY"));
    // Boxes are numbered in one run, so the value cells are reached by adding their own position
    // to TableHeadings.
    w.tableBox(frmInterpretBuild::TableHeadings + 5)->setText(QStringLiteral("48"));
    // Update stores the table for the loaded template and closes the frame.
    w.lblUpdate_Click();
    QVERIFY(w.fraResultTable()->isHidden());

    // Another template without a table shows the last values; hiding by the button empties.
    w.LoadTemplate(QStringLiteral("6"));
    w.cmdResultTable_Click();
    // The 48 was typed for template 5 and is still in the boxes, because closing through Update
    // does not empty them.
    QCOMPARE(w.tableBox(frmInterpretBuild::TableHeadings + 5)->text(), QStringLiteral("48"));
    // The same button opens and closes the frame, and closing it this way empties the boxes,
    // headings included. The reload below therefore cannot pass on leftovers.
    w.cmdResultTable_Click();
    QCOMPARE(w.tableBox(0)->text(), QString());

    // The stored table comes back, cell by position.
    w.LoadTemplate(QStringLiteral("5"));
    w.cmdResultTable_Click();
    QCOMPARE(w.tableBox(0)->text(), QStringLiteral("LEFT KIDNEY"));
    QCOMPARE(w.tableBox(6)->text(), QStringLiteral("Length"));
    QCOMPARE(w.tableBox(frmInterpretBuild::TableHeadings + 5)->text(), QStringLiteral("48"));
    // Cell 4 was left empty and has to come back empty. If empty cells were skipped on the way,
    // the 48 would move out of cell 5.
    QCOMPARE(w.tableBox(frmInterpretBuild::TableHeadings + 4)->text(), QString());
    QVERIFY(db.messageTexts().isEmpty());
}

// Links between templates and exam codes are saved and removed by two buttons that both require an
// exam name.
void TestTemplates::examLinks()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    frmInterpretBuild w;
    w.Form_Load();
    auto *examId = child<QLineEdit>(w, QStringLiteral("txtExamID"));
    auto *examName = child<QLineEdit>(w, QStringLiteral("txtExamName"));
    // Counts afresh at each call, so it can be used before and after a button is pressed.
    const auto links = [&db] {
        return db.connection()
            .scalar(QStringLiteral(
                "SELECT COUNT(*) FROM RADIOLOGY.tbBuildInterpretExamCode WHERE RevenueID = 'XR'"))
            .toInt();
    };
    // Without an exam name nothing happens, even with a code typed.
    examId->setText(QStringLiteral("XR01"));
    w.cmdSaveExam_Click();
    w.cmdExamDel_Click();
    QCOMPARE(links(), 0);
    QVERIFY(db.messageTexts().isEmpty());
    // An empty template code is stored as it is; saving twice adds one row.
    examName->setText(QStringLiteral("CHEST PA"));
    w.cmdSaveExam_Click();
    w.cmdSaveExam_Click();
    // Two saves gave one row, so a repeated link is not stored again, although both saves report
    // success.
    QCOMPARE(links(), 1);
    // The second delete finds nothing left to remove and still reports success.
    w.cmdExamDel_Click();
    w.cmdExamDel_Click();
    QCOMPARE(links(), 0);
    QCOMPARE(db.messageTexts(),
        (QStringList { "Data successfully saved.", "Data successfully saved.", "Data successfully deleted.",
            "Data successfully deleted." }));
}

// One patient has requests in two departments, in different states, so that a single list shows
// the filter by department, the order and the wording of the status.
void TestTemplates::previousResultsPerDepartment()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    const SqlConnection &c = db.connection();
    const QString request
        = QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestNum, RefNum, TransDate, "
                         "Description, RevenueID, HospNum, Status) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString result = QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyResults (RequestNum, RevenueID, "
                                          "Interpretation, RadCode) VALUES (?, ?, ?, 'D0001')");
    // Status V is listed as VERIFIED and Y as DRAFT. Request 904 has no result row and is
    // therefore missing from the list, and 903 belongs to US.
    c.execute(request, { 901, "X-1", "2024-01-05 10:00:00", "CHEST PA", "XR", "H-77", "V" });
    c.execute(result, { 901, "XR", "{\\rtf1\\ansi The patient`s lungs are clear.\\par}" });
    c.execute(request, { 902, "X-2", "2024-02-05 10:00:00", "SKULL", "XR", "H-77", "Y" });
    c.execute(result, { 902, "XR", "Draft text" });
    c.execute(request, { 903, "U-1", "2024-03-05 10:00:00", "WHOLE ABDOMEN", "US", "H-77", "V" });
    c.execute(result, { 903, "US", "Liver normal." });
    c.execute(request, { 904, "X-3", "2024-03-06 10:00:00", "KNEE", "XR", "H-77", "X" }); // no result yet
    // A name stored with its apostrophe as a back-quote is shown with the apostrophe.
    c.execute(
        QStringLiteral("UPDATE BUILD_FILE.tbCoDoctor SET LastName = 'O`BRIEN' WHERE DoctorID = 'D0001'"));

    frmPrevious w;
    // Patient number and name are set before Form_Load, which uses them for the list and the
    // window title.
    w.HospNum = QStringLiteral("H-77");
    w.PatientName = QStringLiteral("CRUZ, ANA");
    w.Form_Load();
    QCOMPARE(w.windowTitle(), QStringLiteral("Previous Results ( CRUZ, ANA )"));
    // The newest request comes first: SKULL is from February and CHEST PA from January.
    QCOMPARE(column(w.grdList(), 1), (QStringList { "SKULL", "CHEST PA" }));
    QCOMPARE(column(w.grdList(), 9), (QStringList { "DRAFT", "VERIFIED" }));
    QCOMPARE(w.lblNumRows()->text(), QStringLiteral("2 row(s)"));
    QVERIFY(!w.grdList()->isColumnHidden(2));
    // Only the end of the name is compared, because the first name comes from the demo data.
    QVERIFY2(column(w.grdList(), 2).at(1).endsWith(QStringLiteral(" O'BRIEN")),
        qPrintable(column(w.grdList(), 2).at(1)));
    QVERIFY(w.grdList()->isColumnHidden(frmPrevious::ResultTextField));
    // Row 1 is CHEST PA, whose stored RTF is shown as plain text after the double-click.
    RowsView::setCurrentRow(w.grdList(), 1);
    w.grdList_DblClick();
    // The result's apostrophe, stored as a back-quote, reads as the printed pages print it.
    QCOMPARE(w.txtInterpretation()->toPlainText(), QStringLiteral("The patient's lungs are clear."));

    // Another department lists its own; a patient without results is counted with none.
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("US")));
    // ShowPrevious reads the list again for the department now in force; the window does not have
    // to be reopened.
    w.ShowPrevious();
    QCOMPARE(column(w.grdList(), 1), QStringList { "WHOLE ABDOMEN" });
    w.HospNum = QStringLiteral("H-00");
    w.ShowPrevious();
    QCOMPARE(w.grdList()->model()->rowCount(), 0);
    QCOMPARE(w.lblNumRows()->text(), QStringLiteral("0 row(s)"));
    // The text from the earlier patient must be gone too, or it would stand beside an empty list.
    QCOMPARE(w.txtInterpretation()->toPlainText(), QString());

    // Opened for a patient without results, the counter says so at once.
    frmPrevious none;
    none.HospNum = QStringLiteral("H-00");
    none.Form_Load();
    QCOMPARE(none.lblNumRows()->text(), QStringLiteral("0 row(s)"));
    QVERIFY(db.messageTexts().isEmpty());
}

// A double-click on a format hands its type code to the rest of the program through the global
// gSectionGType.
void TestTemplates::resultFormatPicker()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    {
        // Opened before a format is inserted, so the empty list is covered too; the block destroys
        // this window before the rows are added.
        frmResultFormat empty;
        empty.Form_Load();
        QCOMPARE(empty.grdResultFormat()->model()->rowCount(), 0);
    }
    const QString format
        = QStringLiteral("INSERT INTO RADIOLOGY.tbRadioResultFormat (GType, Format) VALUES (?, ?)");
    // Inserted in the opposite order to the one expected, which shows that the list is sorted.
    // Type and format text would both give that order.
    db.connection().execute(format, { "G2", "PLAIN" });
    db.connection().execute(format, { "G1", "FORMATTED" });
    frmResultFormat w;
    w.Form_Load();
    QCOMPARE(column(w.grdResultFormat(), 1), (QStringList { "FORMATTED", "PLAIN" }));
    QVERIFY(w.grdResultFormat()->isColumnHidden(0));
    RowsView::setCurrentRow(w.grdResultFormat(), 1);
    w.grdResultFormat_DblClick();
    // Row 1 is PLAIN, so the stored type must be G2. The column hidden from the user is still what
    // the choice depends on.
    QCOMPARE(G().gSectionGType, QStringLiteral("G2"));
    QVERIFY(db.messageTexts().isEmpty());
}

QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
