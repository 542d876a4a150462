// Times the start-up as a user meets it: from the program's process starting to its main window
// shown, the log-in answered at once as ADMIN01 (the time a person takes to type is left out).
// Every start-up is a process of its own, started as the program is (windows registered, main
// window shown); the first is not timed. Each tells which tables' statistics its session found
// grown and gathered (it waits for that work before it ends, as the program does not). On the demo database,
// or on a database named as bench_generate names it, with ADMIN01's password held in --password-env:
//   bench_startup [iterations]
//   bench_startup [iterations] --password-env VAR <folder>
//   bench_startup [iterations] --password-env VAR --server host[:port]/db --user U [--server-password-env
//   VAR]
#include "AppWindows.h"
#include "Application.h"
#include "BenchTarget.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "GrownTables.h"
#include "HospitalDb.h"
#include "LoginDialog.h"
#include "Passwords.h"
#include "RadError.h"
#include "Settings.h"
#include "SourcePaths.h"
#include "TestDb.h"
#include "Ui.h"
#include "frmMain.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

const char *const kPasswordVariable = "RIS_BENCH_STARTUP_PASSWORD";
const QString kReady = QStringLiteral("main window shown");
const QByteArray kPhase = QByteArrayLiteral("phase ");
const QByteArray kGathered = QByteArrayLiteral("gathered ");

// The machine's monotonic clock, which every process reads alike: a start-up's phases are told
// as moments on it, so that the caller can place them after the moment it started the process.
qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Tells the caller that a phase of the start-up has ended.
void phaseEnded(const char *name)
{
    std::printf("%s%lld %s\n", kPhase.constData(), static_cast<long long>(monotonicNs()), name);
    std::fflush(stdout);
}

// The log-in dialog answered with the employee's code and password, as a user would.
void answerLogIn(const QString &employeeCode, const QString &password)
{
    Ui::setModalResponder([employeeCode, password](QDialog *dialog) {
        auto *login = qobject_cast<LoginDialog *>(dialog);
        if (!login)
            return int(QDialog::Rejected);
        login->show();
        QApplication::processEvents();
        phaseEnded("log-in dialog shown");
        login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(employeeCode);
        login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
        login->cmdOK_Click();
        phaseEnded("log-in checked");
        return login->result();
    });
}

void copyAgents()
{
    const QDir agents(SourcePaths::file(QStringLiteral("resources/agent")));
    for (const QString &file : agents.entryList({ QStringLiteral("*.acs") }, QDir::Files))
        QFile::copy(agents.filePath(file), QDir(Settings::programFolder()).filePath(file));
}

// One start-up, as the program's own main() makes it; says so on its output once the main
// window is shown.
int startOnce(const QCommandLineParser &parser)
{
    QApplication::setApplicationName(QStringLiteral("Radiology Information System"));
    HospitalDb::registerProcedures();
    registerProgramWindows();
    phaseEnded("procedures and windows registered");
    BenchTarget target = BenchTarget::fromParser(parser);
    target.pointProgramAt();
    CurrentUser::loadDriverAhead();
    copyAgents();
    answerLogIn(QStringLiteral("ADMIN01"), qEnvironmentVariable(kPasswordVariable));
    int code = 0;
    {
        frmMain main(nullptr, frmMain::Building::AtLogIn);
        phaseEnded("main window made");
        main.Form_Load();
        if (main.ended()) {
            std::fprintf(stderr, "start-up ended early\n");
            code = 1;
        } else {
            main.show();
            QApplication::processEvents();
            std::printf("%s\n", qPrintable(kReady));
            std::fflush(stdout);
            std::printf("%s%s\n", kGathered.constData(),
                qPrintable(GrownTables::waitForSession().join(QLatin1Char(' '))));
        }
    }
    resetGlobals();
    return code;
}

// One start-up's phases, in the order they ended, each with its milliseconds from the process's
// start; the last is the main window shown.
using Phases = QList<QPair<QString, double>>;

struct StartUp
{
    Phases phases;
    QString gathered; // the tables whose statistics its session gathered
};

StartUp timeOneStartUp(const QStringList &arguments)
{
    QProcess process;
    const qint64 started = monotonicNs();
    process.start(QCoreApplication::applicationFilePath(), arguments);
    QByteArray output;
    while (!output.contains(kReady.toUtf8()) && process.waitForReadyRead(60000))
        output += process.readAllStandardOutput();
    const double ms = double(monotonicNs() - started) / 1e6;
    // A session that gathers a grown database's statistics ends when they are gathered.
    process.waitForFinished(600000);
    output += process.readAllStandardOutput();
    if (!output.contains(kReady.toUtf8()) || process.exitCode() != 0)
        throw RadError(QStringLiteral("A start-up failed: %1")
                           .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    StartUp startUp;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith(kGathered))
            startUp.gathered = QString::fromUtf8(line.mid(kGathered.size()));
        if (!line.startsWith(kPhase))
            continue;
        const QByteArray rest = line.mid(kPhase.size());
        const qsizetype space = rest.indexOf(' ');
        startUp.phases.append({ QString::fromUtf8(rest.mid(space + 1)),
            double(rest.left(space).toLongLong() - started) / 1e6 });
    }
    startUp.phases.append({ kReady, ms });
    return startUp;
}

QString tablesOrNone(const QString &tables)
{
    return tables.isEmpty() ? QStringLiteral("none") : tables;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The median moment each phase ended, and the median time it took after the one before.
void printPhases(const QList<Phases> &runs)
{
    std::printf("%-36s %14s %10s\n", "phase ended", "ms from start", "ms taken");
    for (qsizetype p = 0; p < runs.constFirst().size(); ++p) {
        QList<double> at;
        QList<double> taken;
        for (const Phases &run : runs) {
            at << run.at(p).second;
            taken << run.at(p).second - (p > 0 ? run.at(p - 1).second : 0.0);
        }
        std::printf(
            "%-36s %14.0f %10.0f\n", qPrintable(runs.constFirst().at(p).first), median(at), median(taken));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Before main: the program and its libraries loaded and linked, its static objects made.
    const bool startOnceChild
        = std::any_of(argv, argv + argc, [](const char *a) { return qstrcmp(a, "--start-once") == 0; });
    if (startOnceChild)
        phaseEnded("program loaded");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    if (startOnceChild)
        phaseEnded("application made");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the start-up to the main window."));
    parser.addHelpOption();
    const QCommandLineOption passwordEnv(QStringLiteral("password-env"),
        QStringLiteral("ADMIN01's password is held in VAR (with a database named)."), QStringLiteral("VAR"));
    const QCommandLineOption child(
        QStringLiteral("start-once"), QStringLiteral("One start-up, timed by the caller."));
    parser.addOptions({ passwordEnv, child });
    BenchTarget::addOptions(parser);
    parser.process(app);

    try {
        if (parser.isSet(child))
            return startOnce(parser);

        QStringList positional = parser.positionalArguments();
        int iterations = 10;
        bool isNumber = false;
        if (!positional.isEmpty() && positional.constFirst().toInt(&isNumber) > 0 && isNumber)
            iterations = positional.takeFirst().toInt();

        std::unique_ptr<TestDb> demo;
        QStringList arguments { QStringLiteral("--start-once") };
        QString describe = QStringLiteral("the demo database");
        if (positional.isEmpty() && !parser.isSet(QStringLiteral("server"))) {
            demo = std::make_unique<TestDb>(TestDb::Demo, SqlConnection::Engine::SQLite);
            qputenv(kPasswordVariable, TestDb::password().toUtf8());
            arguments << demo->folder();
        } else {
            const BenchTarget target = BenchTarget::fromParser(parser, positional);
            describe = target.describe();
            const QString password
                = qEnvironmentVariable(parser.value(passwordEnv).toLocal8Bit().constData());
            if (password.isEmpty())
                throw RadError(QStringLiteral(
                    "Give ADMIN01's password in an environment variable: --password-env VAR."));
            qputenv(kPasswordVariable, password.toUtf8());
            for (const QString &option :
                { QStringLiteral("server"), QStringLiteral("user"), QStringLiteral("server-password-env") }) {
                if (parser.isSet(option))
                    arguments << QStringLiteral("--") + option << parser.value(option);
            }
            arguments << positional;
        }

        // The first start-up also brings a stored hash of another cost to today's, as any
        // first log-in does; it is not timed.
        std::printf("statistics gathered by the first start-up: %s\n",
            qPrintable(tablesOrNone(timeOneStartUp(arguments).gathered)));
        QList<Phases> runs;
        QList<double> times;
        QStringList gathered;
        for (int i = 0; i < iterations; ++i) {
            const StartUp startUp = timeOneStartUp(arguments);
            runs << startUp.phases;
            times << startUp.phases.constLast().second;
            if (!startUp.gathered.isEmpty())
                gathered << startUp.gathered;
        }
        std::printf("statistics gathered by the timed start-ups: %s\n",
            qPrintable(tablesOrNone(gathered.join(QLatin1Char(' ')))));
        printPhases(runs);
        std::printf("%d start-ups on %s, from process start to the main window shown: median %.0f ms, "
                    "fastest %.0f ms (one password check at today's cost included)\n",
            iterations, qPrintable(describe), median(times), *std::min_element(times.begin(), times.end()));
        return 0;
    } catch (const RadError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
