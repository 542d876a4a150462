#include "Procedures.h"

// Generated from the file names of procs/<database>/: the declarations of the groups and
// PROCEDURE_GROUPS, the calls that register them.
#include "ProcedureGroupList.inc"

#include <QSet>
#include <stdexcept>

namespace HospitalDb::Procs {

namespace {
QSet<QString> &claimedNames()
{
    static QSet<QString> names;
    return names;
}
} // namespace

void claimName(const QString &name)
{
    const QString normalised = ProcRegistry::normalisedName(name);
    if (claimedNames().contains(normalised))
        throw std::logic_error(QStringLiteral("%1 is registered twice").arg(name).toStdString());
    claimedNames().insert(normalised);
}

void registerAll()
{
    claimedNames().clear();
    PROCEDURE_GROUPS
}

} // namespace HospitalDb::Procs
