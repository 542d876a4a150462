/*
 * Gives the demo registrations dates counted back from the database server's day, so the lists
 * look current whenever the data is loaded, and writes radiology requests in graded stages of
 * completion. The two loaders are separate entry points. The first updates out-patient and
 * admission rows that must already exist, then adds one admission and the accounts. The second
 * builds requests from the table of list requests and copies names from the patient master, so the
 * master rows have to be loaded before it.
 */
#include "DemoPatientLists.h"

#include "SqlConnection.h"

#include <QDateTime>

namespace HospitalDb {

namespace {

// Year first with zero padding, so the stored texts sort in time order, as in "2024-03-05
// 08:30:00".
QString stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Requests with results: written, waiting for verification, verified and released. The
// emergency admission's X-ray was asked for at once (stat).
struct ListRequest
{
    // hospNum picks the master row that supplies the names, while idNum is written to the request
    // as given, without a lookup.
    const char *hospNum, *idNum, *revenueId, *itemId, *description;
    int daysAgo;
    const char *stat;
    // The numbers form a scale: the loader tests >= 2 and >= 3, so a new state has to fit this
    // order.
    int state; // 0 no result, 1 being written, 2 written, 3 verified, 4 released
};
// Each daysAgo fits the registration dates set below: requests are stamped 09:00 and out-patients
// register at 08:30, so O23-0388B, registered 60 days ago, gets its request half an hour later. A
// larger number would put the request before the visit.
const ListRequest ListRequests[] = {
    { "0000203", "240013", "XR", "XR-CHEST-PA", "CHEST PA", 0, "Y", 1 },
    { "0000203", "240013", "US", "US-WHOLE-AB", "WHOLE ABDOMEN ULTRASOUND", 0, "N", 0 },
    { "0000201", "240011", "XR", "XR-CHEST-PA", "CHEST PA", 3, "N", 4 },
    { "0000201", "240011", "XR", "XR-SKULL-AP", "SKULL AP/LAT", 2, "N", 3 },
    { "0000202", "O24-0011B", "XR", "XR-CHEST-PA", "CHEST PA", 2, "N", 2 },
    { "0000205", "O24-0013B", "US", "US-WHOLE-AB", "WHOLE ABDOMEN ULTRASOUND", 0, "N", 2 },
    { "0000206", "O23-0388B", "XR", "XR-SKULL-AP", "SKULL AP/LAT", 60, "N", 4 },
};

} // namespace

void loadPatientListDemo(const SqlConnection &c)
{
    // Read once, so that all dates below count from the same day even if midnight passes during
    // the load.
    const QDateTime now = c.serverNow();
    const QDate today = now.date();

    // Out-patient visits: when they were registered; the closed ones were billed.
    const char *const visits[][3] = {
        // visit, days ago, billed days ago (empty: open)
        { "O24-0001B", "0", "" },
        { "O24-0011B", "2", "" },
        { "O24-0012B", "1", "" },
        { "O24-0013B", "0", "" },
        { "O23-0410B", "40", "38" },
        { "O23-0388B", "60", "59" },
        { "O24-0014B", "1", "" },
    };
    for (const auto &v : visits) {
        // The minus sign turns days ago into a past date: "40" gives the day 40 days back at
        // 08:30.
        const QDateTime registered = QDateTime(today.addDays(-QByteArray(v[1]).toInt()), QTime(8, 30));
        // An empty text marks an open visit and has to be tested first, because toInt() would turn
        // it into 0 and bill the visit today.
        const QString billed = QByteArray(v[2]).isEmpty()
            ? QString()
            : stamp(QDateTime(today.addDays(-QByteArray(v[2]).toInt()), QTime(16, 0)));
        // Billing and discharge get the same moment, and an open visit gets NULL in both.
        // O23-0410B is registered 40 days ago and billed and discharged 38 days ago at 16:00.
        c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbOutPatient SET AdmDate = ?, BillingDate = ?, "
                                 "DcrDate = ? WHERE IDNum = ?"),
            { stamp(registered), billed.isEmpty() ? QVariant() : billed,
                billed.isEmpty() ? QVariant() : billed, QLatin1String(v[0]) });
    }

    // Admissions: when they came in; the discharged one was billed.
    const char *const admissions[][2]
        = { { "240001", "3" }, { "240002", "5" }, { "240011", "4" }, { "240012", "2" }, { "230187", "90" } };
    for (const auto &a : admissions)
        c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbPatient SET AdmDate = ? WHERE IDNum = ?"),
            { stamp(QDateTime(today.addDays(-QByteArray(a[1]).toInt()), QTime(14, 15))),
                QLatin1String(a[0]) });
    // Admitted 90 days ago by the loop above, this patient leaves after five days, an hour before
    // the bill.
    c.execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbPatient SET DcrDate = ?, BillingDate = ? WHERE IDNum = ?"),
        { stamp(QDateTime(today.addDays(-85), QTime(10, 0))),
            stamp(QDateTime(today.addDays(-85), QTime(11, 0))), QStringLiteral("230187") });

    // An ER visit that was admitted this morning.
    c.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, RoomID, StationID, PatientClass, "
                       "AdmDate, ERNum) VALUES ('240013', '0000203', 'ICU-02', 'ICU', 'P', ?, 'O24-0012B')"),
        { stamp(QDateTime(today, QTime(6, 40))) });
    // The admission's second row holds the charge flags per section; -1 means charged to the bill,
    // here for all seven.
    c.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient2 (IDNum, OkeyXray, OkeyCT, OkeyUltra, OkeyMRI, "
                       "OkeyMM, OkeyOB, OkeyNu, AdmissionTypeID) "
                       "VALUES ('240013', '-1', '-1', '-1', '-1', '-1', '-1', '-1', 'ER')"));

    // Accounts of the registrations, a company for some.
    const char *const accounts[][3] = {
        { "O24-0011B", "A-24-0011", "" },
        { "O24-0013B", "A-24-0013", "HMO-PHILCARE" },
        { "O23-0410B", "A-23-0410", "" },
        { "240011", "A-24-0111", "HMO-PHILCARE" },
        { "240013", "A-24-0113", "" },
    };
    for (const auto &a : accounts)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatientAccount (IDNum, AccountNum, Company) "
                                 "VALUES (?, ?, ?)"),
            { QLatin1String(a[0]), QLatin1String(a[1]), QLatin1String(a[2]) });

    // Requests with results: written, waiting for verification, verified and released. The
    // emergency admission's X-ray was asked for at once (stat).
}

// Writes one request per table row and, from state 1 on, a result row that refers to it by number.
void loadPatientListRequests(const SqlConnection &c)
{
    const QDate today = c.serverNow().date();
    for (const ListRequest &r : ListRequests) {
        const QString when = stamp(QDateTime(today.addDays(-r.daysAgo), QTime(9, 0)));
        // The INSERT takes its row from the SELECT, so an unknown hospital number adds no request
        // and raises no error. The hospital number is bound last because its placeholder stands in
        // the WHERE clause. State 3, for example, gives status R, not released, not ongoing, with
        // both dates set; state 2 has the result date but no verify date.
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (TransDate, ItemID, Description, "
                           "RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, RequestDoctorCode, "
                           "Status, isReleased, isResultOngoing, VerifyDate, ResultDate, Stat) "
                           "SELECT ?, ?, ?, ?, HospNum, ?, LastName, FirstName, MiddleName, 'D0001', ?, ?, "
                           "?, ?, ?, ? FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"),
            { when, QLatin1String(r.itemId), QLatin1String(r.description), QLatin1String(r.revenueId),
                QLatin1String(r.idNum), r.state >= 2 ? QStringLiteral("R") : QStringLiteral("X"),
                r.state == 4 ? QStringLiteral("1") : QStringLiteral("0"),
                r.state == 1 ? QStringLiteral("1") : QStringLiteral("0"),
                r.state >= 3 ? QVariant(when) : QVariant(), r.state >= 2 ? QVariant(when) : QVariant(),
                QLatin1String(r.stat), QLatin1String(r.hospNum) });
        if (r.state == 0)
            continue;
        // The INSERT does not supply the request number, so it is read back as the highest one.
        // This holds while numbers grow and nobody else adds requests in between, and it must run
        // before the next request is inserted.
        const QVariant number
            = c.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests"));
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyResults (RequestNum, RevenueID, RadCode) "
                                 "VALUES (?, ?, 'D0001')"),
            { number, QLatin1String(r.revenueId) });
    }
}

} // namespace HospitalDb
