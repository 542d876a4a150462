/*
 * Brings a hospital database to a usable state. The embedded and the server variant differ only in
 * how they open the connection; both then hand it to the same function, which registers the
 * procedures, builds or upgrades the schema, loads demo data and gathers statistics, in that
 * order.
 */
#include "HospitalDb.h"

#include "RadError.h"
#include "procs/Procedures.h"

#include <QDir>

namespace HospitalDb {

void registerProcedures()
{
    Procs::registerAll();
}

QList<DemoUser> create(const SqlConnection &c, bool demo, const QString &password, PasswordCost cost)
{
    registerProcedures();
    const bool isNew = createOrUpgradeSchema(c) == 0;
    // Version 0 before the upgrade means the database was empty. An older database that is merely
    // upgraded gets no demo data, even when it was asked for.
    const QList<DemoUser> users = isNew && demo ? loadDemoData(c, password, cost) : QList<DemoUser>();
    // The planner chooses its indexes by the statistics: new indexes and tables are known at once.
    busyToldAs(QStringLiteral("the gathering of the planner's statistics"),
        QStringLiteral("the database is ready at schema version %1, but its searches may be slow until they "
                       "are gathered: run this again to gather them")
            .arg(currentSchemaVersion()),
        [&] { refreshStatistics(c); });
    return users;
}

QList<DemoUser> createEmbedded(const QString &folder, bool demo, const QString &password, PasswordCost cost)
{
    if (!SqlConnection::makePrivateFolder(folder))
        throw DbError(QStringLiteral("Cannot create the database folder %1.").arg(folder));
    return create(SqlConnection::openEmbedded(folder, SqlConnection::Missing::Create), demo, password, cost);
}

QList<DemoUser> createOnServer(
    const SqlConnection::ServerSettings &server, bool demo, const QString &password, PasswordCost cost)
{
    return create(SqlConnection::openServer(server), demo, password, cost);
}

} // namespace HospitalDb
