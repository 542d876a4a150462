/*
 * Creates or upgrades the hospital database from the command line, in an embedded folder or on a
 * PostgreSQL server, or prints the schema of a throwaway one as SQL. main turns the arguments into
 * one Options value, and run reads the demo password, opens the connection, creates the schema and
 * reports the result. When the creation hands back new demo users, run also loads the demo day,
 * registers this workstation and lists the log-ins. Failures travel up as RadError and end with
 * exit code 1, while wrong usage ends with 2 through the help text.
 */
#include "DemoRoads.h"
#include "HospitalDb.h"
#include "RadError.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "SqlEngine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <optional>

namespace {

// The target of one run: either server is set or folder is, and main refuses a command line that
// gives both or neither. passwordVariable holds the name of an environment variable, not the
// password itself.
struct Options
{
    QString folder; // the embedded database, or
    std::optional<SqlConnection::ServerSettings> server; // a database on a PostgreSQL server
    bool demo = false;
    QString passwordVariable;
};

QString fromEnvironment(const QString &variable)
{
    // An unset variable and one set to nothing both come back empty, so both are refused: an empty
    // password cannot be given this way.
    const QString value = qEnvironmentVariable(variable.toLocal8Bit().constData());
    if (value.isEmpty())
        throw RadError(QStringLiteral("The environment variable %1 is not set.").arg(variable));
    return value;
}

QString demoPassword(const Options &o)
{
    // Empty means that no common password was asked for; printUsers then shows the password each
    // user came back with.
    return o.passwordVariable.isEmpty() ? QString() : fromEnvironment(o.passwordVariable);
}

QString where(const Options &o)
{
    // Names the address and the user only, so the server password does not reach the output.
    return o.server ? QStringLiteral("%1 as %2").arg(o.server->address(), o.server->user) : o.folder;
}

SqlConnection open(const Options &o)
{
    return o.server ? SqlConnection::openServer(*o.server)
                    : SqlConnection::openEmbedded(o.folder, SqlConnection::Missing::Create);
}

void printUsers(const QList<HospitalDb::DemoUser> &users, const Options &o)
{
    QTextStream out(stdout);
    // An empty list means that no demo users were made in this run, so not even the heading is
    // printed.
    if (users.isEmpty())
        return;
    out << "Demo log-ins:\n";
    for (const HospitalDb::DemoUser &u : users) {
        // With a common password the list names the variable it came from, so the password itself
        // stays off the terminal.
        const QString password
            = o.passwordVariable.isEmpty() ? u.password : QStringLiteral("(from %1)").arg(o.passwordVariable);
        // The negative widths pad on the right, which lines the columns up: a code of 5 characters
        // gets 3 blanks to fill its 8. A longer code is not cut.
        out << QStringLiteral("  %1  %2  %3\n").arg(u.employeeCode, -8).arg(u.role, -14).arg(password);
    }
    out << "The administrator's password also opens the out-patient access password gate.\n";
    if (o.passwordVariable.isEmpty())
        out << "These passwords are shown only now.\n";
}

// A new demo database registers the workstation it was made on, so that its demo users reach
// result entry, charging and previous results there.
void registerWorkstation(const SqlConnection &c)
{
    const QString name = Settings::workstationUserName();
    c.callProc(QStringLiteral("Radiology..Sp_RadioAccess"),
        { QStringLiteral("1"), name, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1") });
    QTextStream(stdout) << QStringLiteral(
        "Workstation %1 registered for result entry, charging and previous results.\n")
                               .arg(name);
}

int run(const Options &o)
{
    // Read before the folder is made or a connection opened, so that a missing variable stops the
    // run with nothing created.
    const QString password = demoPassword(o);
    // Only the embedded database has a folder to prepare; with a server this step is skipped by
    // the first half of the test.
    if (!o.server && !SqlConnection::makePrivateFolder(o.folder))
        throw RadError(QStringLiteral("Cannot create the database folder %1.").arg(o.folder));
    const SqlConnection c = open(o);
    const QList<HospitalDb::DemoUser> users = HospitalDb::create(c, o.demo, password);
    // A new demo database only: an existing one keeps the requests it has.
    if (!users.isEmpty()) {
        HospitalDb::loadDemoDay(c);
        registerWorkstation(c);
    }
    QTextStream(stdout) << QStringLiteral("Database ready in %1 (schema version %2).\n")
                               .arg(where(o))
                               .arg(HospitalDb::currentSchemaVersion());
    printUsers(users, o);
    return 0;
}

// The schema of a new embedded database as SQL text, for the checked-in copy.
int printSchema()
{
    // The folder is declared before the connection on purpose: locals are destroyed in reverse
    // order, so the connection goes first and the folder is removed after it.
    const QTemporaryDir dir;
    if (!dir.isValid())
        throw RadError(QStringLiteral("Cannot create a temporary folder."));
    const SqlConnection c = SqlConnection::openEmbedded(dir.path(), SqlConnection::Missing::Create);
    // Made without demo data, and the returned users are not looked at.
    HospitalDb::create(c, false);
    QTextStream(stdout) << HospitalDb::schemaSql(c);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    SqlEngine::configureAtStart();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hospitaldb-create"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Creates or upgrades the development hospital database: the embedded one in a folder, or the "
        "nine schemas in an existing database of a PostgreSQL server. Run on an existing database it "
        "upgrades the schema and keeps the data."));
    parser.addHelpOption();
    const QCommandLineOption demo(
        QStringLiteral("demo"), QStringLiteral("Load demo data into a new database."));
    const QCommandLineOption passwordEnv(QStringLiteral("password-env"),
        QStringLiteral("Give every demo user the password held in VAR; ./run.sh passes "
                       "RIS_DEMO_PASSWORD here when that is set. Without it each demo user gets a "
                       "password of its own, printed only once."),
        QStringLiteral("VAR"));
    const QCommandLineOption server(QStringLiteral("server"),
        QStringLiteral("A PostgreSQL database instead of a folder: host[:port]/database "
                       "(the host may be the folder of a Unix socket)."),
        QStringLiteral("address"));
    const QCommandLineOption user(
        QStringLiteral("user"), QStringLiteral("The database user on the server."), QStringLiteral("name"));
    const QCommandLineOption serverPasswordEnv(QStringLiteral("server-password-env"),
        QStringLiteral("The database user's password is held in VAR (none "
                       "when the server does not ask for one)."),
        QStringLiteral("VAR"));
    const QCommandLineOption schemaSql(QStringLiteral("schema-sql"),
        QStringLiteral("Print the schema of a new embedded database as SQL text and create nothing."));
    parser.addOptions({ demo, passwordEnv, server, user, serverPasswordEnv, schemaSql });
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Folder of the embedded database."),
        QStringLiteral("[folder]"));
    // Handles the help option and unknown options itself by ending the process, so the code below
    // sees only options that were declared.
    parser.process(app);

    Options options;
    options.demo = parser.isSet(demo);
    options.passwordVariable = parser.value(passwordEnv);
    try {
        // Checked first because this mode needs no target: a folder or a server given with it is a
        // usage error, and the remaining options have no effect on what it prints.
        if (parser.isSet(schemaSql)) {
            if (!parser.positionalArguments().isEmpty() || parser.isSet(server))
                parser.showHelp(2);
            return printSchema();
        }
        if (parser.isSet(server)) {
            options.server = SqlConnection::ServerSettings::fromAddress(parser.value(server));
            // showHelp ends the process and does not return, so an address that could not be read
            // never reaches the dereference of options.server below.
            if (!options.server || !parser.positionalArguments().isEmpty())
                parser.showHelp(2);
            options.server->user = parser.value(user);
            // The option carries the name of a variable, which keeps the password out of the
            // command line and the shell's history.
            if (parser.isSet(serverPasswordEnv))
                options.server->password = fromEnvironment(parser.value(serverPasswordEnv));
        } else {
            // Exactly one folder is needed, and the two server log-in options are refused here
            // since they would have no effect without a server.
            if (parser.positionalArguments().size() != 1 || parser.isSet(user)
                || parser.isSet(serverPasswordEnv))
                parser.showHelp(2);
            options.folder = parser.positionalArguments().constFirst();
        }
        return run(options);
    } catch (const RadError &e) {
        QTextStream(stderr) << e.description() << '\n';
        return 1;
    }
}
