// The wait for other programs: one budget for every wait of an action (a lock on the embedded
// engine, a slice of a row lock on the server, the runs again of a unit of work that lost its
// turn), and the units of work that run again within it.
#include "SqlWait.h"

#include "BusyCursor.h"
#include "SqlFailures.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QThread>
#include <atomic>
#include <iterator>

namespace SqlWait {

namespace {

std::atomic<int> &lockWaitMs()
{
    static std::atomic<int> ms = SqlConnection::LockWaitMs;
    return ms;
}

// The longest pause between two runs; the winner of a race usually finishes within milliseconds.
constexpr int LongestPauseMs = 40;

// The wait of one action for other programs: every wait of a unit of work, for a lock or in runs
// again after it lost its turn, counts against one budget (lockWaitMs()) from the moment it first
// waited; a statement outside such a unit has a budget of its own. A thread waits for one action
// at a time.
struct LockWait
{
    int units = 0; // units of work running on the thread, nested ones too
    QElapsedTimer clock; // since the action first waited
    qint64 before = 0; // how long it had waited when the clock started
};
thread_local LockWait t_lockWait;
thread_local bool t_lockNoWait = false;
// A unit of work that asked for a shorter wait than every other action's (0: none asked).
thread_local int t_unitLockWaitMs = 0;

// How long the action waiting now may wait for other programs in all.
qint64 lockBudgetMs()
{
    const int all = lockWaitMs();
    return t_unitLockWaitMs > 0 ? qMin(all, t_unitLockWaitMs) : all;
}
constexpr int ShowLockWaitAfterMs = 300;

// How long the action has waited so far; `newWait` starts a statement's own clock outside a unit.
qint64 lockWaited(bool newWait)
{
    if (!t_lockWait.clock.isValid() || (newWait && t_lockWait.units == 0)) {
        t_lockWait.clock.start();
        t_lockWait.before = 0;
    }
    return t_lockWait.clock.elapsed() + t_lockWait.before;
}

// A statement on the server met another session's lock after it waited a slice for it: the action's
// wait counts from the slice's start. `newWait`: the statement's first slice.
qint64 lockSliceWaited(bool newWait)
{
    if (!t_lockWait.clock.isValid() || (newWait && t_lockWait.units == 0)) {
        t_lockWait.clock.start();
        t_lockWait.before = LockSliceMs;
    }
    return lockWaited(false);
}

// A unit of work, from its start to its end however it ends: the first one's end ends the action.
class LockWaitUnit
{
public:
    LockWaitUnit()
    {
        if (t_lockWait.units++ == 0)
            t_lockWait.clock.invalidate();
    }
    ~LockWaitUnit()
    {
        if (--t_lockWait.units == 0)
            t_lockWait.clock.invalidate();
    }
    LockWaitUnit(const LockWaitUnit &) = delete;
    LockWaitUnit &operator=(const LockWaitUnit &) = delete;
};

// Once it has waited past a moment, the window shows that it waits.
void showLockWait(qint64 waited)
{
    if (waited >= ShowLockWaitAfterMs)
        BusyCursor::showDatabaseWait(waited, lockWaitMs());
}

} // namespace

bool &noWait()
{
    return t_lockNoWait;
}

// The embedded engine's wait for another program's lock, in place of its own: it gives up once the
// action has waited lockWaitMs() in all (at once for a transaction that polls for the write lock
// itself).
int waitForLock(void *, int count)
{
    if (t_lockNoWait)
        return 0;
    const qint64 waited = lockWaited(count == 0);
    const qint64 limit = lockBudgetMs();
    if (waited >= limit)
        return 0;
    showLockWait(waited);
    // Short pauses first: a writer usually holds the lock for a few milliseconds.
    static constexpr int pauses[] = { 1, 2, 5, 10, 15, 20, 25 };
    const int pause = count < int(std::size(pauses)) ? pauses[count] : 25;
    QThread::msleep(qMax<qint64>(1, qMin<qint64>(pause, limit - lockWaited(false))));
    return 1;
}

} // namespace SqlWait

void SqlConnection::setLockWait(int ms)
{
    SqlWait::lockWaitMs() = ms > 0 ? ms : LockWaitMs;
}

// A statement on the server that waited a slice for another session's lock: one outside a
// transaction and a unit of work changed nothing and runs again, with the waiting line, while its
// own budget lasts; in a unit of work the whole unit runs again (retrying).
bool SqlConnection::runsAgainAfterLock(bool firstSlice) const
{
    const qint64 waited = SqlWait::lockSliceWaited(firstSlice);
    if (m_depth > 0 || SqlWait::t_lockWait.units > 0 || waited >= SqlWait::lockWaitMs())
        return false;
    SqlWait::showLockWait(waited);
    return isOpen();
}

void SqlConnection::retrying(const std::function<void()> &work) const
{
    const SqlWait::LockWaitUnit unit;
    const bool outermost = m_depth == 0;
    for (int attempt = 1;; ++attempt) {
        try {
            const bool polling = std::exchange(m_pollWriteLock, outermost);
            try {
                work();
            } catch (...) {
                m_pollWriteLock = polling;
                throw;
            }
            m_pollWriteLock = polling;
            return;
        } catch (const SqlFailures::LostRace &) {
            // Inside an outer transaction the loss ends that transaction: its owner runs again.
            if (!outermost || m_depth > 0 || SqlWait::lockWaited(false) >= SqlWait::lockBudgetMs())
                throw;
            SqlWait::showLockWait(SqlWait::lockWaited(false));
        }
        // Pauses of random length, growing, so that the racers stop meeting. A SQLite writer
        // holds the lock for a fraction of a millisecond: its waiters look again soon.
        if (m_engine == Engine::SQLite) {
            QThread::usleep(50 + QRandomGenerator::global()->bounded(qMin(50 * attempt, 2000)));
        } else {
            const int ceiling = qMin(SqlWait::LongestPauseMs, 1 << qMin(attempt, 8));
            QThread::msleep(1 + QRandomGenerator::global()->bounded(ceiling));
        }
    }
}

void SqlConnection::serialised(const std::function<void()> &work) const
{
    retrying([&] {
        Transaction t(*this);
        work();
        t.commit();
    });
}

void SqlConnection::serialised(const std::function<void()> &work, int lockWaitMs) const
{
    const QScopedValueRollback shortWait(SqlWait::t_unitLockWaitMs, lockWaitMs);
    serialised([&] {
        // On the server each statement waits a slice for a row another session holds: the unit's
        // first level waits no longer than the unit may. Its transaction polls, so it waits the
        // session's slice unless told otherwise, which costs a round trip only where it differs.
        const int slice = qMin(lockWaitMs, SqlWait::LockSliceMs);
        if (m_engine == Engine::PostgreSQL && m_depth == 1 && slice != SqlWait::LockSliceMs)
            control(QStringLiteral("SET LOCAL lock_timeout = %1").arg(slice));
        work();
    });
}

// A server transaction that nothing runs again (one begun outside a unit of work, retrying) cannot
// give way after a slice of waiting for another session's lock: it waits for it once, as long as the
// whole budget, and is then refused in the busy words.
void SqlConnection::waitWholeBudgetUnlessRunAgain() const
{
    if (m_engine == Engine::PostgreSQL && !m_pollWriteLock)
        control(QStringLiteral("SET LOCAL lock_timeout = %1").arg(SqlWait::lockWaitMs()));
}
