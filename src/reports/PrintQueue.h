#pragma once

#include <QDeadlineTimer>
#include <QPageLayout>
#include <QString>
#include <atomic>

typedef struct _http_s http_t;
struct cups_dest_s;
struct _cups_dinfo_s;

// The workstation's print service (CUPS), asked directly over a connection of the program's own
// that waits for each answer only until a deadline: which printer a page goes to, whether it takes
// the page's paper, whether its queue runs, and what became of the job.
namespace PrintQueue {

// Where the workstation's print service is, as its setting names it (CUPS_SERVER, the client's
// configuration). Read on the program's own thread, where the setting is made.
struct Address
{
    QString host; // a host name or address, or the path of a local socket
    int port = 0;

    static Address ofWorkstation();
    bool onThisWorkstation() const;
    QString shown() const; // the host, with the port when it is not the usual one
};

// One connection to the service, for one hand-over; it may be used on another thread than the one
// that made the address. What it was told of a printer's description and papers it keeps for the
// hand-over, so that each is asked once.
class Service
{
public:
    enum class Silence {
        None,
        NoService, // nothing answers at the address (no service runs there)
        NoAnswer, // the service took the connection but did not answer by the deadline
    };

    // `giveUp`, when given, ends every wait as soon as it is set (the program is ending).
    Service(const Address &address, QDeadlineTimer deadline, const std::atomic<bool> *giveUp = nullptr);
    ~Service();
    Service(const Service &) = delete;
    Service &operator=(const Service &) = delete;

    // Why the service told nothing, once it did not: every question after that fails at once.
    Silence silence() const { return m_silence; }
    http_t *http() const { return m_silence == Silence::None ? m_http : nullptr; }
    // Called after each question: notes that the service went silent. `answered`: a reply came at all;
    // a connection that ended without one is the service's end, never an answer.
    void noteAnswer(bool answered = true);
    bool timeLeft() const { return !m_deadline.hasExpired(); }

    // The printer's description as the service told it on this connection; null when it does not
    // know the printer. An empty name asks for the workstation's default. Asked once a printer.
    cups_dest_s *printer(const QString &name);
    // The papers the printer takes and its printable areas; null when the service did not tell.
    _cups_dinfo_s *papers(const QString &name);

private:
    static int stillWaiting(http_t *http, void *service);
    void forgetPrinter();

    http_t *m_http = nullptr;
    QDeadlineTimer m_deadline;
    const std::atomic<bool> *m_giveUp = nullptr;
    bool m_waitedOut = false;
    Silence m_silence = Silence::None;
    bool m_printerAsked = false;
    QString m_printerName; // the printer asked for (the default's own name once it is known)
    cups_dest_s *m_printer = nullptr;
    bool m_papersAsked = false;
    _cups_dinfo_s *m_papers = nullptr;
};

struct Choice
{
    QString printer; // empty: none to print on
    bool isDefault = false; // the workstation's default printer, not the first one found
};

// The workstation's default printer, else its first one.
Choice choose(Service &service);

// Whether the printer takes paper of that size; true when the printer does not say.
bool takesPaper(Service &service, const QString &printer, const QPageSize &size);

// The paper's name as the user knows it ("A5", "Letter").
QString paperName(const QPageSize &size);

// A printer's state as the service tells it now.
struct PrinterState
{
    bool known = false; // the service answered about it
    bool stopped = false; // its queue is stopped (paused by someone, or after its device failed)
    bool accepting = true; // its queue takes new jobs
    bool printing = false; // it is printing a job now
    QString reason; // why, as whoever stopped it said; empty when nobody said
};
PrinterState printerState(Service &service, const QString &printer);

// Hands a PDF file to the printer's queue as one job: its paper, its orientation and the copies.
// A page whose margins (the layout's) reach into the printer's dead band is fitted into the
// printable area.
// Returns the queue's job number, 0 when the queue did not take it.
int submit(Service &service, const QString &printer, const QString &pdfPath, const QString &title,
    const QPageLayout &layout, int copies);

// A job as its own record in the queue tells it, read in one question.
struct JobState
{
    enum Kind {
        Unread, // the service did not answer, or no longer knows the job
        Waiting, // waiting its turn, or being printed
        HeldForRelease, // held by the queue's own rule until someone releases it at the printer
        Printed, // the printer has it whole
        NotPrinting, // its printer failed on it or its queue stopped: it would print unseen later
        Cancelled, // cancelled by someone at the printer or the service
        Aborted, // the service ended it unprinted
    } kind
        = Unread;
    QString reason; // what the printer said of the job; empty when it said nothing
};
JobState jobState(Service &service, int job);

// Takes the job out of its queue; true once it is out (or had ended already).
bool cancel(Service &service, const QString &printer, int job);

} // namespace PrintQueue
