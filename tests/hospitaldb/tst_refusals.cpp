// What the engine refuses for a reason the user can act on is told in the program's words, naming
// the folder or the file and what to do, and nothing of the save is written: a full disk, a folder
// or a file that cannot be written, a table changed under a running program. Tests run as root,
// whom file permissions do not stop: a file or folder is made unwritable with the file system's
// immutable flag then (permissions otherwise), and the disk fills at the engine's own page limit.
// A folder made read-only under a save is made so as its owner, who is not root, does it: the save
// runs in this test program run again as an unprivileged user (the folder given to that user).
#include "CurrentUser.h"
#include "HospitalDb.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "TestDb.h"
#include "TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file or folder that nobody, root included, can write while this lives.
class Unwritable
{
public:
    explicit Unwritable(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        if (::geteuid() != 0) {
            struct stat st
            {
            };
            m_mode = ::stat(m_path.constData(), &st) == 0 ? st.st_mode : 0;
            m_done = m_mode && ::chmod(m_path.constData(), m_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
            return;
        }
        m_done = setImmutable(true);
    }
    ~Unwritable()
    {
        if (!m_done)
            return;
        if (m_mode)
            ::chmod(m_path.constData(), m_mode);
        else
            setImmutable(false);
    }
    Unwritable(const Unwritable &) = delete;
    Unwritable &operator=(const Unwritable &) = delete;
    bool done() const { return m_done; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return set;
    }

    QByteArray m_path;
    mode_t m_mode = 0;
    bool m_done = false;
};

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QDir(path).absolutePath());
}

const QString insertRoom
    = QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID, RoomRate) VALUES (?, ?, 1)");

// A save of two rooms in one transaction.
void saveTwoRooms(const SqlConnection &c, const QString &room, const QString &roomClass = QStringLiteral("A"))
{
    c.serialised([&] {
        c.execute(insertRoom, { room, QStringLiteral("A") });
        c.execute(insertRoom, { room + QLatin1Char('B'), roomClass });
    });
}

int roomsLike(const SqlConnection &c, const QString &room)
{
    return c
        .scalar(
            QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom WHERE RoomID LIKE ?"), { room + '%' })
        .toInt();
}

int savedLogInRows(const SqlConnection &c, const QString &remarks)
{
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiology_UserLogin WHERE Remarks = ?"),
            { remarks })
        .toInt();
}

// The save of the other program: a room and a log-in row, in two files, with the folder made
// read-only by its owner before the save, between its statements or just before its commit.
//   <test program> ReadOnlyFolderSave <folder> before|between|commit
// It says what the user is told ("saved" when nothing is), then gives the folder its mode back.
int readOnlyFolderSave(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    HospitalDb::registerProcedures();
    const QString folder = app.arguments().value(1);
    const QString timing = app.arguments().value(2);
    const QByteArray path = QFile::encodeName(folder);
    struct stat st
    {
    };
    if (::stat(path.constData(), &st) != 0)
        return 2;
    const auto readOnly = [&](const char *when) {
        if (timing == QLatin1String(when))
            ::chmod(path.constData(), st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    };
    QString told = QStringLiteral("saved");
    try {
        const SqlConnection c = SqlConnection::openEmbedded(folder);
        readOnly("before");
        c.serialised([&] {
            c.execute(insertRoom, { QStringLiteral("RO"), QStringLiteral("A") });
            readOnly("between");
            c.callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
                { QStringLiteral("1"), QStringLiteral("CLERK01"), QStringLiteral("RO"), QString(),
                    QString() });
            readOnly("commit");
        });
    } catch (const RadError &e) {
        told = e.description();
    }
    ::chmod(path.constData(), st.st_mode);
    std::fputs(told.toUtf8().constData(), stdout);
    return 0;
}

const bool readOnlyFolderSaveAdded = TestRegistry::add("ReadOnlyFolderSave", readOnlyFolderSave);

// Runs the save of readOnlyFolderSave on `folder` as a user who is not root, and answers what it
// said. Run by root, the folder is given to the user "nobody" first, whom the save runs as.
QString saveAsOwner(const QString &folder, const QString &timing)
{
    QProcess save;
    if (::geteuid() == 0) {
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody)
            return QStringLiteral("no user nobody");
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        QDirIterator files(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (files.hasNext())
            ::chown(QFile::encodeName(files.next()).constData(), uid, gid);
        ::chown(QFile::encodeName(folder).constData(), uid, gid);
        save.setChildProcessModifier([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        });
    }
    // The user "nobody" may not reach the build folder (a checkout under root's home): the save
    // runs a copy of this program from a folder anyone can read.
    QTemporaryDir copyDir;
    const QString program = copyDir.filePath(QStringLiteral("readonlyfoldersave"));
    if (!QFile::copy(QCoreApplication::applicationFilePath(), program)
        || !QFile::setPermissions(copyDir.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther)
        || !QFile::setPermissions(
            program, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther))
        return QStringLiteral("the program could not be copied for the save");
    save.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    save.start(program, { QStringLiteral("ReadOnlyFolderSave"), folder, timing });
    if (!save.waitForFinished(120000) || save.exitStatus() != QProcess::NormalExit || save.exitCode() != 0)
        return QStringLiteral("the save ended with %1").arg(save.exitCode());
    return QString::fromUtf8(save.readAllStandardOutput());
}

} // namespace

class TestRefusals : public QObject
{
    Q_OBJECT

private slots:
    void refusalsAreToldInTheProgramsWords_data();
    void refusalsAreToldInTheProgramsWords();
    void aLogInRefusesADatabaseItCannotWrite_data();
    void aLogInRefusesADatabaseItCannotWrite();
    void aFolderMadeReadOnlyUnderASaveIsToldPlainly_data();
    void aFolderMadeReadOnlyUnderASaveIsToldPlainly();
};

void TestRefusals::refusalsAreToldInTheProgramsWords_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("told"); // %1: the database folder
    QTest::newRow("full disk")
        << "full disk"
        << "The disk that holds the database in the folder %1 is full: nothing of the save "
           "was written. Free space on that disk (or ask the administrator to), then try again.";
    QTest::newRow("read-only folder")
        << "read-only folder"
        << "The database folder %1 cannot be written (a save keeps its journal there): nothing of the save "
           "was "
           "written. Ask the administrator to let this user write in it, then try again.";
    QTest::newRow("read-only file") << "read-only file"
                                    << "The database file %1/BUILD_FILE.sqlite cannot be written: nothing of "
                                       "the save was written. Ask the "
                                       "administrator to let this user write to it, then log in again.";
    QTest::newRow("dropped column, save") << "dropped column"
                                          << "The database in the folder %1 lacks the column RoomRate, which "
                                             "this program uses: it was probably "
                                             "upgraded while the program ran, and nothing of the save was "
                                             "written. Close the program and start it "
                                             "again; if this comes back, ask the administrator to bring the "
                                             "program and the database to the same "
                                             "version.";
    QTest::newRow("dropped table, read") << "dropped table"
                                         << "The database in the folder %1 lacks the table "
                                            "BUILD_FILE.tbcoHolidays, which this program uses: it "
                                            "was probably upgraded while the program ran, and nothing was "
                                            "read. Close the program and start it "
                                            "again; if this comes back, ask the administrator to bring the "
                                            "program and the database to the same "
                                            "version.";
    // A long statement of the program's own is stopped by the server, not held by another program.
    const QString stopped = QStringLiteral(
        "The database on the server %1 stopped this %2 before it ended, as it ran longer than a statement "
        "may "
        "run there (or the administrator stopped it): %3. Try again; if this comes back, tell the "
        "administrator.");
    QTest::newRow("statement time-out, save") << "statement time-out, save"
                                              << stopped.arg(QStringLiteral("%1"), QStringLiteral("save"),
                                                     QStringLiteral("nothing of the save was written"));
    QTest::newRow("statement time-out, read")
        << "statement time-out, read"
        << stopped.arg(QStringLiteral("%1"), QStringLiteral("read"), QStringLiteral("nothing was read"));
}

void TestRefusals::refusalsAreToldInTheProgramsWords()
{
    QFETCH(QString, refusal);
    QFETCH(QString, told);
    const bool server = TestDb::engine() == SqlConnection::Engine::PostgreSQL;
    const bool timeOut = refusal.startsWith(QLatin1String("statement time-out"));
    if (server && !refusal.startsWith(QLatin1String("dropped")) && !timeOut)
        QSKIP("the server's disk and files are its administrator's");
    if (!server && timeOut)
        QSKIP("the embedded engine stops no statement at a time-out");
    TestDb db(TestDb::Empty);
    std::optional<SqlConnection> c = db.open();
    saveTwoRooms(*c, QStringLiteral("KEPT"));
    c->query(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbcoHolidays"));

    std::optional<Unwritable> unwritable;
    const auto refuse = [&](const QString &path) {
        unwritable.emplace(path);
        if (!unwritable->done())
            QSKIP("this file system cannot make a file unwritable");
    };
    QString shownWhere = shown(db.folder());
    if (refusal == QLatin1String("full disk")) {
        // The file may not grow by a page more: as a full disk, the engine refuses the write.
        const int pages = c->scalar(QStringLiteral("PRAGMA BUILD_FILE.page_count")).toInt();
        c->query(QStringLiteral("PRAGMA BUILD_FILE.max_page_count = %1").arg(pages));
    } else if (refusal == QLatin1String("read-only folder")) {
        refuse(db.folder());
    } else if (refusal == QLatin1String("read-only file")) {
        refuse(QDir(db.folder()).filePath(QStringLiteral("BUILD_FILE.sqlite")));
        c.reset();
        c = db.open();
    } else if (timeOut) {
        c->setCommandTimeout(1);
    } else if (refusal == QLatin1String("dropped column")) {
        db.open().execute(QStringLiteral("ALTER TABLE BUILD_FILE.tbCoRoom DROP COLUMN RoomRate"));
    } else {
        db.open().execute(QStringLiteral("DROP TABLE BUILD_FILE.tbcoHolidays"));
    }
    if (server) {
        shownWhere = c->ServerName();
        told.replace(QStringLiteral("in the folder"), QStringLiteral("on the server"));
        told.replace(QStringLiteral("RoomRate"), QStringLiteral("roomrate"));
        told.replace(QStringLiteral("BUILD_FILE.tbcoHolidays"), QStringLiteral("build_file.tbcoholidays"));
    }

    QString said;
    try {
        if (refusal == QLatin1String("dropped table"))
            c->query(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbcoHolidays"));
        else if (refusal == QLatin1String("statement time-out, read"))
            c->query(QStringLiteral("SELECT pg_sleep(3)"));
        else if (timeOut)
            c->serialised([&] {
                saveTwoRooms(*c, QStringLiteral("NEW"));
                c->query(QStringLiteral("SELECT pg_sleep(3)"));
            });
        else
            saveTwoRooms(*c, QStringLiteral("NEW"), QString(200000, QLatin1Char('x')));
    } catch (const RadError &e) {
        said = e.description();
    }
    QCOMPARE(said, told.arg(shownWhere));
    unwritable.reset();
    c.reset();
    const SqlConnection after = db.open();
    QCOMPARE(roomsLike(after, QStringLiteral("NEW")), 0);
    QCOMPARE(roomsLike(after, QStringLiteral("KEPT")), 2);
}

void TestRefusals::aLogInRefusesADatabaseItCannotWrite_data()
{
    QTest::addColumn<QString>("unwritable");
    QTest::addColumn<QString>("told"); // %1: the folder, %2: the file
    QTest::newRow("a file")
        << "BILLING.sqlite"
        << "The database file %2 cannot be written, so no save could be kept in it. Ask the "
           "administrator to let this user write to it, then log in again.";
    QTest::newRow("the folder")
        << QString()
        << "The database folder %1 cannot be written, so no save could be kept in it (a "
           "save keeps its journal there). Ask the administrator to let this user write in "
           "it, then log in again.";
}

void TestRefusals::aLogInRefusesADatabaseItCannotWrite()
{
    QFETCH(QString, unwritable);
    QFETCH(QString, told);
    if (TestDb::engine() == SqlConnection::Engine::PostgreSQL)
        QSKIP("the server's files are its administrator's");
    TestDb db;
    const QString path = unwritable.isEmpty() ? db.folder() : QDir(db.folder()).filePath(unwritable);
    {
        const Unwritable refused(path);
        if (!refused.done())
            QSKIP("this file system cannot make a file unwritable");
        CurrentUser user;
        told.replace(QStringLiteral("%1"), shown(db.folder())).replace(QStringLiteral("%2"), shown(path));
        QCOMPARE(user.LogIn(QStringLiteral("CLERK01"), TestDb::password()), told);
        QVERIFY(!user.Connected);
        QVERIFY(!user.SQLConnection().isOpen());
    }
    CurrentUser user;
    QCOMPARE(user.LogIn(QStringLiteral("CLERK01"), TestDb::password()), QString());
}

void TestRefusals::aFolderMadeReadOnlyUnderASaveIsToldPlainly_data()
{
    QTest::addColumn<QString>("timing");
    QTest::newRow("before the save") << "before";
    QTest::newRow("between its statements") << "between";
    QTest::newRow("at its commit") << "commit";
}

// Whenever the folder becomes read-only, the save is told so in the program's words and writes
// nothing; once the folder's mode is back, the next log-in works and finds nothing of the save.
void TestRefusals::aFolderMadeReadOnlyUnderASaveIsToldPlainly()
{
    QFETCH(QString, timing);
    if (TestDb::engine() == SqlConnection::Engine::PostgreSQL)
        QSKIP("the server keeps its files in folders of its own, which only its administrator can make "
              "read-only");
    TestDb db;
    QCOMPARE(saveAsOwner(db.folder(), timing),
        QStringLiteral(
            "The database folder %1 cannot be written (a save keeps its journal there): nothing of "
            "the save was written. Ask the administrator to let this user write in it, then try "
            "again.")
            .arg(shown(db.folder())));
    CurrentUser user;
    QCOMPARE(user.LogIn(QStringLiteral("CLERK01"), TestDb::password()), QString());
    QCOMPARE(roomsLike(user.SQLConnection(), QStringLiteral("RO")), 0);
    QCOMPARE(savedLogInRows(user.SQLConnection(), QStringLiteral("RO")), 0);
}

QTEST_GUILESS_MAIN(TestRefusals)
#include "tst_refusals.moc"
