/*
 * Draws a number by looping inside one serialised transaction, while the caller's functions
 * advance the counter and test each result.
 */
#include "NumberCounters.h"

#include "RadError.h"
#include "SqlConnection.h"

namespace NumberCounters {

QString next(const SqlConnection &c, const Counter &counter)
{
    QString number;
    c.serialised([&] {
        number.clear();
        for (int step = 0; step < counter.limit; ++step) {
            const std::optional<QString> drawn = counter.advance();
            if (!drawn)
                return;
            if (!counter.taken(*drawn)) {
                number = *drawn;
                return;
            }
            // Runs after the first taken number only: if it moves the counter to 90, the next draw
            // gives 91.
            if (step == 0 && counter.passInUse)
                counter.passInUse();
        }
        throw DbError(counter.exhausted);
    });
    return number;
}

std::function<bool(const QString &)> heldIn(
    const SqlConnection &c, const QString &table, const QString &column)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column);
    // Holds the connection by reference, so the connection must outlive the returned function.
    return [&c, sql](const QString &number) { return c.scalar(sql, { number }).toLongLong() > 0; };
}

} // namespace NumberCounters
