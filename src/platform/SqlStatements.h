#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlDatabase;
class QSqlQuery;
struct sqlite3;

// What the rooms of the database layer share to run a statement (SqlStatements.cpp).
namespace SqlStatements {

// The names of the savepoint of a nested level.
QString savepoint(int level);
QString releaseSavepoint(int level);
QString rollbackToSavepoint(int level);

sqlite3 *sqliteHandle(const QSqlDatabase &db);

// Runs `sql` with `binds` on `q`; throws the engine's failure (SqlFailures::fail).
void run(QSqlQuery &q, const QString &sql, const QVariantList &binds);

struct Result
{
    QStringList columns;
    QList<QVariantList> rows;
};

// Reads every row of the statement `q` ran.
Result readAll(QSqlQuery &q, const QString &sql);

} // namespace SqlStatements
