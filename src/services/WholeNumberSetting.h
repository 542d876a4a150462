#pragma once

#include <QString>

// The workstation's options that hold a count (lines per printed page, printed copies): what
// the setup takes where they are typed, and how a stored text that is no count is read.
namespace WholeNumberSetting {

// True for a whole number from 1 to 32767, blanks around it allowed.
bool accepts(const QString &text);

// Why the option named by its caption refuses `text`; empty when it accepts it.
QString refusal(const QString &caption, const QString &text);

// The stored count, or `defaultValue` when the stored text is none; the user is told so once
// for each such text, naming the option by its caption.
int read(
    const QString &app, const QString &section, const QString &key, const QString &caption, int defaultValue);

} // namespace WholeNumberSetting
