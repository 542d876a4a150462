#include "Application.h"

#include "Globals.h"
#include "SqlEngine.h"
#include "Ui.h"
#include "UserAction.h"

#include <QByteArray>

#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    SqlEngine::configureAtStart();
}

Application::~Application()
{
    resetGlobals();
}

namespace {
std::function<void(Application::Leaving)> &leavingInstead()
{
    static std::function<void(Application::Leaving)> instead;
    return instead;
}

// The program image that runs next gets none of this one's files: its connections to the database
// and the display end with this image, and its windows with them.
void closeFilesOnRestart()
{
    const QStringList open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : open) {
        bool isNumber = false;
        const int fd = name.toInt(&isNumber);
        if (isNumber && fd > STDERR_FILENO)
            ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
}
} // namespace

void Application::setLeaving(std::function<void(Leaving)> instead)
{
    leavingInstead() = std::move(instead);
}

void Application::leave(Leaving way)
{
    if (leavingInstead()) {
        leavingInstead()(way);
        std::terminate(); // the tests' stand-in throws
    }
    std::fflush(nullptr);
    if (way == Leaving::Restart) {
        closeFilesOnRestart();
        QList<QByteArray> arguments;
        for (const QString &a : QCoreApplication::arguments())
            arguments.append(a.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        // Nothing of the waiting work may run on, and the program cannot start again: it ends,
        // saying why.
        std::fprintf(stderr, "The program could not start again at the log-in.\n");
        std::_Exit(EXIT_FAILURE);
    }
    std::_Exit(EXIT_SUCCESS);
}

QString Application::unknownErrorText()
{
    return QStringLiteral("An unexpected error stopped the last action.");
}

namespace {
// The events of the user's clicks and keys, whose handlers run while they are dispatched.
bool isUsersAction(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}
} // namespace

bool Application::notify(QObject *receiver, QEvent *event)
{
    std::optional<UserAction::UnderWay> action;
    if (isUsersAction(event->type()))
        action.emplace();
    QString failure;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        failure = UserAction::describe(error);
    } catch (...) {
        failure = unknownErrorText();
    }
    // Shown once the error is left behind, so the box's own events run as any others.
    Ui::MsgBox(failure, Ui::Critical, Ui::appTitle());
    return true;
}
