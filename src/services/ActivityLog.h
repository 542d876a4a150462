#pragma once

#include "SharedFunctions.h"

#include <QString>

class SqlConnection;

// The activity log: remarks appended to the user's open log-in row through
// clsFunction::Update_LogFile (SharedFunctions.h), and the audit rows.

namespace ActivityLog {
// Writes an audit row: the acting employee, the section word and the activity text. Errors
// reach the caller.
void LogUserUpdate(const QString &employeeCode, const QString &form, const QString &activity);
// The same on that connection.
void LogUserUpdate(
    const SqlConnection &c, const QString &employeeCode, const QString &form, const QString &activity);
// The employee an action is recorded under: the authorising administrator while the department
// asks for one, otherwise the logged-in user.
QString ActingEmployee();
} // namespace ActivityLog
