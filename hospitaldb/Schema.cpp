/*
 * Takes a database from the version it has to the newest one, and can write the resulting schema
 * out as text. The version is the highest number in a table of applied steps, and each step adds
 * its row in the same transaction as its changes. A lock that is waited for in vain is reported
 * with the version reached, so that a later run can go on from there.
 */
#include "HospitalDb.h"

#include "GrownTables.h"
#include "RadError.h"
#include "SchemaSteps.h"
#include "SchemaWriter.h"
#include "SqlConnection.h"
#include "Vb.h"

#include <optional>

namespace HospitalDb {
namespace {

const QString VersionTable = QStringLiteral("RADIOLOGY.tbSchemaVersion");

// Has to run before the first step, because every step records itself in this table. The databases
// come first, since the table is created inside one of them.
void ensureVersionTable(const SqlConnection &c)
{
    const SchemaWriter w(c);
    Transaction t(c);
    w.createDatabases();
    if (!w.tableExists(VersionTable))
        w.table(VersionTable, QStringLiteral("Version INTEGER NOT NULL, AppliedDate TEXT"),
            QStringLiteral("Version"));
    t.commit();
}

// "CREATE TABLE t (a TEXT, b TEXT, PRIMARY KEY (a))" with one column or key per line.
QString oneColumnPerLine(const QString &sql)
{
    const qsizetype open = sql.indexOf(QLatin1Char('('));
    // Text without a bracketed list at its end, such as a partial index with a plain condition, is
    // returned as it is.
    if (open < 0 || !sql.endsWith(QLatin1Char(')')))
        return sql;
    QStringList parts;
    QString part;
    // Counts open parentheses, so that only commas between columns split the text. The commas in
    // NUMERIC(19,4) or PRIMARY KEY (a, b) are met at depth 1 and stay.
    int depth = 0;
    // Leaves out the outer pair of parentheses: for "t (a)", open is 2 and the size 5, so one
    // character is taken from position 3.
    for (const QChar ch : sql.mid(open + 1, sql.size() - open - 2)) {
        if (ch == QLatin1Char(',') && depth == 0) {
            parts.append(part.trimmed());
            part.clear();
            continue;
        }
        if (ch == QLatin1Char('('))
            ++depth;
        else if (ch == QLatin1Char(')'))
            --depth;
        part += ch;
    }
    parts.append(part.trimmed());
    return sql.left(open).trimmed() + QStringLiteral(" (\n    ") + parts.join(QStringLiteral(",\n    "))
        + QStringLiteral("\n)");
}

} // namespace

QString schemaSql(const SqlConnection &c)
{
    if (c.engine() != SqlConnection::Engine::SQLite)
        throw DbError(QStringLiteral("The schema is written out from an embedded database only."));
    QString out = QStringLiteral("-- Schema version %1 of the development hospital database, as the embedded "
                                 "database keeps it.\n-- Written by `hospitaldb-create --schema-sql`; see "
                                 "README.md.\n")
                      .arg(schemaVersion(c));
    // Sorting by type in descending order puts each table before its indexes. Indexes that SQLite
    // makes by itself for keys have no SQL text and drop out.
    for (const QString &database : SqlConnection::databaseNames()) {
        // The engine's own tables (sequences, statistics) are no part of the schema.
        const Rows objects = c.query(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE sql IS NOT NULL "
                                                    "AND substr(name, 1, 7) <> 'sqlite_' "
                                                    "ORDER BY lower(tbl_name), type DESC, lower(name)")
                                         .arg(database));
        out += QStringLiteral("\n-- %1\n").arg(database);
        for (int i = 0; i < objects.count(); ++i)
            out += oneColumnPerLine(objects.text(i, 0).simplified()) + QStringLiteral(";\n");
    }
    return out;
}

void refreshStatistics(const SqlConnection &c)
{
    // SQLite's ANALYZE reads every table of every attached database; PostgreSQL's VACUUM also
    // marks the pages its index-only reads may trust without visiting the table.
    c.execute(c.engine() == SqlConnection::Engine::SQLite ? QStringLiteral("ANALYZE")
                                                          : QStringLiteral("VACUUM (ANALYZE)"));
    GrownTables::keepGatheredCounts(c);
}

// Versions are positions in the list of steps, counted from 1. New steps therefore go at the end;
// inserting or removing one would shift the meaning of versions already stored.
int currentSchemaVersion()
{
    return int(SchemaSteps::all().size());
}

int schemaVersion(const SqlConnection &c)
{
    // Without this check the query would fail on an empty database. A version table without rows
    // gives 0 as well, so a creation that stopped before its first step still counts as new.
    if (!SchemaWriter(c).tableExists(VersionTable))
        return 0;
    return c.scalar(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM RADIOLOGY.tbSchemaVersion"))
        .toInt();
}

namespace {
[[noreturn]] void failBusy(const QString &doing, const QString &outcome)
{
    throw DatabaseBusy(
        QStringLiteral("Another program on this database is busy, and %1 waited for it in vain: "
                       "%2. Try again in a moment.")
            .arg(doing, outcome));
}
} // namespace

// Only a busy database is reworded; any other error passes through unchanged. What is thrown is
// again a DatabaseBusy, so callers can catch it as before.
void busyToldAs(const QString &doing, const QString &outcome, const std::function<void()> &work)
{
    try {
        work();
    } catch (const DatabaseBusy &) {
        failBusy(doing, outcome);
    }
}

int createOrUpgradeSchema(const SqlConnection &c)
{
    // Each step is written whole or not at all: one behind another program's lock is told as the
    // upgrade it is, with the version the database stays at, from which running again goes on.
    std::optional<int> found;
    // The last version known to be complete. If the database was at 3 and step 5 meets a lock,
    // this is 4, and the message says that the steps up to 4 are kept.
    int reached = 0;
    const auto upgrading = [&](const std::function<void()> &work) {
        try {
            work();
        } catch (const DatabaseBusy &) {
            const QString doing = !found ? QStringLiteral("the creation or upgrade of the database")
                : *found == 0 ? QStringLiteral("the creation of the database's tables (schema version %1)")
                                    .arg(currentSchemaVersion())
                              : QStringLiteral("the upgrade of the database from schema version %1 to %2")
                                    .arg(*found)
                                    .arg(currentSchemaVersion());
            const QString outcome = !found || reached == *found
                ? QStringLiteral("nothing of it was written")
                : QStringLiteral("the steps it finished are kept, up to schema version %1").arg(reached);
            failBusy(doing, outcome);
        }
    };
    // The version is noted before anything is written, because both the error text and the return
    // value need the one the database started with.
    upgrading([&] {
        found = schemaVersion(c);
        reached = *found;
        ensureVersionTable(c);
    });
    // Refuses a database made by a newer program before any step is run on it.
    if (*found > currentSchemaVersion())
        throw DbError(
            QStringLiteral("The database has schema version %1; this program knows versions up to %2.")
                .arg(*found)
                .arg(currentSchemaVersion()));
    // Each step has a transaction of its own, so a failure in one leaves the earlier ones in
    // place.
    for (int version = *found + 1; version <= currentSchemaVersion(); ++version) {
        upgrading([&] {
            Transaction t(c);
            // Another workstation may have run the step since the version was read.
            if (schemaVersion(c) < version) {
                // The list counts from 0, so version 1 is entry 0. The version row is written with
                // the step's changes, and neither is kept without the other.
                SchemaSteps::all().at(version - 1).run(c);
                c.execute(QStringLiteral(
                              "INSERT INTO RADIOLOGY.tbSchemaVersion (Version, AppliedDate) VALUES (?, ?)"),
                    { version, Vb::FormatIso(c.serverNow()) });
            }
            t.commit();
        });
        // Reached only after the commit, as a failed step leaves the loop by its exception.
        reached = version;
    }
    return *found;
}

} // namespace HospitalDb
