#include "DemoPatients.h"

#include "SqlConnection.h"

// More demo patients, so that every patient list has rows of each kind: current and
// discharged admissions with rooms, open and closed out-patient registrations, ER patients
// and walk-in (cash) patients.
namespace HospitalDb {

void loadPatientDemo(const SqlConnection &c)
{
    const char *const people[][9] = {
        // hospital number, last, first, middle, sex, birth date, town, province, X-ray number
        { "0000201", "BAUTISTA", "ROMEO", "CRUZ", "M", "1958-02-03 00:00:00", "Pasig", "Metro Manila",
            "X-201" },
        { "0000202", "VILLANUEVA", "CARMEN", "LIM", "F", "1990-11-21 00:00:00", "Antipolo", "Rizal", "" },
        { "0000203", "GARCIA", "PAOLO", "", "M", "2015-05-30 00:00:00", "Cainta", "Rizal", "X-203" },
        { "0000204", "MENDOZA", "ROSARIO", "DIAZ", "F", "1947-08-09 00:00:00", "Taytay", "Rizal", "" },
        { "0000205", "AQUINO", "BENIGNO", "SORIANO", "M", "1972-12-01 00:00:00", "Marikina", "Metro Manila",
            "" },
        { "0000206", "TORRES", "ELENA", "MAGNO", "F", "1985-03-17 00:00:00", "Quezon City", "Metro Manila",
            "X-206" },
    };
    for (const auto &p : people)
        c.execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, "
                           "Sex, BirthDate, Town, Province, XRayNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]), QLatin1String(p[3]),
                QLatin1String(p[4]), QLatin1String(p[5]), QLatin1String(p[6]), QLatin1String(p[7]),
                QLatin1String(p[8]) });

    // Admissions: two in their rooms now (one under cash for X-ray), one discharged (no room).
    const char *const admissions[][5] = {
        // admission, hospital number, room, station, X-ray flag (-1: charged to the bill)
        { "240011", "0000201", "P-305", "3W", "-1" },
        { "240012", "0000204", "W-201", "2W", "0" },
        { "230187", "0000202", "", "", "-1" },
    };
    for (const auto &a : admissions) {
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, RoomID, StationID, "
                                 "PatientClass) VALUES (?, ?, ?, ?, 'P')"),
            { QLatin1String(a[0]), QLatin1String(a[1]), QLatin1String(a[2]), QLatin1String(a[3]) });
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient2 (IDNum, OkeyXray, OkeyCT, OkeyUltra, "
                                 "OkeyMRI, OkeyMM, OkeyOB, OkeyNu, AdmissionTypeID) "
                                 "VALUES (?, ?, '-1', '-1', '-1', '-1', '-1', '-1', 'REG')"),
            { QLatin1String(a[0]), QLatin1String(a[4]) });
    }

    // Out-patient registrations: open ones, closed ones ("C") and ER visits.
    const char *const visits[][3] = {
        { "O24-0011B", "0000202", "" },
        { "O24-0012B", "0000203", "ER" },
        { "O24-0013B", "0000205", "" },
        { "O23-0410B", "0000205", "C" },
        { "O23-0388B", "0000206", "C" },
        { "O24-0014B", "0000206", "ER" },
    };
    for (const auto &v : visits)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, OPDStatus, Parvisa, "
                                 "PatientClass) VALUES (?, ?, ?, '0', 'P')"),
            { QLatin1String(v[0]), QLatin1String(v[1]), QLatin1String(v[2]) });

    // Walk-in patients: the walk-in number is their hospital number.
    const char *const walkIns[][5] = {
        { "W24-0001", "RAMOS", "LEA", "F", "1999-01-08 00:00:00" },
        { "W24-0002", "FERNANDEZ", "JOEL", "M", "1968-10-14 00:00:00" },
        { "W24-0003", "PASCUAL", "NOEL", "M", "2001-06-25 00:00:00" },
    };
    for (const auto &w : walkIns)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, Sex, "
                                 "BirthDate) VALUES (?, ?, ?, ?, ?)"),
            { QLatin1String(w[0]), QLatin1String(w[1]), QLatin1String(w[2]), QLatin1String(w[3]),
                QLatin1String(w[4]) });
}

} // namespace HospitalDb
