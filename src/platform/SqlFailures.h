#pragma once

#include "SqlConnection.h"
#include "SqlEngine.h"

class QSqlError;

// The failures of the database layer as the engine met them, and the words the user is told.
namespace SqlFailures {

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

// Refuses a text value holding the null character, before it is sent.
void refuseNul(const QVariantList &binds, const QString &sql);
// Throws the engine's failure `e` of `sql` as the failure it is (busy, lost, refused...).
[[noreturn]] void fail(const QSqlError &e, const QString &sql, SqlConnection::Engine engine);
[[noreturn]] void failClosed(const QString &sql, bool saving = false);
[[noreturn]] void failLostAtCommit(const QString &sql);
// Called while a statement's failure is handled: one that ended because the connection did is told
// so, in the words of a save or of a read, and closes the connection; any other goes on as thrown.
[[noreturn]] void rethrowUnlessLost(QSqlDatabase db, const QString &sql, bool saving);
void refuseWhileShowingWait(const QString &sql, bool saving);
[[noreturn]] void failEnded(const QString &sql);
[[noreturn]] void failReadOnly(const QString &sql);

} // namespace SqlFailures
