// Times the start-up as a user meets it: from the program's process starting to its main window
// shown, the log-in answered at once as ADMIN01 (the time a person takes to type is left out).
// Every start-up is a process of its own, started as the program is (windows registered, main
// window shown); the first is not timed. On the demo database, or on a database named as
// bench_generate names it, with ADMIN01's password held in --password-env:
//   bench_startup [iterations]
//   bench_startup [iterations] --password-env VAR <folder>
//   bench_startup [iterations] --password-env VAR --server host[:port]/db --user U [--server-password-env
//   VAR]
#include "AppWindows.h"
#include "Application.h"
#include "BenchTarget.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "HospitalDb.h"
#include "LoginDialog.h"
#include "Passwords.h"
#include "RadError.h"
#include "Settings.h"
#include "TestDb.h"
#include "Ui.h"
#include "frmMain.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const char *const kPasswordVariable = "RIS_BENCH_STARTUP_PASSWORD";
const QString kReady = QStringLiteral("main window shown");

// The log-in dialog answered with the employee's code and password, as a user would.
void answerLogIn(const QString &employeeCode, const QString &password)
{
    Ui::setModalResponder([employeeCode, password](QDialog *dialog) {
        auto *login = qobject_cast<LoginDialog *>(dialog);
        if (!login)
            return int(QDialog::Rejected);
        login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(employeeCode);
        login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
        login->cmdOK_Click();
        return login->result();
    });
}

void copyAgents()
{
    const QDir agents(QStringLiteral(RIS_SOURCE_DIR "/resources/agent"));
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
    BenchTarget target = BenchTarget::fromParser(parser);
    target.pointProgramAt();
    copyAgents();
    answerLogIn(QStringLiteral("ADMIN01"), qEnvironmentVariable(kPasswordVariable));
    int code = 0;
    {
        frmMain main;
        main.Form_Load();
        if (main.ended()) {
            std::fprintf(stderr, "start-up ended early\n");
            code = 1;
        } else {
            main.show();
            QApplication::processEvents();
            std::printf("%s\n", qPrintable(kReady));
            std::fflush(stdout);
        }
    }
    resetGlobals();
    return code;
}

// Milliseconds from starting a process of this program until it reports its main window shown.
double timeOneStartUp(const QStringList &arguments)
{
    QProcess process;
    QElapsedTimer t;
    t.start();
    process.start(QCoreApplication::applicationFilePath(), arguments);
    QByteArray output;
    while (!output.contains(kReady.toUtf8()) && process.waitForReadyRead(60000))
        output += process.readAllStandardOutput();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    process.waitForFinished(60000);
    if (!output.contains(kReady.toUtf8()) || process.exitCode() != 0)
        throw RadError(QStringLiteral("A start-up failed: %1")
                           .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    return ms;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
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
        timeOneStartUp(arguments);
        QList<double> times;
        for (int i = 0; i < iterations; ++i)
            times << timeOneStartUp(arguments);
        std::printf("%d start-ups on %s, from process start to the main window shown: median %.0f ms, "
                    "fastest %.0f ms (one password check at today's cost included)\n",
            iterations, qPrintable(describe), median(times), *std::min_element(times.begin(), times.end()));
        return 0;
    } catch (const RadError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
}
