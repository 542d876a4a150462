#pragma once

#include <QString>

class SqlConnection;

namespace StoredProcs {
// The release mark of a request's result, `value` "1" (released) or "2" (e-mailed without an
// e-mail charge), where every list reads it: the department's result and request tables and its
// row of the requests, in one transaction. Throws DbError for an unknown department.
void MarkReleasedIn(const SqlConnection &c, const QString &requestNum, const QString &hospNum,
    const QString &revenueId, const QString &value);
// Marks a printed result released ("1") for that request and hospital number in the department
// whose result table is named, as MarkReleasedIn does. The table must be a section's result
// table. A failure is shown ("unable to update as isReleased.") and the caller goes on; inside a
// caller's transaction, a busy database or a lost connection reaches the caller, to be told once.
void MarkReleased(const QString &requestNum, const QString &hospNum, const QString &resultTable);
} // namespace StoredProcs
