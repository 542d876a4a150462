#include "ReportPrinter.h"

#include "Clock.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "FreeMoment.h"
#include "Globals.h"
#include "OutsideWait.h"
#include "PageFit.h"
#include "PagesOwed.h"
#include "PrintJobs.h"
#include "PrintQueue.h"
#include "PrintSettings.h"
#include "PrivateFiles.h"
#include "RadError.h"
#include "ReportDocument.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ReportPrinter {
namespace {

Sink &sink()
{
    static Sink s;
    return s;
}

QString spoolFile(const QString &title)
{
    // Reports name patients: a folder made here and the PDFs are their owner's only; a site's
    // existing folder keeps its permissions.
    const QString folder = spoolFolder();
    if (!SqlConnection::makePrivateFolder(folder))
        throw RadError(QStringLiteral("The spool folder ") + folder + QStringLiteral(" cannot be created."));
    QString base = title;
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("Report");
    base += QLatin1Char('_') + Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = QDir(folder).filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(base + QStringLiteral("_%1.pdf").arg(n));
    if (!PrivateFiles::makeFile(path))
        throw RadError(QStringLiteral("The report cannot be saved as ") + QDir::toNativeSeparators(path)
            + QLatin1Char('.'));
    return path;
}

// What the service is told as, with its silence.
QString silence(const PrintQueue::Address &address, PrintQueue::Service::Silence silence, int limitSeconds)
{
    if (silence == PrintQueue::Service::Silence::NoAnswer)
        return QStringLiteral("The print service at %1 did not answer within %2 seconds.")
            .arg(address.shown())
            .arg(limitSeconds);
    return address.onThisWorkstation()
        ? QStringLiteral("No print service answers on this workstation.")
        : QStringLiteral("No print service answers at %1.").arg(address.shown());
}

QString because(const QString &reason)
{
    return reason.isEmpty() ? QStringLiteral("no reason given") : reason;
}

struct Outcome
{
    QString notPrinted; // why the pages were not printed; empty when a queue took them
    PrintQueue::Choice choice;
    int job = 0; // the queue's job
};

// On a thread of its own: the talk with the print service until it holds the job, which waits for
// it until the deadline at most. What the printer then does is followed on (PrintJobs).
Outcome handOver(const PrintQueue::Address &address, int limitSeconds, const QString &title,
    const QPageLayout &layout, const QString &path, int copies)
{
    using PrintQueue::Service;
    Service service(address, QDeadlineTimer(limitSeconds * 1000));
    Outcome outcome;
    const auto silent = [&] {
        if (service.silence() == Service::Silence::None)
            return false;
        outcome.notPrinted = silence(address, service.silence(), limitSeconds);
        return true;
    };
    outcome.choice = PrintQueue::choose(service);
    const QString &printer = outcome.choice.printer;
    if (silent())
        return outcome;
    if (printer.isEmpty()) {
        outcome.notPrinted = QStringLiteral("No printer is installed on this workstation.");
        return outcome;
    }
    const bool paper = PrintQueue::takesPaper(service, printer, layout.pageSize());
    const PrintQueue::PrinterState state = PrintQueue::printerState(service, printer);
    if (silent())
        return outcome;
    if (!paper)
        outcome.notPrinted
            = QStringLiteral("The printer %1 cannot take %2 paper, on which this report is laid out.")
                  .arg(printer, PrintQueue::paperName(layout.pageSize()));
    else if (state.stopped)
        outcome.notPrinted = QStringLiteral("The printer %1 is stopped (%2): the report was not printed.")
                                 .arg(printer, because(state.reason));
    else if (!state.accepting)
        outcome.notPrinted
            = QStringLiteral("The printer %1 takes no jobs now (%2): the report was not printed.")
                  .arg(printer, because(state.reason));
    if (!outcome.notPrinted.isEmpty())
        return outcome;
    outcome.job = PrintQueue::submit(service, printer, path, title, layout, copies);
    if (silent())
        return outcome;
    if (outcome.job == 0)
        outcome.notPrinted
            = QStringLiteral("The print service did not take the report for the printer %1.").arg(printer);
    return outcome;
}

// Why a job the queue took did not print, in the program's words: nothing of it is left in a queue.
QString unprinted(const PrintJobs::Job &job, const PrintJobs::News &news)
{
    const QString report = QStringLiteral("the report ") + job.named;
    switch (news.job.kind) {
    case PrintQueue::JobState::Cancelled:
        return QStringLiteral("The job of %1 was cancelled in the queue of the printer %2 before it printed.")
            .arg(report, job.printer);
    case PrintQueue::JobState::Aborted:
        return QStringLiteral("The print service ended the job of %1 on the printer %2 unprinted (%3).")
            .arg(report, job.printer, because(news.job.reason));
    case PrintQueue::JobState::Unread:
        return QStringLiteral(
            "The print service no longer knows the job of %1 on the printer %2: it counts as not printed.")
            .arg(report, job.printer);
    default:
        return QStringLiteral("The printer %1 stopped before it printed %2 (%3), and it was taken out of its "
                              "queue.")
            .arg(job.printer, report, because(news.job.reason));
    }
}

// Why the end of a job the queue took is unknown: it may still print. `followed` says how long it is
// looked for, when not until the service answers.
QString mayStillPrint(const PrintJobs::Job &job, const PrintJobs::News &news, const QString &followed)
{
    const QString report = QStringLiteral("the report ") + job.named;
    if (news.silence == PrintQueue::Service::Silence::None)
        return QStringLiteral("The printer %1 stopped before it printed %2 (%3), and the print service did "
                              "not take its job %4 out of its queue: it may still print once the queue runs "
                              "again.")
                   .arg(job.printer, report, because(news.job.reason))
                   .arg(job.id)
            + followed;
    return silence(job.address, news.silence, job.answerSeconds)
        + QStringLiteral(" It does not tell what became of %1, job %2 on the printer %3: the page may still "
                         "print.")
              .arg(report)
              .arg(job.id)
              .arg(job.printer)
        + (followed.isEmpty() ? QStringLiteral(" It is looked for until the print service answers again.")
                              : followed);
}

// A job whose end was unknown printed after all.
QString printedLate(const PrintJobs::Job &job, const QString &path)
{
    return QStringLiteral("The print service answers again: %1 was printed on the printer %2 after all, "
                          "and its copy saved as %3 was removed.")
        .arg(QStringLiteral("the report ") + job.named, job.printer, QDir::toNativeSeparators(path));
}

// The log-in that prints now.
QString session()
{
    CurrentUser *user = G().gCurrentUser.get();
    return user ? user->SQLConnection().connectionName() : QString();
}

// The user who prints now as the questions name them: "Reyes, Ana M. (RAD01)".
QString whoPrints()
{
    const CurrentUser *user = G().gCurrentUser.get();
    const QString code = user ? user->employeecode() : QString();
    const QString name = user ? user->employeename().trimmed() : QString();
    return name.isEmpty() ? code : QStringLiteral("%1 (%2)").arg(name, code);
}

// No unit of work is open on the program's connection.
bool noUnitOpen()
{
    return !G().gCurrentUser || G().gCurrentUser->SQLConnection().transactionDepth() == 0;
}

// Words of a page heard after its log-in ended, kept for its user's next log-in: how long it is
// still followed, and that what becomes of it replaces them.
QString stillFollowed()
{
    return QStringLiteral(
        " It is followed for at most %1 after your log-in ended; what becomes of it by then is "
        "told here in place of these words.")
        .arg(PagesOwed::limitText());
}

// Hears what became of a job the queue took: its spool copy goes once it printed, and stays, with
// every copy, when it did not. Its printing marks what it marks (PagesOwed), and its user is told,
// whoever works then.
void follow(const PrintJobs::Job &job, const QString &path, int copies,
    std::shared_ptr<const ReportDocument> document, const Follow &after)
{
    PagesOwed::follow(job, after.printed, [job, path, copies, document, after](const PrintJobs::News &news) {
        if (news.kind == PrintJobs::News::Printed)
            QFile::remove(path);
        else if (news.kind != PrintJobs::News::WaitsForRelease && document)
            document->exportPdf(path, copies);
        const bool atWork = PagesOwed::atWork(job);
        const QString saved = QStringLiteral(" The report has been saved as ")
            + QDir::toNativeSeparators(path) + QLatin1Char('.');
        switch (news.kind) {
        case PrintJobs::News::WaitsForRelease:
            PagesOwed::tell(job,
                atWork ? QStringLiteral(
                             "The report %1 waits in the queue of the printer %2 until it is released at "
                             "the printer.")
                             .arg(job.named, job.printer)
                        + after.held
                       : QStringLiteral(
                             "After your log-in had ended, the report %1 (job %2) waited in the queue of "
                             "the printer %3 until it is released at the printer.")
                             .arg(job.named)
                             .arg(job.id)
                             .arg(job.printer)
                        + stillFollowed(),
                Ui::Information);
            return;
        case PrintJobs::News::Printed:
            // Told after its log-in ended, the page's later words say that it printed.
            if (news.late && atWork)
                PagesOwed::tell(job, printedLate(job, path), Ui::Information);
            return;
        case PrintJobs::News::MayStillPrint:
            PagesOwed::tell(job,
                mayStillPrint(job, news, atWork ? QString() : stillFollowed()) + saved
                    + (atWork ? after.held : QString()),
                Ui::Exclamation);
            return;
        case PrintJobs::News::NotPrinted:
            PagesOwed::tell(job, unprinted(job, news) + saved + after.unprinted, Ui::Exclamation);
            return;
        }
    });
}

} // namespace

QString spoolFolder()
{
    return PagesOwed::spoolFolder();
}

int serviceWaitSeconds()
{
    return PrintSettings::seconds(QStringLiteral("PrintServiceWait"), 20);
}

QString waitText(const QString &service, qint64 elapsedMs, int limitSeconds)
{
    return QStringLiteral("Handing the report to the print service at %1: waiting for its answers (%2 of %3 "
                          "seconds).")
        .arg(service)
        .arg(elapsedMs / 1000)
        .arg(limitSeconds);
}

void markInShortUnit(const SqlConnection &connection, const std::function<void()> &work)
{
    PagesOwed::markInShortUnit(connection, work);
}

QString whatStoppedTheMark(const RadError &error)
{
    return PagesOwed::whatStoppedTheMark(error);
}

QString ofRequest(const QString &requestNum, const QString &hospNum)
{
    return QStringLiteral(" of request %1, hospital number %2").arg(requestNum.trimmed(), hospNum.trimmed());
}

QString logInAtWork()
{
    return PagesOwed::logInAtWork();
}

void endSession()
{
    PagesOwed::endLogIn();
}

void closeConnection(SqlConnection &connection)
{
    PagesOwed::closeConnection(connection);
}

bool owesPages()
{
    return PagesOwed::any();
}

void whenPagesSettled(std::function<void()> call)
{
    PagesOwed::whenSettled(std::move(call));
}

void setSink(Sink s)
{
    sink() = std::move(s);
}

Handover HandOver(const ReportDocument &document, int copies, const Follow &after)
{
    copies = qMax(1, copies);
    Handover handover;
    if (sink()) {
        sink()(document, copies);
        handover.taken = true;
        if (after.printed)
            after.printed({ CurrentConnection(),
                [](const QString &text, int style) { FreeMoment::tell(text, style, noUnitOpen); } });
        return handover;
    }
    try {
        // The pages go to the printer as a PDF laid out as the form is; one the printer does not
        // take stays in the spool folder, with every copy.
        const QString path = spoolFile(document.title);
        auto removeUnwritten = qScopeGuard([&path] { QFile::remove(path); });
        document.exportPdf(path, 1);
        removeUnwritten.dismiss();
        PrintJobs::Job job;
        job.address = PrintQueue::Address::ofWorkstation();
        job.answerSeconds = serviceWaitSeconds();
        job.title = document.title;
        job.named = QStringLiteral("\"%1\"").arg(document.title) + after.of;
        job.kept = QDir::toNativeSeparators(path);
        job.marked = after.marked;
        job.again = after.again;
        job.session = session();
        job.userCode = G().gCurrentUser ? G().gCurrentUser->employeecode() : QString();
        job.userName = whoPrints();
        Outcome outcome;
        OutsideWait::run(
            [&, layout = PageFit::laidOut(document)] {
                outcome = handOver(job.address, job.answerSeconds, job.title, layout, path, copies);
            },
            [&](qint64 elapsedMs) { return waitText(job.address.shown(), elapsedMs, job.answerSeconds); });
        if (outcome.notPrinted.isEmpty()) {
            job.printer = outcome.choice.printer;
            job.id = outcome.job;
            follow(job, path, copies, copies > 1 ? std::make_shared<const ReportDocument>(document) : nullptr,
                after);
            handover.taken = true;
            if (!outcome.choice.isDefault)
                handover.told
                    = QStringLiteral("This workstation has no default printer: the report was printed on %1.")
                          .arg(outcome.choice.printer);
            return handover;
        }
        if (copies > 1)
            document.exportPdf(path, copies);
        handover.told = outcome.notPrinted + QStringLiteral(" The report has been saved as ")
            + QDir::toNativeSeparators(path) + QStringLiteral(".") + after.unprinted;
        handover.style = Ui::Exclamation;
    } catch (const RadError &e) {
        handover.told = e.description() + after.unprinted;
        handover.style = Ui::OKOnly | Ui::Critical;
    }
    return handover;
}

void Tell(const Handover &handover)
{
    if (!handover.told.isEmpty())
        Ui::MsgBox(handover.told, handover.style, Ui::appTitle());
}

bool PrintOut(const ReportDocument &document, int copies, const Follow &follow)
{
    const Handover handover = HandOver(document, copies, follow);
    Tell(handover);
    return handover.taken;
}

} // namespace ReportPrinter
