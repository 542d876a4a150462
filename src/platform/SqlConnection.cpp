// The connection itself: its name, its life (opened, moved, closed), the statement time-out and
// what the schema writer asks of each engine. Its other work lies in the rooms SqlConnection.h names.
#include "SqlConnection.h"

#include "SqlFailures.h"
#include "SqlText.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>
#include <utility>

// Qt keeps connections in a process-wide register by name, so each one needs its own: the first
// call gives "ris-1", the next "ris-2". The atomic counter keeps the names distinct across
// threads.
QString SqlConnection::newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("ris-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

void SqlConnection::open()
{
    // The false keeps Qt from opening the connection during the lookup, so that the open() below
    // does it and its failure can be told.
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.open()) {
        // The error is copied before the handle is let go, and the handle is let go before
        // removeDatabase, which expects no QSqlDatabase object to be still using the connection.
        // Clearing the name then makes this object count as closed, so a later Close() does
        // nothing.
        const QSqlError e = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
        SqlFailures::fail(e, QString(), m_engine);
    }
}

// The members already hold their defaults, so the Close() inside the assignment finds an empty
// name and returns at once.
SqlConnection::SqlConnection(SqlConnection &&other) noexcept
{
    *this = std::move(other);
}

SqlConnection &SqlConnection::operator=(SqlConnection &&other) noexcept
{
    // Without this test, a move onto itself would close the very connection it is to keep.
    if (this != &other) {
        Close();
        // Ownership goes with the name. Once the other object's name is empty, its destructor's
        // Close() returns early instead of closing the connection that now belongs here. The
        // transaction state, kept statements and session settings below move along, as they
        // describe that same connection.
        m_name = std::exchange(other.m_name, QString());
        m_serverName = other.m_serverName;
        m_engine = other.m_engine;
        m_commandTimeout = other.m_commandTimeout;
        m_depth = std::exchange(other.m_depth, 0);
        m_mustRetry = std::exchange(other.m_mustRetry, false);
        m_failed = std::exchange(other.m_failed, false);
        m_wholeFrom = std::exchange(other.m_wholeFrom, -1);
        m_levelsWithoutSavepoint = std::exchange(other.m_levelsWithoutSavepoint, 0);
        m_outermostWrites = std::exchange(other.m_outermostWrites, false);
        m_saving = std::exchange(other.m_saving, false);
        m_failedQueries = std::exchange(other.m_failedQueries, {});
        m_spellings = std::exchange(other.m_spellings, std::nullopt);
        m_files = std::exchange(other.m_files, {});
        m_commitFile = std::exchange(other.m_commitFile, QString());
        m_prepared = std::exchange(other.m_prepared, {});
        m_preparedOrder = std::exchange(other.m_preparedOrder, {});
        m_schemaProbes = std::exchange(other.m_schemaProbes, {});
        m_schemaVersions = std::exchange(other.m_schemaVersions, {});
        m_schemaKnown = std::exchange(other.m_schemaKnown, false);
        m_schemaMayBeUndone = std::exchange(other.m_schemaMayBeUndone, false);
        m_queryOnlyFrom = std::exchange(other.m_queryOnlyFrom, -1);
        m_readOnlyFrom = std::exchange(other.m_readOnlyFrom, -1);
        m_planning = std::exchange(other.m_planning, Planning::Unknown);
        m_planningLevel = std::exchange(other.m_planningLevel, 0);
        m_zoneOffset = std::exchange(other.m_zoneOffset, std::nullopt);
        m_zoneLevel = std::exchange(other.m_zoneLevel, 0);
        m_followsClock = std::exchange(other.m_followsClock, false);
        m_clockRead = std::exchange(other.m_clockRead, QDateTime());
        m_sinceClockRead = other.m_sinceClockRead;
        m_transactionTime = std::exchange(other.m_transactionTime, QDateTime());
    }
    return *this;
}

SqlConnection::~SqlConnection()
{
    Close();
}

QSqlDatabase SqlConnection::database() const
{
    // Looks the connection up by name on each call and never opens it. Callers must let the
    // returned handle go before the connection is removed.
    return QSqlDatabase::database(m_name, false);
}

bool SqlConnection::isOpen() const
{
    return !m_name.isEmpty() && database().isOpen();
}

// Does nothing on a connection that is closed already or was moved from, so the destructor may
// call it after an explicit Close(). The engine, server name and time-out keep their values.
void SqlConnection::Close()
{
    if (m_name.isEmpty())
        return;
    m_prepared.clear(); // each frees its statement while the connection is still open
    m_preparedOrder.clear();
    // Failed statements and schema probes hold queries on this connection too, so they go before
    // it is closed, like the prepared ones.
    m_failedQueries.clear();
    m_schemaProbes.clear();
    m_schemaVersions.clear();
    m_schemaKnown = false;
    m_schemaMayBeUndone = false;
    m_files.clear();
    m_commitFile.clear();
    {
        // The inner block ends the life of this handle before removeDatabase runs; a handle still
        // alive there would make Qt warn that the connection is in use.
        QSqlDatabase db = database();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
    m_depth = 0;
    m_mustRetry = false;
    m_failed = false;
    m_queryOnlyFrom = -1;
    m_readOnlyFrom = -1;
    m_spellings.reset();
    m_planning = Planning::Unknown;
    m_planningLevel = 0;
    m_zoneOffset.reset();
    m_zoneLevel = 0;
    m_followsClock = false;
    m_clockRead = QDateTime();
    m_transactionTime = QDateTime();
}

void SqlConnection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    // PostgreSQL takes milliseconds: 30 becomes 30000, and a negative value becomes 0, which means
    // no limit. On SQLite, or while closed, the number is only stored.
    if (m_engine == Engine::PostgreSQL && isOpen())
        control(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, seconds) * 1000));
}

QString SqlConnection::forEngine(const QString &sql) const
{
    return m_engine == Engine::PostgreSQL ? SqlText::forPostgreSQL(sql) : SqlText::forSQLite(sql);
}

bool SqlConnection::saving() const
{
    // The first flag counts only while a transaction is open; m_saving covers work outside one,
    // such as the reads of readForSave().
    return (m_depth > 0 && m_outermostWrites) || m_saving;
}

void SqlConnection::readForSave(const std::function<void()> &work) const
{
    // Puts the earlier value back even when the work throws, so a failed read does not leave later
    // ones marked as part of a save, and nested calls keep the outer mark.
    const QScopedValueRollback saving(m_saving, true);
    work();
}

QString SqlConnection::autoIdColumnType() const
{
    // BY DEFAULT lets an insert give its own key on PostgreSQL, as SQLite does.
    return m_engine == Engine::SQLite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                      : QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

QString SqlConnection::blobType() const
{
    return m_engine == Engine::SQLite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
}

QString SqlConnection::textType() const
{
    // SQLite compares text byte by byte unless told otherwise; PostgreSQL would follow the
    // database's collation without the "C" one.
    return m_engine == Engine::SQLite ? QStringLiteral("TEXT") : QStringLiteral("TEXT COLLATE \"C\"");
}

bool SqlConnection::tableExists(const QString &database, const QString &table) const
{
    // The database name goes into the SQLite text below as it is, since a schema name cannot be
    // bound, so only one of the known names gets through. The table name is bound.
    if (!databaseNames().contains(database, Qt::CaseInsensitive))
        throw DbError(QStringLiteral("Invalid database name '%1'.").arg(database));
    // Each attached database has its own sqlite_master. Only tables count here: a view of the same
    // name is not found.
    if (m_engine == Engine::SQLite) {
        return !query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                     "AND lower(name) = lower(?)")
                          .arg(database),
            { table })
                    .isEmpty();
    }
    // A relation of the name that the user may reach (a schema's tables, views, indexes and
    // sequences share their names), looked up by name: a connection's first statement loads every
    // catalogue table it reads, and information_schema.tables reads many (16 to 36 ms as the log-in's
    // first statement on a loaded machine, against 9 to 12).
    return !query(QStringLiteral("SELECT r.oid FROM (SELECT to_regclass(quote_ident(lower(?)) || '.' || "
                                 "quote_ident(lower(?))) AS oid) r WHERE r.oid IS NOT NULL AND "
                                 "(has_table_privilege(r.oid, 'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, "
                                 "REFERENCES, TRIGGER') OR has_any_column_privilege(r.oid, 'SELECT, INSERT, "
                                 "UPDATE, REFERENCES'))"),
        { database, table })
                .isEmpty();
}

bool SqlConnection::isPlainIdentifier(const QString &name)
{
    // One letter and up to 127 further characters make 128 at most. The ranges are plain ASCII, so
    // an accented letter is refused, as are an empty name, "_tmp" and "1st".
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,127}$"));
    return re.match(name).hasMatch();
}
