// What a program meets while another program works on the same database: on the embedded engine
// a reader holds a writer's commit, and the waiting commit holds every new reader. The other
// program is this test program run again (OtherProgram.cpp). Each statement waits for the other
// program at most the lock wait (shortened here), shows that it waits, and then is told in the
// program's words; nothing is written half. On the server nobody waits for a reader.
#include "BusyCursor.h"
#include "CurrentUser.h"
#include "HeldRow.h"
#include "HospitalDb.h"
#include "RadError.h"
#include "Report.h"
#include "ReportDocument.h"
#include "SqlConnection.h"
#include "TestDb.h"
#include "WaitLine.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <future>
#include <latch>
#include <memory>
#include <thread>

namespace {

constexpr int LockWaitForTests = 1000;
// A hold the test ends itself (release()) once what it checks is done; only a broken test waits it out.
constexpr int HeldUntilReleased = 60000;

QString busyOnSave()
{
    return QStringLiteral(
        "Another program on this database is busy, and this save waited for it in vain: nothing "
        "of the save was written. Try again in a moment.");
}

QString busyOnRead()
{
    return QStringLiteral("Another program on this database is busy, and this program waited for it in vain: "
                          "nothing was read. Try again in a moment.");
}

QString busyAtLogIn()
{
    return QStringLiteral("Another program on this database is busy, and the log-in waited for it in vain. "
                          "Try again in a moment.");
}

bool embedded()
{
    return TestDb::engine() == SqlConnection::Engine::SQLite;
}

// The other program on `db`, from the line it says once it works until it ends.
class OtherProgram
{
public:
    OtherProgram(const TestDb &db, const QStringList &work)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(),
            QStringList { QStringLiteral("OtherProgram") } + db.toolArguments() + work);
    }
    ~OtherProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // Ends a hold before its time.
    void release()
    {
        if (m_process.state() != QProcess::Running)
            return;
        m_process.write("release\n");
        m_process.waitForBytesWritten(60000);
    }
    QString nextLine()
    {
        while (!m_process.canReadLine() && m_process.waitForReadyRead(60000)) { }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QString lastLine()
    {
        m_process.waitForFinished(60000);
        const QStringList lines
            = QString::fromUtf8(m_process.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last().trimmed();
    }

private:
    QProcess m_process;
};

// A save of three rows in two files, whichever way it ends.
void saveThreeRows(const SqlConnection &c, const QString &room)
{
    c.serialised([&] {
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES (?, 'A')"),
            { room });
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES (?, 'B')"),
            { room + QLatin1Char('B') });
        c.callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
            { QStringLiteral("1"), QStringLiteral("CLERK01"), room, QString(), QString() });
    });
}

int rowsOf(const SqlConnection &c, const QString &room)
{
    return c
        .scalar(
            QStringLiteral("SELECT (SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom WHERE RoomID LIKE ?) + (SELECT "
                           "COUNT(*) FROM RADIOLOGY.tbRadiology_UserLogin WHERE Remarks = ?)"),
            { room + QLatin1Char('%'), room })
        .toInt();
}

// What the window in front showed while the last statement waited; the line and the wait cursor go
// once the program handles its events again.
QString waitShownAndGone(QWidget &window)
{
    auto *line = window.findChild<QLabel *>(QStringLiteral("lblDatabaseWait"));
    const QString shown = line && line->isVisible() ? line->text() : QString();
    const bool cursor
        = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    QCoreApplication::processEvents();
    if (window.findChild<QLabel *>(QStringLiteral("lblDatabaseWait")) || QApplication::overrideCursor())
        return QStringLiteral("still shown");
    if (!cursor && !shown.isEmpty())
        return QStringLiteral("no wait cursor: ") + shown;
    return shown;
}

// Another session keeps everyone from reading the schema's version until it is destroyed: on the
// embedded engine it holds the whole database (an exclusive transaction), on the server that table.
class SchemaVersionLocked
{
public:
    explicit SchemaVersionLocked(const TestDb &db)
    {
        std::latch holding(1);
        m_thread = std::thread([&db, &holding, released = m_released.get_future()] {
            const SqlConnection c = db.open();
            QSqlQuery q(c.database());
            if (embedded()) {
                q.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            } else {
                q.exec(QStringLiteral("BEGIN"));
                q.exec(QStringLiteral("LOCK TABLE radiology.tbschemaversion IN ACCESS EXCLUSIVE MODE"));
            }
            holding.count_down();
            released.wait_for(std::chrono::milliseconds(HeldUntilReleased));
            q.exec(QStringLiteral("ROLLBACK"));
        });
        holding.wait();
    }
    ~SchemaVersionLocked()
    {
        m_released.set_value();
        m_thread.join();
    }
    SchemaVersionLocked(const SchemaVersionLocked &) = delete;
    SchemaVersionLocked &operator=(const SchemaVersionLocked &) = delete;

private:
    std::promise<void> m_released;
    std::thread m_thread;
};

// Whether a new reader of the database is kept out at once: a save's commit waits for another
// program's read, holding the lock that keeps every new reader behind it (on the file that commits
// the others, or on one of those).
bool newReadersKeptOut(const TestDb &db)
{
    const QString name = QStringLiteral("newReader");
    bool keptOut = false;
    for (const QString &file : SqlConnection::databaseNames() + QStringList { QStringLiteral("COMMIT") }) {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        reader.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0;QSQLITE_OPEN_READONLY"));
        reader.setDatabaseName(QDir(db.folder()).filePath(file + QStringLiteral(".sqlite")));
        if (reader.open())
            keptOut = keptOut
                || !QSqlQuery(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), reader).isActive();
        reader = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    return keptOut;
}

} // namespace

class TestOtherPrograms : public QObject
{
    Q_OBJECT

private slots:
    void init() { SqlConnection::setLockWait(LockWaitForTests); }
    void cleanup() { SqlConnection::setLockWait(0); }
    void aSaveBesideALongReadWaitsOrIsTold_data();
    void aSaveBesideALongReadWaitsOrIsTold();
    void readsAndLogInsBehindAWaitingCommitWaitOrAreTold();
    void aSaveBehindAnotherSessionsRowWaitsOrIsTold_data();
    void aSaveBehindAnotherSessionsRowWaitsOrIsTold();
    void aReportsLayoutHoldsNoLock();
    void anUpgradeBehindAnotherSessionsLockIsToldAsTheUpgrade();
    void theSchemaVersionBehindAnotherSessionsLockIsToldAsTheUpgrade();
};

// A save's budget long enough for its line to count whole seconds.
constexpr int SaveLockWait = 2500;

void TestOtherPrograms::aSaveBesideALongReadWaitsOrIsTold_data()
{
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<bool>("saved");
    // The save's every wait, its runs again after it lost its turn too, counts against one budget.
    QTest::newRow("a read held within the wait") << SaveLockWait / 2 << true;
    QTest::newRow("a read held past the wait") << HeldUntilReleased << false;
}

void TestOtherPrograms::aSaveBesideALongReadWaitsOrIsTold()
{
    QFETCH(int, heldMs);
    QFETCH(bool, saved);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    SqlConnection::setLockWait(SaveLockWait);
    OtherProgram other(db, { QStringLiteral("hold"), QString::number(heldMs) });
    QCOMPARE(other.nextLine(), QStringLiteral("holding"));
    // Work the program's events start meanwhile (here a read queued before the save) runs while the
    // save waits, for the screen to show the line, and is refused the waiting connection.
    bool waiting = false;
    bool handledWhileWaiting = false;
    QString queuedTold;
    QObject queued;
    QMetaObject::invokeMethod(
        &queued,
        [&] {
            handledWhileWaiting = waiting;
            try {
                c.query(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom"));
            } catch (const RadError &e) {
                queuedTold = e.description();
            }
        },
        Qt::QueuedConnection);
    const WaitLineRecorder line;
    QElapsedTimer clock;
    clock.start();
    QString told;
    waiting = true;
    try {
        saveThreeRows(c, QStringLiteral("W1"));
    } catch (const RadError &e) {
        told = e.description();
    }
    waiting = false;
    const qint64 took = clock.elapsed();
    const QString waitShown = waitShownAndGone(window);
    other.release();
    if (!embedded()) {
        // A reader holds nobody on the server: the save did not wait.
        QCOMPARE(told, QString());
        QCOMPARE(line.texts(), QStringList());
        QCOMPARE(waitShown, QString());
        QCOMPARE(rowsOf(c, QStringLiteral("W1")), 3);
        return;
    }
    QCOMPARE(told, saved ? QString() : busyOnSave());
    // Refused only once the whole budget was waited.
    if (!saved)
        QVERIFY2(took >= SaveLockWait, qPrintable(QString::number(took)));
    // One line counted the whole wait against the whole budget, painted while the save waited.
    const QString counted = line.countsOneWait((SaveLockWait + 999) / 1000);
    QVERIFY2(counted.isEmpty(), qPrintable(counted));
    QVERIFY2(
        waitShown.startsWith(QLatin1String("Another program on this database is busy: waiting for it (")),
        qPrintable(waitShown));
    QVERIFY(handledWhileWaiting);
    QVERIFY2(queuedTold.startsWith(QLatin1String("Another program on this database is busy, and ")),
        qPrintable(queuedTold));
    QCOMPARE(other.lastLine(), QStringLiteral("released"));
    QCOMPARE(rowsOf(c, QStringLiteral("W1")), saved ? 3 : 0);
    // Once the other program is done, the same save goes through.
    if (!saved) {
        saveThreeRows(c, QStringLiteral("W1"));
        QCOMPARE(rowsOf(c, QStringLiteral("W1")), 3);
    }
}

// A commit waiting for a reader of another program holds every new reader: a lookup and a log-in
// behind it wait, then go on or are told in the program's words.
void TestOtherPrograms::readsAndLogInsBehindAWaitingCommitWaitOrAreTold()
{
    TestDb db;
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A budget that leaves the lookup behind the waiting commit the time to show that it waits.
    SqlConnection::setLockWait(SaveLockWait);
    const SqlConnection c = db.open(); // the program's connection, open before
    OtherProgram other(db, { QStringLiteral("hold"), QString::number(HeldUntilReleased) });
    QCOMPARE(other.nextLine(), QStringLiteral("holding"));

    QString saveTold;
    std::thread saving([&] {
        try {
            const SqlConnection c = db.open();
            saveThreeRows(c, QStringLiteral("W2"));
        } catch (const RadError &e) {
            saveTold = e.description();
        }
    });
    auto joined = qScopeGuard([&] { saving.join(); });
    // On the server nothing waits for a reader.
    if (embedded())
        QTRY_VERIFY_WITH_TIMEOUT(newReadersKeptOut(db), 60000);

    QString lookupTold;
    try {
        c.query(QStringLiteral("SELECT EmployeeName FROM PASSWORD.tbUserAccount WHERE EmployeeID = ?"),
            { QStringLiteral("CLERK01") });
        c.query(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom WHERE RoomID = ?"),
            { QStringLiteral("W2") });
    } catch (const RadError &e) {
        lookupTold = e.description();
    }
    const QString lookupWait = waitShownAndGone(window);
    CurrentUser user;
    const QString logInTold = user.LogIn(QStringLiteral("CLERK01"), TestDb::password());
    const QString logInWait = waitShownAndGone(window);
    saving.join();
    joined.dismiss();
    other.release();

    if (!embedded()) {
        QCOMPARE(saveTold, QString());
        QCOMPARE(lookupTold, QString());
        QCOMPARE(logInTold, QString());
        return;
    }
    QCOMPARE(saveTold, busyOnSave());
    QVERIFY2(lookupTold.isEmpty() || lookupTold == busyOnRead(), qPrintable(lookupTold));
    QVERIFY2(logInTold.isEmpty() || logInTold == busyAtLogIn(), qPrintable(logInTold));
    QCOMPARE(user.Connected, logInTold.isEmpty());
    // Whatever waited showed it.
    for (const QString &shown : { lookupWait, logInWait }) {
        QVERIFY2(shown.isEmpty()
                || shown.startsWith(QLatin1String("Another program on this database is busy: "
                                                  "waiting for it (")),
            qPrintable(shown));
    }
    QVERIFY(!lookupWait.isEmpty() || !logInWait.isEmpty());
    QCOMPARE(other.lastLine(), QStringLiteral("released"));
    QCOMPARE(rowsOf(c, QStringLiteral("W2")), 0);
}

void TestOtherPrograms::aSaveBehindAnotherSessionsRowWaitsOrIsTold_data()
{
    QTest::addColumn<QString>("save");
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<bool>("saved");
    for (const char *save : { "unit of work", "single statement", "transaction of its own" }) {
        QTest::addRow("%s, the row let go within the wait", save)
            << QString::fromLatin1(save) << SaveLockWait / 2 << true;
        QTest::addRow("%s, the row held past the wait", save)
            << QString::fromLatin1(save) << HeldUntilReleased << false;
    }
}

// On the server another session's open transaction holds a row a save changes: the save waits for it
// one budget in all, then goes on, or is told in the program's words with nothing written. A save that
// runs again (a unit of work, a statement on its own) shows that it waits, as on the embedded engine;
// a transaction nothing runs again waits as long, without the line.
void TestOtherPrograms::aSaveBehindAnotherSessionsRowWaitsOrIsTold()
{
    if (embedded())
        QSKIP("The embedded engine's writers wait for the database, not for a row (above).");
    QFETCH(QString, save);
    QFETCH(int, heldMs);
    QFETCH(bool, saved);
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES ('R1', 'A')"));
    QWidget window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SqlConnection::setLockWait(SaveLockWait);

    HeldRow other(db, heldMs, [](const SqlConnection &holder) {
        holder.execute(
            QStringLiteral("UPDATE BUILD_FILE.tbCoRoom SET RoomClassID = 'H' WHERE RoomID = 'R1'"));
    });
    const QString change
        = QStringLiteral("UPDATE BUILD_FILE.tbCoRoom SET RoomClassID = 'B' WHERE RoomID = 'R1'");
    const WaitLineRecorder line;
    QElapsedTimer clock;
    clock.start();
    QString told;
    try {
        if (save == u"unit of work") {
            c.serialised([&] {
                c.execute(QStringLiteral(
                    "INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES ('R2', 'A')"));
                c.execute(change);
            });
        } else if (save == u"single statement") {
            c.execute(change);
        } else {
            Transaction t(c);
            c.execute(
                QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES ('R2', 'A')"));
            c.execute(change);
            t.commit();
        }
    } catch (const RadError &e) {
        told = e.description();
    }
    const qint64 took = clock.elapsed();
    const QString waitShown = waitShownAndGone(window);
    other.release();
    other.join();

    QCOMPARE(told, saved ? QString() : busyOnSave());
    // Refused only once the whole budget was waited. The server times the lock's slices by its own
    // clock: a few milliseconds short of the budget on this clock is still the whole wait.
    if (!saved)
        QVERIFY2(took >= SaveLockWait - 50, qPrintable(QString::number(took)));
    QCOMPARE(c.scalar(QStringLiteral("SELECT RoomClassID FROM BUILD_FILE.tbCoRoom WHERE RoomID = 'R1'"))
                 .toString(),
        saved ? QStringLiteral("B") : QStringLiteral("A"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbCoRoom WHERE RoomID = 'R2'")).toInt(),
        saved && save != u"single statement" ? 1 : 0);
    if (save == u"transaction of its own") {
        QCOMPARE(line.texts(), QStringList());
        return;
    }
    const QString counted = line.countsOneWait((SaveLockWait + 999) / 1000);
    QVERIFY2(counted.isEmpty(), qPrintable(counted));
    QVERIFY2(
        waitShown.startsWith(QLatin1String("Another program on this database is busy: waiting for it (")),
        qPrintable(waitShown));
}

// A report reads its rows, then lays its pages out holding nothing: another program's saves meanwhile
// wait at most for the report's reads.
void TestOtherPrograms::aReportsLayoutHoldsNoLock()
{
    TestDb db(TestDb::Empty);
    SqlConnection::setLockWait(0);
    QTemporaryDir templates;
    const QString path = templates.filePath(QStringLiteral("Long.rpt"));
    // Many fields a row: the layout takes far longer than the reads, and a render far longer than
    // a save stalled by the disk's syncs under load (such a stall reached 170 ms beside 306 ms
    // renders of half as many rows).
    QString fields;
    for (int x = 0; x < 180; x += 9)
        fields += QStringLiteral("<text x=\"%1\" width=\"9\">{n}/{logins}</text>").arg(x);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<report title=\"Long\"><parameters></parameters><data>%1</data>"
                               "<detail height=\"6\">%2</detail></report>")
                    .arg(QStringLiteral(
                             "WITH RECURSIVE numbers (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM numbers "
                             "WHERE n < 20000) SELECT n, (SELECT COUNT(*) FROM "
                             "RADIOLOGY.tbRadiology_UserLogin) AS logins FROM numbers")
                             .toHtmlEscaped(),
                        fields)
                    .toUtf8());
    }
    const SqlConnection c = db.open();
    const std::unique_ptr<Report> report = Report::open(path);

    // Another workstation saves beside the renders, one row after another. A save begun and ended
    // within one render shows that the render's layout, which takes nearly all of its time, holds
    // nothing: while a layout held the render's read, every save begun in it would end after it.
    std::atomic<int> render = 0;
    std::atomic<bool> rendering = false;
    std::atomic<bool> stop = false;
    std::atomic<int> savedWithinARender = 0;
    std::thread other([&] {
        const SqlConnection saver = db.open();
        while (!stop) {
            const int began = render;
            const bool during = rendering;
            try {
                saver.callProc(QStringLiteral("Radiology..SP_Radiology_UserLogin"),
                    { QStringLiteral("1"), QStringLiteral("CLERK01"), QStringLiteral("LogIn:"), QString(),
                        QString() });
                if (during && rendering && render == began)
                    ++savedWithinARender;
            } catch (const RadError &) {
                // A save refused after its whole wait counts as none.
            }
            QThread::msleep(2); // the other workstation's pace between saves
        }
    });
    const auto joined = qScopeGuard([&] {
        stop = true;
        other.join();
    });
    int pages = 0;
    const QDeadlineTimer limit(60000);
    while (savedWithinARender == 0 && !limit.hasExpired()) {
        rendering = true;
        pages = report->render(c).pageCount();
        rendering = false;
        ++render;
    }
    QVERIFY(pages > 200);
    QVERIFY2(savedWithinARender > 0, "no save of the other workstation ended within a render");
}

// The creation tool upgrades a database while another session holds what the upgrade changes (on the
// embedded engine the database, on the server the table): told as the upgrade it is, with what
// became of it, never as a save; once the other lets go, running it again finishes the upgrade.
void TestOtherPrograms::anUpgradeBehindAnotherSessionsLockIsToldAsTheUpgrade()
{
    TestDb db(TestDb::Empty);
    const int current = HospitalDb::currentSchemaVersion();
    {
        // As before the last step, which indexes the patients' names.
        const SqlConnection c = db.open();
        c.execute(QStringLiteral("DROP INDEX PATIENT_DATA.ix_tbMaster_NamesByKey"));
        c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbSchemaVersion WHERE Version = ?"), { current });
    }
    QString told;
    {
        HeldRow other(db, HeldUntilReleased, [](const SqlConnection &holder) {
            holder.execute(
                QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET LastName = LastName WHERE HospNum = "
                               "'NONE'"));
        });
        try {
            HospitalDb::create(db.open(), false);
        } catch (const RadError &e) {
            told = e.description();
        }
        other.release();
    }
    QCOMPARE(told,
        QStringLiteral(
            "Another program on this database is busy, and the upgrade of the database from schema "
            "version %1 to %2 waited for it in vain: nothing of it was written. Try again in a "
            "moment.")
            .arg(current - 1)
            .arg(current));
    const SqlConnection c = db.open();
    QCOMPARE(HospitalDb::schemaVersion(c), current - 1);
    HospitalDb::create(c, false);
    QCOMPARE(HospitalDb::schemaVersion(c), current);
}

// The version the tool reads first, to know whether the database is new, is part of the upgrade:
// a wait in vain for it is told as the upgrade's, never as a read's.
void TestOtherPrograms::theSchemaVersionBehindAnotherSessionsLockIsToldAsTheUpgrade()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    QString told;
    {
        const SchemaVersionLocked other(db);
        try {
            HospitalDb::create(c, false);
        } catch (const RadError &e) {
            told = e.description();
        }
    }
    QCOMPARE(told,
        QStringLiteral(
            "Another program on this database is busy, and the creation or upgrade of the database "
            "waited for it in vain: nothing of it was written. Try again in a moment."));
    HospitalDb::create(c, false);
    QCOMPARE(HospitalDb::schemaVersion(c), HospitalDb::currentSchemaVersion());
}

QTEST_MAIN(TestOtherPrograms)
#include "tst_otherprograms.moc"
