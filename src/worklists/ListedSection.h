#pragma once

#include <QString>

// The department of a request picked from a list, made the program's current one (with its
// settings row) before its result is opened or sent, as every switch does.
namespace ListedSection {

// True when the department is current. False when the switch was refused or failed: the program
// keeps the department it had, and the user has been told why (by the switch's own message, or
// that the department is not one of the user's and the result is not `done`); nothing may then
// go on under another department's rules.
bool makeCurrent(const QString &revenueId, const QString &done);

// What the user is told of a department that is not one of the user's.
QString notYoursText(const QString &revenueId, const QString &done);

} // namespace ListedSection
