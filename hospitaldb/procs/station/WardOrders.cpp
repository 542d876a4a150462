#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"
#include "Vb.h"

// Items the nursing station ordered, as the repeat-order questions read them.
namespace HospitalDb::Procs {
namespace {

// The item still waiting in the station's orders for the patient and department.
Rows checkExamStatus(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT RequestDate FROM STATION.tbNurseRequestItems "
                       "WHERE IdNum = ? AND ItemID = ? AND DepartmentID = ? AND ProcessDate IS NULL "
                       "ORDER BY RequestDate DESC LIMIT 1"),
        { key(args.at(0)), key(args.at(1)), key(args.at(2)) });
}

// The item processed for the patient and department today (server date).
Rows checkExamPosted(const SqlConnection &c, const QStringList &args)
{
    const QDate today = c.serverNow().date();
    return c.query(
        QStringLiteral("SELECT ProcessDate AS processdate FROM STATION.tbNurseRequestItems "
                       "WHERE IdNum = ? AND ItemID = ? AND DepartmentID = ? "
                       "AND ProcessDate >= ? AND ProcessDate < ? ORDER BY ProcessDate DESC LIMIT 1"),
        { key(args.at(0)), key(args.at(1)), key(args.at(2)), Vb::FormatIso(today.startOfDay()),
            Vb::FormatIso(today.addDays(1).startOfDay()) });
}

} // namespace

PROCEDURE_GROUP(station, WardOrders)
{
    add(QStringLiteral("STATION..Nurse_CheckExamStatus"), 3, checkExamStatus, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("STATION..Nurse_CheckExam_Posted"), 3, checkExamPosted,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
