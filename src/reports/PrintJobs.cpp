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
#include <thread>

namespace PrintJobs {
namespace {

// The pause between two looks at the jobs followed.
constexpr std::chrono::milliseconds LookPause(500);

// Lives on the program's thread (a child of the application, which ends it); its follower thread
// looks at the jobs and posts what it finds back to it.
class Follower : public QObject
{
public:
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
        const std::lock_guard lock(m_mutex);
        m_incoming.append({ key, job });
    }

    QStringList titles(const QString &session) const
    {
        QStringList titles;
        for (const Listener &l : m_heard) {
            if (l.job.session == session)
                titles << l.job.named;
        }
        return titles;
    }

private:
    struct Listener
    {
        Job job;
        std::function<void(const News &)> heard;
    };
    struct Followed
    {
        int key = 0;
        Job job;
        bool toldHeld = false;
        bool cancelling = false; // ended unprinted; waits for the service to take it out
    };

    void run()
    {
        QList<Followed> jobs;
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, LookPause, [this] { return m_stop.load(); });
            jobs.append(std::exchange(m_incoming, {}));
            lock.unlock();
            for (qsizetype i = 0; i < jobs.size() && !m_stop;) {
                if (look(jobs[i]))
                    jobs.removeAt(i);
                else
                    ++i;
            }
            lock.lock();
        }
    }

    // One look at the job; true when it needs no more.
    bool look(Followed &f)
    {
        PrintQueue::Service service(f.job.address, QDeadlineTimer(f.job.answerSeconds * 1000), &m_stop);
        if (f.cancelling)
            return PrintQueue::cancel(service, f.job.printer, f.job.id)
                || service.silence() == PrintQueue::Service::Silence::None;
        News news;
        news.job = PrintQueue::jobState(service, f.job.id);
        if (m_stop)
            return false;
        switch (news.job.kind) {
        case PrintQueue::JobState::Waiting:
            return false;
        case PrintQueue::JobState::HeldForRelease:
            if (!std::exchange(f.toldHeld, true))
                post(f.key, { News::WaitsForRelease, news.job });
            return false;
        case PrintQueue::JobState::Printed:
            post(f.key, news);
            return true;
        case PrintQueue::JobState::Cancelled:
        case PrintQueue::JobState::Aborted:
            break;
        case PrintQueue::JobState::NotPrinting:
        case PrintQueue::JobState::Unread:
            // It would print whenever its queue runs again, unseen and unmarked: it goes.
            news.silence = service.silence();
            if (news.job.reason.isEmpty() && service.http())
                news.job.reason = PrintQueue::printerState(service, f.job.printer).reason;
            news.outOfQueue = PrintQueue::cancel(service, f.job.printer, f.job.id);
            // Asked again only while the service is silent: one that refuses says so every time.
            f.cancelling = !news.outOfQueue && service.silence() != PrintQueue::Service::Silence::None;
            break;
        }
        news.kind = News::NotPrinted;
        post(f.key, news);
        return !f.cancelling;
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
                if (news.kind != News::WaitsForRelease)
                    m_heard.erase(at);
                heard(news);
            },
            Qt::QueuedConnection);
    }

    // The program's thread's side.
    QMap<int, Listener> m_heard;
    int m_lastKey = 0;

    // Shared with the follower thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_stop = false;
    QList<Followed> m_incoming;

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

QStringList followed(const QString &session)
{
    const Follower *f = follower(false);
    return f ? f->titles(session) : QStringList();
}

} // namespace PrintJobs
