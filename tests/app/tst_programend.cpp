#include "TestDb.h"

#include "Settings.h"
#include "SourcePaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

// The program's own binary, started as a user starts it on a fresh demo database, logged in and
// left by each way out: it ends with status 0, having closed the session's log-in row, and not in
// a crash after its last window (whose report or core file would hold patient data).
class TestProgramEnd : public QObject
{
    Q_OBJECT

private slots:
    void everyWayOutEndsTheProgramCleanly_data();
    void everyWayOutEndsTheProgramCleanly();
    void theSaveLoopEndsCleanly();
};

namespace {

struct Ended
{
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QStringList said; // the scripted user's lines: what it saw
    QString errors;
};

// Runs the program with the scripted user in it (tests/app/scripteduser), who logs in as
// `employeeCode` and leaves by `way`.
Ended runProgram(const TestDb &db, const QString &employeeCode, const QString &way)
{
    // The program reads its settings (a server's address among them) from the user's store.
    const QDir home(db.folder());
    const QString store = home.filePath(QStringLiteral("home/RadiologyIS"));
    QDir().mkpath(store);
    const QDir settings(Settings::storeFolder());
    for (const QString &file : settings.entryList({ QStringLiteral("*.ini") }, QDir::Files))
        QFile::copy(settings.filePath(file), QDir(store).filePath(file));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("RIS_DATABASE_FOLDER"), db.folder());
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), SourcePaths::scriptedUserPlugins());
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("scripteduser"));
    env.insert(QStringLiteral("RIS_SCRIPT_USER"), employeeCode);
    env.insert(QStringLiteral("RIS_SCRIPT_PASSWORD"), TestDb::password());
    env.insert(QStringLiteral("RIS_SCRIPT_WAY"), way);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(SourcePaths::program(), {});
    Ended ended;
    if (!program.waitForFinished(180000)) {
        program.kill();
        program.waitForFinished();
        ended.errors = QStringLiteral("still running after three minutes");
        return ended;
    }
    ended.status = program.exitStatus();
    ended.code = program.exitCode();
    ended.said = QString::fromLocal8Bit(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ended.errors = QString::fromLocal8Bit(program.readAllStandardError());
    return ended;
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

void TestProgramEnd::everyWayOutEndsTheProgramCleanly()
{
    QFETCH(QString, way);
    QFETCH(QStringList, seen);
    TestDb db;
    const Ended ended = runProgram(db, QStringLiteral("CLERK01"), way);
    const QByteArray told = (ended.said.join(u'|') + QStringLiteral(" / ") + ended.errors).toLocal8Bit();
    QVERIFY2(ended.status == QProcess::NormalExit, told.constData());
    QVERIFY2(ended.code == 0, told.constData());
    QCOMPARE(ended.said, QStringList { "main window shown" } + seen);
    // The session's log-in row was closed before the end.
    const Rows rows = db.open().query(QStringLiteral(
        "SELECT LogOutDate FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = 'CLERK01'"));
    QCOMPARE(rows.count(), 1);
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

QTEST_MAIN(TestProgramEnd)
#include "tst_programend.moc"
