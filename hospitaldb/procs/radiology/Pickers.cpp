#include "Procedures.h"

#include "LookupQueries.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <optional>

// Request and result pick lists.
namespace HospitalDb::Procs {
namespace {

// Patients whose hospital number is the search text or whose "LAST, FIRST" name starts with it,
// in name order. Arguments 2 and 3 fetch the list in batches (rows, rows before; 500 from the
// start when not given).
Rows requestMaster(const SqlConnection &c, const QStringList &args)
{
    const Query q = requestMasterQuery(key(args.at(0)), batchArguments(args, 1, 2, 500));
    return c.query(q.sql, q.binds, q.plan);
}

// The patient's requests in the department, the latest first. Arguments 3 and 4 fetch the list
// in batches (rows, rows before); without them every request comes at once.
Rows requestFile(const SqlConnection &c, const QStringList &args)
{
    const Query q = requestFileQuery(key(args.at(0)), key(args.at(1)), optionalBatch(args, 2));
    return c.query(q.sql, q.binds, q.plan);
}

// The patient's results in the department, the latest first; a radiologist code keeps only that
// reader's results. The eleventh column is the result's state: 1 being written, 2 written and
// waiting for verification, 3 verified, 4 released. The sixth and seventh are the second reader.
// Arguments 4 and 5 fetch the list in batches (rows, rows before); without them every result
// comes at once.
Rows resultFile(const SqlConnection &c, const QStringList &args)
{
    const Query q = resultFileQuery(
        key(args.at(0)), key(args.at(1)), key(args.at(2)).trimmed(), optionalBatch(args, 3));
    return c.query(q.sql, q.binds, q.plan);
}

} // namespace

PROCEDURE_GROUP(radiology, Pickers)
{
    add(QStringLiteral("RADIOLOGY..spRadio_RequestMaster"), 3, requestMaster, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_RequestFile"), 4, requestFile, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_ResultFile"), 5, resultFile, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
