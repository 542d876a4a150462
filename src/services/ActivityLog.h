#pragma once

#include <QString>

// The activity log: remarks appended to the user's open log-in row.
namespace clsFunction {
// Appends a remark to the user's open log-in row; failures are ignored, as a trail entry must
// never stop the action it records.
void Update_LogFile(const QString &userCode, const QString &remark);
} // namespace clsFunction

namespace ActivityLog {
// Writes an audit row: the acting employee, the section word and the activity text. Errors
// reach the caller.
void LogUserUpdate(const QString &employeeCode, const QString &form, const QString &activity);
// The employee an action is recorded under: the authorising administrator while the department
// asks for one, otherwise the logged-in user.
QString ActingEmployee();
} // namespace ActivityLog
