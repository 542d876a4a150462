// Statements and their plans: each run with its values bound, kept prepared by the caller's
// text, under the planning it asks for, and (embedded) by the schema as it stands.
#include "SqlStatements.h"

#include "SqlFailures.h"
#include "SqlText.h"
#include "SqlWait.h"
#include "Vb.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace SqlStatements {

namespace {

// Statements known per connection, most of them kept prepared.
constexpr qsizetype PreparedKept = 400;
// The nested levels whose transaction control is prepared ahead of a save: its procedures run one
// level down, and their own checks one more.
constexpr int LevelsPreparedAhead = 2;

SqlConnection::Engine engineOf(const QSqlQuery &q)
{
    return q.driver()->dbmsType() == QSqlDriver::PostgreSQL ? SqlConnection::Engine::PostgreSQL
                                                            : SqlConnection::Engine::SQLite;
}

// Values as both engines store them: Booleans as 1 and 0, dates and times as ISO text (null
// when not valid).
QVariant storable(const QVariant &v)
{
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? QVariant(Vb::FormatIso(v.toDateTime())) : QVariant();
    case QMetaType::QDate:
        return v.toDate().isValid() ? QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd")))
                                    : QVariant();
    case QMetaType::QTime:
        return v.toTime().isValid() ? QVariant(v.toTime().toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    default:
        return v;
    }
}

// The databases of an embedded connection: its own main one (the commit file) and the nine attached.
QStringList schemasFollowed()
{
    return QStringList { QStringLiteral("main") } + SqlConnection::databaseNames();
}

} // namespace

QString savepoint(int level)
{
    return QStringLiteral("SAVEPOINT ris_%1").arg(level);
}

QString releaseSavepoint(int level)
{
    return QStringLiteral("RELEASE SAVEPOINT ris_%1").arg(level);
}

QString rollbackToSavepoint(int level)
{
    return QStringLiteral("ROLLBACK TO SAVEPOINT ris_%1").arg(level);
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    return *static_cast<sqlite3 *const *>(db.driver()->handle().data());
}

void run(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    q.setForwardOnly(true);
    // Statements without values run directly: the PostgreSQL driver would wrap BEGIN, COMMIT
    // and SAVEPOINT in PREPARE, which the server refuses.
    if (binds.isEmpty()) {
        if (!q.exec(sql))
            SqlFailures::fail(q.lastError(), sql, engineOf(q));
        return;
    }
    if (!q.prepare(sql))
        SqlFailures::fail(q.lastError(), sql, engineOf(q));
    for (const QVariant &v : binds)
        q.addBindValue(storable(v));
    if (!q.exec())
        SqlFailures::fail(q.lastError(), sql, engineOf(q));
}

Result readAll(QSqlQuery &q, const QString &sql)
{
    Result r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.columns.append(rec.fieldName(i));
    while (q.next()) {
        QVariantList row;
        row.reserve(r.columns.size());
        for (int i = 0; i < r.columns.size(); ++i)
            row.append(q.value(i));
        r.rows.append(std::move(row));
    }
    // A row-by-row result reports a failure while it is being read.
    if (q.lastError().isValid())
        SqlFailures::fail(q.lastError(), sql, engineOf(q));
    return r;
}

} // namespace SqlStatements

// Transaction control, run as written. The embedded engine keeps these statements prepared as
// it keeps those with values: a save opens and ends a savepoint for every procedure it calls.
void SqlConnection::control(const QString &sql) const
{
    if (!isOpen())
        SqlFailures::failClosed(sql, saving());
    SqlFailures::refuseWhileShowingWait(sql, saving());
    try {
        if (m_engine == Engine::SQLite) {
            const std::shared_ptr<QSqlQuery> q = prepared(known(sql), sql);
            if (!q->exec()) {
                forget(sql);
                SqlFailures::fail(q->lastError(), sql, m_engine);
            }
            q->finish();
        } else {
            QSqlQuery q(database());
            SqlStatements::run(q, sql, {});
        }
    } catch (const DbError &) {
        rethrowInWords(sql, saving());
    }
}

// Runs `sql` with its values on `q` and returns the text the engine was given. A statement with
// values is prepared once per connection and kept: on the server running it again is one round
// trip instead of three (prepare, execute, free), and the driver turns the values into the
// server's parameters; the embedded engine skips parsing and planning it again, which is most
// of the work of a save's short statements.
QString SqlConnection::executed(
    const QString &sql, const QVariantList &binds, std::shared_ptr<QSqlQuery> &q, Plan plan) const
{
    Kept &k = known(sql);
    // A kept statement still holds the values of its last run: one given too few would run with
    // some of those.
    if (k.values >= 0 && k.values != binds.size())
        throw DbError(QStringLiteral("Parameter count mismatch"), sql);
    // The server keeps a statement planned for each run's values prepared too: the setting it
    // runs under plans it anew (the embedded engine prepares it at each run).
    const bool keep = plan != Plan::EachRun || m_engine == Engine::PostgreSQL;
    if (!binds.isEmpty() && keep) {
        const bool ranBefore = k.query != nullptr;
        q = prepared(k, sql);
        for (qsizetype i = 0; i < binds.size(); ++i)
            q->bindValue(int(i), SqlStatements::storable(binds.at(i)));
        if (!q->exec()) {
            const QSqlError e = q->lastError();
            // Prepared afresh next time: what it reads may have changed shape.
            forget(sql);
            // The server refuses to run a kept statement whose columns changed since it was
            // prepared (another connection added one to a table its star reads): every kept
            // statement is dropped, as the embedded engine drops them after a change of its
            // schema. Outside a transaction the statement runs again at once, prepared afresh;
            // the server has ended the transaction it ran in, which runs again as after a lost race.
            if (ranBefore && m_engine == Engine::PostgreSQL
                && e.nativeErrorCode() == QLatin1String("0A000")) {
                if (m_depth > 0)
                    m_mustRetry = true;
                forgetColumnSpellings();
                if (m_depth == 0)
                    return executed(sql, binds, q, plan);
                throw SqlFailures::LostRace(e.databaseText().trimmed(), sql);
            }
            SqlFailures::fail(e, q->lastQuery(), m_engine);
        }
        return q->lastQuery();
    }
    const QString text = forEngine(sql);
    q = std::make_shared<QSqlQuery>(database());
    SqlStatements::run(*q, text, binds);
    // A statement that may have changed a schema (this connection's own) is followed by a read of
    // the schema versions, before the next statement runs.
    if (m_engine == Engine::SQLite
        && !sqlite3_stmt_readonly(*static_cast<sqlite3_stmt *const *>(q->result()->handle().data()))) {
        m_schemaKnown = false;
        m_schemaMayBeUndone = m_depth > 0;
    }
    return text;
}

// The statement `sql` as the connection knows it.
SqlConnection::Kept &SqlConnection::known(const QString &sql) const
{
    if (const auto found = m_prepared.find(sql); found != m_prepared.end())
        return *found;
    Kept k;
    k.values = SqlText::valuesTaken(SqlText::meaningful(sql));
    if (m_preparedOrder.size() >= SqlStatements::PreparedKept)
        m_prepared.remove(m_preparedOrder.takeFirst());
    m_preparedOrder.append(sql);
    return *m_prepared.insert(sql, k);
}

// The statement prepared for the engine, once (the engine's text is made then).
std::shared_ptr<QSqlQuery> SqlConnection::prepared(Kept &k, const QString &sql) const
{
    if (k.query)
        return k.query;
    const QString text = forEngine(sql);
    auto q = std::make_shared<QSqlQuery>(database());
    q->setForwardOnly(true);
    if (!q->prepare(text))
        SqlFailures::fail(q->lastError(), text, m_engine);
    k.query = q;
    return q;
}

void SqlConnection::prepareAhead(const QStringList &statements) const
{
    // On the server a refused statement would end the transaction it was prepared in.
    if (!isOpen() || m_depth > 0)
        return;
    QStringList all = statements;
    // The embedded engine keeps its transaction control prepared as well (the server's runs as text).
    if (m_engine == Engine::SQLite)
        for (int level = 1; level <= SqlStatements::LevelsPreparedAhead; ++level)
            all << SqlStatements::savepoint(level) << SqlStatements::releaseSavepoint(level)
                << SqlStatements::rollbackToSavepoint(level);
    // Prepared by the schema as it stands.
    if (m_engine == Engine::SQLite)
        followSchema();
    for (const QString &sql : all) {
        try {
            prepared(known(sql), sql);
        } catch (const DbError &) {
            // Left for its run to report.
        }
    }
}

// SQLite prepares a statement by the schema the connection last read, and notices a change (another
// connection's, or its own) only as the statement runs: it then prepares the statement again, and
// one whose columns follow its tables' (a star, however the names are written) answers with more
// columns than the driver made room for when the run began. So the schema version of every database
// is read before a statement runs: after a change every kept statement is dropped, and a read of the
// changed databases' catalogues brings what the connection knows of them up to date before anything
// is prepared for them again. A transaction holds every file it read (a write transaction holds them
// all from its start), so inside one the versions are read once, and again only after a statement
// of the connection's own that may have changed a schema, or a rollback.
void SqlConnection::startFollowingSchema()
{
    for (const QString &schema : SqlStatements::schemasFollowed()) {
        const QString sql = QStringLiteral("PRAGMA %1.schema_version").arg(schema);
        auto q = std::make_shared<QSqlQuery>(database());
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            SqlFailures::fail(q->lastError(), sql, m_engine);
        m_schemaProbes.push_back(std::move(q));
    }
    // Nothing is known yet: the first statement reads every catalogue.
    m_schemaVersions = QList<int>(qsizetype(m_schemaProbes.size()), -1);
    m_schemaKnown = false;
}

void SqlConnection::followSchema() const
{
    if (m_schemaKnown || m_schemaProbes.empty())
        return;
    QList<int> versions;
    versions.reserve(qsizetype(m_schemaProbes.size()));
    for (const std::shared_ptr<QSqlQuery> &probe : m_schemaProbes) {
        if (!probe->exec() || !probe->next())
            SqlFailures::fail(probe->lastError(), probe->lastQuery(), m_engine);
        versions.append(probe->value(0).toInt());
        probe->finish();
    }
    if (versions != m_schemaVersions) {
        forgetKept();
        const QStringList schemas = SqlStatements::schemasFollowed();
        for (qsizetype i = 0; i < versions.size(); ++i) {
            if (versions.at(i) == m_schemaVersions.value(i))
                continue;
            const QString sql = QStringLiteral("SELECT 1 FROM %1.sqlite_master LIMIT 1").arg(schemas.at(i));
            QSqlQuery q(database());
            SqlStatements::run(q, sql, {});
        }
        m_schemaVersions = versions;
    }
    m_schemaKnown = m_depth > 0;
}

void SqlConnection::forget(const QString &sql) const
{
    m_prepared.remove(sql);
    m_preparedOrder.removeOne(sql);
}

void SqlConnection::forgetKept() const
{
    // The server frees a statement by a command of its own, which a transaction it has ended
    // refuses: those statements are freed after its rollback.
    if (m_engine == Engine::PostgreSQL && m_depth > 0 && (m_failed || m_mustRetry)) {
        for (const Kept &k : std::as_const(m_prepared)) {
            if (k.query)
                m_failedQueries.push_back(k.query);
        }
    }
    m_prepared.clear();
    m_preparedOrder.clear();
}

// Runs one statement and reads its result with `read`. A statement that fails inside a
// transaction ends it until a rollback, on both engines; on the server a lost race also marks the
// whole transaction to run again. No savepoint is set around it: a caller that goes on past a
// failure runs that part as a nested transaction.
template <typename Read>
auto SqlConnection::statement(
    const QString &sql, const QVariantList &binds, Read read, Plan plan, bool writes) const
{
    if (!isOpen())
        SqlFailures::failClosed(sql, writes || saving());
    SqlFailures::refuseWhileShowingWait(sql, writes || saving());
    SqlFailures::refuseNul(binds, sql);
    const bool server = m_engine == Engine::PostgreSQL;
    if (m_depth > 0 && server && m_mustRetry)
        throw SqlFailures::LostRace(QStringLiteral("The transaction was ended by a concurrent update."), sql);
    if (m_depth > 0 && m_failed)
        SqlFailures::failEnded(sql);
    if (writes && m_readOnlyFrom >= 0)
        SqlFailures::failReadOnly(sql);
    if (writes && m_depth == 0)
        refuseMovedFiles(sql);
    std::shared_ptr<QSqlQuery> q;
    // One plan for every value, or a plan for each run's values, is the setting of the statements
    // that ask for it; every other one runs under the session's own planning. A failed statement
    // leaves the setting unknown (inside a transaction the rollback undoes what it set): the next
    // statement sets its own.
    const bool ownPlanning = server && !binds.isEmpty();
    for (bool firstSlice = true;; firstSlice = false) {
        try {
            if (server) {
                followWorkstationClock();
                usePlanning(!ownPlanning || plan == Plan::Kept ? Planning::Session
                        : plan == Plan::OnePlan                ? Planning::OnePlan
                                                               : Planning::EachValue);
            } else {
                followSchema();
            }
            const QString text = executed(sql, binds, q, plan);
            auto result = read(*q, text);
            // An embedded statement kept half read would hold the databases' read snapshot open.
            if (!server)
                q->finish();
            return result;
        } catch (const DbError &e) {
            m_planning = Planning::Unknown;
            if (m_depth > 0) {
                m_failed = true;
                if (server && dynamic_cast<const SqlFailures::LostRace *>(&e))
                    m_mustRetry = true;
                if (server && q)
                    m_failedQueries.push_back(q);
            }
            if (dynamic_cast<const SqlFailures::LockTimedOut *>(&e) && runsAgainAfterLock(firstSlice))
                continue;
            rethrowInWords(sql, writes || saving());
        }
    }
}

// Sends the planning setting only when the session does not already use it. A setting made
// inside a transaction belongs to its level until that level ends.
void SqlConnection::usePlanning(Planning planning) const
{
    if (m_planning == planning)
        return;
    m_planning = Planning::Unknown;
    control(planning == Planning::OnePlan     ? QStringLiteral("SET plan_cache_mode = force_generic_plan")
            : planning == Planning::EachValue ? QStringLiteral("SET plan_cache_mode = force_custom_plan")
                                              : QStringLiteral("RESET plan_cache_mode"));
    m_planning = planning;
    m_planningLevel = m_depth;
}

// A rollback to transaction level `level` undoes a setting made above it.
void SqlConnection::forgetPlanningAbove(int level) const
{
    if (m_planningLevel > level)
        m_planning = Planning::Unknown;
    if (m_zoneLevel > level)
        m_zoneOffset.reset();
}

Rows SqlConnection::fetch(QSqlQuery &q, const QString &text, const QString &sql) const
{
    SqlStatements::Result result = SqlStatements::readAll(q, text);
    if (m_engine == Engine::PostgreSQL)
        spell(result.columns, sql);
    Rows rows(result.columns);
    for (QVariantList &row : result.rows)
        rows.append(std::move(row));
    return rows;
}

Rows SqlConnection::query(const QString &sql, const QVariantList &binds, Plan plan) const
{
    if (m_engine == Engine::SQLite && m_depth == 0 && !m_schemaProbes.empty() && isOpen() && readsOnly(sql))
        return queryInOwnLevel(sql, binds, plan);
    return statement(
        sql, binds, [&](QSqlQuery &q, const QString &text) { return fetch(q, text, sql); }, plan);
}

// Outside a transaction another connection could change a schema between the read of its version
// and a statement that reads: both run in one read transaction of their own. A statement that
// writes runs alone, as it always did: begun as a read, it could not wait for another writer to
// finish (the engine refuses at once a read that would become a write while another waits to
// commit), and the columns it returns are the ones it names.
Rows SqlConnection::queryInOwnLevel(const QString &sql, const QVariantList &binds, Plan plan) const
{
    beginRead(false);
    Rows rows;
    try {
        rows = statement(
            sql, binds, [&](QSqlQuery &q, const QString &text) { return fetch(q, text, sql); }, plan);
    } catch (...) {
        rollback();
        throw;
    }
    commit();
    return rows;
}

// Asked of the engine once per statement: a statement it cannot prepare is left for its run to
// report, and asked again next time.
bool SqlConnection::readsOnly(const QString &sql) const
{
    Kept &k = known(sql);
    if (k.readsOnly < 0) {
        sqlite3 *db = SqlStatements::sqliteHandle(database());
        const QByteArray text = forEngine(sql).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK
            || !stmt) {
            sqlite3_finalize(stmt);
            return true;
        }
        k.readsOnly = sqlite3_stmt_readonly(stmt) ? 1 : 0;
        sqlite3_finalize(stmt);
    }
    return k.readsOnly == 1;
}

int SqlConnection::execute(const QString &sql, const QVariantList &binds) const
{
    return statement(
        sql, binds, [](QSqlQuery &q, const QString &) { return q.numRowsAffected(); }, Plan::Kept, true);
}

QVariant SqlConnection::scalar(const QString &sql, const QVariantList &binds) const
{
    const Rows r = query(sql, binds);
    if (r.isEmpty() || r.columns().isEmpty())
        return {};
    return r.value(0, 0);
}
