#include "PrintQueue.h"

#include "PageFit.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <QList>
#include <QSizeF>
#include <memory>

namespace PrintQueue {
namespace {

// The service's words for its last failure, without a trailing full stop to add to.
QString lastFailure()
{
    QString words = QString::fromUtf8(cupsLastErrorString()).trimmed();
    if (words.endsWith(QLatin1Char('.')))
        words.chop(1);
    return words.isEmpty() ? QStringLiteral("no reason given") : words;
}

// One printer as the service describes it now; null when it does not know the name.
struct DestDeleter
{
    void operator()(cups_dest_t *dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

Dest destination(const QString &printer)
{
    return Dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), nullptr));
}

const char *mediaName(const QPageSize &size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    const int width = qRound(qMin(mm.width(), mm.height()) * 100);
    const int length = qRound(qMax(mm.width(), mm.height()) * 100);
    const pwg_media_t *media = pwgMediaForSize(width, length);
    return media ? media->pwg : nullptr;
}

// The strip along the sheet's edges that the printer cannot print on, for that paper, as the
// service reports it; none when it does not say.
QMarginsF deadBand(const QString &printer, const char *media)
{
    const Dest dest = destination(printer);
    if (!media || !dest)
        return {};
    cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get());
    if (!info)
        return {};
    cups_size_t size {};
    const bool known
        = cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest.get(), info, media, CUPS_MEDIA_FLAGS_DEFAULT, &size)
        != 0;
    cupsFreeDestInfo(info);
    return known ? QMarginsF(size.left, size.top, size.right, size.bottom) / 100.0 : QMarginsF();
}

// Why the printer refused, as it says itself (the reason its queue was stopped with) when it says
// more than its queue did.
QString printerStateMessage(const QString &printer)
{
    const Dest dest = destination(printer);
    const char *uri
        = dest ? cupsGetOption("printer-uri-supported", dest->num_options, dest->options) : nullptr;
    if (!uri)
        return {};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
        "printer-state-message");
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString message;
    if (ipp_attribute_t *attribute
        = response ? ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT) : nullptr)
        message = QString::fromUtf8(ippGetString(attribute, 0, nullptr)).trimmed();
    ippDelete(response);
    return message;
}

} // namespace

Choice choose()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    Choice choice;
    choice.service = QString::fromUtf8(cupsServer());
    if (count == 0) {
        const ipp_status_t status = cupsLastError();
        if (status != IPP_STATUS_OK && status != IPP_STATUS_ERROR_NOT_FOUND)
            choice.serviceFailure = lastFailure();
        cupsFreeDests(count, dests);
        return choice;
    }
    // The workstation's default as every program of the desktop finds it: LPDEST or PRINTER, the
    // user's lpoptions, else the service's default.
    if (cups_dest_t *preferred = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)) {
        choice.printer = QString::fromUtf8(preferred->name);
        choice.isDefault = true;
        cupsFreeDests(1, preferred);
    } else {
        choice.printer = QString::fromUtf8(dests[0].name);
    }
    cupsFreeDests(count, dests);
    return choice;
}

bool takesPaper(const QString &printer, const QPageSize &size)
{
    const char *media = mediaName(size);
    const Dest dest = destination(printer);
    if (!media || !dest)
        return true;
    cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get());
    if (!info)
        return true;
    const bool takes = cupsCheckDestSupported(CUPS_HTTP_DEFAULT, dest.get(), info, CUPS_MEDIA, media) != 0;
    cupsFreeDestInfo(info);
    return takes;
}

QString paperName(const QPageSize &size)
{
    if (size.id() != QPageSize::Custom)
        return size.name();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return QStringLiteral("%1 x %2 mm").arg(qRound(mm.width())).arg(qRound(mm.height()));
}

Submission submit(const QString &printer, const QString &pdfPath, const QString &title,
    const QPageLayout &layout, int copies)
{
    cups_option_t *options = nullptr;
    int count = 0;
    const char *media = mediaName(layout.pageSize());
    if (media)
        count = cupsAddOption(CUPS_MEDIA, media, count, &options);
    count = cupsAddOption(CUPS_ORIENTATION,
        layout.orientation() == QPageLayout::Landscape ? CUPS_ORIENTATION_LANDSCAPE
                                                       : CUPS_ORIENTATION_PORTRAIT,
        count, &options);
    if (PageFit::needsFitting(layout, deadBand(printer, media)))
        count = cupsAddOption("print-scaling", "fit", count, &options);
    count = cupsAddOption(CUPS_COPIES, QByteArray::number(qMax(1, copies)).constData(), count, &options);
    Submission submission;
    submission.job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(),
        pdfPath.toUtf8().constData(), title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    if (submission.job > 0)
        return submission;
    submission.job = 0;
    submission.refusal = lastFailure();
    const QString state = printerStateMessage(printer);
    if (!state.isEmpty() && !submission.refusal.contains(state))
        submission.refusal += QStringLiteral(" (") + state + QLatin1Char(')');
    return submission;
}

} // namespace PrintQueue
