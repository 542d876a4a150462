// The hospital-scale generator and the lookup benchmark, run once on a small database so that
// both keep working as the schema and the lookups change.
#include "BenchData.h"
#include "CurrentUser.h"
#include "DemoPatientLists.h"
#include "Globals.h"
#include "LookupBench.h"
#include "RadError.h"
#include "Sections.h"
#include "TestDb.h"

#include <QSet>
#include <QTest>

namespace {

BenchData::Options smallOptions()
{
    BenchData::Options o;
    o.scale = 0.002;
    o.seed = 7;
    o.endDate = QDate(2026, 3, 6);
    return o;
}

qint64 count(const SqlConnection &c, const QString &sql, const QVariantList &binds = {})
{
    return c.scalar(sql, binds).toLongLong();
}

qint64 indexCount(const SqlConnection &c)
{
    if (c.engine() == SqlConnection::Engine::SQLite) {
        qint64 n = 0;
        for (const QString &db : SqlConnection::databaseNames())
            n += count(
                c, QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = 'index'").arg(db));
        return n;
    }
    return count(c,
        QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname NOT IN ('pg_catalog', "
                       "'information_schema')"));
}

Rows requests(const SqlConnection &c)
{
    return c.query(
        QStringLiteral("SELECT RequestNum, RefNum, SlipNum, TransDate, HospNum, IdNum, ItemID, Status, "
                       "LastName FROM RADIOLOGY.tbRadiologyRequests ORDER BY RequestNum"));
}

} // namespace

class TestBench : public QObject
{
    Q_OBJECT

private slots:
    void generatesTheRowsItPlans();
    void sameSeedSameRows();
    void demoRequestsStayAndNumbersFollowThem();
    void lookupsRunOnTheGeneratedData();
    void heavierSkew_data();
    void heavierSkew();
};

void TestBench::generatesTheRowsItPlans()
{
    TestDb db;
    const SqlConnection c = db.open();
    const qint64 indexes = indexCount(c);
    const qint64 demoPatients = count(c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbMaster"));
    const BenchData::Counts n = BenchData::generate(c, smallOptions());

    const BenchData::Counts plan = BenchData::planned(0.002);
    QCOMPARE(n.patients, plan.patients);
    QCOMPARE(
        count(c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbMaster")), demoPatients + n.patients);
    QCOMPARE(count(c,
                 QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbOutPatient WHERE IDNum LIKE '%B' AND "
                                "IDNum NOT LIKE 'O%'")),
        plan.outPatients);
    QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbPatient WHERE HospNum > '1'")),
        plan.inPatients);
    QCOMPARE(n.requests, plan.requests);
    QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests")), n.requests);
    QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults")), n.results);
    QCOMPARE(
        count(c, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE Status = 'R'")),
        n.results);
    QCOMPARE(count(c, QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM RADIOLOGY.tbRadiologyRequests")),
        n.chargeSlips);
    QVERIFY(n.chargeSlips < n.requests); // some slips carry several exams

    // Every section has requests, kept in its own tables too, with results for the released ones.
    for (const Section &s : sections()) {
        const qint64 inShared = count(c,
            QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ?"),
            { s.revenueId });
        QVERIFY2(inShared > 0, qPrintable(s.revenueId));
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.%1").arg(s.requestTable)), inShared);
        QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.%1").arg(s.resultTable)),
            count(c, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults WHERE RevenueID = ?"),
                { s.revenueId }));
        // The next slip the section issues is not one already used.
        const QString next
            = QStringLiteral("C%1%2")
                  .arg(count(c, QStringLiteral("SELECT %1 FROM RADIOLOGY.%2").arg(s.slipColumn, s.slipTable)))
                  .arg(s.refNumSuffix);
        QCOMPARE(
            count(c, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ?"),
                { next }),
            0);
    }

    // The busiest surname is on about 7 % of the patients; one patient has many requests.
    const double share
        = double(count(c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbMaster WHERE LastName = ?"),
              { BenchData::busiestSurname() }))
        / double(n.patients);
    QVERIFY2(share > 0.04 && share < 0.11, qPrintable(QString::number(share)));
    QVERIFY(count(c,
                QStringLiteral("SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM RADIOLOGY.tbRadiologyRequests "
                               "GROUP BY HospNum) x"))
        >= 10);
    // Requests lie within the five years.
    QVERIFY(c.scalar(QStringLiteral("SELECT MIN(TransDate) FROM RADIOLOGY.tbRadiologyRequests")).toString()
        >= QStringLiteral("2021-03-07"));
    QVERIFY(c.scalar(QStringLiteral("SELECT MAX(TransDate) FROM RADIOLOGY.tbRadiologyRequests")).toString()
        < QStringLiteral("2026-03-07"));

    // The indexes dropped for the load are back, and a second run refuses to add to the data.
    QCOMPARE(indexCount(c), indexes);
    QVERIFY_THROWS_EXCEPTION(RadError, BenchData::generate(c, smallOptions()));
    QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests")), n.requests);
}

void TestBench::sameSeedSameRows()
{
    TestDb first;
    TestDb second;
    const SqlConnection a = first.open();
    const SqlConnection b = second.open();
    BenchData::generate(a, smallOptions());
    BenchData::generate(b, smallOptions());
    QCOMPARE(requests(a).data(), requests(b).data());
}

// A demo database that already holds requests and results is filled too: they stay as they
// were, and the generated requests take the numbers after theirs.
void TestBench::demoRequestsStayAndNumbersFollowThem()
{
    TestDb db;
    const SqlConnection c = db.open();
    HospitalDb::loadPatientListRequests(c);
    const Rows demo = requests(c);
    QVERIFY(demo.count() > 0);
    const qint64 demoResults = count(c, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults"));
    const qint64 lastDemo = demo.value(demo.count() - 1, u"RequestNum").toLongLong();

    const BenchData::Counts n = BenchData::generate(c, smallOptions());
    QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests")),
        demo.count() + n.requests);
    QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults")),
        demoResults + n.results);
    QCOMPARE(
        count(c,
            QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE HospNum >= '1'")),
        lastDemo + 1);
    QCOMPARE(
        c.query(QStringLiteral(
                    "SELECT RequestNum, RefNum, SlipNum, TransDate, HospNum, IdNum, ItemID, Status, "
                    "LastName FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum <= ? ORDER BY RequestNum"),
             { lastDemo })
            .data(),
        demo.data());
}

void TestBench::lookupsRunOnTheGeneratedData()
{
    TestDb db;
    BenchData::generate(db.open(), smallOptions());
    QVERIFY(db.logIn(QStringLiteral("ADMIN01")));
    const LookupBench::Keys keys = LookupBench::findKeys(db.connection());
    G().gRevenueID = keys.department;
    QVERIFY(!keys.admission.isEmpty());
    QVERIFY(!keys.outVisit.isEmpty());

    // Each call also alone on a fresh connection, the rest in a shuffled order: a lookup that
    // leans on what another left behind on the connection fails or finds other rows.
    LookupBench::Settings settings;
    settings.iterations = 1;
    settings.shuffleSeed = 3;
    settings.freshConnection = [&db] { G().gCurrentUser->adoptConnection(db.open()); };
    const QList<LookupBench::Lookup> list = LookupBench::lookups(keys);
    const QList<LookupBench::Result> results = LookupBench::run(list, settings);
    QCOMPARE(results.size(), list.size());
    QSet<QString> holdingRows;
    for (const LookupBench::Lookup &l : list) {
        if (l.findsRows)
            holdingRows.insert(l.name);
    }
    for (const LookupBench::Result &r : results) {
        // A row whose data holds matches times nothing when it finds none (a column the data
        // leaves empty, a search never reaching them).
        QVERIFY2(!holdingRows.contains(r.name) || r.call.rows != 0,
            qPrintable(r.name + QStringLiteral(": no rows")));
        QVERIFY2(r.call.error.isEmpty() && !r.call.overBudget,
            qPrintable(r.name + QStringLiteral(": ") + r.call.error));
        QVERIFY2(r.raw.error.isEmpty() && !r.raw.overBudget,
            qPrintable(r.name + QStringLiteral(": ") + r.raw.error));
        QVERIFY2(r.alone.error.isEmpty() && !r.alone.overBudget,
            qPrintable(r.name + QStringLiteral(" alone: ") + r.alone.error));
        QVERIFY(r.call.medianMs >= 0 && r.raw.medianMs >= 0 && r.alone.medianMs >= 0);
        QCOMPARE(r.alone.rows, r.call.rows);
        // A row times what its raw query finds: a call that finds another number of rows measures
        // something else (a search never installed answers at once with nothing).
        if (r.call.rows >= 0 && r.raw.rows >= 0)
            QVERIFY2(r.call.rows == r.raw.rows,
                qPrintable(QStringLiteral("%1: %2 rows, its query %3")
                               .arg(r.name)
                               .arg(r.call.rows)
                               .arg(r.raw.rows)));
    }
    const auto found = [&results](const QString &name) {
        for (const LookupBench::Result &r : results) {
            if (r.name == name)
                return r.call.rows;
        }
        return -1;
    };
    QVERIFY(found(QStringLiteral("request file, busy patient"))
        > found(QStringLiteral("request file, typical patient")));
    QVERIFY(found(QStringLiteral("request master, busiest surname")) > 0);
    QVERIFY(found(QStringLiteral("pending requests of an admission")) >= 0);
    QCOMPARE(found(QStringLiteral("spRadio_CheckCSlip")), 1);
    const QString table = LookupBench::table(results, settings.budgetMs);
    QVERIFY(table.contains(QStringLiteral("fill frmRequestMaster")));
    QVERIFY(table.contains(QStringLiteral("after/alone")));
}

void TestBench::heavierSkew_data()
{
    QTest::addColumn<bool>("heavy");
    QTest::newRow("as a hospital runs") << false;
    QTest::newRow("heavier skew") << true;
}

// Under the heavier skew registrations without any request and requests of every year left open
// (never charged, no result) are there; otherwise neither is.
void TestBench::heavierSkew()
{
    QFETCH(bool, heavy);
    TestDb db;
    const SqlConnection c = db.open();
    BenchData::Options options = smallOptions();
    options.heavySkew = heavy;
    const BenchData::Counts n = BenchData::generate(c, options);
    QCOMPARE(n.requests, BenchData::planned(options.scale).requests);

    const qint64 withoutRequests = count(c,
        QStringLiteral(
            "SELECT COUNT(*) FROM PATIENT_DATA.tbOutPatient o WHERE o.IDNum LIKE '%B' AND o.IDNum NOT "
            "LIKE 'O%' AND NOT EXISTS "
            "(SELECT 1 FROM RADIOLOGY.tbRadiologyRequests q WHERE q.IdNum = o.IDNum)"));
    const qint64 oldOpen = count(c,
        QStringLiteral(
            "SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE Status = 'X' AND TransDate < ?"),
        { QStringLiteral("2026-02-01") });
    // The visits of every patient but the one of many requests, whose visits all have one.
    const qint64 outPatients = BenchData::planned(options.scale).outPatients - BenchData::ManyRequests;
    if (heavy) {
        QVERIFY2(withoutRequests > outPatients / 5 && withoutRequests < outPatients / 2,
            qPrintable(QString::number(withoutRequests)));
        QVERIFY2(oldOpen > n.requests / 20, qPrintable(QString::number(oldOpen)));
        QCOMPARE(count(c,
                     QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults s JOIN "
                                    "RADIOLOGY.tbRadiologyRequests q ON q.RequestNum = s.RequestNum WHERE "
                                    "q.Status = 'X'")),
            0);
    } else {
        QCOMPARE(withoutRequests, 0);
        QCOMPARE(oldOpen, 0);
    }
}

QTEST_MAIN(TestBench)
#include "tst_bench.moc"
