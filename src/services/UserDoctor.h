#pragma once

#include <QString>

namespace StoredProcs {
// Finds the doctor identity of a user (the logged-in user when `userCode` is empty or blank,
// in which case the caller's variable receives that code too). Keeps the identity globals when
// the user has no doctor row.
void LoadUserDoctor(QString &userCode);
// The doctor code of a user's doctor row, empty text when the user has none; no global changes.
QString DoctorOfUser(const QString &userCode);
} // namespace StoredProcs
