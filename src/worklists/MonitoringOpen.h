#pragma once

#include <QString>
#include <functional>

class QWidget;

// What opening a request from the monitoring list asks of the shared services, with the
// failures the opening goes past.
namespace MonitoringOpen {
// The user's own code when the user already holds the request's ongoing mark, "N" otherwise;
// a check that fails answers the user's code, so that the user is asked.
QString ongoingHolder(
    const QString &requestNum, const QString &hospNum, const QString &revenueId, const QString &userCode);
// Gives the user the request's ongoing mark, once its result window has opened; a failure is
// passed over.
void markOngoing(
    const QString &requestNum, const QString &hospNum, const QString &revenueId, const QString &userCode);

// The result-entry component of exams whose result has a form of its own (the exam's form
// type): ours (ResultEntryComponent) unless a handler is installed; where the workstation
// switches it off, the user is told.
// Answers the window opened, or null.
using ResultFormHandler
    = std::function<QWidget *(const QString &formType, const QString &revenueId, const QString &requestNum)>;
void setResultFormHandler(ResultFormHandler handler);
QWidget *openResultForm(const QString &formType, const QString &revenueId, const QString &requestNum);
} // namespace MonitoringOpen
