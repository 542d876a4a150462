#pragma once

#include <QString>
#include <QStringList>

class SqlConnection;

// Writes tables and indexes in the SQL that both engines accept. Columns are given as
// "Name TYPE, Name TYPE, …" where TYPE is TEXT (compared and sorted byte by byte on both
// engines), INTEGER, MONEY (exact decimal), AUTOID (a key the database hands out) or BLOB,
// optionally followed by NOT NULL. Keys and indexes are comma-separated column lists.
class SchemaWriter
{
public:
    explicit SchemaWriter(const SqlConnection &c)
        : m_c(c)
    {
    }

    // Creates the schemas of the nine databases where the engine keeps them in one database.
    void createDatabases() const;
    // `qualifiedName` is DATABASE.table.
    void table(const QString &qualifiedName, const QString &columns, const QString &primaryKey = {},
        const QStringList &indexes = {}) const;
    // Adds one column ("Name TYPE") to an existing table.
    void addColumn(const QString &qualifiedName, const QString &column) const;
    void index(const QString &qualifiedName, const QString &columns) const;
    // An index named ix_<table>_<name> over `terms`: columns or expressions of them, written the
    // same way as the queries that are to use it write them, a term ending in " DESC" in
    // descending order. A `where` condition makes it a
    // partial index of the rows that meet it; a query uses it when it states the same condition.
    void expressionIndex(const QString &qualifiedName, const QString &name, const QStringList &terms,
        const QString &where = {}) const;
    // Drops the index that index() made over `columns`.
    void dropIndex(const QString &qualifiedName, const QString &columns) const;
    bool tableExists(const QString &qualifiedName) const;

private:
    QString columnSql(const QString &column) const;
    void keepSpellings(const QString &qualifiedName, const QStringList &columns) const;
    const SqlConnection &m_c;
};

// "RateA MONEY, RateB MONEY, …" for the letters from `first` to `last`.
QString lettered(const QString &prefix, char first, char last, const QString &type);
