// The server session's time zone, kept at the workstation's offset, and the server's clock as the
// hospital's wall time.
#include "SqlConnection.h"

#include "Clock.h"
#include "SqlFailures.h"
#include "SqlStatements.h"
#include "Vb.h"

#include <QSqlQuery>
#include <QTimeZone>

namespace {
// The offset from UTC, in seconds east, of the session's time zone at this moment.
int sessionOffset(const QSqlDatabase &db)
{
    const QString sql = QStringLiteral("SELECT CAST(EXTRACT(TIMEZONE FROM clock_timestamp()) AS integer)");
    QSqlQuery q(db);
    SqlStatements::run(q, sql, {});
    return SqlStatements::readAll(q, sql).rows.value(0).value(0).toInt();
}

// Whether the server knows the zone `name` and gives it `offset` from UTC at this moment. Outside a
// transaction only: the server refuses an unknown name as an error.
bool serverZoneAgrees(const QSqlDatabase &db, const QString &name, int offset)
{
    const QString sql = QStringLiteral(
        "SELECT CAST(EXTRACT(EPOCH FROM (now() AT TIME ZONE ?) - (now() AT TIME ZONE 'UTC')) AS integer)");
    try {
        QSqlQuery q(db);
        SqlStatements::run(q, sql, { name });
        return SqlStatements::readAll(q, sql).rows.value(0).value(0).toInt() == offset;
    } catch (const ConnectionLost &) {
        throw;
    } catch (const DbError &) {
        return false;
    }
}

// Sets the session's time zone to `zone` and answers the offset read back; nothing where the server
// refuses it, with its words in `refusal`.
std::optional<int> setSessionZone(const QSqlDatabase &db, const QString &zone, QString &refusal)
{
    try {
        QSqlQuery q(db);
        SqlStatements::run(q, QStringLiteral("SELECT set_config('TimeZone', ?, false)"), { zone });
        return sessionOffset(db);
    } catch (const ConnectionLost &) {
        throw;
    } catch (const DbError &e) {
        refusal = e.description();
        return std::nullopt;
    }
}
} // namespace

void SqlConnection::useTimeZone() const
{
    if (m_engine != Engine::PostgreSQL)
        return;
    m_zoneOffset.reset();
    const int offset = Clock::utcOffset();
    const QString name = QString::fromUtf8(Clock::zoneName());
    // The zone's name keeps the session's summer time in step on its own, but the workstation's
    // name for its zone may be stale or unknown to the server: it is sent only where the server
    // knows it with the clock's present offset. Else, and where the server will not keep a zone it
    // knows as the session's (one it reads with leap seconds, or whose offset has seconds), the
    // offset itself is set, to the second. Inside a transaction, where asking for an unknown name
    // would end it, the offset is set.
    QString refusal;
    std::optional<int> session;
    if (m_depth == 0 && !name.isEmpty() && serverZoneAgrees(database(), name, offset))
        session = setSessionZone(database(), name, refusal);
    if (session != offset)
        session = setSessionZone(database(), QStringLiteral("INTERVAL '%1 seconds'").arg(offset), refusal);
    if (!session) {
        throw DbError(
            QStringLiteral("The database server %1 takes neither this workstation's time zone (%2) nor its "
                           "offset from UTC (%3), so the dates and times it records would not be the "
                           "hospital's: the connection is not used. Ask the administrator to look at the "
                           "server. The server says: %4")
                .arg(m_serverName, name.isEmpty() ? QStringLiteral("unnamed") : name,
                    Clock::offsetText(offset), refusal));
    }
    if (*session != offset) {
        throw DbError(QStringLiteral("The database server %1 keeps this session's clock at %2 while this "
                                     "workstation's clock is at %3, so the dates and times it records would "
                                     "not be the hospital's: the connection is not used. Ask the "
                                     "administrator to look at the server's time zones.")
                          .arg(m_serverName, Clock::offsetText(*session), Clock::offsetText(offset)));
    }
    m_zoneOffset = offset;
    m_zoneLevel = m_depth;
    m_followsClock = true;
    // The clock read before gave the time in the zone the session had.
    m_clockRead = QDateTime();
}

// Before a statement: once the workstation's clock has changed its offset (summer time, a new
// standard offset), a zone set by its name that followed it is kept, and one set by an offset,
// which follows nothing, is set again; so is a setting a rollback undid.
void SqlConnection::followWorkstationClock() const
{
    if (!m_followsClock)
        return;
    const int offset = Clock::utcOffset();
    if (m_zoneOffset == offset)
        return;
    if (m_zoneOffset && sessionOffset(database()) == offset) {
        m_zoneOffset = offset;
        m_clockRead = QDateTime();
        return;
    }
    useTimeZone();
}

namespace {
QDateTime &fixedServerNow()
{
    static QDateTime fixed;
    return fixed;
}

// A wall time of the session's clock, set for the workstation's offset `sessionOffset`, as the
// workstation's local date-time. Until the session follows a change of the workstation's offset,
// its wall time may fall in the hour the workstation's clock skipped, which is no local time: it is
// the same moment on the workstation's clock then.
QDateTime workstationTime(const QDate &date, const QTime &time, int sessionOffset)
{
    const QDateTime local(date, time);
    if (local.isValid() || !date.isValid() || !time.isValid())
        return local;
    return QDateTime(date, time, QTimeZone::utc()).addSecs(-sessionOffset).toLocalTime();
}

QDateTime &fixedServerMoment()
{
    static QDateTime fixed;
    return fixed;
}

int &serverClockRereadMs()
{
    static int ms = SqlConnection::ServerClockRereadMs;
    return ms;
}
} // namespace

void SqlConnection::setFixedServerNow(const QDateTime &value)
{
    fixedServerNow() = value;
}

void SqlConnection::setFixedServerMoment(const QDateTime &moment)
{
    fixedServerMoment() = moment;
}

void SqlConnection::setServerClockReread(int ms)
{
    serverClockRereadMs() = ms;
}

QDateTime SqlConnection::serverNow() const
{
    if (fixedServerNow().isValid())
        return fixedServerNow();
    const bool embedded = m_engine == Engine::SQLite;
    if (fixedServerMoment().isValid()) {
        // The server gives the moment as it gives its own clock: in the session's time zone.
        const QString sql = embedded
            ? QStringLiteral("SELECT datetime(?, 'localtime')")
            : QStringLiteral("SELECT to_char(CAST(? AS timestamp) AT TIME ZONE 'UTC', "
                             "'YYYY-MM-DD HH24:MI:SS')");
        return sessionTime(
            scalar(sql, { fixedServerMoment().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) })
                .toString());
    }
    const QString reading = embedded
        ? QStringLiteral("SELECT datetime('now','localtime')")
        : QStringLiteral("SELECT to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')");
    if (m_depth > 0) {
        // The transaction's time is its first reading's: one reading serves every statement of it.
        if (!m_transactionTime.isValid())
            m_transactionTime = sessionTime(scalar(reading).toString());
        return m_transactionTime;
    }
    if (embedded)
        return Vb::ParseIso(scalar(reading).toString());
    // On the server each reading is a round trip. The time is kept as plain figures (UTC has no
    // summer time to shift them) and advanced from when the answer came, so it never runs ahead
    // of the server's. The reading has no values to plan: it leaves the planning setting as it is.
    try {
        followWorkstationClock();
    } catch (const DbError &) {
        rethrowInWords(QStringLiteral("SET TimeZone"), saving());
    }
    if (!m_clockRead.isValid() || m_sinceClockRead.elapsed() >= serverClockRereadMs()) {
        const QString sql = QStringLiteral("SELECT to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS.MS')");
        if (!isOpen())
            SqlFailures::failClosed(sql, saving());
        QString told;
        try {
            QSqlQuery q(database());
            SqlStatements::run(q, sql, {});
            told = SqlStatements::readAll(q, sql).rows.value(0).value(0).toString();
        } catch (const DbError &) {
            rethrowInWords(sql, saving());
        }
        m_clockRead = QDateTime(QDate::fromString(told.left(10), Qt::ISODate),
            QTime::fromString(told.mid(11), QStringLiteral("HH:mm:ss.zzz")), QTimeZone::utc());
        m_sinceClockRead.start();
    }
    const QDateTime now = m_clockRead.addMSecs(m_sinceClockRead.elapsed());
    const QTime t = now.time();
    return workstationTime(
        now.date(), QTime(t.hour(), t.minute(), t.second()), m_zoneOffset.value_or(Clock::utcOffset()));
}

// A reading of the server's clock ("YYYY-MM-DD HH:MM:SS") as the workstation's local date-time.
QDateTime SqlConnection::sessionTime(const QString &reading) const
{
    if (m_engine != Engine::PostgreSQL)
        return Vb::ParseIso(reading);
    return workstationTime(QDate::fromString(reading.left(10), Qt::ISODate),
        QTime::fromString(reading.mid(11, 8), QStringLiteral("HH:mm:ss")),
        m_zoneOffset.value_or(Clock::utcOffset()));
}

void SqlConnection::readAhead() const
{
    if (m_engine != Engine::PostgreSQL)
        return;
    if (!m_spellings)
        loadSpellings();
    serverNow();
}
