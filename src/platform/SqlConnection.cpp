#include "SqlConnection.h"
#include "ProcRegistry.h"
#include "RadError.h"

#include <QAtomicInt>
#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("ris-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

[[noreturn]] void fail(const QSqlError &e, const QString &sql)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    throw DbError(text, sql);
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Statements without values run directly: the PostgreSQL driver would wrap BEGIN, COMMIT
    // and SAVEPOINT in PREPARE, which the server refuses.
    if (binds.isEmpty()) {
        if (!q.exec(sql))
            fail(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql))
        fail(q.lastError(), sql);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError(), sql);
    return q;
}
} // namespace

const QStringList &SqlConnection::databaseNames()
{
    static const QStringList names{
        QStringLiteral("RADIOLOGY"), QStringLiteral("PATIENT_DATA"), QStringLiteral("BUILD_FILE"),
        QStringLiteral("BILLING"),   QStringLiteral("STATION"),      QStringLiteral("PASSWORD"),
        QStringLiteral("LABORATORY"), QStringLiteral("INVENTORY"),   QStringLiteral("CARDIO")};
    return names;
}

SqlConnection SqlConnection::openEmbedded(const QString &folder)
{
    SqlConnection c;
    c.m_engine = Engine::SQLite;
    c.m_name = newConnectionName();
    c.m_serverName = QStringLiteral("(local) ") + QDir(folder).absolutePath();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c.m_name);
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    c.open();
    for (const QString &name : databaseNames()) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".sqlite"));
        c.execute(QStringLiteral("ATTACH DATABASE ? AS ") + name, {file});
    }
    return c;
}

SqlConnection SqlConnection::openServer(const ServerSettings &s)
{
    SqlConnection c;
    c.m_engine = Engine::PostgreSQL;
    c.m_name = newConnectionName();
    c.m_serverName = s.host.isEmpty() ? QStringLiteral("localhost") : s.host;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c.m_name);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    c.open();
    return c;
}

void SqlConnection::open()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
        fail(e, QString());
    }
}

SqlConnection::SqlConnection(SqlConnection &&other) noexcept
{
    *this = std::move(other);
}

SqlConnection &SqlConnection::operator=(SqlConnection &&other) noexcept
{
    if (this != &other) {
        Close();
        m_name = std::exchange(other.m_name, QString());
        m_serverName = other.m_serverName;
        m_engine = other.m_engine;
        m_commandTimeout = other.m_commandTimeout;
        m_depth = std::exchange(other.m_depth, 0);
    }
    return *this;
}

SqlConnection::~SqlConnection()
{
    Close();
}

QSqlDatabase SqlConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool SqlConnection::isOpen() const
{
    return !m_name.isEmpty() && database().isOpen();
}

void SqlConnection::Close()
{
    if (m_name.isEmpty())
        return;
    {
        QSqlDatabase db = database();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
    m_depth = 0;
}

void SqlConnection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    if (m_engine == Engine::PostgreSQL && isOpen())
        execute(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, seconds) * 1000));
}

Rows SqlConnection::query(const QString &sql, const QVariantList &binds) const
{
    if (!isOpen())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), sql);
    QSqlQuery q = prepared(database(), sql, binds);
    const QSqlRecord rec = q.record();
    QStringList columns;
    columns.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
        columns.append(rec.fieldName(i));
    Rows rows(columns);
    while (q.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row.append(q.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

int SqlConnection::execute(const QString &sql, const QVariantList &binds) const
{
    if (!isOpen())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), sql);
    QSqlQuery q = prepared(database(), sql, binds);
    return q.numRowsAffected();
}

QVariant SqlConnection::scalar(const QString &sql, const QVariantList &binds) const
{
    const Rows r = query(sql, binds);
    if (r.isEmpty() || r.columns().isEmpty())
        return {};
    return r.value(0, 0);
}

Rows SqlConnection::callProc(const QString &name, const QStringList &args) const
{
    Transaction t(*this);
    Rows rows = ProcRegistry::call(*this, name, args);
    t.commit();
    return rows;
}

QVariant SqlConnection::callFunction(const QString &name, const QStringList &args) const
{
    const Rows r = callProc(name, args);
    if (r.isEmpty() || r.columns().isEmpty())
        return {};
    return r.value(0, 0);
}

void SqlConnection::beginTransaction() const
{
    if (m_depth == 0) {
        execute(m_engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                           : QStringLiteral("BEGIN"));
    } else {
        execute(QStringLiteral("SAVEPOINT ris_%1").arg(m_depth));
    }
    ++m_depth;
}

void SqlConnection::commit() const
{
    if (m_depth <= 0)
        return;
    --m_depth;
    if (m_depth == 0)
        execute(QStringLiteral("COMMIT"));
    else
        execute(QStringLiteral("RELEASE SAVEPOINT ris_%1").arg(m_depth));
}

void SqlConnection::rollback() const
{
    if (m_depth <= 0)
        return;
    --m_depth;
    if (!isOpen())
        return;
    if (m_depth == 0) {
        execute(QStringLiteral("ROLLBACK"));
    } else {
        execute(QStringLiteral("ROLLBACK TO SAVEPOINT ris_%1").arg(m_depth));
        execute(QStringLiteral("RELEASE SAVEPOINT ris_%1").arg(m_depth));
    }
}

QDateTime SqlConnection::serverNow() const
{
    const QString sql = m_engine == Engine::SQLite
        ? QStringLiteral("SELECT datetime('now','localtime')")
        : QStringLiteral("SELECT to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')");
    return QDateTime::fromString(scalar(sql).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString SqlConnection::autoIdColumnType() const
{
    return m_engine == Engine::SQLite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                      : QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

QString SqlConnection::blobType() const
{
    return m_engine == Engine::SQLite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
}

bool SqlConnection::isPlainIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,127}$"));
    return re.match(name).hasMatch();
}
