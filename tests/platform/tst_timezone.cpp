// The server's session keeps the workstation's clock, however the workstation gives its zone: a
// request saved just after midnight falls on the day the workstation shows, on a server kept in UTC.
#include "TestDb.h"

#include "Clock.h"
#include "SqlConnection.h"

#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

class TestTimeZone : public QObject
{
    Q_OBJECT

    QByteArray m_tz;
    QByteArray m_tzDir;
    QTemporaryDir m_zones; // Hospital/Ward: Manila's rules, Hospital/East: Tokyo's

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase() { setZone(m_tz, m_tzDir); }
    void requestFallsOnTheClocksDay_data();
    void requestFallsOnTheClocksDay();
    void anOffsetFollowsTheClocksChanges();

private:
    static void setZone(const QByteArray &tz, const QByteArray &tzDir = {});
    static void keepServerInUtc(TestDb &db);
    static QString sessionZone(const SqlConnection &c);
};

void TestTimeZone::setZone(const QByteArray &tz, const QByteArray &tzDir)
{
    for (const auto &[name, value] : { std::pair { "TZ", tz }, std::pair { "TZDIR", tzDir } }) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    tzset();
}

void TestTimeZone::keepServerInUtc(TestDb &db)
{
    if (TestDb::engine() == SqlConnection::Engine::PostgreSQL)
        db.open().execute(
            QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET timezone = ''UTC''', "
                           "current_database()); END $$"));
}

QString TestTimeZone::sessionZone(const SqlConnection &c)
{
    return c.scalar(QStringLiteral("SELECT current_setting('TimeZone')")).toString();
}

void TestTimeZone::initTestCase()
{
    m_tz = qgetenv("TZ");
    m_tzDir = qgetenv("TZDIR");
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/Asia/Manila")))
        QSKIP("The workstation has no zone files.");
    QVERIFY(QDir(m_zones.path()).mkpath(QStringLiteral("Hospital")));
    QVERIFY(
        QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Manila"), m_zones.filePath("Hospital/Ward")));
    QVERIFY(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Asia/Tokyo"), m_zones.filePath("Hospital/East")));
}

void TestTimeZone::cleanup()
{
    SqlConnection::setFixedServerMoment({});
    Clock::setZoneName(std::nullopt);
    setZone(m_tz, m_tzDir);
}

void TestTimeZone::requestFallsOnTheClocksDay_data()
{
    QTest::addColumn<QByteArray>("tz"); // @ stands for the folder of the test's own zone files
    QTest::addColumn<bool>("underTzDir"); // TZDIR is that folder
    QTest::addColumn<QByteArray>("staleName"); // the name a stale setting gives the zone
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("session"); // the server session's zone

    const QDateTime manila(QDate(2026, 12, 16), QTime(16, 6), QTimeZone::utc());
    const QString afterMidnight = QStringLiteral("2026-12-17 00:06:00");
    const QString byOffset = QStringLiteral("<+08>-08");
    QTest::newRow("name") << QByteArray("Asia/Manila") << false << QByteArray() << manila << afterMidnight
                          << "Asia/Manila";
    QTest::newRow("file path") << QByteArray("/usr/share/zoneinfo/Asia/Manila") << false << QByteArray()
                               << manila << afterMidnight << "Asia/Manila";
    QTest::newRow(":path") << QByteArray(":/usr/share/zoneinfo/Asia/Manila") << false << QByteArray()
                           << manila << afterMidnight << "Asia/Manila";
    QTest::newRow("file path outside a zone folder")
        << QByteArray("@/Hospital/Ward") << false << QByteArray() << manila << afterMidnight << byOffset;
    QTest::newRow("zone under TZDIR the server lacks")
        << QByteArray("Hospital/Ward") << true << QByteArray() << manila << afterMidnight << byOffset;
    QTest::newRow("stale /etc/timezone") << QByteArray("Asia/Manila") << false << QByteArray("Europe/London")
                                         << manila << afterMidnight << byOffset;
    QTest::newRow("evening west of UTC, by file path")
        << QByteArray("/usr/share/zoneinfo/America/New_York") << false << QByteArray()
        << QDateTime(QDate(2026, 12, 17), QTime(3, 11), QTimeZone::utc()) << "2026-12-16 22:11:00"
        << "America/New_York";
}

// On the embedded engine, which has no session zone, the same save reads the workstation's local
// clock itself.
void TestTimeZone::requestFallsOnTheClocksDay()
{
    QFETCH(QByteArray, tz);
    QFETCH(bool, underTzDir);
    QFETCH(QByteArray, staleName);
    QFETCH(QDateTime, moment);
    QFETCH(QString, saved);
    QFETCH(QString, session);

    const QByteArray zones = QFile::encodeName(m_zones.path());
    setZone(tz.replace('@', zones), underTzDir ? zones : QByteArray());
    if (!staleName.isEmpty())
        Clock::setZoneName(staleName);
    TestDb db;
    keepServerInUtc(db);
    QVERIFY(db.logIn(QStringLiteral("RAD01")));
    const SqlConnection &c = db.connection();
    if (c.engine() == SqlConnection::Engine::PostgreSQL)
        QCOMPARE(sessionZone(c), session);

    SqlConnection::setFixedServerMoment(moment);
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, TransDate) VALUES ('C501X', ?)"),
        { c.serverNow() });
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT TransDate FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = 'C501X'"))
            .toString(),
        saved);
    SqlConnection::setFixedServerMoment({});
    QVERIFY(qAbs(c.serverNow().secsTo(QDateTime::currentDateTime())) < 60);
}

// A session set by an offset is set again before the next statement once the workstation's clock
// changes its offset (as at summer time), also after a rollback undid a setting, and the server's
// clock is read again in it.
void TestTimeZone::anOffsetFollowsTheClocksChanges()
{
    if (TestDb::engine() != SqlConnection::Engine::PostgreSQL)
        QSKIP("The embedded engine reads the workstation's clock itself.");
    const QByteArray zones = QFile::encodeName(m_zones.path());
    setZone("Hospital/Ward", zones);
    TestDb db(TestDb::Empty);
    keepServerInUtc(db);
    const SqlConnection c = db.open();
    QCOMPARE(sessionZone(c), QStringLiteral("<+08>-08"));
    c.serverNow();

    setZone("Hospital/East", zones);
    QVERIFY(qAbs(c.serverNow().secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(sessionZone(c), QStringLiteral("<+09>-09"));

    setZone("Hospital/Ward", zones);
    {
        Transaction t(c);
        QCOMPARE(sessionZone(c), QStringLiteral("<+08>-08"));
    }
    QCOMPARE(sessionZone(c), QStringLiteral("<+08>-08"));
}

QTEST_MAIN(TestTimeZone)
#include "tst_timezone.moc"
