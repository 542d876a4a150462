#pragma once

#include "RadError.h"
#include "TestDb.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <thread>

// Another workstation's open transaction on the server, which changed or holds the rows a save of
// the test then meets: `hold` runs in it on a connection and a thread of their own, from the
// constructor, which returns once it has run; `heldMs` later, or at release() when that comes
// first, the transaction is rolled back. The destructor (or join()) waits for that end.
class HeldRow
{
public:
    HeldRow(const TestDb &db, int heldMs, const std::function<void(const SqlConnection &)> &hold)
    {
        std::latch holding(1);
        m_thread = std::thread([this, &db, heldMs, &hold, &holding] {
            bool held = false;
            try {
                const SqlConnection c = db.open();
                c.beginTransaction();
                hold(c);
                held = true;
                holding.count_down();
                const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(heldMs);
                while (!m_released && std::chrono::steady_clock::now() < end)
                    QThread::msleep(10);
                c.rollback();
            } catch (const RadError &) {
                if (!held)
                    holding.count_down();
            }
        });
        holding.wait();
    }
    ~HeldRow() { join(); }
    HeldRow(const HeldRow &) = delete;
    HeldRow &operator=(const HeldRow &) = delete;

    void release() { m_released = true; }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_released = false;
    std::thread m_thread;
};
