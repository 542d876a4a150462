#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class SqlConnection;

// The questions the main window asks the database once a minute about waiting work in the
// current department.
namespace MainPolling {
// Pending ward requests: nothing when the answer has no row, else whether any are pending.
std::optional<bool> pendingRequests(SqlConnection &c, bool unifiedSections, const QString &revenueId);
bool prepaidRequestsWaiting(SqlConnection &c);
bool examsScheduledToday(SqlConnection &c, const QString &revenueId, const QDate &serverDate);
int dischargeNotices(SqlConnection &c, const QString &revenueId);
// Whether the department's list of request slips to print shows any still waiting (it lists no
// prepaid request).
bool unprintedRequestSlips(SqlConnection &c, const QString &revenueId);
bool appointmentsToday(SqlConnection &c, const QString &revenueId);

// Whether the holiday check runs again at this tick: at noon, and at the first tick of a day
// other than the one last checked.
bool holidayRecheckDue(const QDateTime &serverNow, const QDate &lastChecked);
} // namespace MainPolling
