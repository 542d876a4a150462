// Times the start-up sequence, from creating the main window to the window ready to show: on
// the demo database, or on a database named as bench_generate names it (logging in as ADMIN01
// with the password held in --password-env).
//   bench_startup [iterations]
//   bench_startup [iterations] --password-env VAR <folder>
//   bench_startup [iterations] --password-env VAR --server host[:port]/db --user U [--server-password-env
//   VAR]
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

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <memory>

namespace {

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

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the start-up to the main window."));
    parser.addHelpOption();
    const QCommandLineOption passwordEnv(QStringLiteral("password-env"),
        QStringLiteral("ADMIN01's password is held in VAR (with a database named)."), QStringLiteral("VAR"));
    parser.addOption(passwordEnv);
    BenchTarget::addOptions(parser);
    parser.process(app);

    QStringList positional = parser.positionalArguments();
    int iterations = 20;
    bool isNumber = false;
    if (!positional.isEmpty() && positional.constFirst().toInt(&isNumber) > 0 && isNumber)
        iterations = positional.takeFirst().toInt();

    std::unique_ptr<TestDb> demo;
    std::unique_ptr<BenchTarget> target;
    try {
        if (positional.isEmpty() && !parser.isSet(QStringLiteral("server"))) {
            demo = std::make_unique<TestDb>();
            demo->answerLogIn(QStringLiteral("ADMIN01"));
        } else {
            target = std::make_unique<BenchTarget>(BenchTarget::fromParser(parser, positional));
            const QString password
                = qEnvironmentVariable(parser.value(passwordEnv).toLocal8Bit().constData());
            if (password.isEmpty())
                throw RadError(QStringLiteral(
                    "Give ADMIN01's password in an environment variable: --password-env VAR."));
            HospitalDb::registerProcedures();
            target->pointProgramAt();
            copyAgents();
            answerLogIn(QStringLiteral("ADMIN01"), password);
        }
    } catch (const RadError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }

    const quint64 checksBefore = Passwords::verifications();
    QElapsedTimer total;
    total.start();
    for (int i = 0; i < iterations; ++i) {
        frmMain main;
        main.Form_Load();
        if (main.ended()) {
            std::fprintf(stderr, "start-up ended early\n");
            resetGlobals();
            return 1;
        }
    }
    const double each = double(total.elapsed()) / iterations;
    const double checks = double(Passwords::verifications() - checksBefore) / iterations;
    // The log-in's password check costs what the hash's parameters make it cost on purpose (a
    // guessed password costs an attacker as much); it is timed apart from the rest of the start-up.
    const QString stored = target && G().gCurrentUser
        ? G().gCurrentUser->SQLConnection()
              .scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD.tbUserAccount WHERE EmployeeID = ?"),
                  { QStringLiteral("ADMIN01") })
              .toString()
        : QString();
    QElapsedTimer check;
    check.start();
    Passwords::verify(stored.isEmpty() ? Passwords::decoyHash() : stored, QStringLiteral("not the password"));
    const double checkMs = double(check.nsecsElapsed()) / 1e6;
    // The current user's connection closes before the database driver goes with the application.
    resetGlobals();
    std::printf("%d start-ups on %s, %.2f ms each: %.1f password checks of %.1f ms (the hash's deliberate "
                "cost), %.2f ms the rest\n",
        iterations, target ? qPrintable(target->describe()) : "the demo database", each, checks, checkMs,
        each - checks * checkMs);
    return 0;
}
