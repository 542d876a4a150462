#include "TestDb.h"

#include "HeldRead.h"
#include "PrintService.h"
#include "ScriptedUser.h"

#include "CurrentUser.h"
#include "DemoResultEntry.h"
#include "Passwords.h"
#include "Settings.h"
#include "SourcePaths.h"
#include "Windows.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

// The program's own binary, started as a user starts it on a fresh demo database, logged in and
// left by each way out: it ends with status 0, having closed the session's log-in row, and not in
// a crash after its last window (whose report or core file would hold patient data).
class TestProgramEnd : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { m_besideRead.clear(); }
    void everyWayOutEndsTheProgramCleanly_data();
    void everyWayOutEndsTheProgramCleanly();
    void aColleagueLeavesFromTheStandBy_data();
    void aColleagueLeavesFromTheStandBy();
    void theFreshStartIsTheProgramAsItWasStarted();
    void aFreshStartThatCannotBeMadeIsTold_data();
    void aFreshStartThatCannotBeMadeIsTold();
    void startUpBesideAnotherProgramsRead_data();
    void startUpBesideAnotherProgramsRead();
    void theSaveLoopEndsCleanly();
    void pagesStillPrintingOutliveTheStandBysLogOut_data();
    void pagesStillPrintingOutliveTheStandBysLogOut();
    void pagesOwedOutliveEveryWayOut_data();
    void pagesOwedOutliveEveryWayOut();
    void theColleagueReachesTheLogInOnTheVncPlatform();

private:
    struct BesideRead;
    // The programs of every row of startUpBesideAnotherProgramsRead, run at once.
    std::map<int, std::unique_ptr<BesideRead>> m_besideRead;
    void runBesideReads();
};

namespace {

struct Ended
{
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QStringList said; // the scripted user's lines: what it saw
    QString errors;
};

// How a site starts the program: its file (this build's by default), the command line after it,
// and the file the colleague at the stand-by waits for (RIS_SCRIPT_AT_LOCK_AFTER).
struct Launch
{
    QString file = SourcePaths::program();
    QStringList arguments {};
    QString lockAfter {};
    QString request {}; // the request the scripted user's result road prints (RIS_SCRIPT_REQUEST)
    QString afterLogOff {}; // what comes after the Log Off road's log-off (RIS_SCRIPT_AFTER_LOG_OFF)
    QString colleagueAfter {}; // the file a fresh start's colleague waits for (RIS_SCRIPT_COLLEAGUE_AFTER)
    int followLimit = 0; // the setting PrintFollowLimit, in seconds; 0: not set
};

// Starts the program with the scripted user in it (tests/app/scripteduser), who logs in as
// `employeeCode` and leaves by `way`.
void startProgram(QProcess &program, const TestDb &db, const QString &employeeCode, const QString &way,
    const QString &atLock = {}, const Launch &launch = {})
{
    const QString store = ScriptedUser::store(db);
    if (launch.followLimit > 0) {
        QSettings program(QDir(store).filePath(QStringLiteral("KORVANRADIOLOGY.ini")), QSettings::IniFormat);
        program.setValue(QStringLiteral("REPORTS/PrintFollowLimit"), QString::number(launch.followLimit));
    }

    QProcessEnvironment env = ScriptedUser::environment(db, employeeCode, way);
    // Qt's platform named on the command line is the only one the program has.
    if (launch.arguments.contains(u"-platform")) {
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    env.insert(QStringLiteral("RIS_SCRIPT_AT_LOCK_AFTER"), launch.lockAfter);
    env.insert(QStringLiteral("RIS_SCRIPT_REQUEST"), launch.request);
    env.insert(QStringLiteral("RIS_SCRIPT_AFTER_LOG_OFF"), launch.afterLogOff);
    env.insert(QStringLiteral("RIS_SCRIPT_COLLEAGUE_AFTER"), launch.colleagueAfter);
    env.insert(QStringLiteral("RIS_SCRIPT_AT_LOCK"), atLock);
    env.insert(QStringLiteral("RIS_SCRIPT_COLLEAGUE"), QStringLiteral("TECH01"));
    env.insert(QStringLiteral("RIS_SCRIPT_MEMORY"),
        QDir(db.folder()).filePath(QStringLiteral("scripted-user-started")));
    program.setProcessEnvironment(env);
    program.start(launch.file, launch.arguments);
}

// How the program ended, once it has ended; `said` holds what was read of its output before.
Ended endOf(QProcess &program, const QStringList &said = {})
{
    Ended ended;
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
        ended.errors = QStringLiteral("still running after three minutes");
        return ended;
    }
    ended.status = program.exitStatus();
    ended.code = program.exitCode();
    ended.said
        = said + QString::fromLocal8Bit(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ended.errors = QString::fromLocal8Bit(program.readAllStandardError());
    return ended;
}

Ended runProgram(
    const TestDb &db, const QString &employeeCode, const QString &way, const QString &atLock = {})
{
    QProcess program;
    startProgram(program, db, employeeCode, way, atLock);
    program.waitForFinished(180000);
    return endOf(program);
}

QString toldOf(const Ended &ended)
{
    return ended.said.join(u'|') + QStringLiteral(" / ") + ended.errors;
}

Rows logInRows(const TestDb &db)
{
    return db.open().query(QStringLiteral(
        "SELECT LogOutDate FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = 'CLERK01'"));
}

Rows everyLogInRow(const TestDb &db)
{
    return db.open().query(QStringLiteral(
        "SELECT EmployeeID, Remarks, LogOutDate FROM RADIOLOGY.tbRadiology_UserLogin ORDER BY LogSequence"));
}

} // namespace

void TestProgramEnd::everyWayOutEndsTheProgramCleanly_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("seen"); // after the main window, as the user saw it
    const QString question = QStringLiteral("box: Want to Exit Program?");
    QTest::newRow("File > Exit") << "File Exit" << QStringList {};
    QTest::newRow("Exit button > Yes") << "Exit button" << QStringList { question };
    QTest::newRow("Esc > Yes") << "Esc" << QStringList { question };
    QTest::newRow("Lock > Exit Program") << "Lock Exit Program" << QStringList { "locked" };
}

void TestProgramEnd::aColleagueLeavesFromTheStandBy_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("atLock");
    QTest::addColumn<QStringList>("seen"); // after the main window, as the user saw it
    const QString question = QStringLiteral("box: Want to Exit Program?");
    // The question on the waiting work, as the user's lines tell it: its two paragraphs.
    const auto waiting = [](const char *button) {
        return QStringList {
            QStringLiteral("box: The work of Santos, Clara M. (CLERK01) waits for an answer to "
                           "the question \"Want to Exit Program?\" that \"Exit(Alt+X)\" asked in \"%main\"."),
            QStringLiteral("%1 ends that work where it stands: what it has not saved is lost, as is anything "
                           "not saved in the other open windows. %1 anyway?")
                .arg(QString::fromLatin1(button))
        };
    };
    const QStringList afresh { "started afresh",
        QStringLiteral("running as: radiology ") + SourcePaths::program(), "logging in",
        "main window shown" };
    for (const char *atLock : { "Exit Program", "Log Out" }) {
        const bool logOut = atLock == QLatin1String("Log Out");
        QTest::addRow("Exit button's question left open, %s", atLock)
            << "Exit button, away at its question" << atLock
            << QStringList { question + QStringLiteral(" left open"), "locked" } + waiting(atLock)
                + (logOut ? afresh : QStringList {});
        QTest::addRow("Receivable Entry left open, %s", atLock)
            << "Receivable Entry, away" << atLock
            << QStringList { "window left open", "locked" }
                + (logOut ? QStringList { "logging in", "main window shown" } : QStringList {});
    }
}

// The idle lock comes over work left open, and a colleague leaves from the stand-by: a press that
// waits in a box is named, and the program ends or starts afresh at the log-in, where the colleague
// logs in; a launcher's window closes, and the colleague logs in at once. The program ends with
// status 0 and every log-in row closed.
// The clerk's session locks after 3 s idle, and the clerk may open Receivable Entry.
void lockSoon(const TestDb &db)
{
    const SqlConnection c = db.open();
    c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbHospitalInfo SET DAVIdleTimeLock = '0.05'"));
    c.execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|28' WHERE EmployeeID = 'CLERK01'"));
    c.execute(
        QStringLiteral("UPDATE PASSWORD.tbUserAccount SET RightLetters = 'S' WHERE EmployeeID = 'CLERK01'"));
}

void verifyEveryLogInRowClosed(const TestDb &db, int count)
{
    const Rows rows = everyLogInRow(db);
    QCOMPARE(rows.count(), count);
    for (int r = 0; r < rows.count(); ++r)
        QVERIFY2(!rows.isNull(r, u"LogOutDate"), qPrintable(rows.text(r, u"EmployeeID")));
}

void TestProgramEnd::aColleagueLeavesFromTheStandBy()
{
    QFETCH(QString, way);
    QFETCH(QString, atLock);
    QFETCH(QStringList, seen);
    TestDb db;
    lockSoon(db);
    const Ended ended = runProgram(db, QStringLiteral("CLERK01"), way, atLock);
    const QByteArray told = toldOf(ended).toLocal8Bit();
    QVERIFY2(ended.status == QProcess::NormalExit, told.constData());
    QVERIFY2(ended.code == 0, told.constData());
    const QStringList said = ended.said.mid(2);
    QCOMPARE(ended.said.mid(0, 2), QStringList({ "logging in", "main window shown" }));
    // The main window's title holds the version: the waiting work's place is read from the log.
    QStringList expected = seen;
    for (QString &line : expected) {
        if (line.contains(u"%main")) {
            const qsizetype at = said.indexOf(QRegularExpression(QStringLiteral("^box: The work of .*")));
            QVERIFY2(at >= 0, told.constData());
            const QString title = said.at(at).section(u'"', 5, 5);
            line.replace(QStringLiteral("%main"), title);
            QVERIFY2(title.startsWith(u"Radiology Information System - "), told.constData());
        }
    }
    QCOMPARE(said.mid(0, expected.size()), expected);
    verifyEveryLogInRowClosed(db, atLock == u"Log Out" ? 2 : 1);
    const Rows rows = everyLogInRow(db);
    QCOMPARE(rows.text(rows.count() - 1, u"EmployeeID"),
        atLock == u"Log Out" ? QStringLiteral("TECH01") : QStringLiteral("CLERK01"));
}

// Started with Qt's own options on its command line and no platform in its environment, the program
// starts afresh at a colleague's Log Out under a waiting press with that same command line and under
// its own name, reaches the log-in, and ends with status 0.
void TestProgramEnd::theFreshStartIsTheProgramAsItWasStarted()
{
    TestDb db;
    lockSoon(db);
    Launch launch;
    launch.arguments = QStringList { QStringLiteral("-platform"), QStringLiteral("offscreen") };
    QProcess program;
    startProgram(program, db, QStringLiteral("CLERK01"), QStringLiteral("Exit button, away at its question"),
        QStringLiteral("Log Out"), launch);
    program.waitForFinished(180000);
    const Ended ended = endOf(program);
    const QByteArray told = toldOf(ended).toLocal8Bit();
    QVERIFY2(ended.status == QProcess::NormalExit, told.constData());
    QVERIFY2(ended.code == 0, told.constData());
    const qsizetype afresh = ended.said.indexOf(QStringLiteral("started afresh"));
    QVERIFY2(afresh > 0, told.constData());
    QCOMPARE(ended.said.mid(afresh + 1, 3),
        (QStringList {
            QStringLiteral("running as: radiology %1 -platform offscreen").arg(SourcePaths::program()),
            "logging in", "main window shown" }));
    verifyEveryLogInRowClosed(db, 2);
}

void TestProgramEnd::aFreshStartThatCannotBeMadeIsTold_data()
{
    QTest::addColumn<bool>("removed"); // else replaced by a file that is no program
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("told"); // from the question on the waiting work on
    QTest::newRow("program file removed")
        << true << 0
        << QStringList { QStringLiteral(
               "Log Out ends that work where it stands: what it has not saved is lost, as "
               "is anything not saved in the other open windows. The program cannot "
               "start again for the next log-in (its file is gone or cannot be run): it "
               "ends instead, and is started again from the desktop. Log Out anyway?") };
    QTest::newRow("program file no longer a program")
        << false << 1
        << QStringList { QStringLiteral(
                             "Log Out ends that work where it stands: what it has not saved is lost, as "
                             "is anything not saved in the other open windows. Log Out anyway?"),
               QStringLiteral(
                   "box: The program could not start again for the next log-in (Exec format error), "
                   "so it ends now."),
               QStringLiteral("Start the program again from the desktop.") };
}

// The program's file, as the site starts it, is removed or replaced during the session: the
// colleague's Log Out under a waiting press cannot start it afresh. The question says so before, or
// a box after the try; the program ends, having closed the session's log-in row.
void TestProgramEnd::aFreshStartThatCannotBeMadeIsTold()
{
    QFETCH(bool, removed);
    QFETCH(int, code);
    QFETCH(QStringList, told);
    TestDb db;
    lockSoon(db);
    QTemporaryDir site;
    QVERIFY(site.isValid());
    Launch launch;
    launch.file = site.filePath(QStringLiteral("radiology"));
    launch.lockAfter = site.filePath(QStringLiteral("uninstalled"));
    QVERIFY(QFile::link(SourcePaths::program(), launch.file));
    QProcess program;
    QStringList said;
    connect(&program, &QProcess::readyReadStandardOutput, this, [&] {
        while (program.canReadLine()) {
            const QString line = QString::fromLocal8Bit(program.readLine()).chopped(1);
            if (!line.isEmpty())
                said.append(line);
            if (line != u"locked")
                continue;
            QVERIFY(QFile::remove(launch.file));
            if (!removed) {
                QFile notAProgram(launch.file);
                QVERIFY(notAProgram.open(QIODevice::WriteOnly));
                notAProgram.write("not a program\n");
                notAProgram.close();
                QVERIFY(notAProgram.setPermissions(notAProgram.permissions() | QFile::ExeOwner));
            }
            QFile uninstalled(launch.lockAfter);
            QVERIFY(uninstalled.open(QIODevice::WriteOnly));
        }
    });
    startProgram(program, db, QStringLiteral("CLERK01"), QStringLiteral("Exit button, away at its question"),
        QStringLiteral("Log Out"), launch);
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 180000);
    const Ended ended = endOf(program, said);
    const QByteArray all = toldOf(ended).toLocal8Bit();
    QVERIFY2(ended.status == QProcess::NormalExit, all.constData());
    QCOMPARE(ended.code, code);
    const qsizetype asked = ended.said.indexOf(QRegularExpression(QStringLiteral("^box: The work of .*")));
    QVERIFY2(asked > 0, all.constData());
    QCOMPARE(ended.said.mid(asked + 1), told);
    verifyEveryLogInRowClosed(db, 1);
}

void TestProgramEnd::everyWayOutEndsTheProgramCleanly()
{
    QFETCH(QString, way);
    QFETCH(QStringList, seen);
    TestDb db;
    db.open().execute(QStringLiteral("UPDATE PATIENT_DATA.tbHospitalInfo SET DAVIdleTimeLock = '0'"));
    const Ended ended = runProgram(db, QStringLiteral("CLERK01"), way);
    const QByteArray told = toldOf(ended).toLocal8Bit();
    QVERIFY2(ended.status == QProcess::NormalExit, told.constData());
    QVERIFY2(ended.code == 0, told.constData());
    QCOMPARE(ended.said, QStringList({ "logging in", "main window shown" }) + seen);
    // The session's log-in row was closed before the end.
    const Rows rows = logInRows(db);
    QCOMPARE(rows.count(), 1);
    QVERIFY(!rows.isNull(0, u"LogOutDate"));
}

namespace {
// The lengths of the other program's reads, in seconds: one within the log-in's wait of 10 s, two
// past it.
const QList<int> ReadSeconds { 5, 12, 30 };
} // namespace

// A program started beside another program's read of the embedded database.
struct TestProgramEnd::BesideRead
{
    TestDb db;
    std::unique_ptr<HeldRead> read;
    QProcess program;
    QStringList said;
    Ended ended;
};

// Starts a program for each read at once, each on a database of its own beside a read of its own,
// and waits for every one to end: the rows cost the time of the longest one. The read holds from
// before the program starts, and its length counts from the moment the program meets it (its line
// shows), so that the time the program takes to start does not shorten it; a read that outlives
// the program ends with it, since nothing after the end can show it.
void TestProgramEnd::runBesideReads()
{
    // The account's hash is of the program's cost, as in a database the program made: a hash of
    // a test's lower cost is made again at the log-in, a save that would meet the read first.
    const QString hashOfTheProgramsCost = Passwords::hash(TestDb::password(), Passwords::Cost::Normal);
    QEventLoop allEnded;
    int running = 0;
    for (const int seconds : ReadSeconds) {
        auto run = std::make_unique<BesideRead>();
        BesideRead *r = run.get();
        r->db.open().execute(
            QStringLiteral("UPDATE PASSWORD.tbUserAccount SET PasswordHash = ? WHERE EmployeeID = 'CLERK01'"),
            { hashOfTheProgramsCost });
        r->read = std::make_unique<HeldRead>(r->db);
        connect(&r->program, &QProcess::readyReadStandardOutput, this, [r, seconds] {
            while (r->program.canReadLine()) {
                r->said.append(QString::fromLocal8Bit(r->program.readLine()).chopped(1));
                if (r->said.last() == u"waiting line shown")
                    r->read->endIn(seconds * 1000);
            }
        });
        connect(&r->program, &QProcess::finished, this, [r, &running, &allEnded] {
            r->read->release();
            if (--running == 0)
                allEnded.quit();
        });
        startProgram(r->program, r->db, QStringLiteral("CLERK01"), QStringLiteral("File Exit"));
        ++running;
        m_besideRead[seconds] = std::move(run);
    }
    QTimer::singleShot(180000, &allEnded, &QEventLoop::quit);
    allEnded.exec();
    for (auto &[seconds, r] : m_besideRead) {
        r->ended = endOf(r->program, r->said);
        r->read->release();
    }
}

void TestProgramEnd::startUpBesideAnotherProgramsRead_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QStringList>("seen"); // as the user saw it
    QTest::addColumn<bool>("opens");
    const QStringList waited { "logging in", "waiting line shown" };
    for (const int seconds : ReadSeconds) {
        const bool opens = seconds < 10;
        QTest::addRow("a read of %d s", seconds) << seconds
                                                 << waited
                + QStringList { opens ? QStringLiteral("main window shown")
                                      : QStringLiteral("box: MAIN.LOAD: ") + CurrentUser::busyAtStartUp()
                              + QStringLiteral(" SUB:Load_Prog_Settings ") }
                                                 << opens;
    }
}

// Another program holds a read of the embedded database as the user logs in: the session's first
// save (its row of the user log) waits for it with its line shown. Within the wait the program
// opens once the read ends; past it the start-up is refused in the log-in's words, in a real box
// the user answers, and the program ends with status 0, having written nothing.
void TestProgramEnd::startUpBesideAnotherProgramsRead()
{
    QFETCH(int, seconds);
    QFETCH(QStringList, seen);
    QFETCH(bool, opens);
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("On the server a reader holds nobody.");
    if (m_besideRead.empty())
        runBesideReads();
    const BesideRead &r = *m_besideRead.at(seconds);
    QVERIFY(r.read->holds());
    const QByteArray told = toldOf(r.ended).toLocal8Bit();
    QVERIFY2(r.ended.status == QProcess::NormalExit, told.constData());
    QVERIFY2(r.ended.code == 0, told.constData());
    QCOMPARE(r.ended.said, seen);
    const Rows rows = logInRows(r.db);
    QCOMPARE(rows.count(), opens ? 1 : 0);
    if (opens)
        QVERIFY(!rows.isNull(0, u"LogOutDate"));
}

// The save loop the benchmarks and the killed-saves test run logs in as the program does: it too
// ends with status 0 after its saves, not in a crash.
void TestProgramEnd::theSaveLoopEndsCleanly()
{
    if (TestDb::engine() != SqlConnection::Engine::SQLite)
        QSKIP("The save loop logs in to an embedded database only.");
    TestDb db;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RIS_SAVE_LOOP_PASSWORD"), TestDb::password());
    QProcess loop;
    loop.setProcessEnvironment(env);
    loop.start(SourcePaths::benchSave(),
        { QStringLiteral("2"), QStringLiteral("out-patient"), QStringLiteral("--after-log-in"), db.folder(),
            QStringLiteral("--password-env"), QStringLiteral("RIS_SAVE_LOOP_PASSWORD") });
    QVERIFY(loop.waitForFinished(180000));
    const QByteArray told = loop.readAllStandardOutput() + loop.readAllStandardError();
    QVERIFY2(loop.exitStatus() == QProcess::NormalExit, told.constData());
    QVERIFY2(loop.exitCode() == 0, told.constData());
}

namespace {

// The first process the one of that id started, and still its child; 0 when none is.
qint64 childOf(qint64 pid)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return QString::fromLatin1(children.readAll()).section(u' ', 0, 0).toLongLong();
}

// Whether the process has ended: gone, or a child its parent has not reaped yet.
bool hasEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

// A request of the X-ray section whose result the scripted radiologist writes, verifies and prints;
// the verification asks for no proof.
QString resultToPrint(const SqlConnection &c)
{
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByFingerPrint = '0', VerifyByPassword = "
                       "'0', LoginID = '0', ReasonEdit = '0', ResultFormatted = '0', "
                       "ResultUpdateOnlyByRadiologist = '0'"));
    HospitalDb::loadResultEntryRequests(c);
    return c
        .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = "
                               "'XR' AND Status = 'X'"))
        .toString();
}

QString hospitalNumberOf(const SqlConnection &c, const QString &request)
{
    return c
        .scalar(QStringLiteral("SELECT HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
            { request.toLongLong() })
        .toString();
}

// A result the scripted radiologist writes, verifies and prints, on a database of its own, and the
// workstation's default printer, which holds another program's page: the result's page waits behind
// it until the test lets it go. The queue is this run's own, beside the other runs on the service.
struct HeldPrint
{
    explicit HeldPrint(const QString &printer)
        : c(db.open())
        , request(resultToPrint(c))
        , hospNum(hospitalNumberOf(c, request))
        , queue(printer + QString::number(QCoreApplication::applicationPid()))
        , held(queues.add(queue) && queues.hold(queue)
              && queues.printOther(queue, QStringLiteral("Another program's page")))
    {
    }
    TestDb db;
    const SqlConnection c;
    const QString request;
    const QString hospNum;
    const QString queue;
    PrintService::TestQueues queues;
    const bool held;
};

// The program's lines, as it says them.
void collectLines(QProcess &program, QStringList &said)
{
    QObject::connect(&program, &QProcess::readyReadStandardOutput, &program, [&program, &said] {
        while (program.canReadLine()) {
            const QString line = QString::fromLocal8Bit(program.readLine()).chopped(1);
            if (!line.isEmpty())
                said.append(line);
        }
    });
}

// The result's release mark: "1" once released.
QString releasedOf(const SqlConnection &c, const QString &request)
{
    return c
        .scalar(QStringLiteral("SELECT COALESCE(isReleased, '-') FROM RADIOLOGY.tbXRResult WHERE "
                               "RequestNum = ?"),
            { request.toLongLong() })
        .toString();
}

Rows releaseAudit(const SqlConnection &c, const QString &request)
{
    return c.query(QStringLiteral("SELECT EmployeeID FROM BUILD_FILE.tbBuildUserUpdateLog WHERE "
                                  "Activity LIKE ?"),
        { QStringLiteral("RELEASED VERIFIED RESULT{%1}%").arg(request) });
}

// A TCP port of this machine free now.
int freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = probe >= 0
        && ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0;
    if (probe >= 0)
        ::close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

// Whether a viewer that connects to the port is greeted as a VNC display greets it ("RFB ...")
// within a few seconds.
bool greetsAViewer(int port)
{
    const int viewer = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (viewer < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(quint16(port));
    // A display that takes no connection (its backlog full) is not waited for past a few seconds.
    const timeval wait { 5, 0 };
    ::setsockopt(viewer, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    QByteArray greeting;
    if (::connect(viewer, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        pollfd ready { viewer, POLLIN, 0 };
        char bytes[12];
        while (greeting.size() < 4 && ::poll(&ready, 1, 5000) > 0) {
            const ssize_t got = ::read(viewer, bytes, sizeof bytes);
            if (got <= 0)
                break;
            greeting.append(bytes, got);
        }
    }
    ::close(viewer);
    return greeting.startsWith("RFB ");
}

// The news kept for later log-ins, and the spool copies left, in the program's store.
QDir keptNews(const TestDb &db)
{
    return QDir(QDir(db.folder()).filePath(QStringLiteral("home/RadiologyIS/news")));
}
QStringList spoolCopies(const TestDb &db)
{
    return QDir(QDir(db.folder()).filePath(QStringLiteral("home/RadiologyIS/spool")))
        .entryList({ QStringLiteral("*.pdf") }, QDir::Files);
}

// The file a user's news is kept in: the code in hexadecimal.
QString newsFileOf(const char *code)
{
    return QString::fromLatin1(QByteArray(code).toHex()) + QStringLiteral(".json");
}

} // namespace

void TestProgramEnd::pagesStillPrintingOutliveTheStandBysLogOut_data()
{
    QTest::addColumn<bool>("prints"); // else the printer stops under it
    QTest::addColumn<bool>("starts"); // else the program's file is no program by then
    QTest::newRow("the page prints") << true << true;
    QTest::newRow("the page fails") << false << true;
    QTest::newRow("the page prints, the fresh start fails") << true << false;
}

// A radiologist verifies and prints a result, whose page waits at its printer, and leaves its preview
// open; the idle lock comes, and a colleague logs out at the stand-by. The question says the page is
// followed after Log Out, naming no patient. The fresh program reaches the log-in at once, beside the
// old process, which stays, unseen, for the page: one that prints releases the result once, its
// audit row under the radiologist who printed it; one that fails is kept for the radiologist's next
// log-in alone. The old process then ends with status 0. A fresh start that fails is told, as
// without pages, and the old process stays for the page all the same, then ends with status 1.
void TestProgramEnd::pagesStillPrintingOutliveTheStandBysLogOut()
{
    REQUIRE_TEST_PRINT_SERVICE();
    QFETCH(bool, prints);
    QFETCH(bool, starts);
    HeldPrint print(QStringLiteral("StandByLaser"));
    QVERIFY(print.held);
    QTRY_COMPARE_WITH_TIMEOUT(print.queues.inHand(print.queue), 1, 30000);
    // The lock comes after 6 s idle.
    print.c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbHospitalInfo SET DAVIdleTimeLock = '0.1'"));

    QTemporaryDir site;
    QVERIFY(site.isValid());
    Launch launch;
    launch.request = print.request;
    launch.file = site.filePath(QStringLiteral("radiology"));
    QVERIFY(QFile::link(SourcePaths::program(), launch.file));
    const QString failedStart = QStringLiteral(
        "box: The program could not start again for the next log-in (Exec format error), so it ends now.");
    QProcess program;
    QStringList said;
    qint64 fresh = 0;
    connect(&program, &QProcess::readyReadStandardOutput, this, [&] {
        while (program.canReadLine()) {
            const QString line = QString::fromLocal8Bit(program.readLine()).chopped(1);
            if (!line.isEmpty())
                said.append(line);
            if (line == u"started afresh")
                fresh = childOf(program.processId());
            // The program's file is replaced by one that is no program after the print.
            if (line == u"printed" && !starts) {
                QVERIFY(QFile::remove(launch.file));
                QFile notAProgram(launch.file);
                QVERIFY(notAProgram.open(QIODevice::WriteOnly));
                notAProgram.write("not a program\n");
                notAProgram.close();
                QVERIFY(notAProgram.setPermissions(notAProgram.permissions() | QFile::ExeOwner));
            }
        }
    });
    startProgram(program, print.db, QStringLiteral("RAD01"),
        QStringLiteral("Result printed, away at its preview"), QStringLiteral("Log Out"), launch);
    // The colleague logs in to the fresh program, and leaves it, while the page still waits; or the
    // failed start is told.
    QTRY_VERIFY_WITH_TIMEOUT((fresh > 0 && hasEnded(fresh)) || said.contains(failedStart)
            || program.state() == QProcess::NotRunning,
        180000);
    const auto told = [&] {
        return (said.join(u'|') + QStringLiteral(" / ") + program.readAllStandardError()).toLocal8Bit();
    };
    QVERIFY2(program.state() == QProcess::Running, told().constData());
    const Rows logIns = everyLogInRow(print.db);
    QCOMPARE(logIns.count(), starts ? 2 : 1);
    QCOMPARE(logIns.text(logIns.count() - 1, u"EmployeeID"),
        starts ? QStringLiteral("TECH01") : QStringLiteral("RAD01"));
    const auto released = [&] { return releasedOf(print.c, print.request); };
    QVERIFY2(released() != u"1", told().constData());

    if (prints)
        QVERIFY(print.queues.letGo(print.queue));
    else
        QVERIFY(print.queues.stop(print.queue, QStringLiteral("toner empty")));
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 180000);
    const Ended ended = endOf(program, said);
    const QByteArray all = toldOf(ended).toLocal8Bit();
    QVERIFY2(ended.status == QProcess::NormalExit, all.constData());
    QVERIFY2(ended.code == (starts ? 0 : 1), all.constData());
    verifyEveryLogInRowClosed(print.db, starts ? 2 : 1);

    // The question at the stand-by, and what came after it.
    const qsizetype asked = ended.said.indexOf(QRegularExpression(QStringLiteral("^box: The work of .*")));
    QVERIFY2(asked > 0 && ended.said.indexOf(QStringLiteral("printed")) < asked, all.constData());
    QVERIFY2(ended.said.at(asked).startsWith(
                 QStringLiteral("box: The work of Reyes, Ana M. (RAD01) waits for an answer to the window")),
        all.constData());
    const qsizetype after = ended.said.indexOf(starts ? QStringLiteral("started afresh") : failedStart);
    QVERIFY2(after > asked, all.constData());
    const QStringList question = ended.said.mid(asked, after - asked);
    QCOMPARE(question.mid(1),
        (QStringList {
            QStringLiteral("Log Out ends that work where it stands: what it has not saved is lost, "
                           "as is anything not saved in the other open windows."),
            QStringLiteral("Still printing for Reyes, Ana M. (RAD01), and followed for up to 15 minutes "
                           "after Log Out:"),
            QStringLiteral("\"Radiology Report\", 1 page: if it prints, its release is marked then; if it "
                           "does not print, it is taken out of its queue and kept in the spool folder, and "
                           "its user is told at their next log-in."),
            QStringLiteral("A page that has neither printed nor stopped by then is followed no further: "
                           "nothing of it is marked, and its user is told at their next log-in."),
            QStringLiteral("Log Out anyway?") }));
    for (const QString &line : question)
        QVERIFY2(!line.contains(print.request) && !line.contains(print.hospNum), qPrintable(line));
    // Nothing more of the old process, which stays unseen: the fresh program's log-in, and its end.
    const QStringList rest = starts ? QStringList { QStringLiteral("running as: radiology ") + launch.file,
        "logging in", "main window shown" }
                                    : QStringList { "Start the program again from the desktop." };
    QCOMPARE(ended.said.mid(after + 1), rest);

    const Rows audit = releaseAudit(print.c, print.request);
    const QDir news(QDir(print.db.folder()).filePath(QStringLiteral("home/RadiologyIS/news")));
    const QStringList kept = news.entryList(QDir::Files);
    if (prints) {
        QCOMPARE(released(), QStringLiteral("1"));
        QCOMPARE(audit.count(), 1);
        QCOMPARE(audit.text(0, u"EmployeeID"), QStringLiteral("RAD01"));
        QCOMPARE(kept, QStringList());
        return;
    }
    QVERIFY(released() != u"1");
    QCOMPARE(audit.count(), 0);
    // Kept for the radiologist alone, named by the code in hexadecimal.
    QCOMPARE(kept, QStringList { newsFileOf("RAD01") });
    QFile file(news.filePath(kept.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString words = QString::fromUtf8(file.readAll());
    QVERIFY2(words.contains(
                 QStringLiteral("The printer %1 stopped before it printed the report").arg(print.queue)),
        qPrintable(words));
    QVERIFY2(words.contains(print.request), qPrintable(words));
}

void TestProgramEnd::pagesOwedOutliveEveryWayOut_data()
{
    QTest::addColumn<QString>("after"); // what follows the radiologist's Log Off
    QTest::addColumn<QString>("end"); // of the page: "prints", "fails", "held past the limit", "desktop ends"
    for (const char *after : { "Cancel at the log-in", "Esc at the log-in", "Lock, Log Out, Cancel",
             "Exit button", "File Exit", "main window closed" }) {
        for (const char *end : { "prints", "fails" })
            QTest::addRow("%s, the page %s", after, end)
                << QString::fromLatin1(after) << QString::fromLatin1(end);
    }
    QTest::newRow("Cancel at the log-in, the page held past the limit") << "Cancel at the log-in"
                                                                        << "held past the limit";
    QTest::newRow("Exit button, the desktop ends the stay") << "Exit button"
                                                            << "desktop ends";
    // The colleague still works: the session ends as Exit Program's does, and the program with it.
    QTest::newRow("the colleague at work, the desktop ends the session") << "Stay, reading the news"
                                                                         << "desktop ends";
}

// A radiologist verifies and prints a result, whose page waits at its printer, and logs off, told
// that the page is followed after Log Out. Then the program ends, by whichever way: at the log-in,
// or by the next user, whose question before the end names the radiologist's page and what becomes
// of it, but no patient. The process stays for the page, unseen: one that prints releases the result
// once, its audit row under the radiologist, its spool copy gone; one that fails is taken out of its
// queue and kept for the radiologist's next log-in alone. A page held past the limit, or a stay the
// desktop ends, is followed no further: nothing is marked, and the radiologist's news says so. The
// process ends with status 0.
void TestProgramEnd::pagesOwedOutliveEveryWayOut()
{
    REQUIRE_TEST_PRINT_SERVICE();
    QFETCH(QString, after);
    QFETCH(QString, end);
    HeldPrint print(QStringLiteral("OwedLaser"));
    QVERIFY(print.held);
    QTRY_COMPARE_WITH_TIMEOUT(print.queues.inHand(print.queue), 1, 30000);
    print.c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbHospitalInfo SET DAVIdleTimeLock = '0'"));
    const QList<int> others = print.queues.jobIds(print.queue);

    Launch launch;
    launch.request = print.request;
    launch.afterLogOff = after;
    const bool limited = end == u"held past the limit";
    if (limited)
        launch.followLimit = 3;
    QProcess program;
    QStringList said;
    collectLines(program, said);
    startProgram(program, print.db, QStringLiteral("RAD01"), QStringLiteral("Result printed, then Log Off"),
        after.startsWith(u"Lock") ? QStringLiteral("Log Out") : QString(), launch);
    // The way out has ended the program's event loop; or the colleague works.
    const bool atWork = after == u"Stay, reading the news";
    QTRY_VERIFY_WITH_TIMEOUT(said.contains(QStringLiteral("event loop ended"))
            || (atWork && said.count(QStringLiteral("main window shown")) == 2)
            || program.state() == QProcess::NotRunning,
        180000);
    const auto told = [&] {
        return (said.join(u'|') + QStringLiteral(" / ") + program.readAllStandardError()).toLocal8Bit();
    };
    if (!limited) {
        QVERIFY2(program.state() == QProcess::Running, told().constData());
        QVERIFY2(releasedOf(print.c, print.request) != u"1", told().constData());
    }
    if (end == u"prints")
        QVERIFY(print.queues.letGo(print.queue));
    else if (end == u"fails")
        QVERIFY(print.queues.stop(print.queue, QStringLiteral("toner empty")));
    else if (end == u"desktop ends")
        program.terminate();
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 180000);
    const Ended ended = endOf(program, said);
    const QByteArray all = toldOf(ended).toLocal8Bit();
    QVERIFY2(ended.status == QProcess::NormalExit, all.constData());
    QVERIFY2(ended.code == 0, all.constData());
    // What stops while the program stays is stopped once, unheard.
    QVERIFY2(!ended.errors.contains(u"killTimer"), all.constData());
    const bool colleague = !after.endsWith(u"the log-in");
    verifyEveryLogInRowClosed(print.db, colleague ? 2 : 1);

    // The radiologist's question at Log Off, and the colleague's before the end.
    const QString limit = limited ? QStringLiteral("3 seconds") : QStringLiteral("15 minutes");
    const QString followed
        = QStringLiteral("Still printing, and followed for up to %1 after Log Out:").arg(limit);
    QVERIFY2(ended.said.contains(QStringLiteral("box: ") + followed), all.constData());
    if (colleague && !after.startsWith(u"Lock") && !atWork) {
        const qsizetype asked
            = ended.said.indexOf(QStringLiteral("box: Still printing for Reyes, Ana M. (RAD01), and followed "
                                                "for up to %1 after the program ends:")
                                     .arg(limit));
        QVERIFY2(asked > 0, all.constData());
        QCOMPARE(ended.said.mid(asked + 1, 3),
            (QStringList {
                QStringLiteral("\"Radiology Report\", 1 page: if it prints, its release is marked then; if "
                               "it does not print, it is taken out of its queue and kept in the spool "
                               "folder, and its user is told at their next log-in."),
                QStringLiteral("A page that has neither printed nor stopped by then is followed no further: "
                               "nothing of it is marked, and its user is told at their next log-in."),
                after == u"Exit button" ? QStringLiteral("Want to Exit Program?")
                                        : QStringLiteral("Exit Program anyway?") }));
        for (const QString &line : ended.said.mid(asked, 4))
            QVERIFY2(!line.contains(print.request) && !line.contains(print.hospNum), qPrintable(line));
    }

    const Rows audit = releaseAudit(print.c, print.request);
    const QStringList kept = keptNews(print.db).entryList(QDir::Files);
    if (end == u"prints") {
        QCOMPARE(releasedOf(print.c, print.request), QStringLiteral("1"));
        QCOMPARE(audit.count(), 1);
        QCOMPARE(audit.text(0, u"EmployeeID"), QStringLiteral("RAD01"));
        QCOMPARE(kept, QStringList());
        QCOMPARE(spoolCopies(print.db), QStringList());
        return;
    }
    QVERIFY(releasedOf(print.c, print.request) != u"1");
    QCOMPARE(audit.count(), 0);
    // Kept for the radiologist alone.
    QCOMPARE(kept, QStringList { newsFileOf("RAD01") });
    QFile file(keptNews(print.db).filePath(kept.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString words = QString::fromUtf8(file.readAll());
    QVERIFY2(words.contains(print.request), qPrintable(words));
    if (end != u"fails") {
        // True when read: followed no further, and why; the copy kept; nothing marked.
        const QString why = limited
            ? QStringLiteral(": a page is followed for at most 3 seconds after its log-in has ended.")
            : QStringLiteral(", as the desktop ended the program.");
        for (const QString &said :
            { QStringLiteral("had not printed when this workstation stopped following it") + why,
                QStringLiteral("Its copy is kept as"),
                QStringLiteral("Its release is not marked: open the result and print it again.") })
            QVERIFY2(words.contains(said), qPrintable(words));
        QCOMPARE(spoolCopies(print.db).size(), 1);
    } else {
        QVERIFY2(words.contains(
                     QStringLiteral("The printer %1 stopped before it printed the report").arg(print.queue)),
            qPrintable(words));
        // Out of its queue: the other program's page is all that is left there.
        QCOMPARE(print.queues.jobIds(print.queue), others);
    }
}

// On Qt's VNC platform the program is the display: a colleague's Log Out at the stand-by, with a page
// still owed and a press waiting, starts the fresh program beside the old one, which gives the
// display up first. The fresh program answers a viewer on the display's port, and the colleague logs
// in to it, while the old process stays for the page, then ends with status 0 once it has printed.
void TestProgramEnd::theColleagueReachesTheLogInOnTheVncPlatform()
{
    REQUIRE_TEST_PRINT_SERVICE();
    HeldPrint print(QStringLiteral("VncLaser"));
    QVERIFY(print.held);
    QTRY_COMPARE_WITH_TIMEOUT(print.queues.inHand(print.queue), 1, 30000);
    print.c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbHospitalInfo SET DAVIdleTimeLock = '0.1'"));
    const int port = freePort();
    QVERIFY(port > 0);

    QTemporaryDir site;
    QVERIFY(site.isValid());
    Launch launch;
    launch.request = print.request;
    launch.arguments = QStringList { QStringLiteral("-platform"), QStringLiteral("vnc:port=%1").arg(port) };
    launch.colleagueAfter = site.filePath(QStringLiteral("colleague at the display"));
    QProcess program;
    QStringList said;
    collectLines(program, said);
    startProgram(program, print.db, QStringLiteral("RAD01"),
        QStringLiteral("Result printed, away at its preview"), QStringLiteral("Log Out"), launch);
    QTRY_VERIFY_WITH_TIMEOUT(
        said.contains(QStringLiteral("started afresh")) || program.state() == QProcess::NotRunning, 180000);
    const auto told = [&] {
        return (said.join(u'|') + QStringLiteral(" / ") + program.readAllStandardError()).toLocal8Bit();
    };
    QVERIFY2(program.state() == QProcess::Running, told().constData());
    const qint64 fresh = childOf(program.processId());
    QVERIFY2(fresh > 0, told().constData());
    // A viewer is greeted on the display's port; the old process, quiet, would greet nobody.
    QTRY_VERIFY_WITH_TIMEOUT(greetsAViewer(port), 60000);
    QFile colleague(launch.colleagueAfter);
    QVERIFY(colleague.open(QIODevice::WriteOnly));
    colleague.close();
    QTRY_VERIFY_WITH_TIMEOUT(hasEnded(fresh) || program.state() == QProcess::NotRunning, 180000);
    QVERIFY2(program.state() == QProcess::Running, told().constData());
    QVERIFY(print.queues.letGo(print.queue));
    QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning, 180000);
    const Ended ended = endOf(program, said);
    const QByteArray all = toldOf(ended).toLocal8Bit();
    QVERIFY2(ended.status == QProcess::NormalExit, all.constData());
    QVERIFY2(ended.code == 0, all.constData());
    QVERIFY2(!ended.errors.contains(u"could not connect"), all.constData());
    const qsizetype afresh = ended.said.indexOf(QStringLiteral("started afresh"));
    QCOMPARE(ended.said.mid(afresh + 2), (QStringList { "logging in", "main window shown" }));
    verifyEveryLogInRowClosed(print.db, 2);
    QCOMPARE(releasedOf(print.c, print.request), QStringLiteral("1"));
}

QTEST_MAIN(TestProgramEnd)
#include "tst_programend.moc"
