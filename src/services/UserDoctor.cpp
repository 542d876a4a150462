/*
 * Finds the tbCoDoctor row that belongs to a user code. LoadUserDoctor copies it into the identity
 * globals and DoctorOfUser only returns its code; both go through doctorRow, so they agree on the
 * doctor.
 */
#include "UserDoctor.h"

#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"

namespace StoredProcs {
namespace {

Rows doctorRow(const SqlConnection &c, const QString &userCode)
{
    // For a user with several rows, the order and the limit pick the lowest DoctorID.
    return c.query(QStringLiteral("SELECT DoctorID, userid AS EmployeeID FROM BUILD_FILE.tbCoDoctor"
                                  " WHERE userid = ? ORDER BY DoctorID LIMIT 1"),
        { userCode });
}

} // namespace

void LoadUserDoctor(QString &userCode)
{
    // A blank code needs a logged-in user, as gCurrentUser is read directly.
    if (userCode.trimmed().isEmpty())
        userCode = G().gCurrentUser->employeecode();
    SqlConnection &c = CurrentConnection();
    const Rows r = doctorRow(c, userCode);
    if (r.count() != 1)
        return;
    Globals &g = G();
    g.gUserDoctorID = r.text(0, u"DoctorID");
    g.gUserDoctorName
        = c.callFunction(QStringLiteral("Radiology.dbo.fn_GetDoctorsName"), { g.gUserDoctorID }).toString();
    g.gUserEmployeeID = r.text(0, u"EmployeeID");
}

QString DoctorOfUser(const QString &userCode)
{
    const Rows r = doctorRow(CurrentConnection(), userCode);
    return r.isEmpty() ? QString() : r.text(0, u"DoctorID");
}

} // namespace StoredProcs
