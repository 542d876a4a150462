#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/types.h>

// A desktop of the test's own, as users work on: Xvfb on a display number it finds free itself,
// with the openbox window manager on it, and the X tools that drive it. Qt's offscreen platform
// activates every window it shows and stacks nothing: what a window manager does with the
// keyboard and the order of windows is tested here. A test function runs itself again on such a
// display (runOnOwnDisplay), in a program of its own, and does its work there when the program
// was started so (onOwnDisplay).
namespace XDesktop {

// A program of its own, ended with the test.
struct Started
{
    QProcess process;
    Started() = default;
    Started(const Started &) = delete;
    Started &operator=(const Started &) = delete;
    ~Started()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(5000);
    }
};

// Runs an X tool on the program's display and waits for it to end: what it wrote when it did what
// it was asked, else nothing.
inline std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 30000)
        || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

// Xvfb with openbox on it, stopped when it goes; display() is empty when either did not start, and
// why() says what went wrong.
class OwnDisplay
{
public:
    OwnDisplay()
    {
        // A display that has just come up now and then refuses its first client on a busy machine:
        // the start is tried afresh, on a new display, a few times.
        for (int attempt = 0; attempt < 3 && m_display.isEmpty(); ++attempt)
            start();
    }
    QString display() const { return m_display; }
    QByteArray why() const { return m_why; }

private:
    void start()
    {
        m_openbox = std::make_unique<Started>();
        m_xvfb = std::make_unique<Started>();
        // A limit only a broken start reaches, on a machine busy with other tests.
        constexpr int StartsMs = 90000;
        m_xvfb->process.start(QStringLiteral("Xvfb"),
            { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp") });
        // Xvfb writes its display number once it takes connections.
        QByteArray number;
        const bool ended = QTest::qWaitFor(
            [&] {
                number += m_xvfb->process.readAllStandardOutput();
                return number.contains('\n') || m_xvfb->process.state() == QProcess::NotRunning;
            },
            StartsMs);
        if (!ended || !number.contains('\n')) {
            m_why = "Xvfb gave no display number: " + m_xvfb->process.readAllStandardError();
            return;
        }
        const QString display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        m_openbox->process.setProcessEnvironment(env);
        m_openbox->process.setProcessChannelMode(QProcess::MergedChannels);
        m_openbox->process.start(QStringLiteral("openbox"), { QStringLiteral("--sm-disable") });
        // The window manager names itself on the root window once it manages the display.
        const auto managed = [&display] {
            const std::optional<QByteArray> said = runTool(QStringLiteral("xprop"),
                { QStringLiteral("-display"), display, QStringLiteral("-root"),
                    QStringLiteral("_NET_SUPPORTING_WM_CHECK") });
            return said && said->contains("window id");
        };
        const bool timedOut = !QTest::qWaitFor(
            [&] { return m_openbox->process.state() == QProcess::NotRunning || managed(); }, StartsMs);
        if (timedOut || m_openbox->process.state() == QProcess::NotRunning) {
            m_why = "openbox did not manage the display " + display.toLatin1() + ": "
                + m_openbox->process.readAll();
            return;
        }
        m_display = display;
    }

    std::unique_ptr<Started> m_xvfb;
    std::unique_ptr<Started> m_openbox;
    QString m_display;
    QByteArray m_why;
};

// The tools a desktop test needs that are not installed, as a reason to skip; empty when all are.
inline QByteArray missingTools()
{
    QStringList missing;
    for (const char *tool : { "Xvfb", "openbox", "xdotool", "xprop" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    }
    if (missing.isEmpty())
        return {};
    return "Not installed (scripts/setup.sh installs them): " + missing.join(u", ").toUtf8();
}

// Whether this program was started on a display of its own by runOnOwnDisplay with `marker`.
inline bool onOwnDisplay(const char *marker)
{
    return qEnvironmentVariableIsSet(marker);
}

// What a run said, the stack of its main thread first where it crashed or was stopped: a report
// cut short still shows where it stood.
inline QByteArray mainThreadFirst(const QByteArray &said)
{
    const qsizetype begin = said.indexOf("\nThread 1 ");
    if (begin < 0)
        return said;
    const qsizetype end = said.indexOf("\nThread ", begin + 1);
    const QByteArray main = said.mid(begin + 1, end < 0 ? -1 : end - begin - 1).left(6000);
    return "The main thread:\n" + main + "\n\nWhat it said:\n" + said;
}

// Runs the current test function of `testClass`, for the current data row, again in a program of
// its own on the platform given (on `display`, an X display, when not empty), with `marker` set in
// its environment, and waits for it to end. Empty when it passed; else what it said, or why it could
// not run.
inline QByteArray runAgain(
    const char *testClass, const char *marker, const QString &platform, const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    // On a display the platform reaches the system's D-Bus library, which keeps a buffer of its own
    // to the end, and Qt's VNC platform leaves its screen's buffers to the process's end: a sanitizer
    // build's leak check would end the run with them as a failure.
    QTemporaryFile suppressions;
    if (!suppressions.open() || suppressions.write("leak:libdbus-1.so\nleak:libqvnc.so\n") <= 0
        || !suppressions.flush())
        return "The leak check's suppressions could not be written";
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"),
        (lsan.isEmpty() ? QString() : lsan + u':') + QStringLiteral("suppressions=")
            + suppressions.fileName());
    QString function = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        function += u':' + QString::fromLatin1(QTest::currentDataTag());
    Started run;
    run.process.setProcessEnvironment(env);
    run.process.setProcessChannelMode(QProcess::MergedChannels);
    run.process.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(testClass), function });
    const bool ended = QTest::qWaitFor([&] { return run.process.state() == QProcess::NotRunning; }, 240000);
    if (ended && run.process.exitStatus() == QProcess::NormalExit && run.process.exitCode() == 0)
        return {};
    // A run that outlasts its limit is stopped as a crash, so that its own report says where it stood.
    const bool reported = !ended && ::kill(pid_t(run.process.processId()), SIGABRT) == 0
        && QTest::qWaitFor([&] { return run.process.state() == QProcess::NotRunning; }, 180000);
    return mainThreadFirst(run.process.readAll())
        + (ended           ? ""
                : reported ? "\nstopped after its limit"
                           : "\nstill running after its limit")
        + "\nexit status " + QByteArray::number(run.process.exitStatus()) + ", code "
        + QByteArray::number(run.process.exitCode());
}

// The same on a display of its own (Xvfb with openbox).
inline QByteArray runOnOwnDisplay(const char *testClass, const char *marker)
{
    const OwnDisplay display;
    if (display.display().isEmpty())
        return display.why();
    return runAgain(testClass, marker, QStringLiteral("xcb"), display.display());
}

inline bool xdotool(const QStringList &arguments)
{
    return runTool(QStringLiteral("xdotool"), arguments).has_value();
}

// Clicks the middle of the widget with the display's own mouse.
inline bool clickAt(const QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    return xdotool({ QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
        QStringLiteral("click"), QStringLiteral("1") });
}

// The windows (their X ids) a property of the root window lists, as the window manager keeps it.
inline QList<WId> rootWindows(const QString &property)
{
    const std::optional<QByteArray> said
        = runTool(QStringLiteral("xprop"), { QStringLiteral("-root"), property });
    if (!said)
        return {};
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400007, 0x600003"
    QList<WId> ids;
    for (const QByteArray &id : said->mid(said->indexOf('#') + 1).split(',')) {
        bool ok = false;
        const WId value = id.trimmed().toULongLong(&ok, 0);
        if (ok && value != 0)
            ids << value;
    }
    return ids;
}

// The windows as the window manager stacks them, the lowest first.
inline QList<WId> stacking()
{
    return rootWindows(QStringLiteral("_NET_CLIENT_LIST_STACKING"));
}

// The window the window manager has given the keyboard; 0 when none.
inline WId activeWindow()
{
    const QList<WId> active = rootWindows(QStringLiteral("_NET_ACTIVE_WINDOW"));
    return active.isEmpty() ? 0 : active.constFirst();
}

// Asks the window manager to activate the window, as a user switching to it does (Alt+Tab), and
// waits until it has; false when it never does.
inline bool activate(WId window, int timeoutMs)
{
    return xdotool({ QStringLiteral("windowactivate"), QString::number(window) })
        && QTest::qWaitFor([window] { return activeWindow() == window; }, timeoutMs);
}

} // namespace XDesktop

// Skips the test where the desktop's tools are not installed; in CI that is a failure.
#define REQUIRE_X_DESKTOP()                                                                                  \
    do {                                                                                                     \
        if (const QByteArray why = XDesktop::missingTools(); !why.isEmpty()) {                               \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                         \
                QFAIL(why.constData());                                                                      \
            QSKIP(why.constData());                                                                          \
        }                                                                                                    \
    } while (false)

// Runs the current test function's current row again on a desktop of its own (runOnOwnDisplay) and
// fails with what it said unless it passed; skipped where the tools are not installed.
#define RUN_ON_X_DESKTOP(testClass, marker)                                                                  \
    do {                                                                                                     \
        REQUIRE_X_DESKTOP();                                                                                 \
        const QByteArray said = XDesktop::runOnOwnDisplay(testClass, marker);                                \
        QVERIFY2(said.isEmpty(), said.constData());                                                          \
    } while (false)
