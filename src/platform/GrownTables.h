#pragma once

#include "SqlConnection.h"

#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The statistics of a database that grew outside the program (a site's import, a restored copy)
// still describe it as it was, and the planners choose their routes by them. A session looks for
// large tables holding more than twice the rows their statistics saw, or none of them, and
// gathers theirs on a connection of its own while the user works.
namespace GrownTables {

// A table at least this large (rows on the embedded engine, pages of 8 kB on the server) is
// worth the gathering.
constexpr qint64 LargeRows = 10000;
constexpr qint64 LargePages = 100;

// The tables ("DATABASE.table") whose statistics are missing or saw less than half of them.
// Cheap: a probe of the highest row number or a catalogue read a table, and a count only of a
// table whose numbers given since its last count leave room for it to have grown; that count is
// kept in the database for every later look.
QStringList withStaleStatistics(const SqlConnection &c);
// After the statistics of every table were gathered (a new or upgraded database, a bulk load),
// keeps as counted the rows they saw of each table that a look would otherwise count: the next
// log-in counts none. Does nothing on the server, whose catalogue keeps each table's size.
void keepGatheredCounts(const SqlConnection &c);
// Gathers the statistics of `tables`. Throws DbError when the database refuses.
void gatherStatistics(const SqlConnection &c, const QStringList &tables);

// Stops the statement that a connection runs on another thread, through the engine's own
// library; does nothing where that library offers no way.
class Interrupter;

// What the look's connection and the thread that ends it share.
struct Turns
{
    std::atomic<bool> stopped = false;
    std::atomic<bool> now = false; // waited for: the look no longer gives way
    std::atomic<bool> gaveWay = false; // a statement was stopped for an action of the user
    // What the work met so far, for whoever watches it from outside (the tests wait on them):
    std::atomic<int> heldOff = 0; // looks at the user's actions that found one under way or just ended
    std::atomic<int> lockWaits = 0; // statements that met another connection's lock (embedded engine)
};

// Checks and gathers on a thread of its own, with a connection of its own opened there, at the
// first quiet moment StartDelayMs or more after it is made: no action of the user under way, none
// for QuietMs (UserAction). By then the session's first windows are open, and its saves do not
// share the processors, the memory's first use or the database's locks with the look. An action
// that begins stops the look's statement (the embedded engine's; on the server the look only waits
// between its statements), which runs again at the next quiet moment, so that the look never holds
// a read across a save. Destroying it stops the work, even within a table's gathering: what was not
// gathered stays as it was, for a later session. A failure only leaves the statistics as they were.
class Refresh
{
public:
    // The embedded database in `folder`, or the server when `server` is set.
    Refresh(const QString &folder, const std::optional<SqlConnection::ServerSettings> &server,
        int startDelayMs = StartDelayMs);
    ~Refresh();
    Refresh(const Refresh &) = delete;
    Refresh &operator=(const Refresh &) = delete;

    // Starts the work at once if it waits, and blocks until it has ended; the tables gathered
    // (empty when none or on failure).
    QStringList wait();
    const Turns &turns() const { return m_turns; }

    static constexpr int StartDelayMs = 3000;
    static constexpr int QuietMs = 1000;

private:
    void run(
        const QString &folder, const std::optional<SqlConnection::ServerSettings> &server, int startDelayMs);
    // Waits for the start, then for a quiet moment; false when the work was stopped first.
    bool waitedForStart(int startDelayMs);
    bool waitedForQuiet();
    // Runs `work` at a quiet moment, and again at the next each time it gave way; false when the
    // work was stopped first.
    bool whenQuiet(const std::function<void()> &work);
    // Lets the work be stopped on `c`; false when it was stopped already.
    bool attach(const SqlConnection &c);
    void detach();
    bool stopped() const;
    void finished();

    Turns m_turns;
    std::mutex m_mutex; // guards what follows, up to m_gathered
    std::condition_variable m_ended;
    std::condition_variable m_wake; // the start is due: stopped, or waited for
    bool m_finished = false;
    std::unique_ptr<Interrupter> m_interrupter; // while the thread's connection is open
    QStringList m_gathered; // written by the thread, read after it ended
    std::thread m_thread;
};

// The session's refresh: a log-in starts it (stopping the one before), a log-out stops it.
void startForSession(const QString &folder, const std::optional<SqlConnection::ServerSettings> &server);
void endSession();
// Starts the session's refresh at once if it waits, and blocks until it has ended; the tables it
// gathered.
QStringList waitForSession();
// The session's refresh's turns; null when no session runs.
const Turns *sessionTurns();

} // namespace GrownTables
