// Times the department's logbook of one month holding 10,000 exams (the shared patient-list
// layout, grouped and totalled), from opening its template to the finished PDF, on a fresh
// database. The budget is half a second a report. Each report's processor time (all threads) is
// given beside its time: on a workstation of few cores that, not the clock, sets how quick it
// can be. With "queue", each report goes to the workstation's default printer instead of a file, as
// the program's Print does (the spool PDF, then the hand-over to the print service), and the
// budget is 0.7 s; the next report waits, untimed, until the service has printed the last one, as
// a user prints one report and reads it. Usage: bench_report [iterations] [rows] [queue]
#include "Clock.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "ReportPrinter.h"
#include "Settings.h"
#include "SourcePaths.h"
#include "SqlConnection.h"
#include "SqlEngine.h"
#include "TestDb.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

void fill(const SqlConnection &c, int rows)
{
    Transaction t(c);
    for (int i = 0; i < rows; ++i) {
        const QDateTime when(QDate(2026, 3, 1 + i % 31), QTime(7 + i % 12, i % 60));
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RevenueID, IdNum, HospNum, LastName, "
                           "FirstName, MiddleName, ItemID, Description, TransDate, Status, Amount, "
                           "RequestDoctorName, RefNum) VALUES ('XR', ?, ?, ?, ?, ?, ?, ?, ?, 'V', ?, ?, ?)"),
            { QStringLiteral("O26-%1B").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("H%1").arg(i % 3000),
                QStringLiteral("Surname%1").arg(i % 700), QStringLiteral("Given%1").arg(i % 90),
                QStringLiteral("Middle"), QStringLiteral("XR-%1").arg(i % 40),
                QStringLiteral("Examination %1 with views").arg(i % 40),
                when.toString(Qt::ISODate).replace('T', ' '), 250.0 + i % 500,
                QStringLiteral("Dr. Referring %1").arg(i % 150),
                QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0')) });
    }
    t.commit();
}

// Milliseconds of processor time the process has used, on all its threads.
double processorMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Until the print service has ended the job of every page handed to it; at most a minute.
void waitForThePrinter()
{
    const QDeadlineTimer deadline(60000);
    while (!PrintJobs::followed(ReportPrinter::logInAtWork()).isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    SqlEngine::configureAtStart();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    const int rows = argc > 2 ? QByteArray(argv[2]).toInt() : 10000;
    const bool toQueue = argc > 3 && QByteArray(argv[3]) == "queue";
    const double budget = toQueue ? 700 : 500;
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    fill(c, rows);
    Settings::setProgramFolder(SourcePaths::file({}));
    const QString pdf = QDir(db.folder()).filePath(QStringLiteral("Logbook.pdf"));
    int pages = 0;
    std::vector<double> warm, warmProcessor;
    qint64 spent = 0;
    for (int i = 0; i < iterations; ++i) {
        QElapsedTimer whole;
        whole.start();
        const auto report = Report::open(ReportFiles::resolve(QStringLiteral("LogbookReport.rpt")));
        const QVariantList values { QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026"),
            QStringLiteral("XR"), QStringLiteral("General Hospital"), QStringLiteral("1 Main Street"),
            QStringLiteral("XRAY Logbook Report"), QString(), QStringLiteral("A") };
        for (int p = 0; p < values.size(); ++p)
            report->ParameterFields()[p].AddCurrentValue(values.at(p));
        QElapsedTimer part;
        part.start();
        const double processorBefore = processorMs();
        const ReportDocument doc = report->render(c);
        const qint64 rendered = part.restart();
        if (toQueue) {
            const ReportPrinter::Handover handover = ReportPrinter::HandOver(doc, 1);
            if (!handover.taken) {
                std::printf("%s\n", qPrintable(handover.told));
                return 1;
            }
        } else {
            doc.exportPdf(pdf);
        }
        const qint64 written = part.elapsed();
        spent += whole.elapsed();
        const double processor = processorMs() - processorBefore;
        std::printf("laid out in %lld ms, %s in %lld ms, processor time %.0f ms\n", rendered,
            toQueue ? "handed to the printer's queue" : "written to PDF", written, processor);
        if (i > 0) {
            warm.push_back(double(rendered + written));
            warmProcessor.push_back(processor);
        }
        pages = doc.pageCount();
        if (toQueue)
            waitForThePrinter();
    }
    const double each = double(spent) / iterations;
    std::printf("%d reports of %d rows (%d pages) %s, %.1f ms each (budget %.0f ms): %s\n", iterations, rows,
        pages, toQueue ? "to a printer's queue" : "to PDF", each, budget, each <= budget ? "within" : "OVER");
    if (!warm.empty())
        std::printf("after the first: median %.0f ms a report, processor time median %.0f ms a report\n",
            median(warm), median(warmProcessor));
    return each <= budget ? 0 : 1;
}
