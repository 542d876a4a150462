#pragma once

#include "PrintQueue.h"

#include <QString>
#include <QStringList>
#include <functional>

// The jobs printers' queues took, followed to their end on a thread of their own: each from its own
// record in the queue, in one question a look, a look every half second. What becomes of a job is
// heard on the program's thread. Jobs still followed when the program ends are left to print.
namespace PrintJobs {

struct Job
{
    PrintQueue::Address address;
    QString printer;
    int id = 0;
    QString title;
    QString named; // the pages as the program's words name them: their title, and whose they are
    QString kept; // the spool file that keeps the pages when they do not print, as shown
    QString marked; // what printing them marks, as the questions before leaving name it; empty: nothing
    QString again; // how their user marks them once that was not marked: "print it again" when empty
    QString session; // the log-in that printed it
    QString userCode; // its user, who hears what becomes of it
    QString userName; // its user as the questions name them: "Reyes, Ana M. (RAD01)"
    int answerSeconds = 20; // how long a look waits for the service's answer
};

struct News
{
    enum Kind {
        WaitsForRelease, // held in the queue until someone releases it at the printer (heard once)
        Printed, // the printer has it whole
        NotPrinted, // it ended unprinted, and nothing of it is left in its queue to print later
        // Its end is unknown (heard once): the service has been silent for the job's whole wait, or
        // would not take the stopped job out of its queue. It is still followed, and may still print.
        MayStillPrint,
    } kind
        = Printed;
    // NotPrinted, MayStillPrint: what the job's record said when it stopped (its printer's reason
    // with it); Unread when it never said that it stopped.
    PrintQueue::JobState job;
    // MayStillPrint: why the service told nothing (None: it answers, but kept the job in its queue).
    PrintQueue::Service::Silence silence = PrintQueue::Service::Silence::None;
    bool late = false; // Printed: heard after MayStillPrint
};

// Follows the job; `heard` runs on the program's thread, from its event loop, when the job waits
// for its release, when its end is unknown and at its end. While the service does not answer, the
// job is followed on: its end is decided from its record once the service answers again.
void follow(const Job &job, std::function<void(const News &)> heard);

// The jobs of that log-in followed now, in the order they were taken: the one list of its pages in
// print.
QList<Job> followed(const QString &session);
// Every job followed now, whoever printed it, in the order they were taken.
QList<Job> followed();

// The job is no longer followed, and left as it is in its queue: nothing more of it is heard.
void stopFollowing(const Job &job);

// One look at the job's record, off the program's thread, without following it: `heard` runs on the
// program's thread with what the record says, or with why the service told nothing (the job's
// answerSeconds at most).
void lookOnce(const Job &job,
    std::function<void(const PrintQueue::JobState &state, PrintQueue::Service::Silence silence)> heard);

// How many looks at a job have ended since the program started: a test waits for the next one, not
// for a time.
int looksSoFar();

} // namespace PrintJobs
