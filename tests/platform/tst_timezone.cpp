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
    void theOffsetIsTheLocalTimesAtEachMoment_data();
    void theOffsetIsTheLocalTimesAtEachMoment();
    void aChangeOfStandardOffsetLeavesServerTimeValid();
    void offsetsAreWrittenWithSignAndSeconds_data();
    void offsetsAreWrittenWithSignAndSeconds();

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
    Clock::setFixed({});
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
    // Zones the server knows but will not keep as a session's.
    QTest::newRow("right/ zone, read with leap seconds")
        << QByteArray("right/Asia/Manila") << false << QByteArray()
        << QDateTime(QDate(2026, 12, 16), QTime(16, 6, 27), QTimeZone::utc()) << afterMidnight
        << "<+07:59:33>-07:59:33";
    QTest::newRow("POSIX zone whose offset has seconds")
        << QByteArray("<+053017>-5:30:17") << false << QByteArray()
        << QDateTime(QDate(2026, 12, 16), QTime(18, 35, 43), QTimeZone::utc()) << afterMidnight
        << "<+05:30:17>-05:30:17";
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
    if (c.engine() == SqlConnection::Engine::PostgreSQL) {
        QCOMPARE(sessionZone(c), session);
        QCOMPARE(c.scalar(QStringLiteral("SELECT CAST(EXTRACT(TIMEZONE FROM clock_timestamp()) AS integer)"))
                     .toInt(),
            Clock::utcOffset());
    }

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

void TestTimeZone::theOffsetIsTheLocalTimesAtEachMoment_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<int>("offset");

    // Pyongyang's standard offset went from +09:00 to +08:30 at 15:00 UTC on 2015-08-14, repeating
    // the half hour before midnight, and back at 15:00 UTC on 2018-05-04, skipping it; no summer time.
    const auto utc = [](int y, int m, int d, int h, int min, int sec) {
        return QDateTime(QDate(y, m, d), QTime(h, min, sec), QTimeZone::utc());
    };
    QTest::newRow("the day before it moved back")
        << QByteArray("Asia/Pyongyang") << utc(2015, 8, 13, 15, 0, 0) << 32400;
    QTest::newRow("in the half hour the clock then repeats")
        << QByteArray("Asia/Pyongyang") << utc(2015, 8, 14, 14, 58, 20) << 32400;
    QTest::newRow("once it moved back")
        << QByteArray("Asia/Pyongyang") << utc(2015, 8, 14, 15, 1, 40) << 30600;
    QTest::newRow("a second before it moved forward")
        << QByteArray("Asia/Pyongyang") << utc(2018, 5, 4, 14, 59, 59) << 30600;
    QTest::newRow("as it moved forward")
        << QByteArray("Asia/Pyongyang") << utc(2018, 5, 4, 15, 0, 0) << 32400;
    QTest::newRow("summer time west of UTC")
        << QByteArray("America/New_York") << utc(2026, 7, 1, 12, 0, 0) << -14400;
    // A right/ zone's clock counts the 27 leap seconds since 1972: it shows 27 s less than +08:00.
    QTest::newRow("right/ zone") << QByteArray("right/Asia/Manila") << utc(2026, 12, 16, 16, 6, 27) << 28773;
    QTest::newRow("offset with seconds")
        << QByteArray("<-163017>+16:30:17") << utc(2026, 12, 16, 16, 6, 0) << -59417;
}

// The workstation's offset is its local time's at the moment its clock gives, however its zone's
// offset changed there.
void TestTimeZone::theOffsetIsTheLocalTimesAtEachMoment()
{
    QFETCH(QByteArray, tz);
    QFETCH(QDateTime, moment);
    QFETCH(int, offset);

    setZone(tz);
    Clock::setFixed(moment);
    QCOMPARE(Clock::utcOffset(), offset);
}

// A session that has not yet followed the workstation's move to a new standard offset gives a wall
// time in the half hour the workstation's clock skipped: the server's time is still that moment on
// the workstation's clock, never an invalid one (stored as no date at all), and the next statement
// after the workstation's clock moved sets the session again.
void TestTimeZone::aChangeOfStandardOffsetLeavesServerTimeValid()
{
    setZone("Asia/Pyongyang");
    TestDb db(TestDb::Empty);
    keepServerInUtc(db);
    Clock::setFixed(QDateTime(QDate(2018, 5, 4), QTime(14, 50), QTimeZone::utc()));
    const SqlConnection c = db.open();
    const bool server = c.engine() == SqlConnection::Engine::PostgreSQL;
    if (server)
        QCOMPARE(sessionZone(c), QStringLiteral("<+08:30>-08:30"));

    SqlConnection::setFixedServerMoment(QDateTime(QDate(2018, 5, 4), QTime(15, 10), QTimeZone::utc()));
    QCOMPARE(c.serverNow().toString(Qt::ISODate), QStringLiteral("2018-05-05T00:10:00"));

    Clock::setFixed(QDateTime(QDate(2018, 5, 4), QTime(15, 5), QTimeZone::utc()));
    QCOMPARE(c.serverNow().toString(Qt::ISODate), QStringLiteral("2018-05-05T00:10:00"));
    if (server)
        QCOMPARE(sessionZone(c), QStringLiteral("Asia/Pyongyang"));
}

void TestTimeZone::offsetsAreWrittenWithSignAndSeconds_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("east") << 19800 << "UTC+05:30";
    QTest::newRow("west") << -11700 << "UTC-03:15";
    QTest::newRow("east with seconds") << 19817 << "UTC+05:30:17";
    QTest::newRow("west with seconds") << -59417 << "UTC-16:30:17";
    QTest::newRow("seconds west of UTC") << -17 << "UTC-00:00:17";
    QTest::newRow("UTC") << 0 << "UTC+00:00";
}

// The words that refuse a log-in name the workstation's offset and the session's this way.
void TestTimeZone::offsetsAreWrittenWithSignAndSeconds()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(Clock::offsetText(seconds), text);
}

QTEST_MAIN(TestTimeZone)
#include "tst_timezone.moc"
