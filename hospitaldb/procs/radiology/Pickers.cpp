#include "Procedures.h"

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
    const QString search = key(args.at(0)).trimmed();
    const Batch batch = batchArguments(args, 1, 2, 500);
    const QString pattern = search.toUpper() + QLatin1Char('%');
    const QString columns
        = QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA.tbMaster ");
    const QString order = QStringLiteral(" ORDER BY LastName, FirstName, HospNum LIMIT ? OFFSET ?");
    const PrefixRange range = upperPrefixRange(search);
    if (range.isEmpty()) {
        // Nothing to narrow by (an empty text lists everyone): read in list order and stop at
        // the batch.
        return c.query(
            columns + QStringLiteral("WHERE HospNum = ? OR %1 LIKE ?").arg(UpperPatientName) + order,
            { search, pattern, batch.size, batch.offset });
    }
    // The number on its own, and the name's start as a range of the name index with the rest of
    // the pattern as a filter: each an index search, together the rows of the OR.
    return c.query(columns + QStringLiteral("WHERE HospNum = ? UNION ") + columns
            + QStringLiteral("WHERE %1 >= ? AND %1 < ? AND %1 LIKE ?").arg(UpperPatientName) + order,
        { search, range.from, range.to, pattern, batch.size, batch.offset });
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
