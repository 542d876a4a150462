#pragma once

#include "Rows.h"

#include <QDate>
#include <QString>
#include <QVariant>

class SqlConnection;

// Helpers the procedures of several databases share.
namespace HospitalDb::Procs {

// The one-row, one-column answer of a function or of a single-value read.
Rows oneValue(const QString &column, const QVariant &value);

// Whole years from the birth date (ISO text) to `today`; empty when the birth date is no date.
QString ageInYears(const QString &birthDate, const QDate &today);

// "Reyes, Ana M." — last name, first name and the middle initial.
QString displayName(const QString &last, const QString &first, const QString &middle);
// The same of the first row's LastName, FirstName and MiddleName; null when there is no row.
QVariant displayName(const Rows &rows);
// "LAST, FIRST MIDDLE" of a row, without the blanks at either end.
QString fullName(const Rows &found, int row);

// Columns (`select`, a fixed list) of the patient account of the registration `idNum`.
Rows accountColumn(const SqlConnection &c, const QString &select, const QString &idNum);

// The server's clock as the ISO text the tables keep.
QString serverNowText(const SqlConnection &c);
// Month/day/year text as an ISO date; empty when it is no date.
QString isoDate(const QString &text);

} // namespace HospitalDb::Procs
