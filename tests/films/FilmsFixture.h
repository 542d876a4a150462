#pragma once

#include "DemoFilms.h"
#include "DemoResultEntry.h"
#include "SqlConnection.h"

namespace FilmsFixture {

// The demo's requests with three more X-ray exams of the same patient (a folder of four), and
// the demo's films and loans of them.
inline void loadFilmRequests(const SqlConnection &c)
{
    HospitalDb::loadResultEntryRequests(c);
    for (const char *exam : { "SKULL AP/LAT", "KNEE AP/LAT", "PELVIS AP" })
        c.execute(QStringLiteral(
                      "INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, TransDate, ItemID, Description, "
                      "RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, GType, Status) "
                      "SELECT RefNum, TransDate, ItemID, ?, RevenueID, HospNum, IdNum, LastName, FirstName, "
                      "MiddleName, GType, Status FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = 'XR' "
                      "ORDER BY RequestNum LIMIT 1"),
            { QLatin1String(exam) });
    HospitalDb::loadFilmsDemo(c);
}

} // namespace FilmsFixture
