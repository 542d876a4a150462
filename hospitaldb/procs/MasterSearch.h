#pragma once

#include "Rows.h"

#include <QString>
#include <QVariantList>

class SqlConnection;

// The search the master-file lists share: a row matches when its code is the text, its code
// starts with the text, or its upper-cased name starts with the upper-cased text (`%` and `_`
// are characters like any other). Each way is a keyed branch of a union, so the code's key and
// an index over UPPER(name) answer it; a text that begins with none of the plain characters, or
// none at all, reads the whole list.
namespace HospitalDb::Procs {

struct MasterList
{
    QString table; // DATABASE.table
    QString code; // the code column
    QString name; // the name column, upper-cased for the match
    QString columns; // the select list
    QString shown; // the names of its columns, in order, as a list hands them back
    QString filter = QStringLiteral("1 = 1"); // rows of the list at all
    QVariantList filterBinds = {};
};

// The rows whose code is the text as typed or upper-cased, or whose name is the whole text;
// the first branch of a look-up that counts as found on exactly one row.
Rows exactRows(const SqlConnection &c, const MasterList &list, const QString &text);
// The matching rows ordered by `order` (columns of the select list); the row whose code is the
// text comes first.
Rows matchingRows(const SqlConnection &c, const MasterList &list, const QString &text, const QString &order);
// One row, column RecCount: how many rows match.
Rows matchingCount(const SqlConnection &c, const MasterList &list, const QString &text);

} // namespace HospitalDb::Procs
