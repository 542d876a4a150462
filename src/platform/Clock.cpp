#include "Clock.h"

#include <QTimeZone>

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
    return QDateTime::currentDateTime().offsetFromUtc();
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
