/*
 * Counts the user's actions under way and notes when the last one ended, in atomics that other
 * threads may read. run() holds the count up around a handler and shows a RadError in a message
 * box; other exceptions pass through. A modal wait sets the count to zero and adds it back
 * afterwards.
 */
#include "UserAction.h"

#include "RadError.h"
#include "Ui.h"

#include <QDeadlineTimer>
#include <atomic>

namespace UserAction {
namespace {
std::atomic<int> running = 0;
// When the last action ended, on the monotonic clock in milliseconds; none yet: long ago.
std::atomic<qint64> lastEnded = std::numeric_limits<qint64>::min() / 2;

qint64 nowMs()
{
    return QDeadlineTimer::current().deadline();
}
} // namespace

UnderWay::UnderWay()
{
    ++running;
}

UnderWay::~UnderWay()
{
    // Stored before the count drops, else quietFor could see zero beside an old end time.
    lastEnded = nowMs();
    --running;
}

WaitingForUser::WaitingForUser()
    : m_waiting(running.exchange(0))
{
    lastEnded = nowMs();
}

WaitingForUser::~WaitingForUser()
{
    running += m_waiting;
}

bool quietFor(int ms)
{
    return running == 0 && nowMs() - lastEnded >= ms;
}

bool underWay()
{
    return running > 0;
}

bool run(const std::function<void()> &action)
{
    const UnderWay underWay;
    try {
        action();
        return true;
    } catch (const RadError &error) {
        showError(error);
    }
    return false;
}

QString describe(const std::exception &error)
{
    const auto *known = dynamic_cast<const RadError *>(&error);
    return known ? known->description() : QString::fromLocal8Bit(error.what());
}

void showError(const std::exception &error)
{
    Ui::MsgBox(describe(error), Ui::Critical, Ui::appTitle());
}

} // namespace UserAction
