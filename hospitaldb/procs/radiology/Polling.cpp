#include "Procedures.h"

#include "LookupQueries.h"
#include "Shared.h"
#include "SqlConnection.h"

// Waiting work the main window announces.
namespace HospitalDb::Procs {
namespace {

// One row with the count of pending ward requests, or no row when none is pending.
Rows checkPending(const SqlConnection &c, const QStringList &args)
{
    const Query q = pendingWardRequestsQuery(key(args.at(0)));
    return c.query(q.sql, q.binds, q.plan);
}

Rows checkPendingAllSections(const SqlConnection &c, const QStringList &)
{
    const Query q = pendingWardRequestsQuery(std::nullopt);
    return c.query(q.sql, q.binds, q.plan);
}

// A row when a prepaid request waits in any department: the main window shows its button.
Rows prepaidWaiting(const SqlConnection &c, const QStringList &)
{
    const Query q = prepaidWaitingQuery();
    return c.query(q.sql, q.binds, q.plan);
}

// The department's schedules of a day given as month/day/year, neither cancelled nor processed.
Rows todaySchedule(const SqlConnection &c, const QStringList &args)
{
    const QDate day = QDate::fromString(args.at(1).trimmed(), QStringLiteral("MM/dd/yyyy"));
    const QString from = day.toString(QStringLiteral("yyyy-MM-dd"));
    return c.query(QStringLiteral("SELECT SequenceNum, IDNum, ScheduleDate FROM RADIOLOGY.tbRadioSchedule "
                                  "WHERE RevenueID = ? AND ScheduleDate >= ? AND ScheduleDate < ? "
                                  "AND substr(ScheduleDate, 1, 10) = ? "
                                  "AND COALESCE(Status, '') NOT IN ('C', 'X') ORDER BY ScheduleDate"),
        { key(args.at(0)), from, day.addDays(1).toString(QStringLiteral("yyyy-MM-dd")), from });
}

Rows dischargeNoticeCount(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT COUNT(*) AS RecCount FROM STATION.tbNurseDischargeNotice "
                                  "WHERE RevenueID = ? AND COALESCE(Cleared, '') <> 'Y'"),
        { key(args.at(0)) });
}

// The department's appointments on the server's today that are still open (neither present,
// revoked, cancelled nor done), as the appointment book lists them.
Rows appointments(const SqlConnection &c, const QStringList &args)
{
    const QDate today = c.serverNow().date();
    return c.query(
        QStringLiteral("SELECT AppointmentID AS PatientNo, PatientName, ExamProcedure AS Procedure, Doctor, "
                       "substr(AppointmentDate, 1, 10) AS AppDate, AppTime AS Time, ContactNo "
                       "FROM RADIOLOGY.tbUltraAppointment "
                       "WHERE RevenueID = ? AND AppointmentDate >= ? AND AppointmentDate < ? "
                       "AND substr(AppointmentDate, 1, 10) = ? "
                       "AND COALESCE(Status, '') NOT IN ('C', 'X', 'P', 'R') ORDER BY AppointmentDate"),
        { key(args.at(0)), today.toString(QStringLiteral("yyyy-MM-dd")),
            today.addDays(1).toString(QStringLiteral("yyyy-MM-dd")),
            today.toString(QStringLiteral("yyyy-MM-dd")) });
}

} // namespace

PROCEDURE_GROUP(radiology, Polling)
{
    add(QStringLiteral("RADIOLOGY..spRadio_CheckPending"), 1, checkPending, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_CheckPending_AllSecs"), 0, checkPendingAllSections,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_CheckPrepaidRequest_AllSecs"), 0, prepaidWaiting,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_GetTodaySchedule"), 2, todaySchedule,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_LoadDischargeNoticeCount"), 1, dischargeNoticeCount,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..spUltra_GetAppointment"), 1, appointments, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
