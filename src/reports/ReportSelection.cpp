/*
 * Keeps the program-wide report selection in function-local statics, built on first use and handed
 * out by reference, so callers' writes last.
 */
#include "ReportSelection.h"

namespace {
DateRangeState &sharedDateRange()
{
    static DateRangeState state;
    return state;
}

QString &sharedDailyKind()
{
    static QString kind;
    return kind;
}
} // namespace

DateRangeState &dateRangeState()
{
    return sharedDateRange();
}

QString &gDailyReportKind()
{
    return sharedDailyKind();
}

void resetReportSelection()
{
    sharedDateRange() = DateRangeState {};
    sharedDailyKind().clear();
}
