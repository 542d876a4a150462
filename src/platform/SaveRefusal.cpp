/*
 * Composes the message for a refused save by searching the error's description for fixed phrases.
 * The uncertain outcome is tested first, so it wins over the others.
 */
#include "SaveRefusal.h"

#include "RadError.h"

namespace SaveRefusal {

QString text(const QString &headline, const QString &nothingWritten, const RadError &error)
{
    const QString said = error.description();
    // The headline would say that the save was not kept, which nobody knows.
    if (said.contains(mayOrMayNotHaveBeenWritten(), Qt::CaseInsensitive))
        return said;
    const bool told = said.contains(nothingOfTheSaveWritten(), Qt::CaseInsensitive)
        || said.contains(unfinishedSaveWroteNothing(), Qt::CaseInsensitive);
    // When the description already tells the outcome, nothingWritten is left out so it isn't said
    // twice.
    return (told ? headline : headline + QLatin1Char(' ') + nothingWritten) + QStringLiteral("\n\n") + said;
}

QString nothingOfTheSaveWritten()
{
    // text() searches for these exact words, so they must stay in step with the refusals that
    // carry them.
    return QStringLiteral("nothing of the save was written");
}

QString unfinishedSaveWroteNothing()
{
    return QStringLiteral("the unfinished save wrote nothing");
}

QString mayOrMayNotHaveBeenWritten()
{
    return QStringLiteral("it may or may not have been written");
}

} // namespace SaveRefusal
