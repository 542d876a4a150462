#include "PrintService.h"
#include "ReportFixture.h"
#include "TestDb.h"

#include "ActivityLog.h"
#include "Departments.h"
#include "Globals.h"
#include "ReportViewer.h"
#include "frmReport.h"

using namespace ReportFixture;
using PrintService::KeptJob;
using PrintService::TestQueues;

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;

// A form of that paper with a text at each edge of its printable area, 10 mm in, the way the
// forms draw their first and last columns and their page footer.
ReportDocument edgeForm(QPageSize::PageSizeId paper, QPageLayout::Orientation orientation)
{
    ReportDocument doc;
    doc.title = QStringLiteral("Edges");
    doc.layout = QPageLayout(QPageSize(paper), orientation, QMarginsF());
    const QSizeF page = doc.pageSizeDots();
    const double mm = ReportDocument::DotsPerMm;
    const auto text = [&](const QString &words, double left, double top, int flags) {
        ReportOp op;
        op.rect = QRectF(left, top, 60 * mm, 8 * mm);
        op.font.setPixelSize(int(4 * mm));
        op.flags = flags;
        op.text = words;
        return op;
    };
    doc.pages.append(ReportPage { {
        text(QStringLiteral("FIRSTCOLUMN"), 10 * mm, 10 * mm, Qt::AlignLeft),
        text(QStringLiteral("LASTCOLUMN"), page.width() - 70 * mm, 10 * mm, Qt::AlignRight),
        text(QStringLiteral("Page 1 of 1"), page.width() - 70 * mm, page.height() - 18 * mm, Qt::AlignRight),
    } });
    return doc;
}

// The section's logbook as the program lays it out: landscape A4, its last column "Result".
ReportDocument logbook()
{
    installShipped(QStringLiteral("LogbookReport.rpt"));
    installShipped(QStringLiteral("shapes/Patients.rpt"));
    const auto report = Report::open(ReportFiles::templatePath(QStringLiteral("LogbookReport.rpt")));
    const QVariantList values { QDate(2026, 3, 1), QDate(2026, 3, 31), QStringLiteral("XR"),
        QStringLiteral("General Hospital"), QStringLiteral("1 Main Street"), QString(), QString(),
        QString() };
    for (int i = 0; i < report->ParameterFields().size(); ++i)
        report->ParameterFields()[i].AddCurrentValue(values.value(i));
    return report->render(CurrentConnection());
}

// The words of the page with their boxes, in points on the sheet as it comes out of the printer.
QList<std::pair<QString, QRectF>> words(const Poppler::Page &page)
{
    QList<std::pair<QString, QRectF>> out;
    for (const std::unique_ptr<Poppler::TextBox> &box : page.textList())
        out.append({ box->text(), box->boundingBox() });
    return out;
}

QStringList spooled(const QString &folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
}

} // namespace

class TestPrintQueue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesArriveOnTheirPaperAndWhole_data();
    void pagesArriveOnTheirPaperAndWhole();
    void paperThePrinterCannotTakeIsTold();
    void aResultIsReleasedOnlyWhenTheQueueTookItsPage_data();
    void aResultIsReleasedOnlyWhenTheQueueTookItsPage();
    void thePrinterUsedWithoutADefaultIsNamed();

private:
    QString spoolFolder() const { return QDir(m_db->folder()).filePath(QStringLiteral("spool")); }

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestQueues> m_queues;
};

void TestPrintQueue::init()
{
    REQUIRE_TEST_PRINT_SERVICE();
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("RAD01")));
    m_db->recordMessages();
    m_queues = std::make_unique<TestQueues>();
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("SpoolFolder"), spoolFolder());
}

void TestPrintQueue::cleanup()
{
    m_queues.reset();
    m_db.reset();
}

void TestPrintQueue::pagesArriveOnTheirPaperAndWhole_data()
{
    QTest::addColumn<QString>("form"); // "logbook", else the edges form
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("media");
    QTest::addColumn<QStringList>("edges"); // the words at the edges of the page, last column included
    const QStringList edges { "FIRSTCOLUMN", "LASTCOLUMN", "Page 1 of 1" };
    QTest::newRow("the logbook, A4 landscape")
        << "logbook" << int(QPageSize::A4) << true << "iso_a4_210x297mm"
        << QStringList { "Logbook Report", "Result", "Page 1 of 1" };
    QTest::newRow("a form, A4 portrait") << "" << int(QPageSize::A4) << false << "iso_a4_210x297mm" << edges;
    QTest::newRow("a slip, A5 landscape") << "" << int(QPageSize::A5) << true << "iso_a5_148x210mm" << edges;
    QTest::newRow("a slip, A5 portrait") << "" << int(QPageSize::A5) << false << "iso_a5_148x210mm" << edges;
}

// Each page reaches the printer on its form's paper, in its orientation, with every column: the
// printer's default paper is Letter and it cannot print to the sheet's edges.
void TestPrintQueue::pagesArriveOnTheirPaperAndWhole()
{
    QFETCH(QString, form);
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(QString, media);
    QFETCH(QStringList, edges);
    QVERIFY(m_queues->add(QStringLiteral("WardLaser")));
    const ReportDocument doc = form == QLatin1String("logbook")
        ? logbook()
        : edgeForm(QPageSize::PageSizeId(paper), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QCOMPARE(doc.layout.orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    QVERIFY(ReportPrinter::PrintOut(doc, 2));
    QCOMPARE(m_db->messageTexts(), QStringList());
    QVERIFY(spooled(spoolFolder()).isEmpty());
    const QList<KeptJob> jobs = m_queues->jobs(QStringLiteral("WardLaser"));
    QCOMPARE(jobs.size(), 1);
    const QStringList options = jobs.at(0).options.split(QLatin1Char('\n'));
    QVERIFY2(options.contains(QStringLiteral("media=") + media), qPrintable(jobs.at(0).options));
    QVERIFY2(options.contains(QStringLiteral("copies=2")), qPrintable(jobs.at(0).options));
    QVERIFY(jobs.at(0).pdf);
    QCOMPARE(jobs.at(0).pdf->numPages(), 2 * doc.pageCount());

    // The sheet is the paper, fed as it always is (its short side first); a landscape page lies
    // across it, its lines running along the sheet's long side.
    const std::unique_ptr<Poppler::Page> page = jobs.at(0).pdf->page(0);
    const QSizeF sheet = page->pageSizeF();
    const QSizeF mm = QPageSize(QPageSize::PageSizeId(paper)).size(QPageSize::Millimeter);
    QVERIFY2(qAbs(qMin(sheet.width(), sheet.height()) - mm.width() * PointsPerMm) < 2
            && qAbs(qMax(sheet.width(), sheet.height()) - mm.height() * PointsPerMm) < 2,
        qPrintable(QStringLiteral("%1 x %2 pt").arg(sheet.width()).arg(sheet.height())));
    const QRectF whole(QPointF(0, 0), sheet);
    const auto found = words(*page);
    for (const QString &edge : edges) {
        const QString first = edge.section(QLatin1Char(' '), 0, 0);
        const auto at
            = std::find_if(found.begin(), found.end(), [&](const auto &w) { return w.first == first; });
        QVERIFY2(at != found.end(), qPrintable(first + QStringLiteral(" is not on the page")));
        QVERIFY2(whole.contains(at->second), qPrintable(first + QStringLiteral(" lies off the sheet")));
        const bool alongLongSide
            = (at->second.width() > at->second.height()) == (sheet.width() > sheet.height());
        QVERIFY2(alongLongSide == landscape, qPrintable(first + QStringLiteral(" runs the wrong way")));
    }
}

// A page laid out on paper the printer has not got is not printed on other paper: the user is told
// and the page is kept in the spool folder.
void TestPrintQueue::paperThePrinterCannotTakeIsTold()
{
    QVERIFY(m_queues->add(QStringLiteral("WardLaser")));
    QVERIFY(!ReportPrinter::PrintOut(edgeForm(QPageSize::A3, QPageLayout::Portrait), 1));
    const QStringList files = spooled(spoolFolder());
    QCOMPARE(files.size(), 1);
    QCOMPARE(m_db->messageTexts(),
        QStringList {
            QStringLiteral("The printer WardLaser cannot take A3 paper, on which this report is laid "
                           "out. The report has been saved as ")
            + QDir::toNativeSeparators(QDir(spoolFolder()).filePath(files.first())) + QLatin1Char('.') });
    QCOMPARE(m_db->messages().at(0).style, int(Ui::Exclamation));
    QVERIFY(m_queues->jobs(QStringLiteral("WardLaser"), 0).isEmpty());
}

void TestPrintQueue::aResultIsReleasedOnlyWhenTheQueueTookItsPage_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("told"); // before the spool file's words
    QTest::newRow("the queue takes the page") << "takes"
                                              << "";
    QTest::newRow("the queue refuses jobs")
        << "refuses"
        << "The printer WardLaser takes no jobs now (Tray 2 is jammed): the report was not printed.";
    QTest::newRow("the queue is stopped")
        << "stopped"
        << "The printer WardLaser is stopped (toner empty): the report was not printed.";
    QTest::newRow("the printer fails under the job")
        << "breaks"
        << "The printer WardLaser stopped before it printed the report (the printer in %1 is not there), and "
           "the report was taken out of its queue.";
}

// The viewer's Print of a verified result through a real queue: a page a running printer took
// releases it. One the queue refused, or that waits in a stopped queue, is told with the reason in
// the program's words, kept in the spool folder, and releases nothing; no job is left to print
// unseen once the queue runs again.
void TestPrintQueue::aResultIsReleasedOnlyWhenTheQueueTookItsPage()
{
    QFETCH(QString, queue);
    QFETCH(QString, told);
    if (queue == QLatin1String("breaks"))
        told = told.arg(m_queues->folderOf(QStringLiteral("WardLaser")));
    const SqlConnection &c = CurrentConnection();
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, VerifyByID, "
                             "isReleased) VALUES (123, 'XR', '456', 'RAD01', '0')"));
    const QString printer = QStringLiteral("WardLaser");
    QVERIFY(m_queues->add(printer));
    if (queue == QLatin1String("refuses"))
        QVERIFY(m_queues->reject(printer, QStringLiteral("Tray 2 is jammed")));
    if (queue == QLatin1String("stopped"))
        QVERIFY(m_queues->stop(printer, QStringLiteral("toner empty")));
    if (queue == QLatin1String("breaks"))
        QVERIFY(m_queues->breakPrinter(printer));
    frmReport w;
    w.TypeReport = QStringLiteral("PRINTRESULT");
    w.Form_Load();
    w.crvReport()->setDocument(edgeForm(QPageSize::A4, QPageLayout::Portrait));
    w.Requestnum = QStringLiteral("123");
    w.HospNum = QStringLiteral("456");
    w.REsultTable = QStringLiteral("tbXRResult");
    w.UserID = QStringLiteral("RAD01");
    w.Form = QStringLiteral("XRAY");
    w.IdNum = QStringLiteral("789");
    w.cmdPrint_Click();

    const QString released
        = c.scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = 123"))
              .toString();
    const int audits = c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE "
                                               "Activity LIKE 'RELEASED VERIFIED RESULT{123}%'"))
                           .toInt();
    const QStringList files = spooled(spoolFolder());
    if (told.isEmpty()) {
        QCOMPARE(m_db->messageTexts(), QStringList());
        QCOMPARE(m_queues->jobs(printer).size(), 1);
        QCOMPARE(released, QStringLiteral("1"));
        QCOMPARE(audits, 1);
        QVERIFY(files.isEmpty());
        return;
    }
    QCOMPARE(files.size(), 1);
    QCOMPARE(m_db->messageTexts(),
        QStringList { told + QStringLiteral(" The report has been saved as ")
            + QDir::toNativeSeparators(QDir(spoolFolder()).filePath(files.first())) + QLatin1Char('.') });
    QCOMPARE(m_db->messages().at(0).style, int(Ui::Exclamation));
    QCOMPARE(released, QStringLiteral("0"));
    QCOMPARE(audits, 0);
    QCOMPARE(m_queues->waiting(printer), 0);
    QVERIFY(m_queues->jobs(printer, 0).isEmpty());
}

// Without a default printer the page goes to the one there is, and the user is told which; with
// none, it is kept in the spool folder.
void TestPrintQueue::thePrinterUsedWithoutADefaultIsNamed()
{
    QVERIFY(!ReportPrinter::PrintOut(edgeForm(QPageSize::A4, QPageLayout::Portrait), 1));
    QCOMPARE(spooled(spoolFolder()).size(), 1);
    QCOMPARE(m_db->messageTexts(),
        QStringList {
            QStringLiteral("No printer is installed on this workstation. The report has been saved as ")
            + QDir::toNativeSeparators(QDir(spoolFolder()).filePath(spooled(spoolFolder()).first()))
            + QLatin1Char('.') });

    QVERIFY(m_queues->add(QStringLiteral("FrontDesk"), false));
    QVERIFY(ReportPrinter::PrintOut(edgeForm(QPageSize::A4, QPageLayout::Portrait), 1));
    QCOMPARE(m_db->messageTexts().last(),
        QStringLiteral("This workstation has no default printer: the report was printed on FrontDesk."));
    QCOMPARE(m_queues->jobs(QStringLiteral("FrontDesk")).size(), 1);
}

QTEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
