#include "ActivityLog.h"

#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"

namespace clsFunction {

void Update_LogFile(const QString &userCode, const QString &remark)
{
    try {
        CurrentConnection().callProc(QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks"), {userCode, remark});
    } catch (const RadError &) {
    }
}

} // namespace clsFunction

namespace ActivityLog {

void LogUserUpdate(const QString &employeeCode, const QString &form, const QString &activity)
{
    CurrentConnection().callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), {employeeCode, form, activity});
}

QString ActingEmployee()
{
    const Globals &g = G();
    return g.gLoginIDRequired ? g.gVerifiedEmployeeCode : g.gCurrentUser->employeecode();
}

} // namespace ActivityLog
