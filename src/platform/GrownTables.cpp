#include "GrownTables.h"

#include "RadError.h"
#include "SqlEngine.h"
#include "UserAction.h"

#include <QDebug>
#include <QScopeGuard>
#include <QThread>

namespace GrownTables {
namespace {

// The rows each table's statistics saw, by "database.table" in lower case.
QHash<QString, qint64> rowsSeen(const SqlConnection &c, const QString &database)
{
    QHash<QString, qint64> seen;
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE name = 'sqlite_stat1'")
                     .arg(database))
            .toInt()
        == 0)
        return seen;
    const Rows stats = c.query(QStringLiteral("SELECT tbl, stat FROM %1.sqlite_stat1").arg(database));
    for (int i = 0; i < stats.count(); ++i) {
        const qint64 rows = stats.text(i, 1).section(QLatin1Char(' '), 0, 0).toLongLong();
        const QString key = stats.text(i, 0).toLower();
        seen[key] = std::max(seen.value(key), rows);
    }
    return seen;
}

bool outgrew(qint64 rows, qint64 seen)
{
    return rows >= LargeRows && rows > 2 * seen;
}

// What the last count of a table saw.
struct Counted
{
    qint64 highest = 0; // its highest row number
    qint64 rows = 0;
};

// The last counts, by "DATABASE.table", as the database keeps them for every workstation.
QHash<QString, Counted> lastCounts(const SqlConnection &c)
{
    QHash<QString, Counted> counted;
    const Rows rows
        = c.query(QStringLiteral("SELECT TableName, HighestRow, RowsCounted FROM RADIOLOGY.tbCountedTables"));
    for (int i = 0; i < rows.count(); ++i)
        counted.insert(rows.text(i, 0), { rows.value(i, 1).toLongLong(), rows.value(i, 2).toLongLong() });
    return counted;
}

void rememberCount(const SqlConnection &c, const QString &table, const Counted &counted)
{
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbCountedTables (TableName, HighestRow, RowsCounted) "
                             "VALUES (?, ?, ?) ON CONFLICT (TableName) DO UPDATE SET HighestRow = "
                             "excluded.HighestRow, RowsCounted = excluded.RowsCounted"),
        { table, counted.highest, counted.rows });
}

// The most rows a table whose highest row number is `highest` can hold: that number, or, since a
// count that saw a lower one, that count and every number given after it (new rows are numbered
// above the highest). A highest number below the one counted (a restored copy) says nothing.
qint64 mostRows(qint64 highest, const std::optional<Counted> &last)
{
    if (!last || highest < last->highest)
        return highest;
    return std::min(highest, last->rows + (highest - last->highest));
}

// A table of the embedded database as the look finds it.
struct Probed
{
    QString name; // "DATABASE.table"
    qint64 saw = 0; // the rows its statistics saw
    qint64 highest = 0; // its highest row number
};

// Every table of the embedded database, its highest row number probed.
QList<Probed> probedTables(const SqlConnection &c)
{
    QList<Probed> probed;
    for (const QString &database : SqlConnection::databaseNames()) {
        const QHash<QString, qint64> seen = rowsSeen(c, database);
        const Rows tables = c.query(QStringLiteral(
            "SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")
                                        .arg(database));
        for (int i = 0; i < tables.count(); ++i) {
            const QString table = tables.text(i, 0);
            if (!SqlConnection::isPlainIdentifier(table))
                continue;
            const QString name = database + QLatin1Char('.') + table;
            probed.append({ name, seen.value(table.toLower()),
                c.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM ") + name).toLongLong() });
        }
    }
    return probed;
}

// The embedded engine keeps no count of a table's rows but in its statistics. The highest row
// number bounds it in one probe; a table numbered with gaps (the departments' requests and results
// share one series of numbers) is counted only when that bound, narrowed by the table's last count,
// leaves room for growth, and the count is kept for the next look.
QStringList embeddedStale(const SqlConnection &c)
{
    const QHash<QString, Counted> counted = lastCounts(c);
    QStringList stale;
    for (const Probed &table : probedTables(c)) {
        const auto last = counted.constFind(table.name);
        if (!outgrew(mostRows(table.highest, last == counted.cend() ? std::nullopt : std::optional(*last)),
                table.saw))
            continue;
        // Counted row by row (not the engine's count of a b-tree's cells in one step), so that an
        // action of the user stops it at once.
        const Counted now { table.highest,
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1").arg(table.name)).toLongLong() };
        rememberCount(c, table.name, now);
        if (outgrew(now.rows, table.saw))
            stale.append(table.name);
    }
    return stale;
}

QStringList serverStale(const SqlConnection &c)
{
    // The pages a table holds now against those its statistics saw (none: never gathered). A
    // restored copy has its counts, which building its indexes records, but no column statistics.
    const Rows rows = c.query(
        QStringLiteral(
            "SELECT n.nspname, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE c.relkind = 'r' AND n.nspname IN (%1) AND pg_relation_size(c.oid) / "
            "current_setting('block_size')::bigint >= ? AND (c.reltuples < 0 OR pg_relation_size(c.oid) / "
            "current_setting('block_size')::bigint > 2 * c.relpages OR NOT EXISTS (SELECT 1 FROM pg_stats s "
            "WHERE s.schemaname = n.nspname AND s.tablename = c.relname)) ORDER BY 1, 2")
            .arg(QStringList(SqlConnection::databaseNames().size(), QStringLiteral("?"))
                     .join(QStringLiteral(", "))),
        [] {
            QVariantList binds;
            for (const QString &database : SqlConnection::databaseNames())
                binds << database.toLower();
            binds << LargePages;
            return binds;
        }());
    QStringList stale;
    for (int i = 0; i < rows.count(); ++i) {
        if (SqlConnection::isPlainIdentifier(rows.text(i, 0))
            && SqlConnection::isPlainIdentifier(rows.text(i, 1)))
            stale.append(rows.text(i, 0).toUpper() + QLatin1Char('.') + rows.text(i, 1));
    }
    return stale;
}

using SqlEngine::loadedFunction;

void *driverHandle(const SqlConnection &c, const char *type)
{
    return SqlEngine::driverHandle(c.database(), type);
}

} // namespace

QStringList withStaleStatistics(const SqlConnection &c)
{
    return c.engine() == SqlConnection::Engine::SQLite ? embeddedStale(c) : serverStale(c);
}

void keepGatheredCounts(const SqlConnection &c)
{
    if (c.engine() != SqlConnection::Engine::SQLite)
        return;
    for (const Probed &table : probedTables(c)) {
        if (outgrew(table.highest, table.saw))
            rememberCount(c, table.name, { table.highest, table.saw });
    }
}

void gatherStatistics(const SqlConnection &c, const QStringList &tables)
{
    for (const QString &table : tables)
        c.execute(QStringLiteral("ANALYZE ") + table);
}

// SQLite stops a connection's statement at the request of any thread, and waits for another
// connection's lock through a handler that gives up once the work is stopped; it also asks a
// handler every few steps of a statement whether to stop it, which stops it for an action of the
// user. The server stops a session's statement at a request sent on a connection of its own, which
// libpq makes.
class Interrupter
{
public:
    Interrupter(const SqlConnection &c, Turns &turns)
    {
        if (c.engine() == SqlConnection::Engine::SQLite) {
            using BusyHandler = int (*)(void *, int (*)(void *, int), void *);
            using ProgressHandler = void (*)(void *, int, int (*)(void *), void *);
            static const auto busyHandler
                = loadedFunction<BusyHandler>("libsqlite3.so.0", "sqlite3_busy_handler");
            static const auto progressHandler
                = loadedFunction<ProgressHandler>("libsqlite3.so.0", "sqlite3_progress_handler");
            m_sqlite = driverHandle(c, "sqlite3*");
            if (m_sqlite && busyHandler)
                busyHandler(m_sqlite, waitUnlessStopped, &turns);
            if (m_sqlite && progressHandler)
                progressHandler(m_sqlite, StepsBetweenLooks, stopsNow, &turns);
            return;
        }
        using GetCancel = void *(*)(void *);
        static const auto getCancel = loadedFunction<GetCancel>("libpq.so.5", "PQgetCancel");
        if (void *connection = driverHandle(c, "pg_conn*"); connection && getCancel)
            m_server = getCancel(connection);
    }
    ~Interrupter()
    {
        using FreeCancel = void (*)(void *);
        static const auto freeCancel = loadedFunction<FreeCancel>("libpq.so.5", "PQfreeCancel");
        if (m_server && freeCancel)
            freeCancel(m_server);
    }
    Interrupter(const Interrupter &) = delete;
    Interrupter &operator=(const Interrupter &) = delete;

    void interrupt() const
    {
        using Interrupt = void (*)(void *);
        using Cancel = int (*)(void *, char *, int);
        static const auto sqliteInterrupt = loadedFunction<Interrupt>("libsqlite3.so.0", "sqlite3_interrupt");
        static const auto cancel = loadedFunction<Cancel>("libpq.so.5", "PQcancel");
        if (m_sqlite && sqliteInterrupt)
            sqliteInterrupt(m_sqlite);
        char error[256];
        if (m_server && cancel)
            cancel(m_server, error, int(sizeof error));
    }

private:
    // The engine's steps between two looks at the user's actions: a few microseconds.
    static constexpr int StepsBetweenLooks = 200;

    // Whether a statement stops: the work was stopped, or an action of the user began.
    static bool stops(Turns &turns)
    {
        if (turns.stopped)
            return true;
        if (turns.now || !UserAction::underWay())
            return false;
        turns.gaveWay = true;
        return true;
    }

    static int stopsNow(void *turns) { return stops(*static_cast<Turns *>(turns)) ? 1 : 0; }

    // As long as the connection's own wait for a lock, in short steps.
    static int waitUnlessStopped(void *turns, int attempts)
    {
        constexpr int StepMs = 10;
        if (attempts == 0)
            ++static_cast<Turns *>(turns)->lockWaits;
        if (stops(*static_cast<Turns *>(turns)) || attempts * StepMs >= 10000)
            return 0;
        QThread::msleep(StepMs);
        return 1;
    }

    void *m_sqlite = nullptr;
    void *m_server = nullptr;
};

Refresh::Refresh(
    const QString &folder, const std::optional<SqlConnection::ServerSettings> &server, int startDelayMs)
    : m_thread([this, folder, server, startDelayMs] { run(folder, server, startDelayMs); })
{
}

Refresh::~Refresh()
{
    {
        // A stop that reaches the thread between two statements is not seen by the next one:
        // it is repeated until the thread ends.
        std::unique_lock lock(m_mutex);
        m_turns.stopped = true;
        m_wake.notify_all();
        do {
            if (m_interrupter)
                m_interrupter->interrupt();
        } while (!m_ended.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_finished; }));
    }
    wait();
}

QStringList Refresh::wait()
{
    {
        const std::lock_guard lock(m_mutex);
        m_turns.now = true;
        m_wake.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
    return m_gathered;
}

void Refresh::run(
    const QString &folder, const std::optional<SqlConnection::ServerSettings> &server, int startDelayMs)
{
    const auto ended = qScopeGuard([this] { finished(); });
    if (!waitedForStart(startDelayMs))
        return;
    try {
        const SqlConnection c
            = server ? SqlConnection::openServer(*server) : SqlConnection::openEmbedded(folder);
        if (!attach(c))
            return;
        const auto detached = qScopeGuard([this] { detach(); });
        QStringList stale;
        if (!whenQuiet([&] { stale = withStaleStatistics(c); }))
            return;
        for (const QString &table : stale) {
            if (!whenQuiet([&] { gatherStatistics(c, { table }); }))
                return;
            m_gathered.append(table);
        }
    } catch (const RadError &e) {
        if (!stopped())
            qWarning().noquote() << "The statistics of the grown tables were not gathered:"
                                 << e.description();
    }
}

bool Refresh::waitedForStart(int startDelayMs)
{
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(
            lock, std::chrono::milliseconds(startDelayMs), [this] { return m_turns.stopped || m_turns.now; });
    }
    return waitedForQuiet();
}

bool Refresh::waitedForQuiet()
{
    constexpr auto LookEvery = std::chrono::milliseconds(50);
    std::unique_lock lock(m_mutex);
    while (!m_turns.stopped && !m_turns.now && !UserAction::quietFor(QuietMs)) {
        ++m_turns.heldOff;
        m_wake.wait_for(lock, LookEvery);
    }
    return !m_turns.stopped;
}

bool Refresh::whenQuiet(const std::function<void()> &work)
{
    for (;;) {
        if (!waitedForQuiet())
            return false;
        m_turns.gaveWay = false;
        try {
            work();
            return true;
        } catch (const RadError &) {
            if (!m_turns.gaveWay || stopped())
                throw;
        }
    }
}

bool Refresh::attach(const SqlConnection &c)
{
    const std::lock_guard lock(m_mutex);
    if (m_turns.stopped)
        return false;
    m_interrupter = std::make_unique<Interrupter>(c, m_turns);
    return true;
}

void Refresh::detach()
{
    const std::lock_guard lock(m_mutex);
    m_interrupter.reset();
}

bool Refresh::stopped() const
{
    return m_turns.stopped;
}

void Refresh::finished()
{
    const std::lock_guard lock(m_mutex);
    m_finished = true;
    m_ended.notify_all();
}

namespace {
// One user is logged in at a time, so a program has one session's refresh.
// It is never destroyed: the current user's end, which may come among the program's own last
// destructions, ends the session through it.
std::unique_ptr<Refresh> &sessionRefresh()
{
    static auto *refresh = new std::unique_ptr<Refresh>;
    return *refresh;
}
} // namespace

void startForSession(const QString &folder, const std::optional<SqlConnection::ServerSettings> &server)
{
    endSession();
    sessionRefresh() = std::make_unique<Refresh>(folder, server);
}

void endSession()
{
    sessionRefresh().reset();
}

QStringList waitForSession()
{
    return sessionRefresh() ? sessionRefresh()->wait() : QStringList();
}

const Turns *sessionTurns()
{
    return sessionRefresh() ? &sessionRefresh()->turns() : nullptr;
}

} // namespace GrownTables
