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

} // namespace ResultTestData
