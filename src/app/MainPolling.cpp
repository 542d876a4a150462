/*
 * Turns the database's answers to the polling questions into flags and counts. Each query function
 * runs one statement on the caller's connection and keeps nothing between calls; errors are not
 * caught here, so they reach the caller. The holiday check works from its arguments alone and
 * needs no connection.
 */
#include "MainPolling.h"

#include "SqlConnection.h"
#include "Vb.h"
#include "procs/LookupQueries.h"

namespace MainPolling {

std::optional<bool> pendingRequests(SqlConnection &c, bool unifiedSections, const QString &revenueId)
{
    const Rows r = unifiedSections
        ? c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckPending_AllSecs"))
        : c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckPending"), { revenueId });
    if (r.isEmpty())
        return std::nullopt;
    // Compared as text: "0" gives false, and any other value, an empty one included, counts as
    // pending.
    return r.text(0, u"TotalPending") != QLatin1String("0");
}

bool prepaidRequestsWaiting(SqlConnection &c)
{
    return !c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckPrepaidRequest_AllSecs")).isEmpty();
}

bool examsScheduledToday(SqlConnection &c, const QString &revenueId, const QDate &serverDate)
{
    return !c.callProc(QStringLiteral("RADIOLOGY..spRadio_GetTodaySchedule"),
                 { revenueId, Vb::FormatMDY(serverDate) })
                .isEmpty();
}

int dischargeNotices(SqlConnection &c, const QString &revenueId)
{
    const Rows r = c.callProc(QStringLiteral("Radiology..spRadio_LoadDischargeNoticeCount"), { revenueId });
    return r.isEmpty() ? 0 : int(Vb::Val(r.text(0, u"RecCount")));
}

bool unprintedRequestSlips(SqlConnection &c, const QString &revenueId)
{
    const HospitalDb::Procs::Query q = HospitalDb::Procs::waitingSlipQuery(revenueId.trimmed());
    return !c.query(q.sql, q.binds, q.plan).isEmpty();
}

bool appointmentsToday(SqlConnection &c, const QString &revenueId)
{
    return !c.callProc(QStringLiteral("Radiology..spUltra_GetAppointment"), { revenueId }).isEmpty();
}

bool holidayRecheckDue(const QDateTime &serverNow, const QDate &lastChecked)
{
    // Only hour and minute are compared, so each tick from 12:00:00 to 12:00:59 answers true, even
    // when that day was already checked.
    return serverNow.date() != lastChecked
        || serverNow.toString(QStringLiteral("HH:mm")) == QLatin1String("12:00");
}

} // namespace MainPolling
