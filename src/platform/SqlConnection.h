#pragma once

#include "RadError.h"
#include "Rows.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

// Another program held the database longer than a statement waits for it (on the embedded engine
// a reader holds a writer's commit, and a waiting commit holds every new reader), or kept winning
// the race for the same rows on the server. Nothing of the work was done; its description says so
// in the words of a save or of a read, and to try again.
class DatabaseBusy : public DbError
{
public:
    using DbError::DbError;
};

// A statement met a closed connection: the server ended it or the database went away. The user hears
// that in plain words, not the driver's: what became of the work and how to go on (Log Off and log in
// again); every statement after it fails so too. A window that holds typed work says what to do with it.
class ConnectionLost : public DbError
{
public:
    using DbError::DbError;
};

// The one database connection of the program. Every statement binds its values; names are
// written DATABASE.object. The embedded engine is SQLite with the nine hospital databases
// attached under their names; a shared server is PostgreSQL with nine schemas of the same names.
//
// Everything that differs between the two engines is kept here, so that the same SQL gives the
// same answers on both:
// - names: PostgreSQL folds unquoted names to lower case; result columns come back spelled as
//   the table declares them or as the statement's alias writes them, as SQLite spells them;
// - LIKE ignores the case of ASCII letters on both (ILIKE on PostgreSQL; its tables compare
//   text byte by byte, as SQLite does);
// - ORDER BY sorts nulls first in ascending and last in descending order on both;
// - a failed statement inside a transaction ends it on both (PostgreSQL ends it itself): the
//   next statement and the commit are refused until a rollback, so that no part of a save is
//   committed by accident. A caller that goes on past a failure runs the part that may fail as a
//   nested transaction (a procedure called inside a transaction is one), whose rollback undoes
//   that part only and lets the outer one go on, on both;
// - a transaction runs as if alone (SQLite takes the write lock at its start; PostgreSQL runs
//   it serializable, and callProc and serialised() run again a transaction that lost a race);
// - comments may hold anything (the text PostgreSQL's driver is given has none);
// - a text value holding the null character (U+0000) is refused on both, before it is sent;
// - Boolean values are bound as 1 and 0, dates and times as the stored ISO text;
// - the server clock, auto-numbered keys and blobs have one function each below.
// What the SQL itself must respect (neither engine can hide it): compare text columns with
// text ('1', not 1) and bind numbers, not empty text, into number columns; name every
// non-aggregated column in GROUP BY; write x * 1.0 / y for a division that keeps the fraction
// (both divide integers as integers, and SQLite keeps whole-number money as integers); write an
// upsert as INSERT ... ON CONFLICT (key) DO UPDATE SET col = excluded.col.
//
// The class's work is kept in rooms of its own, one file each (docs/architecture.md, Database):
// opening (SqlEmbeddedFolder, SqlServerLogIn, SqlSessionClock), statements (SqlStatements, their
// text for each engine in SqlText), transactions (SqlTransactions), the wait for other programs
// (SqlWait), failures in the program's words (SqlFailures) and column spellings (SqlSpellings).
class SqlConnection
{
public:
    enum class Engine { SQLite, PostgreSQL };

    struct ServerSettings
    {
        QString host; // a name, an address, or the folder of a Unix socket; empty: the local socket
        int port = 5432;
        QString database;
        QString user;
        QString password; // handed to the server on opening; the connection keeps none
        QString passwordVariable; // the environment variable that holds the password, if any

        // "host[:port]/database"; nothing when the text is not of that form.
        static std::optional<ServerSettings> fromAddress(const QString &address);
        QString address() const;
    };

    static const QStringList &databaseNames(); // RADIOLOGY, PATIENT_DATA, ... (nine)

    // What opening the embedded database does with a folder or a file that is not there.
    enum class Missing {
        Refuse, // the database must exist whole: opening never makes a file
        Create, // the folder and the files are made, for the owner only (the creation tool)
    };
    // Opens the embedded database kept as one file per hospital database in `folder`. Throws
    // DbError when it cannot be opened; with Missing::Refuse, a folder without all nine files is
    // refused in words that name the folder and how to create a database there.
    static SqlConnection openEmbedded(const QString &folder, Missing missing = Missing::Refuse);
    // Creates `folder` (and its missing parents) readable by its owner only, unless it exists.
    // False when it could not be made.
    static bool makePrivateFolder(const QString &folder);
    // The embedded engine commits a transaction over several files through a journal of its own
    // beside the commit file (COMMIT.sqlite-mj…), which a program stopped in its commit before the
    // files' journals named it leaves behind; nothing else removes it. Removes those that no
    // journal of the folder names, unless another program holds the folder: one that is writing to
    // it (from its transaction's start to its end, by the engine's own locks, which the system
    // frees when a program ends, killed or not). The log-in calls it; the server has none.
    void removeLeftCommitJournals() const;
    // Opens a connection to a PostgreSQL server. Throws DbError when it cannot be opened: a server
    // that does not answer, or takes no session yet, in words that name it; else the server's own
    // message, which never holds the password.
    static SqlConnection openServer(const ServerSettings &settings);
    // Loads the server's driver and the libraries it uses on a thread of its own, once a process,
    // so that the log-in finds them loaded instead of loading them while the user waits (more than
    // ten milliseconds). openServer waits for the loading to end.
    static void loadServerDriverAhead();

    SqlConnection() = default;
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;
    SqlConnection(SqlConnection &&other) noexcept;
    SqlConnection &operator=(SqlConnection &&other) noexcept;
    ~SqlConnection();

    Engine engine() const { return m_engine; }
    bool isOpen() const;
    int State() const { return isOpen() ? 1 : 0; } // 0 closed, as the callers test it
    void Close();
    QString ServerName() const { return m_serverName; }
    QString connectionName() const { return m_name; }
    QSqlDatabase database() const;

    // Statement time-out in seconds (0: none).
    void setCommandTimeout(int seconds);
    int CommandTimeout() const { return m_commandTimeout; }

    // How the server plans a statement with values: kept prepared and planned as it judges best
    // (Kept); kept prepared and planned for the values of each run (EachRun), for a statement
    // whose best plan depends on them (the start of a name: a rare one or the commonest), which
    // the server's own judgement would give one plan for any value after its fifth run; or kept
    // with one plan for every value (OnePlan), for a statement written so that one plan serves
    // them all (index walks that stop at a batch's end), whose planning would cost more than its
    // run. Every other statement runs under the session's own planning; the setting is sent only
    // when the next statement needs another one.
    enum class Plan { Kept, EachRun, OnePlan };
    // Runs a statement that returns rows; every value is bound. Throws DbError (also for a text
    // value holding the null character).
    Rows query(const QString &sql, const QVariantList &binds = {}, Plan plan = Plan::Kept) const;
    // Runs a statement that changes rows and returns how many it changed. Throws DbError.
    int execute(const QString &sql, const QVariantList &binds = {}) const;
    // A statement returning one value (first column of the first row; null when no row).
    QVariant scalar(const QString &sql, const QVariantList &binds = {}) const;
    // Prepares statements a coming save will run, without running them, so that the save finds
    // them kept as its own first run would have left them; on the embedded engine also the
    // control of the nested levels a save opens. A statement the engine refuses is left for its
    // run to report.
    void prepareAhead(const QStringList &statements) const;

    // Calls a stored procedure or function of the hospital database by the name the system
    // calls it ("RADIOLOGY..Sp_RadioSetup"). As its registration says: a procedure that writes
    // runs as one serialised transaction; one that writes in a single statement runs on the
    // server without a transaction; one that only reads takes no write lock (SQLite: a read
    // transaction that cannot write; PostgreSQL: no transaction, each statement reading what is
    // committed). Inside an outer transaction it is part of that one.
    Rows callProc(const QString &name, const QStringList &args = {}) const;
    QVariant callFunction(const QString &name, const QStringList &args = {}) const;

    // Runs `work` as one transaction that reads and writes as if no other connection worked
    // at the same time, so a number read and then advanced stays unique. When the transaction
    // loses a race on the server, the whole of `work` runs again (after a pause, for up to
    // about fifteen seconds), so `work` must start from what it reads: every save goes through
    // here. Inside an outer transaction it is part of that one, and a lost race ends the
    // outermost, which runs again when it is serialised() itself.
    void serialised(const std::function<void()> &work) const;
    // The same for a unit the user did not ask for at that moment, which gives up rather than hold
    // the window: it waits for other programs `lockWaitMs` in all at most.
    void serialised(const std::function<void()> &work, int lockWaitMs) const;

    // Runs `work` so that it can change neither the database nor the connection's session:
    // in a read-only transaction of its own (a read-only savepoint inside an open one) that is
    // always rolled back, on both engines; a write it asks for is refused.
    void readOnly(const std::function<void()> &work) const;
    // The same as a level of its own, for statements from outside the program: the engine
    // itself refuses every write. Ended by rollback() (commit() ends it too, writing nothing).
    void beginReadOnly() const;

    // Runs `work`, the reads a save makes before it writes (the user's account and rights read
    // again), so that a connection found lost there is told in the words of a save, not a read's.
    void readForSave(const std::function<void()> &work) const;

    // Nestable transactions (savepoints inside an outer one).
    void beginTransaction() const;
    void commit() const;
    void rollback() const;
    int transactionDepth() const { return m_depth; }

    // A savepoint lets a caller go on after a failed part of its transaction; on the server it
    // costs two round trips a part. While this guard lives, a save that never goes on after a
    // failure (it ends whole or not at all) opens its nested parts (each procedure it calls)
    // without one: a failure in such a part, or its rollback, ends the whole transaction, whose
    // next statement, part and commit are then refused until it is rolled back.
    class WholeSave
    {
    public:
        explicit WholeSave(const SqlConnection &c);
        ~WholeSave();
        WholeSave(const WholeSave &) = delete;
        WholeSave &operator=(const WholeSave &) = delete;

    private:
        const SqlConnection &m_c;
        int m_from;
    };

    // The database server's clock, to the second, as the wall time of the session's time zone (the
    // workstation's: see useTimeZone). Inside a transaction on the server, the
    // transaction's time, as the server gives it (asked once: it stays the same until the
    // transaction ends). Outside one, the time the server last told
    // the connection, advanced by the program's own steady clock: the server is asked again
    // when ServerClockRereadMs have passed since, so that a change of its clock (summer time,
    // a correction) is seen within them. Never an invalid date-time: a wall time the workstation's
    // clock skipped is given as that moment on the workstation's clock.
    QDateTime serverNow() const;
    // Reads what a session on the server reads before anything else, the columns' spellings and
    // the server's clock, while the log-in waits for the password's check.
    void readAhead() const;
    static constexpr int ServerClockRereadMs = 10000;
    // Tests fix the server's clock for every connection; an invalid value returns to the server's.
    static void setFixedServerNow(const QDateTime &value);
    // Tests fix the moment the server's clock shows, which each connection's server then gives in
    // its session's time zone, as it gives its own clock's; an invalid value returns to the server's.
    static void setFixedServerMoment(const QDateTime &moment);
    // Every business time is the hospital's: the server's session gives its clock at the offset of
    // the workstation's local clock (Clock::utcOffset), by the zone's name where the server knows
    // it with that offset and keeps it, else by the offset itself, which is set again before the
    // next statement once the workstation's offset changes (summer time, a new standard offset).
    // Opening a server connection sets it; the embedded engine's clock is the workstation's local
    // time already, and nothing is set there. Throws DbError in words when the server takes
    // neither, or its session's offset is not the clock's.
    void useTimeZone() const;
    // Tests shorten or lengthen the time after which the server's clock is read again.
    static void setServerClockReread(int ms);

    // How long an action waits for other programs in all before it is refused as DatabaseBusy
    // (LockWaitMs): a statement on the embedded engine for another program's lock, one on the server
    // for a row another session holds, a unit of work's every wait and its runs again after it lost
    // its turn, from its first wait. While it
    // waits past a moment, the window shows that it waits (BusyCursor). Tests shorten it; 0 or
    // less returns to LockWaitMs.
    static constexpr int LockWaitMs = 10000;
    static void setLockWait(int ms);

    // Engine-specific SQL fragments for the schema.
    QString autoIdColumnType() const; // a column whose value the database hands out
    QString blobType() const;
    QString textType() const; // text compared and sorted byte by byte

    // The spelling of each column as its table declares it, for the engine that does not keep
    // it. `table` is DATABASE.table. The schema writer keeps these.
    static QString spellingTable() { return QStringLiteral("RADIOLOGY.tbColumnSpelling"); }
    // Drops what this connection learnt of the spellings (after the schema changed).
    void forgetColumnSpellings() const;

    // Whether hospital database `database` holds table `table` (names as written, in any case).
    bool tableExists(const QString &database, const QString &table) const;

    // True when `name` is a plain identifier (letters, digits, underscore, starting with a
    // letter): the only table names read from data that may go into SQL text.
    static bool isPlainIdentifier(const QString &name);

private:
    static QString newConnectionName();
    void open();
    QString forEngine(const QString &sql) const;
    template <typename Read>
    auto statement(const QString &sql, const QVariantList &binds, Read read, Plan plan = Plan::Kept,
        bool writes = false) const;
    bool saving() const;
    // A statement on the server met another session's lock: whether it runs again at once.
    bool runsAgainAfterLock(bool firstSlice) const;
    // Called while a statement's failure is handled: a lost connection, a busy database, a full
    // disk, a file or folder that cannot be written and a changed schema are told in the
    // program's words, those of a save or of a read; any other goes on as it was thrown.
    [[noreturn]] void rethrowInWords(const QString &sql, bool saving) const;
    QString executed(
        const QString &sql, const QVariantList &binds, std::shared_ptr<QSqlQuery> &q, Plan plan) const;
    // What the connection knows of a statement, by the caller's text: the values it takes,
    // whether the embedded engine found that it writes nothing, and, once it ran with values, the
    // statement prepared for the engine.
    struct Kept
    {
        qsizetype values = -1; // -1 when they are named, not counted
        int readsOnly = -1; // -1 when not asked yet
        std::shared_ptr<QSqlQuery> query;
        // PostgreSQL: the result's columns as the server named them at the last run, and as spelled
        QStringList answered;
        QStringList spelled;
    };
    Kept &known(const QString &sql) const;
    std::shared_ptr<QSqlQuery> prepared(Kept &k, const QString &sql) const;
    void forget(const QString &sql) const;
    void forgetKept() const;
    void startFollowingSchema();
    void followSchema() const;
    Rows queryInOwnLevel(const QString &sql, const QVariantList &binds, Plan plan) const;
    bool readsOnly(const QString &sql) const;
    void rememberFile(const QString &file);
    void refuseMovedFiles(const QString &sql) const;
    void beginRead(bool engineRefuses) const;
    void waitWholeBudgetUnlessRunAgain() const;
    bool withoutSavepoint(int level) const; // a level about to open
    void markSavepoint(int level, bool set) const;
    bool levelWithoutSavepoint(int level) const; // an open level
    Rows fetch(QSqlQuery &q, const QString &text, const QString &sql) const;
    void retrying(const std::function<void()> &work) const;
    void endQueryOnly() const;
    void control(const QString &sql) const;
    enum class Planning { Unknown, Session, OnePlan, EachValue };
    void usePlanning(Planning planning) const;
    void forgetPlanningAbove(int level) const;
    void followWorkstationClock() const;
    QDateTime sessionTime(const QString &reading) const;
    void spell(QStringList &columns, const QString &sql) const;
    void loadSpellings() const;

    QString m_name;
    QString m_serverName;
    // SQLite: each file of the database as it was opened (its path, device and inode), so that a
    // save into files removed or replaced since is refused.
    struct OpenedFile
    {
        QByteArray path;
        quint64 device = 0;
        quint64 inode = 0;
    };
    std::vector<OpenedFile> m_files;
    QString m_commitFile; // SQLite: the main database's file, when it is one
    Engine m_engine = Engine::SQLite;
    int m_commandTimeout = 0;
    mutable int m_depth = 0;
    mutable bool m_mustRetry = false; // the server ended the transaction in a lost race
    mutable bool m_failed = false; // a statement of the transaction failed: only a rollback goes on
    // The nested levels from which a WholeSave opens them without a savepoint (-1: none does), and
    // which levels were opened so (bit n: level n).
    mutable int m_wholeFrom = -1;
    mutable quint64 m_levelsWithoutSavepoint = 0;
    // What a lost connection ends: a save (a transaction that writes, or a procedure that writes
    // outside one, while it runs) or a read.
    mutable bool m_outermostWrites = false;
    mutable bool m_saving = false;
    // PostgreSQL: statements that failed inside the transaction, kept until its rollback (the
    // driver cannot free a prepared statement in a transaction that the server has ended).
    mutable std::vector<std::shared_ptr<QSqlQuery>> m_failedQueries;
    mutable std::optional<QHash<QString, QHash<QString, QString>>> m_spellings;
    mutable QHash<QString, Kept> m_prepared; // statements kept, by the caller's text
    mutable QStringList m_preparedOrder; // oldest first
    // SQLite: a statement that reads each database's schema version, and the versions the kept
    // statements were prepared for (empty until the connection follows them). Known: the versions
    // were read in the transaction under way, which holds every file, and the connection changed
    // no schema since.
    std::vector<std::shared_ptr<QSqlQuery>> m_schemaProbes;
    mutable QList<int> m_schemaVersions;
    mutable bool m_schemaKnown = false;
    // A statement of the connection's own in the transaction under way may have changed a schema.
    mutable bool m_schemaMayBeUndone = false;
    // The transaction about to begin runs again when it loses its turn (SQLite: it asks for the write
    // lock without waiting; PostgreSQL: it waits for another session's lock a slice at a time).
    mutable bool m_pollWriteLock = false;
    mutable int m_queryOnlyFrom = -1; // SQLite: the level whose end lets the engine write again
    mutable int m_readOnlyFrom = -1; // the read level whose end lets the program write again
    // PostgreSQL: the planning the session is known to use, and the transaction level that set
    // it (a rollback to below that level undoes the setting).
    mutable Planning m_planning = Planning::Unknown;
    mutable int m_planningLevel = 0;
    // PostgreSQL: the workstation's offset from UTC that the session's time zone was set for (none:
    // to be set before the next statement), the transaction level that set it, and whether the
    // session follows the workstation's clock (once the connection has set it).
    mutable std::optional<int> m_zoneOffset;
    mutable int m_zoneLevel = 0;
    mutable bool m_followsClock = false;
    // PostgreSQL: the server's local time when it was last read, and the time since.
    mutable QDateTime m_clockRead;
    mutable QElapsedTimer m_sinceClockRead;
    // PostgreSQL: the time of the transaction being run, once asked (invalid outside one).
    mutable QDateTime m_transactionTime;
};

// Scoped transaction guard: rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(const SqlConnection &c)
        : m_c(c)
    {
        m_c.beginTransaction();
    }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_c.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        m_done = true;
        m_c.commit();
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    const SqlConnection &m_c;
    bool m_done = false;
};
