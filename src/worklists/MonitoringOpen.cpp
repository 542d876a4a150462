#include "MonitoringOpen.h"

#include "RadError.h"
#include "SharedFunctions.h"

namespace MonitoringOpen {

namespace {
ResultFormHandler &handler()
{
    static ResultFormHandler h;
    return h;
}
} // namespace

QString ongoingHolder(
    const QString &requestNum, const QString &hospNum, const QString &revenueId, const QString &userCode)
{
    try {
        return clsFunction().isRequestOngoing(requestNum, hospNum, revenueId, userCode);
    } catch (const RadError &) {
        return userCode;
    }
}

void markOngoing(
    const QString &requestNum, const QString &hospNum, const QString &revenueId, const QString &userCode)
{
    try {
        clsFunction().UpdateRequestAsOngoingResult(requestNum, hospNum, revenueId, userCode);
    } catch (const RadError &) {
    }
}

void setResultFormHandler(ResultFormHandler h)
{
    handler() = std::move(h);
}

void openResultForm(const QString &formType, const QString &revenueId, const QString &requestNum)
{
    if (handler())
        handler()(formType, revenueId, requestNum);
}

} // namespace MonitoringOpen
