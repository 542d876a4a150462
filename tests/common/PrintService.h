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
#include <csignal>
#include <memory>

#include "SourcePaths.h"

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

// A print service of a test's own, for a test that makes it stop answering: started like the run's
// (scripts/cups-test-server.sh) in a folder of its own, stopped and removed with it.
class OwnPrintService
{
public:
    OwnPrintService() { start(); }
    ~OwnPrintService()
    {
        resume();
        stop();
    }
    OwnPrintService(const OwnPrintService &) = delete;
    OwnPrintService &operator=(const OwnPrintService &) = delete;

    QString socket() const { return m_socket; }
    // The service stops answering: it still takes connections, and keeps them unanswered.
    bool pause() const { return signal(SIGSTOP); }
    bool resume() const { return signal(SIGCONT); }
    // The service ends, as when its workstation shuts it down: nothing takes connections. Started
    // again, it has its printers and the jobs they had not finished.
    bool stop() const
    {
        return QProcess::execute(script(), { QStringLiteral("stop"), m_folder.path() }) == 0;
    }
    bool start()
    {
        QProcess p;
        p.start(script(), { QStringLiteral("start"), m_folder.path() });
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            qWarning("the print service did not start: %s", p.readAllStandardError().constData());
            return false;
        }
        const QByteArray said = p.readAllStandardOutput().trimmed();
        if (said.startsWith("export RIS_TEST_CUPS="))
            m_socket = QString::fromUtf8(said.mid(int(qstrlen("export RIS_TEST_CUPS="))).replace('\'', ""));
        return !m_socket.isEmpty();
    }

private:
    static QString script() { return SourcePaths::file(QStringLiteral("scripts/cups-test-server.sh")); }
    bool signal(int number) const
    {
        QFile pid(QDir(m_folder.path()).filePath(QStringLiteral("cupsd.pid")));
        return pid.open(QIODevice::ReadOnly) && ::kill(pid.readAll().trimmed().toInt(), number) == 0;
    }

    QTemporaryDir m_folder;
    QString m_socket;
};

// Queues made for one test on a print service (the run's, by default), each printing into a folder
// of its own, removed with it. Their printer has non-printable edges and Letter paper by default.
class TestQueues
{
public:
    explicit TestQueues(const QString &service = testService())
        : m_service(service)
    {
        pointAt(service);
    }
    ~TestQueues()
    {
        for (const QString &queue : std::as_const(m_queues))
            run(QStringLiteral("lpadmin"), { QStringLiteral("-x"), queue });
        qunsetenv("LPDEST");
    }
    TestQueues(const TestQueues &) = delete;
    TestQueues &operator=(const TestQueues &) = delete;

    // A queue taking jobs; the workstation's default when `isDefault`. Its printer is the Generic
    // PDF driver's, or the one a PPD file of the test's describes; `options` are the queue's own
    // ("job-hold-until-default=indefinite": each job waits for its release at the printer).
    bool add(
        const QString &queue, bool isDefault = true, const QString &ppd = {}, const QStringList &options = {})
    {
        const QString folder = m_folder.filePath(queue);
        QStringList arguments { QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
            QStringLiteral("keepjob:") + folder, QStringLiteral("-P"),
            ppd.isEmpty() ? QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd") : ppd };
        for (const QString &option : options)
            arguments << QStringLiteral("-o") << option;
        if (!QDir().mkpath(folder) || !run(QStringLiteral("lpadmin"), arguments))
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
    // The queue stops printing, for that reason (none given: empty): it still takes jobs, and keeps them.
    bool stop(const QString &queue, const QString &reason)
    {
        return run(QStringLiteral("cupsdisable"),
            reason.isEmpty() ? QStringList { queue } : QStringList { QStringLiteral("-r"), reason, queue });
    }
    // The queue prints again.
    bool start(const QString &queue) { return run(QStringLiteral("cupsenable"), { queue }); }
    // The queue's printer goes away: the job it is given fails, and the service stops the queue.
    bool breakPrinter(const QString &queue) { return printerFile(queue, QStringLiteral("FAIL")); }
    // The queue's printer takes that long over each job.
    bool takeTime(const QString &queue, int seconds)
    {
        return printerFile(queue, QStringLiteral("DELAY"), seconds);
    }
    // The queue's printer tries each job for that long, then fails it, as a printer switched off does.
    bool failAfter(const QString &queue, int seconds)
    {
        return printerFile(queue, QStringLiteral("FAIL_AFTER"), seconds);
    }
    // The queue's printer keeps each job it has until letGo.
    bool hold(const QString &queue) { return printerFile(queue, QStringLiteral("HOLD")); }
    bool letGo(const QString &queue)
    {
        return QFile::remove(QDir(folderOf(queue)).filePath(QStringLiteral("HOLD")));
    }
    // How many jobs the queue's printer has in hand now.
    int inHand(const QString &queue) const
    {
        return int(QDir(folderOf(queue)).entryList({ QStringLiteral("*.started") }, QDir::Files).size());
    }
    // Another program's job, with that title, from a file of the test's.
    bool printOther(const QString &queue, const QString &title)
    {
        QFile page(m_folder.filePath(QStringLiteral("other.txt")));
        if (!page.open(QIODevice::WriteOnly) || page.write("another program's page\n") <= 0)
            return false;
        page.close();
        return run(QStringLiteral("lp"),
            { QStringLiteral("-d"), queue, QStringLiteral("-t"), title, page.fileName() });
    }
    // Every job that waits in the queue for its release at the printer is released.
    bool releaseAll(const QString &queue)
    {
        bool released = true;
        for (const int job : active(queue))
            released = run(QStringLiteral("lp"),
                           { QStringLiteral("-i"), QString::number(job), QStringLiteral("-H"),
                               QStringLiteral("resume") })
                && released;
        return released;
    }
    // The jobs that wait in the queue, unprinted.
    int waiting(const QString &queue) const { return int(active(queue).size()); }
    QList<int> jobIds(const QString &queue) const { return active(queue); }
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
    QList<int> active(const QString &queue) const
    {
        http_t *http = httpConnect2(m_service.toUtf8().constData(), ippPort(), nullptr, AF_UNSPEC,
            HTTP_ENCRYPTION_IF_REQUESTED, 1, 30000, nullptr);
        cups_job_t *jobs = nullptr;
        const int count
            = http ? cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE) : 0;
        QList<int> ids;
        for (int i = 0; i < count; ++i)
            ids << jobs[i].id;
        cupsFreeJobs(count, jobs);
        if (http)
            httpClose(http);
        return ids;
    }
    bool printerFile(const QString &queue, const QString &name, int seconds = 0)
    {
        QFile file(QDir(folderOf(queue)).filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(seconds)) > 0;
    }
    bool run(const QString &program, const QStringList &arguments) const
    {
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVER"), m_service);
        p.setProcessEnvironment(environment);
        p.start(program, arguments);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    QString m_service;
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
