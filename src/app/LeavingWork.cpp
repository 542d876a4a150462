#include "LeavingWork.h"

#include "CurrentUser.h"
#include "Globals.h"
#include "PagesOwed.h"
#include "Ui.h"

#include <algorithm>

namespace LeavingWork {

namespace {
std::function<Pages()> &pagesSource()
{
    static std::function<Pages()> source;
    return source;
}

// What becomes of a page that is followed: its mark once it prints, or its copy and its news once
// it does not.
QStringList fate(const PrintJobs::Job &page, const QString &kept, const QString &told)
{
    QStringList fate;
    if (!page.marked.isEmpty())
        fate << QStringLiteral("if it prints, %1 is marked then").arg(page.marked);
    fate << QStringLiteral("if it does not print, it is taken out of its queue and kept %1, and %2")
                .arg(kept, told);
    return fate;
}

// Whether the page is the user's at work, who is told of it as "you".
bool isMine(const PrintJobs::Job &page)
{
    const CurrentUser *user = G().gCurrentUser.get();
    return page.userCode.isEmpty() || (user && page.userCode == user->employeecode());
}

QString ownerOf(const PrintJobs::Job &page)
{
    if (isMine(page))
        return whose();
    return page.userName.isEmpty() ? page.userCode : page.userName;
}

// The pages of one user, a line each, counted by kind in the order their first page was taken,
// naming no patient: told to a colleague at a lock's cover, or of another user's pages.
QStringList countedByKind(const Pages &pages)
{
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
    QStringList lines;
    for (qsizetype i = 0; i < kinds.size(); ++i)
        lines << QStringLiteral("\"%1\", %2: %3.")
                     .arg(kinds[i].title,
                         counts[i] == 1 ? QStringLiteral("1 page")
                                        : QStringLiteral("%1 pages, each").arg(counts[i]),
                         fate(kinds[i], QStringLiteral("in the spool folder"),
                             QStringLiteral("its user is told at their next log-in"))
                             .join(u"; "));
    return lines;
}

// What becomes of each page, a line each, under a line on whose they are; empty without pages.
// After Log Out the pages are followed on (PagesOwed::endLogIn); once the program ends, the
// process stays for them within the limit (Application::leave). The pages of the user at work are
// named one by one; another user's, and all of them at a lock's cover, asked to a colleague, are
// counted by kind, whose they are said once.
QString pagesNote(const Pages &pages, bool programEnds, bool covered)
{
    if (pages.isEmpty())
        return {};
    const QString followed
        = QStringLiteral(", and followed for up to %1 after %2:")
              .arg(PagesOwed::limitText(),
                  programEnds ? QStringLiteral("the program ends") : QStringLiteral("Log Out"));
    // The users in the order their first page was taken.
    QStringList owners;
    QList<Pages> ownPages;
    for (const PrintJobs::Job &page : pages) {
        const QString owner = ownerOf(page);
        const qsizetype at = owners.indexOf(owner);
        if (at < 0) {
            owners << owner;
            ownPages << Pages { page };
        } else {
            ownPages[at] << page;
        }
    }
    QStringList lines;
    for (qsizetype i = 0; i < owners.size(); ++i) {
        const bool named = !covered && isMine(ownPages[i].first());
        lines << (named ? QStringLiteral("Still printing")
                        : QStringLiteral("Still printing for %1").arg(owners[i]))
                + followed;
        if (!named) {
            lines << countedByKind(ownPages[i]);
            continue;
        }
        for (const PrintJobs::Job &page : ownPages[i])
            lines << QStringLiteral("%1: %2.").arg(page.named,
                fate(page, QStringLiteral("as ") + page.kept,
                    QStringLiteral("you are told at your next log-in"))
                    .join(QStringLiteral("; ")));
    }
    lines << QStringLiteral("A page that has neither printed nor stopped by then is followed no further: "
                            "nothing of it is marked, and its user is told at their next log-in.");
    return lines.join(u'\n');
}

// The waiting window or box as its user knows it, with the press that asked it.
QString waitingFor(const Ui::AwaitedAnswer &waiting)
{
    // A question before leaving opens with the pages still printing, and asks on its last line.
    const QString question = waiting.asked.startsWith(u"Still printing")
        ? waiting.asked.section(u'\n', -1, -1)
        : waiting.asked.section(u'\n', 0, 0);
    QString asked = waiting.box      ? QStringLiteral("the question \"%1\"").arg(question.trimmed())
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
    return pagesSource() ? pagesSource()() : PrintJobs::followed(PagesOwed::logInAtWork());
}

Pages pagesOwed()
{
    return pagesSource() ? pagesSource()() : PagesOwed::all();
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
    // The process stays for the pages, whoever printed them (Application::leave): the question
    // then stands on a line of its own, after them.
    if (!pages.isEmpty())
        consequences += QStringLiteral("\n\n") + pagesNote(pages, way == Way::ExitProgram, true)
            + QStringLiteral("\n\n");
    else
        consequences += u' ';
    return QStringLiteral("The work of %1 waits for an answer to %2.\n\n%3%4 anyway?")
        .arg(whose(), waitingFor(waiting), consequences, button);
}

} // namespace LeavingWork
