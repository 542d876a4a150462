#pragma once

#include <QString>

class QSqlDatabase;

// The embedded engine's settings for the whole process, which it takes only before its first use:
// each program sets them first thing, before it opens a database. And what either engine refuses,
// in the program's words.
namespace SqlEngine {

// Switches off the engine's count of the memory it holds. The count is kept under one lock that
// every allocation of every connection takes, so a connection working on another thread (the
// session's look for grown tables) made a save wait for that lock at each allocation. The program
// asks the engine nothing of its memory. Does nothing once the engine is in use.
void configureAtStart();

// A function of an engine's library that the database driver already loaded (libsqlite3.so.0,
// libpq.so.5); null when it is not loaded.
void *loadedFunction(const char *library, const char *name);
template <typename Function> Function loadedFunction(const char *library, const char *name)
{
    return reinterpret_cast<Function>(loadedFunction(library, name));
}

// The driver's own handle of a connection, when it is of the type named ("sqlite3*", "pg_conn*").
void *driverHandle(const QSqlDatabase &db, const char *type);

// Why an engine refused a statement, as the user is told it.
enum class Refusal {
    Busy, // another program holds the database: told by the connection, with its wait
    DiskFull,
    FileReadOnly, // a file that cannot be written, or its folder when every file can be
    FolderReadOnly, // a folder in which a save cannot make its journal
    DiskFailed, // the disk failed to read or write, or a folder that cannot be written made it fail
    Damaged, // a file that is not a whole database
    SchemaChanged, // a table or column gone under the running program
    OutOfMemory,
    Stopped, // the statement was stopped before it ended
    RuleBroken, // a rule of the tables (a key, a value required)
    RulesOwnWords, // a rule of the database that says why in words of its own (a trigger's)
    ValueRefused, // a value too large or of the wrong kind
    Fault, // what the program asked cannot be done as asked
};

// What a result code of the embedded engine means: an extended code (its primary code in the low
// byte, a detail above it) by its own meaning where the detail tells more, else by its primary code.
// `text` is the engine's message, which tells a missing table or column from other errors.
Refusal refusalOf(int code, const QString &text);

// Where the database is, named in the words.
struct Place
{
    QString folder; // the embedded database's folder
    QString server; // the server's name, empty for the embedded database
    QString unwritableFile; // a file of the embedded database that cannot be written, if any
    bool folderWritable = true;
};

// The refusal in the program's words (not Busy, whose words tell the wait): where it happened, what
// became of the work (`outcome`: "nothing of the save was written", "nothing was read") and what
// to do. The engine's own text is said only of a rule that words its refusal itself, and beside
// the words of a refusal the user cannot act on, for whoever looks into it.
QString told(Refusal refusal, const QString &engineText, const Place &place, const QString &outcome);

} // namespace SqlEngine
