#pragma once

#include <QString>

class RadError;
class SqlConnection;

namespace StoredProcs {
// The release mark of a request's result, `value` "1" (released) or "2" (e-mailed without an
// e-mail charge), where every list reads it: the department's result and request tables and its
// row of the requests, in one transaction. Throws DbError for an unknown department.
void MarkReleasedIn(const SqlConnection &c, const QString &requestNum, const QString &hospNum,
    const QString &revenueId, const QString &value);
// Marks a printed result released ("1") for that request and hospital number in the department
// whose result table is named, as MarkReleasedIn does. The table must be a section's result
// table. A failure is shown (NotReleasedText) and the caller goes on; inside a caller's
// transaction every failure reaches the caller, whose whole transaction it ends, to be told once.
void MarkReleased(
    const SqlConnection &c, const QString &requestNum, const QString &hospNum, const QString &resultTable);
// The words of a release mark that failed: "unable to update as isReleased." and the failure's own.
QString NotReleasedText(const RadError &error);
// Whether the result of that request and hospital number in the named section's result table is
// verified (its row names a verifier): only a verified result is released. Throws DbError, also
// for a table that is no section's result table.
bool IsResultVerifiedIn(
    const SqlConnection &c, const QString &requestNum, const QString &hospNum, const QString &resultTable);
} // namespace StoredProcs
