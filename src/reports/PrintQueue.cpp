/*
 * Asks the CUPS service over the one connection a Service holds. A question takes its connection
 * from Service::http() and afterwards calls noteAnswer(), which keeps the first reason for
 * silence; from then on http() gives null and later questions come back with their empty result
 * (no printer, job 0, Unread) without waiting. Such a result therefore means either a refusal or
 * silence, and Service::silence() tells them apart. A hand-over runs from choose() through
 * takesPaper() and printerState() to submit(), whose number jobState() and cancel() take.
 */
#include "PrintQueue.h"

#include "PageFit.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <QList>
#include <QScopeGuard>
#include <QSizeF>
#include <QStringList>
#include <iterator>
#include <memory>

namespace PrintQueue {
namespace {

// How long one wait for the service lasts before the deadline is looked at again.
constexpr double WaitSliceSeconds = 0.25;

// Owns responses only. A request handed to cupsDoRequest is freed by the library, so it must not
// be put in one of these as well.
struct IppDeleter
{
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

// The printer's address as the service knows it.
QByteArray printerUri(Service &service, const QString &printer)
{
    // The description comes from the connection's kept answer when this printer was asked before.
    // The address found in it is copied into the returned bytes, so it outlives a later
    // forgetPrinter().
    const cups_dest_t *dest = service.printer(printer);
    if (const char *uri
        = dest ? cupsGetOption("printer-uri-supported", dest->num_options, dest->options) : nullptr)
        return uri;
    // Without a description the address is built from the name. The coding flag escapes what a URI
    // cannot hold: a queue "Ward 2" becomes "/printers/Ward%202".
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
        "/printers/%s", printer.toUtf8().constData());
    return uri;
}

// Asks the service; null when it did not answer or refused.
Ipp ask(Service &service, ipp_t *request)
{
    // The request is this function's to free until cupsDoRequest takes it, so the way out without
    // a connection has to delete it.
    http_t *http = service.http();
    if (!http) {
        ippDelete(request);
        return nullptr;
    }
    Ipp response(cupsDoRequest(http, request, "/"));
    // Noted before the status is looked at: a refusal is still a reply and leaves the connection
    // usable for the next question, while a missing response may end it.
    service.noteAnswer(response != nullptr);
    // This is the highest of the successful IPP codes, so replies that succeeded with a remark,
    // such as ignored attributes, still pass.
    if (response && ippGetStatusCode(response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return nullptr;
    return response;
}

// Gives the standard name CUPS knows the size by, null when it has none. The text belongs to the
// library and is not freed here.
const char *mediaName(const QPageSize &size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    // CUPS counts in hundredths of a millimetre with the short side as the width. A5, 148 x 210
    // mm, is looked up as 14800 by 21000, whichever way round the page size was given.
    const int width = qRound(qMin(mm.width(), mm.height()) * 100);
    const int length = qRound(qMax(mm.width(), mm.height()) * 100);
    const pwg_media_t *media = pwgMediaForSize(width, length);
    return media ? media->pwg : nullptr;
}

// Asks the service about the printer's papers: `ask` gets the connection, the printer and its
// description. False when the service could not be asked.
template <typename Ask>
bool askAboutPapers(Service &service, const QString &printer, const char *media, Ask ask)
{
    // The order matters: printer() and papers() may ask questions of their own and find the
    // service silent, so the connection is fetched after both. A size without a media name asks
    // nothing.
    cups_dest_t *dest = media ? service.printer(printer) : nullptr;
    cups_dinfo_t *info = dest ? service.papers(printer) : nullptr;
    http_t *http = service.http();
    if (!info || !http)
        return false;
    ask(http, dest, info);
    service.noteAnswer();
    return true;
}

// The strip along the sheet's edges that the printer cannot print on, for that paper, as the
// service reports it; none when it does not say.
QMarginsF deadBand(Service &service, const QString &printer, const char *media)
{
    // Stays at zero on all sides when the papers could not be asked or the printer does not list
    // this one.
    QMarginsF band;
    askAboutPapers(service, printer, media, [&](http_t *http, cups_dest_t *dest, cups_dinfo_t *info) {
        // The library reports these margins in hundredths of a millimetre: 423 becomes 4.23 mm.
        cups_size_t size {};
        if (cupsGetDestMediaByName(http, dest, info, media, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            band = QMarginsF(size.left, size.top, size.right, size.bottom) / 100.0;
    });
    return band;
}

// What a printer's message says; nothing for the service's own word for a queue stopped without one.
QString said(ipp_attribute_t *message)
{
    const QString text = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
    return text == QLatin1String("Paused") ? QString() : text;
}

// Reads the printer's state in one question. An attribute absent from the reply leaves its
// default, so a printer that does not say whether it accepts jobs counts as accepting.
PrinterState stateAt(Service &service, const QByteArray &uri)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    static const char *const wanted[]
        = { "printer-state", "printer-state-message", "printer-state-reasons", "printer-is-accepting-jobs" };
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
        nullptr, wanted);
    const Ipp response = ask(service, request);
    PrinterState state;
    if (!response)
        return state;
    state.known = true;
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM)) {
        state.stopped = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
        state.printing = ippGetInteger(a, 0) == IPP_PSTATE_PROCESSING;
    }
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT))
        state.reason = said(a);
    // Without a message, the printer's own reasons, such as "media-empty-error".
    if (ipp_attribute_t *a = state.reason.isEmpty()
            ? ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD)
            : nullptr) {
        // Reached only when the message was missing, blank or "Paused". The keywords "paused" and
        // "media-empty-error" give "media-empty-error"; "paused" alone gives the stopped-queue
        // words; "none" alone gives an empty reason.
        QStringList reasons;
        bool paused = false;
        for (int i = 0; i < ippGetCount(a); ++i) {
            const QString reason = QString::fromUtf8(ippGetString(a, i, nullptr));
            paused = paused || reason == QLatin1String("paused");
            if (reason != QLatin1String("none") && reason != QLatin1String("paused"))
                reasons << reason;
        }
        // Stopping a queue under a job loses the words it was stopped with.
        state.reason = reasons.isEmpty() && paused ? QStringLiteral("its queue was stopped")
                                                   : reasons.join(QStringLiteral(", "));
    }
    // One closing full stop is dropped, so the reason can stand inside a longer sentence.
    if (state.reason.endsWith(QLatin1Char('.')))
        state.reason.chop(1);
    return state;
}

} // namespace

Address Address::ofWorkstation()
{
    Address address;
    address.host = QString::fromUtf8(cupsServer());
    address.port = ippPort();
    return address;
}

bool Address::onThisWorkstation() const
{
    // A path is a local socket. The other names are compared as written: the workstation's own
    // network name does not count as this workstation here.
    return host.startsWith(QLatin1Char('/')) || host == QLatin1String("localhost")
        || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

QString Address::shown() const
{
    // A socket path has no port to show, and 631 is the usual IPP port. With port 8631 a host
    // "printhost" is shown as "printhost:8631".
    if (host.startsWith(QLatin1Char('/')) || port == IPP_PORT)
        return host;
    return host + QLatin1Char(':') + QString::number(port);
}

Service::Service(const Address &address, QDeadlineTimer deadline, const std::atomic<bool> *giveUp)
    : m_deadline(deadline)
    , m_giveUp(giveUp)
{
    // An expired deadline has 0 ms left, and a timeout of 0 tells httpConnect2 not to connect at
    // all; 1 ms keeps it a real attempt that can fail.
    const int ms = int(qMax<qint64>(1, m_deadline.remainingTime()));
    m_http = httpConnect2(address.host.toUtf8().constData(), address.port, nullptr, AF_UNSPEC,
        cupsEncryption(), 1, ms, nullptr);
    // A failure with time still left means that nothing took the connection; a failure at the
    // deadline means that it was waited for in vain.
    if (!m_http) {
        m_silence = m_deadline.hasExpired() ? Silence::NoAnswer : Silence::NoService;
        return;
    }
    // The library calls stillWaiting after each quarter second without data, with this object's
    // address. The object must stay where it is while the connection lives, which the deleted
    // copying ensures.
    httpSetTimeout(m_http, WaitSliceSeconds, &Service::stillWaiting, this);
}

Service::~Service()
{
    forgetPrinter();
    if (m_http)
        httpClose(m_http);
}

// The papers were read for the kept printer, so both go together with their "asked" marks.
// Pointers that printer() or papers() gave out are dead after this.
void Service::forgetPrinter()
{
    cupsFreeDestInfo(m_papers);
    m_papers = nullptr;
    m_papersAsked = false;
    if (m_printer)
        cupsFreeDests(1, m_printer);
    m_printer = nullptr;
    m_printerAsked = false;
}

cups_dest_t *Service::printer(const QString &name)
{
    // A null answer is kept as well: a printer the service does not know is not asked for again.
    // Kept answers are given even after the service went silent.
    if (m_printerAsked && name == m_printerName)
        return m_printer;
    forgetPrinter();
    if (!http())
        return nullptr;
    m_printer = cupsGetNamedDest(m_http, name.isEmpty() ? nullptr : name.toUtf8().constData(), nullptr);
    noteAnswer();
    m_printerAsked = true;
    // After a question for the default, its own name is kept. If printer("") found "Laser1",
    // printer("Laser1") needs no new question, while another printer("") does.
    m_printerName = m_printer ? QString::fromUtf8(m_printer->name) : name;
    return m_printer;
}

cups_dinfo_t *Service::papers(const QString &name)
{
    // Called first because a change of printer drops the papers of the one before; only then does
    // m_papersAsked speak of this printer.
    cups_dest_t *dest = printer(name);
    if (!dest || m_papersAsked || !http())
        return m_papers;
    m_papers = cupsCopyDestInfo(m_http, dest);
    noteAnswer();
    m_papersAsked = true;
    return m_papers;
}

// Returning 0 makes the library end the wait, 1 grants another slice. Once set, m_waitedOut stays
// set, so later waits end at their first slice, and noteAnswer() reads it to tell a wait cut
// short.
int Service::stillWaiting(http_t *, void *service)
{
    auto *s = static_cast<Service *>(service);
    if (s->m_deadline.hasExpired() || (s->m_giveUp && *s->m_giveUp))
        s->m_waitedOut = true;
    return s->m_waitedOut ? 0 : 1;
}

void Service::noteAnswer(bool answered)
{
    if (m_silence != Silence::None)
        return;
    // The library tells a connection lost before the reply as an internal error of its own.
    const ipp_status_t error = cupsLastError();
    // The deadline counts even when a reply came: one that arrives just past it is still used by
    // its caller, but the next question is not asked.
    if (m_waitedOut || m_deadline.hasExpired())
        m_silence = Silence::NoAnswer;
    else if (error == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE
        || (!answered && error == IPP_STATUS_ERROR_INTERNAL))
        m_silence = Silence::NoService;
}

Choice choose(Service &service)
{
    Choice choice;
    // The workstation's default as every program of the desktop finds it: LPDEST or PRINTER, the
    // user's lpoptions, else the service's default.
    if (const cups_dest_t *preferred = service.printer(QString())) {
        choice.printer = QString::fromUtf8(preferred->name);
        choice.isDefault = true;
        return choice;
    }
    http_t *http = service.http();
    if (!http)
        return choice;
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    service.noteAnswer();
    // The name is copied out of the list before the guard frees it on return.
    const auto freed = qScopeGuard([&] { cupsFreeDests(count, dests); });
    if (count > 0 && service.http())
        choice.printer = QString::fromUtf8(dests[0].name);
    return choice;
}

bool takesPaper(Service &service, const QString &printer, const QPageSize &size)
{
    const char *media = mediaName(size);
    // Only a clear no from the printer changes this; an unknown size or a silent service leaves it
    // true.
    bool takes = true;
    askAboutPapers(service, printer, media, [&](http_t *http, cups_dest_t *dest, cups_dinfo_t *info) {
        takes = cupsCheckDestSupported(http, dest, info, CUPS_MEDIA, media) != 0;
    });
    return takes;
}

QString paperName(const QPageSize &size)
{
    if (size.id() != QPageSize::Custom)
        return size.name();
    // Custom sizes are named by their rounded sides: 100.2 by 150.4 mm reads "100 x 150 mm".
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return QStringLiteral("%1 x %2 mm").arg(qRound(mm.width())).arg(qRound(mm.height()));
}

PrinterState printerState(Service &service, const QString &printer)
{
    return stateAt(service, printerUri(service, printer));
}

int submit(Service &service, const QString &printer, const QString &pdfPath, const QString &title,
    const QPageLayout &layout, int copies)
{
    http_t *http = service.http();
    if (!http)
        return 0;
    // The library allocates this list and cupsAddOption returns its new length, so each call must
    // be given the last count. The list is freed once the file has been handed over.
    cups_option_t *options = nullptr;
    int count = 0;
    const char *media = mediaName(layout.pageSize());
    // For a size without a standard name no paper is requested, and the queue's own default
    // applies.
    if (media)
        count = cupsAddOption(CUPS_MEDIA, media, count, &options);
    count = cupsAddOption(CUPS_ORIENTATION,
        layout.orientation() == QPageLayout::Landscape ? CUPS_ORIENTATION_LANDSCAPE
                                                       : CUPS_ORIENTATION_PORTRAIT,
        count, &options);
    // Scaling is requested only for a page that needs it; for others the option is not sent.
    if (PageFit::needsFitting(layout, deadBand(service, printer, media)))
        count = cupsAddOption("print-scaling", "fit", count, &options);
    // A count of 0 or below is sent as one copy.
    count = cupsAddOption(CUPS_COPIES, QByteArray::number(qMax(1, copies)).constData(), count, &options);
    const int job = cupsPrintFile2(http, printer.toUtf8().constData(), pdfPath.toUtf8().constData(),
        title.toUtf8().constData(), count, options);
    service.noteAnswer();
    cupsFreeOptions(count, options);
    return qMax(0, job);
}

JobState jobState(Service &service, int job)
{
    // The job's own address: the service answers from its record, whatever its printer does now.
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(
        HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job);
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    static const char *const wanted[] = { "job-state", "job-state-reasons", "time-at-processing",
        "job-printer-state-message", "job-state-message" };
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)),
        nullptr, wanted);
    const Ipp response = ask(service, request);
    JobState read;
    // No reply, a refusal and a record without a state all end as Unread.
    ipp_attribute_t *state = response ? ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM) : nullptr;
    if (!state)
        return read;
    QStringList reasons;
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "job-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(a); ++i)
            reasons << QString::fromUtf8(ippGetString(a, i, nullptr));
    }
    // Set once the printer began the job; a job that began and waits again was stopped under it.
    const bool begun = ippFindAttribute(response.get(), "time-at-processing", IPP_TAG_INTEGER) != nullptr;
    // The order is the preference: the second message is used only when the first is absent, blank
    // or "Paused".
    for (const char *name : { "job-printer-state-message", "job-state-message" }) {
        ipp_attribute_t *a = ippFindAttribute(response.get(), name, IPP_TAG_TEXT);
        if (read.reason.isEmpty() && a)
            read.reason = said(a);
    }
    if (read.reason.endsWith(QLatin1Char('.')))
        read.reason.chop(1);
    switch (ippGetInteger(state, 0)) {
    case IPP_JSTATE_COMPLETED:
        read.kind = JobState::Printed;
        break;
    case IPP_JSTATE_CANCELED:
        read.kind = JobState::Cancelled;
        break;
    case IPP_JSTATE_ABORTED:
        read.kind = JobState::Aborted;
        break;
    case IPP_JSTATE_STOPPED:
        read.kind = JobState::NotPrinting;
        break;
    case IPP_JSTATE_HELD:
        // Held by the queue's rule before it ever began; held after it began is the service's wait
        // before it tries a failed printer again.
        read.kind = !begun && reasons.contains(QLatin1String("job-hold-until-specified"))
            ? JobState::HeldForRelease
            : JobState::NotPrinting;
        break;
    case IPP_JSTATE_PROCESSING:
        read.kind = JobState::Waiting;
        break;
    // Takes in pending jobs. A fresh one has no integer in "time-at-processing" and stays Waiting;
    // with that time set, or with "printer-stopped" among its reasons, it is NotPrinting.
    default:
        read.kind = begun || reasons.contains(QLatin1String("printer-stopped")) ? JobState::NotPrinting
                                                                                : JobState::Waiting;
    }
    return read;
}

bool cancel(Service &service, const QString &printer, int job)
{
    http_t *http = service.http();
    if (!http)
        return false;
    // The 0 cancels the job without purging its record.
    const bool cancelled = cupsCancelJob2(http, printer.toUtf8().constData(), job, 0) == IPP_STATUS_OK;
    // Read at once, because the library keeps only the status of its last operation.
    const ipp_status_t status = cupsLastError();
    service.noteAnswer(status != IPP_STATUS_ERROR_INTERNAL);
    // A job that ended meanwhile, or that the service no longer knows, is out of its queue too.
    return cancelled || status == IPP_STATUS_ERROR_NOT_POSSIBLE || status == IPP_STATUS_ERROR_NOT_FOUND;
}

} // namespace PrintQueue
