#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace Ui {
struct AwaitedAnswer;
}

// What the questions asked before a session or the program ends say of the work it leaves: whose
// work a press waits in, and the pages still printing, whose release will not be marked.
namespace LeavingWork {

// The session's user as the questions name him: "Reyes, Ana M. (RAD01)".
QString whose();

// The titles of the pages a printer still prints (ReportPrinter::pagesInPrint).
QStringList pagesInPrint();
// Tests: `pages` answers in place of the printer's follow-up; empty restores it.
void setPagesInPrint(std::function<QStringList()> pages);

// The main window's Exit question, with the pages still printing.
QString exitQuestion(const QStringList &pages);
// The question before `button` ("Log Out", "Exit Program") leaves pages still printing.
QString pagesQuestion(const QStringList &pages, const QString &button);

// How the stand-by's Log Out or Exit Program leaves a press that waits.
enum class Way { ExitProgram, LogOutAfresh, LogOutEnds };
// The stand-by's question before it leaves a press waiting for `waiting`.
QString waitingQuestion(const Ui::AwaitedAnswer &waiting, Way way, const QStringList &pages);

} // namespace LeavingWork
