#pragma once

#include <QString>
#include <functional>
#include <optional>

class SqlConnection;

// Numbers drawn from a counter that passes over the numbers already in use (typed by hand, or
// left by an older counter): each draw moves the counter on and tries the number it gives, until
// one is free. The draw runs as one serialised transaction, so two workstations never draw the
// same number, and a failure leaves the counter where it was.
namespace NumberCounters {

struct Counter
{
    // Moves the counter on by one and answers the number it now gives; nothing when the counter
    // has no row.
    std::function<std::optional<QString>()> advance;
    // Whether a number is already in use.
    std::function<bool(const QString &)> taken;
    // Moves the counter past the highest number in use, when there is such a way: called once,
    // when the first number drawn is taken, so that a counter left behind a long run of numbers
    // in use passes it in one step.
    std::function<void()> passInUse;
    // The error when `limit` numbers in a row are all in use.
    QString exhausted;
    int limit = 10000;
};

// The next free number; empty when the counter has no row. Database errors, and a counter whose
// next `limit` numbers are all in use, reach the caller.
QString next(const SqlConnection &c, const Counter &counter);

// Whether `column` of `table` holds a number: the usual `taken`.
std::function<bool(const QString &)> heldIn(
    const SqlConnection &c, const QString &table, const QString &column);

} // namespace NumberCounters
