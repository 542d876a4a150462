#pragma once

#include <QString>

class QWidget;

// Administrator authorisation and the user's rights on the main window.
namespace ModFunc {
// Asks for an administrator's log-in, over `owner` when given (the window whose press asks);
// True when one was given, with the administrator's employee code in G().gVerifiedEmployeeCode.
bool AdminAuthorize(QWidget *owner = nullptr);
// Reads the logged-in user's rights into the rights flags and announces them
// (ProgramEvents::userRightsApplied), so that the open main window enables its launchers.
void ApplyUserRights();
} // namespace ModFunc
