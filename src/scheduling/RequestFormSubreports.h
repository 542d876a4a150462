#pragma once

#include <QString>

// The sub-reports a previewed consultation request form takes once it has opened: the
// patient's photograph while the installation shows it, and the charged items at site BQA (a
// form without them previews without them).
namespace RequestFormSubreports {
void prepare(const QString &reference, const QString &hospNum);
}
