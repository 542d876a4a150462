/*
 * Turns the whole seconds from a start until Clock::now() into text; for 3725 seconds modes 1 to 4
 * give "05", "62", "1" and "1 hr 2 min 05".
 */
#include "ElapseTimer.h"

#include "Clock.h"

namespace {
QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

QString ElapseTimer::Elapsed(const QDateTime &start, int mode) const
{
    if (!start.isValid())
        return {};
    const qint64 s = start.secsTo(Clock::now());
    const qint64 minutes = s / 60;
    const qint64 hours = s / 3600;
    switch (mode) {
    case 1:
        return twoDigits(s % 60);
    case 2:
        // Minute 60 alone shows as "00"; 59 and 61 appear as they are.
        return minutes == 60 ? QStringLiteral("00") : QString::number(minutes);
    case 3:
        return QString::number(hours);
    case 4:
        if (s < 60)
            return twoDigits(s);
        if (s < 3600)
            return QString::number(minutes) + QStringLiteral(" min ") + twoDigits(s % 60);
        return QString::number(hours) + QStringLiteral(" hr ") + QString::number(minutes % 60)
            + QStringLiteral(" min ") + twoDigits(s % 60);
    default:
        return {};
    }
}
