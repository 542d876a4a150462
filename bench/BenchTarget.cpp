/*
 * Turns a benchmark tool's command line into one database, then opens that database or makes the
 * program itself log in to it. A tool registers the options, parses its command line and calls
 * fromParser; from the result it takes a connection with open(), or calls pointProgramAt() before
 * the program's own log-in. Whether m_server holds a value decides the branch in describe, open
 * and pointProgramAt; fromParser sets either it or m_folder, never both.
 */
#include "BenchTarget.h"

#include "RadError.h"
#include "Settings.h"

#include <QCommandLineParser>
#include <QDir>

void BenchTarget::addOptions(QCommandLineParser &parser)
{
    parser.addOption({ QStringLiteral("server"),
        QStringLiteral("A PostgreSQL database instead of a folder: host[:port]/database (the host may be "
                       "the folder of a Unix socket)."),
        QStringLiteral("address") });
    parser.addOption({ QStringLiteral("user"), QStringLiteral("The database user on the server."),
        QStringLiteral("name") });
    parser.addOption({ QStringLiteral("server-password-env"),
        QStringLiteral("The database user's password is held in VAR (none when the server does not ask "
                       "for one)."),
        QStringLiteral("VAR") });
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Folder of the embedded database."),
        QStringLiteral("[folder]"));
}

BenchTarget BenchTarget::fromParser(const QCommandLineParser &parser)
{
    return fromParser(parser, parser.positionalArguments());
}

BenchTarget BenchTarget::fromParser(const QCommandLineParser &parser, const QStringList &folders)
{
    BenchTarget t;
    if (parser.isSet(QStringLiteral("server"))) {
        if (!folders.isEmpty())
            throw RadError(QStringLiteral("Name either a folder or --server, not both."));
        t.m_server = SqlConnection::ServerSettings::fromAddress(parser.value(QStringLiteral("server")));
        if (!t.m_server)
            throw RadError(QStringLiteral("--server takes host[:port]/database."));
        t.m_server->user = parser.value(QStringLiteral("user"));
        t.m_passwordVariable = parser.value(QStringLiteral("server-password-env"));
        if (!t.m_passwordVariable.isEmpty()) {
            t.m_server->passwordVariable = t.m_passwordVariable;
            // An unset variable and one set to nothing both give an empty password here and are
            // refused, so for a server that asks for no password the option has to be left out.
            t.m_server->password = qEnvironmentVariable(t.m_passwordVariable.toLocal8Bit().constData());
            if (t.m_server->password.isEmpty())
                throw RadError(
                    QStringLiteral("The environment variable %1 is not set.").arg(t.m_passwordVariable));
        }
        return t;
    }
    if (folders.size() != 1)
        throw RadError(
            QStringLiteral("Name the folder of the embedded database, or a server with --server."));
    // Reached only without --server, where these two options would otherwise be dropped without a
    // word.
    if (parser.isSet(QStringLiteral("user")) || parser.isSet(QStringLiteral("server-password-env")))
        throw RadError(QStringLiteral("--user and --server-password-env go with --server."));
    // Made absolute now, so that a later change of the working directory cannot move the database.
    t.m_folder = QDir(folders.constFirst()).absolutePath();
    return t;
}

QString BenchTarget::describe() const
{
    return m_server ? QStringLiteral("PostgreSQL %1 as %2").arg(m_server->address(), m_server->user)
                    : QStringLiteral("SQLite %1").arg(m_folder);
}

SqlConnection BenchTarget::open() const
{
    if (m_server)
        return SqlConnection::openServer(*m_server);
    // mkpath also succeeds for a folder that already exists, so the same target can be opened
    // again.
    if (!QDir().mkpath(m_folder))
        throw RadError(QStringLiteral("Cannot create the database folder %1.").arg(m_folder));
    return SqlConnection::openEmbedded(m_folder, SqlConnection::Missing::Create);
}

void BenchTarget::pointProgramAt()
{
    // A second call destroys the earlier temporary folder with the settings in it. The store
    // folder must be set before the first SaveSetting below, which would otherwise write to the
    // settings in force until then.
    m_settings.emplace();
    Settings::setStoreFolder(QDir(m_settings->path()).filePath(QStringLiteral("settings")));
    Settings::setProgramFolder(m_settings->path());
    const QString app = QStringLiteral("KORVANRADIOLOGY");
    const QString section = QStringLiteral("DATABASE");
    if (!m_server) {
        qputenv("RIS_DATABASE_FOLDER", m_folder.toLocal8Bit());
        Settings::SaveSetting(app, section, QStringLiteral("Folder"), m_folder);
        return;
    }
    // An inherited value would still name a folder while the settings name a server.
    qunsetenv("RIS_DATABASE_FOLDER");
    Settings::SaveSetting(app, section, QStringLiteral("Engine"), QStringLiteral("server"));
    Settings::SaveSetting(app, section, QStringLiteral("Host"), m_server->host);
    Settings::SaveSetting(app, section, QStringLiteral("Port"), QString::number(m_server->port));
    Settings::SaveSetting(app, section, QStringLiteral("Name"), m_server->database);
    Settings::SaveSetting(app, section, QStringLiteral("User"), m_server->user);
    // Only the variable's name is stored; the password itself is not written to the settings.
    Settings::SaveSetting(app, section, QStringLiteral("PasswordEnv"), m_passwordVariable);
}
