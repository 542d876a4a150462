// Opening a connection to the shared server: its address, its driver loaded ahead, the log-in
// and the session's first settings.
#include "SqlConnection.h"

#include "FreedMemory.h"
#include "SqlEngine.h"
#include "SqlWait.h"

#include <future>
#include <mutex>

std::optional<SqlConnection::ServerSettings> SqlConnection::ServerSettings::fromAddress(
    const QString &address)
{
    const QString text = address.trimmed();
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    ServerSettings s;
    s.database = text.mid(slash + 1);
    QString host = text.left(slash);
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0 && host.indexOf(QLatin1Char(']'), colon) < 0) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (!ok || port <= 0 || port > 65535)
            return std::nullopt;
        s.port = port;
        host = host.left(colon);
    }
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2); // an IPv6 address
    s.host = host;
    if (s.database.isEmpty())
        return std::nullopt;
    return s;
}

QString SqlConnection::ServerSettings::address() const
{
    const QString h = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return QStringLiteral("%1:%2/%3").arg(h).arg(port).arg(database);
}

namespace {
const QString ServerDriver = QStringLiteral("QPSQL");

// The server driver's loading begun ahead, on the main thread's behalf.
std::future<void> &serverDriverLoad()
{
    static std::future<void> load;
    return load;
}
} // namespace

namespace {
// A server that did not answer the log-in at all is named in the program's words, not libpq's
// ("connection to server on socket … failed"); one that answered and refused it (a password, a
// database) has said why itself. Asked of the server again, briefly: the driver's refusal tells
// neither apart by a code.
void refuseUnreachable(const SqlConnection::ServerSettings &s)
{
    using Ping = int (*)(const char *const *, const char *const *, int);
    static const auto ping = SqlEngine::loadedFunction<Ping>("libpq.so.5", "PQpingParams");
    if (!ping)
        return;
    enum { Answers, Refuses, NoAnswer };
    const QByteArray host = s.host.toUtf8();
    const QByteArray port = QByteArray::number(s.port);
    const QByteArray database = s.database.toUtf8();
    const char *const keywords[] = { "host", "port", "dbname", "connect_timeout", nullptr };
    const char *const values[] = { host.constData(), port.constData(), database.constData(), "3", nullptr };
    const int answer = ping(keywords, values, 0);
    const QString server
        = QStringLiteral("%1:%2").arg(s.host.isEmpty() ? QStringLiteral("localhost") : s.host).arg(s.port);
    if (answer == NoAnswer)
        throw DbError(QStringLiteral("The database server %1 cannot be reached: it is not running, or the "
                                     "network to it is down. Start the server (or ask the administrator "
                                     "to), then log in again.")
                          .arg(server));
    if (answer == Refuses)
        throw DbError(
            QStringLiteral("The database server %1 takes no log-in now: it is starting, stopping or "
                           "recovering after a failure. Try again in a moment; if this comes back, "
                           "ask the administrator to look at the server.")
                .arg(server));
}
} // namespace

void SqlConnection::loadServerDriverAhead()
{
    static std::once_flag once;
    std::call_once(once, [] {
        serverDriverLoad() = std::async(std::launch::async, [] {
            if (!QSqlDatabase::isDriverAvailable(ServerDriver))
                return;
            // The plugin stays loaded for the program once a connection has used it.
            const QString name = QStringLiteral("ris_server_driver_loaded_ahead");
            QSqlDatabase::addDatabase(ServerDriver, name);
            QSqlDatabase::removeDatabase(name);
        });
    });
}

SqlConnection SqlConnection::openServer(const ServerSettings &s)
{
    if (serverDriverLoad().valid())
        serverDriverLoad().wait();
    // The driver's results and their values are such memory too.
    FreedMemory::keep();
    SqlConnection c;
    c.m_engine = Engine::PostgreSQL;
    c.m_name = newConnectionName();
    c.m_serverName = s.host.isEmpty() ? QStringLiteral("localhost") : s.host;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(ServerDriver, c.m_name);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setDatabaseName(s.database);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=15;application_name=RadiologyIS"));
    }
    try {
        c.open();
    } catch (const DbError &) {
        refuseUnreachable(s);
        throw;
    }
    // The driver keeps the password only to open again; nothing here opens again.
    c.database().setPassword(QString());
    c.control(QStringLiteral("SET client_min_messages = warning"));
    c.control(QStringLiteral("SET lock_timeout = %1").arg(SqlWait::LockSliceMs));
    c.m_planning = Planning::Session;
    c.useTimeZone();
    return c;
}
