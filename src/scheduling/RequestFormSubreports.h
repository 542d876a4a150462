#pragma once

#include <QString>

// The sub-reports a previewed consultation request form takes once it has opened: the
// patient's photograph while the installation shows it, and the charged items at site BQA. A
// sub-report the form lacks throws RadError to the caller, who tells the user.
namespace RequestFormSubreports {
void prepare(const QString &reference, const QString &hospNum);
}
