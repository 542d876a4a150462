#pragma once

#include <QString>

// The activity log: remarks appended to the user's open log-in row.
namespace clsFunction {
// Appends a remark to the user's open log-in row; failures are ignored, as a trail entry must
// never stop the action it records.
void Update_LogFile(const QString &userCode, const QString &remark);
} // namespace clsFunction
