#pragma once

#include "Rows.h"

#include <QString>

class SqlConnection;

// The department's film list (RADIOLOGY.tbBuildFilms): films by film group (the department's
// Gtype), each with a code unique within the group, a description and an active flag, listed
// by the charging windows' films dialog under the department it belongs to.
namespace FilmList {

// Code, Description, Active ("1" or "0") of the group, by code.
Rows films(const SqlConnection &c, const QString &group);
// The group's highest whole-number code plus 1; codes that are not whole numbers are passed
// over, and an empty group starts at "1".
QString proposeCode(const SqlConnection &c, const QString &group);
// Whether the group has a film of that code (blanks at either end do not count).
bool exists(const SqlConnection &c, const QString &group, const QString &code);

struct Film
{
    QString group;
    QString revenueId; // the department whose films dialog lists it
    QString code;
    QString description;
    bool active = false;
};
// The reason a new film cannot be added (its code or description empty, its code taken),
// empty when it can.
QString refusal(const SqlConnection &c, const Film &film);
// Adds the film (code and description trimmed) at the end of its department's list.
void add(const SqlConnection &c, const Film &film);
// Changes the description and active flag of the group's film and writes the audit row, in one
// transaction.
void update(const SqlConnection &c, const Film &film, const QString &actor, const QString &sectionWord);

} // namespace FilmList
