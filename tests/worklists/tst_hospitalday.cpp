#include "WindowFixture.h"

#include "../reports/ReportFixture.h"
#include "Clock.h"
#include "MonitoringModel.h"
#include "ReportViewer.h"
#include "RequestStatements.h"
#include "ServerDate.h"
#include "frmDaily.h"
#include "frmReport.h"
#include "frmStatusPatientList.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimeZone>

#include <ctime>

using namespace WindowFixture;

namespace HospitalDay {

// 00:06 on 12/17 in Manila (UTC+8) is still 12/16 on a server kept in UTC.
const QDateTime JustAfterMidnight(QDate(2026, 12, 16), QTime(16, 6), QTimeZone::utc());

void setZone(const QByteArray &zone)
{
    if (zone.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

// An out-patient's X-ray request saved as the out-patient window saves it; answers its number.
qlonglong saveRequest(const SqlConnection &c)
{
    RequestStatements::Request r
        = RequestStatements::forCurrentDepartment(QStringLiteral("C501X"), QStringLiteral("RAD01"));
    r.hospNum = QStringLiteral("0000202");
    r.idNum = QStringLiteral("O24-0011B");
    r.roomNo = QStringLiteral("OPD");
    r.doctorId = QStringLiteral("D0001");
    RequestStatements::Line line;
    line.department = QStringLiteral("XR");
    line.code = QStringLiteral("XR-CHEST");
    line.quantity = QStringLiteral("1");
    line.amount = QStringLiteral("450");
    Transaction t(c);
    RequestStatements(c, r).write(line);
    t.commit();
    return c
        .scalar(QStringLiteral(
            "SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = 'C501X'"))
        .toLongLong();
}

// Whether the list, once filled, shows the request.
bool listed(frmStatusPatientList &list, qlonglong request)
{
    if (!QTest::qWaitFor([&list] { return !list.isSearching(); }, 20000))
        return false;
    for (int r = 0; r < list.model()->rowCount(); ++r) {
        if (list.model()->cell(r, MonitoringModel::Accession) == QString::number(request))
            return true;
    }
    return false;
}

} // namespace HospitalDay

// Every business time is the hospital's: with the workstation in Manila and the server's own zone
// UTC, a request saved just after midnight is filed, listed and reported under its own day, the
// day the workstation's clock shows.
class TestHospitalDay : public QObject
{
    Q_OBJECT

    QByteArray m_zone;

private slots:
    void initTestCase()
    {
        m_zone = qgetenv("TZ");
        HospitalDay::setZone("Asia/Manila");
    }
    void cleanupTestCase() { HospitalDay::setZone(m_zone); }
    void cleanup()
    {
        SqlConnection::setFixedServerMoment({});
        Clock::setFixed({});
        Clock::setZoneName(std::nullopt);
        Ui::setModalResponder({});
    }
    void aRequestJustAfterMidnightIsFiledUnderItsOwnDay();
    void aZoneTheServerDoesNotKnowGoesByItsOffset();
};

void TestHospitalDay::aRequestJustAfterMidnightIsFiledUnderItsOwnDay()
{
    TestDb db;
    const bool server = TestDb::engine() == SqlConnection::Engine::PostgreSQL;
    if (server)
        db.open().execute(
            QStringLiteral("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET timezone = ''UTC''', "
                           "current_database()); END $$"));
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    const SqlConnection &c = db.connection();
    if (server) {
        QCOMPARE(db.open().scalar(QStringLiteral("SELECT current_setting('TimeZone')")).toString(),
            QStringLiteral("Asia/Manila"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT current_setting('TimeZone')")).toString(),
            QStringLiteral("Asia/Manila"));
    }
    SqlConnection::setFixedServerMoment(HospitalDay::JustAfterMidnight);
    Clock::setFixed(HospitalDay::JustAfterMidnight.toLocalTime());
    const QDate day(2026, 12, 17);
    QCOMPARE(Clock::now(), QDateTime(day, QTime(0, 6)));
    QCOMPARE(c.serverNow(), QDateTime(day, QTime(0, 6)));

    const qlonglong request = HospitalDay::saveRequest(c);
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT TransDate FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
             { request })
            .toString(),
        QStringLiteral("2026-12-17 00:06:00"));

    // The monitoring list opens on the server's day, which lists it; the day before does not.
    frmStatusPatientList list;
    list.Form_Load();
    QCOMPARE(list.query().startDate, day);
    list.Search();
    QVERIFY(HospitalDay::listed(list, request));
    list.cmdYesterday_Click();
    QVERIFY(!HospitalDay::listed(list, request));

    // The out-patients' daily report opens on the same day and reports it.
    ReportFixture::installShipped(QStringLiteral("DailyReportUngroup.rpt"));
    for (const QString &shape :
        QDir(SourcePaths::file(QStringLiteral("Reports/shapes"))).entryList(QDir::Files))
        ReportFixture::installShipped(QStringLiteral("shapes/") + shape);
    QString reported;
    Ui::setModalResponder([&reported](QDialog *d) {
        if (auto *viewer = qobject_cast<frmReport *>(d))
            reported = viewer->crvReport()->document().pageText(0);
        return int(QDialog::Rejected);
    });
    frmDaily daily;
    daily.setDailyReportKind(QStringLiteral("OUT"));
    daily.Form_Load();
    QCOMPARE(child<QLineEdit>(daily, QStringLiteral("mskRange1"))->text(), QStringLiteral("12/17/2026"));
    db.recordMessages();
    daily.cmdOK_Click();
    QCOMPARE(db.messageTexts(), QStringList());
    QVERIFY2(reported.contains(QLatin1String("C501X")), qPrintable(reported));
}

// A zone the server has no name for is set by its offset from UTC, which the server's clock then
// follows; the embedded engine's clock is the workstation's and is not set.
void TestHospitalDay::aZoneTheServerDoesNotKnowGoesByItsOffset()
{
    if (TestDb::engine() != SqlConnection::Engine::PostgreSQL)
        QSKIP("The embedded engine's clock is the workstation's own.");
    TestDb db;
    const SqlConnection c = db.open();
    Clock::setZoneName(QByteArrayLiteral("Hospital/Ward"));
    c.useTimeZone();
    QCOMPARE(c.scalar(QStringLiteral("SELECT current_setting('TimeZone')")).toString(),
        QStringLiteral("<+08>-08"));
    SqlConnection::setFixedServerMoment(HospitalDay::JustAfterMidnight);
    QCOMPARE(c.serverNow(), QDateTime(QDate(2026, 12, 17), QTime(0, 6)));
}

QTEST_MAIN(TestHospitalDay)
#include "tst_hospitalday.moc"
