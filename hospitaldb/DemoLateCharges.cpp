#include "DemoLateCharges.h"

#include "SqlConnection.h"

namespace HospitalDb {

void loadLateChargesDemo(const SqlConnection &c)
{
    const char *const people[][8] = {
        // hospital number, last, first, middle, sex, birth, civil status, street
        { "0000311", "LAUREL", "HERMINIO", "SISON", "M", "1962-04-11 00:00:00", "2", "5 Kalaw St." },
        { "0000312", "LACSON", "MIRASOL", "TAN", "F", "1978-10-02 00:00:00", "4", "21 Taft Ave." },
        { "0000313", "LAZARO", "CRISANTO", "GO", "M", "1988-01-19 00:00:00", "1", "9 Osmena St." },
        { "0000314", "LEGASPI", "NORMA", "CHUA", "F", "1955-07-07 00:00:00", "3", "2 Quezon Blvd." },
        { "0000315", "LIWANAG", "PAOLO", "SY", "M", "2016-05-23 00:00:00", "0", "14 Roxas St." },
    };
    for (const auto &p : people)
        c.execute(QStringLiteral(
                      "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                      "BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Poblacion', 'Makati', 'Metro Manila')"),
            { QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]), QLatin1String(p[3]),
                QLatin1String(p[4]), QLatin1String(p[5]), QLatin1String(p[6]), QLatin1String(p[7]) });

    // Admissions whose bill is made: one takes late charges, one refuses them, one has no flag.
    const char *const admissions[][5] = {
        // admission, hospital number, room, late charges, day the bill was made
        { "240111", "0000311", "W-210", "1", "2024-03-08 10:00:00" },
        { "240112", "0000312", "P-310", "0", "2024-03-09 11:30:00" },
        { "240113", "0000315", "S-401", "", "2024-03-11 09:15:00" },
    };
    for (const auto &a : admissions) {
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, RoomID, StationID, "
                                 "Latecharges, PatientClass, AttendingDR1, AdmDate, DcrDate, BillingDate) "
                                 "VALUES (?, ?, ?, '2W', ?, 'P', 'D0100', '2024-03-01 08:00:00', ?, ?)"),
            { QLatin1String(a[0]), QLatin1String(a[1]), QLatin1String(a[2]),
                *a[3] ? QVariant(QLatin1String(a[3])) : QVariant(), QLatin1String(a[4]),
                QLatin1String(a[4]) });
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient2 (IDNum, OkeyXray, OkeyCT, OkeyUltra, "
                                 "OkeyMRI, OkeyMM, OkeyOB, OkeyNu, AdmissionTypeID) "
                                 "VALUES (?, '-1', '-1', '-1', '-1', '-1', '-1', '-1', 'REG')"),
            { QLatin1String(a[0]) });
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatientAccount (IDNum, AccountNum, Company, "
                                 "HMOClass) VALUES (?, ?, 'SELF PAY', '')"),
            { QLatin1String(a[0]), QStringLiteral("ACC-") + QLatin1String(a[0]) });
    }

    // Out-patient registrations whose bill is made, charged at the cash rate A.
    const char *const visits[][4] = {
        // registration, hospital number, late charges, day the bill was made
        { "O24-0111B", "0000313", "1", "2024-03-12 14:00:00" },
        { "O24-0112B", "0000314", "0", "2024-03-12 15:20:00" },
    };
    for (const auto &v : visits)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, OPDStatus, Parvisa, "
                                 "PatientClass, RateType, Latecharges, AdmDate, BillingDate) "
                                 "VALUES (?, ?, 'D', '0', 'P', 'A', ?, '2024-03-12 08:00:00', ?)"),
            { QLatin1String(v[0]), QLatin1String(v[1]), QLatin1String(v[2]), QLatin1String(v[3]) });

    // The cashier's receipt for a chest X-ray of the first registration, to charge under it.
    c.execute(QStringLiteral("INSERT INTO BILLING.tbCashAssessment (refnum, HospNum, Name, TransDate, "
                             "DepartmentID, RevenueID, ItemID, ORNumber, RecordStatus, Gtype, Quantity, "
                             "Amount, UserID, IDNum) VALUES ('XR900001', '0000313', 'LAZARO, CRISANTO GO', "
                             "'2024-03-12 13:00:00', 'XR', 'XR', 'XR-CHEST-PA', 'OR0012345', '1', '1', '1', "
                             "350, 'CLERK01', 'O24-0111B')"));
}

} // namespace HospitalDb
