#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class ReportDocument;

// Printing without a dialog. The pages go to the workstation's default printer on the paper and
// in the orientation of their form; without a default printer, to its first one, which the user
// is told. The print service is asked on a thread of its own, over a connection of the program's
// own, while the windows keep painting and the waiting line says so: the press returns once the
// service holds the job on a printer that runs and takes jobs, whatever the printer then does.
// The job is followed on (PrintJobs) until the printer has it whole. Pages no printer takes, or
// whose job ends otherwise (its printer failed, its queue stopped, it was cancelled or the service
// stopped answering; a job still in its queue is then taken out of it), are kept as a PDF file in
// the spool folder, and the user is told why and where in the program's words, at a moment that
// interrupts no press (FreeMoment), so that a print never fails silently.
namespace ReportPrinter {
// Prints `copies` copies (at least one) and tells the user what became of them when there is
// anything to tell; true when a printer's queue took them, false when they were kept in the spool
// folder instead or could not be written there.
bool PrintOut(const ReportDocument &document, int copies);

// What a caller does once the job ends.
struct Follow
{
    // Runs on the program's thread once the printer has the pages whole, at a moment no unit of work
    // is open, while the log-in that printed them lasts; it must not need the caller to be alive.
    std::function<void()> printed;
    QString of; // whose the pages are, said after their title: " of request 123, hospital number 456"
    QString unprinted; // said after the words of pages that did not print
    QString held; // said after the words of pages held for their release at the printer
};

// The same in two steps, for a caller that adds to what the user is told: HandOver asks nothing
// and shows nothing. It waits for the print service, so it is never called inside a unit of work.
struct Handover
{
    bool taken = false; // a printer's queue took the pages
    QString told; // what the user is to be told; empty: nothing
    int style = 0; // the box's icon (Ui)
};
Handover HandOver(const ReportDocument &document, int copies, const Follow &follow = {});
void Tell(const Handover &handover);

// How many prints a printer's queue took since the program started: a caller compares the count
// before and after a window that may print.
int takenSoFar();

// How long a hand-over, and each later look at its job, waits for the print service: setting
// "PrintServiceWait" of section "REPORTS" (application "KORVANRADIOLOGY"), in seconds, 20 when not
// set.
int serviceWaitSeconds();
// The waiting line's words while the print service is waited for.
QString waitText(const QString &service, qint64 elapsedMs, int limitSeconds);

// The pages a printer's queue took whose end is still followed, named as the words name them (their
// title in quotes, and whose they are): the program leaving now leaves them to print, and the
// release a page carries would not be marked.
QStringList pagesInPrint();

// The spool folder: setting "SpoolFolder" of section "REPORTS" (application
// "KORVANRADIOLOGY"), by default "spool" in the settings store.
QString spoolFolder();

// Tests take the printed pages instead of a printer; an empty function restores the printer.
using Sink = std::function<void(const ReportDocument &document, int copies)>;
void setSink(Sink sink);
} // namespace ReportPrinter
