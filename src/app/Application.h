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
    // on: the process ends at once, or runs afresh from its start (the log-in), neither returning.
    enum class Leaving { End, Restart };
    [[noreturn]] static void leave(Leaving way);
    // Tests: `instead` runs in place of leaving, and must not return (it throws).
    static void setLeaving(std::function<void(Leaving)> instead);
};
