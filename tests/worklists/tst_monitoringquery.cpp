/*
 * Checks the search behind the patient list without any window, by running the statement it builds
 * against the demo requests. Each data row of the filter test carries a small function that
 * changes a common base query, and the outcome is reduced to the status letters in row order. A
 * second test feeds SQL fragments in as search texts and checks that they neither reach the
 * statement nor change the table. The statement from sql() and the values from binds() belong
 * together and must come from the same state of the query.
 */
#include "WindowFixture.h"

#include "DemoMonitoring.h"
#include "MonitoringQuery.h"

#include <functional>

using namespace WindowFixture;

namespace {
using Change = std::function<void(MonitoringQuery &)>;

// The requests of the demo list, found by today's date in the X-ray and CT sections, all rows,
// in the order they were taken.
MonitoringQuery baseQuery(const QDate &today)
{
    MonitoringQuery q;
    q.startDate = today;
    q.endDate = today;
    q.serverDate = today;
    q.sections = { QStringLiteral("XR"), QStringLiteral("CT") };
    // Zero switches the row limit off.
    q.limit = 0;
    q.orderFields = QStringLiteral(" Transdate ");
    q.ascending = true;
    return q;
}

// Joins the status of the rows in their order, so one text shows both which requests were found
// and how they were sorted. No rows give an empty text.
QString states(const Rows &rows)
{
    QStringList s;
    for (int r = 0; r < rows.count(); ++r)
        s << rows.text(r, u"Status");
    return s.join(QLatin1Char(' '));
}
} // namespace

// The tests of the query; each builds its own database, so nothing carries over from row to row.
class TestMonitoringQuery : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Ui::setMsgBoxResponder({}); }

    void filters_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("expected");
        // The parameter type turns each lambda into a Change. Without that the value would not
        // have the type declared for the column, which the test table requires.
        const auto row = [](const char *name, Change change, const char *expected) {
            QTest::newRow(name) << change << QString::fromLatin1(expected);
        };
        using Q = MonitoringQuery;
        using S = MonitoringQuery::State;
        row(
            "today, every state", [](Q &) {}, "X Y V V V C R X X");
        row(
            "all dates", [](Q &q) { q.allDates = true; }, "V X X Y V V V C R X X");
        // Going back 31 days adds the two earlier requests, V and X, at the front. This equals the
        // result for all dates, so both lie within that span.
        row(
            "a range of days", [](Q &q) { q.startDate = q.startDate.addDays(-31); }, "V X X Y V V V C R X X");
        // The assignment runs from right to left, so both ends of the range become yesterday.
        row(
            "yesterday", [](Q &q) { q.startDate = q.endDate = q.startDate.addDays(-1); }, "");
        row(
            "pending",
            [](Q &q) {
                q.allStates = false;
                q.state = S::Pending;
            },
            "X X X");
        row(
            "drafts",
            [](Q &q) {
                q.allStates = false;
                q.state = S::Drafts;
            },
            "Y");
        // Released by printing ("1") or by e-mail without an e-mail charge ("2").
        row(
            "verified",
            [](Q &q) {
                q.allStates = false;
                q.state = S::Verified;
            },
            "V");
        // Today's three V requests split into one verified and two released, a difference the
        // status letter alone does not show.
        row(
            "released",
            [](Q &q) {
                q.allStates = false;
                q.state = S::Released;
            },
            "V V");
        row(
            "cancelled",
            [](Q &q) {
                q.allStates = false;
                q.state = S::Cancelled;
            },
            "C");
        row(
            "one section", [](Q &q) { q.sections = { QStringLiteral("XR") }; }, "X Y V V V C R X");
        row(
            "no section", [](Q &q) { q.sections.clear(); }, "");
        // The name is matched regardless of case.
        row(
            "last name", [](Q &q) { q.patientText = QStringLiteral("bautista"); }, "X X");
        // Blanks around both parts are ignored, and the beginning of a first name is enough.
        row(
            "last and first name", [](Q &q) { q.patientText = QStringLiteral(" VILLA , CAR "); }, "Y C");
        row(
            "first name not matching", [](Q &q) { q.patientText = QStringLiteral("VILLA, X"); }, "");
        row(
            "admission number", [](Q &q) { q.patientText = QStringLiteral("240011"); }, "X X");
        // Unlike the hospital number below, this text is not trimmed: with its trailing blank the
        // number finds nothing.
        row(
            "number with a blank", [](Q &q) { q.patientText = QStringLiteral("240011 "); }, "");
        row(
            "hospital number", [](Q &q) { q.hospNum = QStringLiteral(" 0000205 "); }, "V V");
        // Text that cannot be a request number gives an empty list; the filter is not simply
        // dropped.
        row(
            "accession not a number", [](Q &q) { q.accession = QStringLiteral("12A"); }, "");
        row(
            "radiologist of results", [](Q &q) { q.radiologistId = QStringLiteral("D0001"); }, "Y V V V");
        // The same doctor is looked up differently by state: among pending requests it is the
        // assigned reader, otherwise the radiologist of the result.
        row(
            "reader of pending requests",
            [](Q &q) {
                q.allStates = false;
                q.radiologistId = QStringLiteral("D0001");
            },
            "X X");
        row(
            "resident", [](Q &q) { q.residentId = QStringLiteral("D0002"); }, "Y");
        row(
            "stat", [](Q &q) { q.stat = true; }, "X");
        row(
            "routine", [](Q &q) { q.routine = true; }, "Y V V V C R X X");
        // With both set, stat wins: the result is that of stat alone.
        row(
            "stat and routine", [](Q &q) { q.stat = q.routine = true; }, "X");
        row(
            "PEME", [](Q &q) { q.pemeFilter = q.peme = true; }, "X");
        // The box has an effect only together with pemeFilter, so here the full list comes back.
        row(
            "PEME box without the filter", [](Q &q) { q.peme = true; }, "X Y V V V C R X X");
        row(
            "for e-mail", [](Q &q) { q.emailResults = q.forEmail = true; }, "V");
        row(
            "exams", [](Q &q) { q.searchByExam = true, q.exams = QStringLiteral("XR-SKULL-AP"); }, "Y V X");
        // Items may be quoted or not, with blanks after the comma. The CT exam adds the last X to
        // the three found above.
        row(
            "quoted exams",
            [](Q &q) { q.searchByExam = true, q.exams = QStringLiteral("'XR-SKULL-AP', CT-BRAIN-PL"); },
            "Y V X X");
        row(
            "exams without searching by exam", [](Q &q) { q.exams = QStringLiteral("XR-SKULL-AP"); },
            "X Y V V V C R X X");
        // Older work: only while pending or while the admitted patient stays.
        row(
            "current work",
            [](Q &q) {
                q.allDates = true;
                q.currentWorkOnly = true;
            },
            "X X Y V V V C R X X");
        // The marked request reports ONGOING in place of its X.
        row(
            "ongoing mark", [](Q &q) { q.trackOngoing = true; }, "X Y V V V C R X ONGOING");
        row(
            "first rows", [](Q &q) { q.limit = 3; }, "X Y V");
        // Sorting comes before the limit: the two rows are the last two of the ascending list,
        // turned round.
        row(
            "descending",
            [](Q &q) {
                q.ascending = false;
                q.trackOngoing = true;
                q.limit = 2;
            },
            "ONGOING X");
        // Combines filters that were tried one by one, so the conditions and their bound values
        // must also agree when used together.
        row(
            "every filter",
            [](Q &q) {
                q.allStates = false;
                q.state = S::Pending;
                q.patientText = QStringLiteral("BAUTISTA, ROM");
                q.hospNum = QStringLiteral("0000201");
                q.stat = true;
                q.sections = { QStringLiteral("XR") };
            },
            "X");
    }

    void filters()
    {
        QFETCH(Change, change);
        QFETCH(QString, expected);
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        HospitalDb::loadMonitoringRequests(db.connection());
        // Today is taken from the database server, the clock the requests are dated by, and not
        // from the machine running the test.
        MonitoringQuery q = baseQuery(db.connection().serverNow().date());
        // Applied last, because some changes work from the dates already in the base query.
        change(q);
        QCOMPARE(states(db.connection().query(q.sql(), q.binds())), expected);
    }

    // Typed text is bound, never part of the statement; the order takes known names only.
    void typedTextStaysOutOfTheStatement()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        HospitalDb::loadMonitoringRequests(db.connection());
        MonitoringQuery q = baseQuery(db.connection().serverNow().date());
        q.allDates = true;
        q.patientText = QStringLiteral("O'BRIEN'); DELETE FROM RADIOLOGY.tbRadiologyRequests; --");
        q.hospNum = QStringLiteral("' OR '1'='1");
        q.searchByExam = true;
        q.exams = QStringLiteral("'X') OR (1=1");
        // An order list that is not made of known names must not reach the statement, which still
        // has to run below.
        q.orderFields = QStringLiteral("LastName; DELETE FROM RADIOLOGY.tbRadiologyRequests");
        QVERIFY(!q.sql().contains(QLatin1String("DELETE")));
        QVERIFY(!q.sql().contains(QLatin1String("1=1")));
        QCOMPARE(db.connection().query(q.sql(), q.binds()).count(), 0);
        // All 11 demo requests are still there after the query.
        QCOMPARE(db.connection()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests"))
                     .toInt(),
            11);

        // Known column names pass in either case and with blanks around them, and an empty list is
        // allowed. A direction or an expression is refused; the direction is set through ascending
        // instead.
        QVERIFY(MonitoringQuery::isValidOrderList(QStringLiteral(" Lastname, FirstName, Middlename ")));
        QVERIFY(MonitoringQuery::isValidOrderList(QStringLiteral("HOSPNUM,transdate")));
        QVERIFY(MonitoringQuery::isValidOrderList(QString()));
        QVERIFY(!MonitoringQuery::isValidOrderList(QStringLiteral("LastName DESC")));
        QVERIFY(!MonitoringQuery::isValidOrderList(QStringLiteral("(SELECT 1)")));
        // The stored letters stand for row limits, with 0 for no limit.
        QCOMPARE(MonitoringQuery::limitFor(QStringLiteral("A")), 0);
        QCOMPARE(MonitoringQuery::limitFor(QStringLiteral("B")), 100);
        QCOMPARE(MonitoringQuery::limitFor(QStringLiteral("C")), 200);
    }
};

QTEST_MAIN(TestMonitoringQuery)
#include "tst_monitoringquery.moc"
