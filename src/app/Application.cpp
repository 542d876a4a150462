#include "Application.h"

#include "Globals.h"
#include "SqlEngine.h"
#include "Ui.h"
#include "UserAction.h"

#include <QAbstractButton>
#include <QByteArray>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // A window without a title of its own is named by the platform after the application: the
    // program names itself one way, in those as in its boxes.
    setApplicationName(Ui::appTitle());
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

// How the program was started (noteStart).
struct Start
{
    QString file; // empty: not noted, and the running image starts again
    std::vector<QByteArray> arguments;
    std::vector<QByteArray> environment;
    QString folder;
};
Start &start()
{
    static Start s;
    return s;
}

// The file a shell runs for the program's name as the user typed it: a name with a slash from the
// working folder, one without from the folders of PATH. Links are kept, so that the program runs
// under the name it was started by; a name not found is the file of the running image.
QString programFile(const QString &typed)
{
    if (typed.contains(u'/'))
        return QDir::cleanPath(QDir::current().absoluteFilePath(typed));
    if (!typed.isEmpty()) {
        const QStringList folders = qEnvironmentVariable("PATH").split(u':');
        for (const QString &folder : folders) {
            const QFileInfo candidate(QDir(folder.isEmpty() ? QStringLiteral(".") : folder), typed);
            if (candidate.isFile() && candidate.isExecutable())
                return candidate.absoluteFilePath();
        }
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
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

std::vector<char *> pointersTo(std::vector<QByteArray> &texts)
{
    std::vector<char *> pointers;
    for (QByteArray &t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the program afresh as it was started, in place of this image; returns only when that failed,
// having told the user and ended the program.
void startAfresh()
{
    Start s = start();
    if (s.file.isEmpty()) {
        s.file = QStringLiteral("/proc/self/exe");
        for (const QString &a : QCoreApplication::arguments())
            s.arguments.push_back(a.toLocal8Bit());
        for (char **e = environ; *e; ++e)
            s.environment.emplace_back(*e);
    }
    closeFilesOnRestart();
    if (!s.folder.isEmpty())
        QDir::setCurrent(s.folder);
    std::vector<char *> argv = pointersTo(s.arguments);
    std::vector<char *> envp = pointersTo(s.environment);
    ::execve(QFile::encodeName(s.file).constData(), argv.data(), envp.data());
    // Nothing of the waiting work may run on: the program ends, and the user hears why and what to do.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    std::fprintf(stderr, "The program could not start again at the log-in: %s\n", qPrintable(reason));
    Ui::MsgBox(Application::startAfreshFailedText(reason), Ui::Critical | Ui::OKOnly, Ui::appTitle());
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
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
    if (way == Leaving::Restart)
        startAfresh();
    std::_Exit(EXIT_SUCCESS);
}

void Application::noteStart(int argc, char **argv)
{
    Start &s = start();
    s.arguments.clear();
    for (int i = 0; i < argc; ++i)
        s.arguments.emplace_back(argv[i]);
    s.environment.clear();
    for (char **e = environ; *e; ++e)
        s.environment.emplace_back(*e);
    s.folder = QDir::currentPath();
    s.file = programFile(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString());
}

bool Application::canStartAfresh()
{
    const QFileInfo file(start().file.isEmpty() ? QStringLiteral("/proc/self/exe") : start().file);
    return file.isFile() && ::access(QFile::encodeName(file.filePath()).constData(), X_OK) == 0;
}

QString Application::startAfreshFailedText(const QString &reason)
{
    return QStringLiteral("The program could not start again for the next log-in (%1), so it ends now.\n\n"
                          "Start the program again from the desktop.")
        .arg(reason);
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
    std::optional<Ui::Press> press;
    const bool usersAction = isUsersAction(event->type());
    const auto *button = usersAction || event->type() == QEvent::Timer
        ? qobject_cast<const QAbstractButton *>(receiver)
        : nullptr;
    // A button pressed by its mnemonic shows pressed a moment and clicks from its own timer.
    if (usersAction || (button && button->isDown())) {
        action.emplace();
        // A box or window the press asks in is named by its button.
        if (button)
            press.emplace(button);
    }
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
