#include "SqlConnection.h"

#include "BusyCursor.h"
#include "Clock.h"
#include "FreedMemory.h"
#include "PrivateFiles.h"
#include "ProcRegistry.h"
#include "RadError.h"
#include "SaveRefusal.h"
#include "SqlEngine.h"
#include "SqlText.h"
#include "Vb.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <QTimeZone>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <future>
#include <iterator>
#include <mutex>

#include <sqlite3.h>
#include <unistd.h>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// The server ended the transaction because another one changed what it read (PostgreSQL's
// serialization failure or deadlock), or SQLite found the database locked by another program:
// the whole transaction may run again.
class LostRace : public DatabaseBusy
{
public:
    using DatabaseBusy::DatabaseBusy;
};

// The loss as the engine said it, before the statement that met it tells it in the program's words.
class EngineBusy : public LostRace
{
public:
    using LostRace::LostRace;
};

// The server's session waited one slice for another session's lock (55P03): a turn lost like a race,
// which a unit of work runs again, and a statement outside one runs again, while the budget lasts.
class LockTimedOut : public EngineBusy
{
public:
    using EngineBusy::EngineBusy;
};

// The server stopped a statement at the statement time-out, or its administrator stopped it (57014):
// a long report or save of the program's own, told as such, not as another program's wait.
class EngineTimedOut : public DbError
{
public:
    using DbError::DbError;
};

// What the engine refused for a reason the user can act on, as the engine said it, before the
// statement that met it tells it in the program's words.
class EngineRefusal : public DbError
{
public:
    EngineRefusal(SqlEngine::Refusal refusal, const QString &text, const QString &sql)
        : DbError(text, sql)
        , refusal(refusal)
    {
    }
    SqlEngine::Refusal refusal;
};

std::atomic<int> &lockWaitMs()
{
    static std::atomic<int> ms = SqlConnection::LockWaitMs;
    return ms;
}

// On the server a statement waits for another session's lock (a row another workstation's open
// transaction changed or holds) at most this long at a time: the session's lock_timeout. The action
// then runs again while its budget lasts, with the waiting line painted between the runs, as the
// embedded engine's wait paints it.
constexpr int LockSliceMs = 500;
// The longest pause between two runs; the winner of a race usually finishes within milliseconds.
constexpr int LongestPauseMs = 40;
// How long SQLite waits for a lock before it reports the database locked, until the connection's
// own wait (waitForLock) takes over.
constexpr int BusyTimeoutMs = SqlConnection::LockWaitMs;
// Statements known per connection, most of them kept prepared.
constexpr qsizetype PreparedKept = 400;
// The nested levels whose transaction control is prepared ahead of a save: its procedures run one
// level down, and their own checks one more.
constexpr int LevelsPreparedAhead = 2;

QString savepoint(int level)
{
    return QStringLiteral("SAVEPOINT ris_%1").arg(level);
}

QString releaseSavepoint(int level)
{
    return QStringLiteral("RELEASE SAVEPOINT ris_%1").arg(level);
}

QString rollbackToSavepoint(int level)
{
    return QStringLiteral("ROLLBACK TO SAVEPOINT ris_%1").arg(level);
}

const QString &nulRefused()
{
    static const QString text = QStringLiteral(
        "The text holds a null character (character code 0), which the database cannot store. Remove it "
        "and try again.");
    return text;
}

// PostgreSQL refuses a text holding U+0000 and SQLite would keep it: neither engine is given one.
void refuseNul(const QVariantList &binds, const QString &sql)
{
    for (const QVariant &v : binds) {
        if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
            throw DbError(nulRefused(), sql);
    }
}

QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("ris-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

[[noreturn]] void failClosed(const QString &sql, bool saving = false);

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

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    return *static_cast<sqlite3 *const *>(db.driver()->handle().data());
}

SqlConnection::Engine engineOf(const QSqlQuery &q)
{
    return q.driver()->dbmsType() == QSqlDriver::PostgreSQL ? SqlConnection::Engine::PostgreSQL
                                                            : SqlConnection::Engine::SQLite;
}

// The wait of one action for other programs: every wait of a unit of work, for a lock or in runs
// again after it lost its turn, counts against one budget (lockWaitMs()) from the moment it first
// waited; a statement outside such a unit has a budget of its own. A thread waits for one action
// at a time.
struct LockWait
{
    int units = 0; // units of work running on the thread, nested ones too
    QElapsedTimer clock; // since the action first waited
    qint64 before = 0; // how long it had waited when the clock started
};
thread_local LockWait t_lockWait;
thread_local bool t_lockNoWait = false;
// A unit of work that asked for a shorter wait than every other action's (0: none asked).
thread_local int t_unitLockWaitMs = 0;

// How long the action waiting now may wait for other programs in all.
qint64 lockBudgetMs()
{
    const int all = lockWaitMs();
    return t_unitLockWaitMs > 0 ? qMin(all, t_unitLockWaitMs) : all;
}
constexpr int ShowLockWaitAfterMs = 300;

// How long the action has waited so far; `newWait` starts a statement's own clock outside a unit.
qint64 lockWaited(bool newWait)
{
    if (!t_lockWait.clock.isValid() || (newWait && t_lockWait.units == 0)) {
        t_lockWait.clock.start();
        t_lockWait.before = 0;
    }
    return t_lockWait.clock.elapsed() + t_lockWait.before;
}

// A statement on the server met another session's lock after it waited a slice for it: the action's
// wait counts from the slice's start. `newWait`: the statement's first slice.
qint64 lockSliceWaited(bool newWait)
{
    if (!t_lockWait.clock.isValid() || (newWait && t_lockWait.units == 0)) {
        t_lockWait.clock.start();
        t_lockWait.before = LockSliceMs;
    }
    return lockWaited(false);
}

// A unit of work, from its start to its end however it ends: the first one's end ends the action.
class LockWaitUnit
{
public:
    LockWaitUnit()
    {
        if (t_lockWait.units++ == 0)
            t_lockWait.clock.invalidate();
    }
    ~LockWaitUnit()
    {
        if (--t_lockWait.units == 0)
            t_lockWait.clock.invalidate();
    }
    LockWaitUnit(const LockWaitUnit &) = delete;
    LockWaitUnit &operator=(const LockWaitUnit &) = delete;
};

// Once it has waited past a moment, the window shows that it waits.
void showLockWait(qint64 waited)
{
    if (waited >= ShowLockWaitAfterMs)
        BusyCursor::showDatabaseWait(waited, lockWaitMs());
}

// The embedded engine's wait for another program's lock, in place of its own: it gives up once the
// action has waited lockWaitMs() in all (at once for a transaction that polls for the write lock
// itself).
int waitForLock(void *, int count)
{
    if (t_lockNoWait)
        return 0;
    const qint64 waited = lockWaited(count == 0);
    const qint64 limit = lockBudgetMs();
    if (waited >= limit)
        return 0;
    showLockWait(waited);
    // Short pauses first: a writer usually holds the lock for a few milliseconds.
    static constexpr int pauses[] = { 1, 2, 5, 10, 15, 20, 25 };
    const int pause = count < int(std::size(pauses)) ? pauses[count] : 25;
    QThread::msleep(qMax<qint64>(1, qMin<qint64>(pause, limit - lockWaited(false))));
    return 1;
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

// Values as both engines store them: Booleans as 1 and 0, dates and times as ISO text (null
// when not valid).
QVariant storable(const QVariant &v)
{
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? QVariant(Vb::FormatIso(v.toDateTime())) : QVariant();
    case QMetaType::QDate:
        return v.toDate().isValid() ? QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd")))
                                    : QVariant();
    case QMetaType::QTime:
        return v.toTime().isValid() ? QVariant(v.toTime().toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    default:
        return v;
    }
}

void run(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    q.setForwardOnly(true);
    // Statements without values run directly: the PostgreSQL driver would wrap BEGIN, COMMIT
    // and SAVEPOINT in PREPARE, which the server refuses.
    if (binds.isEmpty()) {
        if (!q.exec(sql))
            fail(q.lastError(), sql, engineOf(q));
        return;
    }
    if (!q.prepare(sql))
        fail(q.lastError(), sql, engineOf(q));
    for (const QVariant &v : binds)
        q.addBindValue(storable(v));
    if (!q.exec())
        fail(q.lastError(), sql, engineOf(q));
}

struct Result
{
    QStringList columns;
    QList<QVariantList> rows;
};

Result readAll(QSqlQuery &q, const QString &sql)
{
    Result r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        r.columns.append(rec.fieldName(i));
    while (q.next()) {
        QVariantList row;
        row.reserve(r.columns.size());
        for (int i = 0; i < r.columns.size(); ++i)
            row.append(q.value(i));
        r.rows.append(std::move(row));
    }
    // A row-by-row result reports a failure while it is being read.
    if (q.lastError().isValid())
        fail(q.lastError(), sql, engineOf(q));
    return r;
}

// ---- The statement text as PostgreSQL needs it --------------------------------------------

using SqlText::Token;

// The tokens that carry meaning: blanks and comments left out.
QList<Token> meaningful(const QString &sql)
{
    QList<Token> list;
    for (const Token &t : SqlText::tokens(sql)) {
        if (!t.isGap())
            list.append(t);
    }
    return list;
}

bool isAnyWord(const QString &sql, const Token &t, std::initializer_list<QLatin1StringView> words)
{
    return std::any_of(
        words.begin(), words.end(), [&](QLatin1StringView w) { return SqlText::isWord(sql, t, w); });
}

bool endsOrderBy(const QString &sql, const Token &t)
{
    static const std::initializer_list<QLatin1StringView> words = { QLatin1StringView("LIMIT"),
        QLatin1StringView("OFFSET"), QLatin1StringView("FETCH"), QLatin1StringView("FOR"),
        QLatin1StringView("UNION"), QLatin1StringView("EXCEPT"), QLatin1StringView("INTERSECT"),
        QLatin1StringView("ROWS"), QLatin1StringView("RANGE"), QLatin1StringView("GROUPS") };
    return isAnyWord(sql, t, words) || t.kind == Token::Semicolon;
}

struct Insertion
{
    qsizetype at;
    QString text;
};

// After each item of the ORDER BY that starts at token `first`, the null ordering SQLite uses:
// nulls first when ascending, last when descending.
void orderNullsAsSQLite(const QString &sql, const QList<Token> &t, qsizetype first, QList<Insertion> &out)
{
    int level = 0;
    qsizetype itemEnd = -1;
    bool descending = false;
    bool explicitNulls = false;
    const auto closeItem = [&] {
        if (itemEnd >= 0 && !explicitNulls)
            out.append(
                { itemEnd, descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST") });
        itemEnd = -1;
        descending = false;
        explicitNulls = false;
    };
    for (qsizetype k = first; k < t.size(); ++k) {
        const Token &tok = t.at(k);
        if (level == 0) {
            if (tok.kind == Token::Close || endsOrderBy(sql, tok))
                break;
            if (tok.kind == Token::Comma) {
                closeItem();
                continue;
            }
            if (SqlText::isWord(sql, tok, QLatin1StringView("NULLS")))
                explicitNulls = true;
            descending = SqlText::isWord(sql, tok, QLatin1StringView("DESC"));
        }
        if (tok.kind == Token::Open)
            ++level;
        else if (tok.kind == Token::Close)
            --level;
        itemEnd = tok.end();
    }
    closeItem();
}

// Every LIKE without an ESCAPE clause gets ESCAPE '\', after its pattern: the pattern ends at
// the first AND, OR, THEN, a comma, a closing parenthesis or another clause at its own level.
void likeEscapes(const QString &sql, const QList<Token> &t, QList<Insertion> &edits)
{
    static const std::initializer_list<QLatin1StringView> ends
        = { QLatin1StringView("AND"), QLatin1StringView("OR"), QLatin1StringView("ESCAPE"),
              QLatin1StringView("THEN"), QLatin1StringView("WHEN"), QLatin1StringView("ELSE"),
              QLatin1StringView("END"), QLatin1StringView("ORDER"), QLatin1StringView("GROUP"),
              QLatin1StringView("HAVING"), QLatin1StringView("LIMIT"), QLatin1StringView("OFFSET"),
              QLatin1StringView("UNION"), QLatin1StringView("EXCEPT"), QLatin1StringView("INTERSECT"),
              QLatin1StringView("FROM"), QLatin1StringView("WHERE"), QLatin1StringView("AS"),
              QLatin1StringView("ASC"), QLatin1StringView("DESC"), QLatin1StringView("IS"),
              QLatin1StringView("NOT"), QLatin1StringView("COLLATE") };
    const auto endsPattern = [&](qsizetype k) {
        const Token &tok = t.at(k);
        if (tok.kind == Token::Comma || tok.kind == Token::Semicolon)
            return true;
        return tok.kind == Token::Word && isAnyWord(sql, tok, ends);
    };
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (!SqlText::isWord(sql, t.at(k), QLatin1StringView("LIKE")))
            continue;
        int level = 0;
        qsizetype j = k + 1;
        for (; j < t.size(); ++j) {
            if (t.at(j).kind == Token::Open)
                ++level;
            else if (t.at(j).kind == Token::Close && --level < 0)
                break;
            else if (level == 0 && endsPattern(j))
                break;
        }
        if (j == k + 1 || (j < t.size() && SqlText::isWord(sql, t.at(j), QLatin1StringView("ESCAPE"))))
            continue;
        edits.append({ t.at(j - 1).end(), QStringLiteral(" ESCAPE '\\'") });
    }
}

// The statement as PostgreSQL answers it as SQLite does. Comments go: the driver looks for
// placeholders and quotes in the text it is given, and an apostrophe or a colon in a comment
// would move them.
QString forPostgreSQL(const QString &given)
{
    const QString sql = SqlText::withoutComments(given);
    if (!sql.contains(QLatin1String("like"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("order"), Qt::CaseInsensitive))
        return sql;
    const QList<Token> t = meaningful(sql);
    QList<Insertion> edits;
    likeEscapes(sql, t, edits);
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (SqlText::isWord(sql, t.at(k), QLatin1StringView("LIKE")))
            edits.append({ t.at(k).start, QStringLiteral("I") });
        else if (k + 1 < t.size() && SqlText::isWord(sql, t.at(k), QLatin1StringView("ORDER"))
            && SqlText::isWord(sql, t.at(k + 1), QLatin1StringView("BY")))
            orderNullsAsSQLite(sql, t, k + 2, edits);
    }
    std::sort(edits.begin(), edits.end(), [](const Insertion &a, const Insertion &b) { return a.at > b.at; });
    QString out = sql;
    for (const Insertion &e : edits)
        out.insert(e.at, e.text);
    return out;
}

// The statement as SQLite needs it: LIKE with the escape character PostgreSQL has by default.
QString forSQLite(const QString &sql)
{
    if (!sql.contains(QLatin1String("like"), Qt::CaseInsensitive))
        return sql;
    QList<Insertion> edits;
    likeEscapes(sql, meaningful(sql), edits);
    std::sort(edits.begin(), edits.end(), [](const Insertion &a, const Insertion &b) { return a.at > b.at; });
    QString out = sql;
    for (const Insertion &e : edits)
        out.insert(e.at, e.text);
    return out;
}

// The values a statement takes: one for each ?; -1 when it names them (:name), which are not counted.
qsizetype valuesTaken(const QList<Token> &t)
{
    qsizetype count = 0;
    for (const Token &tok : t) {
        if (tok.kind == Token::Named)
            return -1;
        if (tok.kind == Token::Positional)
            ++count;
    }
    return count;
}

// ---- Column spellings ----------------------------------------------------------------------

struct StatementNames
{
    QHash<QString, QString> aliases; // lower case -> as written after AS
    QHash<QString, QString> words; // lower case -> first spelling in the text
    QStringList tables; // "database.table" in lower case
};

StatementNames namesIn(const QString &sql)
{
    StatementNames names;
    const QList<Token> t = meaningful(sql);
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (t.at(k).kind != Token::Word)
            continue;
        const QString word = t.at(k).in(sql).toString();
        const QString lower = word.toLower();
        if (!names.words.contains(lower))
            names.words.insert(lower, word);
        if (k > 0 && SqlText::isWord(sql, t.at(k - 1), QLatin1StringView("AS"))
            && !names.aliases.contains(lower))
            names.aliases.insert(lower, word);
        if (k + 2 < t.size() && t.at(k + 1).kind == Token::Dot && t.at(k + 2).kind == Token::Word
            && SqlConnection::databaseNames().contains(word, Qt::CaseInsensitive))
            names.tables.append(lower + QLatin1Char('.') + t.at(k + 2).in(sql).toString().toLower());
    }
    return names;
}
} // namespace

// ---- Settings and opening ------------------------------------------------------------------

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

const QStringList &SqlConnection::databaseNames()
{
    static const QStringList names { QStringLiteral("RADIOLOGY"), QStringLiteral("PATIENT_DATA"),
        QStringLiteral("BUILD_FILE"), QStringLiteral("BILLING"), QStringLiteral("STATION"),
        QStringLiteral("PASSWORD"), QStringLiteral("LABORATORY"), QStringLiteral("INVENTORY"),
        QStringLiteral("CARDIO") };
    return names;
}

namespace {
// Every file keeps a rollback journal, never a write-ahead log: SQLite commits a transaction that
// wrote several attached files as one (a journal beside the main database that names each file,
// deleted when all are written) only in a rollback mode, so that a save killed at any moment is
// found whole or not at all by the next opening. Each commit deletes its journals: a journal kept
// (truncated or zeroed) costs one more sync of each file the save wrote. A file that another
// program holds in write-ahead-log mode keeps that mode: it is refused rather than written apart
// from the others.
void useRollbackJournal(const SqlConnection &c, const QString &database, const QString &file)
{
    const QString mode = c.scalar(QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(database)).toString();
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("The database file %1 is kept in write-ahead-log mode by another "
                                     "program that has it open. Close that program and log in again.")
                          .arg(QDir::toNativeSeparators(file)));
}

// SQLite's default cache of 2 MB a database holds too few pages for a search over a large
// table: the walk then reads its pages from the file again on every search. The cache grows
// only as pages are read, so a small database never takes this much.
void cacheSearchedPages(const SqlConnection &c, const QString &database)
{
    constexpr int CacheKiB = 32 * 1024;
    c.query(QStringLiteral("PRAGMA %1.cache_size = -%2").arg(database).arg(CacheKiB));
}

QString databaseFile(const QString &folder, const QString &database)
{
    return QDir(folder).filePath(database + QStringLiteral(".sqlite"));
}

// The connection's main database: a file of its own beside the nine, which holds nothing. Its
// name is the one the multi-file commit journal takes (COMMIT.sqlite-mj…), and only a main
// database that is a file gives a transaction over attached files one commit.
QString commitFile(const QString &folder)
{
    return databaseFile(folder, QStringLiteral("COMMIT"));
}

QString fileUri(const QString &file)
{
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=rw");
}

// Makes `file` for its owner only unless it is there.
void makeOwnFile(const QString &file)
{
    QFile created(file);
    if (!created.exists()
        && !created.open(
            QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && !created.exists())
        throw DbError(QStringLiteral("Cannot create the database file %1.").arg(file));
}

// Whether every one of the nine files holds something: only then is the folder a database whose
// commit file may be made (a folder of empty files is refused later, and left as it was).
bool holdsDatabase(const QString &folder)
{
    for (const QString &name : SqlConnection::databaseNames()) {
        if (QFileInfo(databaseFile(folder, name)).size() == 0)
            return false;
    }
    return true;
}

// An embedded database is opened only whole: a file made empty in place of a missing one would
// be taken for a database without rows.
void refuseIncomplete(const QString &folder)
{
    QStringList missing;
    for (const QString &name : SqlConnection::databaseNames()) {
        if (!QFileInfo(databaseFile(folder, name)).isFile())
            missing.append(QFileInfo(databaseFile(folder, name)).fileName());
    }
    const QString shown = QDir::toNativeSeparators(QDir(folder).absolutePath());
    if (missing.size() == SqlConnection::databaseNames().size())
        throw DbError(
            QStringLiteral("No database was found in the folder %1. Create one there with "
                           "hospitaldb-create %1, or point the program at the folder that holds the "
                           "database (the environment variable RIS_DATABASE_FOLDER, or Folder in "
                           "section [DATABASE] of the settings).")
                .arg(shown));
    if (!missing.isEmpty())
        throw DbError(
            QStringLiteral("The database in the folder %1 is incomplete: %2 missing. Put back the "
                           "missing files from a copy of the database; hospitaldb-create makes a new, "
                           "empty database in an empty folder.")
                .arg(shown,
                    missing.join(QStringLiteral(", "))
                        + (missing.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are"))));
}

} // namespace

SqlConnection SqlConnection::openEmbedded(const QString &folder, Missing missing)
{
    // SQLite's temporary b-trees of each statement are such memory.
    FreedMemory::keep();
    const bool create = missing == Missing::Create;
    // The files hold patients and password hashes: the folder and the files that opening
    // creates are the owner's only (SQLite gives its journals the permissions of their database).
    if (create && !makePrivateFolder(folder))
        throw DbError(QStringLiteral("Cannot create the database folder %1.").arg(folder));
    if (!create)
        refuseIncomplete(folder);
    const bool committed = create || holdsDatabase(folder);
    if (committed)
        makeOwnFile(commitFile(folder));
    SqlConnection c;
    c.m_engine = Engine::SQLite;
    c.m_name = newConnectionName();
    c.m_serverName = QStringLiteral("(local) ") + QDir(folder).absolutePath();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c.m_name);
    db.setDatabaseName(committed ? fileUri(commitFile(folder)) : QStringLiteral(":memory:"));
    // Files are attached by their URIs, so that a file gone since it was looked for is not made.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(BusyTimeoutMs));
    c.open();
    if (const QVariant handle = c.database().driver()->handle();
        handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        sqlite3_busy_handler(*static_cast<sqlite3 *const *>(handle.data()), waitForLock, nullptr);
    // A save's procedures each run as a nested level, and each level keeps the pages it changes
    // for its rollback: in memory, not in a temporary file written page by page.
    c.query(QStringLiteral("PRAGMA temp_store = MEMORY"));
    if (committed) {
        c.rememberFile(commitFile(folder));
        c.m_commitFile = commitFile(folder);
    }
    for (const QString &name : databaseNames()) {
        const QString file = databaseFile(folder, name);
        if (create)
            makeOwnFile(file);
        c.execute(QStringLiteral("ATTACH DATABASE ? AS ") + name, { fileUri(file) });
        useRollbackJournal(c, name, file);
        cacheSearchedPages(c, name);
        c.rememberFile(file);
    }
    c.startFollowingSchema();
    return c;
}

namespace {
// The name of the commit journal a rollback journal names, without its folder; empty when it names
// none. SQLite writes the name at the end of a journal that takes part in a commit of several
// files: the name, its length and checksum, then the journal's magic number.
QString commitJournalNamed(QFile &journal)
{
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    // A journal whose header is still zeros was stopped before its first sync, before its database
    // was touched: the engine never plays it back, so the commit journal it names serves nothing.
    char first = 0;
    if (!journal.getChar(&first) || first == 0)
        return {};
    const qint64 size = journal.size();
    if (size < 16 || !journal.seek(size - 16))
        return {};
    const QByteArray tail = journal.read(16);
    if (tail.size() != 16 || tail.mid(8) != magic)
        return {};
    const qint64 length = qFromBigEndian<quint32>(tail.constData());
    if (length <= 0 || length > size - 20 || !journal.seek(size - 16 - length))
        return {};
    return QFileInfo(QFile::decodeName(journal.read(length))).fileName();
}
} // namespace

void SqlConnection::removeLeftCommitJournals() const
{
    if (m_commitFile.isEmpty() || m_depth > 0 || !isOpen())
        return;
    const QFileInfo commit(m_commitFile);
    const QDir folder = commit.absoluteDir();
    const QStringList left = folder.entryList(
        { commit.fileName() + QStringLiteral("-mj*") }, QDir::Files | QDir::Hidden | QDir::System);
    if (left.isEmpty())
        return;
    // A write transaction of this connection over every file, asked for without waiting: while it
    // holds them no other program writes, so none is between making a commit journal and naming
    // it. Taking them also rolls back the journals a stopped program left, whose commit journal
    // the engine then removes itself.
    try {
        const QScopedValueRollback noWait(t_lockNoWait, true);
        control(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const DbError &) {
        return; // another program holds the folder
    }
    QStringList named;
    bool readable = true;
    for (const QString &name :
        folder.entryList({ QStringLiteral("*-journal") }, QDir::Files | QDir::Hidden)) {
        QFile journal(folder.filePath(name));
        if (!journal.open(QIODevice::ReadOnly)) {
            readable = false; // what it names is not known: every commit journal stays
            break;
        }
        named.append(commitJournalNamed(journal));
    }
    if (readable) {
        for (const QString &name : left) {
            if (!named.contains(name))
                QFile::remove(folder.filePath(name));
        }
    }
    try {
        control(QStringLiteral("ROLLBACK"));
    } catch (const DbError &) {
    }
}

void SqlConnection::rememberFile(const QString &file)
{
    OpenedFile f;
    f.path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    struct stat now
    {
    };
    if (::stat(f.path.constData(), &now) == 0) {
        f.device = quint64(now.st_dev);
        f.inode = quint64(now.st_ino);
    }
    m_files.push_back(std::move(f));
}

// A file removed or put in place of the one opened leaves the connection writing where no one
// will read: the save is refused as if the connection were lost, and the connection is closed so
// that every statement after it says the same until the user logs in again.
void SqlConnection::refuseMovedFiles(const QString &sql) const
{
    for (const OpenedFile &f : m_files) {
        struct stat now
        {
        };
        if (::stat(f.path.constData(), &now) == 0 && quint64(now.st_dev) == f.device
            && quint64(now.st_ino) == f.inode)
            continue;
        m_prepared.clear();
        m_preparedOrder.clear();
        database().close();
        failClosed(sql, true);
    }
}

bool SqlConnection::makePrivateFolder(const QString &folder)
{
    const QDir dir(folder);
    if (dir.exists())
        return true;
    const QString path = dir.absolutePath();
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir(parent).exists() && !QDir().mkpath(parent))
        return false;
    return QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        || dir.exists();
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
    c.control(QStringLiteral("SET lock_timeout = %1").arg(LockSliceMs));
    c.m_planning = Planning::Session;
    c.useTimeZone();
    return c;
}

namespace {
// The offset from UTC, in seconds east, of the session's time zone at this moment.
int sessionOffset(const QSqlDatabase &db)
{
    const QString sql = QStringLiteral("SELECT CAST(EXTRACT(TIMEZONE FROM clock_timestamp()) AS integer)");
    QSqlQuery q(db);
    run(q, sql, {});
    return readAll(q, sql).rows.value(0).value(0).toInt();
}

// Whether the server knows the zone `name` and gives it `offset` from UTC at this moment. Outside a
// transaction only: the server refuses an unknown name as an error.
bool serverZoneAgrees(const QSqlDatabase &db, const QString &name, int offset)
{
    const QString sql = QStringLiteral(
        "SELECT CAST(EXTRACT(EPOCH FROM (now() AT TIME ZONE ?) - (now() AT TIME ZONE 'UTC')) AS integer)");
    try {
        QSqlQuery q(db);
        run(q, sql, { name });
        return readAll(q, sql).rows.value(0).value(0).toInt() == offset;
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
        run(q, QStringLiteral("SELECT set_config('TimeZone', ?, false)"), { zone });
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

void SqlConnection::open()
{
    QSqlDatabase db = QSqlDatabase::database(m_name, false);
    if (!db.open()) {
        const QSqlError e = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
        fail(e, QString(), m_engine);
    }
}

SqlConnection::SqlConnection(SqlConnection &&other) noexcept
{
    *this = std::move(other);
}

SqlConnection &SqlConnection::operator=(SqlConnection &&other) noexcept
{
    if (this != &other) {
        Close();
        m_name = std::exchange(other.m_name, QString());
        m_serverName = other.m_serverName;
        m_engine = other.m_engine;
        m_commandTimeout = other.m_commandTimeout;
        m_depth = std::exchange(other.m_depth, 0);
        m_mustRetry = std::exchange(other.m_mustRetry, false);
        m_failed = std::exchange(other.m_failed, false);
        m_wholeFrom = std::exchange(other.m_wholeFrom, -1);
        m_levelsWithoutSavepoint = std::exchange(other.m_levelsWithoutSavepoint, 0);
        m_outermostWrites = std::exchange(other.m_outermostWrites, false);
        m_saving = std::exchange(other.m_saving, false);
        m_failedQueries = std::exchange(other.m_failedQueries, {});
        m_spellings = std::exchange(other.m_spellings, std::nullopt);
        m_files = std::exchange(other.m_files, {});
        m_commitFile = std::exchange(other.m_commitFile, QString());
        m_prepared = std::exchange(other.m_prepared, {});
        m_preparedOrder = std::exchange(other.m_preparedOrder, {});
        m_schemaProbes = std::exchange(other.m_schemaProbes, {});
        m_schemaVersions = std::exchange(other.m_schemaVersions, {});
        m_schemaKnown = std::exchange(other.m_schemaKnown, false);
        m_schemaMayBeUndone = std::exchange(other.m_schemaMayBeUndone, false);
        m_queryOnlyFrom = std::exchange(other.m_queryOnlyFrom, -1);
        m_readOnlyFrom = std::exchange(other.m_readOnlyFrom, -1);
        m_planning = std::exchange(other.m_planning, Planning::Unknown);
        m_planningLevel = std::exchange(other.m_planningLevel, 0);
        m_zoneOffset = std::exchange(other.m_zoneOffset, std::nullopt);
        m_zoneLevel = std::exchange(other.m_zoneLevel, 0);
        m_followsClock = std::exchange(other.m_followsClock, false);
        m_clockRead = std::exchange(other.m_clockRead, QDateTime());
        m_sinceClockRead = other.m_sinceClockRead;
        m_transactionTime = std::exchange(other.m_transactionTime, QDateTime());
    }
    return *this;
}

SqlConnection::~SqlConnection()
{
    Close();
}

QSqlDatabase SqlConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool SqlConnection::isOpen() const
{
    return !m_name.isEmpty() && database().isOpen();
}

void SqlConnection::Close()
{
    if (m_name.isEmpty())
        return;
    m_prepared.clear(); // each frees its statement while the connection is still open
    m_preparedOrder.clear();
    m_failedQueries.clear();
    m_schemaProbes.clear();
    m_schemaVersions.clear();
    m_schemaKnown = false;
    m_schemaMayBeUndone = false;
    m_files.clear();
    m_commitFile.clear();
    {
        QSqlDatabase db = database();
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
    m_depth = 0;
    m_mustRetry = false;
    m_failed = false;
    m_queryOnlyFrom = -1;
    m_readOnlyFrom = -1;
    m_spellings.reset();
    m_planning = Planning::Unknown;
    m_planningLevel = 0;
    m_zoneOffset.reset();
    m_zoneLevel = 0;
    m_followsClock = false;
    m_clockRead = QDateTime();
    m_transactionTime = QDateTime();
}

void SqlConnection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    if (m_engine == Engine::PostgreSQL && isOpen())
        control(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, seconds) * 1000));
}

// ---- Statements ------------------------------------------------------------------------------

QString SqlConnection::forEngine(const QString &sql) const
{
    return m_engine == Engine::PostgreSQL ? forPostgreSQL(sql) : forSQLite(sql);
}

// Transaction control, run as written. The embedded engine keeps these statements prepared as
// it keeps those with values: a save opens and ends a savepoint for every procedure it calls.
void SqlConnection::control(const QString &sql) const
{
    if (!isOpen())
        failClosed(sql, saving());
    refuseWhileShowingWait(sql, saving());
    try {
        if (m_engine == Engine::SQLite) {
            const std::shared_ptr<QSqlQuery> q = prepared(known(sql), sql);
            if (!q->exec()) {
                forget(sql);
                fail(q->lastError(), sql, m_engine);
            }
            q->finish();
        } else {
            QSqlQuery q(database());
            run(q, sql, {});
        }
    } catch (const DbError &) {
        rethrowInWords(sql, saving());
    }
}

void SqlConnection::rethrowInWords(const QString &sql, bool saving) const
{
    try {
        rethrowUnlessLost(database(), sql, saving);
    } catch (const EngineBusy &) {
        throw LostRace(busyWords(saving), sql);
    } catch (const EngineTimedOut &) {
        throw DbError(timedOutWords(m_serverName, saving), sql);
    } catch (const EngineRefusal &e) {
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
        throw DbError(SqlEngine::told(e.refusal, e.description(), place, nothingDone(saving)), sql);
    }
}

bool SqlConnection::saving() const
{
    return (m_depth > 0 && m_outermostWrites) || m_saving;
}

void SqlConnection::readForSave(const std::function<void()> &work) const
{
    const QScopedValueRollback saving(m_saving, true);
    work();
}

// Runs `sql` with its values on `q` and returns the text the engine was given. A statement with
// values is prepared once per connection and kept: on the server running it again is one round
// trip instead of three (prepare, execute, free), and the driver turns the values into the
// server's parameters; the embedded engine skips parsing and planning it again, which is most
// of the work of a save's short statements.
QString SqlConnection::executed(
    const QString &sql, const QVariantList &binds, std::shared_ptr<QSqlQuery> &q, Plan plan) const
{
    Kept &k = known(sql);
    // A kept statement still holds the values of its last run: one given too few would run with
    // some of those.
    if (k.values >= 0 && k.values != binds.size())
        throw DbError(QStringLiteral("Parameter count mismatch"), sql);
    // The server keeps a statement planned for each run's values prepared too: the setting it
    // runs under plans it anew (the embedded engine prepares it at each run).
    const bool keep = plan != Plan::EachRun || m_engine == Engine::PostgreSQL;
    if (!binds.isEmpty() && keep) {
        const bool ranBefore = k.query != nullptr;
        q = prepared(k, sql);
        for (qsizetype i = 0; i < binds.size(); ++i)
            q->bindValue(int(i), storable(binds.at(i)));
        if (!q->exec()) {
            const QSqlError e = q->lastError();
            // Prepared afresh next time: what it reads may have changed shape.
            forget(sql);
            // The server refuses to run a kept statement whose columns changed since it was
            // prepared (another connection added one to a table its star reads): every kept
            // statement is dropped, as the embedded engine drops them after a change of its
            // schema. Outside a transaction the statement runs again at once, prepared afresh;
            // the server has ended the transaction it ran in, which runs again as after a lost race.
            if (ranBefore && m_engine == Engine::PostgreSQL
                && e.nativeErrorCode() == QLatin1String("0A000")) {
                if (m_depth > 0)
                    m_mustRetry = true;
                forgetColumnSpellings();
                if (m_depth == 0)
                    return executed(sql, binds, q, plan);
                throw LostRace(e.databaseText().trimmed(), sql);
            }
            fail(e, q->lastQuery(), m_engine);
        }
        return q->lastQuery();
    }
    const QString text = forEngine(sql);
    q = std::make_shared<QSqlQuery>(database());
    run(*q, text, binds);
    // A statement that may have changed a schema (this connection's own) is followed by a read of
    // the schema versions, before the next statement runs.
    if (m_engine == Engine::SQLite
        && !sqlite3_stmt_readonly(*static_cast<sqlite3_stmt *const *>(q->result()->handle().data()))) {
        m_schemaKnown = false;
        m_schemaMayBeUndone = m_depth > 0;
    }
    return text;
}

// The statement `sql` as the connection knows it.
SqlConnection::Kept &SqlConnection::known(const QString &sql) const
{
    if (const auto found = m_prepared.find(sql); found != m_prepared.end())
        return *found;
    Kept k;
    k.values = valuesTaken(meaningful(sql));
    if (m_preparedOrder.size() >= PreparedKept)
        m_prepared.remove(m_preparedOrder.takeFirst());
    m_preparedOrder.append(sql);
    return *m_prepared.insert(sql, k);
}

// The statement prepared for the engine, once (the engine's text is made then).
std::shared_ptr<QSqlQuery> SqlConnection::prepared(Kept &k, const QString &sql) const
{
    if (k.query)
        return k.query;
    const QString text = forEngine(sql);
    auto q = std::make_shared<QSqlQuery>(database());
    q->setForwardOnly(true);
    if (!q->prepare(text))
        fail(q->lastError(), text, m_engine);
    k.query = q;
    return q;
}

void SqlConnection::prepareAhead(const QStringList &statements) const
{
    // On the server a refused statement would end the transaction it was prepared in.
    if (!isOpen() || m_depth > 0)
        return;
    QStringList all = statements;
    // The embedded engine keeps its transaction control prepared as well (the server's runs as text).
    if (m_engine == Engine::SQLite)
        for (int level = 1; level <= LevelsPreparedAhead; ++level)
            all << savepoint(level) << releaseSavepoint(level) << rollbackToSavepoint(level);
    // Prepared by the schema as it stands.
    if (m_engine == Engine::SQLite)
        followSchema();
    for (const QString &sql : all) {
        try {
            prepared(known(sql), sql);
        } catch (const DbError &) {
            // Left for its run to report.
        }
    }
}

namespace {
// The databases of an embedded connection: its own main one (the commit file) and the nine attached.
QStringList schemasFollowed()
{
    return QStringList { QStringLiteral("main") } + SqlConnection::databaseNames();
}
} // namespace

// SQLite prepares a statement by the schema the connection last read, and notices a change (another
// connection's, or its own) only as the statement runs: it then prepares the statement again, and
// one whose columns follow its tables' (a star, however the names are written) answers with more
// columns than the driver made room for when the run began. So the schema version of every database
// is read before a statement runs: after a change every kept statement is dropped, and a read of the
// changed databases' catalogues brings what the connection knows of them up to date before anything
// is prepared for them again. A transaction holds every file it read (a write transaction holds them
// all from its start), so inside one the versions are read once, and again only after a statement
// of the connection's own that may have changed a schema, or a rollback.
void SqlConnection::startFollowingSchema()
{
    for (const QString &schema : schemasFollowed()) {
        const QString sql = QStringLiteral("PRAGMA %1.schema_version").arg(schema);
        auto q = std::make_shared<QSqlQuery>(database());
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            fail(q->lastError(), sql, m_engine);
        m_schemaProbes.push_back(std::move(q));
    }
    // Nothing is known yet: the first statement reads every catalogue.
    m_schemaVersions = QList<int>(qsizetype(m_schemaProbes.size()), -1);
    m_schemaKnown = false;
}

void SqlConnection::followSchema() const
{
    if (m_schemaKnown || m_schemaProbes.empty())
        return;
    QList<int> versions;
    versions.reserve(qsizetype(m_schemaProbes.size()));
    for (const std::shared_ptr<QSqlQuery> &probe : m_schemaProbes) {
        if (!probe->exec() || !probe->next())
            fail(probe->lastError(), probe->lastQuery(), m_engine);
        versions.append(probe->value(0).toInt());
        probe->finish();
    }
    if (versions != m_schemaVersions) {
        forgetKept();
        const QStringList schemas = schemasFollowed();
        for (qsizetype i = 0; i < versions.size(); ++i) {
            if (versions.at(i) == m_schemaVersions.value(i))
                continue;
            const QString sql = QStringLiteral("SELECT 1 FROM %1.sqlite_master LIMIT 1").arg(schemas.at(i));
            QSqlQuery q(database());
            run(q, sql, {});
        }
        m_schemaVersions = versions;
    }
    m_schemaKnown = m_depth > 0;
}

void SqlConnection::forget(const QString &sql) const
{
    m_prepared.remove(sql);
    m_preparedOrder.removeOne(sql);
}

void SqlConnection::forgetKept() const
{
    // The server frees a statement by a command of its own, which a transaction it has ended
    // refuses: those statements are freed after its rollback.
    if (m_engine == Engine::PostgreSQL && m_depth > 0 && (m_failed || m_mustRetry)) {
        for (const Kept &k : std::as_const(m_prepared)) {
            if (k.query)
                m_failedQueries.push_back(k.query);
        }
    }
    m_prepared.clear();
    m_preparedOrder.clear();
}

// Runs one statement and reads its result with `read`. A statement that fails inside a
// transaction ends it until a rollback, on both engines; on the server a lost race also marks the
// whole transaction to run again. No savepoint is set around it: a caller that goes on past a
// failure runs that part as a nested transaction.
template <typename Read>
auto SqlConnection::statement(
    const QString &sql, const QVariantList &binds, Read read, Plan plan, bool writes) const
{
    if (!isOpen())
        failClosed(sql, writes || saving());
    refuseWhileShowingWait(sql, writes || saving());
    refuseNul(binds, sql);
    const bool server = m_engine == Engine::PostgreSQL;
    if (m_depth > 0 && server && m_mustRetry)
        throw LostRace(QStringLiteral("The transaction was ended by a concurrent update."), sql);
    if (m_depth > 0 && m_failed)
        failEnded(sql);
    if (writes && m_readOnlyFrom >= 0)
        failReadOnly(sql);
    if (writes && m_depth == 0)
        refuseMovedFiles(sql);
    std::shared_ptr<QSqlQuery> q;
    // One plan for every value, or a plan for each run's values, is the setting of the statements
    // that ask for it; every other one runs under the session's own planning. A failed statement
    // leaves the setting unknown (inside a transaction the rollback undoes what it set): the next
    // statement sets its own.
    const bool ownPlanning = server && !binds.isEmpty();
    for (bool firstSlice = true;; firstSlice = false) {
        try {
            if (server) {
                followWorkstationClock();
                usePlanning(!ownPlanning || plan == Plan::Kept ? Planning::Session
                        : plan == Plan::OnePlan                ? Planning::OnePlan
                                                               : Planning::EachValue);
            } else {
                followSchema();
            }
            const QString text = executed(sql, binds, q, plan);
            auto result = read(*q, text);
            // An embedded statement kept half read would hold the databases' read snapshot open.
            if (!server)
                q->finish();
            return result;
        } catch (const DbError &e) {
            m_planning = Planning::Unknown;
            if (m_depth > 0) {
                m_failed = true;
                if (server && dynamic_cast<const LostRace *>(&e))
                    m_mustRetry = true;
                if (server && q)
                    m_failedQueries.push_back(q);
            }
            if (dynamic_cast<const LockTimedOut *>(&e) && runsAgainAfterLock(firstSlice))
                continue;
            rethrowInWords(sql, writes || saving());
        }
    }
}

// A statement on the server that waited a slice for another session's lock: one outside a
// transaction and a unit of work changed nothing and runs again, with the waiting line, while its
// own budget lasts; in a unit of work the whole unit runs again (retrying).
bool SqlConnection::runsAgainAfterLock(bool firstSlice) const
{
    const qint64 waited = lockSliceWaited(firstSlice);
    if (m_depth > 0 || t_lockWait.units > 0 || waited >= lockWaitMs())
        return false;
    showLockWait(waited);
    return isOpen();
}

// Sends the planning setting only when the session does not already use it. A setting made
// inside a transaction belongs to its level until that level ends.
void SqlConnection::usePlanning(Planning planning) const
{
    if (m_planning == planning)
        return;
    m_planning = Planning::Unknown;
    control(planning == Planning::OnePlan     ? QStringLiteral("SET plan_cache_mode = force_generic_plan")
            : planning == Planning::EachValue ? QStringLiteral("SET plan_cache_mode = force_custom_plan")
                                              : QStringLiteral("RESET plan_cache_mode"));
    m_planning = planning;
    m_planningLevel = m_depth;
}

// A rollback to transaction level `level` undoes a setting made above it.
void SqlConnection::forgetPlanningAbove(int level) const
{
    if (m_planningLevel > level)
        m_planning = Planning::Unknown;
    if (m_zoneLevel > level)
        m_zoneOffset.reset();
}

Rows SqlConnection::fetch(QSqlQuery &q, const QString &text, const QString &sql) const
{
    Result result = readAll(q, text);
    if (m_engine == Engine::PostgreSQL)
        spell(result.columns, sql);
    Rows rows(result.columns);
    for (QVariantList &row : result.rows)
        rows.append(std::move(row));
    return rows;
}

Rows SqlConnection::query(const QString &sql, const QVariantList &binds, Plan plan) const
{
    if (m_engine == Engine::SQLite && m_depth == 0 && !m_schemaProbes.empty() && isOpen() && readsOnly(sql))
        return queryInOwnLevel(sql, binds, plan);
    return statement(
        sql, binds, [&](QSqlQuery &q, const QString &text) { return fetch(q, text, sql); }, plan);
}

// Outside a transaction another connection could change a schema between the read of its version
// and a statement that reads: both run in one read transaction of their own. A statement that
// writes runs alone, as it always did: begun as a read, it could not wait for another writer to
// finish (the engine refuses at once a read that would become a write while another waits to
// commit), and the columns it returns are the ones it names.
Rows SqlConnection::queryInOwnLevel(const QString &sql, const QVariantList &binds, Plan plan) const
{
    beginRead(false);
    Rows rows;
    try {
        rows = statement(
            sql, binds, [&](QSqlQuery &q, const QString &text) { return fetch(q, text, sql); }, plan);
    } catch (...) {
        rollback();
        throw;
    }
    commit();
    return rows;
}

// Asked of the engine once per statement: a statement it cannot prepare is left for its run to
// report, and asked again next time.
bool SqlConnection::readsOnly(const QString &sql) const
{
    Kept &k = known(sql);
    if (k.readsOnly < 0) {
        sqlite3 *db = sqliteHandle(database());
        const QByteArray text = forEngine(sql).toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK
            || !stmt) {
            sqlite3_finalize(stmt);
            return true;
        }
        k.readsOnly = sqlite3_stmt_readonly(stmt) ? 1 : 0;
        sqlite3_finalize(stmt);
    }
    return k.readsOnly == 1;
}

int SqlConnection::execute(const QString &sql, const QVariantList &binds) const
{
    return statement(
        sql, binds, [](QSqlQuery &q, const QString &) { return q.numRowsAffected(); }, Plan::Kept, true);
}

QVariant SqlConnection::scalar(const QString &sql, const QVariantList &binds) const
{
    const Rows r = query(sql, binds);
    if (r.isEmpty() || r.columns().isEmpty())
        return {};
    return r.value(0, 0);
}

// ---- Procedures and transactions -----------------------------------------------------------

Rows SqlConnection::callProc(const QString &name, const QStringList &args) const
{
    Rows rows;
    const auto call = [&] { rows = ProcRegistry::call(*this, name, args); };
    const ProcRegistry::Access access = ProcRegistry::access(name, args);
    const QScopedValueRollback saving(m_saving, m_saving || access != ProcRegistry::Access::ReadOnly);
    switch (access) {
    case ProcRegistry::Access::ReadOnly:
        // No write lock, no serializable isolation: on the server each statement of a read sees
        // what is committed when it starts, as at read committed, with nothing to open or end.
        if (m_engine == Engine::SQLite)
            readOnly(call);
        else if (m_depth > 0)
            call();
        else
            retrying(call);
        break;
    case ProcRegistry::Access::SingleStatement:
        // One statement is atomic by itself: on the server it runs without a transaction.
        if (m_engine == Engine::PostgreSQL && m_depth == 0)
            retrying(call);
        else
            serialised(call);
        break;
    case ProcRegistry::Access::ReadWrite:
        serialised(call);
        break;
    }
    return rows;
}

QVariant SqlConnection::callFunction(const QString &name, const QStringList &args) const
{
    const Rows r = callProc(name, args);
    if (r.isEmpty() || r.columns().isEmpty())
        return {};
    return r.value(0, 0);
}

void SqlConnection::retrying(const std::function<void()> &work) const
{
    const LockWaitUnit unit;
    const bool outermost = m_depth == 0;
    for (int attempt = 1;; ++attempt) {
        try {
            const bool polling = std::exchange(m_pollWriteLock, outermost);
            try {
                work();
            } catch (...) {
                m_pollWriteLock = polling;
                throw;
            }
            m_pollWriteLock = polling;
            return;
        } catch (const LostRace &) {
            // Inside an outer transaction the loss ends that transaction: its owner runs again.
            if (!outermost || m_depth > 0 || lockWaited(false) >= lockBudgetMs())
                throw;
            showLockWait(lockWaited(false));
        }
        // Pauses of random length, growing, so that the racers stop meeting. A SQLite writer
        // holds the lock for a fraction of a millisecond: its waiters look again soon.
        if (m_engine == Engine::SQLite) {
            QThread::usleep(50 + QRandomGenerator::global()->bounded(qMin(50 * attempt, 2000)));
        } else {
            const int ceiling = qMin(LongestPauseMs, 1 << qMin(attempt, 8));
            QThread::msleep(1 + QRandomGenerator::global()->bounded(ceiling));
        }
    }
}

void SqlConnection::serialised(const std::function<void()> &work) const
{
    retrying([&] {
        Transaction t(*this);
        work();
        t.commit();
    });
}

void SqlConnection::serialised(const std::function<void()> &work, int lockWaitMs) const
{
    const QScopedValueRollback shortWait(t_unitLockWaitMs, lockWaitMs);
    serialised([&] {
        // On the server each statement waits a slice for a row another session holds: the unit's
        // first level waits no longer than the unit may.
        if (m_engine == Engine::PostgreSQL && m_depth == 1)
            control(QStringLiteral("SET LOCAL lock_timeout = %1").arg(qMin(lockWaitMs, LockSliceMs)));
        work();
    });
}

void SqlConnection::readOnly(const std::function<void()> &work) const
{
    beginRead(false);
    try {
        work();
    } catch (...) {
        rollback();
        throw;
    }
    rollback();
}

void SqlConnection::beginReadOnly() const
{
    beginRead(true);
}

// A read level refuses the writes the program asks for (a statement run for its effect, a
// transaction). The embedded engine's own refusal of every write (query_only) is kept for a
// level asked for as such, whose statements may come from outside the program: switching it
// makes the engine prepare every kept statement of the connection again.
void SqlConnection::beginRead(bool engineRefuses) const
{
    const bool queryOnly = engineRefuses && m_engine == Engine::SQLite && m_queryOnlyFrom < 0;
    if (queryOnly)
        control(QStringLiteral("PRAGMA query_only = 1"));
    try {
        if (m_depth == 0) {
            // One snapshot for every statement of the level, and no lock that blocks a writer.
            m_outermostWrites = false;
            control(m_engine == Engine::SQLite
                    ? QStringLiteral("BEGIN")
                    : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
            waitWholeBudgetUnlessRunAgain();
            m_mustRetry = false;
            m_failed = false;
            m_transactionTime = QDateTime();
        } else {
            if (m_mustRetry)
                throw LostRace(QStringLiteral("The transaction was ended by a concurrent update."));
            if (m_failed)
                failEnded(QString());
            control(savepoint(m_depth));
            markSavepoint(m_depth, true);
            if (m_engine == Engine::PostgreSQL)
                control(QStringLiteral("SET TRANSACTION READ ONLY")); // undone with the savepoint
        }
    } catch (...) {
        if (queryOnly)
            control(QStringLiteral("PRAGMA query_only = 0"));
        throw;
    }
    if (queryOnly)
        m_queryOnlyFrom = m_depth;
    if (m_readOnlyFrom < 0)
        m_readOnlyFrom = m_depth;
    ++m_depth;
}

void SqlConnection::beginTransaction() const
{
    if (m_readOnlyFrom >= 0)
        failReadOnly(QString());
    const QScopedValueRollback saving(m_saving, true);
    if (m_depth == 0) {
        m_outermostWrites = true;
        refuseMovedFiles(QString());
    }
    if (m_depth == 0 && m_engine == Engine::SQLite && m_pollWriteLock) {
        // Run again when it loses: ask for the write lock once instead of sleeping in SQLite's
        // growing steps, which lets a waiter sleep long after the lock is free.
        const QScopedValueRollback noWait(t_lockNoWait, true);
        control(QStringLiteral("BEGIN IMMEDIATE"));
    } else if (m_depth == 0) {
        control(m_engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                           : QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE"));
        waitWholeBudgetUnlessRunAgain();
    }
    if (m_depth == 0) {
        m_mustRetry = false;
        m_failed = false;
        m_transactionTime = QDateTime();
    } else {
        if (m_mustRetry)
            throw LostRace(QStringLiteral("The transaction was ended by a concurrent update."));
        if (m_failed)
            failEnded(QString());
        const bool own = !withoutSavepoint(m_depth);
        if (own)
            control(savepoint(m_depth));
        markSavepoint(m_depth, own);
    }
    ++m_depth;
}

// A server transaction that nothing runs again (one begun outside a unit of work, retrying) cannot
// give way after a slice of waiting for another session's lock: it waits for it once, as long as the
// whole budget, and is then refused in the busy words.
void SqlConnection::waitWholeBudgetUnlessRunAgain() const
{
    if (m_engine == Engine::PostgreSQL && !m_pollWriteLock)
        control(QStringLiteral("SET LOCAL lock_timeout = %1").arg(lockWaitMs()));
}

SqlConnection::WholeSave::WholeSave(const SqlConnection &c)
    : m_c(c)
    , m_from(c.m_wholeFrom)
{
    if (m_c.m_wholeFrom < 0)
        m_c.m_wholeFrom = qMax(m_c.m_depth, 1);
}

SqlConnection::WholeSave::~WholeSave()
{
    m_c.m_wholeFrom = m_from;
}

bool SqlConnection::withoutSavepoint(int level) const
{
    return m_wholeFrom > 0 && level >= m_wholeFrom && level < 64;
}

void SqlConnection::markSavepoint(int level, bool set) const
{
    if (level >= 64)
        return;
    const quint64 bit = quint64(1) << level;
    m_levelsWithoutSavepoint = set ? m_levelsWithoutSavepoint & ~bit : m_levelsWithoutSavepoint | bit;
}

bool SqlConnection::levelWithoutSavepoint(int level) const
{
    return level < 64 && (m_levelsWithoutSavepoint >> level & 1) != 0;
}

// A commit that fails undoes its level, so the caller's guard has nothing left to do.
void SqlConnection::commit() const
{
    if (m_depth <= 0)
        return;
    if (m_mustRetry) {
        rollback();
        throw LostRace(QStringLiteral("The transaction was ended by a concurrent update."));
    }
    if (m_failed) {
        rollback();
        failEnded(QString());
    }
    const int level = m_depth - 1;
    const bool sent = isOpen();
    try {
        // The engine gives the journal that commits several files at once the default rights of
        // a new file, not its database's: it is made for the owner only, as the files it names are.
        std::optional<PrivateFiles::OwnerOnlyCreation> ownerOnly;
        if (level == 0 && m_engine == Engine::SQLite && m_outermostWrites)
            ownerOnly.emplace();
        if (level == 0)
            control(QStringLiteral("COMMIT"));
        else if (!levelWithoutSavepoint(level))
            control(releaseSavepoint(level));
    } catch (const DbError &e) {
        if (level > 0 || m_engine == Engine::SQLite) {
            rollback();
            throw;
        }
        m_depth = 0; // PostgreSQL has ended the transaction
        forgetPlanningAbove(0);
        endQueryOnly();
        if (sent && dynamic_cast<const ConnectionLost *>(&e))
            failLostAtCommit(e.source());
        throw;
    }
    m_depth = level;
    m_planningLevel = qMin(m_planningLevel, level);
    m_zoneLevel = qMin(m_zoneLevel, level);
    if (level == 0) {
        m_schemaKnown = false; // the files are free for other connections' changes again
        m_schemaMayBeUndone = false;
    }
    endQueryOnly();
}

void SqlConnection::rollback() const
{
    if (m_depth <= 0)
        return;
    --m_depth;
    // A part opened without a savepoint cannot be undone alone: its rollback ends the transaction.
    const bool partOfWhole = m_depth > 0 && levelWithoutSavepoint(m_depth);
    m_failed = partOfWhole;
    if (m_schemaMayBeUndone)
        m_schemaKnown = false; // a change of the connection's own may have been undone
    if (m_depth == 0)
        m_schemaMayBeUndone = false;
    forgetPlanningAbove(m_depth);
    if (!isOpen())
        return;
    if (m_engine == Engine::SQLite && sqlite3_get_autocommit(sqliteHandle(database()))) {
        // The engine has ended the whole transaction itself (a commit or a statement that failed
        // for the disk or the folder rolls it all back): there is nothing left to roll back, and
        // a level still open above fails until its own rollback.
        m_failed = m_depth > 0;
        endQueryOnly();
        return;
    }
    if (m_depth == 0) {
        m_mustRetry = false;
        control(QStringLiteral("ROLLBACK"));
        m_failedQueries.clear();
    } else if (!m_mustRetry && !partOfWhole) {
        control(rollbackToSavepoint(m_depth));
        m_failedQueries.clear();
        control(releaseSavepoint(m_depth));
    }
    endQueryOnly();
}

// Lets the connection write again once the read-only level that forbade it has ended.
void SqlConnection::endQueryOnly() const
{
    if (m_readOnlyFrom >= 0 && m_depth <= m_readOnlyFrom)
        m_readOnlyFrom = -1;
    if (m_queryOnlyFrom < 0 || m_depth > m_queryOnlyFrom)
        return;
    m_queryOnlyFrom = -1;
    if (isOpen())
        control(QStringLiteral("PRAGMA query_only = 0"));
}

// ---- Engine-specific fragments -------------------------------------------------------------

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

void SqlConnection::setLockWait(int ms)
{
    lockWaitMs() = ms > 0 ? ms : LockWaitMs;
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
            failClosed(sql, saving());
        QString told;
        try {
            QSqlQuery q(database());
            run(q, sql, {});
            told = readAll(q, sql).rows.value(0).value(0).toString();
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

QString SqlConnection::autoIdColumnType() const
{
    return m_engine == Engine::SQLite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                                      : QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
}

QString SqlConnection::blobType() const
{
    return m_engine == Engine::SQLite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
}

QString SqlConnection::textType() const
{
    return m_engine == Engine::SQLite ? QStringLiteral("TEXT") : QStringLiteral("TEXT COLLATE \"C\"");
}

// ---- Column spellings ----------------------------------------------------------------------

void SqlConnection::forgetColumnSpellings() const
{
    m_spellings.reset();
    // A kept statement that reads a changed table would answer with the old columns.
    forgetKept();
}

void SqlConnection::loadSpellings() const
{
    const QString table = spellingTable();
    QHash<QString, QHash<QString, QString>> spellings;
    try {
        QSqlQuery q(database());
        run(q, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), { table.toLower() });
        if (readAll(q, table).rows.value(0).value(0).toBool()) {
            const QString sql = QStringLiteral("SELECT TableName, ColumnName FROM %1").arg(table);
            run(q, sql, {});
            for (const QVariantList &row : readAll(q, sql).rows) {
                const QString column = row.value(1).toString();
                spellings[row.value(0).toString().toLower()].insert(column.toLower(), column);
            }
        }
    } catch (const DbError &) {
        rethrowInWords(table, saving());
    }
    m_spellings = std::move(spellings);
}

// Result columns named as SQLite names them: the alias as written, else the column as its
// table declares it, else the word as the statement writes it.
void SqlConnection::spell(QStringList &columns, const QString &sql) const
{
    // A kept statement's columns are spelled once: reading its names is most of the work.
    const auto kept = m_prepared.find(sql);
    if (kept != m_prepared.end() && kept->answered == columns) {
        columns = kept->spelled;
        return;
    }
    const QStringList answered = columns;
    std::optional<StatementNames> names;
    for (QString &column : columns) {
        if (column != column.toLower())
            continue;
        if (!names)
            names = namesIn(sql);
        if (const auto alias = names->aliases.constFind(column); alias != names->aliases.constEnd()) {
            column = *alias;
            continue;
        }
        if (!m_spellings)
            loadSpellings();
        QString declared;
        for (const QString &table : names->tables) {
            declared = m_spellings->value(table).value(column);
            if (!declared.isEmpty())
                break;
        }
        column = declared.isEmpty() ? names->words.value(column, column) : declared;
    }
    if (kept != m_prepared.end()) {
        kept->answered = answered;
        kept->spelled = columns;
    }
}

bool SqlConnection::tableExists(const QString &database, const QString &table) const
{
    if (!databaseNames().contains(database, Qt::CaseInsensitive))
        throw DbError(QStringLiteral("Invalid database name '%1'.").arg(database));
    if (m_engine == Engine::SQLite) {
        return !query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                     "AND lower(name) = lower(?)")
                          .arg(database),
            { table })
                    .isEmpty();
    }
    // A relation of the name that the user may reach (a schema's tables, views, indexes and
    // sequences share their names), looked up by name: a connection's first statement loads every
    // catalogue table it reads, and information_schema.tables reads many (16 to 36 ms as the log-in's
    // first statement on a loaded machine, against 9 to 12).
    return !query(QStringLiteral("SELECT r.oid FROM (SELECT to_regclass(quote_ident(lower(?)) || '.' || "
                                 "quote_ident(lower(?))) AS oid) r WHERE r.oid IS NOT NULL AND "
                                 "(has_table_privilege(r.oid, 'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, "
                                 "REFERENCES, TRIGGER') OR has_any_column_privilege(r.oid, 'SELECT, INSERT, "
                                 "UPDATE, REFERENCES'))"),
        { database, table })
                .isEmpty();
}

bool SqlConnection::isPlainIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,127}$"));
    return re.match(name).hasMatch();
}
