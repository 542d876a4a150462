#include "FilmCounts.h"

#include "SqlConnection.h"
#include "Vb.h"

#include <cmath>
#include <limits>

namespace FilmCounts {

qint16 read(const QString &text)
{
    const double rounded = std::nearbyint(Vb::Val(text));
    if (rounded > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (rounded < std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return qint16(rounded);
}

int entered(const QStringList &cells)
{
    int n = 0;
    for (const QString &cell : cells) {
        if (Vb::Val(cell) > 0)
            ++n;
    }
    return n;
}

// The master file keeps each film's place in the list, so a count slot names the same film
// from one opening to the next.
Rows departmentFilms(const SqlConnection &c, const QString &revenueId, int limit)
{
    return c.query(
        QStringLiteral("SELECT Code, Description, Used FROM RADIOLOGY.tbBuildFilms WHERE revenue = ? "
                       "ORDER BY Position, Code LIMIT ?"),
        { revenueId, limit });
}

} // namespace FilmCounts
