#pragma once

#include "SqlConnection.h"

#include <QStringList>
#include <optional>
#include <thread>

// The statistics of a database that grew outside the program (a site's import, a restored copy)
// still describe it as it was, and the planners choose their routes by them. A session looks for
// large tables whose statistics are missing or saw less than half of them, and gathers theirs
// on a connection of its own while the user works.
namespace GrownTables {

// A table at least this large (rows on the embedded engine, pages of 8 kB on the server) is
// worth the gathering.
constexpr qint64 LargeRows = 10000;
constexpr qint64 LargePages = 100;

// The tables ("DATABASE.table") whose statistics are missing or saw less than half of them.
// Cheap: one index probe or catalogue read a table.
QStringList withStaleStatistics(const SqlConnection &c);
// Gathers the statistics of `tables`. Throws DbError when the database refuses.
void gatherStatistics(const SqlConnection &c, const QStringList &tables);

// Checks and gathers on a thread of its own, with a connection of its own opened there, from
// when it is made; waits for that work when it is destroyed. A failure only leaves the
// statistics as they were.
class Refresh
{
public:
    // The embedded database in `folder`, or the server when `server` is set.
    Refresh(const QString &folder, const std::optional<SqlConnection::ServerSettings> &server);
    ~Refresh();
    Refresh(const Refresh &) = delete;
    Refresh &operator=(const Refresh &) = delete;

    // Blocks until the work has ended; the tables gathered (empty when none or on failure).
    QStringList wait();

private:
    QStringList m_gathered; // written by the thread, read after it ended
    std::thread m_thread;
};

// The session's refresh: a log-in starts it (ending the one before), a log-out ends it.
void startForSession(const QString &folder, const std::optional<SqlConnection::ServerSettings> &server);
void endSession();
// Blocks until the session's refresh has ended; the tables it gathered.
QStringList waitForSession();

} // namespace GrownTables
