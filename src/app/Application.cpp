#include "Application.h"

#include "BusyCursor.h"
#include "Globals.h"
#include "PagesOwed.h"
#include "SqlEngine.h"
#include "Ui.h"
#include "UserAction.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
void listenForTheDesktopsEnd(QObject *application);
}

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // A window without a title of its own is named by the platform after the application: the
    // program names itself one way, in those as in its boxes.
    setApplicationName(Ui::appTitle());
    SqlEngine::configureAtStart();
    listenForTheDesktopsEnd(this);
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

// The files this image has open beyond the standard three.
std::vector<int> openFiles()
{
    std::vector<int> files;
    const QStringList open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : open) {
        bool isNumber = false;
        const int fd = name.toInt(&isNumber);
        if (isNumber && fd > STDERR_FILENO)
            files.push_back(fd);
    }
    return files;
}

// The program image that runs next gets none of this one's files: its connections to the database
// and the display stay with this image, and its windows with them. Safe in a forked copy of a
// process with threads.
void closeFilesOnRestart(const std::vector<int> &files)
{
    for (const int fd : files)
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

std::vector<char *> pointersTo(std::vector<QByteArray> &texts)
{
    std::vector<char *> pointers;
    for (QByteArray &t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The start to repeat: as noted, else the running image's.
Start startToRepeat()
{
    Start s = start();
    if (s.file.isEmpty()) {
        s.file = QStringLiteral("/proc/self/exe");
        for (const QString &a : QCoreApplication::arguments())
            s.arguments.push_back(a.toLocal8Bit());
        for (char **e = environ; *e; ++e)
            s.environment.emplace_back(*e);
    }
    return s;
}

void tellStartFailed(int error)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(error));
    std::fprintf(stderr, "The program could not start again at the log-in: %s\n", qPrintable(reason));
    Ui::MsgBox(Application::startAfreshFailedText(reason), Ui::Critical | Ui::OKOnly, Ui::appTitle());
}

// Runs the program afresh as it was started, in place of this image; returns only when that failed,
// having told the user and ended the program.
void startAfresh()
{
    Start s = startToRepeat();
    closeFilesOnRestart(openFiles());
    if (!s.folder.isEmpty())
        QDir::setCurrent(s.folder);
    std::vector<char *> argv = pointersTo(s.arguments);
    std::vector<char *> envp = pointersTo(s.environment);
    ::execve(QFile::encodeName(s.file).constData(), argv.data(), envp.data());
    // Nothing of the waiting work may run on: the program ends, and the user hears why and what to do.
    tellStartFailed(errno);
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

// Runs the program afresh as it was started, in a process of its own beside this one, which stays
// for its pages; false, the user told, when that failed. The copy of this process runs nothing but
// calls safe in a copy of a process with threads: all it needs is made before.
bool startAfreshBeside()
{
    Start s = startToRepeat();
    const QByteArray file = QFile::encodeName(s.file);
    const QByteArray folder = QFile::encodeName(s.folder);
    std::vector<char *> argv = pointersTo(s.arguments);
    std::vector<char *> envp = pointersTo(s.environment);
    int failure[2];
    if (::pipe2(failure, O_CLOEXEC) != 0) {
        tellStartFailed(errno);
        return false;
    }
    const std::vector<int> files = openFiles();
    const pid_t child = ::fork();
    if (child == 0) {
        closeFilesOnRestart(files);
        // A folder gone since the start leaves the program in this one, as a start in place does.
        [[maybe_unused]] const int moved = folder.isEmpty() ? 0 : ::chdir(folder.constData());
        ::execve(file.constData(), argv.data(), envp.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t told = ::write(failure[1], &error, sizeof error);
        ::_exit(127);
    }
    int error = child < 0 ? errno : 0;
    ::close(failure[1]);
    if (child > 0) {
        // The pipe closes unwritten once the program has started.
        ssize_t got = 0;
        do
            got = ::read(failure[0], &error, sizeof error);
        while (got < 0 && errno == EINTR);
        if (got != sizeof error)
            error = 0;
        else
            ::waitpid(child, nullptr, 0);
    }
    ::close(failure[0]);
    if (error != 0)
        tellStartFailed(error);
    return error == 0;
}

// While the program stays for its pages, with nobody at it: its windows are gone.
bool &quiet()
{
    static bool q = false;
    return q;
}

// What still runs while the program stays for its pages: the program's own services, which the
// application owns, follow the pages and write their marks and news. Nothing of a window runs
// (its timers and queued calls could use the log-in that ended, or show a box nobody answers), nor
// anything of the application itself (a call queued to it from a window) or owned by nothing.
bool followsThePages(const QObject *receiver)
{
    const QObject *application = QCoreApplication::instance();
    for (const QObject *o = receiver; o && o != application; o = o->parent()) {
        if (o->isWidgetType() || o->isWindowType())
            return false;
        if (o->parent() == application)
            return true;
    }
    return false;
}

// The display port of Qt's VNC platform ("vnc:port=N", on the command line as started or in
// QT_QPA_PLATFORM), 5900 when not named; 0 on any other platform.
int vncPort()
{
    if (QGuiApplication::platformName() != u"vnc")
        return 0;
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const std::vector<QByteArray> &arguments = start().arguments;
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            platform = QString::fromLocal8Bit(arguments[i + 1]);
    }
    const QStringList options = platform.split(u':');
    for (const QString &option : options) {
        if (option.startsWith(u"port=")) {
            bool isNumber = false;
            const int port = option.mid(5).toInt(&isNumber);
            if (isNumber)
                return port;
        }
    }
    return 5900;
}

// The inodes of the TCP sockets of this machine whose own port is `port`, listening or connected.
QSet<QString> socketsOnPort(int port)
{
    QSet<QString> inodes;
    for (const char *table : { "/proc/net/tcp", "/proc/net/tcp6" }) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the heading
        while (!file.atEnd()) {
            const QStringList fields = QString::fromLatin1(file.readLine()).split(u' ', Qt::SkipEmptyParts);
            if (fields.size() < 10)
                continue;
            bool isNumber = false;
            if (fields.at(1).section(u':', 1, 1).toInt(&isNumber, 16) == port && isNumber)
                inodes.insert(fields.at(9));
        }
    }
    return inodes;
}

// On Qt's VNC platform the program is the display's server: the port stays this process's for as
// long as it lives, and a program started beside it would have no screen. The process that stays
// for its pages gives the port up: its listening socket and its viewers' connections are replaced
// by a file that is never ready, so that the platform, which hears nothing of the stay anyway,
// waits on nothing.
void giveUpTheDisplay()
{
    const int port = vncPort();
    if (port <= 0)
        return;
    const QSet<QString> display = socketsOnPort(port);
    int neverReady[2];
    if (display.isEmpty() || ::pipe2(neverReady, O_CLOEXEC) != 0)
        return;
    for (const int fd : openFiles()) {
        QByteArray name(64, '\0');
        const ssize_t length = ::readlink(
            QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), name.data(), name.size());
        if (length <= 0)
            continue;
        name.truncate(length);
        if (name.startsWith("socket:[") && display.contains(QString::fromLatin1(name.mid(8).chopped(1))))
            ::dup3(neverReady[0], fd, O_CLOEXEC);
    }
    // Both ends stay open: the read end is never ready while the write end lives.
}

// When the last log-in ended: the pages it left are followed from then on, for at most the limit.
QElapsedTimer &lastLogInEnded()
{
    static QElapsedTimer ended;
    return ended;
}

// The program goes quiet: its windows hidden and nothing of them running, the display given up.
void goQuiet()
{
    if (std::exchange(quiet(), true))
        return;
    BusyCursor::showNoMoreWaits();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->hide();
    giveUpTheDisplay();
}

// Waits, quiet, until nothing is owed or the deadline has passed; each event the quiet program runs
// wakes the wait. True when nothing is owed.
bool waitForThePages(const QDeadlineTimer &deadline)
{
    // Owned by the application, so that its time reaches it while the program is quiet.
    QTimer reached(QCoreApplication::instance());
    reached.setSingleShot(true);
    reached.setTimerType(Qt::CoarseTimer);
    while (PagesOwed::any() && !deadline.hasExpired()) {
        const auto settled = std::make_shared<bool>(false);
        PagesOwed::whenSettled([settled] { *settled = true; });
        reached.start(int(qMin<qint64>(deadline.remainingTime(), 24 * 3600 * 1000)));
        while (!*settled && reached.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return !PagesOwed::any();
}

// The following stops before the pages have ended. The marks of pages already heard printed are
// still due, at the next free moment: they are given a short while, so that none is lost unwritten
// and untold.
void stopFollowingThePages(PagesOwed::Why why)
{
    constexpr int MarksDueMs = 5000;
    goQuiet();
    PagesOwed::stopFollowing(why);
    waitForThePages(QDeadlineTimer(MarksDueMs));
}

// The program ends, but pages printed on the workstation are still owed: it goes quiet and stays
// until the last page has ended and its mark and news are written, or until the limit since the
// last log-in ended, when it stops following them.
void stayForThePages()
{
    if (!PagesOwed::any())
        return;
    goQuiet();
    if (!lastLogInEnded().isValid())
        lastLogInEnded().start();
    const QDeadlineTimer limit(
        qMax<qint64>(0, qint64(PagesOwed::limitSeconds()) * 1000 - lastLogInEnded().elapsed()));
    if (!waitForThePages(limit))
        stopFollowingThePages(PagesOwed::Why::Limit);
}

// The desktop ends the session (SIGTERM, SIGHUP): the handler only writes to a pipe, which the
// program's thread hears through a notifier the application owns (heard while quiet, too).
int desktopEndsPipe[2] = { -1, -1 };
std::function<void()> &whenDesktopEnds()
{
    static std::function<void()> endSession;
    return endSession;
}

void noteTheDesktopsEnd(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(desktopEndsPipe[1], &byte, 1);
    errno = saved;
}

void desktopEnds()
{
    char bytes[16];
    while (::read(desktopEndsPipe[0], bytes, sizeof bytes) > 0) { }
    if (!quiet() && whenDesktopEnds())
        whenDesktopEnds()();
    else
        Application::leave(Application::Leaving::DesktopEnds);
}

void listenForTheDesktopsEnd(QObject *application)
{
    if (desktopEndsPipe[0] >= 0 || ::pipe2(desktopEndsPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *heard = new QSocketNotifier(desktopEndsPipe[0], QSocketNotifier::Read, application);
    QObject::connect(heard, &QSocketNotifier::activated, heard, [] { desktopEnds(); });
    struct sigaction action = {};
    action.sa_handler = noteTheDesktopsEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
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
    if (way == Leaving::DesktopEnds) {
        // The desktop does not wait: the pages are no longer followed, and their users hear so.
        if (PagesOwed::any())
            stopFollowingThePages(PagesOwed::Why::DesktopEnds);
        std::fflush(nullptr);
        std::_Exit(EXIT_SUCCESS);
    }
    bool started = true;
    if (way == Leaving::Restart) {
        if (PagesOwed::any()) {
            // The fresh program needs the display this process holds on some platforms.
            giveUpTheDisplay();
            started = startAfreshBeside();
        } else {
            startAfresh();
        }
    }
    stayForThePages();
    std::fflush(nullptr);
    std::_Exit(started ? EXIT_SUCCESS : EXIT_FAILURE);
}

int Application::ending(int status)
{
    stayForThePages();
    return status;
}

void Application::noteLogInEnded()
{
    lastLogInEnded().start();
}

void Application::setWhenDesktopEnds(std::function<void()> endSession)
{
    whenDesktopEnds() = std::move(endSession);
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
    if (quiet() && receiver->thread() == thread() && !followsThePages(receiver)) {
        // A timer of a window would come due again at once: it stops for good. It is taken from the
        // event dispatcher alone, so that its object, which still counts it as its own, stops it
        // later without a warning that it was stopped twice.
        if (event->type() == QEvent::Timer) {
            if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(receiver->thread()))
                dispatcher->unregisterTimer(static_cast<QTimerEvent *>(event)->timerId());
        }
        return false;
    }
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
    // Shown once the error is left behind, so the box's own events run as any others; with the
    // windows gone, nobody would answer it.
    if (quiet())
        std::fprintf(stderr, "%s\n", qPrintable(failure));
    else
        Ui::MsgBox(failure, Ui::Critical, Ui::appTitle());
    return true;
}
