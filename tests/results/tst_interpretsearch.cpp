/*
 * Drives the windows for coded interpretation templates against a test database: building and
 * printing templates, picking one for an open result, and the related result tables and department
 * options. Most tests call a window's handlers directly and then read its boxes, its grid and the
 * messages the database fixture recorded. Modal dialogs are answered by a responder that the test
 * installs, so nothing waits for a user. Shared globals carry the department, the code search and
 * the report being shown, and cleanup() resets those that would disturb the next test.
 */
#include "WindowFixture.h"

#include "Components.h"
#include "LookupsWindows.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "ReportState.h"
#include "ResultEditor.h"
#include "ResultsWindows.h"
#include "RowsModel.h"
#include "SourcePaths.h"
#include "clsInterpretation.h"
#include "frmInterpretBuild.h"
#include "frmPrevious.h"
#include "frmResultEntry.h"
#include "frmResultTables.h"
#include "frmSearchInterpret.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <poppler-qt6.h>

using namespace WindowFixture;

namespace {

// Gives the displayed text of one column from top to bottom, so a comparison covers the rows'
// order as well as their content. A null value becomes an empty string.
QStringList searchColumn(QTableView *grid, int c)
{
    QStringList values;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        values << grid->model()->index(r, c).data().toString();
    return values;
}

// The shown report's pages as text, through a PDF as a printer would get them.
QString printedText(const QString &folder)
{
    // Works only while a report is being shown, since it renders gCurrentReport; the print test
    // therefore calls it from inside the modal responder. The file is overwritten at each print,
    // which is why the text is returned and kept instead of the path.
    const QString pdf = QDir(folder).filePath(QStringLiteral("list.pdf"));
    gCurrentReport->render(CurrentConnection()).exportPdf(pdf);
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
    // An unreadable PDF gives an empty text, so the caller's search for expected words fails with
    // a message instead of a null pointer being followed.
    if (!read)
        return {};
    QString text;
    // An empty rectangle asks Poppler for the text of the whole page.
    for (int i = 0; i < read->numPages(); ++i)
        text += read->page(i)->text(QRectF()) + QLatin1Char('\n');
    // Line breaks and runs of blanks depend on the layout. Reducing them to single spaces lets a
    // phrase be found even where the page wraps it.
    return text.simplified();
}

void installCodedInterpretationList()
{
    QDir().mkpath(ReportFiles::reportsFolder());
    const QString target
        = QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("CodedInterpretation.rpt"));
    // QFile::copy does not overwrite, so a template left in the folder has to go first or the copy
    // would fail.
    QFile::remove(target);
    QVERIFY(QFile::copy(SourcePaths::file(QStringLiteral("Reports/CodedInterpretation.rpt")), target));
}

// Answers the generic pick list by choosing its first row.
int pickFirstRow(QDialog *dialog)
{
    // Any other dialog is answered as if it were cancelled, so one that opens unexpectedly cannot
    // make a choice.
    if (dialog->objectName() != QLatin1String("frmSearch"))
        return int(QDialog::Rejected);
    // No row is selected first, so the button takes the one the list starts on. The dialog is not
    // run by exec() here, which is why its result is read and returned by hand.
    dialog->findChild<QPushButton *>(QStringLiteral("cmdSelect"))->click();
    return dialog->result();
}

} // namespace

class TestInterpretSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerResultsWindows();
        registerLookupsWindows();
    }
    void cleanup()
    {
        Ui::setModalResponder({});
        // The code search holds a pointer to the connection of the test's own TestDb, which is
        // gone once the test returns. Dropping it here keeps the next test from searching through
        // that pointer.
        G().gCodeSearch.reset();
        G().gUnifiedSections = false;
    }
    void examListBySection_data();
    void examListBySection();
    void pickersFillTheBoxes();
    void listPrintShowsTheDepartmentsTemplates();
    void searchDialogListsAndChooses();
    void searchDialogWithoutAutoSearch();
    void interpretationRecord();
    void resultTablesWindow();
    void departmentOptionsOfBothWindows();
};

void TestInterpretSearch::examListBySection_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<int>("mode");
    QTest::newRow("x-ray") << "XRAY" << 29;
    QTest::newRow("ct") << "CTSCAN" << 14;
    QTest::newRow("ultrasound") << "ULTRA" << 27;
    // 21 is the list for every form not named above, so a new department gets it without any
    // change in the code. The row after this one shows that the comparison heeds letter case.
    QTest::newRow("any other") << "MRI" << 21;
    QTest::newRow("lower case is another word") << "xray" << 21;
}

void TestInterpretSearch::examListBySection()
{
    QFETCH(QString, form);
    QFETCH(int, mode);
    QCOMPARE(frmInterpretBuild::examSearchMode(form), mode);
}

void TestInterpretSearch::pickersFillTheBoxes()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    // The pickers look codes up through this shared object, so it must exist and have a connection
    // before the first of them is used.
    G().gCodeSearch = std::make_unique<CodeSearch>();
    G().gCodeSearch->SearchMode = true;
    G().gCodeSearch->setConnection(&db.connection());
    frmInterpretBuild w;
    w.Form_Load();
    w.cmdNew_Click();
    auto *sectionId = child<QLineEdit>(w, QStringLiteral("txtSectionID"));
    auto *section = child<QLineEdit>(w, QStringLiteral("txtSection"));
    auto *examId = child<QLineEdit>(w, QStringLiteral("txtExamID"));
    auto *examName = child<QLineEdit>(w, QStringLiteral("txtExamName"));
    auto *radioId = child<QLineEdit>(w, QStringLiteral("txtRadioID"));
    auto *radio = child<QLineEdit>(w, QStringLiteral("txtRadio"));
    // Read from the database rather than written out, so the test goes on holding if the fixture's
    // section names change.
    const QString xrayName
        = db.connection()
              .scalar(QStringLiteral("SELECT SectionName FROM RADIOLOGY.tbRadiologyRevenues "
                                     "WHERE RevenueID = 'XR'"))
              .toString();

    // "..." looks the current department up; Enter the code typed; no match keeps the boxes.
    w.cmdSection_Click();
    QCOMPARE(sectionId->text(), QStringLiteral("XR"));
    QCOMPARE(section->text(), xrayName);
    // Typed in lower case and expected back as "CT": the box takes the code as it is stored, not
    // as it was typed.
    sectionId->setText(QStringLiteral("ct"));
    w.txtSectionID_Enter();
    QCOMPARE(sectionId->text(), QStringLiteral("CT"));
    sectionId->setText(QStringLiteral("QQ"));
    w.txtSectionID_Enter();
    QCOMPARE(sectionId->text(), QStringLiteral("QQ"));
    // The code without a match stays as typed, and the name beside it is still that of CT. It is
    // neither cleared nor set back to the X-ray name with which the test began.
    QVERIFY(!section->text().isEmpty() && section->text() != xrayName);

    // The exam: an exact code at once, part of a name through the pick list.
    examId->setText(QStringLiteral("XR-ABD-UPR"));
    w.txtExamID_Enter();
    QCOMPARE(examName->text(), QStringLiteral("ABDOMEN UPRIGHT"));
    QStringList shown;
    Ui::setModalResponder([&shown](QDialog *dialog) {
        shown << dialog->windowTitle();
        return pickFirstRow(dialog);
    });
    // "HAND" is no exam code, so the lookup cannot settle it at once and the pick list opens. Its
    // title is that of the X-ray list although the section box still reads "QQ", so the unmatched
    // code has not changed which exams are offered.
    examId->setText(QStringLiteral("HAND"));
    w.cmdExam_Click();
    QCOMPARE(shown, QStringList { "X-Ray Exams" });
    QCOMPARE(examId->text(), QStringLiteral("XR-HAND-AP"));
    QCOMPARE(examName->text(), QStringLiteral("HAND AP/OBLIQUE"));
    // A cancelled pick leaves the boxes alone.
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    examId->setText(QStringLiteral("ABD"));
    w.cmdExam_Click();
    QCOMPARE(examName->text(), QStringLiteral("HAND AP/OBLIQUE"));

    // The radiologist: the code gives the name; an unknown one is refused.
    radioId->setText(QStringLiteral("D0001"));
    w.cmdRadio_Click();
    QCOMPARE(radio->text(), QStringLiteral("Ana Reyes"));
    // The list of messages covers the whole test. Finding just this one shows that the unmatched
    // section and the cancelled pick before it passed silently, while an unknown radiologist is
    // reported.
    radioId->setText(QStringLiteral("NOBODY"));
    w.txtRadioID_Enter();
    QCOMPARE(db.messageTexts(), QStringList { "Item does not exists." });
    QCOMPARE(radio->text(), QStringLiteral("Ana Reyes"));
}

void TestInterpretSearch::listPrintShowsTheDepartmentsTemplates()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    G().gCompanyName = QStringLiteral("ST. LUKE GENERAL HOSPITAL");
    G().gCompanyAddress = QStringLiteral("12 Rizal Avenue, Quezon City");
    // The stored text has a backtick where the printed page is expected to have an apostrophe. The
    // radiologist's code makes this template print his name, whereas others print "Every
    // radiologist", so one page covers both cases.
    db.connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadInterpretations SET Interpretation = "
                                           "'The patient`s lungs are clear.', RadCode = 'D0001' "
                                           "WHERE RevenueID = 'XR' AND Code = '2'"));
    frmInterpretBuild w;
    w.Form_Load();

    // Without the template the user is told, and nothing is shown.
    QStringList captions;
    QStringList printed;
    // The pages are rendered inside the responder because that is when the report is current. Both
    // lists grow by one per report shown, so position 0 belongs to the first successful print and
    // position 1 to the second.
    Ui::setModalResponder([&](QDialog *dialog) {
        captions << dialog->windowTitle();
        printed << printedText(db.folder());
        return int(QDialog::Accepted);
    });
    // Must come before the template is installed, as it relies on the file being absent from the
    // reports folder.
    w.cmdPrint_Click();
    QCOMPARE(db.messageTexts(),
        QStringList { "CodedInterpretation.rpt not exists. Please contact IT Department." });
    QVERIFY(captions.isEmpty());

    installCodedInterpretationList();
    w.cmdPrint_Click();
    // The window's caption and the heading printed on the page are separate texts, and each is
    // compared as it stands.
    QCOMPARE(captions, QStringList { "List of Coded Interpratation" });
    // value(0) yields an empty string if nothing was printed, so the checks below fail with a
    // message instead of reading past the end of the list.
    const QString all = printed.value(0);
    for (const char *expected :
        { "ST. LUKE GENERAL HOSPITAL", "12 Rizal Avenue, Quezon City", "List of Coded Interpretations",
            "CHEST PA - NORMAL", "Normal", "Complicated", "Female", "The patient's lungs are clear.",
            "Ana Reyes", "Every radiologist", "Templates in all: 4", "Page 1 of 1" })
        QVERIFY2(all.contains(QLatin1String(expected)), qPrintable(all));
    // The absence matters as much as the presence: a list that ignored the department would
    // contain all the expected words too, along with this CT template.
    QVERIFY2(!all.contains(QLatin1String("CT BRAIN")), qPrintable(all));

    // With a template loaded only that one is listed.
    w.LoadTemplate(QStringLiteral("3"));
    w.cmdPrint_Click();
    const QString one = printed.value(1);
    QVERIFY2(one.contains(QLatin1String("SKULL APL - NORMAL"))
            && one.contains(QLatin1String("Templates in all: 1")),
        qPrintable(one));
    QVERIFY(!one.contains(QLatin1String("CHEST PA")));
    // The single message is the one about the missing file; neither of the two successful prints
    // has added any.
    QCOMPARE(db.messageTexts().size(), 1);
}

void TestInterpretSearch::searchDialogListsAndChooses()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    frmResultEntry resultEntry; // the open result the chosen template is added to
    QTextEdit *editor = resultEntry.txtInterpretation();
    editor->setPlainText(QStringLiteral("Findings:"));

    // The caller's wishes are handed over as properties before the window loads. The caption shows
    // after Form_Load, and the gender has to be known when Form_Activate fills the list.
    frmSearchInterpret w;
    w.setProperty("SearchCaption", QStringLiteral("Chest templates"));
    w.setProperty("Gender", QStringLiteral("M"));
    w.setProperty("RadioID", QStringLiteral("D0001"));
    w.setProperty("Indicator", QStringLiteral("frmRetrieve"));
    w.Form_Load();
    QCOMPARE(w.windowTitle(), QStringLiteral("Coded Interpretation"));
    QCOMPARE(child<QLabel>(w, QStringLiteral("lblTitle"))->text(), QStringLiteral("Chest templates"));
    w.Form_Activate();
    // The female-only pelvis template does not fit a male patient.
    QCOMPARE(searchColumn(w.grdDispWindow(), 0),
        (QStringList { "CHEST PA - NORMAL", "CHEST PA - PNEUMONIA", "SKULL APL - NORMAL" }));
    QCOMPARE(child<QLabel>(w, QStringLiteral("lblTotal"))->text(), QStringLiteral("3"));

    // Typing searches at once, in upper case.
    QTest::keyClicks(w.txtSearchStr(), QStringLiteral("chest"));
    QCOMPARE(w.txtSearchStr()->text(), QStringLiteral("CHEST"));
    QCOMPARE(w.grdDispWindow()->model()->rowCount(), 2);
    QCOMPARE(child<QLabel>(w, QStringLiteral("lblTotal"))->text(), QStringLiteral("2"));
    QCOMPARE(w.lblPrevInter()->text(), QString());

    // Moving through the list copies the description without searching again, and previews.
    RowsView::setCurrentRow(w.grdDispWindow(), 1);
    QCOMPARE(w.txtSearchStr()->text(), QStringLiteral("CHEST PA - PNEUMONIA"));
    // This is the proof that no new search was started: the box now holds the full description,
    // which fits one template only, so searching again would have cut the two rows to one.
    QCOMPARE(w.grdDispWindow()->model()->rowCount(), 2);
    QVERIFY(w.lblPrevInter()->text().startsWith(QLatin1String("There are hazy densities")));

    // Enter on the second row chooses it: added after the result, three line breaks between.
    QTest::keyClick(w.txtSearchStr(), Qt::Key_Return);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(editor->toPlainText().startsWith(QLatin1String("Findings:\n\n\nThere are hazy densities")));
    // With the indicator frmRetrieve the text goes straight into the open result. The properties
    // are empty again afterwards, so a caller must not look to them for the choice.
    QCOMPARE(w.property("Valid").toBool(), false);
    QCOMPARE(w.property("ResultCode").toString(), QString());
    QCOMPARE(w.property("Indicator").toString(), QString());
    QVERIFY(db.messageTexts().isEmpty());

    // Without a row there is nothing to choose; Cancel leaves Valid False.
    w.txtSearchStr()->setText(QStringLiteral("NO SUCH TEMPLATE"));
    // LoadList is called directly, so this part does not depend on the automatic search noticing
    // the new text.
    w.LoadList();
    QCOMPARE(child<QLabel>(w, QStringLiteral("lblTotal"))->text(), QStringLiteral("0"));
    w.cmdSelect_Click();
    QCOMPARE(db.messageTexts(), QStringList { "No selected data" });
    w.cmdCancel_Click();
    // The dialog was accepted earlier in this test, so Cancel must really turn the result round
    // and not just leave it alone.
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(w.property("Valid").toBool(), false);
}

void TestInterpretSearch::searchDialogWithoutAutoSearch()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    frmResultEntry resultEntry;
    QTextEdit *editor = resultEntry.txtInterpretation();
    frmSearchInterpret w;
    // The same templates as for a male patient plus the pelvis one for women: four rows here
    // against three there. No indicator is set, which matters for the choice at the end.
    w.setProperty("Gender", QStringLiteral("F"));
    w.Form_Load();
    w.Form_Activate();
    QCOMPARE(w.grdDispWindow()->model()->rowCount(), 4);
    // The box starts out ticked, so one click switches the automatic search off. The letters typed
    // next then leave the four rows as they are.
    w.chkAutoSearch()->click();
    QTest::keyClicks(w.txtSearchStr(), QStringLiteral("pelvis"));
    QCOMPARE(w.grdDispWindow()->model()->rowCount(), 4);
    // Enter lists when the text differs from the current row's description.
    QTest::keyClick(w.txtSearchStr(), Qt::Key_Return);
    QCOMPARE(searchColumn(w.grdDispWindow(), 0), QStringList { "PELVIS AP - NORMAL (FEMALE)" });
    // Another indicator only closes the dialog: the result stays as it was.
    w.cmdSelect_Click();
    // The dialog counts as accepted although the result's editor stays empty: adding the text
    // depends on the indicator, not on how the dialog was closed.
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(editor->toPlainText(), QString());
}

void TestInterpretSearch::interpretationRecord()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    clsInterpretation record;
    record.setRevenueID(QStringLiteral("XR"));
    record.SectionID = QStringLiteral("XR");
    // Validate looks the doctor up and, when he is found, fills in his code and names. The section
    // set beforehand and the still empty template fields must come through untouched.
    QVERIFY(record.Validate(QStringLiteral("D0001")));
    QCOMPARE((QStringList { record.DoctorID, record.FirstName, record.LastName }),
        (QStringList { "D0001", "Ana", "Reyes" }));
    QCOMPARE(record.SectionID, QStringLiteral("XR"));
    QVERIFY(record.Code().isEmpty() && record.Description().isEmpty() && record.result().isEmpty());
    QVERIFY(!record.Validate(QStringLiteral("NOBODY")));
    QCOMPARE(db.messageTexts(), QStringList { "Item does not exists." });
    // A failed lookup leaves the last valid doctor in the record, so callers have to go by the
    // returned value and not by whether the fields are filled.
    QCOMPARE(record.DoctorID, QStringLiteral("D0001"));
}

void TestInterpretSearch::resultTablesWindow()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    const QString row
        = QStringLiteral("INSERT INTO RADIOLOGY.tbResultQuantitativeMeasurements (ResultCaption, "
                         "Val, Normal, RESULtCAPTION2, Values2, Normal2) VALUES (?, ?, ?, ?, ?, ?)");
    // The second value is null on purpose: the grid has to show it as an empty cell, checked below
    // in column 4, where the other row shows "51".
    db.connection().execute(row, { "Length", "101", "90-120", "Length", QVariant(), "90-120" });
    db.connection().execute(row, { "Width", "48", "40-60", "Width", "51", "40-60" });

    // The hidden "Result Table2" opens the window.
    frmInterpretBuild build;
    build.Form_Load();
    // isHidden() tells whether the button itself was hidden. isVisible() would be false for any
    // button here, because the window has not been shown. Its handler is called directly, as there
    // is nothing to click.
    QVERIFY(child<QPushButton>(build, QStringLiteral("Command1"))->isHidden());
    QStringList opened;
    Ui::setModalResponder([&opened](QDialog *dialog) {
        opened << dialog->objectName();
        return int(QDialog::Rejected);
    });
    build.Command1_Click();
    QCOMPARE(opened, QStringList { "frmResultTables" });

    frmResultTables w;
    w.Form_Load();
    QAbstractItemModel *model = w.grdTable()->model();
    QStringList headings;
    for (int c = 0; c < model->columnCount(); ++c)
        headings << model->headerData(c, Qt::Horizontal).toString();
    // Six columns in two groups of three: caption, value and normal range, then the same for the
    // second measurement. Column 1 is thus the first value and column 4 the second.
    QCOMPARE(headings, (QStringList { " ", "Value", "Normal Values", " ", "Value", "Normal Values" }));
    QCOMPARE(searchColumn(w.grdTable(), 4), (QStringList { "", "51" }));

    // The edit box sits on the current cell; what is typed goes into the cell, not the database.
    w.show();
    w.grdTable()->setCurrentIndex(model->index(1, 1));
    QVERIFY(w.txtEntry()->isVisible());
    QCOMPARE(w.txtEntry()->text(), QStringLiteral("48"));
    // geometry() counts from the box's parent and visualRect() from the grid's viewport, so the
    // two agree only while both start at the same point. Giving the box another parent would shift
    // it off the cell.
    QCOMPARE(w.txtEntry()->geometry().topLeft(), w.grdTable()->visualRect(model->index(1, 1)).topLeft());
    // With the old text selected the typing replaces it; otherwise "52" would be added to "48".
    w.txtEntry()->selectAll();
    QTest::keyClicks(w.txtEntry(), QStringLiteral("52"));
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("52"));
    // Moving on loads the box from the new cell. The cell left behind must keep "52", and the
    // database, read last, must still hold "48".
    w.grdTable()->setCurrentIndex(model->index(0, 2));
    QCOMPARE(w.txtEntry()->text(), QStringLiteral("90-120"));
    QCOMPARE(db.connection()
                 .scalar(QStringLiteral("SELECT Val FROM RADIOLOGY.tbResultQuantitativeMeasurements "
                                        "WHERE ResultCaption = 'Width'"))
                 .toString(),
        QStringLiteral("48"));
}

void TestInterpretSearch::departmentOptionsOfBothWindows()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    G().gUnifiedSections = true;
    // Counted in the database, so the number of buttons expected follows the fixture's sections.
    const int active
        = db.connection()
              .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRevenues WHERE Active = '1'"))
              .toInt();
    // With a single active section, the unified and the separate display could not be told apart
    // and the test would prove nothing.
    QVERIFY(active > 1);
    frmInterpretBuild build;
    build.Form_Load();
    // The department's settings, loaded again by the switch, decide the flag; each window reads
    // it as it opens.
    G().gUnifiedSections = true;
    frmPrevious previous;
    previous.HospNum = QStringLiteral("0000101");
    previous.Form_Load();
    // Both windows name their option buttons alike, so one loop can check them through the common
    // base class.
    for (QDialog *w : { static_cast<QDialog *>(&build), static_cast<QDialog *>(&previous) }) {
        int shown = 0;
        QString checked;
        for (int i = 1; i <= 11; ++i) {
            auto *o = child<QRadioButton>(*w, QStringLiteral("optDepartment%1").arg(i));
            // Neither window has been shown, so the buttons' own hidden state is asked for;
            // isVisible() would count none.
            shown += o->isHidden() ? 0 : 1;
            if (o->isChecked())
                checked = o->text();
        }
        // There are eleven buttons and no more: four active sections would show four of them, and
        // thirteen would show eleven.
        QCOMPARE(shown, qMin(active, 11));
        // The button's text is the section's code itself, which must match the department the user
        // is working in.
        QCOMPARE(checked, QStringLiteral("XR"));
    }
    // Opening the windows ticks a button, and that must not be taken for the user changing
    // departments.
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
    QVERIFY(db.messageTexts().isEmpty());
}

QTEST_MAIN(TestInterpretSearch)
#include "tst_interpretsearch.moc"
