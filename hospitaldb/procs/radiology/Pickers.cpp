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

// The patient's results in the department, the latest first; a radiologist code keeps only that
// reader's results. The eleventh column is the result's state: 1 being written, 2 written and
// waiting for verification, 3 verified, 4 released. The sixth and seventh are the second reader.
Rows resultFile(const SqlConnection &c, const QStringList &args)
{
    const QString radCode = key(args.at(2)).trimmed();
    return c.query(
        QStringLiteral("SELECT r.RequestNum, q.TransDate, q.ItemID, q.Description, r.RadCode, r.RadCode2, "
                       "COALESCE(d2.LastName || ', ' || d2.FirstName, '') AS SecondReader, q.Status, "
                       "COALESCE(d.LastName || ', ' || d.FirstName, '') AS Radiologist, q.ResultDate, "
                       "CASE WHEN COALESCE(q.isReleased, '') = '1' THEN 4 "
                       "WHEN COALESCE(q.VerifyDate, '') <> '' THEN 3 "
                       "WHEN COALESCE(q.isResultOngoing, '') = '1' THEN 1 ELSE 2 END AS State, "
                       "q.VerifyDate, q.IdNum "
                       "FROM RADIOLOGY.tbRadiologyResults r JOIN RADIOLOGY.tbRadiologyRequests q "
                       "ON q.RequestNum = r.RequestNum AND q.RevenueID = r.RevenueID "
                       "LEFT OUTER JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.RadCode "
                       "LEFT OUTER JOIN BUILD_FILE.tbCoDoctor d2 ON d2.DoctorID = r.RadCode2 "
                       "WHERE q.HospNum = ? AND q.RevenueID = ? "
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
