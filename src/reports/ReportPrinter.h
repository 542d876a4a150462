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
// whose job ends otherwise (its printer failed, its queue stopped or it was cancelled; a job still in
// its queue is taken out of it before it counts as not printed), are kept as a PDF file in
// the spool folder, and the user who printed them is told why and where in the program's words, on
// the news board, which takes no keyboard (FreeMoment), so that a print never fails silently. A
// service silent for the whole wait leaves a page's end unknown: it may still print, and its end is
// decided once the service answers again.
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
    // What printing the pages marks, as the questions before leaving name it ("its release"); empty:
    // nothing.
    QString marked;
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

// How long a hand-over, and each later look at its job, waits for the print service: setting
// "PrintServiceWait" of section "REPORTS" (application "KORVANRADIOLOGY"), in seconds, 20 when not
// set.
int serviceWaitSeconds();
// The waiting line's words while the print service is waited for.
QString waitText(const QString &service, qint64 elapsedMs, int limitSeconds);

// A page of the log-in at work that a printer's queue took and whose end is still followed.
struct PageInPrint
{
    QString named; // as the words name it: its title in quotes, and whose it is
    QString kept; // the spool file that keeps it when it does not print
    QString marked; // what its printing marks (Follow::marked)
};
QList<PageInPrint> pagesLeft();
// Their names alone.
QStringList pagesInPrint();

// The user leaves the log-in at work (hold), or stays after all: meanwhile what its pages' ends
// would mark or tell waits, so that nothing is marked or told that the question before leaving
// said would not be.
void holdEnds(bool hold);
// The log-in at work ends: its pages print on, and what becomes of them is marked and told to
// nobody. One that prints leaves its mark unwritten; one that does not is taken out of its queue
// and kept in the spool folder, while the program runs; once it has ended, it is left to its
// printer, its spool copy kept.
void endSession();

// The spool folder: setting "SpoolFolder" of section "REPORTS" (application
// "KORVANRADIOLOGY"), by default "spool" in the settings store.
QString spoolFolder();

// Tests take the printed pages instead of a printer; an empty function restores the printer.
using Sink = std::function<void(const ReportDocument &document, int copies)>;
void setSink(Sink sink);
} // namespace ReportPrinter
