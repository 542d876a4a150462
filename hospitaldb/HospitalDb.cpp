#include "HospitalDb.h"

#include "RadError.h"
#include "procs/Procedures.h"

#include <QDir>

namespace HospitalDb {

void registerProcedures()
{
    Procs::registerAll();
}

QList<DemoUser> create(const SqlConnection &c, bool demo, const QString &password)
{
    registerProcedures();
    const bool isNew = schemaVersion(c) == 0;
    createOrUpgradeSchema(c);
    if (isNew && demo)
        return loadDemoData(c, password);
    return {};
}

QList<DemoUser> createEmbedded(const QString &folder, bool demo, const QString &password)
{
    if (!SqlConnection::makePrivateFolder(folder))
        throw DbError(QStringLiteral("Cannot create the database folder %1.").arg(folder));
    return create(SqlConnection::openEmbedded(folder), demo, password);
}

QList<DemoUser> createOnServer(
    const SqlConnection::ServerSettings &server, bool demo, const QString &password)
{
    return create(SqlConnection::openServer(server), demo, password);
}

} // namespace HospitalDb
