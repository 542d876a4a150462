#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

// Verification state of a request's result.
namespace HospitalDb::Procs {
namespace {

// The result row of a request in the result table of the department with that group number:
// no row while nothing was saved, an empty VerifyByID while the result is a draft.
Rows isResultVerified(const SqlConnection &c, const QStringList &args)
{
    Rows none({ QStringLiteral("RequestNum"), QStringLiteral("VerifyByID") });
    bool number = false;
    const qlonglong requestNum = key(args.at(0)).trimmed().toLongLong(&number);
    const QString table = c.scalar(QStringLiteral("SELECT resultTableName FROM RADIOLOGY.tbRadiologyRevenues "
                                                  "WHERE Gtype = ? ORDER BY RevenueID LIMIT 1"),
                               { key(args.at(1)).trimmed() })
                              .toString();
    if (!number || table.isEmpty())
        return none;
    if (!SqlConnection::isPlainIdentifier(table))
        throw DbError(QStringLiteral("Invalid object name '%1'.").arg(table));
    return c.query(
        QStringLiteral("SELECT RequestNum, VerifyByID FROM RADIOLOGY.%1 WHERE RequestNum = ?").arg(table),
        { requestNum });
}

} // namespace

PROCEDURE_GROUP(radiology, Results)
{
    add(QStringLiteral("Radiology..spRadio_IsResultVerified"), 2, isResultVerified,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
