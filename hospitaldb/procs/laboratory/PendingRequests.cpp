#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// What the discharge of a patient waits for in a department.
namespace HospitalDb::Procs {
namespace {

// How many of the admission's requests in the department still wait for their examination.
Rows checkWithPending(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT COUNT(*) AS Total FROM RADIOLOGY.tbRadiologyRequests R "
                       "WHERE R.IdNum = ? AND R.RevenueID = ? AND COALESCE(R.Status, '') NOT IN ('C', 'R')"),
        { key(args.at(0)), key(args.at(1)) });
}

} // namespace

PROCEDURE_GROUP(laboratory, PendingRequests)
{
    add(QStringLiteral("LABORATORY..Lab_CheckWithPending"), 2, checkWithPending,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
