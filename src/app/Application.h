#pragma once

#include <QApplication>
#include <functional>

// The program's application. Its safety net: an error that escaped every handler (a database
// error no window caught) is shown to the user instead of ending the program, which would lose
// the unsaved work of every open window.
class Application : public QApplication
{
public:
    // Sets the embedded engine up before any database is opened (SqlEngine).
    Application(int &argc, char **argv);
    // Releases the program-wide state (the current user's connection, the components) while the
    // application and Qt's registry of connections still exist: the state is a static, whose
    // destruction comes after theirs.
    ~Application() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // The text shown for an error of no known kind.
    static QString unknownErrorText();

    // Notes how the program was started, before Qt takes its own options out of the command line:
    // its file as the user's shell found it, the whole command line, the environment and the working
    // folder. A fresh start repeats them; the file is then the one installed under that name now.
    static void noteStart(int argc, char **argv);
    // Whether a fresh start can be made now: the program's file is still there and may be run.
    static bool canStartAfresh();
    // What the user is told when a fresh start failed after all, and the program ends instead.
    static QString startAfreshFailedText(const QString &reason);

    // Ways to leave the program from under presses that wait for an answer, none of which may run
    // on, neither returning: Exit Program ends the process at once; Log Out runs the program afresh
    // from its start (the log-in), or ends it where it cannot start afresh. A Log Out while pages of a
    // log-in still print (ReportPrinter::owesPages) leaves them followed: the process hides its
    // windows and stays, running nothing of them, until the pages have ended and their marks are
    // written, and the fresh program starts as a process of its own beside it.
    enum class Leaving { End, Restart, LogOutEnd };
    [[noreturn]] static void leave(Leaving way);
    // Tests: `instead` runs in place of leaving, and must not return (it throws).
    static void setLeaving(std::function<void(Leaving)> instead);
};
