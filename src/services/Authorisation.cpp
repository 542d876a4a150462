/*
 * Collects the rights granted to the user into a list and announces it through ProgramEvents, and
 * runs the administrator log-in on one UserCheck object kept in the globals.
 */
#include "Authorisation.h"

#include "Components.h"
#include "Departments.h"
#include "Globals.h"
#include "ProgramEvents.h"
#include "Ui.h"
#include "UserRights.h"

namespace ModFunc {

namespace {
// The rights as they are granted, for the windows that hear them.
class GrantedRights : public RightsTarget
{
public:
    QList<int> rights;
    void disableAllRights() override { rights.clear(); }
    void grantRight(int right) override { rights.append(right); }
};
} // namespace

void ApplyUserRights()
{
    GrantedRights granted;
    ApplyUserRights(&granted);
    emit ProgramEvents::hub().userRightsApplied(granted.rights);
}

bool AdminAuthorize(QWidget *owner)
{
    if (!G().gUserCheck)
        G().gUserCheck = CreateObject<UserCheck>();
    UserCheck &check = *G().gUserCheck;
    // The object outlives this call, so these settings are written afresh before each ShowMain.
    check.PasswordDeptCode = QStringLiteral("00");
    check.PasswordRightCode = QStringLiteral("1");
    check.employeerightcode = QStringLiteral("30");
    check.Passwordtitle = QStringLiteral("Administrator Rights Only");
    check.setConnection(&CurrentConnection());
    check.hwndParentForm = owner;
    check.ShowMain();
    // The owner may be destroyed before the kept object is used again, so its pointer is not left
    // there.
    check.hwndParentForm = nullptr;
    if (check.Valid()) {
        G().gVerifiedEmployeeCode = check.employeecode();
        return true;
    }
    Ui::MsgBox(QStringLiteral("Access denied!"), Ui::Information, QStringLiteral("Unauthorized user"));
    return false;
}

} // namespace ModFunc
