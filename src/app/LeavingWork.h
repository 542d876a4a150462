#pragma once

#include "PrintJobs.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace Ui {
struct AwaitedAnswer;
}

// What the questions asked before a session or the program ends say of the work it leaves: whose
// work a press waits in, and what becomes of each page still printing.
namespace LeavingWork {

// The session's user as the questions name him: "Reyes, Ana M. (RAD01)".
QString whose();

using Pages = QList<PrintJobs::Job>;
// The pages of the log-in at work a printer still prints (PrintJobs::followed).
Pages pagesInPrint();
// Every page owed on the workstation, whoever printed it (PagesOwed::all): what an end of the
// program leaves.
Pages pagesOwed();
// Tests: `pages` answers in place of the printer's follow-up, for both; empty restores it.
void setPagesInPrint(std::function<Pages()> pages);

// The questions name each page of the user at work with its request and hospital number; another
// user's pages, and every page when asked at a lock's cover (to a colleague), only by whose they
// are, their kind and how many.
// The main window's Exit question, with the pages still printing.
QString exitQuestion(const Pages &pages);
// The question before `button` ("Log Out", "Exit Program") leaves pages still printing; `programEnds`:
// the program ends with the session.
QString pagesQuestion(const Pages &pages, const QString &button, bool programEnds);

// How the stand-by's Log Out or Exit Program leaves a press that waits.
enum class Way { ExitProgram, LogOutAfresh, LogOutEnds };
// The stand-by's question before it leaves a press waiting for `waiting`.
QString waitingQuestion(const Ui::AwaitedAnswer &waiting, Way way, const Pages &pages);

} // namespace LeavingWork
