#include "SaveRefusal.h"

#include "RadError.h"

namespace SaveRefusal {

QString text(const QString &headline, const QString &nothingWritten, const RadError &error)
{
    const bool told = error.description().contains(nothingOfTheSaveWritten(), Qt::CaseInsensitive);
    return (told ? headline : headline + QLatin1Char(' ') + nothingWritten) + QStringLiteral("\n\n")
        + error.description();
}

QString nothingOfTheSaveWritten()
{
    return QStringLiteral("nothing of the save was written");
}

} // namespace SaveRefusal
