#pragma once

#include <QDate>
#include <optional>

class QLineEdit;

// The month/day/year date boxes of the windows. A box whose text is no date that exists
// (empty, "02/30/2019", "13/01/2020") gets one clear message and the focus, so that nothing is
// listed or changed on a date the user did not mean.
namespace DateBoxes {
// The date the text stands for; nothing when it is none. A box's input mask leaves only its
// separators in an empty box: that counts as empty.
std::optional<QDate> parse(const QString &text);
// The box's date, or, when it holds none, nothing after the message (titled `caption`).
std::optional<QDate> read(QLineEdit *box, const QString &caption);
} // namespace DateBoxes
