// Opening the embedded database: the folder's nine files attached to one connection, each with a
// rollback journal, the commit file that makes a save over several of them one commit, and the
// commit journals a stopped program left.
#include "SqlConnection.h"

#include "FreedMemory.h"
#include "SqlFailures.h"
#include "SqlWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSqlDriver>
#include <QUrl>
#include <QtEndian>

#include <sqlite3.h>
#include <sys/stat.h>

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
    db.setConnectOptions(
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(SqlWait::BusyTimeoutMs));
    c.open();
    if (const QVariant handle = c.database().driver()->handle();
        handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        sqlite3_busy_handler(*static_cast<sqlite3 *const *>(handle.data()), SqlWait::waitForLock, nullptr);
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
        const QScopedValueRollback noWait(SqlWait::noWait(), true);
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
        SqlFailures::failClosed(sql, true);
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
