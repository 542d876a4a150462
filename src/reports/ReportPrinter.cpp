#include "ReportPrinter.h"

#include "Clock.h"
#include "OutsideWait.h"
#include "PageFit.h"
#include "PrintQueue.h"
#include "PrivateFiles.h"
#include "RadError.h"
#include "ReportDocument.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "WholeNumberSetting.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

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
    QString notPrinted; // why the pages were not printed; empty when they are printing
    PrintQueue::Choice choice;
};

// On a thread of its own: the whole talk with the print service, which waits for it until the
// deadline at most. The pages count as printed only once a printer that runs has them.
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
    const int job = PrintQueue::submit(service, printer, path, title, layout, copies);
    if (silent())
        return outcome;
    if (job == 0) {
        outcome.notPrinted
            = QStringLiteral("The print service did not take the report for the printer %1.").arg(printer);
        return outcome;
    }
    const PrintQueue::JobFate fate = PrintQueue::follow(service, printer, job);
    if (fate.fate == PrintQueue::JobFate::Stopped)
        outcome.notPrinted
            = QStringLiteral("The printer %1 stopped before it printed the report (%2), and the report "
                             "was taken out of its queue.")
                  .arg(printer, because(fate.printer.reason));
    else if (fate.fate == PrintQueue::JobFate::Ended)
        outcome.notPrinted
            = QStringLiteral("The print service ended the report's job on the printer %1 unprinted.")
                  .arg(printer);
    return outcome;
}

} // namespace

QString spoolFolder()
{
    const QString fallback = QDir(Settings::storeFolder()).filePath(QStringLiteral("spool"));
    const QString folder = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("SpoolFolder"), fallback);
    return folder.trimmed().isEmpty() ? fallback : folder.trimmed();
}

int serviceWaitSeconds()
{
    return WholeNumberSetting::read(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("PrintServiceWait"), QStringLiteral("Print service wait (seconds)"), 20);
}

QString waitText(const QString &service, qint64 elapsedMs, int limitSeconds)
{
    return QStringLiteral("Handing the report to the print service at %1: waiting for its answers (%2 of %3 "
                          "seconds).")
        .arg(service)
        .arg(elapsedMs / 1000)
        .arg(limitSeconds);
}

void setSink(Sink s)
{
    sink() = std::move(s);
}

Handover HandOver(const ReportDocument &document, int copies)
{
    copies = qMax(1, copies);
    Handover handover;
    if (sink()) {
        sink()(document, copies);
        handover.taken = true;
        return handover;
    }
    try {
        // The pages go to the printer as a PDF laid out as the form is; one the printer does not
        // take stays in the spool folder, with every copy.
        const QString path = spoolFile(document.title);
        auto removeUnwritten = qScopeGuard([&path] { QFile::remove(path); });
        document.exportPdf(path, 1);
        removeUnwritten.dismiss();
        const PrintQueue::Address address = PrintQueue::Address::ofWorkstation();
        const int limit = serviceWaitSeconds();
        Outcome outcome;
        OutsideWait::run(
            [&, title = document.title, layout = PageFit::laidOut(document)] {
                outcome = handOver(address, limit, title, layout, path, copies);
            },
            [&](qint64 elapsedMs) { return waitText(address.shown(), elapsedMs, limit); });
        if (outcome.notPrinted.isEmpty()) {
            QFile::remove(path);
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
            + QDir::toNativeSeparators(path) + QStringLiteral(".");
        handover.style = Ui::Exclamation;
    } catch (const RadError &e) {
        handover.told = e.description();
        handover.style = Ui::OKOnly | Ui::Critical;
    }
    return handover;
}

void Tell(const Handover &handover)
{
    if (!handover.told.isEmpty())
        Ui::MsgBox(handover.told, handover.style, Ui::appTitle());
}

bool PrintOut(const ReportDocument &document, int copies)
{
    const Handover handover = HandOver(document, copies);
    Tell(handover);
    return handover.taken;
}

} // namespace ReportPrinter
