#pragma once

#include "TestDb.h"

#include "DemoResultEntry.h"
#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"

// The requests waiting for their results in the demo database, for the tests of what the result
// entry window offers beside the result.
namespace ResultTestData {

// Loads the waiting requests and gives the first of the department.
inline QString waitingRequest(TestDb &db, const QString &revenueId = QStringLiteral("XR"))
{
    HospitalDb::loadResultEntryRequests(db.connection());
    return db.connection()
        .scalar(
            QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ?"),
            { revenueId })
        .toString();
}

inline QString hospNumOf(TestDb &db, const QString &request)
{
    return db.connection()
        .scalar(QStringLiteral("SELECT HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
            { request.toLongLong() })
        .toString();
}

// A request of the X-ray department waiting for its result; returns its number.
inline QString addRequest(const SqlConnection &c, const QString &hospNum = QStringLiteral("0000201"))
{
    c.execute(QStringLiteral(
                  "INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, TransDate, ItemID, Description, "
                  "RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, RequestDoctorCode, Status) "
                  "VALUES ('XR-1', '2024-03-05 09:15:00', 'XR001', 'CHEST PA', 'XR', ?, '240011', "
                  "'BAUTISTA', 'ROMEO', 'CRUZ', 'D0001', 'X')"),
        { hospNum });
    const qlonglong n
        = c.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests")).toLongLong();
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbXRRequest (RequestNum, Code, RefNum, TransDate, ItemID, "
                       "Description, RevenueID, HospNum, IdNum, Status) "
                       "VALUES (?, 'XR001', 'XR-1', '2024-03-05 09:15:00', 'XR001', 'CHEST PA', 'XR', ?, "
                       "'240011', 'X')"),
        { n, hospNum });
    return QString::number(n);
}

// Writes a text setting into every section's settings row, as the department setup saves it,
// and the program's mirror of it: a save's press reads the row again.
inline void setRule(QString Globals::*mirror, const char *column, const QString &value)
{
    CurrentConnection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET %1 = ?").arg(QLatin1String(column)), { value });
    G().*mirror = value;
}

// A switch of every section's settings row and its mirror.
inline void setRule(bool Globals::*mirror, const char *column, bool on)
{
    CurrentConnection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET %1 = ?").arg(QLatin1String(column)),
        { on ? QStringLiteral("1") : QStringLiteral("0") });
    G().*mirror = on;
}

// The proof a verification asks (none when all are false), and none of the department's other
// rules of a save.
inline void setProofs(bool fingerprint, bool password, bool loginId)
{
    setRule(&Globals::gVerifyByFingerPrint, "VerifyByFingerPrint", fingerprint);
    setRule(&Globals::gVerifyByPassword, "VerifyByPassword", password);
    setRule(&Globals::gLoginIDRequired, "LoginID", loginId);
    setRule(&Globals::gResultUpdateOnlyByRadiologist, "ResultUpdateOnlyByRadiologist", false);
    setRule(&Globals::gReasonEdit, "ReasonEdit", false);
    setRule(&Globals::gResultFormatted, "ResultFormatted", false);
    G().gRequireExamDate = false;
}

} // namespace ResultTestData
