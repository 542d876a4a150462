/*
 * Creates radiology requests in different states of progress, and a result row for those that have
 * been reported. Each entry of the table is expanded into one request, with the patient's details
 * copied from the master record, and the status letter decides which dates, user names and doctors
 * are filled in. The number that the database gives the request then links the result to it. The
 * patients have to be in PATIENT_DATA.tbMaster before this runs.
 */
#include "DemoMonitoring.h"

#include "SqlConnection.h"

#include <QDateTime>

namespace HospitalDb {

namespace {
// A compact description of one request. Empty strings in released, radiologist and resident are
// stored as NULL, and flags may combine several letters or be empty.
struct MonitoredRequest
{
    const char *hospNum, *idNum, *revenueId, *itemId, *description;
    int daysAgo;
    const char *status; // X, Y, V, C or R
    const char *released; // isReleased
    const char *flags; // S stat, P PEME, I images, E e-mailed, O being written
    const char *radiologist; // the result's radiologist, or the pending request's reader
    const char *resident;
};

// The entries with status Y or V get a result row, five of the eleven; the X, C and R entries stay
// requests only. The two entries 30 days back lie outside the current day.
const MonitoredRequest Requests[] = {
    { "0000201", "240011", "XR", "XR-CHEST-PA", "CHEST PA", 0, "X", "", "S", "D0001", "" },
    { "0000202", "O24-0011B", "XR", "XR-SKULL-AP", "SKULL AP/LAT", 0, "Y", "", "I", "D0001", "D0002" },
    { "0000203", "240013", "XR", "XR-CHEST-PA", "CHEST PA", 0, "V", "", "E", "D0001", "" },
    { "0000205", "O24-0013B", "XR", "XR-CHEST-PA", "CHEST PA", 0, "V", "1", "I", "D0001", "" },
    { "0000205", "O24-0013B", "XR", "XR-SKULL-AP", "SKULL AP/LAT", 0, "V", "2", "", "D0001", "" },
    { "0000202", "O24-0011B", "XR", "XR-CHEST-PA", "CHEST PA", 0, "C", "", "", "", "" },
    { "0000206", "O24-0012B", "XR", "XR-CHEST-PA", "CHEST PA", 0, "R", "", "", "", "" },
    { "0000204", "240012", "CT", "CT-BRAIN-PL", "CT BRAIN PLAIN", 0, "X", "", "P", "D0001", "" },
    { "0000201", "240011", "XR", "XR-SKULL-AP", "SKULL AP/LAT", 0, "X", "", "O", "", "" },
    { "0000206", "O23-0388B", "XR", "XR-SKULL-AP", "SKULL AP/LAT", 30, "V", "", "", "D0001", "" },
    { "0000206", "O23-0388B", "XR", "XR-CHEST-PA", "CHEST PA", 30, "X", "", "", "", "" },
};

bool has(const char *flags, char flag)
{
    return QByteArray(flags).contains(flag);
}
} // namespace

void loadMonitoringRequests(const SqlConnection &c)
{
    // Read once, so that all rows are dated from the same day even if midnight passes during the
    // loop.
    const QDateTime now = c.serverNow();
    int minute = 0;
    for (const MonitoredRequest &r : Requests) {
        // Each entry is one minute later than the one before, from 08:00 to 08:10. The counter has
        // already moved on when RefNum is built, so the 08:00 request is MON-1. More than 60
        // entries would give an invalid QTime.
        const QDateTime when(now.date().addDays(-r.daysAgo), QTime(8, minute++));
        const QString stamp = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString status = QLatin1String(r.status);
        // Y and V both mean that a result exists, and only V that it is verified. A Y request
        // therefore has a ResultDate but no VerifyDate or verifiedby.
        const bool result = status == QLatin1String("Y") || status == QLatin1String("V");
        const bool verified = status == QLatin1String("V");
        // An invalid QVariant, bound as NULL wherever a column does not apply.
        const QVariant none;
        // INSERT ... SELECT copies name, sex and birth date from the master record, and RETURNING
        // hands back the new RequestNum in the same call. With no master record for the hospital
        // number the SELECT yields no row, so no request is added. The values are bound by
        // position: VerifyDate comes before ResultDate, and the hospital number for the WHERE
        // clause is last.
        const QVariant number
            = c.query(
                   QStringLiteral(
                       "INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RefNum, TransDate, ItemID, "
                       "Description, "
                       "RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, Sex, BirthDate, RoomID, "
                       "RequestDoctorCode, Status, isReleased, isResultOngoing, VerifyDate, ResultDate, "
                       "editedby, "
                       "transcribedby, verifiedby, EmailResult, StatFlag, isImageAvailable, isPeme, Reader) "
                       "SELECT 'C', ?, ?, ?, ?, ?, HospNum, ?, LastName, FirstName, MiddleName, Sex, "
                       "BirthDate, '', "
                       "'D0001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM PATIENT_DATA.tbMaster WHERE "
                       "HospNum = ? "
                       "RETURNING RequestNum"),
                   { QStringLiteral("MON-%1").arg(minute), stamp, QLatin1String(r.itemId),
                       QLatin1String(r.description), QLatin1String(r.revenueId), QLatin1String(r.idNum),
                       status,
                       QString::fromLatin1(r.released).isEmpty() ? none : QVariant(QLatin1String(r.released)),
                       has(r.flags, 'O') ? QVariant(QStringLiteral("TECH01")) : none,
                       verified ? QVariant(stamp) : none, result ? QVariant(stamp) : none,
                       result ? QVariant(QStringLiteral("RAD01")) : none,
                       result ? QVariant(QStringLiteral("TECH01")) : none,
                       verified ? QVariant(QStringLiteral("RAD01")) : none,
                       has(r.flags, 'E') ? QStringLiteral("1") : QStringLiteral("0"),
                       has(r.flags, 'S') ? QStringLiteral("1") : QStringLiteral("0"),
                       has(r.flags, 'I') ? QStringLiteral("1") : QStringLiteral("0"),
                       has(r.flags, 'P') ? QStringLiteral("1") : QStringLiteral("0"),
                       result || QString::fromLatin1(r.radiologist).isEmpty()
                           ? none
                           : QVariant(QLatin1String(r.radiologist)),
                       QLatin1String(r.hospNum) })
                  .value(0, 0);
        // The radiologist is stored in one place or the other: as Reader on a request without a
        // result, as RadCode here once there is one. The first entry, status X, gets D0001 as
        // Reader; the second, status Y, leaves Reader NULL and gets D0001 here with D0002 as
        // RadCode2.
        if (result)
            c.execute(
                QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyResults (RequestNum, RevenueID, RadCode, "
                               "RadCode2, HospNum, IdNum, ItemID, Examination, ResultDate, VerifyDate) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                { number, QLatin1String(r.revenueId), QLatin1String(r.radiologist),
                    QString::fromLatin1(r.resident).isEmpty() ? none : QVariant(QLatin1String(r.resident)),
                    QLatin1String(r.hospNum), QLatin1String(r.idNum), QLatin1String(r.itemId),
                    QLatin1String(r.description), stamp, verified ? QVariant(stamp) : none });
    }
}

} // namespace HospitalDb
