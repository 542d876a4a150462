/*
 * Tests the credit memo window against a fresh database holding one three-line slip, C950X, saved
 * before each test. A test opens the window with the slip's identity, picks a grid line, then
 * saves or prints, and checks the message boxes, the request status, the billed total, the stock
 * card and the printed text. Message boxes are counted from a mark that opening the window moves
 * forward, so a test sees only what its own steps caused. Dialogs are answered by a callback that
 * cleanup removes.
 */
#include "PrintService.h"
#include "WindowFixture.h"

#include "../reports/PdfRecorder.h"
#include "../reports/ReportFixture.h"
#include "AccountsWindows.h"
#include "Components.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "ReportState.h"
#include "RequestStatements.h"
#include "frmCreditMemo.h"
#include "frmReport.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextDocument>

namespace {

// An out-patient's slip: an exam, a doctor's fee, and a supply of pharmacy.
QString saveCreditSlip(const SqlConnection &c, const QString &slip)
{
    // All three lines are written inside one serialised call, in this order. The tests count on
    // it: grid row 0 is the exam, row 1 the fee and row 2 the supply, and status() numbers the
    // requests the same way.
    c.serialised([&] {
        RequestStatements::Request r
            = RequestStatements::forCurrentDepartment(slip, QStringLiteral("CLERK01"));
        // The same hospital and admission numbers are given to the window in open(); the two
        // places must stay in step.
        r.hospNum = QStringLiteral("0000202");
        r.idNum = QStringLiteral("O24-0011B");
        r.roomNo = QStringLiteral("OPD");
        const RequestStatements s(c, r);
        const auto line
            = [&s](const char *department, const char *code, const char *amount, const char *location) {
                  RequestStatements::Line l;
                  l.department = QLatin1String(department);
                  l.code = QLatin1String(code);
                  l.quantity = QStringLiteral("2");
                  l.amount = QLatin1String(amount);
                  l.locationId = QLatin1String(location);
                  l.inventoryCode = QStringLiteral("PH");
                  s.write(l);
              };
        // Amounts are chosen to tell the lines apart in a total: 450 and 350 make the 800 billed
        // for C950X, while the 95.5 of the supply never appears in that sum.
        line("XR", "XR-CHEST", "450", "");
        line("MD", "D0003", "350", "");
        // Only this line names a stock location, which gives the slip its stock card movement of
        // 2.
        line("PH", "20001", "95.5", "PHA");
    });
    return slip;
}

} // namespace

class TestCreditMemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerAccountsWindows(); }
    void init();
    void cleanup();
    void cashSlipsGoStraightToPrint_data();
    void cashSlipsGoStraightToPrint();
    void creditsEachKindOfLineOnce_data();
    void creditsEachKindOfLineOnce();
    void finishedOrUnreversibleLinesAreRefused();
    void administratorAuthorisesTheCredit();
    void printsMemoOrRefundSlip();
    void aFailedPrintIsToldWhileTheMemoIsOpen();
    void printsEachLineAsTheGridShowsIt_data();
    void printsEachLineAsTheGridShowsIt();
    void adjustmentReportShowsTheMemo();

private:
    const SqlConnection &c() const { return m_db->connection(); }
    std::unique_ptr<frmCreditMemo> open(const QString &slip);
    // Takes a zero-based position, not a request number: OFFSET skips that many requests of C950X
    // in RequestNum order, so 0 is the exam and 2 the supply. A position past the last line gives
    // an empty string.
    QString status(int request) const
    {
        return c()
            .scalar(QStringLiteral("SELECT Status FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = 'C950X' "
                                   "ORDER BY RequestNum LIMIT 1 OFFSET ?"),
                { request })
            .toString();
    }
    // Sums charges and their reversals alike, so a credited line drops out of the total. COALESCE
    // makes a slip without charges read 0 instead of null.
    double charged() const
    {
        return c()
            .scalar(
                QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbBillCharges WHERE RefNum = "
                               "'C950X'"))
            .toDouble();
    }
    // The message boxes since the last forget().
    QStringList said() const { return m_db->messageTexts().mid(m_seen); }
    // Moves the mark to the end of the list without clearing it; said() then starts empty, and the
    // whole history stays in the TestDb.
    void forget() { m_seen = int(m_db->messageTexts().size()); }
    std::unique_ptr<TestDb> m_db;
    // Index into messageTexts() of the first message not yet forgotten. It has to go back to 0
    // whenever m_db is replaced, since the new database starts its own list.
    int m_seen = 0;
    QStringList m_shown;
};

void TestCreditMemo::init()
{
    m_db = std::make_unique<TestDb>();
    m_seen = 0;
    QVERIFY(WindowFixture::logIn(*m_db, QStringLiteral("CLERK01")));
    // The drug search is global and is given the address of this test's connection, so it is made
    // anew for each database.
    G().gDrugSearch = std::make_unique<DrugSearch>();
    QVERIFY(G().gDrugSearch->InitConnect(&m_db->connection()));
    saveCreditSlip(c(), QStringLiteral("C950X"));
}

void TestCreditMemo::cleanup()
{
    // The callbacks set by the tests capture their local variables by reference, so none may stay
    // installed once a test has returned.
    Ui::setModalResponder({});
    resetReportState();
    // Goes before m_db, because the drug search was handed the connection that m_db owns.
    G().gDrugSearch.reset();
    m_db.reset();
}

std::unique_ptr<frmCreditMemo> TestCreditMemo::open(const QString &slip)
{
    // The identity fields are set first because Form_Load() is called by hand and loads the slip
    // from them. Messages raised while loading are forgotten, so said() begins with the caller's
    // first action.
    auto w = std::make_unique<frmCreditMemo>();
    w->HospNum = QStringLiteral("0000202");
    w->IdNum = QStringLiteral("O24-0011B");
    w->RefNum = slip;
    w->TransDate = QStringLiteral("03/05/2024");
    w->Form_Load();
    forget();
    return w;
}

void TestCreditMemo::cashSlipsGoStraightToPrint_data()
{
    QTest::addColumn<QString>("slip");
    // The leading blank is part of the case: the slip is saved as "OR-1001" while the window
    // receives " OR-1001", so the prefix has to be recognised despite the blank.
    QTest::newRow("cashier's slip") << " OR-1001";
    QTest::newRow("CC slip") << "CC-1002";
}

void TestCreditMemo::cashSlipsGoStraightToPrint()
{
    QFETCH(QString, slip);
    saveCreditSlip(c(), slip.trimmed());
    auto w = open(slip);
    const double before = charged();
    w->cmdSave_Click();
    QCOMPARE(said(), QStringList());
    // The window is never shown here, so isVisible() would be false for everything in it;
    // isVisibleTo() tells whether the group would appear if the window did. Reaching it without a
    // message means the save went straight to the print step.
    QVERIFY(WindowFixture::child<QGroupBox>(*w, QStringLiteral("FmeCM"))->isVisibleTo(w.get()));
    QCOMPARE(charged(), before);
}

void TestCreditMemo::creditsEachKindOfLineOnce_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("left");
    // A supply is charged through the stock card only.
    QTest::newRow("exam of the department") << 1 << 350.0;
    QTest::newRow("doctor's fee") << 2 << 450.0;
    QTest::newRow("supply with its stock") << 3 << 450.0 + 350;
}

// The credited line is reversed (stock returned for a supply) and cancelled; the grid is read
// again, and crediting the same line again is refused with nothing written.
void TestCreditMemo::creditsEachKindOfLineOnce()
{
    QFETCH(int, row);
    QFETCH(double, left);
    auto w = open(QStringLiteral("C950X"));
    auto *grid = WindowFixture::child<QTableWidget>(*w, QStringLiteral("grdExams"));
    QCOMPARE(grid->rowCount(), 3);
    // The current grid row decides which line is credited, so row 3 of the data selects grid index
    // 2.
    grid->setCurrentCell(row - 1, 2);
    w->cmdSave_Click();
    QCOMPARE(said(), QStringList { "Charge slip cancellation completed." });
    QVERIFY(WindowFixture::child<QGroupBox>(*w, QStringLiteral("FmeCM"))->isVisibleTo(w.get()));
    QCOMPARE(status(row - 1), QStringLiteral("C"));
    QCOMPARE(charged(), left);
    // The stock card starts with a movement of 2 for the slip. Crediting the supply adds the
    // opposite movement and brings the sum to 0; crediting the exam or the fee must leave it at 2.
    QCOMPARE(c().scalar(QStringLiteral(
                            "SELECT COALESCE(SUM(Quantity), 0) FROM INVENTORY.tbInvStockCard WHERE RefNum = "
                            "'C950X'"))
                 .toDouble(),
        row == 3 ? 0.0 : 2.0);
    // Reading the grid again must keep the selection. The second save below relies on it, as it
    // selects nothing and has to hit the same, now cancelled, line.
    QCOMPARE(grid->currentRow(), row - 1);

    forget();
    w->cmdSave_Click();
    QCOMPARE(said().size(), 1);
    QVERIFY(said().first().contains(QStringLiteral("already cancelled")));
    QCOMPARE(charged(), left);
}

void TestCreditMemo::finishedOrUnreversibleLinesAreRefused()
{
    // The exam is marked as finished before the window opens, so that the slip is loaded in that
    // state.
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET SwFin = 'Y' WHERE ItemID = 'XR-CHEST'"));
    auto w = open(QStringLiteral("C950X"));
    auto *grid = WindowFixture::child<QTableWidget>(*w, QStringLiteral("grdExams"));
    grid->setCurrentCell(0, 2);
    w->cmdSave_Click();
    QCOMPARE(said(), QStringList { "Cannot issue credit memo on procedures with request." });
    // A line of another revenue without stock is not reported as credited.
    grid->item(2, 7)->setText(QString());
    grid->setCurrentCell(2, 2);
    forget();
    w->cmdSave_Click();
    QCOMPARE(said(), QStringList { "The line 20001 of department PH holds no charge that can be reversed." });
    // Still the full 800 after both refusals, so neither attempt wrote a reversal, and the print
    // group stays hidden.
    QCOMPARE(charged(), 450.0 + 350);
    QVERIFY(!WindowFixture::child<QGroupBox>(*w, QStringLiteral("FmeCM"))->isVisibleTo(w.get()));
}

void TestCreditMemo::administratorAuthorisesTheCredit()
{
    // The refused pass has to come first: it must leave the full 800, so that the authorised pass
    // still finds the exam uncredited and brings the total to 350. No row is selected, so the line
    // credited is the one the window starts on.
    for (const bool authorised : { false, true }) {
        WindowFixture::requireAdministrator(*m_db, authorised);
        auto w = open(QStringLiteral("C950X"));
        w->cmdSave_Click();
        QCOMPARE(charged(), authorised ? 350.0 : 450.0 + 350);
    }
    const Rows audit
        = c().query(QStringLiteral("SELECT EmployeeID, Activity FROM BUILD_FILE.tbBuildUserUpdateLog "
                                   "WHERE Activity LIKE 'CREDIT MEMO%'"));
    // A single row after both passes shows that the refused one logged nothing. It carries
    // ADMIN01, who authorised the credit, and not CLERK01, who is logged in.
    QCOMPARE(audit.count(), 1);
    QCOMPARE(audit.text(0, u"EmployeeID"), QStringLiteral("ADMIN01"));
    QVERIFY(audit.text(0, u"Activity").startsWith(QStringLiteral("CREDIT MEMO; IDNUM:O24-0011BCSNO.:C950X")));
}

void TestCreditMemo::printsMemoOrRefundSlip()
{
    G().gCompanyName = QStringLiteral("Saint Luke General Hospital");
    G().gCompanyAddress = QStringLiteral("1 Main Street, Quezon City");
    for (const char *file : { "CreditMemo.rpt", "RefundSlip.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    QStringList captions;
    QStringList pages;
    QList<ReportDocument> docs;
    // Stands in for the user at the report viewer: while the viewer is open it renders the current
    // report and joins the text of its pages. The entry is added even without a report, so
    // captions and pages keep the same length.
    Ui::setModalResponder([&](QDialog *dialog) {
        if (auto *window = qobject_cast<frmReport *>(dialog)) {
            captions << window->windowTitle();
            QString text;
            if (gCurrentReport) {
                docs << gCurrentReport->render(c());
                for (int i = 0; i < docs.last().pageCount(); ++i)
                    text += docs.last().pageText(i);
            }
            pages << text;
        }
        return int(QDialog::Rejected);
    });
    auto w = open(QStringLiteral("C950X"));
    WindowFixture::child<QLineEdit>(*w, QStringLiteral("txtRemarks"))
        ->setText(QStringLiteral("patient's refund"));
    w->cmdPrint_Click();
    // optType(1) switches the same window from memo to refund slip. Both viewers are titled
    // "Credit Memo", so the two are told apart by the page text alone.
    WindowFixture::child<QRadioButton>(*w, QStringLiteral("optType(1)"))->setChecked(true);
    w->cmdPrint_Click();
    QCOMPARE(captions, (QStringList { "Credit Memo", "Credit Memo" }));
    QCOMPARE(pages.size(), 2);
    for (const char *expected : { "Saint Luke General Hospital", "CREDIT MEMO", "XR-CHEST", "450.00", "C950X",
             "Remarks: patient's refund", "AMOUNT CREDITED" })
        QVERIFY2(
            pages.at(0).contains(QLatin1String(expected)), qPrintable(expected + (" in " + pages.at(0))));
    for (const char *expected : { "REFUND SLIP", "XR-CHEST", "AMOUNT TO REFUND" })
        QVERIFY2(
            pages.at(1).contains(QLatin1String(expected)), qPrintable(expected + (" in " + pages.at(1))));

    // Long remarks wrap within the page, growing downwards.
    WindowFixture::child<QRadioButton>(*w, QStringLiteral("optType(0)"))->setChecked(true);
    // The sentence has 56 characters, so six copies give 336, too many for one line of the page.
    WindowFixture::child<QLineEdit>(*w, QStringLiteral("txtRemarks"))
        ->setText(QStringLiteral("credited because the exam was repeated on the same day; ").repeated(6));
    w->cmdPrint_Click();
    QCOMPARE(docs.size(), 3);
    const ReportOp *remarks = nullptr;
    // Looks for the remarks by their text among the drawing operations of the first page. The
    // pointer refers into docs, which must not change before the checks below are done.
    for (const ReportOp &op : docs.last().pages.first().ops)
        if (op.document && op.document->toPlainText().startsWith(QLatin1String("Remarks:")))
            remarks = &op;
    QVERIFY(remarks);
    // A box taller than 2.5 font sizes has grown beyond a single line, and a right edge within the
    // page width shows that the text wrapped instead of running off the paper.
    QVERIFY(remarks->rect.height() > 2.5 * remarks->document->defaultFont().pixelSize());
    QVERIFY(remarks->rect.right() <= docs.last().pageSizeDots().width());
}

// A memo whose printer fails after its queue took it is told while the memo window is still open,
// named by its charge slip, its line's request and the patient's hospital number.
void TestCreditMemo::aFailedPrintIsToldWhileTheMemoIsOpen()
{
    REQUIRE_TEST_PRINT_SERVICE();
    PrintService::TestQueues queues;
    const QString queue = QStringLiteral("MemoDesk");
    QVERIFY(queues.add(queue));
    // The queue is added first and its printer broken afterwards, so the job is accepted and fails
    // only later. That is the path under test, as opposed to a print refused at once.
    QVERIFY(queues.breakPrinter(queue));
    ReportFixture::installShipped(QStringLiteral("CreditMemo.rpt"));
    Ui::setModalResponder([](QDialog *dialog) {
        if (auto *viewer = qobject_cast<frmReport *>(dialog))
            viewer->cmdPrint_Click();
        return int(QDialog::Rejected);
    });
    auto w = open(QStringLiteral("C950X"));
    // Really shown, unlike in the other tests, because the check on isVisible() further down needs
    // it.
    w->show();
    // The request number is the first print parameter of the selected line. It is read from the
    // window because the database assigns it, and the message must quote the same number.
    const QString request = w->printParameters(QStringLiteral("Credit Memo")).value(0).toString();
    QVERIFY(!request.isEmpty());
    w->cmdPrint_Click();
    // The failure is reported some time after cmdPrint_Click() has returned, so the test keeps
    // events running for up to 30 seconds until the message arrives.
    QTRY_COMPARE_WITH_TIMEOUT(said().size(), 1, 30000);
    QVERIFY(w->isVisible());
    const QStringList kept
        = QDir(ReportPrinter::spoolFolder()).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    QCOMPARE(kept.size(), 1);
    // The three values are filled in by one arg() call, which replaces them in a single pass;
    // chained calls could mistake a percent sign in a folder name for a placeholder.
    QCOMPARE(said().at(0),
        QStringLiteral(
            "The printer MemoDesk stopped before it printed the report \"Credit Memo\" of charge slip "
            "C950X, request %1, hospital number 0000202 (the printer in %2 is not there), and it was "
            "taken out of its queue. The report has been saved as %3.")
            .arg(request, queues.folderOf(queue),
                QDir::toNativeSeparators(QDir(ReportPrinter::spoolFolder()).filePath(kept.first()))));
}

void TestCreditMemo::printsEachLineAsTheGridShowsIt_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("amount");
    // Row counts from 1 as in the crediting test. The amount is the text printed for the line: 350
    // becomes "350.00" and 95.5 becomes "95.50".
    QTest::newRow("doctor's fee") << 2 << "PROF. FEE: DR. AQUINO, ROSA"
                                  << "350.00";
    QTest::newRow("supply") << 3 << "IOHEXOL 350MG/ML 50ML"
                            << "95.50";
}

// A line named from the master files reaches the printed page, read back from its PDF, by the name
// the grid shows it under: a doctor's fee by its doctor's name, not by its code twice.
void TestCreditMemo::printsEachLineAsTheGridShowsIt()
{
    QFETCH(int, row);
    QFETCH(QString, shown);
    QFETCH(QString, amount);
    // Deleting first lets the insert succeed whether or not the doctor is already on file, and
    // gives the grid a known name to build "PROF. FEE: DR. AQUINO, ROSA" from.
    c().execute(QStringLiteral("DELETE FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = 'D0003'"));
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                               "('D0003', 'AQUINO', 'ROSA')"));
    ReportFixture::installShipped(QStringLiteral("CreditMemo.rpt"));
    Ui::setModalResponder([](QDialog *dialog) {
        if (auto *viewer = qobject_cast<frmReport *>(dialog))
            viewer->cmdPrint_Click();
        return int(QDialog::Rejected);
    });
    // Must exist before cmdPrint_Click(), since it has to catch the PDF that the viewer callback
    // sends to print.
    const ReportFixture::PdfRecorder printer(m_db->folder());
    auto w = open(QStringLiteral("C950X"));
    auto *grid = WindowFixture::child<QTableWidget>(*w, QStringLiteral("grdExams"));
    grid->setCurrentCell(row - 1, 2);
    QCOMPARE(grid->item(row - 1, 3)->text(), shown);
    w->cmdPrint_Click();
    QCOMPARE(said(), QStringList());
    QCOMPARE(printer.texts().size(), 1);
    const QString code = grid->item(row - 1, 2)->text();
    QString missing;
    // The amount is expected twice, once on the line and once after "AMOUNT CREDITED", because the
    // memo covers a single line. On failure the text in missing becomes the test's message.
    QVERIFY2(ReportFixture::containsInOrder(
                 printer.texts().first(), { code, shown, amount, "AMOUNT CREDITED", amount }, &missing),
        qPrintable(missing));
    // For the fee this looks for "D0003 D0003", which would appear if the code were printed where
    // the name belongs.
    QVERIFY2(!printer.texts().first().contains(code + QLatin1Char(' ') + code),
        qPrintable(printer.texts().first()));
}

// A doctor's fee charged in March and credited today: the adjustment report lists it on the
// day of the memo, under the doctor's name, and not in the month it was charged.
void TestCreditMemo::adjustmentReportShowsTheMemo()
{
    ReportFixture::installShipped(QStringLiteral("CancellationReport.rpt"));
    // The second template lies in a subfolder of the reports folder, which has to exist before the
    // file is installed there.
    QDir().mkpath(QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("shapes")));
    ReportFixture::installShipped(QStringLiteral("shapes/Patients.rpt"));
    // Requests and charges are both moved back to March 5, so the charge date and the memo date
    // lie far apart and the report can be seen to use the latter.
    for (const char *table : { "RADIOLOGY.tbRadiologyRequests", "BILLING.tbBillCharges" })
        c().execute(QStringLiteral("UPDATE %1 SET TransDate = '2024-03-05 08:30:00' WHERE RefNum = 'C950X'")
                        .arg(QLatin1String(table)));
    auto w = open(QStringLiteral("C950X"));
    WindowFixture::child<QTableWidget>(*w, QStringLiteral("grdExams"))->setCurrentCell(1, 2);
    w->cmdSave_Click();
    QCOMPARE(said(), QStringList { "Charge slip cancellation completed." });
    // The day is taken from the reversal itself, not from the clock, so a run across midnight
    // cannot upset the test. Only the first 19 characters are parsed, the length of "2024-03-05
    // 08:30:00", which drops anything after the seconds.
    const QDate memo = QDateTime::fromString(c().scalar(QStringLiteral("SELECT MAX(TransDate) FROM "
                                                                       "BILLING.tbBillCharges WHERE "
                                                                       "ReversalOf IS NOT NULL"))
                                                 .toString()
                                                 .left(19),
        Qt::ISODate)
                           .date();
    QVERIFY(memo.isValid());
    c().execute(QStringLiteral("DELETE FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = 'D0003'"));
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                               "('D0003', 'Aquino', 'Rosa')"));
    const QString doctor = QStringLiteral("Aquino, Rosa");
    // Renders the report for a range of dates and returns the text of its pages. The parameters
    // are set by position, so the order of the list must match that of the template: both dates,
    // company name and address, an empty text, and the department's revenue.
    const auto adjustments = [this](const QDate &from, const QDate &to) {
        auto report = Report::open(ReportFiles::templatePath(QStringLiteral("CancellationReport.rpt")));
        const QVariantList values { from, to, QStringLiteral("Saint Luke General Hospital"),
            QStringLiteral("1 Main Street"), QString(), G().gRevenueID };
        for (int i = 0; i < values.size(); ++i)
            report->ParameterFields()[i].AddCurrentValue(values.at(i));
        const ReportDocument doc = report->render(c());
        QString text;
        for (int i = 0; i < doc.pageCount(); ++i)
            text += doc.pageText(i) + QLatin1Char('\n');
        return text;
    };
    // One day on either side of the memo keeps it clear of the edges of the range.
    const QString today = adjustments(memo.addDays(-1), memo.addDays(1));
    for (const QString &expected : { memo.toString(QStringLiteral("MM/dd/yyyy")), QStringLiteral("C950X"),
             doctor + QStringLiteral(" (doctor's fee)") })
        QVERIFY2(today.contains(expected), qPrintable(expected + QStringLiteral(" in ") + today));
    // The original charge date must not be printed either, which would show the line listed by its
    // charge. The last check asks for March 2024 and expects no record at all.
    QVERIFY(!today.contains(QStringLiteral("03/05/2024")));
    QVERIFY(adjustments(QDate(2024, 3, 1), QDate(2024, 3, 31)).contains(QStringLiteral("no records")));
}

QTEST_MAIN(TestCreditMemo)
#include "tst_creditmemo.moc"
