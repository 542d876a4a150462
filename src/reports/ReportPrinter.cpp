#include "ReportPrinter.h"

#include "Clock.h"
#include "PrivateFiles.h"
#include "RadError.h"
#include "ReportDocument.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScopeGuard>

namespace ReportPrinter {
namespace {

Sink &sink()
{
    static Sink s;
    return s;
}

QPrinterInfo chosenPrinter()
{
    const QPrinterInfo preferred = QPrinterInfo::defaultPrinter();
    if (!preferred.isNull())
        return preferred;
    const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
    return all.isEmpty() ? QPrinterInfo() : all.first();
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

void printOn(const QPrinterInfo &info, const ReportDocument &document, int copies)
{
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(document.title);
    printer.setFullPage(true);
    printer.setPageLayout(document.layout);
    const bool driverCopies = printer.supportsMultipleCopies();
    if (driverCopies)
        printer.setCopyCount(copies);
    QPainter painter;
    if (!painter.begin(&printer))
        throw RadError(
            QStringLiteral("The printer ") + info.printerName() + QStringLiteral(" cannot be used."));
    bool first = true;
    for (int copy = 0; copy < (driverCopies ? 1 : copies); ++copy) {
        for (int i = 0; i < document.pageCount(); ++i) {
            if (!first)
                printer.newPage();
            first = false;
            document.paintPage(painter, i, printer.resolution());
        }
    }
    painter.end();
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

void PrintOut(const ReportDocument &document, int copies)
{
    copies = qMax(1, copies);
    if (sink()) {
        sink()(document, copies);
        return;
    }
    const QPrinterInfo printer = chosenPrinter();
    if (!printer.isNull()) {
        printOn(printer, document, copies);
        return;
    }
    const QString path = spoolFile(document.title);
    auto removeUnwritten = qScopeGuard([&path] { QFile::remove(path); });
    document.exportPdf(path, copies);
    removeUnwritten.dismiss();
    Ui::MsgBox(QStringLiteral("No printer is installed on this workstation. The report has been saved as ")
            + QDir::toNativeSeparators(path) + QStringLiteral("."),
        Ui::Information, Ui::appTitle());
}

} // namespace ReportPrinter
