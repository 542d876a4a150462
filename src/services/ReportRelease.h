#pragma once

#include <QString>

namespace StoredProcs {
// Marks a printed result released: isReleased '1' in the section's result table for that
// request and hospital number. The table must be a section's result table. A failure is
// shown ("unable to update as isReleased.") and the caller goes on.
void MarkReleased(const QString &requestNum, const QString &hospNum, const QString &resultTable);
} // namespace StoredProcs
