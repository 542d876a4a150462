#include "CurrentUser.h"
#include "Globals.h"
#include "GrownTables.h"
#include "HospitalDb.h"
#include "Passwords.h"
#include "RadError.h"
#include "SourcePaths.h"
#include "SqlConnection.h"
#include "TestDb.h"
#include "UserAction.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void newDatabaseHasCurrentVersion();
    void creatingAgainUpgradesAndKeepsData();
    void databaseOfANewerProgramIsRefused();
    void statisticsAreGatheredWhereADatabaseIsMadeOrUpgraded();
    void statisticsOfATableThatGrewAreGatheredAfterLogIn_data();
    void statisticsOfATableThatGrewAreGatheredAfterLogIn();
    void aGatheringStoppedAtTheEndIsDoneAtTheNextLogIn();
    void statisticsOfARestoredTableAreGatheredAfterLogIn();
    void aTableIsCountedAgainOnlyWhenItsNumbersLeaveRoomForGrowth();
    void theCountsOfAnUpgradeAreKeptForTheNextLogIn();
    void theLookWaitsForAQuietMoment();
    void theLookGivesWayToAnActionAndGoesOnWhenQuiet();
    void schemaMatchesTheCheckedInCopy();
    void bothEnginesHoldTheSameSchema();
    void demoUsersLogInWithTheirPasswords();
    void demoUsersGetGeneratedPasswordsWhenNoneIsGiven();
    void demoDepartmentsFollowGrantedRows_data();
    void demoDepartmentsFollowGrantedRows();
    void accessPasswordIsStoredHashed();
    void demoInstitutionAndSettingsHoldNoNulls();
    void toolPrintsDemoLogInsOnce();
    void toolRefusesWhatItCannotUse_data();
    void toolRefusesWhatItCannotUse();
};

void TestSchema::newDatabaseHasCurrentVersion()
{
    TestDb db(TestDb::Bare);
    {
        const SqlConnection c = db.open();
        QCOMPARE(HospitalDb::schemaVersion(c), 0);
    }
    QVERIFY(db.createAgain(false).isEmpty());
    const SqlConnection c = db.open();
    QCOMPARE(HospitalDb::schemaVersion(c), HospitalDb::currentSchemaVersion());
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRevenues")).toInt(), 0);
}

void TestSchema::creatingAgainUpgradesAndKeepsData()
{
    TestDb db;
    {
        const SqlConnection c = db.open();
        c.callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
            { QString(), QStringLiteral("CLERK01"), QStringLiteral("LogIn:"), QString(), QString() });
    }
    QVERIFY(db.createAgain(true, QStringLiteral("other-password")).isEmpty());

    const SqlConnection c = db.open();
    QCOMPARE(HospitalDb::schemaVersion(c), HospitalDb::currentSchemaVersion());
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbSchemaVersion")).toInt(),
        HospitalDb::currentSchemaVersion());
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiology_UserLogin")).toInt(), 1);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PASSWORD.tbUserAccount")).toInt(), 4);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRevenues")).toInt(), 7);
    const QString hash = c.scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD.tbUserAccount "
                                                 "WHERE EmployeeID = 'CLERK01'"))
                             .toString();
    QVERIFY(Passwords::verify(hash, TestDb::password()));
}

void TestSchema::databaseOfANewerProgramIsRefused()
{
    TestDb db(TestDb::Empty);
    {
        const SqlConnection c = db.open();
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbSchemaVersion (Version) VALUES (?)"),
            { HospitalDb::currentSchemaVersion() + 1 });
    }
    QVERIFY_THROWS_EXCEPTION(DbError, db.createAgain(false));
}

namespace {
// The databases (SQLite files, PostgreSQL schemas) with a table the planner has no statistics of.
QStringList databasesWithoutStatistics(const SqlConnection &c)
{
    QStringList missing;
    for (const QString &database : SqlConnection::databaseNames()) {
        const bool gathered = c.engine() == SqlConnection::Engine::SQLite
            ? c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE name = 'sqlite_stat1'")
                           .arg(database))
                    .toInt()
                == 1
            : c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_user_tables WHERE schemaname = ? "
                                      "AND (last_vacuum IS NULL OR last_analyze IS NULL)"),
                   { database.toLower() })
                    .toInt()
                == 0;
        if (!gathered)
            missing.append(database);
    }
    return missing;
}
} // namespace

// The planner chooses its indexes by the statistics: a new database has them in every file,
// and an upgrade gathers them again (here after they were thrown away).
void TestSchema::statisticsAreGatheredWhereADatabaseIsMadeOrUpgraded()
{
    TestDb db(TestDb::Bare);
    db.createAgain(true);
    QCOMPARE(databasesWithoutStatistics(db.open()), QStringList());
    {
        const SqlConnection c = db.open();
        if (c.engine() != SqlConnection::Engine::SQLite)
            return;
        for (const QString &database : SqlConnection::databaseNames())
            c.execute(QStringLiteral("DROP TABLE %1.sqlite_stat1").arg(database));
        QCOMPARE(databasesWithoutStatistics(c).size(), SqlConnection::databaseNames().size());
    }
    db.createAgain(false);
    QCOMPARE(databasesWithoutStatistics(db.open()), QStringList());
}

void TestSchema::statisticsOfATableThatGrewAreGatheredAfterLogIn_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("rows");
    QTest::newRow("numbered one after another")
        << "PATIENT_DATA.tbMaster"
        << "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) %1 "
           "SELECT 'G' || CAST(i AS TEXT), 'GROWN', 'ROW' FROM n";
    // The departments' requests share one series of numbers: each department's table has gaps.
    QTest::newRow("numbered with gaps") << "RADIOLOGY.tbCTRequest"
                                        << "INSERT INTO RADIOLOGY.tbCTRequest (RequestNum, HospNum) %1 "
                                           "SELECT i * 7, 'G' || CAST(i AS TEXT) FROM n";
}

namespace {
// The server's own autovacuum gathers a grown table's statistics whenever it comes round, a moment
// that a busy machine makes any: it is kept from the test's table, so that what the log-in finds
// stale is what the test left.
void keepAutovacuumFrom(const SqlConnection &c, const QString &table)
{
    if (c.engine() != SqlConnection::Engine::SQLite)
        c.execute(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(table));
}
} // namespace

// A database that grew outside the program (an import, a restored copy) still has the
// statistics of its creation: the log-in gathers those of the tables that grew, on a connection
// of its own, and the next log-in finds nothing left to gather.
void TestSchema::statisticsOfATableThatGrewAreGatheredAfterLogIn()
{
    QFETCH(QString, table);
    QFETCH(QString, rows);
    TestDb db;
    const int grown = 30000;
    keepAutovacuumFrom(db.open(), table);
    db.open().execute(rows.arg(QStringLiteral(
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)")),
        { grown });
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    // The server's catalogue names its tables in lower case.
    QCOMPARE(GrownTables::waitForSession().join(QLatin1Char(' ')).toLower(), table.toLower());

    const SqlConnection c = db.open();
    const QString database = table.section(QLatin1Char('.'), 0, 0);
    const QString name = table.section(QLatin1Char('.'), 1);
    const qint64 seen = c.engine() == SqlConnection::Engine::SQLite
        ? c.scalar(QStringLiteral("SELECT MAX(CAST(stat AS INTEGER)) FROM %1.sqlite_stat1 WHERE tbl = ?")
                       .arg(database),
               { name })
              .toLongLong()
        : c.scalar(QStringLiteral("SELECT CAST(c.reltuples AS BIGINT) FROM pg_class c JOIN pg_namespace n "
                                  "ON n.oid = c.relnamespace WHERE n.nspname = ? AND c.relname = ?"),
               { database.toLower(), name.toLower() })
              .toLongLong();
    QVERIFY2(seen >= grown, qPrintable(QString::number(seen)));

    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    QCOMPARE(GrownTables::waitForSession(), QStringList());
}

namespace {
// Whether the session's look waits for the patients' table, which another workstation holds: on
// the embedded engine by the look's own count, on the server by the lock it asked for.
bool lookWaitsForTheLock(const SqlConnection &c)
{
    if (c.engine() == SqlConnection::Engine::SQLite)
        return GrownTables::sessionTurns() && GrownTables::sessionTurns()->lockWaits > 0;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks l JOIN pg_class t ON t.oid = l.relation "
                                   "WHERE NOT l.granted AND t.relname = 'tbmaster'"))
               .toInt()
        > 0;
}
} // namespace

// The program's end does not wait for a gathering: it is stopped, even while a table's waits or
// runs, none is begun at the end, and the next session gathers that table.
void TestSchema::aGatheringStoppedAtTheEndIsDoneAtTheNextLogIn()
{
    TestDb db;
    const SqlConnection c = db.open();
    // The server's own gathering, which these rows would start within a minute, would leave the
    // next session nothing to gather.
    if (c.engine() == SqlConnection::Engine::PostgreSQL)
        c.execute(QStringLiteral("ALTER TABLE PATIENT_DATA.tbMaster SET (autovacuum_enabled = false)"));
    c.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) WITH RECURSIVE "
                       "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                       "SELECT 'G' || CAST(i AS TEXT), 'GROWN', 'ROW' FROM n"));
    // Another workstation's long transaction keeps the gathering waiting.
    const SqlConnection other = db.open();
    other.beginTransaction();
    other.execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET FirstName = 'HELD' WHERE HospNum = 'G1'"));
    if (other.engine() == SqlConnection::Engine::PostgreSQL)
        other.execute(QStringLiteral("LOCK TABLE PATIENT_DATA.tbMaster IN ACCESS EXCLUSIVE MODE"));
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    // The session's own search leans on the table's statistics (the embedded engine's advice at a
    // connection's end would gather them then).
    if (c.engine() == SqlConnection::Engine::SQLite)
        db.connection().query(QStringLiteral(
            "SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE LastName = 'GROWN' AND FirstName = 'ROW'"));
    QTRY_VERIFY_WITH_TIMEOUT(lookWaitsForTheLock(c), 60000);
    // The end stops the look: an end that waited for it instead would let it run out of its own
    // wait for the lock, and the look would tell that it gathered nothing.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("statistics .* were not gathered")));
    G().gCurrentUser.reset();
    other.rollback();
    QCOMPARE(GrownTables::withStaleStatistics(c).join(QLatin1Char(' ')).toLower(),
        QStringLiteral("patient_data.tbmaster"));

    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    QCOMPARE(GrownTables::waitForSession().join(QLatin1Char(' ')).toLower(),
        QStringLiteral("patient_data.tbmaster"));
}

// A restored copy on the server: its indexes, built after the rows, record the table's size, but
// no statistics of its columns were ever gathered.
void TestSchema::statisticsOfARestoredTableAreGatheredAfterLogIn()
{
    TestDb db;
    const SqlConnection c = db.open();
    if (c.engine() == SqlConnection::Engine::SQLite)
        QSKIP("The embedded engine keeps a table's size only in its statistics.");
    c.execute(QStringLiteral(
        "CREATE TABLE PATIENT_DATA.tbRestoredCopy (HospNum VARCHAR(20), LastName VARCHAR(50))"));
    keepAutovacuumFrom(c, QStringLiteral("PATIENT_DATA.tbRestoredCopy"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbRestoredCopy SELECT 'R' || i, 'RESTORED' "
                             "FROM generate_series(1, 30000) AS i"));
    c.execute(QStringLiteral("CREATE INDEX ixRestoredCopy ON PATIENT_DATA.tbRestoredCopy (HospNum)"));
    const QString columnStatistics = QStringLiteral(
        "SELECT COUNT(*) FROM pg_stats WHERE schemaname = 'patient_data' AND tablename = 'tbrestoredcopy'");
    QCOMPARE(c.scalar(columnStatistics).toInt(), 0);

    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    QCOMPARE(GrownTables::waitForSession(), QStringList { QStringLiteral("PATIENT_DATA.tbrestoredcopy") });
    QVERIFY(c.scalar(columnStatistics).toInt() > 0);
}

// A department's requests are numbered with gaps, so their highest number leaves room for far more
// rows than the statistics saw. Their count is kept with the highest number it saw: a later log-in
// counts again only when the numbers given since leave room for the table to have outgrown its
// statistics.
void TestSchema::aTableIsCountedAgainOnlyWhenItsNumbersLeaveRoomForGrowth()
{
    TestDb db;
    const SqlConnection c = db.open();
    if (c.engine() != SqlConnection::Engine::SQLite)
        QSKIP("The server keeps a table's size in its catalogue.");
    const QString grow = QStringLiteral(
        "INSERT INTO RADIOLOGY.tbCTRequest (RequestNum, HospNum) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM n WHERE i < ?) SELECT ? + i * 7, 'G' || CAST(i AS TEXT) FROM n");
    const QString counted
        = QStringLiteral("SELECT CAST(HighestRow AS TEXT) || ' ' || CAST(RowsCounted AS TEXT) "
                         "FROM RADIOLOGY.tbCountedTables WHERE TableName = 'RADIOLOGY.tbCTRequest'");
    const qint64 demo = c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbCTRequest")).toLongLong();
    QVERIFY(demo < 1000);
    const auto kept
        = [&demo](int highest, int rows) { return QStringLiteral("%1 %2").arg(highest).arg(rows + demo); };
    c.execute(grow, { 30000, 0 });
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    QCOMPARE(GrownTables::waitForSession(), QStringList { QStringLiteral("RADIOLOGY.tbCTRequest") });
    QCOMPARE(c.scalar(counted).toString(), kept(210000, 30000));

    // The count kept is taken as it stands while no number was given after it.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbCountedTables SET RowsCounted = RowsCounted - 1000"));
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    QCOMPARE(GrownTables::waitForSession(), QStringList());
    QCOMPARE(c.scalar(counted).toString(), kept(210000, 29000));

    // Numbers given since for fewer rows than would outgrow the statistics: still no count.
    c.execute(grow, { 4000, 210000 });
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    QCOMPARE(GrownTables::waitForSession(), QStringList());
    QCOMPARE(c.scalar(counted).toString(), kept(210000, 29000));

    // Enough to have outgrown them: counted, and gathered.
    c.execute(grow, { 30000, 238000 });
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    QCOMPARE(GrownTables::waitForSession(), QStringList { QStringLiteral("RADIOLOGY.tbCTRequest") });
    QCOMPARE(c.scalar(counted).toString(), kept(448000, 64000));
}

// An upgrade gathers every table's statistics and keeps the counts they saw, so that the next
// log-in counts no table: a count would put back the rows taken off the kept one here.
void TestSchema::theCountsOfAnUpgradeAreKeptForTheNextLogIn()
{
    TestDb db;
    if (db.open().engine() != SqlConnection::Engine::SQLite)
        QSKIP("The server keeps a table's size in its catalogue.");
    db.open().execute(QStringLiteral("INSERT INTO RADIOLOGY.tbCTRequest (RequestNum, HospNum) WITH RECURSIVE "
                                     "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                                     "SELECT i * 7, 'G' || CAST(i AS TEXT) FROM n"));
    db.open().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbCountedTables"));
    db.createAgain(false);
    const SqlConnection c = db.open();
    const QString counted
        = QStringLiteral("SELECT CAST(HighestRow AS TEXT) || ' ' || CAST(RowsCounted AS TEXT) "
                         "FROM RADIOLOGY.tbCountedTables WHERE TableName = 'RADIOLOGY.tbCTRequest'");
    const qint64 rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbCTRequest")).toLongLong();
    QCOMPARE(c.scalar(counted).toString(), QStringLiteral("210000 %1").arg(rows));

    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbCountedTables SET RowsCounted = RowsCounted - 1000"));
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    QCOMPARE(GrownTables::waitForSession(), QStringList());
    QCOMPARE(c.scalar(counted).toString(), QStringLiteral("210000 %1").arg(rows - 1000));
}

namespace {
// A table of 30 000 patients whose statistics saw none of them.
void growPatients(const SqlConnection &c)
{
    c.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) WITH RECURSIVE "
                       "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                       "SELECT 'G' || CAST(i AS TEXT), 'GROWN', 'ROW' FROM n"));
}

// Whether the statistics of the patients saw the 30 000.
bool patientsGathered(const SqlConnection &c)
{
    return c.scalar(QStringLiteral("SELECT MAX(CAST(stat AS INTEGER)) FROM PATIENT_DATA.sqlite_stat1 "
                                   "WHERE tbl = 'tbMaster'"))
               .toLongLong()
        >= 30000;
}
} // namespace

// The look begins at a quiet moment: not while an action of the user runs, and not at once after
// one ended.
void TestSchema::theLookWaitsForAQuietMoment()
{
    TestDb db;
    const SqlConnection c = db.open();
    if (c.engine() != SqlConnection::Engine::SQLite)
        QSKIP("The look's connection is opened here on the embedded engine.");
    growPatients(c);
    std::optional<UserAction::UnderWay> action;
    action.emplace();
    GrownTables::Refresh refresh(db.folder(), std::nullopt, 0);
    QTRY_VERIFY_WITH_TIMEOUT(refresh.turns().heldOff > 0, 60000);
    QVERIFY(!patientsGathered(c));
    action.reset();
    // Nothing is gathered while the quiet moment has not come: a look read before the moment
    // is found still to come saw the table as it was.
    for (;;) {
        const bool gathered = patientsGathered(c);
        if (UserAction::quietFor(GrownTables::Refresh::QuietMs))
            break;
        QVERIFY(!gathered);
        // The pace of the looks, not a wait for an outcome: the loop ends at the quiet moment.
        QTest::qWait(10);
    }
    QTRY_VERIFY_WITH_TIMEOUT(patientsGathered(c), 60000);
    QCOMPARE(refresh.wait(), QStringList { QStringLiteral("PATIENT_DATA.tbMaster") });
}

// An action that begins while the look works stops the look's statement (here its wait for a lock
// another workstation holds), and the look does it again at the next quiet moment: it does not hold
// the database while the action runs, even once the lock is free.
void TestSchema::theLookGivesWayToAnActionAndGoesOnWhenQuiet()
{
    TestDb db;
    const SqlConnection c = db.open();
    if (c.engine() != SqlConnection::Engine::SQLite)
        QSKIP("The server's look only waits between its statements.");
    growPatients(c);
    const SqlConnection other = db.open();
    other.beginTransaction();
    other.execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET FirstName = 'HELD' WHERE HospNum = 'G1'"));
    GrownTables::Refresh refresh(db.folder(), std::nullopt, 0);
    QTRY_VERIFY_WITH_TIMEOUT(refresh.turns().lockWaits > 0, 60000);
    std::optional<UserAction::UnderWay> action;
    action.emplace();
    QTRY_VERIFY_WITH_TIMEOUT(refresh.turns().gaveWay, 60000);
    other.rollback();
    // Two looks at the actions after the lock was let go, the second begun after it: the look
    // holds off, the lock free.
    const int heldOff = refresh.turns().heldOff;
    QTRY_VERIFY_WITH_TIMEOUT(refresh.turns().heldOff > heldOff + 1, 60000);
    QVERIFY(!patientsGathered(c));
    action.reset();
    QTRY_VERIFY_WITH_TIMEOUT(patientsGathered(c), 60000);
    QCOMPARE(refresh.wait(), QStringList { QStringLiteral("PATIENT_DATA.tbMaster") });
}

// Every schema change shows in hospitaldb/schema.sql, where a review sees it.
void TestSchema::schemaMatchesTheCheckedInCopy()
{
    TestDb db(TestDb::Bare, SqlConnection::Engine::SQLite);
    db.createAgain(false);
    const QStringList written = HospitalDb::schemaSql(db.open()).split(QLatin1Char('\n'));
    QFile file(SourcePaths::file(QStringLiteral("hospitaldb/schema.sql")));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList checkedIn = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QString regenerate = QStringLiteral(
        "hospitaldb/schema.sql differs from the schema at line %1; when the change is meant, write it "
        "again with: build/hospitaldb/hospitaldb-create --schema-sql > hospitaldb/schema.sql");
    for (int i = 0; i < qMax(written.size(), checkedIn.size()); ++i) {
        const QString now = written.value(i, QStringLiteral("(end)"));
        const QString before = checkedIn.value(i, QStringLiteral("(end)"));
        if (now != before) {
            qWarning().noquote() << "schema:" << now << "\nchecked-in copy:" << before;
            QFAIL(qPrintable(regenerate.arg(i + 1)));
        }
    }
}

namespace {
// "database.table.column" and "database.index" of every table and index, in lower case.
QStringList schemaObjects(const SqlConnection &c)
{
    QStringList objects;
    for (const QString &database : SqlConnection::databaseNames()) {
        const QString schema = database.toLower();
        if (c.engine() == SqlConnection::Engine::SQLite) {
            const Rows tables
                = c.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                         "AND substr(name, 1, 7) <> 'sqlite_'")
                              .arg(database));
            for (int t = 0; t < tables.count(); ++t) {
                const Rows columns
                    = c.query(QStringLiteral("SELECT name FROM %1.pragma_table_info(?)").arg(database),
                        { tables.text(t, 0) });
                for (int i = 0; i < columns.count(); ++i)
                    objects.append(schema + u'.' + tables.text(t, 0) + u'.' + columns.text(i, 0));
            }
            const Rows indexes
                = c.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index' "
                                         "AND substr(name, 1, 7) <> 'sqlite_'")
                              .arg(database));
            for (int i = 0; i < indexes.count(); ++i)
                objects.append(schema + u'.' + indexes.text(i, 0));
        } else {
            const Rows columns = c.query(QStringLiteral("SELECT table_name, column_name FROM "
                                                        "information_schema.columns WHERE table_schema = ?"),
                { schema });
            for (int i = 0; i < columns.count(); ++i)
                objects.append(schema + u'.' + columns.text(i, 0) + u'.' + columns.text(i, 1));
            const Rows indexes
                = c.query(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = ? "
                                         "AND indexname NOT LIKE '%_pkey'"),
                    { schema });
            for (int i = 0; i < indexes.count(); ++i)
                objects.append(schema + u'.' + indexes.text(i, 0));
        }
    }
    for (QString &o : objects)
        o = o.toLower();
    objects.sort();
    return objects;
}
} // namespace

// The steps write the same tables, columns and indexes on the server as in the embedded database.
void TestSchema::bothEnginesHoldTheSameSchema()
{
    if (TestDb::engine() != SqlConnection::Engine::PostgreSQL)
        QSKIP("compares the server's schema with the embedded one");
    TestDb embedded(TestDb::Bare, SqlConnection::Engine::SQLite);
    embedded.createAgain(false);
    TestDb server(TestDb::Bare);
    server.createAgain(false);
    QStringList onServer = schemaObjects(server.open());
    // The server keeps the spellings of column names beside them, in a table of its own.
    onServer.removeIf([](const QString &o) { return o.contains(QLatin1String("spelling")); });
    QCOMPARE(onServer, schemaObjects(embedded.open()));
}

void TestSchema::demoUsersLogInWithTheirPasswords()
{
    TestDb db;
    const SqlConnection c = db.open();
    const Rows users
        = c.query(QStringLiteral("SELECT EmployeeID, PasswordHash, SystemSettings, RightLetters, Active "
                                 "FROM PASSWORD.tbUserAccount ORDER BY EmployeeID"));
    QCOMPARE(users.count(), 4);
    for (int i = 0; i < users.count(); ++i) {
        const QString code = users.text(i, u"EmployeeID");
        const QString hash = users.text(i, u"PasswordHash");
        QVERIFY2(hash.startsWith(QLatin1String("$argon2")), qPrintable(code));
        QVERIFY2(Passwords::verify(hash, TestDb::password()), qPrintable(code));
        QVERIFY2(!Passwords::verify(hash, TestDb::password() + QLatin1Char('x')), qPrintable(code));
        QCOMPARE(users.text(i, u"Active"), QStringLiteral("1"));
        const bool admin = code == QLatin1String("ADMIN01");
        QCOMPARE(users.text(i, u"SystemSettings"), admin ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(!users.isNull(i, u"RightLetters"));
        QCOMPARE(users.text(i, u"RightLetters"), admin ? QStringLiteral("AS") : QString());
    }
}

void TestSchema::demoUsersGetGeneratedPasswordsWhenNoneIsGiven()
{
    TestDb db(TestDb::Bare);
    const QList<HospitalDb::DemoUser> users = db.createAgain(true);
    QStringList roles;
    QSet<QString> passwords;
    const SqlConnection c = db.open();
    for (const HospitalDb::DemoUser &u : users) {
        roles.append(u.role);
        passwords.insert(u.password);
        QVERIFY(u.password.size() >= 12);
        const QString hash = c.scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD.tbUserAccount "
                                                     "WHERE EmployeeID = ?"),
                                  { u.employeeCode })
                                 .toString();
        QVERIFY(Passwords::verify(hash, u.password));
        // The tool's demo users keep the program's cost (only the tests' databases take less).
        QCOMPARE(hash.section(QLatin1Char('$'), 0, 3),
            Passwords::hash(u.password, Passwords::Cost::Normal).section(QLatin1Char('$'), 0, 3));
    }
    QCOMPARE(roles,
        (QStringList { QStringLiteral("clerk"), QStringLiteral("technologist"), QStringLiteral("radiologist"),
            QStringLiteral("administrator") }));
    QCOMPARE(passwords.size(), 4);
}

void TestSchema::demoDepartmentsFollowGrantedRows_data()
{
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QStringList>("departments");
    QTest::newRow("clerk") << "CLERK01" << QStringList { "XR", "US" };
    QTest::newRow("technologist") << "TECH01" << QStringList { "XR", "CT", "US" };
    QTest::newRow("radiologist") << "RAD01" << QStringList { "XR", "CT", "US", "MR", "MM", "OB", "NU" };
    QTest::newRow("administrator") << "ADMIN01" << QStringList { "XR", "CT", "US", "MR", "MM", "OB", "NU" };
    QTest::newRow("unknown") << "NOBODY" << QStringList {};
}

void TestSchema::demoDepartmentsFollowGrantedRows()
{
    QFETCH(QString, employee);
    QFETCH(QStringList, departments);
    TestDb db;
    const SqlConnection c = db.open();
    const Rows rows = c.query(
        QStringLiteral("SELECT a.RevenueID FROM RADIOLOGY.tbRadiologyRevenues a "
                       "LEFT OUTER JOIN PASSWORD.tbPasswordMain b ON a.DeptNum = b.OriginalDepartment "
                       "WHERE a.Active = '1' AND b.EmployeeID = ? ORDER BY a.DeptNum"),
        { employee });
    QStringList found;
    for (int i = 0; i < rows.count(); ++i)
        found.append(rows.text(i, 0));
    QCOMPARE(found, departments);
}

void TestSchema::accessPasswordIsStoredHashed()
{
    TestDb db;
    const SqlConnection c = db.open();
    const QString stored
        = c.scalar(QStringLiteral("SELECT OPDPassword FROM PATIENT_DATA.tbHospitalInfo")).toString();
    QVERIFY(stored != TestDb::password());
    QVERIFY(Passwords::verify(stored, TestDb::password()));
}

void TestSchema::demoInstitutionAndSettingsHoldNoNulls()
{
    TestDb db;
    const SqlConnection c = db.open();
    const Rows info = c.query(QStringLiteral("SELECT ClientName, Company, Address1, DAVIdleTimeLock, PDAF, "
                                             "isDAVUpdateAvail FROM PATIENT_DATA.tbHospitalInfo"));
    QCOMPARE(info.count(), 1);
    QVERIFY(!info.isNull(0, u"ClientName"));
    QCOMPARE(info.first(u"ClientName"), QString());
    QVERIFY(!info.first(u"Company").isEmpty());
    QVERIFY(!info.first(u"Address1").isEmpty());
    QCOMPARE(info.first(u"DAVIdleTimeLock") + info.first(u"PDAF") + info.first(u"isDAVUpdateAvail"),
        QStringLiteral("000"));

    const Rows settings
        = c.query(QStringLiteral("SELECT SettingID, SettingValue FROM RADIOLOGY.tbrissettings "
                                 "ORDER BY SettingID"));
    QCOMPARE(settings.count(), 26);
    for (int i = 0; i < settings.count(); ++i) {
        QCOMPARE(settings.value(i, u"SettingID").toInt(), i + 1);
        QVERIFY(!settings.isNull(i, u"SettingValue"));
    }
    for (const char *revenueId : { "XR", "CT", "US", "MR", "MM", "OB", "NU" }) {
        const Rows row = c.callProc(
            QStringLiteral("RADIOLOGY..Sp_RadioSetup"), { QStringLiteral("1"), QLatin1String(revenueId) });
        QCOMPARE(row.count(), 1);
        for (const QString &column : row.columns())
            QVERIFY2(!row.isNull(0, column), qPrintable(column));
        QCOMPARE(row.first(u"ColorScheme"), QStringLiteral("1"));
        QCOMPARE(row.first(u"Pacs"), QStringLiteral("0"));
        QCOMPARE(row.first(u"PACSProvider"), QStringLiteral("URL"));
    }
}

namespace {
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runTool(const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RIS_TEST_DEMO_PASSWORD"), QStringLiteral("secret-from-env"));
    env.remove(QStringLiteral("RIS_TEST_UNSET_VARIABLE"));
    tool.setProcessEnvironment(env);
    tool.start(SourcePaths::hospitalDbCreate(), arguments);
    if (!tool.waitForFinished(60000))
        return {};
    return { tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardOutput()),
        QString::fromLocal8Bit(tool.readAllStandardError()) };
}
} // namespace

void TestSchema::toolPrintsDemoLogInsOnce()
{
    TestDb db(TestDb::Bare);
    const QStringList demoFromEnv { QStringLiteral("--demo"), QStringLiteral("--password-env"),
        QStringLiteral("RIS_TEST_DEMO_PASSWORD") };
    ToolRun run = runTool(demoFromEnv + db.toolArguments());
    QCOMPARE(run.exitCode, 0);
    for (const char *code : { "CLERK01", "TECH01", "RAD01", "ADMIN01" })
        QVERIFY2(run.out.contains(QLatin1String(code)), qPrintable(run.out));
    QVERIFY(!run.out.contains(QLatin1String("secret-from-env")));

    run = runTool(QStringList { QStringLiteral("--demo") } + db.toolArguments());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(!run.out.contains(QLatin1String("CLERK01")));

    const SqlConnection c = db.open();
    const QString hash = c.scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD.tbUserAccount "
                                                 "WHERE EmployeeID = 'TECH01'"))
                             .toString();
    QVERIFY(Passwords::verify(hash, QStringLiteral("secret-from-env")));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioAccess")).toInt(), 1);
}

void TestSchema::toolRefusesWhatItCannotUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("demo password variable not set")
        << QStringList { "--demo", "--password-env", "RIS_TEST_UNSET_VARIABLE", "{target}" } << 1
        << "The environment variable RIS_TEST_UNSET_VARIABLE is not set.";
    QTest::newRow("server password variable not set") << QStringList {
        "--server", "localhost/ris", "--user", "ris", "--server-password-env", "RIS_TEST_UNSET_VARIABLE"
    } << 1 << "The environment variable RIS_TEST_UNSET_VARIABLE is not set.";
    QTest::newRow("server address without database")
        << QStringList { "--server", "localhost:5432" } << 2 << "";
    QTest::newRow("server and folder") << QStringList { "--server", "localhost/ris", "{target}" } << 2 << "";
    QTest::newRow("folder with a server user") << QStringList { "--user", "ris", "{target}" } << 2 << "";
    QTest::newRow("nothing") << QStringList {} << 2 << "";
}

// Nothing is created when the tool is not given what it needs.
void TestSchema::toolRefusesWhatItCannotUse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    arguments.replaceInStrings(QStringLiteral("{target}"), folder);
    const ToolRun run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    if (!message.isEmpty())
        QCOMPARE(run.err.trimmed(), message);
    QVERIFY(!QDir(folder).exists());
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
