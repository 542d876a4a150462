#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// The laboratory's age of a birth date.
namespace HospitalDb::Procs {
namespace {

// (birth date, ISO or month/day/year): the whole years to the server's day; no row for a text
// that is no date.
Rows labGetAge(const SqlConnection &c, const QStringList &args)
{
    QString birth = key(args.at(0)).trimmed();
    if (!isoDate(birth).isEmpty())
        birth = isoDate(birth);
    const QString age = ageInYears(birth, c.serverNow().date());
    if (age.isEmpty())
        return {};
    return oneValue(QStringLiteral("Age"), age);
}

} // namespace

PROCEDURE_GROUP(laboratory, Ages)
{
    add(QStringLiteral("Laboratory..Lab_GetAge"), 1, labGetAge, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
