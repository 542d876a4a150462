#include "HospitalDb.h"
#include "RadError.h"
#include "Settings.h"
#include "SqlConnection.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

struct Options {
    QString folder;
    bool demo = false;
    QString passwordVariable;
};

QString demoPassword(const Options &o)
{
    if (o.passwordVariable.isEmpty())
        return {};
    const QString password = qEnvironmentVariable(o.passwordVariable.toLocal8Bit().constData());
    if (password.isEmpty())
        throw RadError(QStringLiteral("The environment variable %1 is not set.").arg(o.passwordVariable));
    return password;
}

void printUsers(const QList<HospitalDb::DemoUser> &users, const Options &o)
{
    QTextStream out(stdout);
    if (users.isEmpty())
        return;
    out << "Demo log-ins:\n";
    for (const HospitalDb::DemoUser &u : users) {
        const QString password =
            o.passwordVariable.isEmpty() ? u.password : QStringLiteral("(from %1)").arg(o.passwordVariable);
        out << QStringLiteral("  %1  %2  %3\n").arg(u.employeeCode, -8).arg(u.role, -14).arg(password);
    }
    out << "The administrator's password also opens the out-patient access password gate.\n";
    if (o.passwordVariable.isEmpty())
        out << "These passwords are shown only now.\n";
}

// A new demo database registers the workstation it was made on, so that its demo users reach
// result entry, charging and previous results there.
void registerWorkstation(const QString &folder)
{
    const QString name = Settings::workstationUserName();
    SqlConnection c = SqlConnection::openEmbedded(folder);
    c.callProc(QStringLiteral("Radiology..Sp_RadioAccess"),
               {QStringLiteral("1"), name, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")});
    QTextStream(stdout) << QStringLiteral("Workstation %1 registered for result entry, charging and previous results.\n")
                               .arg(name);
}

int run(const Options &o)
{
    const QList<HospitalDb::DemoUser> users = HospitalDb::createEmbedded(o.folder, o.demo, demoPassword(o));
    if (!users.isEmpty())
        registerWorkstation(o.folder);
    QTextStream(stdout) << QStringLiteral("Database ready in %1 (schema version %2).\n")
                               .arg(o.folder)
                               .arg(HospitalDb::currentSchemaVersion());
    printUsers(users, o);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hospitaldb-create"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates or upgrades the development hospital database."));
    parser.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Load demo data into a new database."));
    const QCommandLineOption passwordEnv(QStringLiteral("password-env"),
                                         QStringLiteral("Give every demo user the password held in VAR."),
                                         QStringLiteral("VAR"));
    parser.addOption(demo);
    parser.addOption(passwordEnv);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Folder of the embedded database."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const Options options{parser.positionalArguments().constFirst(), parser.isSet(demo), parser.value(passwordEnv)};
    try {
        return run(options);
    } catch (const RadError &e) {
        QTextStream(stderr) << e.description() << '\n';
        return 1;
    }
}
