// Transactions: nested levels (savepoints, or none inside a whole save), read-only levels, and
// the procedures of the hospital database run as their registration says.
#include "SqlConnection.h"

#include "PrivateFiles.h"
#include "ProcRegistry.h"
#include "SqlFailures.h"
#include "SqlStatements.h"
#include "SqlWait.h"

#include <QScopedValueRollback>

#include <sqlite3.h>

Rows SqlConnection::callProc(const QString &name, const QStringList &args) const
{
    Rows rows;
    const auto call = [&] { rows = ProcRegistry::call(*this, name, args); };
    const ProcRegistry::Access access = ProcRegistry::access(name, args);
    const QScopedValueRollback saving(m_saving, m_saving || access != ProcRegistry::Access::ReadOnly);
    switch (access) {
    case ProcRegistry::Access::ReadOnly:
        // No write lock, no serializable isolation: on the server each statement of a read sees
        // what is committed when it starts, as at read committed, with nothing to open or end.
        if (m_engine == Engine::SQLite)
            readOnly(call);
        else if (m_depth > 0)
            call();
        else
            retrying(call);
        break;
    case ProcRegistry::Access::SingleStatement:
        // One statement is atomic by itself: on the server it runs without a transaction.
        if (m_engine == Engine::PostgreSQL && m_depth == 0)
            retrying(call);
        else
            serialised(call);
        break;
    case ProcRegistry::Access::ReadWrite:
        serialised(call);
        break;
    }
    return rows;
}

QVariant SqlConnection::callFunction(const QString &name, const QStringList &args) const
{
    const Rows r = callProc(name, args);
    if (r.isEmpty() || r.columns().isEmpty())
        return {};
    return r.value(0, 0);
}

void SqlConnection::readOnly(const std::function<void()> &work) const
{
    beginRead(false);
    try {
        work();
    } catch (...) {
        rollback();
        throw;
    }
    rollback();
}

void SqlConnection::beginReadOnly() const
{
    beginRead(true);
}

// A read level refuses the writes the program asks for (a statement run for its effect, a
// transaction). The embedded engine's own refusal of every write (query_only) is kept for a
// level asked for as such, whose statements may come from outside the program: switching it
// makes the engine prepare every kept statement of the connection again.
void SqlConnection::beginRead(bool engineRefuses) const
{
    const bool queryOnly = engineRefuses && m_engine == Engine::SQLite && m_queryOnlyFrom < 0;
    if (queryOnly)
        control(QStringLiteral("PRAGMA query_only = 1"));
    try {
        if (m_depth == 0) {
            // One snapshot for every statement of the level, and no lock that blocks a writer.
            m_outermostWrites = false;
            control(m_engine == Engine::SQLite
                    ? QStringLiteral("BEGIN")
                    : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
            waitWholeBudgetUnlessRunAgain();
            m_mustRetry = false;
            m_failed = false;
            m_transactionTime = QDateTime();
        } else {
            if (m_mustRetry)
                throw SqlFailures::LostRace(
                    QStringLiteral("The transaction was ended by a concurrent update."));
            if (m_failed)
                SqlFailures::failEnded(QString());
            control(SqlStatements::savepoint(m_depth));
            markSavepoint(m_depth, true);
            if (m_engine == Engine::PostgreSQL)
                control(QStringLiteral("SET TRANSACTION READ ONLY")); // undone with the savepoint
        }
    } catch (...) {
        if (queryOnly)
            control(QStringLiteral("PRAGMA query_only = 0"));
        throw;
    }
    if (queryOnly)
        m_queryOnlyFrom = m_depth;
    if (m_readOnlyFrom < 0)
        m_readOnlyFrom = m_depth;
    ++m_depth;
}

void SqlConnection::beginTransaction() const
{
    if (m_readOnlyFrom >= 0)
        SqlFailures::failReadOnly(QString());
    const QScopedValueRollback saving(m_saving, true);
    if (m_depth == 0) {
        m_outermostWrites = true;
        refuseMovedFiles(QString());
    }
    if (m_depth == 0 && m_engine == Engine::SQLite && m_pollWriteLock) {
        // Run again when it loses: ask for the write lock once instead of sleeping in SQLite's
        // growing steps, which lets a waiter sleep long after the lock is free.
        const QScopedValueRollback noWait(SqlWait::noWait(), true);
        control(QStringLiteral("BEGIN IMMEDIATE"));
    } else if (m_depth == 0) {
        control(m_engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                           : QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE"));
        waitWholeBudgetUnlessRunAgain();
    }
    if (m_depth == 0) {
        m_mustRetry = false;
        m_failed = false;
        m_transactionTime = QDateTime();
    } else {
        if (m_mustRetry)
            throw SqlFailures::LostRace(QStringLiteral("The transaction was ended by a concurrent update."));
        if (m_failed)
            SqlFailures::failEnded(QString());
        const bool own = !withoutSavepoint(m_depth);
        if (own)
            control(SqlStatements::savepoint(m_depth));
        markSavepoint(m_depth, own);
    }
    ++m_depth;
}

SqlConnection::WholeSave::WholeSave(const SqlConnection &c)
    : m_c(c)
    , m_from(c.m_wholeFrom)
{
    if (m_c.m_wholeFrom < 0)
        m_c.m_wholeFrom = qMax(m_c.m_depth, 1);
}

SqlConnection::WholeSave::~WholeSave()
{
    m_c.m_wholeFrom = m_from;
}

bool SqlConnection::withoutSavepoint(int level) const
{
    return m_wholeFrom > 0 && level >= m_wholeFrom && level < 64;
}

void SqlConnection::markSavepoint(int level, bool set) const
{
    if (level >= 64)
        return;
    const quint64 bit = quint64(1) << level;
    m_levelsWithoutSavepoint = set ? m_levelsWithoutSavepoint & ~bit : m_levelsWithoutSavepoint | bit;
}

bool SqlConnection::levelWithoutSavepoint(int level) const
{
    return level < 64 && (m_levelsWithoutSavepoint >> level & 1) != 0;
}

// A commit that fails undoes its level, so the caller's guard has nothing left to do.
void SqlConnection::commit() const
{
    if (m_depth <= 0)
        return;
    if (m_mustRetry) {
        rollback();
        throw SqlFailures::LostRace(QStringLiteral("The transaction was ended by a concurrent update."));
    }
    if (m_failed) {
        rollback();
        SqlFailures::failEnded(QString());
    }
    const int level = m_depth - 1;
    const bool sent = isOpen();
    try {
        // The engine gives the journal that commits several files at once the default rights of
        // a new file, not its database's: it is made for the owner only, as the files it names are.
        std::optional<PrivateFiles::OwnerOnlyCreation> ownerOnly;
        if (level == 0 && m_engine == Engine::SQLite && m_outermostWrites)
            ownerOnly.emplace();
        if (level == 0)
            control(QStringLiteral("COMMIT"));
        else if (!levelWithoutSavepoint(level))
            control(SqlStatements::releaseSavepoint(level));
    } catch (const DbError &e) {
        if (level > 0 || m_engine == Engine::SQLite) {
            rollback();
            throw;
        }
        m_depth = 0; // PostgreSQL has ended the transaction
        forgetPlanningAbove(0);
        endQueryOnly();
        if (sent && dynamic_cast<const ConnectionLost *>(&e))
            SqlFailures::failLostAtCommit(e.source());
        throw;
    }
    m_depth = level;
    m_planningLevel = qMin(m_planningLevel, level);
    m_zoneLevel = qMin(m_zoneLevel, level);
    if (level == 0) {
        m_schemaKnown = false; // the files are free for other connections' changes again
        m_schemaMayBeUndone = false;
    }
    endQueryOnly();
}

void SqlConnection::rollback() const
{
    if (m_depth <= 0)
        return;
    --m_depth;
    // A part opened without a savepoint cannot be undone alone: its rollback ends the transaction.
    const bool partOfWhole = m_depth > 0 && levelWithoutSavepoint(m_depth);
    m_failed = partOfWhole;
    if (m_schemaMayBeUndone)
        m_schemaKnown = false; // a change of the connection's own may have been undone
    if (m_depth == 0)
        m_schemaMayBeUndone = false;
    forgetPlanningAbove(m_depth);
    if (!isOpen())
        return;
    if (m_engine == Engine::SQLite && sqlite3_get_autocommit(SqlStatements::sqliteHandle(database()))) {
        // The engine has ended the whole transaction itself (a commit or a statement that failed
        // for the disk or the folder rolls it all back): there is nothing left to roll back, and
        // a level still open above fails until its own rollback.
        m_failed = m_depth > 0;
        endQueryOnly();
        return;
    }
    if (m_depth == 0) {
        m_mustRetry = false;
        control(QStringLiteral("ROLLBACK"));
        m_failedQueries.clear();
    } else if (!m_mustRetry && !partOfWhole) {
        control(SqlStatements::rollbackToSavepoint(m_depth));
        m_failedQueries.clear();
        control(SqlStatements::releaseSavepoint(m_depth));
    }
    endQueryOnly();
}

// Lets the connection write again once the read-only level that forbade it has ended.
void SqlConnection::endQueryOnly() const
{
    if (m_readOnlyFrom >= 0 && m_depth <= m_readOnlyFrom)
        m_readOnlyFrom = -1;
    if (m_queryOnlyFrom < 0 || m_depth > m_queryOnlyFrom)
        return;
    m_queryOnlyFrom = -1;
    if (isOpen())
        control(QStringLiteral("PRAGMA query_only = 0"));
}
