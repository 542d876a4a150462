/*
 * Runs the windows that show earlier results, plus the section-code, hint and list-width helpers
 * behind them. The window tests share one path: build a TestDb, log in as RAD01, take a waiting
 * request, store a result with saveResult where one is needed, set a form's public fields, call
 * Form_Load and read the widgets back. The fields have to be set first, because loading works from
 * them. Two things outlive a single test: the G() globals, which tests set for themselves, and the
 * modal responder, which cleanup() resets. The section-code, hint and width tests need no
 * database.
 */
#include "WindowFixture.h"

#include "DemoResultEntry.h"
#include "ResultHints.h"
#include "ResultPreviousPanel.h"
#include "ResultSave.h"
#include "ResultTestData.h"
#include "ResultsWindows.h"
#include "RowsModel.h"
#include "frmCalciumScoring.h"
#include "frmResultEntry.h"
#include "frmResultHistory.h"

#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

using namespace WindowFixture;

namespace {

// A result for the request, saved as the window saves it.
void saveResult(TestDb &db, const QString &request, const QString &text)
{
    // Patient, admission and exam come from the request's own row, so the saved result belongs to
    // the patient the windows later look up. The request must already exist.
    const Rows q = db.connection().query(
        QStringLiteral(
            "SELECT HospNum, IdNum, ItemID FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
        { request.toLongLong() });
    ResultEntry::ResultValues v;
    v.revenueId = QStringLiteral("XR");
    // Read from the revenue table rather than written here, so the value follows the test data.
    v.gType = db.connection()
                  .scalar(QStringLiteral(
                      "SELECT Gtype FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = 'XR'"))
                  .toString();
    v.sectionForm = QStringLiteral("XRAY");
    v.requestNum = request;
    v.hospNum = q.first(u"HospNum");
    v.admNum = q.first(u"IdNum");
    v.examCode = q.first(u"ItemID");
    // A fixed date keeps the saved row independent of the clock.
    v.resultDate = QDateTime(QDate(2026, 12, 3), QTime(10, 0));
    v.radiologistId = QStringLiteral("D0001");
    v.radTechId = QStringLiteral("TECH01");
    // The text goes into the RTF unescaped, so callers must pass text without backslashes or
    // braces.
    v.rtf = QStringLiteral("{\\rtf1 %1}").arg(text);
    v.plainText = text;
    ResultEntry::SaveRequest s;
    s.actingUser = QStringLiteral("RAD01");
    // Nothing is checked here; the callers confirm the save by expecting exactly one row in their
    // lists.
    ResultEntry::ResultSaver(db.connection()).save(v, s);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data supplies rows, and its partner
// runs once for each of them.
class TestResultHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerResultsWindows(); }
    // Runs after a test even when a check has failed and returned early. A responder may capture
    // the test's locals by reference, so it must not survive into the next test.
    void cleanup() { Ui::setModalResponder({}); }

    // The history window lists the texts the result went through and shows the chosen one in
    // Tahoma 12 whatever its own fonts, apostrophes restored; its caption names the history.
    void historyWindow()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        // Set explicitly because the global is shared by the whole test program.
        G().gUnifiedSections = false;
        const QString request = ResultTestData::waitingRequest(db);
        const QString hospNum = ResultTestData::hospNumOf(db, request);

        // First pass, before any result is saved: the list and text stay empty, and no message may
        // appear.
        frmResultHistory empty;
        empty.HospNum = hospNum;
        empty.PatientName = QStringLiteral("DELA CRUZ, JUAN");
        // The trailing space is part of the value. Followed by " Result History" it gives the two
        // spaces expected in the caption below.
        empty.DraftVerified = QStringLiteral("Draft ");
        empty.Requestnum = request;
        empty.Form_Load();
        QCOMPARE(empty.windowTitle(), QStringLiteral("Draft  Result History ( DELA CRUZ, JUAN )"));
        QCOMPARE(RowsView::model(empty.grdList())->rowCount(), 0);
        QCOMPARE(empty.txtInterpretation()->toPlainText(), QString());
        // Joining the messages puts the text of an unexpected one into the failure output.
        QCOMPARE(db.messageTexts().join(QLatin1Char('|')), QString());

        // Saved with a backtick; the window is expected to show it as an apostrophe.
        saveResult(db, request, QStringLiteral("The patient`s lungs are clear."));
        frmResultHistory w;
        w.HospNum = hospNum;
        w.DraftVerified = QStringLiteral("Draft ");
        w.Requestnum = request;
        w.Form_Load();
        const RowsModel *model = RowsView::model(w.grdList());
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->rows().text(0, u"State"), QStringLiteral("DRAFT"));
        QVERIFY(w.txtInterpretation()->isReadOnly());
        // The double-click handler takes no index, so the current row has to be chosen before it
        // is called.
        w.grdList()->setCurrentIndex(model->index(0, 0));
        w.grdList_DblClick();
        QCOMPARE(
            w.txtInterpretation()->toPlainText().trimmed(), QStringLiteral("The patient's lungs are clear."));
        // charFormat() describes the character before the cursor, so stepping over the first
        // character makes that one the character checked.
        QTextCursor cursor(w.txtInterpretation()->document());
        cursor.movePosition(QTextCursor::NextCharacter);
        // value(0) yields an empty string when no family is set, so the comparison fails instead
        // of reading past the list.
        QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Tahoma"));
        QCOMPARE(cursor.charFormat().fontPointSize(), 12.0);
        // Escape closes it.
        w.show();
        // The window had to be shown first: one that was never shown already counts as hidden, and
        // the check would pass without the key.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isHidden());
    }

    // The result entry window's Draft History button hands the window its patient and request.
    void draftHistoryButton()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        G().gDraftHistory = true;
        frmResultEntry w;
        w.Requestnum = ResultTestData::waitingRequest(db);
        w.RevenueID = QStringLiteral("XR");
        QVERIFY(w.Form_Load());
        // Declared outside the responder because the dialog's values are needed after the click
        // has returned.
        QVariantMap handed;
        // Stands in for the user: it copies the dialog's properties as they are on opening, then
        // rejects it so the click returns at once. Reading by property name avoids depending on
        // the dialog's class.
        Ui::setModalResponder([&](QDialog *d) {
            for (const char *p : { "HospNum", "PatientName", "DraftVerified", "Requestnum" })
                handed.insert(QLatin1String(p), d->property(p));
            return int(QDialog::Rejected);
        });
        auto *button = child<QAbstractButton>(w, QStringLiteral("cmdDraftHistory"));
        // click() does nothing on a disabled button, so this check separates a disabled button
        // from one that hands over wrong values.
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(handed.value(QStringLiteral("DraftVerified")).toString(), QStringLiteral("Draft "));
        QCOMPARE(handed.value(QStringLiteral("Requestnum")).toString(), w.Requestnum);
        QCOMPARE(handed.value(QStringLiteral("HospNum")).toString(),
            child<QLineEdit>(w, QStringLiteral("txtHospNo"))->text());
        QCOMPARE(handed.value(QStringLiteral("PatientName")).toString(),
            child<QLineEdit>(w, QStringLiteral("txtPatientName"))->text());
        // The global outlives this window, so it is put back for the tests that follow.
        G().gDraftHistory = false;
    }

    // The site changes the code only in the mammo and MRI rows: MAMMO gives MM without a site but
    // MG at the named one, and MRI gives MI or MS. ALL gives an empty code, meaning no single
    // department.
    void sectionCodes_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("code");
        QTest::newRow("all") << "ALL"
                             << ""
                             << "";
        QTest::newRow("x-ray") << "XR"
                               << ""
                               << "XR";
        QTest::newRow("mammo") << "MAMMO"
                               << ""
                               << "MM";
        QTest::newRow("mammo at ZIRBEK") << "MAMMO"
                                         << "ZIRBEK"
                                         << "MG";
        QTest::newRow("mri") << "MRI"
                             << "QVN"
                             << "MI";
        QTest::newRow("mri at ZIRBEK") << "MRI"
                                       << "ZIRBEK"
                                       << "MS";
        QTest::newRow("nuclear") << "NUCLEAR"
                                 << ""
                                 << "NU";
        QTest::newRow("wc") << "WC"
                            << ""
                            << "WC";
    }
    void sectionCodes()
    {
        QFETCH(QString, caption);
        QFETCH(QString, site);
        QFETCH(QString, code);
        QCOMPARE(ResultPreviousPanel::sectionCode(caption, site), code);
    }

    // The previous-results panel: the window's department until a section is chosen; a section
    // without results says so and locks the list and the result tab, one with results opens
    // them again; a listed result shows in full with its date.
    void previousResultsPanel()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        G().gUnifiedSections = false;
        const QString request = ResultTestData::waitingRequest(db);
        // Saved before the entry window loads, so the panel has one XR result to find.
        saveResult(db, request, QStringLiteral("It`s an earlier result."));
        frmResultEntry w;
        w.Requestnum = request;
        w.RevenueID = QStringLiteral("XR");
        QVERIFY(w.Form_Load());
        // Rejects a dialog opened modally from here on, so none can block the test.
        Ui::setModalResponder([&](QDialog *) { return int(QDialog::Rejected); });
        auto *panel = w.findChild<ResultPreviousPanel *>(QStringLiteral("previousPanel"));
        QVERIFY(panel);

        panel->ShowPrevious();
        QCOMPARE(db.messageTexts(), QStringList());
        // Fetched once and read again after each section change, so the panel must refill this
        // model rather than replace it.
        const RowsModel *model = RowsView::model(panel->grdList());
        QCOMPARE(model->rowCount(), 1);
        QVERIFY(panel->fraList()->isEnabled());
        // Every refresh brings up the program's one previous-results viewer, a window of its own.
        QPointer<QDialog> viewer = shownWindow<QDialog>(QStringLiteral("frmPrevious"));
        // Without a parent the viewer is not destroyed along with the entry window, which is why
        // the test deletes it at the end.
        QVERIFY(viewer && !viewer->parentWidget());
        QCOMPARE(model->rows().text(0, ResultPreviousPanel::KeyField), request);
        QCOMPARE(model->rows().text(0, ResultPreviousPanel::ReaderField), QStringLiteral("D0001"));

        // The only saved result is an XR one, so CT must come up empty.
        child<QRadioButton>(w, QStringLiteral("optCT"))->click();
        QCOMPARE(panel->PreviousRevenueID(), QStringLiteral("CT"));
        QCOMPARE(db.messageTexts(), QStringList(QStringLiteral("No data found!")));
        QCOMPARE(model->rowCount(), 0);
        QVERIFY(!panel->fraList()->isEnabled());
        QVERIFY(!panel->SSTab1()->isTabEnabled(1));

        // Leaving the empty section has to undo both locks, not just refill the list.
        child<QRadioButton>(w, QStringLiteral("optAll"))->click();
        QCOMPARE(panel->PreviousRevenueID(), QString());
        QCOMPARE(model->rowCount(), 1);
        QVERIFY(panel->fraList()->isEnabled());
        QVERIFY(panel->SSTab1()->isTabEnabled(1));

        panel->grdList()->setCurrentIndex(model->index(0, 0));
        panel->grdList_DblClick();
        QCOMPARE(panel->SSTab1()->currentIndex(), 1);
        QCOMPARE(panel->txtViewPrevInterpret()->toPlainText().trimmed(),
            QStringLiteral("It's an earlier result."));
        QVERIFY(!panel->txtResultDate1()->text().isEmpty());
        // Still the single message from the CT step: going back to all sections and opening a
        // result added none.
        QCOMPARE(db.messageTexts().size(), 1);
        // The QPointer turns null if the viewer has already been destroyed, and deleting null does
        // nothing.
        delete viewer.data();
    }

    // The calcium-scoring form shows the request's patient; a patient without civil status shows
    // "Single"; an unknown request fills nothing.
    void calciumScoring()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        const QString request = ResultTestData::waitingRequest(db);
        const QString hospNum = ResultTestData::hospNumOf(db, request);
        // Clears the status before the form loads, so the checked option can only come from the
        // form's default.
        db.connection().execute(
            QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET CivilStatus = NULL WHERE HospNum = ?"),
            { hospNum });
        frmCalciumScoring w;
        w.Requestnum = request;
        w.Form_Load();
        QCOMPARE(db.messageTexts(), QStringList());
        QCOMPARE(w.box(QStringLiteral("txtHospNo"))->text(), hospNum);
        QCOMPARE(w.box(QStringLiteral("txtTransNo"))->text(), request);
        QVERIFY(!w.box(QStringLiteral("txtSname"))->text().isEmpty());
        QVERIFY(w.optCivil(1)->isChecked());
        QCOMPARE(w.windowTitle(), QStringLiteral("Calcium Scoring"));

        frmCalciumScoring unknown;
        // Relies on the test data having no request with this number.
        unknown.Requestnum = QStringLiteral("999999");
        unknown.Form_Load();
        QCOMPARE(unknown.box(QStringLiteral("txtSname"))->text(), QString());
        QVERIFY(!unknown.optSex(0)->isChecked() && !unknown.optSex(1)->isChecked());
        // The default status belongs to a patient who was found; with no patient even that option
        // stays unchecked.
        QVERIFY(!unknown.optCivil(1)->isChecked());
    }

    // A long admitting diagnosis or surgical history shows whole in its hint while the mouse is
    // over it; one replaces the other; the entry page hides the surgical hint.
    void hints_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("shown"); // the panel shown, empty for none
        // The rows sit on both sides of each limit: a diagnosis shows its hint from 108
        // characters, a surgical history only from 111.
        QTest::newRow("diagnosis 107") << "txtAdmDiagnosis" << 107 << "";
        QTest::newRow("diagnosis 108") << "txtAdmDiagnosis" << 108 << "pctDiagnosis";
        QTest::newRow("surgical 110") << "txtSurgical" << 110 << "";
        QTest::newRow("surgical 111") << "txtSurgical" << 111 << "pctToolTip";
    }
    void hints()
    {
        QFETCH(QString, box);
        QFETCH(int, length);
        QFETCH(QString, shown);
        QDialog w;
        // Bare widgets stand in for the entry form, so the watcher is tested without loading one.
        // The object names let the data rows pick a box and a panel.
        ResultHints::Targets targets;
        targets.admDiagnosis = new QLabel(&w);
        targets.admDiagnosis->setObjectName(QStringLiteral("txtAdmDiagnosis"));
        targets.surgical = new QLabel(&w);
        targets.surgical->setObjectName(QStringLiteral("txtSurgical"));
        targets.diagnosisPanel = new QWidget(&w);
        targets.diagnosisPanel->setObjectName(QStringLiteral("pctDiagnosis"));
        targets.diagnosisBox = new QLineEdit(targets.diagnosisPanel);
        targets.surgicalPanel = new QWidget(&w);
        targets.surgicalPanel->setObjectName(QStringLiteral("pctToolTip"));
        targets.surgicalBox = new QLineEdit(targets.surgicalPanel);
        targets.diagnosisPanel->hide();
        targets.surgicalPanel->hide();
        auto *entry = new QWidget(&w);
        targets.areas = { entry };
        // Declared after the dialog, so it is destroyed before the widgets it watches.
        ResultHints::Watcher watcher(&w, targets);
        watcher.attach();
        auto *typed = w.findChild<QLabel *>(box);
        // Set after attach(), so the watcher has to take account of text that arrives later.
        typed->setText(QString(length, QLatin1Char('x')));
        QMouseEvent move(
            QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sent straight to the label, so neither a visible window nor a real pointer is needed.
        QCoreApplication::sendEvent(typed, &move);
        // The dialog is never shown, so isVisible() would be false for both panels; isHidden()
        // reads the panel's own state. Checking both also proves the other hint stayed away.
        for (const char *panel : { "pctDiagnosis", "pctToolTip" })
            QCOMPARE(
                !w.findChild<QWidget *>(QLatin1String(panel))->isHidden(), shown == QLatin1String(panel));
        if (!shown.isEmpty()) {
            const QLineEdit *hint = shown == u"pctDiagnosis" ? targets.diagnosisBox : targets.surgicalBox;
            // Equal lengths show that the hint holds the whole text, for example all 108
            // characters, not a shortened one.
            QCOMPARE(hint->text().size(), length);
        }
        // Moving onto the entry area must close the surgical hint. This matters in the 111 row,
        // where it was open; the diagnosis hint is not checked here.
        QCoreApplication::sendEvent(entry, &move);
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("pctToolTip"))->isHidden());
    }

    void staffListWidths()
    {
        // The narrow first column stays at 200 while the other two swap: doctors get 3000 then
        // 1000, technologists 1000 then 3000.
        QCOMPARE(ResultHints::doctorsGridWidths(QStringLiteral("Doctors")), QList<int>({ 200, 3000, 1000 }));
        QCOMPARE(ResultHints::doctorsGridWidths(QStringLiteral("Radiologic Technologists")),
            QList<int>({ 200, 1000, 3000 }));
    }
};

// Supplies main() with an application object. The moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestResultHistory)
#include "tst_resulthistory.moc"
