/*
 * Loads the logged-in user's rights into program-wide flags and checks rights and account again at
 * the moment of an action. ApplyUserRights clears what was granted, then turns the numbers in the
 * stored text into flags and passes them to the optional target. RightHeldNow and
 * SystemSettingsHeldNow do not look at those flags: they ask anew, the account first, and tell the
 * user when the answer is no.
 */
#include "UserRights.h"

#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "ReportRights.h"
#include "SqlConnection.h"
#include "Ui.h"

UserRightFlags &UserRights()
{
    return G().gUserRights;
}

ReportRightFlags &ReportRights()
{
    static ReportRightFlags flags;
    return flags;
}

namespace ModFunc {

QString GetUserSection(const QString &employeeCode)
{
    const Rows r = CurrentConnection().query(
        QStringLiteral("SELECT RadioSectionID FROM RADIOLOGY.tbRadioUserRights WHERE EmployeeID = ?"),
        { employeeCode.trimmed() });
    return r.isEmpty() ? QString() : r.text(0, u"RadioSectionID");
}

QStringList SavedUserRights(const QString &employeeCode)
{
    // Read from the stored text as the expanded-rights procedure expands it, without writing its
    // scratch rows: a look at the rights must work where writing does not.
    const Rows r = CurrentConnection().query(
        QStringLiteral("SELECT EmployeeRights FROM RADIOLOGY.tbRadioUserRights WHERE EmployeeID = ?"),
        { employeeCode.trimmed() });
    QStringList rights;
    // Blank pieces are dropped and the others trimmed: "6| 36||" gives "6" and "36".
    for (const QString &piece : r.first(u"EmployeeRights").split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString right = piece.trimmed();
        if (!right.isEmpty())
            rights << right;
    }
    return rights;
}

void DisableAllRights(RightsTarget *target)
{
    UserRightFlags &f = UserRights();
    // The section lives in the same struct as the rights, so it is carried over the reset.
    const QString section = f.gUserSectionID;
    f = UserRightFlags {};
    f.gUserSectionID = section;
    ReportRights() = ReportRightFlags {};
    if (target)
        target->disableAllRights();
}

void ApplyUserRights(RightsTarget *target)
{
    const QString code = G().gCurrentUser ? G().gCurrentUser->employeecode().trimmed() : QString();
    // Clearing comes before the queries, so if one of them throws, no right of an earlier user
    // stays granted.
    DisableAllRights(target);
    UserRightFlags &f = UserRights();
    f.gUserSectionID = GetUserSection(code);
    const QStringList rights = SavedUserRights(code);
    for (const QString &text : rights) {
        // Only the plain numbers 1 to 43 are rights: "06" or "6a" grants nothing.
        bool ok = false;
        const int right = text.toInt(&ok);
        // Writing the number back catches what toInt lets through: "06" reads as 6 but comes back
        // as "6", which differs from the text.
        if (!ok || QString::number(right) != text)
            continue;
        switch (right) {
        case 6:
            f.gRightVerify = true;
            break;
        case 36:
            f.gRightPastResults = true;
            break;
        case 38:
            f.gRightPrintGrid = true;
            break;
        case 39:
            f.gRightPrintResult = true;
            break;
        case 41:
            f.gRightEmailResult = true;
            break;
        case 9:
            ReportRights().census = true;
            break;
        case 10:
            ReportRights().radiology = true;
            break;
        case 31:
            ReportRights().financial = true;
            break;
        // A number without a flag here still reaches the target's grantRight below.
        default:
            break;
        }
        if (target)
            target->grantRight(right);
    }
    f.gRightProfFeesReport = rights.contains(QStringLiteral("1"));
}

QString InsufficientRightsText()
{
    return QStringLiteral("Insufficient User Rights.");
}

namespace {
// A check for a save runs inside readForSave and hands its answer out through held, which stays
// false unless the check says yes.
bool checked(CheckedFor use, const std::function<bool()> &check)
{
    if (use == CheckedFor::Click)
        return check();
    bool held = false;
    CurrentConnection().readForSave([&] { held = check(); });
    return held;
}
} // namespace

// Reads the stored rights again, so a change made since log-in counts. An inactive account returns
// at once, because AccountActiveNow has already shown its message.
bool RightHeldNow(int right)
{
    if (!AccountActiveNow(CheckedFor::Save))
        return false;
    const QString code = G().gCurrentUser ? G().gCurrentUser->employeecode().trimmed() : QString();
    if (!code.isEmpty()
        && checked(CheckedFor::Save, [&] { return SavedUserRights(code).contains(QString::number(right)); }))
        return true;
    Ui::MsgBox(InsufficientRightsText(), Ui::Exclamation, Ui::appTitle());
    return false;
}

QString InactiveAccountText()
{
    return QStringLiteral("Your user account is no longer active. Please contact the IT Department.");
}

// Nobody logged in counts as inactive; that test must come first, because the check uses
// gCurrentUser.
bool AccountActiveNow(CheckedFor use)
{
    if (G().gCurrentUser && checked(use, [] { return G().gCurrentUser->Active(); }))
        return true;
    Ui::MsgBox(InactiveAccountText(), Ui::Exclamation, Ui::appTitle());
    return false;
}

bool SystemSettingsHeldNow(CheckedFor use)
{
    if (!AccountActiveNow(use))
        return false;
    // The account check above also ensures that gCurrentUser is set for this call.
    if (checked(use, [] { return G().gCurrentUser->CheckUserSettings(); }))
        return true;
    Ui::MsgBox(QStringLiteral("Access Denied!"), Ui::Exclamation, Ui::appTitle());
    return false;
}

} // namespace ModFunc
