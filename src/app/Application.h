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

    // The one way out of the process, whichever end of the program it is. Pages printed on this
    // workstation whose end is still owed (PagesOwed), whoever printed them, are kept as the
    // questions before the end said: the process hides its windows and stays, running nothing of
    // them, until the pages have ended and their marks and news are written, or at the latest until
    // PagesOwed::limitSeconds() have passed since the last log-in ended; then it stops following
    // them (PagesOwed::stopFollowing) and ends. The desktop ending the session (SIGTERM, SIGHUP)
    // stops the following at once and ends the process with status 0.
    //
    // Ways to leave the program from under presses that wait for an answer, none of which may run
    // on, neither returning: Exit Program ends the process; Log Out runs the program afresh from
    // its start (the log-in), or ends it where it cannot start afresh. Where pages are owed, the
    // fresh program starts as a process of its own beside this one, which stays for them. The
    // desktop's end stops following the pages and ends the process at once.
    enum class Leaving { End, Restart, LogOutEnd, DesktopEnds };
    [[noreturn]] static void leave(Leaving way);
    // Tests: `instead` runs in place of leaving, and must not return (it throws).
    static void setLeaving(std::function<void(Leaving)> instead);
    // main's end, once the event loop has returned `status` (or the first log-in ended the
    // program): stays for the pages owed as leave() does, then returns the status main returns.
    static int ending(int status);

    // A log-in has ended: the pages it leaves are followed from now on, for at most the limit.
    static void noteLogInEnded();
    // What the program does when the desktop ends the session while a user works: ends the session
    // as Exit Program does. The one way out then stops following the pages and ends the process.
    static void setWhenDesktopEnds(std::function<void()> endSession);
};
