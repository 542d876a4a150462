#include "Procedures.h"

#include "LookupQueries.h"
#include "Shared.h"
#include "SqlConnection.h"

// Request and result pick lists.
namespace HospitalDb::Procs {
namespace {

// Patients whose hospital number is the search text or whose "LAST, FIRST" name starts with it,
// in name order. Arguments 2 and 3 fetch the list in batches (rows, rows before; 500 from the
// start when not given).
Rows requestMaster(const SqlConnection &c, const QStringList &args)
{
    const Query q = requestMasterQuery(key(args.at(0)), batchArguments(args, 1, 2, 500));
    return c.query(q.sql, q.binds);
}

// The patient's requests in the department, the latest first.
Rows requestFile(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT RequestNum, TransDate, ItemID, Description, Status "
                                  "FROM RADIOLOGY.tbRadiologyRequests WHERE HospNum = ? AND RevenueID = ? "
                                  "ORDER BY TransDate DESC, RequestNum DESC"),
        { key(args.at(0)), key(args.at(1)) });
}

// The patient's results in the department; a radiologist code keeps only that reader's results.
Rows resultFile(const SqlConnection &c, const QStringList &args)
{
    const QString radCode = key(args.at(2)).trimmed();
    return c.query(QStringLiteral("SELECT r.RequestNum, q.TransDate, q.Description, r.RadCode "
                                  "FROM RADIOLOGY.tbRadiologyResults r JOIN RADIOLOGY.tbRadiologyRequests q "
                                  "ON q.RequestNum = r.RequestNum AND q.RevenueID = r.RevenueID "
                                  "WHERE q.HospNum = ? AND r.RevenueID = ? "
                                  "AND (? = '' OR r.RadCode = ? OR r.RadCode2 = ?) "
                                  "ORDER BY q.TransDate DESC, r.RequestNum DESC"),
        { key(args.at(0)), key(args.at(1)), radCode, radCode, radCode });
}

} // namespace

PROCEDURE_GROUP(radiology, Pickers)
{
    add(QStringLiteral("RADIOLOGY..spRadio_RequestMaster"), 3, requestMaster, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_RequestFile"), 2, requestFile, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_ResultFile"), 3, resultFile, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
