/*
 * Puts the shared calls made while a request is opened from a list behind plain functions, so that
 * a failed check or mark does not stop the opening. ongoingHolder() asks who holds the request and
 * markOngoing() records the user; openResultForm() shows the form through the installed handler
 * or, without one, through ResultEntryComponent.
 */
#include "MonitoringOpen.h"

#include "Departments.h"
#include "RadError.h"
#include "ResultEntryComponent.h"
#include "SharedFunctions.h"
#include "Ui.h"

namespace MonitoringOpen {

namespace {
// A function-local static is built at its first use, so a handler can be installed even during
// static initialisation.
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

QWidget *openResultForm(const QString &formType, const QString &revenueId, const QString &requestNum)
{
    // An installed handler takes over completely: the workstation switch is not asked, its null is
    // passed on, and what it throws reaches the caller.
    if (handler())
        return handler()(formType, revenueId, requestNum);
    if (!ResultEntryComponent::switchedOn()) {
        Ui::MsgBox(
            QStringLiteral("The result of this exam is written on its result form (%1), and the result "
                           "entry of result forms is switched off on this workstation.")
                .arg(formType),
            Ui::Information, Ui::appTitle());
        return nullptr;
    }
    try {
        const std::unique_ptr<ResultEntryComponent> component = CreateObject<ResultEntryComponent>();
        if (!component->InitConnection(&CurrentConnection()))
            throw RadError(QStringLiteral("The result entry of result forms cannot reach the database."));
        component->RevenueID = revenueId;
        component->Requestnum = requestNum;
        return component->ShowResultEntry();
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical, Ui::appTitle());
        return nullptr;
    }
}

} // namespace MonitoringOpen
