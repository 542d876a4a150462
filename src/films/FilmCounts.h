#pragma once

#include "Rows.h"

#include <QString>
#include <QStringList>

class SqlConnection;

// Film counts as the film windows read them from their count cells.
namespace FilmCounts {

// The number the text begins with, rounded to the nearest whole number (a half to the even
// neighbour) and kept within a 16-bit count; 0 when the text does not begin with a number.
qint16 read(const QString &text);
// How many cells hold a count above 0 (the number the text begins with, not rounded).
int entered(const QStringList &cells);
// The first films of the department, in the films master file's order, at most `limit`:
// columns Code, Description, Used.
Rows departmentFilms(const SqlConnection &c, const QString &revenueId, int limit);

} // namespace FilmCounts
