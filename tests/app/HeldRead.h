#pragma once

#include "RadError.h"
#include "TestDb.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <latch>
#include <thread>

// Another program reading the test's database (a report tool, a backup): one read transaction,
// held on a thread of its own with a connection of its own from the constructor, which returns
// once the read holds, until endIn's time is up or release() (at the latest the destructor). On
// the embedded engine it holds every save, whose commit waits for the read to end; on the server
// a reader holds nobody.
class HeldRead
{
public:
    explicit HeldRead(const TestDb &db)
    {
        m_clock.start();
        std::latch holding(1);
        m_thread = std::thread([this, &db, &holding] {
            try {
                const SqlConnection c = db.open();
                c.beginReadOnly();
                c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiology_UserLogin"));
                m_holds = true;
                holding.count_down();
                while (!m_released.load()) {
                    const qint64 endAt = m_endAt.load();
                    if (endAt >= 0 && m_clock.elapsed() >= endAt)
                        break;
                    QThread::msleep(5);
                }
                c.rollback();
            } catch (const RadError &) {
                if (!m_holds)
                    holding.count_down();
            }
        });
        holding.wait();
    }
    ~HeldRead() { release(); }
    // False when the read could not be begun.
    bool holds() const { return m_holds; }
    HeldRead(const HeldRead &) = delete;
    HeldRead &operator=(const HeldRead &) = delete;

    // The read ends `ms` from now.
    void endIn(qint64 ms) { m_endAt = m_clock.elapsed() + ms; }
    // The read ends now; returns once it has ended.
    void release()
    {
        m_released = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    QElapsedTimer m_clock;
    std::atomic<qint64> m_endAt = -1;
    std::atomic<bool> m_holds = false;
    std::atomic<bool> m_released = false;
    std::thread m_thread;
};
