#include "DemoInPatient.h"

#include "DemoDays.h"
#include "DemoMasterFiles.h"
#include "SqlConnection.h"

#include <tuple>

namespace HospitalDb {

void loadInPatientDemo(const SqlConnection &c)
{
    // Rooms of the classes the other demo rooms leave out.
    for (const auto &[room, roomClass] : { std::pair { "W-210", "B" }, std::pair { "P-310", "D" },
             std::pair { "S-401", "F" }, std::pair { "ICU-05", "G" } })
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES (?, ?)"),
            { QLatin1String(room), QLatin1String(roomClass) });
    // Every exam is priced for every class: F and G above E, H the HMO rate, and the HMO table.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET RateF = RateA * 1.5, RateG = RateA * 1.6, "
                       "RateH = RateA * 0.9, HMORateA = RateA * 0.8, HMORateB = RateB * 0.8, "
                       "HMORateC = RateC * 0.8, HMORateD = RateD * 0.8, HMORateE = RateE * 0.8, "
                       "HMORateF = RateA * 1.2, HMORateG = RateA * 1.3"));
    matchSectionExamRates(c);
    // The company modes of the departments: X-ray adds 10 % for HMO members, ultrasound
    // charges them rate H, CT the HMO table.
    for (const auto &[department, mode, markup] :
        { std::tuple { "XR", "1", "10" }, std::tuple { "US", "3", "0" }, std::tuple { "CT", "4", "0" } })
        c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET company = ?, CompanyMarkup = ? "
                                 "WHERE RevenueID = ?"),
            { QLatin1String(mode), QLatin1String(markup), QLatin1String(department) });
    // X-ray charges its in-patients from the emergency room rate B, and charity patients rate F
    // where the charity check is in use.
    c.execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioSetup SET ERIn = '1', ParvisaIn = '1' WHERE RevenueID = 'XR'"));

    const char *const people[][9] = {
        // hospital number, last, first, middle, sex, birth, civil status, street, barangay
        { "0000301", "BALTAZAR", "ROLANDO", "DIAZ", "M", "1958-02-14 00:00:00", "2", "12 Mabini St.",
            "San Roque" },
        { "0000302", "CASTILLO", "TERESITA", "LIM", "F", "1971-09-30 00:00:00", "3", "4 Rizal Ave.",
            "Poblacion" },
        { "0000303", "DOMINGO", "ARNEL", "YAP", "M", "1985-06-05 00:00:00", "1", "88 Luna St.",
            "Bagong Silang" },
        { "0000304", "ESPIRITU", "CARMELA", "UY", "F", "1990-12-01 00:00:00", "2", "7 Bonifacio St.",
            "Sta. Cruz" },
        { "0000305", "FLORES", "BENJAMIN", "ONG", "M", "1949-03-22 00:00:00", "3", "3 Del Pilar St.",
            "San Jose" },
        { "0000306", "GONZAGA", "PATRICIA", "TIU", "F", "2001-08-17 00:00:00", "1", "19 Aguinaldo St.",
            "Malinis" },
    };
    for (const auto &p : people)
        c.execute(QStringLiteral(
                      "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                      "BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Quezon City', 'Metro Manila')"),
            { QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]), QLatin1String(p[3]),
                QLatin1String(p[4]), QLatin1String(p[5]), QLatin1String(p[6]), QLatin1String(p[7]),
                QLatin1String(p[8]) });

    struct Admission
    {
        const char *idNum, *hospNum, *room, *station, *type, *account, *company, *hmoClass;
        int daysIn; // admitted that many days before the demo's day
        int billedDaysAgo; // the day the bill was closed, -1 while it is open
    };
    const Admission admissions[] = {
        { "240101", "0000301", "W-210", "2W", "REG", "ACC-0101", "SELF PAY", "", 6, -1 },
        { "240102", "0000302", "P-310", "3W", "REG", "ACC-0102", "MEDICARD HMO", "P", 5, -1 },
        { "240103", "0000303", "S-401", "4W", "REG", "ACC-0103", "INTELLICARE HMO", "P", 8, -1 },
        { "240104", "0000304", "ICU-05", "ICU", "ER", "ACC-0104", "SELF PAY", "", 2, -1 },
        { "240105", "0000305", "W-201", "2W", "REG", "ACC-0105", "SELF PAY", "", 10, 1 },
        { "240106", "0000306", "P-305", "3W", "REG", "ACC-0106", "SELF PAY", "", 3, -1 },
    };
    for (const Admission &a : admissions) {
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, RoomID, StationID, "
                                 "PatientClass, AttendingDR1, AdmDate, BillingDate) "
                                 "VALUES (?, ?, ?, ?, 'P', 'D0100', ?, ?)"),
            { QLatin1String(a.idNum), QLatin1String(a.hospNum), QLatin1String(a.room),
                QLatin1String(a.station), demoDaysAgo(c, a.daysIn, QTime(8, 30)),
                a.billedDaysAgo < 0 ? QVariant() : QVariant(demoDaysAgo(c, a.billedDaysAgo, QTime(17, 0))) });
        // The last admission is under cash basis for ultrasound.
        const bool cash = QLatin1String(a.idNum) == QLatin1String("240106");
        c.execute(QStringLiteral(
                      "INSERT INTO PATIENT_DATA.tbPatient2 (IDNum, OkeyXray, OkeyCT, OkeyUltra, OkeyMRI, "
                      "OkeyMM, OkeyOB, OkeyNu, AdmissionTypeID) "
                      "VALUES (?, '-1', '-1', ?, '-1', '-1', '-1', '-1', ?)"),
            { QLatin1String(a.idNum), cash ? QStringLiteral("0") : QStringLiteral("-1"),
                QLatin1String(a.type) });
        c.execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbPatientAccount (IDNum, AccountNum, Company, HMOClass) "
                           "VALUES (?, ?, ?, ?)"),
            { QLatin1String(a.idNum), QLatin1String(a.account), QLatin1String(a.company),
                QLatin1String(a.hmoClass) });
    }
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioBriefHistory (IDNum, SurgicalReason, AdmDiagnosis) "
                       "VALUES ('240101', 'Fell from a ladder two days ago', 'Fracture, left femur')"));
}

} // namespace HospitalDb
