#pragma once

#include <QString>

class SqlConnection;

// The department list of the logged-in user and the current department.
namespace ModFunc {
// Rebuilds the department list (at most 20) for the logged-in user; with activeOnly only the
// departments in use. Never fails its caller.
void LoadDepartments(bool activeOnly);
qint16 GetRevenuetype(const QString &code, bool activeOnly);
qint16 GetSupplyMedsRevType(const QString &revenueCode);
// 1-based position of the department of group `gType` in the list LoadDepartments builds with
// the same activeOnly; 1 when none matches.
qint16 FindUserDepartment(const QString &gType, bool activeOnly);
// Copies slot `position` (1-based) of the department list into the current department.
void MakeDepartmentCurrent(int position);
// True when the current department is the default department a workstation may allow.
bool IsDefaultDepartment(const QString &sectionName);
// A section's request, result or history table name as read from the departments table, checked
// before it goes into SQL text; throws RadError when it is not a plain table name.
QString CheckedTableName(const QString &tableName);
// The message shown when the user has no department of the user's own.
QString NoDepartmentMessage();
} // namespace ModFunc

namespace StoredProcs {
// What a switch is for: working in the department needs its one settings row; the setup window
// switches to a department without one to create it.
enum class SwitchFor { Work, Setup };
// Makes the department of that code current. Returns False, leaving the current department as
// it was, when the code names no department granted to the user, or, for work, a department
// without its one settings row (the user is told).
bool SwitchDepartment(const QString &code, SwitchFor purpose = SwitchFor::Work);
// No box is asked inside a save's transaction, where it would hold every other workstation's save
// while the user reads it. A save that switches departments inside its transaction first asks,
// for each switch in turn, what the switch would ask (AskBeforeSwitch: the RevenueID it would make
// current, empty when it refuses; nothing else changes), then switches inside it untold: the words
// go unsaid and a failed read reaches the save.
QString AskBeforeSwitch(const QString &code, SwitchFor purpose = SwitchFor::Work);
bool SwitchDepartmentUntold(const QString &code, SwitchFor purpose = SwitchFor::Work);
} // namespace StoredProcs

// The connection of the current user; throws when nobody is connected.
SqlConnection &CurrentConnection();
