/*
 * Turns an engine's failure into a sentence for the user, in two steps. refusalOf sorts a result
 * code of the embedded engine into a Refusal, and told later words that Refusal with the place and
 * the outcome; in between, SqlFailures carries the Refusal and the engine's text in an exception.
 * For PostgreSQL, SqlFailures picks the Refusal from the SQL state itself and uses only told. The
 * two lookup functions reach below Qt's driver, to the library and the connection it already uses.
 */
#include "SqlEngine.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <dlfcn.h>
#include <sqlite3.h>

namespace SqlEngine {

void configureAtStart()
{
    // The result is dropped: a call that comes too late gets an error code from SQLite and changes
    // nothing.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

void *loadedFunction(const char *library, const char *name)
{
    // RTLD_NOLOAD finds the copy already in the process and never brings in a second one, whose
    // functions would not know the driver's connections. The handle is not closed, so the library
    // stays loaded while callers keep the pointers in statics.
    void *loaded = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    return loaded ? dlsym(loaded, name) : nullptr;
}

void *driverHandle(const QSqlDatabase &db, const char *type)
{
    const QSqlDriver *driver = db.driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    // The variant holds the pointer itself, so its data is the address of a pointer and is read
    // through one more level. The type name is compared first, as the cast checks nothing: a
    // connection of the other engine gives null.
    return handle.isValid() && qstrcmp(handle.typeName(), type) == 0
        ? *static_cast<void *const *>(handle.constData())
        : nullptr;
}

namespace {

struct Meaning
{
    int code;
    Refusal refusal;
};

// Every result code of the embedded engine that is a failure. The extended codes listed mean more
// than their primary code; every other extended code means what its primary code does.
constexpr Meaning meanings[] = {
    { SQLITE_READONLY_DIRECTORY, Refusal::FolderReadOnly },
    { SQLITE_CONSTRAINT_TRIGGER, Refusal::RulesOwnWords },
    { SQLITE_ERROR, Refusal::Fault },
    { SQLITE_INTERNAL, Refusal::Fault },
    { SQLITE_PERM, Refusal::FileReadOnly },
    { SQLITE_ABORT, Refusal::Stopped },
    { SQLITE_BUSY, Refusal::Busy },
    { SQLITE_LOCKED, Refusal::Fault },
    { SQLITE_NOMEM, Refusal::OutOfMemory },
    { SQLITE_READONLY, Refusal::FileReadOnly },
    { SQLITE_INTERRUPT, Refusal::Stopped },
    { SQLITE_IOERR, Refusal::DiskFailed },
    { SQLITE_CORRUPT, Refusal::Damaged },
    { SQLITE_NOTFOUND, Refusal::Fault },
    { SQLITE_FULL, Refusal::DiskFull },
    { SQLITE_CANTOPEN, Refusal::FolderReadOnly },
    { SQLITE_PROTOCOL, Refusal::Busy },
    { SQLITE_EMPTY, Refusal::Fault },
    { SQLITE_SCHEMA, Refusal::SchemaChanged },
    { SQLITE_TOOBIG, Refusal::ValueRefused },
    { SQLITE_CONSTRAINT, Refusal::RuleBroken },
    { SQLITE_MISMATCH, Refusal::ValueRefused },
    { SQLITE_MISUSE, Refusal::Fault },
    { SQLITE_NOLFS, Refusal::DiskFailed },
    { SQLITE_AUTH, Refusal::Fault },
    { SQLITE_FORMAT, Refusal::Fault },
    { SQLITE_RANGE, Refusal::Fault },
    { SQLITE_NOTADB, Refusal::Damaged },
    { SQLITE_NOTICE, Refusal::Fault },
    { SQLITE_WARNING, Refusal::Fault },
};

Refusal meaningOf(int code)
{
    // The whole code is looked for through the full table before its low byte, so the order of the
    // rows does not matter. SQLITE_CONSTRAINT_TRIGGER (1811) has its own row;
    // SQLITE_CONSTRAINT_UNIQUE (2067) has none, and 2067 & 0xff = 19, SQLITE_CONSTRAINT, gives
    // RuleBroken.
    for (const int wanted : { code, code & 0xff }) {
        for (const Meaning &m : meanings) {
            if (m.code == wanted)
                return m.refusal;
        }
    }
    return Refusal::Fault;
}

// The table or column a changed schema lacks, as the engine named it ("the column X").
QString missingName(const QString &text)
{
    // Four wordings, one capture group each: column "x", no such column: x, has no column named x,
    // and column p.x does not exist. In "table visits has no column named ward" no wording fits
    // after "table", so the match starts at "column" and gives ward.
    static const QRegularExpression named(QStringLiteral(
        R"re((column|table|relation)(?: "([^"]+)"|: (\S+)| named (\S+)| (\S+) does not exist))re"));
    const QRegularExpressionMatch m = named.match(text);
    if (!m.hasMatch())
        return QStringLiteral("a table or a column");
    const QString what = m.captured(1) == QLatin1String("column") ? QStringLiteral("the column %1")
                                                                  : QStringLiteral("the table %1");
    // Only the group of the wording that matched is filled; the others are empty.
    for (int i = 2; i <= 5; ++i) {
        if (!m.captured(i).isEmpty())
            return what.arg(m.captured(i));
    }
    return QStringLiteral("a table or a column");
}

} // namespace

Refusal refusalOf(int code, const QString &text)
{
    const Refusal refusal = meaningOf(code);
    static const QRegularExpression changed(
        QStringLiteral("^(no such (column|table)|table .* has no column named)"));
    // SQLite reports a missing table or column with the same code as a syntax error, so only the
    // message tells them apart. A code that already has a meaning of its own is never judged by
    // its text.
    if (refusal == Refusal::Fault && (code & 0xff) == SQLITE_ERROR && changed.match(text).hasMatch())
        return Refusal::SchemaChanged;
    return refusal;
}

QString told(Refusal refusal, const QString &engineText, const Place &place, const QString &outcome)
{
    const QString folder = QDir::toNativeSeparators(place.folder);
    const QString in = place.server.isEmpty() ? QStringLiteral("in the folder %1").arg(folder)
                                              : QStringLiteral("on the server %1").arg(place.server);
    // Made before the switch because three cases can end in it. It needs place.folder, which
    // rethrowInWords leaves empty for a server.
    const QString folderReadOnly
        = QStringLiteral("The database folder %1 cannot be written (a save keeps its journal there): %2. Ask "
                         "the administrator to let this user write in it, then try again.")
              .arg(folder, outcome);
    switch (refusal) {
    case Refusal::DiskFull:
        return QStringLiteral("The disk that holds the database %1 is full: %2. Free space on that disk (or "
                              "ask the administrator to), then try again.")
            .arg(in, outcome);
    case Refusal::FileReadOnly:
        // No file was found unwritable, so the folder is what stops the save.
        if (place.unwritableFile.isEmpty())
            return folderReadOnly;
        return QStringLiteral("The database file %1 cannot be written: %2. Ask the administrator to let this "
                              "user write to it, then log in again.")
            .arg(QDir::toNativeSeparators(place.unwritableFile), outcome);
    case Refusal::FolderReadOnly:
        return folderReadOnly;
    case Refusal::DiskFailed:
        // A folder without write permission can show up as a read or write failure; blaming the
        // disk would send the administrator the wrong way.
        if (!place.folderWritable)
            return folderReadOnly;
        return QStringLiteral("The disk that holds the database %1 failed to read or write it: %2. Ask the "
                              "administrator to look at the disk, then try again.")
            .arg(in, outcome);
    case Refusal::Damaged:
        return QStringLiteral("A file of the database %1 is damaged or is no database: %2. Ask the "
                              "administrator to restore the database from its backup.")
            .arg(in, outcome);
    case Refusal::SchemaChanged:
        return QStringLiteral("The database %1 lacks %2, which this program uses: it was probably upgraded "
                              "while the program ran, and %3. Close the program and start it again; if "
                              "this comes back, ask the administrator to bring the program and the database "
                              "to the same version.")
            .arg(in, missingName(engineText), outcome);
    case Refusal::OutOfMemory:
        return QStringLiteral("The computer ran short of memory for the database's work: %1. Close some "
                              "windows or programs, then try again.")
            .arg(outcome);
    case Refusal::Stopped:
        return QStringLiteral("The database's work was stopped before it ended: %1. Try again.").arg(outcome);
    case Refusal::RulesOwnWords:
        return engineText;
    case Refusal::RuleBroken:
        // One arg call fills all the places at once, so a "%1" or "%3" inside the engine's text
        // stays as it is; chained calls would replace it.
        return QStringLiteral("The database %1 refused the values, as a rule of its tables does not allow "
                              "them (it says: %2): %3. Look at what was entered, then try again.")
            .arg(in, engineText, outcome);
    case Refusal::ValueRefused:
        return QStringLiteral("The database %1 refused a value that is too large or of a kind it does not "
                              "keep (it says: %2): %3. Look at what was entered, then try again.")
            .arg(in, engineText, outcome);
    // Listed without a default, so that a compiler can warn of a new Refusal that has no words
    // here. Busy normally does not arrive: SqlFailures::fail throws it as EngineBusy.
    case Refusal::Busy:
    case Refusal::Fault:
        break;
    }
    return QStringLiteral("The database %1 could not do what this program asked of it (it says: %2): %3. If "
                          "this comes back, tell the administrator.")
        .arg(in, engineText, outcome);
}

} // namespace SqlEngine
