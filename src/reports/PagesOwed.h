#pragma once

#include "PrintJobs.h"

#include <QList>
#include <QString>
#include <functional>

// The pages printed on this workstation whose end is still owed to the log-in that printed them,
// whoever works now: the jobs followed, the marks their printing still has to write, and the
// connections of ended log-ins kept open for those marks. The one way out of the program asks it
// what is owed, stays for it within its limit, or stops following.
namespace PagesOwed {

// Whether any log-in, at work or ended, still owes pages.
bool any();
// Every page still followed, whoever printed it, in the order the queues took them.
QList<PrintJobs::Job> all();
// Runs `call` once nothing is owed any more: at once when nothing is.
void whenSettled(std::function<void()> call);

// How long pages are followed once their log-in has ended: setting "PrintFollowLimit" of section
// "REPORTS" (application "KORVANRADIOLOGY"), in seconds, 900 when not set.
int limitSeconds();
// The limit as the questions say it: "15 minutes", "90 seconds".
QString limitText();

// Why the following stops before the pages have ended.
enum class Why { Limit, DesktopEnds };
// Stops following every page still owed: nothing is marked, and each page's user is told at their
// next log-in what is true then (not followed further, where its copy is, print it again to mark
// it). The copies are noted so that the next start deals with them.
void stopFollowing(Why why);

// At the program's start, without holding it up: the copies an earlier program left when it stopped
// following them are removed once their jobs are known to have printed, and their users told.
void lookAtCopiesLeft();

} // namespace PagesOwed
