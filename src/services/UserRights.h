#pragma once

#include <QString>
#include <QStringList>

// What a window does with the user's rights: switch its guarded launchers off, and switch on
// what one right grants.
class RightsTarget
{
public:
    virtual ~RightsTarget() = default;
    virtual void disableAllRights() = 0;
    virtual void grantRight(int right) = 0;
};

// The rights flags other windows consult before offering verification, printing, e-mailing
// and older results.
struct UserRightFlags
{
    QString gUserSectionID;
    bool gRightVerify = false;
    bool gRightPastResults = false;
    bool gRightPrintGrid = false;
    bool gRightPrintResult = false;
    bool gRightEmailResult = false;
    bool gRightProfFeesReport = false;
};

// The current user's flags, kept with the program-wide state.
UserRightFlags &UserRights();

namespace ModFunc {
// The sections recorded for an employee in the rights table ("|1|2"), empty without a row.
QString GetUserSection(const QString &employeeCode);
// The employee's rights in the order stored, trimmed, without empty ones; it only reads.
QStringList SavedUserRights(const QString &employeeCode);
// Clears the flags and switches the target's guarded launchers off.
void DisableAllRights(RightsTarget *target);
// Disables everything, then grants the current user's rights, one by one.
void ApplyUserRights(RightsTarget *target);
// The refusal of an action whose right the user does not hold.
QString InsufficientRightsText();
// What the account and rights are read again for. A connection lost since the log-in fails the
// read with a DbError in the words of what the user did: a click reads, a save writes nothing.
enum class CheckedFor { Click, Save };
// Whether the current user holds `right` now, read again from the rights table at a save: a right
// withdrawn since the log-in no longer counts, nor does any right of an account made inactive
// since. Without it, shows the refusal and answers false.
bool RightHeldNow(int right);
// The refusal of an account made inactive since the log-in.
QString InactiveAccountText();
// Whether the current user's account is still active, read again: an account made inactive since
// the log-in does nothing more. Otherwise shows the refusal and answers false.
bool AccountActiveNow(CheckedFor use);
// Whether the current user may still change system settings, the account's administrator flag
// and Active state read again. Otherwise shows the refusal and answers false.
bool SystemSettingsHeldNow(CheckedFor use);
} // namespace ModFunc
