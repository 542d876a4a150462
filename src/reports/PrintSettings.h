#pragma once

#include <QString>

// The workstation's settings of printing (section "REPORTS" of application "KORVANRADIOLOGY").
namespace PrintSettings {
// A setting of whole seconds, `fallback` when it is not set. No window sets these: a value that is
// no whole number from 1 to 32767 is told once, naming the settings file and its section, and
// `fallback` is used instead. Not `tellWrong`: nobody is there to answer a box, and the value is
// told at a later read that tells.
int seconds(const QString &name, int fallback, bool tellWrong = true);
} // namespace PrintSettings
