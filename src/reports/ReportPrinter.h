#pragma once

#include "PagesOwed.h"
#include "PrintJobs.h"

#include <QString>
#include <QStringList>
#include <functional>

class RadError;
class ReportDocument;
class SqlConnection;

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
// The log-in that printed pages, as their end finds it (PagesOwed::LogIn).
using PrintingLogIn = PagesOwed::LogIn;
// PagesOwed's, for the callers that mark what printing marks.
void markInShortUnit(const SqlConnection &connection, const std::function<void()> &work);
QString whatStoppedTheMark(const RadError &error);

// What a caller does once the job ends.
struct Follow
{
    // Runs on the program's thread once the printer has the pages whole, at a moment no unit of work
    // is open, whoever is logged in then; it must not need the caller to be alive.
    std::function<void(const PrintingLogIn &by)> printed;
    QString of; // whose the pages are, said after their title: " of request 123, hospital number 456"
    QString unprinted; // said after the words of pages that did not print
    QString held; // said after the words of pages held for their release at the printer
    // What printing the pages marks, as the questions before leaving name it ("its release"); empty:
    // nothing.
    QString marked;
    // How their user marks them once that was not marked, in words for a later log-in ("open the
    // result and print it again"); empty: "print it again".
    QString again;
};

// Prints `copies` copies (at least one) and tells the user what became of them when there is
// anything to tell; true when a printer's queue took them, false when they were kept in the spool
// folder instead or could not be written there.
bool PrintOut(const ReportDocument &document, int copies, const Follow &follow = {});

// Whose pages are, said after their title (Follow::of): " of request 123, hospital number 456".
QString ofRequest(const QString &requestNum, const QString &hospNum);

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

// The pages owed after a log-in are PagesOwed's; these forward to it for their callers.
// PagesOwed::logInAtWork.
QString logInAtWork();
// PagesOwed::endLogIn: the log-in at work ends, its pages followed on for PagesOwed::limitSeconds()
// at most.
void endSession();
// PagesOwed::closeConnection: kept open while pages of the log-in are owed.
void closeConnection(SqlConnection &connection);
// PagesOwed::any.
bool owesPages();
// PagesOwed::whenSettled.
void whenPagesSettled(std::function<void()> call);
// PagesOwed::spoolFolder.
QString spoolFolder();

// Tests take the printed pages instead of a printer; an empty function restores the printer.
using Sink = std::function<void(const ReportDocument &document, int copies)>;
void setSink(Sink sink);
} // namespace ReportPrinter
