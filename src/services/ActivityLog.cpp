#include "ActivityLog.h"

#include "Departments.h"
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
