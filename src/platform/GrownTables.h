#pragma once

#include "SqlConnection.h"

#include <QStringList>
#include <atomic>
#include <condition_variable>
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
// Gathers the statistics of `tables`. Throws DbError when the database refuses.
void gatherStatistics(const SqlConnection &c, const QStringList &tables);

// Stops the statement that a connection runs on another thread, through the engine's own
// library; does nothing where that library offers no way.
class Interrupter;

// Checks and gathers on a thread of its own, with a connection of its own opened there,
// StartDelayMs after it is made: by then the session's first windows are open, and its first
// saves do not share the processors and the memory's first use with the look. Destroying it
// stops the work, even within a table's gathering: what was not gathered stays as it was, for a
// later session. A failure only leaves the statistics as they were.
class Refresh
{
public:
    // The embedded database in `folder`, or the server when `server` is set.
    Refresh(const QString &folder, const std::optional<SqlConnection::ServerSettings> &server);
    ~Refresh();
    Refresh(const Refresh &) = delete;
    Refresh &operator=(const Refresh &) = delete;

    // Starts the work at once if it waits, and blocks until it has ended; the tables gathered
    // (empty when none or on failure).
    QStringList wait();

    static constexpr int StartDelayMs = 3000;

private:
    void run(const QString &folder, const std::optional<SqlConnection::ServerSettings> &server);
    // Waits for the start; false when the work was stopped first.
    bool waitedForStart();
    // Lets the work be stopped on `c`; false when it was stopped already.
    bool attach(const SqlConnection &c);
    void detach();
    bool stopped() const;
    void finished();

    std::atomic<bool> m_stopped = false;
    std::mutex m_mutex; // guards what follows, up to m_gathered
    std::condition_variable m_ended;
    std::condition_variable m_wake; // the start is due: stopped, or waited for
    bool m_now = false;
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

} // namespace GrownTables
