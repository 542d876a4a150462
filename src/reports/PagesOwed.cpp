#include "PagesOwed.h"

#include "ReportPrinter.h"
#include "Settings.h"
#include "WholeNumberSetting.h"

namespace PagesOwed {

bool any()
{
    return ReportPrinter::owesPages();
}

QList<PrintJobs::Job> all()
{
    return PrintJobs::followed();
}

void whenSettled(std::function<void()> call)
{
    ReportPrinter::whenPagesSettled(std::move(call));
}

int limitSeconds()
{
    constexpr int Default = 900;
    const QString stored = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("PrintFollowLimit"), QString::number(Default));
    return WholeNumberSetting::accepts(stored) ? stored.trimmed().toInt() : Default;
}

QString limitText()
{
    const int seconds = limitSeconds();
    if (seconds % 60 == 0)
        return seconds == 60 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(seconds / 60);
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

void stopFollowing(Why)
{
}

void lookAtCopiesLeft()
{
}

} // namespace PagesOwed
