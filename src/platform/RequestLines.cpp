/*
 * Lists the department codes of doctors' fees and builds the SQL test for exam lines.
 */
#include "RequestLines.h"

namespace RequestLines {

const QStringList &doctorFeeDepartments()
{
    static const QStringList departments { QStringLiteral("RD"), QStringLiteral("MD"), QStringLiteral("SN"),
        QStringLiteral("RS") };
    return departments;
}

bool isDoctorFeeDepartment(const QString &department)
{
    return doctorFeeDepartments().contains(department);
}

QString examCondition(const QString &alias)
{
    // With "A." it tests A.RequestKind; a null kind counts as 'C', so older rows pass.
    return QStringLiteral("COALESCE(%1RequestKind, 'C') <> 'R'").arg(alias);
}

} // namespace RequestLines
