#pragma once

#include <QString>

// The client update: when the institution record says an update is available, the update
// commands kept in the database are written to a batch file in the program folder. The
// program never runs them: commands read from the database are code from outside, so an
// administrator reviews the file and runs it.
namespace ModFunc {
// Writes the batch file into `folder`; returns its path, or empty text when no update is
// available or the file could not be written.
QString WriteClientUpdate(const QString &folder);
// Writes the batch file into the program folder and tells the user where it is.
void RunClientUpdate();
} // namespace ModFunc
