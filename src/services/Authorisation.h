#pragma once

#include <QString>

// Administrator authorisation and the user's rights on the main window.
namespace ModFunc {
// Asks for an administrator's log-in; True when one was given, with the administrator's
// employee code in G().gVerifiedEmployeeCode.
bool AdminAuthorize();
// Applies the logged-in user's rights to the open main window (found by name), or to the rights
// flags alone when it is not open.
void ApplyUserRights();
} // namespace ModFunc
