#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class SqlConnection;

// The SQL of a report template: one read-only SELECT whose tables are written DATABASE.table
// and whose values are named placeholders (":FromDate"), bound when the report runs.
namespace ReportSql {

// Throws RadError unless the text is one SELECT (or WITH … SELECT) statement that changes
// nothing: no second statement, no INSERT, UPDATE, DELETE, DDL, INTO, PRAGMA or ATTACH, and no
// call of a function that acts on the session or the server (advisory locks, settings,
// sequences, other connections, files, SQL text run by a function).
void checkReadOnly(const QString &sql);

// The tables the statement names with a hospital database in front ("RADIOLOGY.tbXRResult"),
// as written, each once (compared without regard to case), in order of appearance.
QStringList tableReferences(const QString &sql);

// The placeholder names in order of appearance, repeats included.
QStringList placeholders(const QString &sql);

struct Prepared
{
    QString sql; // with each placeholder turned into "?"
    QStringList binds; // the placeholder names, one per "?"
};
// Rewrites the statement: each table reference is replaced by the location `locationOf` gives
// for it (checked: a hospital database, a point, plain identifiers), each placeholder by "?".
Prepared prepare(const QString &sql, const std::function<QString(const QString &reference)> &locationOf);

// "patient_data.dbo.tbMaster" → "PATIENT_DATA.dbo.tbMaster"; throws DbError when the database
// part is not one of the hospital's databases or the rest is not plain identifiers.
QString checkedLocation(const QString &location);
// The hospital database a name stands for, in its own spelling; empty when it names none.
QString databaseName(const QString &name);

// While it lives, the connection can change neither the database nor its session: a read-only
// transaction of its own, or a read-only savepoint inside the caller's open transaction, that is
// rolled back at its end (SqlConnection::beginReadOnly). Nested scopes nest. On the embedded engine
// it holds every other program's commit for as long as it lives: it spans the reads, never the
// work done with what they read.
class ReadOnlyScope
{
public:
    explicit ReadOnlyScope(const SqlConnection &c);
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope &) = delete;
    ReadOnlyScope &operator=(const ReadOnlyScope &) = delete;

private:
    const SqlConnection &m_c;
};

} // namespace ReportSql
