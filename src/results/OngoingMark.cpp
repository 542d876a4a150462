/*
 * Blanks a request's ongoing mark, but only when the lookup just before it returns exactly the
 * given user's code.
 */
#include "OngoingMark.h"

#include "SharedFunctions.h"

namespace ResultEntry {

void clearOwnOngoingMark(
    const QString &requestNum, const QString &hospNum, const QString &revenueId, const QString &userCode)
{
    clsFunction f;
    if (f.isRequestOngoing(requestNum, hospNum, revenueId, userCode) == userCode)
        f.UpdateRequestAsOngoingResult(requestNum, hospNum, revenueId, QString());
}

} // namespace ResultEntry
