#include "LeavingWork.h"

#include "CurrentUser.h"
#include "Globals.h"
#include "ReportPrinter.h"
#include "Ui.h"

#include <algorithm>

namespace LeavingWork {

namespace {
std::function<Pages()> &pagesSource()
{
    static std::function<Pages()> source;
    return source;
}

// What becomes of a page once the session or the program has ended.
QStringList fate(const PrintJobs::Job &page, bool programEnds, const QString &kept, const QString &told)
{
    QStringList fate;
    if (programEnds) {
        fate << QStringLiteral("it is left to its printer");
        if (!page.marked.isEmpty())
            fate << QStringLiteral("%1 will not be marked if it prints after the program has ended")
                        .arg(page.marked);
        fate << QStringLiteral("if it does not print, its copy stays %1").arg(kept);
    } else {
        if (!page.marked.isEmpty())
            fate << QStringLiteral("if it prints, %1 is marked then").arg(page.marked);
        fate << QStringLiteral("if it does not print, it is taken out of its queue and kept %1, and %2")
                    .arg(kept, told);
    }
    return fate;
}

// What becomes of each page, a line each; empty without pages. The session's end leaves its pages
// followed (ReportPrinter::endSession); once the program has ended, nobody follows them. At a lock's
// cover, asked to a colleague, the pages are counted by kind, whose they are said once.
QString pagesNote(const Pages &pages, bool programEnds, bool covered)
{
    if (pages.isEmpty())
        return {};
    const QString printing
        = covered ? QStringLiteral("Still printing for %1").arg(whose()) : QStringLiteral("Still printing");
    QStringList lines { printing
        + (programEnds ? QStringLiteral(", and followed by nobody once the program has ended:")
                       : QStringLiteral(", and followed after Log Out:")) };
    if (!covered) {
        for (const PrintJobs::Job &page : pages)
            lines << QStringLiteral("%1: %2.").arg(page.named,
                fate(page, programEnds, QStringLiteral("as ") + page.kept,
                    QStringLiteral("you are told at your next log-in"))
                    .join(QStringLiteral("; ")));
        return lines.join(u'\n');
    }
    // Kinds in the order their first page was taken.
    QList<PrintJobs::Job> kinds;
    QList<int> counts;
    for (const PrintJobs::Job &page : pages) {
        const auto same = std::find_if(kinds.cbegin(), kinds.cend(),
            [&page](const PrintJobs::Job &k) { return k.title == page.title && k.marked == page.marked; });
        if (same == kinds.cend()) {
            kinds << page;
            counts << 1;
        } else {
            ++counts[same - kinds.cbegin()];
        }
    }
    for (qsizetype i = 0; i < kinds.size(); ++i)
        lines << QStringLiteral("\"%1\", %2: %3.")
                     .arg(kinds[i].title,
                         counts[i] == 1 ? QStringLiteral("1 page")
                                        : QStringLiteral("%1 pages, each").arg(counts[i]),
                         fate(kinds[i], programEnds, QStringLiteral("in the spool folder"),
                             QStringLiteral("its user is told at their next log-in"))
                             .join(u"; "));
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
    return pagesSource() ? pagesSource()() : PrintJobs::followed(ReportPrinter::logInAtWork());
}

void setPagesInPrint(std::function<Pages()> pages)
{
    pagesSource() = std::move(pages);
}

QString exitQuestion(const Pages &pages)
{
    const QString question = QStringLiteral("Want to Exit Program?");
    return pages.isEmpty() ? question
                           : pagesNote(pages, true, Ui::covered()) + QStringLiteral("\n\n") + question;
}

QString pagesQuestion(const Pages &pages, const QString &button, bool programEnds)
{
    return pagesNote(pages, programEnds, Ui::covered()) + QStringLiteral("\n\n%1 anyway?").arg(button);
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
    // Log Out leaves the pages followed by this process, which stays for them (Application::leave).
    if (!pages.isEmpty())
        consequences += QStringLiteral("\n\n") + pagesNote(pages, way == Way::ExitProgram, true);
    return QStringLiteral("The work of %1 waits for an answer to %2.\n\n%3 %4 anyway?")
        .arg(whose(), waitingFor(waiting), consequences, button);
}

} // namespace LeavingWork
