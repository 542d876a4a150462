// A call of a procedure that only reads runs as a read: on the embedded engine a save's commit
// waits for every other program's read, a read waits for none. The calls are the registry's own
// list (each procedure that only reads, each read mode of one that also writes), so a procedure
// added later is covered once it is registered.
#include "ProcRegistry.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "TestDb.h"

#include <QtTest>

namespace {

bool embeddedEngine()
{
    return TestDb::engine() == SqlConnection::Engine::SQLite;
}

// Another program's read transaction over every file of the database, held while this lives.
class HeldRead
{
public:
    explicit HeldRead(const TestDb &db)
        : m_c(db.open())
    {
        m_c.beginReadOnly();
        for (const QString &database : SqlConnection::databaseNames()) {
            m_c.scalar(embeddedEngine()
                    ? QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master").arg(database)
                    : QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = ?"),
                embeddedEngine() ? QVariantList {} : QVariantList { database.toLower() });
        }
    }
    ~HeldRead() { m_c.rollback(); }
    HeldRead(const HeldRead &) = delete;
    HeldRead &operator=(const HeldRead &) = delete;

private:
    SqlConnection m_c;
};

QString shownCall(const QString &name, const QStringList &args)
{
    return name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace

class TestReadingCalls : public QObject
{
    Q_OBJECT

private slots:
    void init() { SqlConnection::setLockWait(1); }
    void cleanup() { SqlConnection::setLockWait(0); }
    void noReadingCallWaitsBesideAHeldRead();
    void readModesAreDecidedByTheMode_data();
    void readModesAreDecidedByTheMode();
};

// Each call that only reads, beside another program's read: none waits for it (with a lock wait of
// a millisecond, one that waited would be told the database busy) and none writes. A write mode
// beside the same read is held, which shows that the read holds a save.
void TestReadingCalls::noReadingCallWaitsBesideAHeldRead()
{
    TestDb db;
    const SqlConnection c = db.open();
    const HeldRead held(db);
    const QList<std::pair<QString, QStringList>> calls = ProcRegistry::readingCalls();
    QVERIFY(calls.size() > 100);
    QStringList waited;
    QStringList wrote;
    for (const auto &[name, args] : calls) {
        try {
            c.callProc(name, args);
        } catch (const DatabaseBusy &) {
            waited << shownCall(name, args);
        } catch (const RadError &e) {
            // A call without its values may be refused for them; only a wait or a write counts.
            if (e.description() == QLatin1String("attempt to write a readonly database"))
                wrote << shownCall(name, args);
        }
    }
    QCOMPARE(waited, QStringList());
    QCOMPARE(wrote, QStringList());
    if (embeddedEngine())
        QVERIFY_THROWS_EXCEPTION(DatabaseBusy,
            c.callProc(QStringLiteral("Radiology..Radio_SaveBuildSupplies"),
                { QStringLiteral("2"), QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA") }));
}

void TestReadingCalls::readModesAreDecidedByTheMode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("reads");
    QTest::newRow("supplies listed") << "RADIOLOGY.dbo.radio_savebuildsupplies" << QStringList { " 0 ", "XR" }
                                     << true;
    QTest::newRow("supplies removed")
        << "Radiology..Radio_SaveBuildSupplies" << QStringList { "2", "XR" } << false;
    QTest::newRow("counter read") << "Radiology..Sp_RadioFileNoSetup" << QStringList { "XR" } << true;
    QTest::newRow("counter read, blank")
        << "Radiology..Sp_RadioFileNoSetup" << QStringList { "XR", " " } << true;
    QTest::newRow("counter advanced")
        << "Radiology..Sp_RadioFileNoSetup" << QStringList { "XR", "1" } << false;
    QTest::newRow("settings read") << "RADIOLOGY..Sp_RadioSetup" << QStringList { "1", "XR" } << true;
    QTest::newRow("settings written") << "RADIOLOGY..Sp_RadioSetup" << QStringList { "2", "XR" } << false;
    QTest::newRow("no mode given") << "RADIOLOGY..Sp_RadioSetup" << QStringList {} << false;
    QTest::newRow("a procedure that only reads")
        << "RADIOLOGY..spRadio_ViewExams" << QStringList { "2" } << true;
}

// The mode decides, read as the procedures read it; a call of any other mode takes the save's way.
void TestReadingCalls::readModesAreDecidedByTheMode()
{
    QFETCH(QString, name);
    QFETCH(QStringList, args);
    QFETCH(bool, reads);
    QCOMPARE(ProcRegistry::access(name, args) == ProcRegistry::Access::ReadOnly, reads);
}

QTEST_GUILESS_MAIN(TestReadingCalls)
#include "tst_readingcalls.moc"
