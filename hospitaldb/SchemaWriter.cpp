/*
 * Turns short table descriptions into the SQL of the engine behind the connection. Names are
 * checked and type words translated before a statement is run. On PostgreSQL, which folds names to
 * lower case, the declared column spellings are also stored in a table of their own. That table is
 * made along with the schemas, so createDatabases has to run before the first table is written.
 */
#include "SchemaWriter.h"

#include "RadError.h"
#include "SqlConnection.h"

namespace {
struct QualifiedName
{
    QString database;
    QString table;
};

// Splits at the first dot and throws unless both halves are plain identifiers. These names go into
// the SQL text itself, where values cannot be bound. A name without a dot gives -1 and is refused.
QualifiedName split(const QString &qualifiedName)
{
    const int dot = qualifiedName.indexOf(QLatin1Char('.'));
    const QualifiedName n { qualifiedName.left(dot), qualifiedName.mid(dot + 1) };
    if (dot <= 0 || !SqlConnection::isPlainIdentifier(n.database)
        || !SqlConnection::isPlainIdentifier(n.table))
        throw DbError(QStringLiteral("Invalid object name '%1'.").arg(qualifiedName));
    return n;
}

// Every comma separates, even one inside parentheses. A type such as NUMERIC(19,4) can't be
// written in a column list for this reason; MONEY stands for it.
QStringList names(const QString &list)
{
    QStringList out;
    for (const QString &name : list.split(QLatin1Char(',')))
        out.append(name.trimmed());
    return out;
}
} // namespace

// Does nothing on SQLite. Each statement tolerates what already exists, so repeated calls do no
// harm.
void SchemaWriter::createDatabases() const
{
    if (m_c.engine() != SqlConnection::Engine::PostgreSQL)
        return;
    for (const QString &name : SqlConnection::databaseNames())
        m_c.execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + name);
    m_c.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (TableName %2 NOT NULL, ColumnName %2 NOT NULL, "
                       "PRIMARY KEY (TableName, ColumnName))")
            .arg(SqlConnection::spellingTable(), m_c.textType()));
}

QString SchemaWriter::columnSql(const QString &column) const
{
    QStringList words = column.split(QLatin1Char(' '));
    if (words.size() < 2 || !SqlConnection::isPlainIdentifier(words.at(0)))
        throw DbError(QStringLiteral("Invalid column definition '%1'.").arg(column));
    // A reference into the list, so that the translated type is part of the joined text. Words
    // after it, such as NOT NULL, are kept, and a type not named below, such as INTEGER, passes
    // unchanged.
    QString &type = words[1];
    if (type == QLatin1String("AUTOID"))
        type = m_c.autoIdColumnType();
    else if (type == QLatin1String("BLOB"))
        type = m_c.blobType();
    else if (type == QLatin1String("MONEY"))
        type = QStringLiteral("NUMERIC(19,4)");
    else if (type == QLatin1String("TEXT"))
        type = m_c.textType();
    return words.join(QLatin1Char(' '));
}

// PostgreSQL keeps names in lower case only; the declared spelling is kept beside them.
void SchemaWriter::keepSpellings(const QString &qualifiedName, const QStringList &columns) const
{
    if (m_c.engine() != SqlConnection::Engine::PostgreSQL)
        return;
    // All columns go into one insert with a pair of placeholders each. The table name is stored in
    // lower case and the column name, the first word of its definition, as declared.
    QStringList rows;
    QVariantList binds;
    for (const QString &column : columns) {
        rows.append(QStringLiteral("(?, ?)"));
        binds << qualifiedName.toLower() << column.section(QLatin1Char(' '), 0, 0);
    }
    m_c.execute(QStringLiteral("INSERT INTO %1 (TableName, ColumnName) VALUES %2 ON CONFLICT DO NOTHING")
                    .arg(SqlConnection::spellingTable(), rows.join(QStringLiteral(", "))),
        binds);
    // Makes the connection drop the spellings it holds, which lack the columns just added.
    m_c.forgetColumnSpellings();
}

// Fails when the table exists, so callers that can't be sure ask tableExists first. Every column
// definition is checked before the table is created, and the indexes follow once it is there.
void SchemaWriter::table(const QString &qualifiedName, const QString &columns, const QString &primaryKey,
    const QStringList &indexes) const
{
    split(qualifiedName);
    QStringList parts;
    const QStringList declared = names(columns);
    for (const QString &column : declared)
        parts.append(columnSql(column));
    if (!primaryKey.isEmpty())
        parts.append(QStringLiteral("PRIMARY KEY (%1)").arg(names(primaryKey).join(QStringLiteral(", "))));
    m_c.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(qualifiedName, parts.join(QStringLiteral(", "))));
    keepSpellings(qualifiedName, declared);
    for (const QString &ix : indexes)
        index(qualifiedName, ix);
}

void SchemaWriter::addColumn(const QString &qualifiedName, const QString &column) const
{
    split(qualifiedName);
    m_c.execute(
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(qualifiedName, columnSql(column.trimmed())));
    keepSpellings(qualifiedName, { column.trimmed() });
}

void SchemaWriter::index(const QString &qualifiedName, const QString &columns) const
{
    const QualifiedName n = split(qualifiedName);
    const QStringList list = names(columns);
    // The name is built from the table and its columns: Description on tbRadioProgramAccess gives
    // ix_tbRadioProgramAccess_Description. dropIndex builds it the same way, so the two must
    // change together.
    const QString indexName = QStringLiteral("ix_%1_%2").arg(n.table, list.join(QLatin1Char('_')));
    // SQLite names the database on the index, PostgreSQL on the table; PostgreSQL keeps nulls
    // first, in the order its queries sort them.
    if (m_c.engine() == SqlConnection::Engine::SQLite) {
        m_c.execute(QStringLiteral("CREATE INDEX %1.%2 ON %3 (%4)")
                        .arg(n.database, indexName, n.table, list.join(QStringLiteral(", "))));
    } else {
        m_c.execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3 NULLS FIRST)")
                        .arg(indexName, qualifiedName, list.join(QStringLiteral(" NULLS FIRST, "))));
    }
}

void SchemaWriter::expressionIndex(
    const QString &qualifiedName, const QString &name, const QStringList &terms, const QString &where) const
{
    const QualifiedName n = split(qualifiedName);
    if (!SqlConnection::isPlainIdentifier(name))
        throw DbError(QStringLiteral("Invalid index name '%1'.").arg(name));
    const QString indexName = QStringLiteral("ix_%1_%2").arg(n.table, name);
    const QString partial = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    if (m_c.engine() == SqlConnection::Engine::SQLite) {
        m_c.execute(QStringLiteral("CREATE INDEX %1.%2 ON %3 (%4)%5")
                        .arg(n.database, indexName, n.table, terms.join(QStringLiteral(", ")), partial));
        return;
    }
    // PostgreSQL wants parentheses around an expression, with the direction outside them.
    // "AppliedDate DESC" becomes "(AppliedDate) DESC NULLS LAST". Nulls go last there because
    // descending order is the reverse of the nulls-first ascending one.
    QStringList parenthesised;
    const QLatin1String descending(" DESC");
    for (const QString &term : terms) {
        parenthesised.append(term.endsWith(descending)
                ? QStringLiteral("(%1) DESC NULLS LAST").arg(term.chopped(descending.size()))
                : QStringLiteral("(%1) NULLS FIRST").arg(term));
    }
    m_c.execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)%4")
                    .arg(indexName, qualifiedName, parenthesised.join(QStringLiteral(", ")), partial));
}

// The columns must be given in the order used for index(), as they form the name. An index that is
// not there is no error.
void SchemaWriter::dropIndex(const QString &qualifiedName, const QString &columns) const
{
    const QualifiedName n = split(qualifiedName);
    const QString indexName = QStringLiteral("ix_%1_%2").arg(n.table, names(columns).join(QLatin1Char('_')));
    m_c.execute(QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(n.database, indexName));
}

bool SchemaWriter::tableExists(const QString &qualifiedName) const
{
    const QualifiedName n = split(qualifiedName);
    return m_c.tableExists(n.database, n.table);
}

// Both ends are included: "Rate" from A to C with MONEY gives "RateA MONEY, RateB MONEY, RateC
// MONEY", ready for a column list. A first letter after the last gives an empty text.
QString lettered(const QString &prefix, char first, char last, const QString &type)
{
    QStringList columns;
    for (char letter = first; letter <= last; ++letter)
        columns.append(prefix + QLatin1Char(letter) + QLatin1Char(' ') + type);
    return columns.join(QStringLiteral(", "));
}
