#include "Authorisation.h"

#include "Components.h"
#include "Departments.h"
#include "Globals.h"
#include "Ui.h"
#include "UserRights.h"
#include "Windows.h"

namespace ModFunc {

void ApplyUserRights()
{
    ApplyUserRights(Windows::find<RightsTarget>(QStringLiteral("frmMain")));
}

bool AdminAuthorize()
{
    if (!G().gUserCheck)
        G().gUserCheck = CreateObject<UserCheck>();
    UserCheck &check = *G().gUserCheck;
    check.PasswordDeptCode = QStringLiteral("00");
    check.PasswordRightCode = QStringLiteral("1");
    check.employeerightcode = QStringLiteral("30");
    check.Passwordtitle = QStringLiteral("Administrator Rights Only");
    check.setConnection(&CurrentConnection());
    check.ShowMain();
    if (check.Valid()) {
        G().gVerifiedEmployeeCode = check.employeecode();
        return true;
    }
    Ui::MsgBox(QStringLiteral("Access denied!"), Ui::Information, QStringLiteral("Unauthorized user"));
    return false;
}

} // namespace ModFunc
