#pragma once

#include <QString>
#include <functional>

// Administrator authorisation and the user's rights on the main window.
namespace ModFunc {
// Asks for an administrator's log-in; True when one was given, with the administrator's
// employee code in G().gVerifiedEmployeeCode.
bool AdminAuthorize();
// Applies the logged-in user's rights: through the applier the main window hands over, or to
// the rights flags alone when no window takes them.
void ApplyUserRights();
void setUserRightsApplier(std::function<void()> applier);
} // namespace ModFunc
