#include "PrintJobs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace PrintJobs {
namespace {

// The pause between two looks at the jobs followed.
constexpr std::chrono::milliseconds LookPause(500);

std::atomic<int> &looks()
{
    static std::atomic<int> count = 0;
    return count;
}

// Lives on the program's thread (a child of the application, which ends it); its follower thread
// looks at the jobs and posts what it finds back to it.
class Follower : public QObject
{
public:
    using Look = std::function<void(const PrintQueue::JobState &, PrintQueue::Service::Silence)>;

    Follower()
        : QObject(QCoreApplication::instance())
        , m_thread([this] { run(); })
    {
    }
    ~Follower() override
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Follower(const Follower &) = delete;
    Follower &operator=(const Follower &) = delete;

    void add(const Job &job, std::function<void(const News &)> heard)
    {
        const int key = ++m_lastKey;
        m_heard.insert(key, { job, std::move(heard) });
        queue(key, job, false);
    }

    void addLook(const Job &job, Look heard)
    {
        const int key = ++m_lastKey;
        m_looks.insert(key, std::move(heard));
        queue(key, job, true);
    }

    void drop(const Job &job)
    {
        for (auto at = m_heard.begin(); at != m_heard.end(); ++at) {
            if (sameJob(at->job, job)) {
                const std::lock_guard lock(m_mutex);
                m_dropped.append(at.key());
                m_heard.erase(at);
                return;
            }
        }
    }

    QList<Job> jobs(const std::optional<QString> &session) const
    {
        QList<Job> jobs;
        for (const Listener &l : m_heard) {
            if (!session || l.job.session == *session)
                jobs << l.job;
        }
        return jobs;
    }

private:
    struct Listener
    {
        Job job;
        std::function<void(const News &)> heard;
    };
    using Steady = std::chrono::steady_clock;
    struct Followed
    {
        int key = 0;
        Job job;
        bool once = false; // one look, told as the record reads, and no more
        bool toldHeld = false;
        bool toldUnknown = false; // MayStillPrint was heard
        // The record that said it stopped, kept for the words once it is out of its queue.
        std::optional<PrintQueue::JobState> stopped;
        std::optional<Steady::time_point> silentSince; // the start of the looks the service left unanswered
    };

    void run()
    {
        QList<Followed> jobs;
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, LookPause, [this] { return m_stop.load(); });
            jobs.append(std::exchange(m_incoming, {}));
            for (const int key : std::exchange(m_dropped, {}))
                jobs.removeIf([key](const Followed &f) { return f.key == key; });
            lock.unlock();
            for (qsizetype i = 0; i < jobs.size() && !m_stop;) {
                const bool ended = look(jobs[i]);
                ++looks();
                if (ended)
                    jobs.removeAt(i);
                else
                    ++i;
            }
            lock.lock();
        }
    }

    // One look at the job; true when it needs no more. Its end is decided from its record alone: a
    // job is told not printed only once its record says that nothing of it is left to print.
    bool look(Followed &f)
    {
        const Steady::time_point began = Steady::now();
        PrintQueue::Service service(f.job.address, QDeadlineTimer(f.job.answerSeconds * 1000), &m_stop);
        PrintQueue::JobState read = PrintQueue::jobState(service, f.job.id);
        if (m_stop)
            return false;
        if (f.once) {
            postLook(f.key, read, service.silence());
            return true;
        }
        if (service.silence() != PrintQueue::Service::Silence::None)
            return unanswered(f, began, service.silence());
        f.silentSince.reset();
        News news { News::NotPrinted, read, PrintQueue::Service::Silence::None, f.toldUnknown };
        switch (read.kind) {
        case PrintQueue::JobState::Waiting:
            return false;
        case PrintQueue::JobState::HeldForRelease:
            if (!std::exchange(f.toldHeld, true))
                post(f.key, { News::WaitsForRelease, read });
            return false;
        case PrintQueue::JobState::Printed:
            news.kind = News::Printed;
            break;
        case PrintQueue::JobState::Cancelled:
        case PrintQueue::JobState::Aborted:
            // Taken out of its queue by us, it is told as what stopped it.
            news.job = f.stopped.value_or(read);
            break;
        case PrintQueue::JobState::Unread:
            // The service no longer knows it: nothing of it is left to print.
            break;
        case PrintQueue::JobState::NotPrinting:
            // It would print whenever its queue runs again, unseen and unmarked: it goes, and the
            // next look reads what became of it (it may have printed meanwhile).
            if (!f.stopped) {
                if (read.reason.isEmpty())
                    read.reason = PrintQueue::printerState(service, f.job.printer).reason;
                f.stopped = read;
            }
            if (!PrintQueue::cancel(service, f.job.printer, f.job.id)) {
                if (service.silence() != PrintQueue::Service::Silence::None)
                    return unanswered(f, began, service.silence());
                tellUnknown(f, *f.stopped, PrintQueue::Service::Silence::None);
            }
            return false;
        }
        post(f.key, news);
        return true;
    }

    // A look the service left unanswered: the job's end is unknown, and it is looked at again. Once
    // the service has been silent for the job's whole wait, the user hears that it may still print.
    bool unanswered(Followed &f, Steady::time_point began, PrintQueue::Service::Silence silence)
    {
        if (!f.silentSince)
            f.silentSince = began;
        if (Steady::now() - *f.silentSince >= std::chrono::seconds(f.job.answerSeconds))
            tellUnknown(f, f.stopped.value_or(PrintQueue::JobState()), silence);
        return false;
    }

    void tellUnknown(Followed &f, const PrintQueue::JobState &job, PrintQueue::Service::Silence silence)
    {
        if (!std::exchange(f.toldUnknown, true))
            post(f.key, { News::MayStillPrint, job, silence });
    }

    void post(int key, const News &news)
    {
        QMetaObject::invokeMethod(
            this,
            [this, key, news] {
                const auto at = m_heard.constFind(key);
                if (at == m_heard.cend())
                    return;
                const std::function<void(const News &)> heard = at->heard;
                if (news.kind == News::Printed || news.kind == News::NotPrinted)
                    m_heard.erase(at);
                heard(news);
            },
            Qt::QueuedConnection);
    }

    void postLook(int key, const PrintQueue::JobState &read, PrintQueue::Service::Silence silence)
    {
        QMetaObject::invokeMethod(
            this,
            [this, key, read, silence] {
                const Look heard = m_looks.take(key);
                if (heard)
                    heard(read, silence);
            },
            Qt::QueuedConnection);
    }

    void queue(int key, const Job &job, bool once)
    {
        const std::lock_guard lock(m_mutex);
        Followed followed;
        followed.key = key;
        followed.job = job;
        followed.once = once;
        m_incoming.append(std::move(followed));
    }

    static bool sameJob(const Job &a, const Job &b)
    {
        return a.id == b.id && a.printer == b.printer && a.address.host == b.address.host
            && a.address.port == b.address.port;
    }

    // The program's thread's side.
    QMap<int, Listener> m_heard;
    QMap<int, Look> m_looks;
    int m_lastKey = 0;

    // Shared with the follower thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_stop = false;
    QList<Followed> m_incoming;
    QList<int> m_dropped; // jobs no longer followed

    std::thread m_thread; // last: it starts once the rest is made
};

Follower *follower(bool make)
{
    static QPointer<Follower> f;
    if (!f && make)
        f = new Follower;
    return f;
}

} // namespace

void follow(const Job &job, std::function<void(const News &)> heard)
{
    follower(true)->add(job, std::move(heard));
}

QList<Job> followed(const QString &session)
{
    const Follower *f = follower(false);
    return f ? f->jobs(session) : QList<Job>();
}

QList<Job> followed()
{
    const Follower *f = follower(false);
    return f ? f->jobs(std::nullopt) : QList<Job>();
}

void stopFollowing(const Job &job)
{
    if (Follower *f = follower(false))
        f->drop(job);
}

void lookOnce(const Job &job,
    std::function<void(const PrintQueue::JobState &state, PrintQueue::Service::Silence silence)> heard)
{
    follower(true)->addLook(job, std::move(heard));
}

int looksSoFar()
{
    return looks();
}

} // namespace PrintJobs
