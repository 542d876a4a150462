/*
 * Drives the windows frmRequestPrinting and frmRequestFormPackage against a test database and
 * checks the grids, the Printed and Processed columns, the messages and the text of the printed
 * pages. Before each test, init() builds a new database, logs a user in and fills the shared state
 * behind G(); cleanup() resets the state that outlives the database. A printing test installs its
 * templates, sets up a recorder or print queue, chooses how modal dialogs are answered, loads the
 * window, selects a row by its number and calls the button's handler directly. That order matters,
 * because the preview opens and is answered while the handler runs.
 */
#include "PrintService.h"
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "../reports/PdfRecorder.h"
#include "../reports/ReportFixture.h"
#include "Globals.h"
#include "Pickers.h"
#include "ReadableValues.h"
#include "ReportPrinter.h"
#include "ReportState.h"
#include "SchedulingWindows.h"
#include "SqlConnection.h"
#include "Vb.h"
#include "frmReport.h"
#include "frmRequestFormPackage.h"
#include "frmRequestPrinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace WindowFixture;

namespace {
// Zero-based columns of the frmRequestPrinting grid whose values must show uncut. The request
// number used to find a row is in column 10 of that grid, but the frmRequestFormPackage grid has
// its slip number in column 8.
constexpr int IdNumColumn = 2;
constexpr int AmountColumn = 8;
} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it supplies rows to the slot of the same name, and each row gets its own init() and
// cleanup(), so rows do not share a database.
class TestRequestPrinting : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first init(), so the windows are registered a single time for all
    // tests.
    void initTestCase() { registerSchedulingWindows(); }
    void init();
    void cleanup();
    void slipListHidesPrintedUntilAsked();
    void searchShowsEveryMatchUnpainted();
    void slipListReadsPastHiddenBatches();
    void printMarksOnlyAnOpenedFormsSlip_data();
    void printMarksOnlyAnOpenedFormsSlip();
    void listReloadedAfterAPrintShowsWholeValues();
    void requestFormShowsItsOwnSlip_data();
    void requestFormShowsItsOwnSlip();
    void prepaidListRecognisesAndPrints();
    void prepaidFormShowsItsRequest_data();
    void prepaidFormShowsItsRequest();
    void prepaidRecognitionFailureIsTold();
    void prepaidFormAtBqaListsTheChargedItems();

private:
    // The reference belongs to the current m_db, so it is valid only between init() and cleanup()
    // and must not be kept across tests.
    const SqlConnection &c() const { return m_db->connection(); }
    int rowOf(QTableWidget *grid, int column, const QString &text) const;
    QString printedOf(const QString &revenueId, const QString &requestNum) const;
    // The report windows print what they preview into the recorder.
    void printPreviews() const;
    // Set by init() and released by cleanup(). The tests hold their windows as local variables, so
    // these are gone before the database is, even when a failed check returns early.
    std::unique_ptr<TestDb> m_db;
};

// A failed QVERIFY here makes Qt Test skip the test body, so no test runs without a logged-in
// user.
void TestRequestPrinting::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(logIn(*m_db, QStringLiteral("CLERK01")));
    // prepaidListRecognisesAndPrints depends on this when it expects US-PP-0012, a slip of another
    // section, to be absent.
    G().gUnifiedSections = false;
    G().gCompanyName = QStringLiteral("DEMO GENERAL HOSPITAL");
    G().gCompanyAddress = QStringLiteral("1 Demo Street");
    // Rejects every modal dialog at once, so a test that opens one does not hang waiting for a
    // user. Tests that want a printed page replace this responder through printPreviews().
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
}

// Runs after a failed test too. The responder, report state and site code are global and would
// otherwise carry over into the next test.
void TestRequestPrinting::cleanup()
{
    Ui::setModalResponder({});
    resetReportState();
    // Needed although the BQA test clears the code itself: that test returns before its own
    // clearing if its row is not found.
    G().gSiteCode.clear();
    m_db.reset();
}

// Returns the first row, from the top, whose cell text equals the argument exactly, or -1. Hidden
// rows are searched too, so a found row is not necessarily visible; callers check isRowHidden() as
// well. Look a row up again after anything that may reload the grid.
int TestRequestPrinting::rowOf(QTableWidget *grid, int column, const QString &text) const
{
    // item() is null for a cell that was never filled, so it is tested before its text is read.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, column) && grid->item(r, column)->text() == text)
            return r;
    return -1;
}

// Turns a NULL in Printed into "-", so a waiting slip can be compared as text: "-" while waiting,
// "Y" once printed. The department is part of the key because two departments can hold the same
// request number.
QString TestRequestPrinting::printedOf(const QString &revenueId, const QString &requestNum) const
{
    return c()
        .scalar(QStringLiteral("SELECT COALESCE(Printed, '-') FROM PATIENT_DATA.tbOPDCommunicationFile "
                               "WHERE RevenueID = ? AND RequestNum = ?"),
            { revenueId, requestNum })
        .toString();
}

void TestRequestPrinting::printPreviews() const
{
    // Stays in force until another responder is set, so one call covers every preview in the test.
    Ui::setModalResponder([](QDialog *d) {
        // The cast gives null for any dialog other than a report preview; such a dialog is closed
        // without an action.
        if (auto *viewer = qobject_cast<frmReport *>(d))
            viewer->cmdPrint_Click();
        // Equals QDialog::Rejected, the same answer the "closed" row gives without printing. The
        // two cases therefore differ only in whether cmdPrint_Click() ran, not in the dialog's
        // result.
        return 0;
    });
}

// The department's waiting slips show; a printed one is a hidden row until "Show Printed
// Request" is ticked, then it shows painted.
void TestRequestPrinting::slipListHidesPrintedUntilAsked()
{
    frmRequestPrinting w;
    w.Form_Load();
    QTableWidget *grid = w.grdRequest();
    const int waiting = rowOf(grid, 10, QStringLiteral("OR-24001"));
    const int printed = rowOf(grid, 10, QStringLiteral("OR-24003"));
    QVERIFY(waiting >= 0);
    QVERIFY(printed >= 0);
    QCOMPARE(rowOf(grid, 10, QStringLiteral("PP-24011")), -1); // prepaid requests are listed elsewhere
    QCOMPARE(grid->item(waiting, 3)->text(), QStringLiteral("AQUINO, BENIGNO SORIANO"));
    QCOMPARE(grid->item(waiting, 6)->text(), QStringLiteral("CHEST PA"));
    QVERIFY(!grid->isRowHidden(waiting));
    QVERIFY(grid->isRowHidden(printed));
    w.chkShow()->setChecked(true);
    // setChecked() emits toggled but not clicked, so the click handler is called by hand.
    w.chkShow_Click();
    // Looked up again because the row number found before the click may no longer hold.
    const int shown = rowOf(grid, 10, QStringLiteral("OR-24003"));
    QVERIFY(!grid->isRowHidden(shown));
    QCOMPARE(grid->item(shown, 1)->background().color(), QColor(0xFF, 0xC0, 0x80));
    QCOMPARE(w.cboSearch()->currentText(), QStringLiteral("1 - Last Name"));
}

// A search overrides the hiding of printed slips: OR-24003 is hidden in the plain list, yet
// visible here with "Show Printed Request" unticked. Setting the search text is enough to start
// the search, so no handler is called.
void TestRequestPrinting::searchShowsEveryMatchUnpainted()
{
    frmRequestPrinting w;
    w.Form_Load();
    w.cboSearch()->setCurrentIndex(1);
    w.txtSearch()->setText(QStringLiteral("O24-0011B"));
    QTableWidget *grid = w.grdRequest();
    const int printed = rowOf(grid, 10, QStringLiteral("OR-24003"));
    QVERIFY(printed >= 0);
    QVERIFY(!grid->isRowHidden(printed));
    // A slip that does not match is absent from the grid altogether, not just hidden, hence -1.
    QCOMPARE(rowOf(grid, 10, QStringLiteral("OR-24001")), -1);
    // A typed apostrophe arrives as a blank.
    w.cboSearch()->setCurrentIndex(0);
    w.txtSearch()->clear();
    w.txtSearch()->setFocus();
    // Sends real key events, unlike setText(), so the replacement made during typing is exercised.
    // Three keys still give three characters.
    QTest::keyClicks(w.txtSearch(), QStringLiteral("D'A"));
    QCOMPARE(w.txtSearch()->text(), QStringLiteral("D A"));
    QVERIFY(m_db->messageTexts().isEmpty());
}

// The week's printed slips, hidden, fill more than a batch before the slips still waiting: the
// list reads on to them without the user scrolling (there would be nothing to scroll).
void TestRequestPrinting::slipListReadsPastHiddenBatches()
{
    const QString department = G().gRevenueID.trimmed();
    // Uses the database server's date, not the test machine's, so the slips count as today's even
    // if the two clocks differ.
    const QString today = c().serverNow().date().toString(Qt::ISODate);
    // Adds one slip for today at the given time. A null third argument leaves the slip waiting;
    // "Y" makes it printed.
    const auto slip = [&](const QString &number, const QString &time, const QVariant &printed) {
        c().execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (HospNum, IdNum, RevenueID, "
                           "ItemID, RequestDate, Printed, RequestNum) VALUES ('0000206', 'O24-0011B', ?, "
                           "'XR-CHEST-PA', ?, ?, ?)"),
            { department, today + QLatin1Char(' ') + time, printed, number });
    };
    // Gives each printed slip its own second from midnight: PR-0 at 00:00:00, PR-75 at 00:01:15.
    // They all precede the waiting slips as long as 2 * BatchRows stays below 82,800, the number
    // of seconds before 23:00.
    for (int i = 0; i < 2 * PickList::BatchRows; ++i)
        slip(QStringLiteral("PR-%1").arg(i), QTime(0, 0).addSecs(i).toString(QStringLiteral("HH:mm:ss")),
            QStringLiteral("Y"));
    // These come at 23:00:00 to 23:00:02, after two full batches of hidden rows. The "0%1" pattern
    // gives valid times only for a single digit.
    for (int i = 0; i < 3; ++i)
        slip(QStringLiteral("WT-%1").arg(i), QStringLiteral("23:00:0%1").arg(i), QVariant());
    frmRequestPrinting w;
    w.Form_Load();
    QTableWidget *grid = w.grdRequest();
    for (int i = 0; i < 3; ++i) {
        const int row = rowOf(grid, 10, QStringLiteral("WT-%1").arg(i));
        QVERIFY(row >= 0);
        QVERIFY(!grid->isRowHidden(row));
    }
    // The printed slips were read into the grid and hidden, not left out, so PR-0 still has a row.
    QVERIFY(grid->isRowHidden(rowOf(grid, 10, QStringLiteral("PR-0"))));
}

// The test body compares these words literally. A word it does not know would print into the
// recorder like "taken" but be checked as unprinted, so a new row needs its own handling there.
void TestRequestPrinting::printMarksOnlyAnOpenedFormsSlip_data()
{
    QTest::addColumn<QString>("print"); // what becomes of the slip's page
    QTest::newRow("a printer took it") << "taken";
    QTest::newRow("template missing") << "missing";
    QTest::newRow("preview closed unprinted") << "closed";
    QTest::newRow("no printer took it") << "refused";
    QTest::newRow("a printer's queue took it and it printed") << "printed";
    QTest::newRow("a printer's queue took it, then the printer failed") << "failed";
}

// Print previews the slip's form; only a slip whose page printed from its preview counts as printed,
// and only in its own department (a slip of the same numbers in another department keeps waiting).
// One that did not print stays in the list, to be printed again, and the words name its request.
void TestRequestPrinting::printMarksOnlyAnOpenedFormsSlip()
{
    QFETCH(QString, print);
    const bool queued = print == QLatin1String("printed") || print == QLatin1String("failed");
    // Declared ahead of the window so that it is destroyed after it; the queue exists for as long
    // as the window can wait on its job.
    std::unique_ptr<PrintService::TestQueues> queues;
    const QString queue = QStringLiteral("SlipDesk");
    if (queued) {
        REQUIRE_TEST_PRINT_SERVICE();
        queues = std::make_unique<PrintService::TestQueues>();
        QVERIFY(queues->add(queue));
        // Broken before the print starts, so the queue accepts the job and the failure comes only
        // afterwards.
        if (print == QLatin1String("failed"))
            QVERIFY(queues->breakPrinter(queue));
    }
    // OR-24001 now exists under both XR and CT. An update keyed on the request number alone would
    // set both to "Y" and fail the CT checks below.
    c().execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, HospNum, RevenueID, ItemID, "
                       "RequestNum) VALUES ('O24-0013B', '0000205', 'CT', 'CT-HEAD', 'OR-24001')"));
    // The result of remove() is ignored because a file that is already absent is just the state
    // wanted.
    if (print == QLatin1String("missing"))
        QFile::remove(QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("OPDRequestPrinting.rpt")));
    else
        ReportFixture::installShipped(QStringLiteral("OPDRequestPrinting.rpt"));
    // A living recorder receives the printed page. The queued and refused cases release it so that
    // the page goes towards a real queue or the spool folder instead.
    auto printer = std::make_unique<ReportFixture::PrintRecorder>();
    if (queued)
        printer.reset();
    if (print == QLatin1String("refused")) {
        // The page cannot even be kept for a printer: no spool folder can be made under a file.
        printer.reset();
        Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
            QStringLiteral("SpoolFolder"), QStringLiteral("/dev/null/spool"));
    }
    if (print == QLatin1String("closed"))
        Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    else
        printPreviews();
    G().gCurrentChargeSlipNum = QStringLiteral("CS-777");
    frmRequestPrinting w;
    w.Form_Load();
    const int row = rowOf(w.grdRequest(), 10, QStringLiteral("OR-24001"));
    w.grdRequest()->setCurrentCell(row, 1);
    w.cmdPrint_Click();
    if (queued) {
        // The slip leaves the waiting list as its page printed, or keeps waiting, told why.
        const bool printed = print == QLatin1String("printed");
        // The outcome of a queued job arrives after cmdPrint_Click() has returned, so the test
        // keeps processing events for up to 30 seconds. The failed case waits for the message and
        // not for Printed, which is "-" from the start and would match at once.
        if (printed)
            QTRY_COMPARE_WITH_TIMEOUT(
                printedOf(QStringLiteral("XR"), QStringLiteral("OR-24001")), QStringLiteral("Y"), 30000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(m_db->messageTexts().size(), 1, 30000);
        // Polled separately, since the grid may follow the database a little later. The row is
        // looked up anew on each attempt.
        QTRY_COMPARE_WITH_TIMEOUT(
            w.grdRequest()->isRowHidden(rowOf(w.grdRequest(), 10, QStringLiteral("OR-24001"))), printed,
            30000);
        QCOMPARE(printedOf(QStringLiteral("XR"), QStringLiteral("OR-24001")),
            printed ? QStringLiteral("Y") : QStringLiteral("-"));
        QCOMPARE(printedOf(QStringLiteral("CT"), QStringLiteral("OR-24001")), QStringLiteral("-"));
        QCOMPARE(queues->jobs(queue, printed ? 1 : 0).size(), printed ? 1 : 0);
        if (printed) {
            QCOMPARE(m_db->messageTexts(), QStringList());
            return;
        }
        // The name of the saved file is not known beforehand, so it is read from the spool folder;
        // exactly one PDF must be there for the expected message to be built.
        const QStringList kept
            = QDir(ReportPrinter::spoolFolder()).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
        QCOMPARE(kept.size(), 1);
        // The two-argument arg() fills %1 and %2 in one pass, so a percent sign inside the folder
        // name is not taken for a placeholder.
        QCOMPARE(m_db->messageTexts(),
            QStringList { QStringLiteral(
                "The printer SlipDesk stopped before it printed the report \"Radiology Request "
                "Form\" of request OR-24001, hospital number 0000205 (the printer in %1 is "
                "not there), and it was taken out of its queue. The report has been saved as "
                "%2. The request keeps waiting in the list of requests to print.")
                              .arg(queues->folderOf(queue),
                                  QDir::toNativeSeparators(
                                      QDir(ReportPrinter::spoolFolder()).filePath(kept.first()))) });
        return;
    }
    const bool taken = print == QLatin1String("taken");
    QCOMPARE(printedOf(QStringLiteral("XR"), QStringLiteral("OR-24001")),
        taken ? QStringLiteral("Y") : QStringLiteral("-"));
    QCOMPARE(printedOf(QStringLiteral("CT"), QStringLiteral("OR-24001")), QStringLiteral("-"));
    QCOMPARE(w.grdRequest()->isRowHidden(rowOf(w.grdRequest(), 10, QStringLiteral("OR-24001"))), taken);
    if (print == QLatin1String("missing"))
        QVERIFY(m_db->messageTexts().last().contains(QStringLiteral("not exists")));
    if (print == QLatin1String("refused"))
        QCOMPARE(m_db->messageTexts().last(),
            QStringLiteral(
                "The spool folder /dev/null/spool cannot be created. The request keeps waiting in the "
                "list of requests to print."));
    if (!taken) {
        // The refused case has no recorder, which counts as zero pages; for the missing and closed
        // cases the recorder must have stayed empty.
        QCOMPARE(printer ? printer->printed().size() : 0, 0);
        return;
    }
    QCOMPARE(printer->printed().size(), 1);
    const QString text = printer->printed().first().texts.join(QLatin1Char('\n'));
    // Checks order as well as presence: each search starts where the previous match began, so a
    // value printed earlier than its predecessor is not found, and indexOf() gives -1.
    qsizetype at = 0;
    for (const QString &expected : { QStringLiteral("DEMO GENERAL HOSPITAL"), QStringLiteral("1 Demo Street"),
             QStringLiteral("AQUINO, BENIGNO SORIANO"), QStringLiteral("0000205"),
             QStringLiteral("O24-0013B"), QStringLiteral("OR-24001"), QStringLiteral("CHEST PA"),
             QStringLiteral("350.00"), QStringLiteral("CLERK01") }) {
        const qsizetype found = text.indexOf(expected, at);
        QVERIFY2(found >= 0, qPrintable(expected + QStringLiteral(" in ") + text));
        at = found;
    }
}

// The list loaded again after a print, with its columns back at their first widths, shows every
// registration number and amount whole, as the first load did.
void TestRequestPrinting::listReloadedAfterAPrintShowsWholeValues()
{
    Ui::keepValuesReadable();
    ReportFixture::installShipped(QStringLiteral("OPDRequestPrinting.rpt"));
    const ReportFixture::PrintRecorder printer;
    printPreviews();
    frmRequestPrinting w;
    w.Form_Load();
    w.show();
    // Column widths are measured on a painted grid, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTableWidget *grid = w.grdRequest();
    // Returns the texts that do not fit, so a failure names the values. The repaint is immediate
    // and comes before measuring. A column 60 pixels wide with a 72-pixel text is reported; at
    // exactly 72 it is not. Hidden rows are passed over.
    const auto cutValues = [grid] {
        grid->viewport()->repaint();
        QStringList cut;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (const int column : { IdNumColumn, AmountColumn }) {
                const QModelIndex cell = grid->model()->index(r, column);
                if (!grid->isRowHidden(r) && grid->columnWidth(column) < Ui::oneLineWidth(grid, cell))
                    cut << cell.data().toString();
            }
        return cut;
    };
    QCOMPARE(cutValues(), QStringList());
    grid->setCurrentCell(rowOf(grid, 10, QStringLiteral("OR-24001")), 1);
    w.cmdPrint_Click();
    // Makes sure the print really took place; otherwise the second width check would say nothing
    // about the state after one.
    QCOMPARE(printer.printed().size(), 1);
    QCOMPARE(cutValues(), QStringList());
}

void TestRequestPrinting::requestFormShowsItsOwnSlip_data()
{
    QTest::addColumn<QString>("slip");
    // The null string stands for a request without a slip. QCOMPARE treats null and empty strings
    // as equal, so an empty place on the form passes.
    QTest::newRow("no slip of its own") << QString();
    QTest::newRow("its own slip") << QStringLiteral("OR-SLIP-9");
}

// The out-patient request form shows the request's own charge slip, or none: never the slip last
// saved in the session, another patient's.
void TestRequestPrinting::requestFormShowsItsOwnSlip()
{
    QFETCH(QString, slip);
    c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbOPDCommunicationFile SET RefNum = ? WHERE RequestNum = "
                               "'OR-24001'"),
        { slip });
    ReportFixture::installShipped(QStringLiteral("OPDRequestPrinting.rpt"));
    const ReportFixture::PrintRecorder printer;
    printPreviews();
    // A marker for the slip last saved in the session. It occurs nowhere else in the test, so
    // finding it on the page would mean the form took the number from the session and not from the
    // request.
    G().gCurrentChargeSlipNum = QStringLiteral("CS-777");
    frmRequestPrinting w;
    w.Form_Load();
    w.grdRequest()->setCurrentCell(rowOf(w.grdRequest(), 10, QStringLiteral("OR-24001")), 1);
    w.cmdPrint_Click();
    QCOMPARE(printer.printed().size(), 1);
    const QString text = printer.printed().first().texts.join(QLatin1Char('\n'));
    QCOMPARE(ReportFixture::lineBeside(text, QStringLiteral("Request No.:"), 1), QStringLiteral("OR-24001"));
    QCOMPARE(ReportFixture::lineBeside(text, QStringLiteral("Charge slip:"), 1), slip);
    QVERIFY2(!text.contains(QStringLiteral("CS-777")), qPrintable(text));
}

// The department's prepaid requests list at once (sections not unified); Recognized records the
// selected one and previews its form with the parameters in the form's order; the pending-list
// mark holds only while the window is open.
void TestRequestPrinting::prepaidListRecognisesAndPrints()
{
    ReportFixture::installShipped(QStringLiteral("RadioConsultationCharged.rpt"));
    ReportFixture::installShipped(QStringLiteral("PatientPhoto.rpt"));
    const ReportFixture::PrintRecorder printer;
    printPreviews();
    {
        // The inner block destroys the window before gFromPendingList is read again below.
        frmRequestFormPackage w;
        w.Form_Load();
        QCOMPARE(G().gFromPendingList, QStringLiteral("1"));
        const int row = rowOf(w.grdRequest(), 8, QStringLiteral("XR-PP-0011"));
        QVERIFY(row >= 0);
        QCOMPARE(rowOf(w.grdRequest(), 8, QStringLiteral("US-PP-0012")), -1);
        // The request's date in the form of every other list.
        const QString requested = w.grdRequest()->item(row, 10)->text();
        // The date part is left open and only the time is fixed, so the check tests the format
        // without depending on a particular day.
        QVERIFY2(
            QRegularExpression(QStringLiteral(R"(^\d\d/\d\d/\d{4} 08:45 AM$)")).match(requested).hasMatch(),
            qPrintable(requested));
        w.grdRequest()->setCurrentCell(row, 1);
        w.cmdAccept_Click();
        // Recognising a prepaid request is recorded in Processed, and the row is found by RefNum,
        // unlike the Printed mark that the other window sets by request number.
        QCOMPARE(c().scalar(QStringLiteral("SELECT Processed FROM PATIENT_DATA.tbOPDCommunicationFile "
                                           "WHERE RefNum = 'XR-PP-0011'"))
                     .toString(),
            QStringLiteral("Y"));
        QCOMPARE(printer.printed().size(), 1);
        const QString text = printer.printed().first().texts.join(QLatin1Char('\n'));
        for (const QString &expected : { QStringLiteral("DEMO GENERAL HOSPITAL"),
                 QStringLiteral("1 Demo Street"), QStringLiteral("0000206"), QStringLiteral("XR-PP-0011") })
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        // The recognised request stays listed until the list is loaded again.
        QVERIFY(rowOf(w.grdRequest(), 8, QStringLiteral("XR-PP-0011")) >= 0);
        w.cmdClose_Click();
    }
    QCOMPARE(G().gFromPendingList, QStringLiteral("0"));
    QVERIFY(m_db->messageTexts().isEmpty());
}

void TestRequestPrinting::prepaidFormShowsItsRequest_data()
{
    // Both buttons have to produce the same form, so the two rows share every check.
    QTest::addColumn<bool>("recognise");
    QTest::newRow("Recognized") << true;
    QTest::newRow("Print Request Form") << false;
}

// A prepaid request's form shows the request as it waits in the patients' communication file:
// its patient, section, date and exam, and no physician, for none requested it.
void TestRequestPrinting::prepaidFormShowsItsRequest()
{
    QFETCH(bool, recognise);
    ReportFixture::installShipped(QStringLiteral("RadioConsultationCharged.rpt"));
    ReportFixture::installShipped(QStringLiteral("PatientPhoto.rpt"));
    const ReportFixture::PrintRecorder printer;
    printPreviews();
    // The expected values are read from the database before the window can change the request. The
    // joins must give exactly one row, or comparing with row 0 would prove nothing.
    const Rows request = c().query(QStringLiteral(
        "SELECT o.HospNum, o.IdNum, o.ItemID, o.RequestDate, e.Description, m.LastName, m.FirstName, "
        "m.MiddleName, m.BirthDate, m.Sex, v.SectionName FROM PATIENT_DATA.tbOPDCommunicationFile o "
        "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = o.HospNum "
        "JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = o.RevenueID AND e.ItemID = o.ItemID "
        "JOIN RADIOLOGY.tbRadiologyRevenues v ON v.RevenueID = o.RevenueID WHERE o.RefNum = 'XR-PP-0011'"));
    QCOMPARE(request.count(), 1);
    frmRequestFormPackage w;
    w.Form_Load();
    w.grdRequest()->setCurrentCell(rowOf(w.grdRequest(), 8, QStringLiteral("XR-PP-0011")), 1);
    if (recognise)
        w.cmdAccept_Click();
    else
        w.cmdPrint_Click();
    QCOMPARE(m_db->messageTexts(), QStringList());
    QCOMPARE(printer.printed().size(), 1);
    const QString text = printer.printed().first().texts.join(QLatin1Char('\n'));
    const auto beside
        = [&text](const char *label) { return ReportFixture::lineBeside(text, QLatin1String(label), 1); };
    QVERIFY2(text.contains(
                 QStringLiteral("RADIOLOGY REQUEST FORM - ") + request.text(0, u"SectionName").toUpper()),
        qPrintable(text));
    QCOMPARE(beside("Patient:"),
        QStringLiteral("%1, %2 %3")
            .arg(request.text(0, u"LastName"), request.text(0, u"FirstName"), request.text(0, u"MiddleName"))
            .toUpper());
    QCOMPARE(beside("Hospital No.:"), request.text(0, u"HospNum"));
    QCOMPARE(beside("OPD No.:"), request.text(0, u"IdNum"));
    QCOMPARE(beside("Birth date:"), Vb::ParseIso(request.text(0, u"BirthDate")).toString("MM/dd/yyyy"));
    QCOMPARE(beside("Sex:"), request.text(0, u"Sex") == QLatin1String("M") ? "Male" : "Female");
    QCOMPARE(beside("Charge slip:"), QStringLiteral("XR-PP-0011"));
    // The C locale keeps the month name in English whatever the machine's settings. A request at
    // 08:45 is expected as "8:45 AM", without the leading zero that the list shows.
    QCOMPARE(beside("Date:"),
        QLocale::c().toString(Vb::ParseIso(request.text(0, u"RequestDate")), "MMMM d, yyyy h:mm AP"));
    QString missing;
    QVERIFY2(ReportFixture::containsInOrder(text,
                 { "Examination requested", request.text(0, u"ItemID"), request.text(0, u"Description"),
                     "Routine", "1 examination(s)" },
                 &missing),
        qPrintable(missing));
    QCOMPARE(ReportFixture::lineBeside(text, QStringLiteral("Requesting physician"), -1), QString(""));
}

// Covers two different outcomes: a slip number that matches nothing returns false and raises an
// error message, while a selected row without a number is passed over silently.
void TestRequestPrinting::prepaidRecognitionFailureIsTold()
{
    frmRequestFormPackage w;
    w.Form_Load();
    QVERIFY(!w.Update_PrintStatus(QStringLiteral("NO-SUCH-SLIP")));
    QVERIFY(m_db->messageTexts().last().startsWith(QStringLiteral("Error : ")));
    QCOMPARE(m_db->messages().last().title, QStringLiteral("Message"));
    // An empty row recognises nothing and says nothing.
    const int before = m_db->messageTexts().size();
    w.grdRequest()->setCurrentCell(w.grdRequest()->rowCount() - 1, 1);
    // Blanks the slip number in every row, so the selected one has none wherever it stands.
    for (int r = 0; r < w.grdRequest()->rowCount(); ++r)
        if (QTableWidgetItem *item = w.grdRequest()->item(r, 8))
            item->setText(QString());
    w.cmdAccept_Click();
    QCOMPARE(m_db->messageTexts().size(), before);
}

// Generates main() with a QApplication, which the windows need. Tests run in the order of their
// declarations in the class, so the one defined below this line is run as well.
QTEST_MAIN(TestRequestPrinting)
#include "tst_requestprinting.moc"

// At BQA the prepaid request's form lists what was charged under its slip.
void TestRequestPrinting::prepaidFormAtBqaListsTheChargedItems()
{
    ReportFixture::installShipped(QStringLiteral("RadioConsultationCharged.rpt"));
    ReportFixture::installShipped(QStringLiteral("PatientPhoto.rpt"));
    const ReportFixture::PdfRecorder printer(m_db->folder());
    printPreviews();
    // Set before the window loads and kept until the form has printed, so loading and printing
    // both see the same site.
    G().gSiteCode = QStringLiteral("BQA");
    frmRequestFormPackage w;
    w.Form_Load();
    const int row = rowOf(w.grdRequest(), 8, QStringLiteral("XR-PP-0011"));
    QVERIFY(row >= 0);
    w.grdRequest()->setCurrentCell(row, 1);
    w.cmdAccept_Click();
    G().gSiteCode.clear();
    QCOMPARE(m_db->messageTexts(), QStringList());
    QCOMPARE(printer.texts().size(), 1);
    QString missing;
    // One examination at 350.00 was charged, so the amount appears twice, first on its own line
    // and then as the total; the section for other charges must say "None".
    QVERIFY2(ReportFixture::containsInOrder(printer.texts().first(),
                 { "0000206", "XR-PP-0011", "CHARGED EXAMINATIONS", "XR-CHEST-PA", "350.00",
                     "Examinations charged 350.00", "OTHER CHARGES", "None" },
                 &missing),
        qPrintable(missing));
}
