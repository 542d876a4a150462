#pragma once

#include <QString>

namespace ResultEntry {
// Clears the mark that says the user has the request open for result entry; a mark another user
// holds stays. Throws RadError.
void clearOwnOngoingMark(
    const QString &requestNum, const QString &hospNum, const QString &revenueId, const QString &userCode);
} // namespace ResultEntry
