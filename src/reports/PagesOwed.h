#pragma once

#include "PrintJobs.h"

#include <QList>
#include <QString>
#include <functional>

class RadError;
class SqlConnection;

// The pages printed on this workstation whose end is still owed to the log-in that printed them,
// whoever works now: the jobs followed, the marks their printing still has to write, and the
// connections of ended log-ins kept open for those marks. The one way out of the program asks it
// what is owed, stays for it within its limit, or stops following.
namespace PagesOwed {

// Whether any log-in, at work or ended, still owes pages: pages followed, or their marks still to be
// written.
bool any();
// Every page still followed, whoever printed it, in the order the queues took them.
QList<PrintJobs::Job> all();
// Runs `call` once nothing is owed any more: at once when nothing is. Each call runs once.
void whenSettled(std::function<void()> call);

// How long pages are followed once their log-in has ended: setting "PrintFollowLimit" of section
// "REPORTS" (application "KORVANRADIOLOGY"), in seconds, 900 when not set.
int limitSeconds();
// The limit as the questions say it: "15 minutes", "90 seconds".
QString limitText();

// Why the following stops before the pages have ended.
enum class Why {
    Limit, // the longest a page is followed after its log-in ended has passed
    DesktopEnds, // the desktop ends the program (SIGTERM, SIGHUP)
};
// Stops following every page still owed, at once: each is left in its queue as it is, nothing is
// marked for it, and its user is told at their next log-in what is true then (not followed further,
// where its copy is, print it again to mark it); its copy stays in the spool folder with a record
// of it that the next start reads (lookAtCopiesLeft). Connections kept for those pages alone are
// closed. Pages already heard printed keep their marks, written at the next free moment in a short
// unit of their own; whenSettled's calls run once those are written. Holds no lock and opens no unit
// of work. End the log-in at work first (FreeMoment::endSession, endLogIn), so that its user's words
// are kept rather than shown.
void stopFollowing(Why why);

// At the program's start, without holding it up (one look at each job off the program's thread):
// the copies an earlier program left when it stopped following them are looked for in their
// queues. A job that printed: its copy is removed and its user told that it printed unfollowed and
// what is not marked. A job that ended unprinted, or that the service no longer knows: its copy
// stays and its user is told. A job still in its queue, or a service that does not answer: its
// record stays for a later start.
void lookAtCopiesLeft();

// The log-in that printed pages, as their end finds it: still at work, or ended since (Log Out, the
// stand-by's Log Out, the program's end). What their printing marks is written on its own
// connection, under its user, whoever works now.
struct LogIn
{
    const SqlConnection &connection;
    // Tells its user: on the news board while the log-in is at work, else at that user's next log-in
    // on this workstation, in place of the page's earlier kept news.
    std::function<void(const QString &text, int style)> tell;
    bool atWork = true; // false: its user has logged out since, and reads the words later
};

// What the printing of pages marks runs in a short unit of its own on that connection: a row another
// workstation holds is waited for half a second at most, never the whole wait of a save, and the next
// print marks it.
void markInShortUnit(const SqlConnection &connection, const std::function<void()> &work);
// What stopped such a mark, in words of the print (a row held elsewhere is no save that waited).
QString whatStoppedTheMark(const RadError &error);

// The log-in at work, as the jobs it printed are followed under it (PrintJobs::followed); empty when
// none is.
QString logInAtWork();
// The log-in at work ends (Log Out, the stand-by, the program's end): its pages print on, still
// followed for at most limitSeconds() from now. What becomes of them is told to their user at their
// next log-in, never to the next user.
void endLogIn();
// The log-in's connection closes: while pages it printed are still owed, it stays open for them, and
// closes after the last (at the limit at the latest).
void closeConnection(SqlConnection &connection);

// For the printing (ReportPrinter): follows the job for the log-in at work. `heard` hears what its
// record says (PrintJobs::follow); once it printed, `printed` (when given) runs on the log-in's
// connection at a moment no unit of work is open. The page is owed until then, or until it ended
// unprinted.
void follow(const PrintJobs::Job &job, std::function<void(const LogIn &)> printed,
    std::function<void(const PrintJobs::News &)> heard);
// Tells the job's user what became of it: on the board while its log-in is at work, else kept for
// their next log-in in place of the page's earlier words.
void tell(const PrintJobs::Job &job, const QString &text, int style);
// Whether the log-in that printed the job is at work now.
bool atWork(const PrintJobs::Job &job);
// One page's kept news: the later replaces the earlier (FreeMoment::tellUser's key).
QString newsKey(const PrintJobs::Job &job);

// The spool folder: setting "SpoolFolder" of section "REPORTS" (application "KORVANRADIOLOGY"), by
// default "spool" in the settings store.
QString spoolFolder();

} // namespace PagesOwed
