#include "PrintService.h"
#include "ReportFixture.h"
#include "TestDb.h"

#include "ActivityLog.h"
#include "Departments.h"
#include "Globals.h"
#include "HeldRow.h"
#include "PrintJobs.h"
#include "ReportViewer.h"
#include "frmReport.h"

#include <QScopeGuard>
#include <QTimer>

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

QString released()
{
    return CurrentConnection()
        .scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = 123"))
        .toString();
}

int releaseAudits()
{
    return CurrentConnection()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity LIKE "
                               "'RELEASED VERIFIED RESULT{123}%'"))
        .toInt();
}

// The pages of the log-in at work still followed, as named.
QStringList inPrint()
{
    QStringList named;
    for (const PrintJobs::Job &job : PrintJobs::followed(ReportPrinter::logInAtWork()))
        named << job.named;
    return named;
}

void setServiceWait(int seconds)
{
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("PrintServiceWait"), QString::number(seconds));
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
    void theReleaseFollowsThePage_data();
    void theReleaseFollowsThePage();
    void aSilentServiceLeavesThePageUndecided_data();
    void aSilentServiceLeavesThePageUndecided();
    void aFailedReprintLeavesTheReleaseAsItWas();
    void aRowHeldElsewhereLeavesTheMarkToTheNextPrint();
    void aPrintsEndIsToldAtAFreeMoment_data();
    void aPrintsEndIsToldAtAFreeMoment();
    void anotherWorkstationsVerificationMeanwhileIsTold_data();
    void anotherWorkstationsVerificationMeanwhileIsTold();
    void thePrinterUsedWithoutADefaultIsNamed();
    void aDraftOrPreviewIsNamedByItsRequest_data();
    void aDraftOrPreviewIsNamedByItsRequest();

private:
    QString spoolFolder() const { return QDir(m_db->folder()).filePath(QStringLiteral("spool")); }
    // The verified result 123's window, ready to print it.
    std::unique_ptr<frmReport> resultWindow() const;
    // The same window, its print pressed into `queue`, which holds the page: null when it does not.
    std::unique_ptr<frmReport> printHeld(const QString &queue) const;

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

std::unique_ptr<frmReport> TestPrintQueue::resultWindow() const
{
    CurrentConnection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, "
                       "VerifyByID, Interpretation, isReleased) VALUES (123, 'XR', '456', "
                       "'RAD01', 'No acute findings', '0')"));
    return xrayResultWindow(QStringLiteral("PRINTRESULT"), edgeForm(QPageSize::A4, QPageLayout::Portrait));
}

std::unique_ptr<frmReport> TestPrintQueue::printHeld(const QString &queue) const
{
    if (!m_queues->add(queue) || !m_queues->hold(queue))
        return nullptr;
    auto w = resultWindow();
    w->cmdPrint_Click();
    if (!QTest::qWaitFor([&] { return m_queues->inHand(queue) == 1; }, 30000))
        return nullptr;
    return w;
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
    QTRY_VERIFY_WITH_TIMEOUT(spooled(spoolFolder()).isEmpty(), 30000);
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

void TestPrintQueue::theReleaseFollowsThePage_data()
{
    QTest::addColumn<QString>("printer");
    // What the user is told, at the press or later: %1 the printer's folder, %2 the spool file. Empty:
    // nothing.
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("left"); // jobs left in the queue once the page's job ended
    QTest::addColumn<int>("comesOut"); // pages that come out once the queue runs again
    const QString saved = QStringLiteral(" The report has been saved as %2. The result is not released.");
    const QString taken
        = QStringLiteral(
              "The printer WardLaser stopped before it printed the report \"Edges\" of request 123, "
              "hospital number 456 (%1), "
              "and it was taken out of its queue.")
        + saved;
    QTest::newRow("prints at once") << ""
                                    << "" << 0 << 1;
    QTest::newRow("takes 8 s") << "slow"
                               << "" << 0 << 1;
    QTest::newRow("refuses jobs")
        << "refuses"
        << "The printer WardLaser takes no jobs now (Tray 2 is jammed): the report was not printed." + saved
        << 0 << 0;
    QTest::newRow("stopped") << "stopped"
                             << "The printer WardLaser is stopped (toner empty): the report was not printed."
            + saved << 0 << 0;
    QTest::newRow("fails at once") << "breaks" << taken.arg(QStringLiteral("the printer in %1 is not there"))
                                   << 0 << 0;
    QTest::newRow("fails after longer than the service's wait")
        << "failsLate" << taken.arg(QStringLiteral("the printer in %1 stopped answering")) << 0 << 0;
    QTest::newRow("behind another job, then the queue stopped")
        << "behind" << taken.arg(QStringLiteral("its queue was stopped")) << 1 << 1;
    QTest::newRow("held for release at the printer")
        << "held"
        << "The report \"Edges\" of request 123, hospital number 456 waits in the queue of the printer "
           "WardLaser until it is released at the "
           "printer. "
           "The result is marked released once the page has printed."
        << 0 << 1;
}

// The viewer's Print of a verified result through a real queue returns once the queue holds the
// page, whatever its printer then does. The result is released, with its audit row, once the
// printer has the page whole, and its spool copy goes. A page that did not print is told with the
// reason in the program's words, kept in the spool folder, and releases nothing; its job is taken
// out of the queue, so that nothing prints unseen once the queue runs again.
void TestPrintQueue::theReleaseFollowsThePage()
{
    QFETCH(QString, printer);
    QFETCH(QString, told);
    QFETCH(int, left);
    QFETCH(int, comesOut);
    const QString queue = QStringLiteral("WardLaser");
    QVERIFY(m_queues->add(queue, true, {},
        printer == QLatin1String("held") ? QStringList { QStringLiteral("job-hold-until-default=indefinite") }
                                         : QStringList()));
    if (printer == QLatin1String("refuses"))
        QVERIFY(m_queues->reject(queue, QStringLiteral("Tray 2 is jammed")));
    if (printer == QLatin1String("stopped"))
        QVERIFY(m_queues->stop(queue, QStringLiteral("toner empty")));
    if (printer == QLatin1String("breaks"))
        QVERIFY(m_queues->breakPrinter(queue));
    if (printer == QLatin1String("slow"))
        QVERIFY(m_queues->takeTime(queue, 8));
    if (printer == QLatin1String("failsLate"))
        setServiceWait(2);
    if (printer == QLatin1String("failsLate"))
        QVERIFY(m_queues->failAfter(queue, 4));
    if (printer == QLatin1String("behind"))
        QVERIFY(m_queues->hold(queue));
    if (printer == QLatin1String("behind")) {
        QVERIFY(m_queues->printOther(queue, QStringLiteral("Another program's page")));
        QTRY_COMPARE_WITH_TIMEOUT(m_queues->inHand(queue), 1, 30000);
    }
    auto w = resultWindow();
    w->cmdPrint_Click();
    // The press returned with nothing marked; a printer that takes its time still has the page.
    QCOMPARE(released(), QStringLiteral("0"));
    QCOMPARE(releaseAudits(), 0);
    if (printer == QLatin1String("slow")) {
        QTRY_COMPARE_WITH_TIMEOUT(m_queues->inHand(queue), 1, 30000);
        QVERIFY(m_queues->jobs(queue, 0).isEmpty());
        QCOMPARE(released(), QStringLiteral("0"));
        QCOMPARE(inPrint(), QStringList { QStringLiteral("\"Edges\" of request 123, hospital number 456") });
    }
    if (printer == QLatin1String("behind"))
        QVERIFY(m_queues->stop(queue, QString()));

    const auto expected = [&] {
        if (told.isEmpty())
            return QStringList();
        const QStringList files = spooled(spoolFolder());
        QString text = told;
        text.replace(QStringLiteral("%1"), m_queues->folderOf(queue))
            .replace(QStringLiteral("%2"),
                files.isEmpty() ? QString()
                                : QDir::toNativeSeparators(QDir(spoolFolder()).filePath(files.first())));
        return QStringList { text };
    };
    const bool printed = comesOut > left;
    if (printed && printer != QLatin1String("held")) {
        QTRY_COMPARE_WITH_TIMEOUT(released(), QStringLiteral("1"), 30000);
        QCOMPARE(m_queues->jobs(queue).size(), 1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_db->messages().isEmpty() || told.isEmpty(), 30000);
    QCOMPARE(m_db->messageTexts(), expected());
    if (printer == QLatin1String("held")) {
        QCOMPARE(m_db->messages().at(0).style, int(Ui::Information));
        QCOMPARE(m_queues->waiting(queue), 1);
        QCOMPARE(released(), QStringLiteral("0"));
        QCOMPARE(spooled(spoolFolder()).size(), 1);
        QVERIFY(m_queues->releaseAll(queue));
        QTRY_COMPARE_WITH_TIMEOUT(released(), QStringLiteral("1"), 30000);
        QCOMPARE(m_db->messageTexts(), expected());
    } else if (!printed) {
        QCOMPARE(m_db->messages().at(0).style, int(Ui::Exclamation));
    }
    QCOMPARE(releaseAudits(), printed ? 1 : 0);
    QCOMPARE(released(), printed ? QStringLiteral("1") : QStringLiteral("0"));
    QTRY_COMPARE_WITH_TIMEOUT(spooled(spoolFolder()).size(), printed ? 0 : 1, 30000);
    QCOMPARE(m_queues->waiting(queue), left);
    QVERIFY(inPrint().isEmpty());

    // The queue runs again: only what was left in it comes out.
    for (const QString &file :
        { QStringLiteral("FAIL"), QStringLiteral("FAIL_AFTER"), QStringLiteral("HOLD") })
        QFile::remove(QDir(m_queues->folderOf(queue)).filePath(file));
    QVERIFY(m_queues->start(queue));
    QTRY_COMPARE_WITH_TIMEOUT(m_queues->waiting(queue), 0, 30000);
    const QList<KeptJob> out = m_queues->jobs(queue, comesOut);
    QCOMPARE(out.size(), comesOut);
    if (printer == QLatin1String("behind"))
        QVERIFY2(out.at(0).options.contains(QStringLiteral("title=Another program's page")),
            qPrintable(out.at(0).options));
    QCOMPARE(releaseAudits(), printed ? 1 : 0);
}

void TestPrintQueue::aSilentServiceLeavesThePageUndecided_data()
{
    QTest::addColumn<QString>("silence"); // "stopped" (ended, started again) or "paused" (answers nothing)
    QTest::addColumn<int>("wait"); // the workstation's wait for the service, in seconds
    QTest::addColumn<bool>("prints"); // else the queue is stopped under the job once the service answers
    // What the user is told, in order: %1 the print service, %2 the spool file, %3 the job.
    QTest::addColumn<QStringList>("told");
    const QString page = QStringLiteral("the report \"Edges\" of request 123, hospital number 456");
    const QString mayPrint = QStringLiteral(" It does not tell what became of ") + page
        + QStringLiteral(
            ", job %3 on the printer WardLaser: the page may still print. It is looked for until "
            "the print service answers again. The report has been saved as %2. The result is "
            "marked released once the page has printed.");
    const QString printedLate = QStringLiteral("The print service answers again: ") + page
        + QStringLiteral(
            " was printed on the printer WardLaser after all, and its copy saved as %2 was removed.");
    const QString noService = QStringLiteral("No print service answers on this workstation.");
    const QString noAnswer = QStringLiteral("The print service at %1 did not answer within 2 seconds.");
    QTest::newRow("stopped within the wait, then printed") << "stopped" << 30 << true << QStringList();
    QTest::newRow("stopped past the wait, then printed")
        << "stopped" << 2 << true << QStringList { noService + mayPrint, printedLate };
    QTest::newRow("paused past the wait, then printed")
        << "paused" << 2 << true << QStringList { noAnswer + mayPrint, printedLate };
    QTest::newRow("paused past the wait, then its queue stopped")
        << "paused" << 2 << false
        << QStringList { noAnswer + mayPrint,
               QStringLiteral("The printer WardLaser stopped before it printed ") + page
                   + QStringLiteral(
                       " (its queue was stopped), and it was taken out of its queue. The report has "
                       "been saved as %2. The result is not released.") };
}

// The print service ends or stops answering while the printer has the page: its end is unknown, so
// nothing is told not printed. Silent past the workstation's wait, the user hears that the page may
// still print, and it is kept in the spool folder. Once the service answers again, the job's record
// decides: the page that printed is marked released once; one that stopped is taken out of its queue
// before it is told not printed, and never prints.
void TestPrintQueue::aSilentServiceLeavesThePageUndecided()
{
    QFETCH(QString, silence);
    QFETCH(int, wait);
    QFETCH(bool, prints);
    QFETCH(QStringList, told);
    auto own = std::make_unique<PrintService::OwnPrintService>();
    QVERIFY(!own->socket().isEmpty());
    m_queues = std::make_unique<TestQueues>(own->socket());
    const auto stopService = qScopeGuard([&] {
        m_queues.reset();
        own.reset();
    });
    setServiceWait(wait);
    const QString queue = QStringLiteral("WardLaser");
    auto w = printHeld(queue);
    QVERIFY(w);
    const QList<int> jobs = m_queues->jobIds(queue);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(spooled(spoolFolder()).size(), 1);
    const QString spoolFile
        = QDir::toNativeSeparators(QDir(spoolFolder()).filePath(spooled(spoolFolder()).first()));
    QStringList expected;
    for (const QString &text : std::as_const(told))
        expected << QString(text)
                        .replace(QStringLiteral("%1"), own->socket())
                        .replace(QStringLiteral("%2"), spoolFile)
                        .replace(QStringLiteral("%3"), QString::number(jobs.first()));

    const int looks = PrintJobs::looksSoFar();
    QVERIFY(silence == QLatin1String("stopped") ? own->stop() : own->pause());
    if (told.isEmpty())
        QVERIFY(QTest::qWaitFor([&] { return PrintJobs::looksSoFar() >= looks + 2; }, 30000));
    else
        QTRY_COMPARE_WITH_TIMEOUT(m_db->messageTexts(), expected.mid(0, 1), 30000);
    QCOMPARE(m_db->messageTexts(), expected.mid(0, 1));
    QCOMPARE(released(), QStringLiteral("0"));
    QCOMPARE(inPrint().size(), 1);

    QVERIFY(silence == QLatin1String("stopped") ? own->start() : own->resume());
    if (prints) {
        // A service started again prints the job again from its start.
        QTRY_COMPARE_WITH_TIMEOUT(m_queues->inHand(queue), 1, 30000);
        QVERIFY(m_queues->letGo(queue));
        QTRY_COMPARE_WITH_TIMEOUT(released(), QStringLiteral("1"), 30000);
    } else {
        QVERIFY(m_queues->stop(queue, QString()));
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_db->messageTexts(), expected, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(m_queues->waiting(queue), 0, 30000);
    QVERIFY(inPrint().isEmpty());
    QCOMPARE(spooled(spoolFolder()).size(), prints ? 0 : 1);

    // The queue runs again: the page came out once, or never.
    if (!prints)
        QVERIFY(m_queues->letGo(queue));
    QVERIFY(m_queues->start(queue));
    QCOMPARE(m_queues->waiting(queue), 0);
    QCOMPARE(m_queues->jobs(queue, prints ? 1 : 0).size(), prints ? 1 : 0);
    QCOMPARE(releaseAudits(), prints ? 1 : 0);
    QCOMPARE(released(), prints ? QStringLiteral("1") : QStringLiteral("0"));
}

// A result released by an earlier print is printed again to a printer that fails: the user is told
// the page did not print, and that the result stays released, as it is.
void TestPrintQueue::aFailedReprintLeavesTheReleaseAsItWas()
{
    const QString queue = QStringLiteral("WardLaser");
    QVERIFY(m_queues->add(queue));
    QVERIFY(m_queues->breakPrinter(queue));
    auto w = resultWindow();
    CurrentConnection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbXRResult SET isReleased = '1' WHERE RequestNum = 123"));
    w->cmdPrint_Click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_db->messages().isEmpty(), 30000);
    const QStringList files = spooled(spoolFolder());
    QCOMPARE(files.size(), 1);
    QCOMPARE(m_db->messageTexts(),
        QStringList { QStringLiteral("The printer WardLaser stopped before it printed the report \"Edges\" "
                                     "of request 123, hospital number 456 (the printer in %1 is not there), "
                                     "and it was taken out of its queue. "
                                     "The report has been saved as %2. The result stays released, as it "
                                     "was before this print.")
                          .arg(m_queues->folderOf(queue),
                              QDir::toNativeSeparators(QDir(spoolFolder()).filePath(files.first()))) });
    QCOMPARE(released(), QStringLiteral("1"));
    QCOMPARE(releaseAudits(), 0);
}

// The page printed while another workstation holds the result's row: the mark waits for it a moment
// only, not the whole wait of a save; the user hears that the page printed but is not marked, and
// the next print marks it.
void TestPrintQueue::aRowHeldElsewhereLeavesTheMarkToTheNextPrint()
{
    const QString queue = QStringLiteral("WardLaser");
    auto w = printHeld(queue);
    QVERIFY(w);
    // A save's wait made far longer than the test waits for the user to hear of the mark, and the row
    // held past that wait of the test's: a mark that waited as a save does would not be heard in time.
    constexpr int HeardWithinMs = 60000;
    SqlConnection::setLockWait(10 * HeardWithinMs);
    const auto waitAsBefore = qScopeGuard([] { SqlConnection::setLockWait(0); });
    HeldRow other(*m_db, 2 * HeardWithinMs, [](const SqlConnection &holder) {
        holder.execute(
            QStringLiteral(
                "UPDATE RADIOLOGY.tbXRResult SET Interpretation = Interpretation WHERE RequestNum = ?"),
            { 123 });
    });
    QVERIFY(m_queues->letGo(queue));
    QTRY_COMPARE_WITH_TIMEOUT(m_db->messages().size(), 1, HeardWithinMs);
    other.release();
    const QString told = m_db->messageTexts().at(0);
    QVERIFY2(
        told.startsWith(QStringLiteral("The page was printed, but the result could not be marked released. "
                                       "The result stays stored as it was saved (a verification included): "
                                       "only its release mark is missing.")),
        qPrintable(told));
    QCOMPARE(released(), QStringLiteral("0"));
    QCOMPARE(releaseAudits(), 0);
    other.join();

    w->cmdPrint_Click();
    QTRY_COMPARE_WITH_TIMEOUT(released(), QStringLiteral("1"), 30000);
    QCOMPARE(releaseAudits(), 1);
    QCOMPARE(m_db->messages().size(), 1);
}

void TestPrintQueue::aPrintsEndIsToldAtAFreeMoment_data()
{
    QTest::addColumn<bool>("question"); // another press's question is open when the print ends
    QTest::newRow("over the preview it was printed from") << false;
    QTest::newRow("while another press's question waits for its answer") << true;
}

// A page that did not print is told over the preview it was printed from, shown as the program
// shows it, and while another press's box waits for its answer: the words take no keyboard, and
// the box keeps its own answer.
void TestPrintQueue::aPrintsEndIsToldAtAFreeMoment()
{
    QFETCH(bool, question);
    const QString queue = QStringLiteral("WardLaser");
    QVERIFY(m_queues->add(queue));
    QVERIFY(m_queues->breakPrinter(queue));
    auto w = resultWindow();
    const QString asked = QStringLiteral("Save the changes?");
    const QString notPrinted = QStringLiteral("The printer WardLaser stopped before it printed");
    const auto told = [&] {
        return !m_db->messageTexts().isEmpty() && m_db->messageTexts().constLast().startsWith(notPrinted);
    };
    bool toldMeanwhile = false;
    m_db->recordMessages([&](const Ui::MsgBoxCall &call) {
        if (call.text == asked)
            toldMeanwhile = QTest::qWaitFor(told, 30000);
        return int(question ? Ui::No : Ui::OK);
    });
    // The preview stands as the program shows it, in its own event loop.
    Ui::setModalResponder({});
    bool toldOverThePreview = false;
    int answer = 0;
    QTimer::singleShot(0, w.get(), [&] {
        w->cmdPrint_Click();
        if (question)
            answer = Ui::MsgBox(asked, Ui::YesNo | Ui::Question, Ui::appTitle());
        toldOverThePreview = QTest::qWaitFor(told, 30000) && QApplication::activeModalWidget() == w.get();
        w->reject();
    });
    Ui::ShowModal(w.get());
    QVERIFY(toldOverThePreview);
    QVERIFY2(told(), qPrintable(m_db->messageTexts().join(QLatin1Char('|'))));
    if (question) {
        QVERIFY(toldMeanwhile);
        QCOMPARE(answer, int(Ui::No));
        QCOMPARE(m_db->messageTexts().size(), 2);
    }
}

void TestPrintQueue::anotherWorkstationsVerificationMeanwhileIsTold_data()
{
    QTest::addColumn<QString>("write"); // the other workstation's, while the printer has the page
    QTest::addColumn<QString>("told");
    QTest::newRow("verified again with a new text")
        << "UPDATE RADIOLOGY.tbXRResult SET Interpretation = 'A new text', VerifyByID = 'RAD02' WHERE "
           "RequestNum = 123"
        << "The page of the result of request 123 (hospital number 456) was printed, but the result was "
           "verified "
           "again on another workstation while the page printed: the page does not carry what the result now "
           "holds, and the result is not released. Print the result again to release it.";
    QTest::newRow("verification cancelled")
        << "UPDATE RADIOLOGY.tbXRResult SET VerifyByID = NULL WHERE RequestNum = 123"
        << "The page of the result of request 123 (hospital number 456) was printed, but its verification "
           "was "
           "cancelled on another workstation while the page printed: the page is no verified result, and the "
           "result is not released.";
}

// Another workstation verifies the result again, or cancels its verification, while the printer
// has its page: that write goes through at once, the page prints, and no release is marked for
// what the page does not carry; the user is told why.
void TestPrintQueue::anotherWorkstationsVerificationMeanwhileIsTold()
{
    QFETCH(QString, write);
    QFETCH(QString, told);
    const QString queue = QStringLiteral("WardLaser");
    auto w = printHeld(queue);
    QVERIFY(w);
    QCOMPARE(m_db->open().execute(write), 1);
    QVERIFY(m_queues->letGo(queue));
    QTRY_COMPARE_WITH_TIMEOUT(m_db->messageTexts(), QStringList { told }, 30000);
    QCOMPARE(m_db->messages().at(0).style, int(Ui::Exclamation));
    QCOMPARE(m_queues->jobs(queue).size(), 1);
    QCOMPARE(released(), QStringLiteral("0"));
    QCOMPARE(releaseAudits(), 0);
    QVERIFY(spooled(spoolFolder()).isEmpty());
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

void TestPrintQueue::aDraftOrPreviewIsNamedByItsRequest_data()
{
    QTest::addColumn<QString>("type"); // the report window's type
    QTest::newRow("a draft result") << "PRINTRESULT";
    QTest::newRow("a preview") << "";
}

// A page that carries no release is named by its request and hospital number all the same, so that
// the news of several drafts tells them apart.
void TestPrintQueue::aDraftOrPreviewIsNamedByItsRequest()
{
    QFETCH(QString, type);
    const QString queue = QStringLiteral("WardLaser");
    QVERIFY(m_queues->add(queue));
    QVERIFY(m_queues->breakPrinter(queue));
    CurrentConnection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, Interpretation, "
                       "isReleased) VALUES (123, 'XR', '456', 'Not verified yet', '0')"));
    auto w = xrayResultWindow(type, edgeForm(QPageSize::A4, QPageLayout::Portrait));
    w->cmdPrint_Click();
    QTRY_COMPARE_WITH_TIMEOUT(m_db->messages().size(), 1, 30000);
    const QStringList files = spooled(spoolFolder());
    QCOMPARE(files.size(), 1);
    QCOMPARE(m_db->messageTexts().first(),
        QStringLiteral("The printer WardLaser stopped before it printed the report \"Edges\" of request 123, "
                       "hospital number 456 (the printer in %1 is not there), and it was taken out of its "
                       "queue. The report has been saved as %2.")
            .arg(m_queues->folderOf(queue),
                QDir::toNativeSeparators(QDir(spoolFolder()).filePath(files.first()))));
    QCOMPARE(released(), QStringLiteral("0"));
}

QTEST_MAIN(TestPrintQueue)
#include "tst_printqueue.moc"
