#pragma once

#include "Passwords.h"
#include "SqlConnection.h"

#include <QList>
#include <QString>
#include <functional>

// The development hospital database: schema of the nine databases, the stored procedures and
// functions the program calls (C++ registered by name), and demo data.
namespace HospitalDb {

// Registers every procedure and function with ProcRegistry. Safe to call more than once.
void registerProcedures();

// Creates the tables of all nine databases, or upgrades an older database step by step to the
// current schema version. Each step runs in one transaction. Returns the version the database
// had (0 for an empty one), read as part of the upgrade: a wait in vain for it is told as the upgrade.
int createOrUpgradeSchema(const SqlConnection &c);
int schemaVersion(const SqlConnection &c); // 0 for an empty database
// Runs `work`, a part of the database's creation or upgrade: a wait in vain for another program's
// lock is told as what it was doing and what became of it (`outcome`), not in a save's words.
void busyToldAs(const QString &doing, const QString &outcome, const std::function<void()> &work);
int currentSchemaVersion();
// Gathers the planner's statistics of every table (SQLite's ANALYZE, VACUUM (ANALYZE) on
// PostgreSQL). Run where a database is created or upgraded and after a bulk load, outside a
// transaction; the planner chooses its indexes by them. The embedded engine's counts of the tables
// they saw are kept for the look for grown tables (GrownTables::keepGatheredCounts).
void refreshStatistics(const SqlConnection &c);
// Prepares on `c` the statements a request's charge save runs for `department`, so that the
// session's first save does not spend its time preparing them. Reads the department's section.
void prepareChargeSaves(const SqlConnection &c, const QString &department);
// The whole schema of an embedded database as SQL text, one database after the other, tables
// and their indexes in name order: the same schema always gives the same text.
QString schemaSql(const SqlConnection &c);

struct DemoUser
{
    QString employeeCode;
    QString name;
    QString role; // clerk, technologist, radiologist, administrator
    QString password; // as set, so the tool can print it once
};

// How dear the demo passwords' hashes are to compute. The check reads the cost from the stored
// hash, so a database for tests can take the lowest one the check accepts and log in at once;
// every other database keeps the normal cost.
using PasswordCost = Passwords::Cost;

// Fills a database (schema already created) with the demo institution, sections, settings and
// one user per role. Every demo user gets `password` when it is not empty, otherwise a random
// password of its own.
QList<DemoUser> loadDemoData(
    const SqlConnection &c, const QString &password = {}, PasswordCost cost = PasswordCost::Normal);

// Creates (or upgrades) the database on an open connection; with demo data when asked and the
// database is new. Returns the demo users created (empty when none).
QList<DemoUser> create(const SqlConnection &c, bool demo, const QString &password = {},
    PasswordCost cost = PasswordCost::Normal);
// The same for the embedded database in `folder` (made when missing).
QList<DemoUser> createEmbedded(
    const QString &folder, bool demo, const QString &password = {}, PasswordCost cost = PasswordCost::Normal);
// The same for the nine schemas in an existing database of a PostgreSQL server.
QList<DemoUser> createOnServer(const SqlConnection::ServerSettings &server, bool demo,
    const QString &password = {}, PasswordCost cost = PasswordCost::Normal);

} // namespace HospitalDb
