#include "LeavingWork.h"

#include "CurrentUser.h"
#include "Globals.h"
#include "ReportPrinter.h"
#include "Ui.h"

namespace LeavingWork {

namespace {
std::function<Pages()> &pagesSource()
{
    static std::function<Pages()> source;
    return source;
}

// What becomes of each page, a line each; empty without pages. While the program runs the session's
// end lets its pages go (ReportPrinter::endSession); once it has ended, nobody follows them.
QString pagesNote(const Pages &pages, bool programEnds)
{
    if (pages.isEmpty())
        return {};
    QStringList lines { programEnds
            ? QStringLiteral("Still printing, and followed by nobody once the program has ended:")
            : QStringLiteral("Still printing, and nobody will be told what becomes of them after Log Out:") };
    for (const ReportPrinter::PageInPrint &page : pages) {
        QStringList fate;
        if (programEnds) {
            fate << QStringLiteral("it is left to its printer");
            if (!page.marked.isEmpty())
                fate << QStringLiteral("%1 will not be marked, even if it prints").arg(page.marked);
            fate << QStringLiteral("if it does not print, its copy stays as %1").arg(page.kept);
        } else {
            if (!page.marked.isEmpty())
                fate << QStringLiteral("if it prints, %1 will not be marked").arg(page.marked);
            fate << QStringLiteral("if it does not print, it is taken out of its queue and kept as %1")
                        .arg(page.kept);
        }
        lines << QStringLiteral("%1: %2.").arg(page.named, fate.join(QStringLiteral("; ")));
    }
    return lines.join(u'\n');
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

Pages pagesInPrint()
{
    return pagesSource() ? pagesSource()() : ReportPrinter::pagesLeft();
}

void setPagesInPrint(std::function<Pages()> pages)
{
    pagesSource() = std::move(pages);
}

QString exitQuestion(const Pages &pages)
{
    const QString question = QStringLiteral("Want to Exit Program?");
    return pages.isEmpty() ? question : pagesNote(pages, true) + QStringLiteral("\n\n") + question;
}

QString pagesQuestion(const Pages &pages, const QString &button, bool programEnds)
{
    return pagesNote(pages, programEnds) + QStringLiteral("\n\n%1 anyway?").arg(button);
}

QString waitingQuestion(const Ui::AwaitedAnswer &waiting, Way way, const Pages &pages)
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
        consequences += QStringLiteral("\n\n") + pagesNote(pages, true);
    return QStringLiteral("The work of %1 waits for an answer to %2.\n\n%3 %4 anyway?")
        .arg(whose(), waitingFor(waiting), consequences, button);
}

} // namespace LeavingWork
