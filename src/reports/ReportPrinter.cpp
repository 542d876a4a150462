#include "ReportPrinter.h"

#include "Clock.h"
#include "PageFit.h"
#include "PrintQueue.h"
#include "PrivateFiles.h"
#include "RadError.h"
#include "ReportDocument.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"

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

// Why the pages were not printed, with the printer's own words where it gave them; empty when the
// printer's queue took them.
QString handOver(
    const PrintQueue::Choice &choice, const ReportDocument &document, const QString &path, int copies)
{
    if (!choice.serviceFailure.isEmpty())
        return QStringLiteral("The print service at %1 does not answer (%2).")
            .arg(choice.service, choice.serviceFailure);
    if (choice.printer.isEmpty())
        return QStringLiteral("No printer is installed on this workstation.");
    const QPageSize paper = document.layout.pageSize();
    if (!PrintQueue::takesPaper(choice.printer, paper))
        return QStringLiteral("The printer %1 cannot take %2 paper, on which this report is laid out.")
            .arg(choice.printer, PrintQueue::paperName(paper));
    const PrintQueue::Submission submission
        = PrintQueue::submit(choice.printer, path, document.title, PageFit::laidOut(document), copies);
    if (submission.job == 0)
        return QStringLiteral("The printer %1 did not take the report: %2.")
            .arg(choice.printer, submission.refusal);
    return {};
}

} // namespace

QString spoolFolder()
{
    const QString fallback = QDir(Settings::storeFolder()).filePath(QStringLiteral("spool"));
    const QString folder = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("SpoolFolder"), fallback);
    return folder.trimmed().isEmpty() ? fallback : folder.trimmed();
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
        const PrintQueue::Choice choice = PrintQueue::choose();
        // The pages go to the printer as a PDF laid out as the form is; one the printer does not
        // take stays in the spool folder.
        const QString path = spoolFile(document.title);
        auto removeUnwritten = qScopeGuard([&path] { QFile::remove(path); });
        const bool toPrinter = choice.serviceFailure.isEmpty() && !choice.printer.isEmpty();
        document.exportPdf(path, toPrinter ? 1 : copies);
        removeUnwritten.dismiss();
        const QString notPrinted = handOver(choice, document, path, copies);
        if (notPrinted.isEmpty()) {
            QFile::remove(path);
            handover.taken = true;
            if (!choice.isDefault)
                handover.told
                    = QStringLiteral("This workstation has no default printer: the report was printed on %1.")
                          .arg(choice.printer);
            return handover;
        }
        handover.told = notPrinted + QStringLiteral(" The report has been saved as ")
            + QDir::toNativeSeparators(path) + QStringLiteral(".");
        handover.style = toPrinter ? Ui::Exclamation : Ui::Information;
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
