// The engine's failures told in the program's words: a lost connection, another program's lock,
// a time-out and the refusals a user can act on, each as a save or a read meets it.
#include "SqlFailures.h"

#include "BusyCursor.h"
#include "SaveRefusal.h"

#include <QFile>
#include <QSqlError>

#include <unistd.h>

namespace SqlFailures {

namespace {

const QString &nulRefused()
{
    static const QString text = QStringLiteral(
        "The text holds a null character (character code 0), which the database cannot store. Remove it "
        "and try again.");
    return text;
}

// Whether the server's connection is broken. The server closes it without a word after an immediate
// shutdown or a crash of another server process (which resets every session): the driver reports
// that as a plain failure of the statement, with no SQL state, and libpq finds the connection
// broken only once it reads from it again, which it does here without waiting.
bool serverConnectionBroken(const QSqlDatabase &db)
{
    using Status = int (*)(const void *);
    using ConsumeInput = int (*)(void *);
    static const auto status = SqlEngine::loadedFunction<Status>("libpq.so.5", "PQstatus");
    static const auto consumeInput = SqlEngine::loadedFunction<ConsumeInput>("libpq.so.5", "PQconsumeInput");
    constexpr int ConnectionBad = 1;
    void *connection = SqlEngine::driverHandle(db, "pg_conn*");
    if (!connection || !status || !consumeInput)
        return false;
    return status(connection) == ConnectionBad
        || (consumeInput(connection) == 0 && status(connection) == ConnectionBad);
}

// The server's states of a connection it ended: a connection failure (class 08), or a shutdown or
// an administrator's termination (57P01 to 57P03).
bool connectionEnded(const QString &state)
{
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
        || state == QLatin1String("57P02") || state == QLatin1String("57P03");
}

// What a save or a read that met a refusal is told of what became of it.
QString nothingDone(bool saving)
{
    return saving ? SaveRefusal::nothingOfTheSaveWritten() : QStringLiteral("nothing was read");
}

QString busyWords(bool saving)
{
    return QStringLiteral("Another program on this database is busy, and %1 waited for it in vain: %2. "
                          "Try again in a moment.")
        .arg(saving ? QStringLiteral("this save") : QStringLiteral("this program"), nothingDone(saving));
}

QString timedOutWords(const QString &server, bool saving)
{
    return QStringLiteral(
        "The database on the server %1 stopped this %2 before it ended, as it ran longer than "
        "a statement may run there (or the administrator stopped it): %3. Try again; if this "
        "comes back, tell the administrator.")
        .arg(server, saving ? QStringLiteral("save") : QStringLiteral("read"), nothingDone(saving));
}

} // namespace

// PostgreSQL refuses a text holding U+0000 and SQLite would keep it: neither engine is given one.
void refuseNul(const QVariantList &binds, const QString &sql)
{
    for (const QVariant &v : binds) {
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
            throw DbError(nulRefused(), sql);
    }
}

[[noreturn]] void fail(const QSqlError &e, const QString &sql, SqlConnection::Engine engine)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    const QString state = e.nativeErrorCode();
    if (engine == SqlConnection::Engine::SQLite) {
        // The driver gives the engine's extended result codes; a failure of the driver's own has none.
        bool coded = false;
        const int code = state.toInt(&coded);
        if (!coded || code <= 0)
            throw DbError(text, sql);
        const SqlEngine::Refusal refusal = SqlEngine::refusalOf(code, text);
        if (refusal == SqlEngine::Refusal::Busy)
            throw EngineBusy(text, sql);
        throw EngineRefusal(refusal, text, sql);
    }
    if (state == QLatin1String("40001") || state == QLatin1String("40P01"))
        throw EngineBusy(text, sql);
    if (state == QLatin1String("55P03"))
        throw LockTimedOut(text, sql);
    if (state == QLatin1String("57014"))
        throw EngineTimedOut(text, sql);
    if (connectionEnded(state))
        failClosed(sql);
    if (state == QLatin1String("53100"))
        throw EngineRefusal(SqlEngine::Refusal::DiskFull, text, sql);
    if (state == QLatin1String("42703") || state == QLatin1String("42P01"))
        throw EngineRefusal(SqlEngine::Refusal::SchemaChanged, text, sql);
    throw DbError(text, sql);
}

// A save is told that it wrote nothing; a read (a search, a list, a report) that nothing was read.
[[noreturn]] void failClosed(const QString &sql, bool saving)
{
    throw ConnectionLost(
        QStringLiteral("The connection to the database was lost, and %1. Log Off and log in "
                       "again to reconnect.")
            .arg(saving ? SaveRefusal::unfinishedSaveWroteNothing() : QStringLiteral("nothing was read")),
        sql);
}

// The server may have committed before the connection ended: only the record can tell.
[[noreturn]] void failLostAtCommit(const QString &sql)
{
    throw ConnectionLost(
        QStringLiteral("The connection to the database was lost as the save was being "
                       "completed, so %1. Log Off and log in again to reconnect, and look at "
                       "the record before saving it again.")
            .arg(SaveRefusal::mayOrMayNotHaveBeenWritten()),
        sql);
}

// Called while a statement's failure is handled: one that ended because the connection did says
// so, in the words of a save or of a read, and leaves the connection closed, so that every
// statement after it says the same; any other goes on as it was thrown.
[[noreturn]] void rethrowUnlessLost(QSqlDatabase db, const QString &sql, bool saving)
{
    try {
        throw;
    } catch (const ConnectionLost &) {
        db.close();
        failClosed(sql, saving);
    } catch (const DbError &) {
        if (!db.isOpen())
            failClosed(sql, saving);
        if (serverConnectionBroken(db)) {
            db.close();
            failClosed(sql, saving);
        }
        throw;
    }
}

// The window that shows a wait handles the program's events meanwhile (its painting, the screen's
// connection): work that those events start must not reach the connection whose statement waits.
void refuseWhileShowingWait(const QString &sql, bool saving)
{
    if (BusyCursor::handlingEventsOfWait())
        throw DatabaseBusy(busyWords(saving), sql);
}

[[noreturn]] void failEnded(const QString &sql)
{
    throw DbError(QStringLiteral("The transaction was ended by a statement that failed before."), sql);
}

[[noreturn]] void failReadOnly(const QString &sql)
{
    throw DbError(QStringLiteral("attempt to write a readonly database"), sql);
}

} // namespace SqlFailures

void SqlConnection::rethrowInWords(const QString &sql, bool saving) const
{
    try {
        SqlFailures::rethrowUnlessLost(database(), sql, saving);
    } catch (const SqlFailures::EngineBusy &) {
        throw SqlFailures::LostRace(SqlFailures::busyWords(saving), sql);
    } catch (const SqlFailures::EngineTimedOut &) {
        throw DbError(SqlFailures::timedOutWords(m_serverName, saving), sql);
    } catch (const SqlFailures::EngineRefusal &e) {
        SqlEngine::Place place;
        if (m_engine == Engine::PostgreSQL) {
            place.server = m_serverName;
        } else {
            place.folder = m_serverName.mid(m_serverName.indexOf(QLatin1Char(' ')) + 1);
            place.folderWritable = ::access(QFile::encodeName(place.folder).constData(), W_OK) == 0;
            for (const OpenedFile &f : m_files) {
                if (::access(f.path.constData(), W_OK) != 0) {
                    place.unwritableFile = QFile::decodeName(f.path);
                    break;
                }
            }
        }
        throw DbError(
            SqlEngine::told(e.refusal, e.description(), place, SqlFailures::nothingDone(saving)), sql);
    }
}
