#include "LeavingWork.h"

#include "CurrentUser.h"
#include "Globals.h"
#include "ReportPrinter.h"
#include "Ui.h"

namespace LeavingWork {

namespace {
std::function<QStringList()> &pagesSource()
{
    static std::function<QStringList()> source;
    return source;
}

// One sentence, empty without pages.
QString pagesNote(const QStringList &pages)
{
    if (pages.isEmpty())
        return {};
    return QStringLiteral("Still printing, and their release will not be marked: %1.").arg(pages.join(u", "));
}

// The waiting window or box as its user knows it, with the press that asked it.
QString waitingFor(const Ui::AwaitedAnswer &waiting)
{
    QString asked = waiting.box
        ? QStringLiteral("the question \"%1\"").arg(waiting.asked.section(u'\n', 0, 0).trimmed())
        : !waiting.knownAs.isEmpty() ? waiting.knownAs
                                     : QStringLiteral("the window \"%1\"").arg(waiting.asked);
    if (!waiting.press.isEmpty())
        asked += QStringLiteral(" that \"%1\" %2").arg(waiting.press, waiting.box ? u"asked" : u"opened");
    if (!waiting.over.isEmpty())
        asked += QStringLiteral(" in \"%1\"").arg(waiting.over);
    return asked;
}
} // namespace

QString whose()
{
    const CurrentUser *user = G().gCurrentUser.get();
    const QString code = user ? user->employeecode() : QString();
    const QString name = user ? user->employeename().trimmed() : QString();
    return name.isEmpty() ? code : QStringLiteral("%1 (%2)").arg(name, code);
}

QStringList pagesInPrint()
{
    return pagesSource() ? pagesSource()() : ReportPrinter::pagesInPrint();
}

void setPagesInPrint(std::function<QStringList()> pages)
{
    pagesSource() = std::move(pages);
}

QString exitQuestion(const QStringList &pages)
{
    const QString question = QStringLiteral("Want to Exit Program?");
    return pages.isEmpty() ? question : pagesNote(pages) + QStringLiteral("\n\n") + question;
}

QString pagesQuestion(const QStringList &pages, const QString &button)
{
    return pagesNote(pages) + QStringLiteral("\n\n%1 anyway?").arg(button);
}

QString waitingQuestion(const Ui::AwaitedAnswer &waiting, Way way, const QStringList &pages)
{
    const QString button
        = way == Way::ExitProgram ? QStringLiteral("Exit Program") : QStringLiteral("Log Out");
    QString consequences
        = QStringLiteral("%1 ends that work where it stands: what it has not saved is lost, as "
                         "is anything not saved in the other open windows.")
              .arg(button);
    if (way == Way::LogOutEnds)
        consequences
            += QStringLiteral(" The program cannot start again for the next log-in (its file is gone "
                              "or cannot be run): it ends instead, and is started again from the "
                              "desktop.");
    if (!pages.isEmpty())
        consequences += u' ' + pagesNote(pages);
    return QStringLiteral("The work of %1 waits for an answer to %2.\n\n%3 %4 anyway?")
        .arg(whose(), waitingFor(waiting), consequences, button);
}

} // namespace LeavingWork
