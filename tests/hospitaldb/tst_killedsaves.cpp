// A save is one commit over every file it writes: the program killed at any moment of its saves
// leaves each charge slip whole or not there at all, each save with its audit row, and files the
// embedded engine finds sound when it next opens them. The commit journals that kills inside a
// commit leave behind are their owner's only, and the next log-in removes them.
#include "CurrentUser.h"
#include "SourcePaths.h"
#include "SqlConnection.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// Builds a demo database with the creation tool, then starts the save program on it again and
// again and kills each run at a random moment. Slip numbers and audit counts are read once before
// the first kill and once after the last, and only the difference is judged. The order at the end
// matters: leftover commit journals are checked for their permissions first, because the log-in
// that follows must clear them away.
constexpr int Kills = 50;
const char *const PasswordVariable = "RIS_KILLED_SAVES_PASSWORD";

// Both tools get the password through this environment; their command lines carry only the
// variable's name.
QProcessEnvironment toolEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(PasswordVariable), QStringLiteral("Killed-Saves-2026"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// The table name goes in as text because SQL binds values, not identifiers. A slip of several rows
// counts once.
QSet<QString> slips(const SqlConnection &c, const QString &table)
{
    QSet<QString> found;
    const Rows rows = c.query(QStringLiteral("SELECT DISTINCT RefNum FROM %1").arg(table));
    for (int i = 0; i < rows.count(); ++i)
        found.insert(rows.text(i, 0));
    return found;
}

int audits(const SqlConnection &c)
{
    // Counts rows rather than distinct slips, so a second audit row for one save would upset the
    // comparison.
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity LIKE ?"),
            { QStringLiteral("SAVE OPD REQUEST%") })
        .toInt();
}

struct Written
{
    QSet<QString> requested;
    QSet<QString> charged;
    int audited = 0;
};

Written written(const QString &folder)
{
    // The connection is local to this call, so the test holds none from here while the kills run.
    const SqlConnection c = SqlConnection::openEmbedded(folder);
    return { slips(c, QStringLiteral("RADIOLOGY.tbRadiologyRequests")),
        slips(c, QStringLiteral("BILLING.tbBillCharges")), audits(c) };
}

} // namespace

class TestKilledSaves : public QObject
{
    Q_OBJECT

private slots:
    void killedSavesLeaveNothingHalfWritten();
};

void TestKilledSaves::killedSavesLeaveNothingHalfWritten()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    QProcess tool;
    tool.setProcessEnvironment(toolEnvironment());
    tool.start(SourcePaths::hospitalDbCreate(),
        { QStringLiteral("--demo"), QStringLiteral("--password-env"), QString::fromLatin1(PasswordVariable),
            folder });
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitCode(), 0);
    const Written before = written(folder);

    for (int kill = 0; kill < Kills; ++kill) {
        QProcess saves;
        saves.setProcessEnvironment(toolEnvironment());
        saves.start(SourcePaths::benchSave(),
            { QStringLiteral("2000"), QStringLiteral("out-patient"), QStringLiteral("--after-log-in"), folder,
                QStringLiteral("--password-env"), QString::fromLatin1(PasswordVariable) });
        // The run's first output starts the clock, so start-up time does not use up the random
        // delay of 0 to 299 ms.
        QVERIFY(saves.waitForReadyRead(120000));
        QThread::msleep(QRandomGenerator::global()->bounded(300));
        saves.kill();
        // Waits for the killed process to end before the next run starts on the same folder.
        saves.waitForFinished();
    }

    const Written after = written(folder);
    const QSet<QString> requested = after.requested - before.requested;
    const QSet<QString> charged = after.charged - before.charged;
    // Without this, two empty sets would compare equal and the test would pass having proved
    // nothing.
    QVERIFY2(!requested.isEmpty(), "no save was made before the kills");
    QCOMPARE(requested, charged);
    // With 10 audit rows before and 13 after, exactly 3 new slips must exist.
    QCOMPARE(after.audited - before.audited, requested.size());
    const SqlConnection c = SqlConnection::openEmbedded(folder);
    for (const QString &database : SqlConnection::databaseNames())
        QCOMPARE(c.scalar(QStringLiteral("PRAGMA %1.integrity_check").arg(database)).toString(),
            QStringLiteral("ok"));

    const QDir files(folder);
    const QStringList commitJournals { QStringLiteral("COMMIT.sqlite-mj*") };
    // Mode 0600 leaves nothing under this mask; 0640 leaves ReadGroup and fails.
    const auto others
        = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const QFileInfo &left : files.entryInfoList(commitJournals, QDir::Files))
        QVERIFY2((left.permissions() & others) == QFileDevice::Permissions(), qPrintable(left.fileName()));
    CurrentUser user;
    DatabaseLocation location;
    location.folder = folder;
    user.setLocation(location);
    QCOMPARE(
        user.LogIn(QStringLiteral("CLERK01"), toolEnvironment().value(QString::fromLatin1(PasswordVariable))),
        QString());
    QVERIFY2(files.entryList(commitJournals, QDir::Files).isEmpty(),
        qPrintable(QStringLiteral("left in the folder: ") + files.entryList(QDir::Files).join(u' ')));
}

QTEST_GUILESS_MAIN(TestKilledSaves)
#include "tst_killedsaves.moc"
