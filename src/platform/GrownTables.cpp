#include "GrownTables.h"

#include "RadError.h"

#include <QDebug>
#include <memory>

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

QStringList embeddedStale(const SqlConnection &c)
{
    QStringList stale;
    for (const QString &database : SqlConnection::databaseNames()) {
        const QHash<QString, qint64> seen = rowsSeen(c, database);
        const Rows tables = c.query(QStringLiteral(
            "SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'")
                                        .arg(database));
        for (int i = 0; i < tables.count(); ++i) {
            const QString table = tables.text(i, 0);
            if (!SqlConnection::isPlainIdentifier(table))
                continue;
            // The highest row number: one probe, and the table's size unless rows were deleted.
            const qint64 rows
                = c.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1.%2").arg(database, table))
                      .toLongLong();
            if (rows >= LargeRows && rows > 2 * seen.value(table.toLower()))
                stale.append(database + QLatin1Char('.') + table);
        }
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

} // namespace

QStringList withStaleStatistics(const SqlConnection &c)
{
    return c.engine() == SqlConnection::Engine::SQLite ? embeddedStale(c) : serverStale(c);
}

void gatherStatistics(const SqlConnection &c, const QStringList &tables)
{
    for (const QString &table : tables)
        c.execute(QStringLiteral("ANALYZE ") + table);
}

Refresh::Refresh(const QString &folder, const std::optional<SqlConnection::ServerSettings> &server)
    : m_thread([this, folder, server] {
        try {
            const SqlConnection c
                = server ? SqlConnection::openServer(*server) : SqlConnection::openEmbedded(folder);
            const QStringList stale = withStaleStatistics(c);
            gatherStatistics(c, stale);
            m_gathered = stale;
        } catch (const RadError &e) {
            qWarning().noquote() << "The statistics of the grown tables were not gathered:"
                                 << e.description();
        }
    })
{
}

Refresh::~Refresh()
{
    wait();
}

QStringList Refresh::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_gathered;
}

namespace {
// One user is logged in at a time, so a program has one session's refresh.
std::unique_ptr<Refresh> &sessionRefresh()
{
    static std::unique_ptr<Refresh> refresh;
    return refresh;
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

} // namespace GrownTables
