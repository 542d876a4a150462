#include "ActivityLog.h"

#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"

#include <exception>

void clsFunction::Update_LogFile(const QString &userCode, const QString &remark)
{
    // The database appends to the stored remarks in one statement: a failure loses this entry
    // only, never the trail already written.
    try {
        const SqlConnection &c = CurrentConnection();
        c.callProc(QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks"),
            { userCode, remark, G().gCurrentUser->logRow() });
    } catch (const std::exception &) {
    }
}

namespace ActivityLog {

void LogUserUpdate(const QString &employeeCode, const QString &form, const QString &activity)
{
    LogUserUpdate(CurrentConnection(), employeeCode, form, activity);
}

void LogUserUpdate(
    const SqlConnection &c, const QString &employeeCode, const QString &form, const QString &activity)
{
    c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), { employeeCode, form, activity });
}

QString ActingEmployee()
{
    const Globals &g = G();
    if (g.gLoginIDRequired)
        return g.gVerifiedEmployeeCode;
    return g.gCurrentUser ? g.gCurrentUser->employeecode() : QString();
}

} // namespace ActivityLog
