#pragma once

#include "TestDb.h"

#include "DemoResultEntry.h"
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

// The proof a verification asks (none when all are false), and none of the department's other
// rules of a save.
inline void setProofs(bool fingerprint, bool password, bool loginId)
{
    Globals &g = G();
    g.gVerifyByFingerPrint = fingerprint;
    g.gVerifyByPassword = password;
    g.gLoginIDRequired = loginId;
    g.gResultUpdateOnlyByRadiologist = false;
    g.gReasonEdit = false;
    g.gResultFormatted = false;
    g.gRequireExamDate = false;
}

} // namespace ResultTestData
