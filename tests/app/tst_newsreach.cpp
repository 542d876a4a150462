#include "ScriptedUser.h"
#include "TestDb.h"

#include "NewsStore.h"
#include "Settings.h"
#include "SourcePaths.h"
#include "Ui.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

// News that another process of the workstation keeps for a user (the program they left, which
// stayed for a page) reaches them in the program they work in now, within moments and once; the
// news of another user is never shown there.
class TestNewsReach : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Settings::setStoreFolder(m_testStore); }
    void init() { m_testStore = Settings::storeFolder(); }
    void newsKeptElsewhereReachesItsUserAtWork_data();
    void newsKeptElsewhereReachesItsUserAtWork();

private:
    QString m_testStore;
};

namespace {

// The program's binary with the scripted user (tests/app/scripteduser) in it, logged in as
// `employeeCode` and reading the news board until the file `leaveAfter` is there.
class ProgramAtWork
{
public:
    ProgramAtWork(const TestDb &db, const QString &employeeCode, const QString &leaveAfter)
    {
        m_store = ScriptedUser::store(db);
        QProcessEnvironment env
            = ScriptedUser::environment(db, employeeCode, QStringLiteral("Stay, reading the news"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("RIS_SCRIPT_LEAVE_AFTER"), leaveAfter);
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_program, &QProcess::readyReadStandardOutput, [this] {
            while (m_program.canReadLine())
                m_said << QString::fromUtf8(m_program.readLine()).trimmed();
        });
        m_program.start(SourcePaths::program(), {});
    }
    ~ProgramAtWork()
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    QString store() const { return m_store; }
    QStringList said() const { return m_said; }
    // What the scripted user said so far, once it said `line` (30 s at most).
    QStringList saidOnce(const QString &line)
    {
        (void)QTest::qWaitFor(
            [&] { return m_said.contains(line) || m_program.state() == QProcess::NotRunning; }, 30000);
        return m_said;
    }
    // Its exit status once it has ended, -1 while it runs.
    int ended()
    {
        if (!m_program.waitForFinished(60000))
            return -1;
        m_said += QString::fromUtf8(m_program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        return m_program.exitStatus() == QProcess::NormalExit ? m_program.exitCode() : -1;
    }

private:
    QProcess m_program;
    QString m_store;
    QStringList m_said;
};

} // namespace

void TestNewsReach::newsKeptElsewhereReachesItsUserAtWork_data()
{
    QTest::addColumn<QString>("atWork");
    QTest::newRow("RAD01 at work") << "RAD01";
    QTest::newRow("CLERK01 at work") << "CLERK01";
}

void TestNewsReach::newsKeptElsewhereReachesItsUserAtWork()
{
    QFETCH(QString, atWork);
    TestDb db;
    const QString leave = QDir(db.folder()).filePath(QStringLiteral("leave"));
    ProgramAtWork program(db, atWork, leave);
    QVERIFY2(program.saidOnce(QStringLiteral("main window shown")).contains(u"main window shown"),
        qPrintable(program.said().join(u'\n')));

    // This test is the other process of the workstation: the one that stayed for RAD01's page.
    Settings::setStoreFolder(program.store());
    const QString failed
        = QStringLiteral("The printer WardLaser stopped before it printed the report of request 123.");
    QCOMPARE(
        NewsStore::keep(QStringLiteral("RAD01"), { { failed, Ui::Exclamation, QStringLiteral("job 1") } }),
        QString());
    // The news of the user at work, kept after it: once it is told, the first would have been.
    const QString later = QStringLiteral("News for %1.").arg(atWork);
    QCOMPARE(NewsStore::keep(atWork, { { later, Ui::Information, {} } }), QString());
    QStringList said = program.saidOnce(QStringLiteral("news: ") + later);
    QVERIFY2(said.contains(QStringLiteral("news: ") + later), qPrintable(said.join(u'\n')));
    QCOMPARE(said.count(QStringLiteral("news: ") + failed), atWork == u"RAD01" ? 1 : 0);
    QVERIFY(!NewsStore::waiting(atWork));
    QCOMPARE(NewsStore::waiting(QStringLiteral("RAD01")), atWork != u"RAD01");

    // Told once: news kept again after further looks comes alone.
    const QString last = QStringLiteral("Last news for %1.").arg(atWork);
    QCOMPARE(NewsStore::keep(atWork, { { last, Ui::Information, {} } }), QString());
    said = program.saidOnce(QStringLiteral("news: ") + last);
    QVERIFY2(said.contains(QStringLiteral("news: ") + last), qPrintable(said.join(u'\n')));
    QFile leaving(leave);
    QVERIFY(leaving.open(QIODevice::WriteOnly));
    leaving.close();
    QCOMPARE(program.ended(), 0);
    said = program.said();
    QCOMPARE(said.count(QStringLiteral("news: ") + failed), atWork == u"RAD01" ? 1 : 0);
    QCOMPARE(said.count(QStringLiteral("news: ") + later), 1);
    QCOMPARE(said.count(QStringLiteral("news: ") + last), 1);
    // What the board listed unread at the end is kept for its user alone; RAD01's waits for RAD01.
    const auto texts = [](const QString &user) {
        QStringList kept;
        for (const NewsStore::Notice &n : NewsStore::take(user).notices)
            kept << n.text;
        return kept;
    };
    const QStringList keptForThem = texts(atWork);
    QVERIFY2(keptForThem.contains(later) && keptForThem.contains(last), qPrintable(keptForThem.join(u'\n')));
    QCOMPARE(keptForThem.contains(failed), atWork == u"RAD01");
    if (atWork != u"RAD01")
        QCOMPARE(texts(QStringLiteral("RAD01")), QStringList { failed });
}

QTEST_MAIN(TestNewsReach)
#include "tst_newsreach.moc"
