#pragma once

#include <cups/cups.h>
#include <poppler-qt6.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

// The print service as the tests see it: pointed at a socket of their own, and the real print
// queues of the test run's service (scripts/cups-with-test-server.sh), whose printer keeps each
// job in a folder (scripts/cups-keepjob-backend).
namespace PrintService {

// Points this program's print service at the given socket (a service of the test's own, or none
// at all), as the workstation's setting would.
inline void pointAt(const QString &socket)
{
    qputenv("CUPS_SERVER", socket.toUtf8());
    cupsSetServer(socket.toUtf8().constData());
}

// The test run's print service; empty outside ./test.sh.
inline QString testService()
{
    return qEnvironmentVariable("RIS_TEST_CUPS");
}

// A job as the printer got it: its options and the page description it carries.
struct KeptJob
{
    QString options; // "name=value" a line
    std::shared_ptr<Poppler::Document> pdf;
};

// Queues made for one test on the run's service, each printing into a folder of its own, removed
// with it. Their printer has non-printable edges and Letter paper by default.
class TestQueues
{
public:
    TestQueues() { pointAt(testService()); }
    ~TestQueues()
    {
        for (const QString &queue : std::as_const(m_queues))
            run(QStringLiteral("lpadmin"), { QStringLiteral("-x"), queue });
        qunsetenv("LPDEST");
    }
    TestQueues(const TestQueues &) = delete;
    TestQueues &operator=(const TestQueues &) = delete;

    // A queue taking jobs; the workstation's default when `isDefault`. Its printer is the Generic
    // PDF driver's, or the one a PPD file of the test's describes.
    bool add(const QString &queue, bool isDefault = true, const QString &ppd = {})
    {
        const QString folder = m_folder.filePath(queue);
        if (!QDir().mkpath(folder)
            || !run(QStringLiteral("lpadmin"),
                { QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("keepjob:") + folder, QStringLiteral("-P"),
                    ppd.isEmpty() ? QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd")
                                  : ppd }))
            return false;
        m_queues << queue;
        if (isDefault)
            qputenv("LPDEST", queue.toUtf8());
        return true;
    }
    // The queue stops taking jobs, for that reason.
    bool reject(const QString &queue, const QString &reason)
    {
        return run(QStringLiteral("cupsreject"), { QStringLiteral("-r"), reason, queue });
    }
    // The folder the queue's printer keeps its jobs in.
    QString folderOf(const QString &queue) const { return m_folder.filePath(queue); }
    // The queue stops printing, for that reason: it still takes jobs, and keeps them.
    bool stop(const QString &queue, const QString &reason)
    {
        return run(QStringLiteral("cupsdisable"), { QStringLiteral("-r"), reason, queue });
    }
    // The queue's printer goes away: the job it is given fails, and the service stops the queue.
    bool breakPrinter(const QString &queue)
    {
        QFile fail(QDir(folderOf(queue)).filePath(QStringLiteral("FAIL")));
        return fail.open(QIODevice::WriteOnly);
    }
    // The jobs that wait in the queue, unprinted.
    int waiting(const QString &queue) const
    {
        cups_job_t *active = nullptr;
        const int count
            = cupsGetJobs2(CUPS_HTTP_DEFAULT, &active, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(count, active);
        return count;
    }
    // The jobs the queue's printer kept so far, waiting up to a few seconds for `count` of them.
    QList<KeptJob> jobs(const QString &queue, int count = 1) const
    {
        const QDir folder(m_folder.filePath(queue));
        QStringList files;
        const QDeadlineTimer deadline(15000);
        do {
            files = folder.entryList({ QStringLiteral("*.job") }, QDir::Files, QDir::Name);
            if (files.size() >= count)
                break;
            QThread::msleep(50);
        } while (!deadline.hasExpired());
        QList<KeptJob> kept;
        for (const QString &file : std::as_const(files)) {
            QFile job(folder.filePath(file));
            QFile options(folder.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".txt")));
            if (!job.open(QIODevice::ReadOnly) || !options.open(QIODevice::ReadOnly))
                continue;
            // The printer's data: the page description between the printer's own commands.
            const QByteArray data = job.readAll();
            const qsizetype begin = data.indexOf("%PDF");
            const qsizetype end = data.lastIndexOf("%%EOF");
            KeptJob k;
            k.options = QString::fromUtf8(options.readAll());
            if (begin >= 0 && end > begin)
                k.pdf = Poppler::Document::loadFromData(data.mid(begin, end + 5 - begin));
            kept.append(std::move(k));
        }
        return kept;
    }

private:
    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        p.start(program, arguments);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    QTemporaryDir m_folder;
    QStringList m_queues;
};

} // namespace PrintService

// Skips a test that prints through a real queue when the run has no print service of its own
// (a test run outside ./test.sh); in CI, which prints through it, that fails.
#define REQUIRE_TEST_PRINT_SERVICE()                                                                         \
    do {                                                                                                     \
        if (PrintService::testService().isEmpty()) {                                                         \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                         \
                QFAIL("No print service for the tests (RIS_TEST_CUPS), and CI prints through one.");         \
            QSKIP("No print service for the tests: run them through ./test.sh "                              \
                  "(scripts/cups-with-test-server.sh)");                                                     \
        }                                                                                                    \
    } while (false)
