#include "HospitalDb.h"

#include "RadError.h"
#include "SqlConnection.h"
#include "procs/Procedures.h"

#include <QDir>

namespace HospitalDb {

void registerProcedures()
{
    Procs::registerSetupProcedures();
    Procs::registerActivityLogProcedures();
    Procs::registerLookupProcedures();
}

QList<DemoUser> createEmbedded(const QString &folder, bool demo, const QString &password)
{
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("Cannot create the database folder %1.").arg(folder));
    const SqlConnection c = SqlConnection::openEmbedded(folder);
    registerProcedures();
    const bool isNew = schemaVersion(c) == 0;
    createOrUpgradeSchema(c);
    if (isNew && demo)
        return loadDemoData(c, password);
    return {};
}

} // namespace HospitalDb
