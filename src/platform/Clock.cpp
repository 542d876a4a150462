#include "Clock.h"

#include <QTimeZone>

#include <cstdlib>
#include <ctime>

namespace Clock {
namespace {
QDateTime &fixed()
{
    static QDateTime value;
    return value;
}

std::optional<QByteArray> &givenZoneName()
{
    static std::optional<QByteArray> value;
    return value;
}
} // namespace

QDateTime now()
{
    return fixed().isValid() ? fixed() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setFixed(const QDateTime &value)
{
    fixed() = value;
}

int utcOffset()
{
    // Qt's conversion of local time guesses the offset from the wall time, which a change of the
    // standard offset without a summer-time flag leaves ambiguous; the C library's local time of
    // the moment itself is exact. Its wall time less the moment, not tm_gmtoff, which leaves out
    // the leap seconds a right/ zone's clock counts.
    tzset();
    const std::time_t moment
        = fixed().isValid() ? std::time_t(fixed().toSecsSinceEpoch()) : std::time(nullptr);
    std::tm local {};
    if (!localtime_r(&moment, &local))
        return QDateTime::currentDateTime().offsetFromUtc();
    const qint64 days = QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).toJulianDay()
        - QDate(1970, 1, 1).toJulianDay();
    const qint64 wall = days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return int(wall - moment);
}

QString offsetText(int seconds)
{
    const int size = std::abs(seconds);
    const auto figures = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString text = QStringLiteral("UTC") + QLatin1Char(seconds < 0 ? '-' : '+') + figures(size / 3600)
        + QLatin1Char(':') + figures(size / 60 % 60);
    if (size % 60 != 0)
        text += QLatin1Char(':') + figures(size % 60);
    return text;
}

QByteArray zoneName()
{
    if (givenZoneName())
        return *givenZoneName();
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (!id.startsWith('/'))
        return id;
    const QByteArray folder = QByteArrayLiteral("/zoneinfo/");
    const qsizetype under = id.lastIndexOf(folder);
    return under < 0 ? QByteArray() : id.mid(under + folder.size());
}

void setZoneName(const std::optional<QByteArray> &name)
{
    givenZoneName() = name;
}
} // namespace Clock
