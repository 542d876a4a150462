// The same SQL gives the same answers on the embedded engine and on PostgreSQL. Runs on both.
#include "CurrentUser.h"
#include "PrivateFiles.h"
#include "ProcRegistry.h"
#include "RadError.h"
#include "SchemaWriter.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "SqlEngine.h"
#include "SqlText.h"
#include "TestDb.h"
#include "Vb.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <optional>
#include <sqlite3.h>

namespace {

QStringList column(const Rows &rows, int index = 0)
{
    QStringList values;
    for (int i = 0; i < rows.count(); ++i)
        values.append(
            rows.isNull(i, rows.columns().at(index)) ? QStringLiteral("null") : rows.text(i, index));
    return values;
}

// Whether `work` is refused because a failure before it ended its transaction.
bool refusedAsEnded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const DbError &e) {
        return e.description()
            == QLatin1String("The transaction was ended by a statement that failed before.");
    }
    return false;
}

// How many times the engine prepared again the statements the connection holds.
int preparedAgain(const SqlConnection &c)
{
    sqlite3 *db = *static_cast<sqlite3 *const *>(c.database().driver()->handle().data());
    int n = 0;
    for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        n += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_REPREPARE, 0);
    return n;
}

void addPatients(const SqlConnection &c)
{
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, Town) VALUES "
                             "('H1', 'Dela Cruz', 'Ana', 'Iloilo'), ('H2', 'dela Rosa', 'ben', NULL), "
                             "('H3', 'DELACRUZ', 'Carlo', ''), ('H4', 'Ñato', NULL, 'Bacolod'), "
                             "('H5', 'Abad', 'dina', NULL)"));
}

} // namespace

class TestEngines : public QObject
{
    Q_OBJECT

private slots:
    void columnsAreNamedAsDeclared_data();
    void columnsAreNamedAsDeclared();
    void addedColumnsAreNamedAsDeclared();
    void likeIgnoresAsciiCaseAndEqualsDoesNot_data();
    void likeIgnoresAsciiCaseAndEqualsDoesNot();
    void likeEscapesWithBackslash_data();
    void likeEscapesWithBackslash();
    void nullsSortFirstAscending_data();
    void nullsSortFirstAscending();
    void valuesReadTheSame_data();
    void valuesReadTheSame();
    void emptyTextIsNotNull();
    void textWithNullCharacterIsRefused();
    void readingProceduresTakeNoWriteCosts();
    void embeddedFilesAreTheOwnersOnly();
    void leftCommitJournalsGoAtTheNextLogIn();
    void failedStatementEndsItsTransaction_data();
    void failedStatementEndsItsTransaction();
    void everyPlanReadsTheSameAndLeavesTheSessionAsItWas();
    void keptStatementsLeaveNoSnapshotOpen();
    void readsLeaveKeptStatementsPrepared();
    void engineKeepsNoCountOfItsMemory();
    void keptStatementsFollowAddedColumns();
    void keptStatementRefusesAnotherCountOfValues_data();
    void keptStatementRefusesAnotherCountOfValues();
    void statementsPreparedAheadRunAsTheirOwn();
    void saveIntoMovedFilesIsRefused_data();
    void saveIntoMovedFilesIsRefused();
    void planningFollowsRolledBackTransactions_data();
    void planningFollowsRolledBackTransactions();
    void shortUnitSetsOnlyALockTimeoutOfItsOwn_data();
    void shortUnitSetsOnlyALockTimeoutOfItsOwn();
    void nestedTransactionsKeepOrUndoTheirPart();
    void procedurePartUndoneAloneOnlyWhereTheCallerGoesOn_data();
    void procedurePartUndoneAloneOnlyWhereTheCallerGoesOn();
    void serverClockIsNow();
    void serverClockAdvancesAndIsReadAgain();
    void transactionKeepsItsTimeAndTheNextHasItsOwn();
    void logInOnServerTakesPasswordFromNamedVariable();
    void serverAddresses_data();
    void serverAddresses();
};

void TestEngines::columnsAreNamedAsDeclared_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("all columns") << "SELECT * FROM RADIOLOGY.tbRadioAccess"
                                 << QStringList { "WindowsUserName", "ResultEntry", "Charging",
                                        "PrevResults" };
    QTest::newRow("written in lower case")
        << "SELECT revenueid, deptnum, resulttablename FROM RADIOLOGY.tbRadiologyRevenues"
        << QStringList { "RevenueID", "DeptNum", "resultTableName" };
    QTest::newRow("aliases")
        << "SELECT RevenueID AS Code, COUNT(*) AS Total FROM RADIOLOGY.tbRadiologyRevenues "
           "GROUP BY RevenueID"
        << QStringList { "Code", "Total" };
    QTest::newRow("alias without AS")
        << "SELECT CSlip ChargeSlipNum FROM RADIOLOGY.tbXROpd" << QStringList { "ChargeSlipNum" };
    QTest::newRow("join")
        << "SELECT a.revenueid, b.employeeid, b.OriginalDepartment FROM RADIOLOGY.tbRadiologyRevenues a "
           "JOIN PASSWORD.tbPasswordMain b ON a.DeptNum = b.OriginalDepartment"
        << QStringList { "RevenueID", "EmployeeID", "OriginalDepartment" };
    QTest::newRow("same name, another spelling per table")
        << "SELECT code FROM RADIOLOGY.tbXRInterpretation UNION ALL SELECT Code FROM RADIOLOGY.tbXRRequest"
        << QStringList { "code" };
}

void TestEngines::columnsAreNamedAsDeclared()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, columns);
    TestDb db;
    QCOMPARE(db.open().query(sql).columns(), columns);
}

void TestEngines::addedColumnsAreNamedAsDeclared()
{
    TestDb db;
    const SqlConnection c = db.open();
    {
        Transaction t(c);
        SchemaWriter(c).addColumn(
            QStringLiteral("RADIOLOGY.tbRadioSection"), QStringLiteral("SortOrder INTEGER"));
        t.commit();
    }
    QCOMPARE(c.query(QStringLiteral("SELECT * FROM RADIOLOGY.tbRadioSection")).columns(),
        (QStringList { "RadioSectionID", "RadioSection", "departmentID", "Status", "SortOrder" }));
    QCOMPARE(db.open().query(QStringLiteral("SELECT * FROM RADIOLOGY.tbRadioSection")).columns().last(),
        QStringLiteral("SortOrder"));
}

void TestEngines::likeIgnoresAsciiCaseAndEqualsDoesNot_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("like, lower case") << "LastName LIKE ?"
                                      << "dela%" << QStringList { "H1", "H2", "H3" };
    QTest::newRow("like, upper case") << "LastName LIKE ?"
                                      << "DELA C%" << QStringList { "H1" };
    QTest::newRow("like, lower-case keyword") << "LastName like ?"
                                              << "%CRUZ" << QStringList { "H1", "H3" };
    QTest::newRow("not like") << "LastName NOT LIKE ?"
                              << "%a%" << QStringList {};
    QTest::newRow("like, underscore") << "FirstName LIKE ?"
                                      << "_EN" << QStringList { "H2" };
    QTest::newRow("like, letter beyond ASCII keeps its case") << "LastName LIKE ?"
                                                              << "ñ%" << QStringList {};
    QTest::newRow("like in a literal stays") << "'like' = ?"
                                             << "like" << QStringList { "H1", "H2", "H3", "H4", "H5" };
    QTest::newRow("equals keeps case") << "LastName = ?"
                                       << "dela rosa" << QStringList {};
    QTest::newRow("equals, same case") << "LastName = ?"
                                       << "dela Rosa" << QStringList { "H2" };
    QTest::newRow("trailing blank counts") << "LastName = ?"
                                           << "Abad " << QStringList {};
    QTest::newRow("apostrophe in a comment before a value") << "-- the patient's surname\nLastName = ?"
                                                            << "dela Rosa" << QStringList { "H2" };
    QTest::newRow("apostrophe in a comment before LIKE") << "/* the patient's surname */ LastName LIKE ?"
                                                         << "dela%" << QStringList { "H1", "H2", "H3" };
    QTest::newRow("comment between name and LIKE") << "LastName /* it's a prefix */ like ?"
                                                   << "DELA%" << QStringList { "H1", "H2", "H3" };
    QTest::newRow("colon and question mark in a comment") << "/* at 10:30, who? */ LastName LIKE ?"
                                                          << "%cruz" << QStringList { "H1", "H3" };
}

void TestEngines::likeIgnoresAsciiCaseAndEqualsDoesNot()
{
    QFETCH(QString, condition);
    QFETCH(QString, value);
    QFETCH(QStringList, found);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    addPatients(c);
    const Rows rows = c.query(
        QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE %1 ORDER BY HospNum").arg(condition),
        { value });
    QCOMPARE(column(rows), found);
}

// A searched text goes into a pattern through likeLiteral: its %, _ and backslash are characters on
// both engines, wherever the LIKE stands in the statement.
void TestEngines::likeEscapesWithBackslash_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("found");
    const QString percent = SqlText::likeLiteral(QStringLiteral("50%")) + QLatin1Char('%');
    QTest::newRow("percent") << "LastName LIKE ?" << percent << QStringList { "L1" };
    QTest::newRow("underscore") << "LastName LIKE ?"
                                << SqlText::likeLiteral(QStringLiteral("a_")) + QLatin1Char('%')
                                << QStringList { "L3" };
    QTest::newRow("backslash") << "LastName LIKE ?"
                               << SqlText::likeLiteral(QStringLiteral("C\\")) + QLatin1Char('%')
                               << QStringList { "L5" };
    QTest::newRow("before AND") << "LastName LIKE ? AND HospNum <> 'L9'" << percent << QStringList { "L1" };
    QTest::newRow("in parentheses, then OR")
        << "(LastName LIKE ?) OR HospNum = 'L9'" << percent << QStringList { "L1" };
    QTest::newRow("in CASE") << "CASE WHEN LastName LIKE ? THEN 1 ELSE 0 END = 1" << percent
                             << QStringList { "L1" };
    QTest::newRow("pattern of two parts")
        << "LastName LIKE ? || '%'" << SqlText::likeLiteral(QStringLiteral("50%")) << QStringList { "L1" };
    QTest::newRow("own escape kept") << "LastName LIKE ? ESCAPE '!'"
                                     << "50!%%" << QStringList { "L1" };
    QTest::newRow("wildcards written as such") << "LastName LIKE ?"
                                               << "50_ %" << QStringList { "L1", "L2" };
}

void TestEngines::likeEscapesWithBackslash()
{
    QFETCH(QString, condition);
    QFETCH(QString, value);
    QFETCH(QStringList, found);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    c.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName) VALUES ('L1', '50% OFF'), "
                       "('L2', '50X OFF'), ('L3', 'A_B'), ('L4', 'AXB'), ('L5', ?)"),
        { QStringLiteral("C\\D") });
    const Rows rows = c.query(
        QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE %1 ORDER BY HospNum").arg(condition),
        { value });
    QCOMPARE(column(rows), found);
}

void TestEngines::nullsSortFirstAscending_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("ascending") << "SELECT HospNum FROM PATIENT_DATA.tbMaster ORDER BY Town, HospNum"
                               << QStringList { "H2", "H5", "H3", "H4", "H1" };
    QTest::newRow("descending")
        << "SELECT HospNum FROM PATIENT_DATA.tbMaster ORDER BY Town DESC, HospNum DESC"
        << QStringList { "H1", "H4", "H3", "H5", "H2" };
    QTest::newRow("explicit ASC, with LIMIT")
        << "SELECT HospNum FROM PATIENT_DATA.tbMaster ORDER BY FirstName ASC LIMIT 2"
        << QStringList { "H4", "H1" };
    QTest::newRow("expression")
        << "SELECT HospNum FROM PATIENT_DATA.tbMaster ORDER BY substr(Town, 1, 1), HospNum"
        << QStringList { "H2", "H5", "H3", "H4", "H1" };
    QTest::newRow("in a subquery") << "SELECT HospNum FROM (SELECT HospNum, FirstName FROM "
                                      "PATIENT_DATA.tbMaster ORDER BY FirstName LIMIT 3) s "
                                      "ORDER BY HospNum DESC"
                                   << QStringList { "H4", "H3", "H1" };
    QTest::newRow("nulls placed by the statement")
        << "SELECT HospNum FROM PATIENT_DATA.tbMaster ORDER BY Town NULLS LAST, HospNum"
        << QStringList { "H3", "H4", "H1", "H2", "H5" };
    QTest::newRow("order in a literal")
        << "SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE LastName <> 'order by' "
           "ORDER BY FirstName DESC"
        << QStringList { "H5", "H2", "H3", "H1", "H4" };
}

void TestEngines::nullsSortFirstAscending()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, order);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    addPatients(c);
    QCOMPARE(column(c.query(sql)), order);
}

void TestEngines::valuesReadTheSame_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("bound");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer division") << "7 / 2" << QVariant() << "3";
    QTest::newRow("division keeping the fraction") << "7 * 1.0 / 2" << QVariant() << "3.5";
    QTest::newRow("whole money") << "RateA" << QVariant() << "500";
    QTest::newRow("money with cents") << "RateB" << QVariant() << "12.75";
    QTest::newRow("money halved") << "RateB * 1.0 / 2" << QVariant() << "6.375";
    QTest::newRow("integer column") << "ChargeCount" << QVariant() << "3";
    QTest::newRow("count") << "COUNT(*)" << QVariant() << "1";
    QTest::newRow("Boolean bound as 1") << "?" << QVariant(true) << "1";
    QTest::newRow("Boolean bound as 0") << "?" << QVariant(false) << "0";
    QTest::newRow("date and time bound as stored")
        << "?" << QVariant(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9))) << "2024-03-07 14:05:09";
    QTest::newRow("date bound as stored") << "?" << QVariant(QDate(2024, 3, 7)) << "2024-03-07";
    QTest::newRow("concatenation") << "Description || ?" << QVariant(QStringLiteral("-B")) << "Chest PA-B";
    QTest::newRow("substring") << "substr(Description, 1, 5)" << QVariant() << "Chest";
}

// Each value as read back and turned into text.
void TestEngines::valuesReadTheSame()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, bound);
    QFETCH(QString, text);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    c.execute(QStringLiteral(
                  "INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, Description, RateA, RateB, "
                  "ChargeCount) VALUES ('XR', 'X1', 'Chest PA', ?, ?, ?)"),
        { 500, 12.75, 3 });
    const QString sql = QStringLiteral("SELECT %1 AS Value FROM RADIOLOGY.tbBillExamListing").arg(expression);
    const Rows rows = c.query(sql, bound.isValid() ? QVariantList { bound } : QVariantList {});
    QCOMPARE(rows.text(0, u"Value"), text);
    if (expression == QLatin1String("?")) {
        c.execute(QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET FixRate = ?"), { bound });
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT FixRate FROM RADIOLOGY.tbBillExamListing")).toString(), text);
    }
}

void TestEngines::emptyTextIsNotNull()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    addPatients(c);
    QCOMPARE(column(c.query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE Town = ?"),
                 { QString("") })),
        QStringList { "H3" });
    QCOMPARE(column(c.query(QStringLiteral(
                 "SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE Town IS NULL ORDER BY HospNum"))),
        (QStringList { "H2", "H5" }));
    c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET Town = ?, BirthDate = ? WHERE HospNum = 'H1'"),
        { QString(), QDate() });
    const Rows h1 = c.query(QStringLiteral("SELECT Town, Town || 'x' AS Joined, COALESCE(Town, '-') AS Shown "
                                           "FROM PATIENT_DATA.tbMaster WHERE HospNum = 'H1'"));
    QVERIFY(h1.isNull(0, u"Town"));
    QCOMPARE(h1.text(0, u"Town"), QString());
    QVERIFY(h1.isNull(0, u"Joined"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbMaster WHERE BirthDate IS NULL"))
                 .toInt(),
        5);
    QCOMPARE(h1.text(0, u"Shown"), QStringLiteral("-"));
}

// PostgreSQL cannot store U+0000 in text and SQLite would: both refuse it before the statement
// runs, with the same message, and the transaction goes on.
void TestEngines::textWithNullCharacterIsRefused()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QString held = QStringLiteral("Dela") + QChar(0) + QStringLiteral("Cruz");
    const QString refused = QStringLiteral("The text holds a null character (character code 0), which the "
                                           "database cannot store. Remove it and try again.");
    const QString insert
        = QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName) VALUES (?, ?)");
    {
        Transaction t(c);
        c.execute(insert, { QStringLiteral("H1"), QStringLiteral("Abad") });
        for (const auto &attempt : std::initializer_list<std::function<void()>> {
                 [&] {
                     c.execute(insert, { QStringLiteral("H2"), held });
                 },
                 [&] {
                     c.query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE LastName = ?"),
                         { held });
                 },
                 [&] {
                     c.callProc(QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks"),
                         { QStringLiteral("CLERK01"), held });
                 } }) {
            try {
                attempt();
                QFAIL("stored");
            } catch (const DbError &e) {
                QCOMPARE(e.description(), refused);
            }
        }
        c.execute(insert, { QStringLiteral("H3"), QStringLiteral("Bato") });
        t.commit();
    }
    QCOMPARE(column(c.query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster ORDER BY HospNum"))),
        (QStringList { "H1", "H3" }));
}

// A procedure that only reads is not held up by a workstation that is writing, and runs without
// the write costs: on SQLite it cannot write, on the server it reads at read committed.
void TestEngines::readingProceduresTakeNoWriteCosts()
{
    const bool server = TestDb::engine() == SqlConnection::Engine::PostgreSQL;
    ProcRegistry::add(
        QStringLiteral("BUILD_FILE..spTest_ReadsRooms"), 1,
        [server](const SqlConnection &c, const QStringList &args) {
            if (args.at(0) == QLatin1String("write"))
                c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID) VALUES ('R9')"));
            if (args.at(0) == QLatin1String("isolation"))
                return c.query(server ? QStringLiteral("SELECT current_setting('transaction_isolation') AS v")
                                      : QStringLiteral("SELECT 'read committed' AS v"));
            return c.query(QStringLiteral("SELECT COUNT(*) AS v FROM BUILD_FILE.tbCoRoom"));
        },
        ProcRegistry::Access::ReadOnly);
    const QString proc = QStringLiteral("Build_File..spTest_ReadsRooms");
    TestDb db(TestDb::Empty);
    SqlConnection c = db.open();
    const SqlConnection writer = db.open();
    c.setCommandTimeout(5);
    {
        Transaction t(writer);
        writer.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID) VALUES ('R1')"));
        // The writer ends only after the read: a read that waited for it would be told, not answered.
        QCOMPARE(c.callProc(proc, { QStringLiteral("count") }).text(0, 0), QStringLiteral("0"));
        t.commit();
    }
    QCOMPARE(c.callProc(proc, { QStringLiteral("count") }).text(0, 0), QStringLiteral("1"));
    QCOMPARE(c.callProc(proc, { QStringLiteral("isolation") }).text(0, 0), QStringLiteral("read committed"));
    QCOMPARE(c.transactionDepth(), 0);
    if (!server) {
        QVERIFY_THROWS_EXCEPTION(DbError, c.callProc(proc, { QStringLiteral("write") }));
        QCOMPARE(c.callProc(proc, { QStringLiteral("count") }).text(0, 0), QStringLiteral("1"));
    }
    // The connection writes again afterwards.
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID) VALUES ('R2')"));
}

// The embedded files hold patients and password hashes: no other local user may read them.
void TestEngines::embeddedFilesAreTheOwnersOnly()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("hospital/database"));
    {
        const SqlConnection c = SqlConnection::openEmbedded(folder, SqlConnection::Missing::Create);
        c.execute(QStringLiteral("CREATE TABLE PASSWORD.tbSecret (a TEXT)"));
        c.execute(QStringLiteral("INSERT INTO PASSWORD.tbSecret VALUES ('x')"));
    }
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    QStringList databases;
    for (const QFileInfo &file : files) {
        if (!file.fileName().endsWith(QLatin1String("-journal")))
            databases.append(file.completeBaseName());
    }
    QStringList expected = SqlConnection::databaseNames() + QStringList { QStringLiteral("COMMIT") };
    expected.sort();
    QCOMPARE(databases, expected);
    for (const QFileInfo &file : files)
        QVERIFY2((file.permissions() & others) == QFileDevice::Permissions(), qPrintable(file.fileName()));
    // The journal that commits several files is made with the default rights of a new file, which
    // the commit narrows to the owner's; the process's own default is back afterwards.
    const auto made = [&](const QString &name) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                | QFileDevice::ReadOther);
        return file.permissions();
    };
    const QFileDevice::Permissions usual = made(QStringLiteral("usual"));
    {
        const PrivateFiles::OwnerOnlyCreation ownerOnly;
        QCOMPARE(made(QStringLiteral("commit-mj")) & others, QFileDevice::Permissions());
    }
    QCOMPARE(made(QStringLiteral("usual-again")), usual);
}

namespace {
// A rollback journal of a commit over several files, as far as its end names the commit journal.
// A journal that names `commitJournal`; one not `synced` still has the zeros its header starts as,
// which the engine never plays back.
void writeJournalNaming(const QString &journal, const QString &commitJournal, bool synced = true)
{
    QFile file(journal);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    const QByteArray name = QFile::encodeName(commitJournal);
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(name.size()), length.data());
    const QByteArray header = (synced ? magic : QByteArray(8, '\0')) + QByteArray(504, '\0');
    file.write(header + QByteArray(4, '\x01') + name + length + QByteArray(4, '\0') + magic);
}
} // namespace

// A program stopped in the commit of a save over several files, before their journals named the
// commit journal it had made, leaves that journal behind: the next log-in removes it, but not
// while another program writes to the folder (it may be making one of its own), and never one
// that a journal names (the engine reads it to recover that journal's file), unless that journal
// was stopped before its first sync, which the engine never plays back.
void TestEngines::leftCommitJournalsGoAtTheNextLogIn()
{
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("the embedded engine's files");
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    const QDir folder(db.folder());
    const QString left = folder.filePath(QStringLiteral("COMMIT.sqlite-mj0A1B2C3D4"));
    const QString named = folder.filePath(QStringLiteral("COMMIT.sqlite-mj5E6F7A8B9"));
    const QString namedUnsynced = folder.filePath(QStringLiteral("COMMIT.sqlite-mj1C2D3E4F5"));
    for (const QString &journal : { left, named, namedUnsynced }) {
        QFile file(journal);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QFile::encodeName(folder.filePath(QStringLiteral("BILLING.sqlite-journal"))) + '\0');
    }
    writeJournalNaming(folder.filePath(QStringLiteral("ARCHIVE.sqlite-journal")), named);
    writeJournalNaming(folder.filePath(QStringLiteral("SPARE.sqlite-journal")), namedUnsynced, false);
    {
        const SqlConnection other = db.open();
        Transaction writing(other);
        QVERIFY(db.logIn(QStringLiteral("CLERK01")));
        QVERIFY(QFile::exists(left));
    }
    QVERIFY(db.logIn(QStringLiteral("CLERK01")));
    QVERIFY(!QFile::exists(left));
    QVERIFY(QFile::exists(named));
    QVERIFY(!QFile::exists(namedUnsynced));
}

void TestEngines::failedStatementEndsItsTransaction_data()
{
    QTest::addColumn<bool>("inPart");
    QTest::addColumn<bool>("prepared");
    QTest::newRow("a statement of the transaction") << false << false;
    QTest::newRow("a prepared statement of the transaction") << false << true;
    QTest::newRow("a statement of a nested part") << true << false;
    QTest::newRow("a prepared statement of a nested part") << true << true;
}

// A statement that fails inside a transaction ends it on both engines: what follows and the
// commit are refused, and nothing is written. A caller that goes on past a failure runs that
// part as a nested transaction, whose rollback lets the rest go on and commit.
void TestEngines::failedStatementEndsItsTransaction()
{
    QFETCH(bool, inPart);
    QFETCH(bool, prepared);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QString insert
        = QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES (?, ?)");
    const auto failing = [&] {
        if (prepared)
            c.execute(insert, { QStringLiteral("R1"), QStringLiteral("B") });
        else
            c.query(QStringLiteral("SELECT NoSuchColumn FROM BUILD_FILE.tbCoRoom"));
    };
    {
        Transaction t(c);
        c.execute(insert, { QStringLiteral("R1"), QStringLiteral("A") });
        if (inPart) {
            Transaction part(c);
            c.execute(insert, { QStringLiteral("R3"), QStringLiteral("D") });
            QVERIFY_THROWS_EXCEPTION(DbError, failing());
            QVERIFY(refusedAsEnded([&] {
                c.execute(insert, { QStringLiteral("R4"), QStringLiteral("E") });
            }));
            QVERIFY(refusedAsEnded([&] { part.commit(); }));
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, failing());
            QVERIFY(refusedAsEnded([&] {
                c.execute(insert, { QStringLiteral("R4"), QStringLiteral("E") });
            }));
            QVERIFY(refusedAsEnded([&] { Transaction nested(c); }));
        }
        if (inPart) {
            c.execute(insert, { QStringLiteral("R2"), QStringLiteral("C") });
            t.commit();
        } else {
            QVERIFY(refusedAsEnded([&] { t.commit(); }));
        }
    }
    QCOMPARE(c.transactionDepth(), 0);
    const Rows rooms
        = c.query(QStringLiteral("SELECT RoomID || RoomClassID FROM BUILD_FILE.tbCoRoom ORDER BY RoomID"));
    QCOMPARE(column(rooms), (inPart ? QStringList { "R1A", "R2C" } : QStringList()));
    // The connection's next transaction starts afresh.
    c.serialised([&] { c.execute(insert, { QStringLiteral("R5"), QStringLiteral("F") }); });
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom WHERE RoomID = 'R5'")).toInt(), 1);
}

// However the server is asked to plan a statement, the rows are the same; a statement planned
// once for every value leaves the session's own planning as it was, even when it fails.
void TestEngines::everyPlanReadsTheSameAndLeavesTheSessionAsItWas()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QString insert = QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID) VALUES (?)");
    for (const char *room : { "R1", "R2", "R3" })
        c.execute(insert, { QString::fromLatin1(room) });
    const QString rooms
        = QStringLiteral("SELECT RoomID FROM BUILD_FILE.tbCoRoom WHERE RoomID >= ? ORDER BY RoomID");
    // Past the runs after which the server may settle on one plan of its own.
    for (int run = 0; run < 7; ++run) {
        for (const SqlConnection::Plan plan :
            { SqlConnection::Plan::Kept, SqlConnection::Plan::EachRun, SqlConnection::Plan::OnePlan })
            QCOMPARE(column(c.query(rooms, { QStringLiteral("R2") }, plan)), (QStringList { "R2", "R3" }));
    }
    if (c.engine() != SqlConnection::Engine::PostgreSQL)
        return;
    const QString failing = QStringLiteral("SELECT CAST(? AS INTEGER) AS n");
    const auto planning = [&c] { return c.scalar(QStringLiteral("SHOW plan_cache_mode")).toString(); };
    QVERIFY_THROWS_EXCEPTION(
        DbError, c.query(failing, { QStringLiteral("x") }, SqlConnection::Plan::OnePlan));
    QCOMPARE(planning(), QStringLiteral("auto"));
    {
        Transaction t(c);
        {
            Transaction part(c);
            QVERIFY_THROWS_EXCEPTION(
                DbError, c.query(failing, { QStringLiteral("x") }, SqlConnection::Plan::OnePlan));
        }
        QCOMPARE(planning(), QStringLiteral("auto"));
        c.execute(insert, { QStringLiteral("R4") });
        t.commit();
    }
    QCOMPARE(planning(), QStringLiteral("auto"));
    QCOMPARE(
        column(c.query(rooms, { QStringLiteral("R4") }, SqlConnection::Plan::OnePlan)), QStringList { "R4" });
}

// A statement is prepared once and kept for its next run; one whose rows were not all read (a
// query run for its effect) must not keep the connection reading the database as it was then.
void TestEngines::keptStatementsLeaveNoSnapshotOpen()
{
    TestDb db(TestDb::Empty);
    const SqlConnection reader = db.open();
    const SqlConnection writer = db.open();
    const QString insert = QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID) VALUES (?)");
    writer.execute(insert, { QStringLiteral("R1") });
    writer.execute(insert, { QStringLiteral("R2") });
    const QString rooms
        = QStringLiteral("SELECT RoomID FROM BUILD_FILE.tbCoRoom WHERE RoomID >= ? ORDER BY RoomID");
    for (int run = 0; run < 3; ++run) {
        reader.execute(rooms, { QStringLiteral("R1") });
        writer.execute(insert, { QStringLiteral("R%1").arg(run + 3) });
        QCOMPARE(reader
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom WHERE RoomID >= ?"),
                         { QStringLiteral("R1") })
                     .toInt(),
            run + 3);
    }
}

// A kept statement stays prepared across the reads between its runs: the embedded engine
// prepares every statement of a connection again whenever its read-only switch is set.
// The engine's count of its memory is kept under one lock that every allocation of every
// connection takes: a program switches it off before its first database (as this test program
// does), through the library the database driver uses too.
void TestEngines::engineKeepsNoCountOfItsMemory()
{
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("the embedded engine's memory");
    TestDb db(TestDb::Empty);
    db.open().query(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom"));
    QCOMPARE(sqlite3_memory_used(), sqlite3_int64(0));
}

void TestEngines::readsLeaveKeptStatementsPrepared()
{
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("the embedded engine's statements");
    ProcRegistry::add(
        QStringLiteral("BUILD_FILE..spTest_CountsRooms"), 0,
        [](const SqlConnection &c, const QStringList &) {
            return c.query(QStringLiteral("SELECT COUNT(*) AS v FROM BUILD_FILE.tbCoRoom"));
        },
        ProcRegistry::Access::ReadOnly);
    const QString count = QStringLiteral("Build_File..spTest_CountsRooms");
    const QString insert = QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID) VALUES (?)");
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const auto saveRoom = [&](int n) {
        Transaction t(c);
        c.execute(insert, { QStringLiteral("R%1").arg(n) });
        t.commit();
    };
    saveRoom(1);
    c.callProc(count, {});
    const int before = preparedAgain(c);
    for (int n = 2; n <= 4; ++n) {
        c.callProc(count, {});
        saveRoom(n);
    }
    QCOMPARE(preparedAgain(c), before);
    QCOMPARE(c.callProc(count, {}).text(0, 0), QStringLiteral("4"));
}

// Another connection adds columns (an upgrade while a workstation works): a statement that reads
// every column of the table reads the new ones at its next run, however it spells the table's
// name, and one that names its columns runs as before.
void TestEngines::keptStatementsFollowAddedColumns()
{
    TestDb db;
    const SqlConnection c = db.open();
    const QString all = QStringLiteral("SELECT * FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?");
    // Quoted names are written as both engines keep them (the server folds unquoted ones to lower case).
    const QString quoted
        = QStringLiteral("SELECT * FROM \"radiology\".\"tbradiologyrevenues\" WHERE RevenueID = ?");
    const QString spelled
        = QStringLiteral("select r . * from radiology/* the section's */.TBRADIOLOGYREVENUES r "
                         "where r.RevenueID = ?");
    const QString named
        = QStringLiteral("SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?");
    // A star over a subquery follows the subquery's columns: its table's when it has a star of
    // its own, otherwise the ones it names.
    const QString allOfAll = QStringLiteral("SELECT * FROM (%1) r").arg(all);
    const QString allOfNamed = QStringLiteral("SELECT * FROM (%1) r").arg(named);
    const QVariantList xray { QStringLiteral("XR") };
    const qsizetype columns = c.query(all, xray).columns().size();
    QCOMPARE(c.query(named, xray).text(0, 0), QStringLiteral("XR"));
    QCOMPARE(c.query(allOfAll, xray).columns().size(), columns);
    QCOMPARE(c.query(allOfNamed, xray).columns().size(), 1);
    QCOMPARE(c.query(quoted, xray).columns().size(), columns);
    QCOMPARE(c.query(spelled, xray).columns().size(), columns);
    // One kept from before runs again inside a save (which the server ends and runs again).
    const QString inSave
        = QStringLiteral("SELECT r.* FROM RADIOLOGY.tbRadiologyRevenues r WHERE RevenueID = ?");
    QCOMPARE(c.query(inSave, xray).columns().size(), columns);
    for (const char *added : { "AddedFirst TEXT", "AddedSecond INTEGER" }) {
        const SqlConnection upgrade = db.open();
        Transaction t(upgrade);
        SchemaWriter(upgrade).addColumn(
            QStringLiteral("RADIOLOGY.tbRadiologyRevenues"), QString::fromLatin1(added));
        t.commit();
    }
    Rows saved;
    c.serialised([&] { saved = c.query(inSave, xray); });
    QCOMPARE(saved.columns().size(), columns + 2);
    for (int run = 0; run < 2; ++run) {
        const Rows rows = c.query(all, xray);
        QCOMPARE(rows.columns().size(), columns + 2);
        QCOMPARE(rows.columns().last().toLower(), QStringLiteral("addedsecond"));
        QVERIFY(rows.isNull(0, rows.columns().last()));
        QCOMPARE(c.query(named, xray).text(0, 0), QStringLiteral("XR"));
        QCOMPARE(c.query(allOfAll, xray).columns().size(), columns + 2);
        QCOMPARE(c.query(allOfNamed, xray).columns(), QStringList { QStringLiteral("RevenueID") });
        for (const QString &sql : { quoted, spelled }) {
            const Rows other = c.query(sql, xray);
            QCOMPARE(other.columns().size(), columns + 2);
            QCOMPARE(other.text(0, u"RevenueID"), QStringLiteral("XR"));
            QVERIFY(other.isNull(0, other.columns().last()));
        }
    }
}

void TestEngines::keptStatementRefusesAnotherCountOfValues_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("one too few") << QVariantList { QStringLiteral("C2") };
    QTest::newRow("one too many") << QVariantList { QStringLiteral("C2"), QStringLiteral("R2"), 3 };
}

// A statement kept prepared still holds its last run's values: run with another count than its
// marks take, it is refused as a statement prepared afresh is, and changes nothing.
void TestEngines::keptStatementRefusesAnotherCountOfValues()
{
    QFETCH(QVariantList, values);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    for (const char *room : { "R1", "R2" })
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES (?, 'C0')"),
            { QString::fromLatin1(room) });
    const QString update = QStringLiteral("UPDATE BUILD_FILE.tbCoRoom SET RoomClassID = ? WHERE RoomID = ?");
    QCOMPARE(c.execute(update, { QStringLiteral("C1"), QStringLiteral("R1") }), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, c.execute(update, values));
    QCOMPARE(column(c.query(QStringLiteral("SELECT RoomClassID FROM BUILD_FILE.tbCoRoom ORDER BY RoomID"))),
        (QStringList { "C1", "C0" }));
}

// Statements prepared before their first run (as the main window readies the first save) run as
// if prepared at that run: after another connection added columns to their table, with another
// count of values, and a statement the engine refused is told at its run.
void TestEngines::statementsPreparedAheadRunAsTheirOwn()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QString insert
        = QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES (?, ?)");
    const QString refused = QStringLiteral("INSERT INTO BUILD_FILE.tbNoSuchRoom (RoomID) VALUES (?)");
    c.prepareAhead({ insert, refused });
    for (const char *added : { "AddedFirst TEXT", "AddedSecond INTEGER" }) {
        const SqlConnection upgrade = db.open();
        Transaction t(upgrade);
        SchemaWriter(upgrade).addColumn(QStringLiteral("BUILD_FILE.tbCoRoom"), QString::fromLatin1(added));
        t.commit();
    }
    QCOMPARE(c.execute(insert, { QStringLiteral("R1"), QStringLiteral("C1") }), 1);
    QVERIFY_THROWS_EXCEPTION(DbError, c.execute(insert, { QStringLiteral("R2") }));
    const Rows rows
        = c.query(QStringLiteral("SELECT RoomID, RoomClassID, AddedSecond FROM BUILD_FILE.tbCoRoom"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.text(0, u"RoomClassID"), QStringLiteral("C1"));
    QVERIFY(rows.isNull(0, u"AddedSecond"));
    QVERIFY_THROWS_EXCEPTION(DbError, c.execute(refused, { QStringLiteral("R3") }));
    // The nested levels' control, prepared ahead on the embedded engine: a level given up undoes
    // its own rows only, one released keeps them for the outer level's commit.
    {
        Transaction outer(c);
        c.execute(insert, { QStringLiteral("R4"), QStringLiteral("C4") });
        for (const bool kept : { false, true }) {
            Transaction level(c);
            c.execute(insert, { kept ? QStringLiteral("R6") : QStringLiteral("R5"), QStringLiteral("C") });
            {
                Transaction check(c);
                c.execute(insert, { QStringLiteral("R7"), QStringLiteral("C7") });
            }
            if (kept)
                level.commit();
        }
        outer.commit();
    }
    const Rows rooms = c.query(QStringLiteral("SELECT RoomID FROM BUILD_FILE.tbCoRoom ORDER BY RoomID"));
    QStringList ids;
    for (int row = 0; row < rooms.count(); ++row)
        ids << rooms.text(row, 0);
    QCOMPARE(ids, QStringList({ QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("R6") }));
}

void TestEngines::saveIntoMovedFilesIsRefused_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("removed") << false;
    QTest::newRow("replaced by a copy") << true;
}

// The database's files removed or replaced under a working session: a save is refused in the
// words of a lost connection, writes nothing anywhere, and the reads after it say the same.
void TestEngines::saveIntoMovedFilesIsRefused()
{
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("the embedded engine's files");
    QFETCH(bool, replaced);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QString file = QDir(db.folder()).filePath(QStringLiteral("BUILD_FILE.sqlite"));
    const QString copy = file + QStringLiteral(".copy");
    QVERIFY(QFile::copy(file, copy));
    QVERIFY(QFile::remove(file));
    if (replaced)
        QVERIFY(QFile::rename(copy, file));
    const QString insert = QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID) VALUES (?)");
    try {
        c.serialised([&] { c.execute(insert, { QStringLiteral("R1") }); });
        QFAIL("the save was made");
    } catch (const DbError &e) {
        QCOMPARE(e.description(),
            QStringLiteral("The connection to the database was lost, and the unfinished save wrote nothing. "
                           "Log Off and log in again to reconnect."));
    }
    try {
        c.query(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom"));
        QFAIL("the read was made");
    } catch (const DbError &e) {
        QCOMPARE(e.description(),
            QStringLiteral("The connection to the database was lost, and nothing was read. "
                           "Log Off and log in again to reconnect."));
    }
    if (replaced)
        QCOMPARE(db.open().scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom")).toInt(), 0);
}

void TestEngines::planningFollowsRolledBackTransactions_data()
{
    QTest::addColumn<SqlConnection::Plan>("before");
    QTest::addColumn<SqlConnection::Plan>("undone");
    QTest::addColumn<bool>("inSavepoint");
    const SqlConnection::Plan kept = SqlConnection::Plan::Kept;
    const SqlConnection::Plan one = SqlConnection::Plan::OnePlan;
    QTest::newRow("the session's planning undone") << one << kept << false;
    QTest::newRow("one plan undone") << kept << one << false;
    QTest::newRow("the session's planning undone in a savepoint") << one << kept << true;
    QTest::newRow("one plan undone in a savepoint") << kept << one << true;
}

// The planning a statement asks for is the one it runs under, after a transaction or a savepoint
// that changed the session's setting was rolled back.
void TestEngines::planningFollowsRolledBackTransactions()
{
    QFETCH(SqlConnection::Plan, before);
    QFETCH(SqlConnection::Plan, undone);
    QFETCH(bool, inSavepoint);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    if (c.engine() != SqlConnection::Engine::PostgreSQL)
        QSKIP("The embedded engine plans every statement alike.");
    const auto runsUnder = [&c](SqlConnection::Plan plan) {
        return c
            .query(
                QStringLiteral("SELECT current_setting('plan_cache_mode') AS planning, CAST(? AS TEXT) AS v"),
                { QStringLiteral("x") }, plan)
            .text(0, 0);
    };
    const auto expected = [](SqlConnection::Plan plan) {
        return plan == SqlConnection::Plan::OnePlan ? QStringLiteral("force_generic_plan")
                                                    : QStringLiteral("auto");
    };
    const SqlConnection::Plan other
        = undone == SqlConnection::Plan::OnePlan ? SqlConnection::Plan::Kept : SqlConnection::Plan::OnePlan;
    QCOMPARE(runsUnder(before), expected(before));
    {
        std::optional<Transaction> outer;
        if (inSavepoint)
            outer.emplace(c);
        {
            Transaction t(c);
            QCOMPARE(runsUnder(undone), expected(undone));
        }
        QCOMPARE(runsUnder(undone), expected(undone));
        QCOMPARE(runsUnder(other), expected(other));
        if (outer)
            outer->commit();
    }
    QCOMPARE(runsUnder(undone), expected(undone));
    QCOMPARE(runsUnder(other), expected(other));
}

void TestEngines::shortUnitSetsOnlyALockTimeoutOfItsOwn_data()
{
    QTest::addColumn<int>("unitWaitMs");
    QTest::addColumn<QString>("lockTimeout");
    QTest::addColumn<bool>("sent");
    QTest::newRow("the session's slice") << 500 << QStringLiteral("500ms") << false;
    QTest::newRow("longer than the slice") << 5000 << QStringLiteral("500ms") << false;
    QTest::newRow("shorter than the slice") << 200 << QStringLiteral("200ms") << true;
}

// A unit of work that gives up early waits for another session's lock no longer than it may: it
// sets a lock_timeout of its own only where the session's differs, as libpq's trace of what the
// connection sent shows.
void TestEngines::shortUnitSetsOnlyALockTimeoutOfItsOwn()
{
    QFETCH(int, unitWaitMs);
    QFETCH(QString, lockTimeout);
    QFETCH(bool, sent);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    if (c.engine() != SqlConnection::Engine::PostgreSQL)
        QSKIP("The embedded engine has no lock_timeout.");
    using Trace = void (*)(void *, FILE *);
    using Untrace = void (*)(void *);
    const auto trace = SqlEngine::loadedFunction<Trace>("libpq.so.5", "PQtrace");
    const auto untrace = SqlEngine::loadedFunction<Untrace>("libpq.so.5", "PQuntrace");
    void *connection = SqlEngine::driverHandle(c.database(), "pg_conn*");
    QVERIFY(trace && untrace && connection);
    const QTemporaryDir dir;
    const QString traceFile = dir.filePath(QStringLiteral("trace"));
    FILE *out = std::fopen(QFile::encodeName(traceFile).constData(), "w");
    QVERIFY(out);
    trace(connection, out);
    QString inUnit;
    c.serialised(
        [&] { inUnit = c.scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(); },
        unitWaitMs);
    untrace(connection);
    std::fclose(out);
    QFile traced(traceFile);
    QVERIFY(traced.open(QIODevice::ReadOnly));
    const QByteArray sentText = traced.readAll();
    QVERIFY(sentText.contains("current_setting")); // the trace holds the unit's statements
    QCOMPARE(inUnit, lockTimeout);
    QCOMPARE(sentText.contains("SET LOCAL lock_timeout"), sent);
}

void TestEngines::nestedTransactionsKeepOrUndoTheirPart()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QString insert = QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID) VALUES (?)");
    {
        Transaction outer(c);
        c.execute(insert, { QStringLiteral("R1") });
        {
            Transaction kept(c);
            c.execute(insert, { QStringLiteral("R2") });
            kept.commit();
        }
        {
            Transaction undone(c);
            c.execute(insert, { QStringLiteral("R3") });
        }
        QVERIFY_THROWS_EXCEPTION(DbError, c.callProc(QStringLiteral("Radiology..NoSuchProcedure")));
        c.serialised([&] { c.execute(insert, { QStringLiteral("R4") }); });
        outer.commit();
    }
    {
        Transaction dropped(c);
        c.execute(insert, { QStringLiteral("R5") });
    }
    QCOMPARE(column(c.query(QStringLiteral("SELECT RoomID FROM BUILD_FILE.tbCoRoom ORDER BY RoomID"))),
        (QStringList { "R1", "R2", "R4" }));
}

void TestEngines::procedurePartUndoneAloneOnlyWhereTheCallerGoesOn_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("rooms");
    QTest::newRow("the caller goes on: a failed statement")
        << false << "statement" << QStringList { "R1", "R3" };
    QTest::newRow("the caller goes on: an error thrown") << false << "thrown" << QStringList { "R1", "R3" };
    QTest::newRow("a whole save: a failed statement") << true << "statement" << QStringList();
    QTest::newRow("a whole save: an error thrown") << true << "thrown" << QStringList();
    QTest::newRow("a whole save without a failure") << true << "none" << QStringList { "R1", "R2", "R3" };
}

// A procedure called inside a transaction runs as a nested part. Where the caller goes on after
// its failure, the part's savepoint undoes that part alone and the rest commits; inside a whole
// save, which sets none, the failure (a statement's, or an error the procedure throws after it
// wrote) ends the whole transaction: what follows and the commit are refused, nothing is written.
void TestEngines::procedurePartUndoneAloneOnlyWhereTheCallerGoesOn()
{
    QFETCH(bool, whole);
    QFETCH(QString, failure);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QString insert = QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID) VALUES (?)");
    ProcRegistry::add(QStringLiteral("BUILD_FILE..spTest_AddsRoom"), 1,
        [insert](const SqlConnection &c, const QStringList &args) {
            c.execute(insert, { QStringLiteral("R2") });
            if (args.at(0) == QLatin1String("statement"))
                c.execute(insert, { QStringLiteral("R1") }); // the key is taken
            if (args.at(0) == QLatin1String("thrown"))
                throw RadError(QStringLiteral("refused after a write"));
            return Rows();
        });
    {
        Transaction t(c);
        std::optional<SqlConnection::WholeSave> save;
        if (whole)
            save.emplace(c);
        c.execute(insert, { QStringLiteral("R1") });
        try {
            c.callProc(QStringLiteral("Build_File..spTest_AddsRoom"), { failure });
            QCOMPARE(failure, QStringLiteral("none"));
        } catch (const RadError &) {
            QVERIFY(failure != QLatin1String("none"));
        }
        if (whole && failure != QLatin1String("none")) {
            QVERIFY(refusedAsEnded([&] { c.execute(insert, { QStringLiteral("R3") }); }));
            QVERIFY(refusedAsEnded([&] { t.commit(); }));
        } else {
            c.execute(insert, { QStringLiteral("R3") });
            t.commit();
        }
    }
    QCOMPARE(c.transactionDepth(), 0);
    QTEST(column(c.query(QStringLiteral("SELECT RoomID FROM BUILD_FILE.tbCoRoom ORDER BY RoomID"))), "rooms");
    // A part of the next transaction, outside the whole save, is again undone alone.
    c.serialised([&] {
        QVERIFY_THROWS_EXCEPTION(
            RadError, c.callProc(QStringLiteral("Build_File..spTest_AddsRoom"), { "thrown" }));
        c.execute(insert, { QStringLiteral("R4") });
    });
    QVERIFY(column(c.query(QStringLiteral("SELECT RoomID FROM BUILD_FILE.tbCoRoom"))).contains("R4"));
}

void TestEngines::serverClockIsNow()
{
    TestDb db(TestDb::Empty);
    const QDateTime server = db.open().serverNow();
    QVERIFY(server.isValid());
    QVERIFY(qAbs(server.secsTo(QDateTime::currentDateTime())) < 60);
}

// Between readings of the server's clock the time advances by the program's own clock; a change
// of the server's clock is seen once the time to read it again has passed.
void TestEngines::serverClockAdvancesAndIsReadAgain()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const auto restore
        = qScopeGuard([] { SqlConnection::setServerClockReread(SqlConnection::ServerClockRereadMs); });
    const bool server = c.engine() == SqlConnection::Engine::PostgreSQL;
    if (server)
        c.execute(QStringLiteral("SET TIME ZONE 'UTC'"));
    SqlConnection::setServerClockReread(0);
    const QDateTime first = c.serverNow();
    SqlConnection::setServerClockReread(60000);
    QTest::qSleep(1100);
    const qint64 advanced = first.secsTo(c.serverNow());
    QVERIFY2(advanced >= 1 && advanced <= 5, qPrintable(QString::number(advanced)));
    if (!server)
        return;
    c.execute(QStringLiteral("SET TIME ZONE 'Asia/Tokyo'"));
    QVERIFY(first.secsTo(c.serverNow()) <= 5);
    SqlConnection::setServerClockReread(0);
    const qint64 nineHours = 9 * 3600;
    const qint64 shifted = first.secsTo(c.serverNow());
    QVERIFY2(shifted >= nineHours + 1 && shifted <= nineHours + 5, qPrintable(QString::number(shifted)));
}

// Every statement of a transaction stamps the transaction's time, read once; the next
// transaction reads its own.
void TestEngines::transactionKeepsItsTimeAndTheNextHasItsOwn()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    QDateTime first;
    {
        Transaction t(c);
        first = c.serverNow();
        QTest::qSleep(1100);
        QCOMPARE(c.serverNow(), first);
        if (c.engine() == SqlConnection::Engine::PostgreSQL)
            QCOMPARE(c.scalar(QStringLiteral("SELECT to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS')"))
                         .toString(),
                first.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        t.commit();
    }
    Transaction next(c);
    QVERIFY(first.secsTo(c.serverNow()) >= 1);
}

// The employee's password opens the account; the database user's password comes from the
// variable the settings name, and a message never holds a password.
void TestEngines::logInOnServerTakesPasswordFromNamedVariable()
{
    if (TestDb::engine() != SqlConnection::Engine::PostgreSQL)
        QSKIP("The embedded database has no server password.");
    TestDb db;
    CurrentUser user;
    DatabaseLocation location = DatabaseLocation::fromSettings();
    QVERIFY(location.server);
    QCOMPARE(location.settings.passwordVariable, QStringLiteral("RIS_TEST_PG_PASSWORD"));
    const QString serverPassword = qEnvironmentVariable("RIS_TEST_PG_PASSWORD");

    user.setLocation(location);
    QCOMPARE(user.LogIn(QStringLiteral("CLERK01"), TestDb::password()), QString());
    QVERIFY(user.Connected);
    QCOMPARE(user.LogIn(QStringLiteral("CLERK01"), serverPassword),
        QStringLiteral("Invalid employee code or password."));
    QVERIFY(!user.Connected);

    location.settings.passwordVariable = QStringLiteral("RIS_TEST_UNSET_VARIABLE");
    user.setLocation(location);
    QCOMPARE(user.LogIn(QStringLiteral("CLERK01"), TestDb::password()),
        QStringLiteral("The environment variable RIS_TEST_UNSET_VARIABLE that holds the database password is "
                       "not set."));

    // Without the setting the typed password goes to the server, which knows only its own.
    location.settings.passwordVariable.clear();
    user.setLocation(location);
    const QString refused = user.LogIn(QStringLiteral("CLERK01"), TestDb::password());
    QVERIFY2(refused.contains(QLatin1String("password authentication failed")), qPrintable(refused));
    QVERIFY(!refused.contains(TestDb::password()));
    QVERIFY(!user.Connected);
    QCOMPARE(user.LogIn(QStringLiteral("CLERK01"), serverPassword),
        QStringLiteral("Invalid employee code or password."));
}

void TestEngines::serverAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("read"); // host|port|database, empty when refused
    QTest::newRow("host and database") << "db.hospital.lan/ris"
                                       << "db.hospital.lan|5432|ris";
    QTest::newRow("with port") << "10.0.0.5:5433/ris"
                               << "10.0.0.5|5433|ris";
    QTest::newRow("socket folder") << "/var/run/postgresql/ris"
                                   << "/var/run/postgresql|5432|ris";
    QTest::newRow("socket folder and port") << "/tmp/ris-pg.x:5432/postgres"
                                            << "/tmp/ris-pg.x|5432|postgres";
    QTest::newRow("IPv6") << "[::1]:5434/ris"
                          << "::1|5434|ris";
    QTest::newRow("local socket") << "/ris"
                                  << "|5432|ris";
    QTest::newRow("no database") << "localhost:5432"
                                 << "";
    QTest::newRow("empty database") << "localhost/"
                                    << "";
    QTest::newRow("port not a number") << "localhost:54x/ris"
                                       << "";
    QTest::newRow("port out of range") << "localhost:70000/ris"
                                       << "";
}

void TestEngines::serverAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, read);
    const std::optional<SqlConnection::ServerSettings> s
        = SqlConnection::ServerSettings::fromAddress(address);
    QCOMPARE(s ? QStringLiteral("%1|%2|%3").arg(s->host).arg(s->port).arg(s->database) : QString(), read);
    if (s)
        QCOMPARE(SqlConnection::ServerSettings::fromAddress(s->address())->address(), s->address());
}

QTEST_GUILESS_MAIN(TestEngines)
#include "tst_engines.moc"
