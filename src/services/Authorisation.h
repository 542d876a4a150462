#pragma once

#include <QString>

// Administrator authorisation and the user's rights on the main window.
namespace ModFunc {
// Asks for an administrator's log-in; True when one was given, with the administrator's
// employee code in G().gVerifiedEmployeeCode.
bool AdminAuthorize();
// Reads the logged-in user's rights into the rights flags and announces them
// (ProgramEvents::userRightsApplied), so that the open main window enables its launchers.
void ApplyUserRights();
} // namespace ModFunc
