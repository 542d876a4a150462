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
    QString session; // the log-in that printed it
    int answerSeconds = 20; // how long a look waits for the service's answer
};

struct News
{
    enum Kind {
        WaitsForRelease, // held in the queue until someone releases it at the printer (heard once)
        Printed, // the printer has it whole
        NotPrinted,
    } kind
        = Printed;
    PrintQueue::JobState job; // NotPrinted: what the job's record said, with the printer's reason
    // NotPrinted with the job unread: why the service told nothing (None: it no longer knows the job).
    PrintQueue::Service::Silence silence = PrintQueue::Service::Silence::None;
    // NotPrinted: the job is out of its queue; else it is taken out once the service answers again.
    bool outOfQueue = true;
};

// Follows the job; `heard` runs on the program's thread, from its event loop, when the job waits
// for its release and at its end.
void follow(const Job &job, std::function<void(const News &)> heard);

// The pages of the jobs of that log-in followed now, as named, in the order they were taken.
QStringList followed(const QString &session);

} // namespace PrintJobs
