/*
 * Fills the price list with a first set of exams, then adds rooms, patients, two admissions and an
 * out-patient visit. An exam is stored here with its class A rate alone; demoExamPrices derives
 * all fifteen amounts from it, and the larger master exam list calls the same function, so both
 * sets follow one rule. The amounts travel as a flat list, so their order has to match the columns
 * of the INSERT that takes them.
 */
#include "DemoLookups.h"

#include "SqlConnection.h"

#include <cmath>

namespace HospitalDb {
namespace {

struct DemoExam
{
    const char *revenueID;
    const char *itemID;
    const char *description;
    double rateA;
    const char *fixRate;
};

const DemoExam Exams[] = {
    { "XR", "XR-CHEST-PA", "CHEST PA", 350, "N" },
    { "XR", "XR-SKULL-AP", "SKULL AP/LAT", 520, "N" },
    { "CT", "CT-BRAIN-PL", "CT BRAIN PLAIN", 4200, "Y" },
    { "US", "US-WHOLE-AB", "WHOLE ABDOMEN ULTRASOUND", 1800, "N" },
    { "MR", "MR-BRAIN-PL", "MRI BRAIN PLAIN", 9800, "Y" },
    { "MM", "MM-BILATERAL", "BILATERAL MAMMOGRAPHY", 2100, "N" },
    { "OB", "OB-PELVIC", "PELVIC ULTRASOUND", 1200, "N" },
    { "NU", "NU-THYROID", "THYROID SCAN", 3500, "Y" },
};

void loadExams(const SqlConnection &c)
{
    for (const DemoExam &e : Exams) {
        QVariantList values { QLatin1String(e.revenueID), QLatin1String(e.itemID),
            QLatin1String(e.description) };
        // Appends fifteen values in column order: RateA to RateE, ReaderFeeA to ReaderFeeE,
        // ProfFeeA to ProfFeeE. With the three before them and the fixed-rate flag after, they
        // fill the nineteen placeholders by position.
        values << demoExamPrices(e.rateA);
        values << QLatin1String(e.fixRate);
        c.execute(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, Description, "
                "RateA, RateB, RateC, RateD, RateE, ReaderFeeA, ReaderFeeB, ReaderFeeC, ReaderFeeD, "
                "ReaderFeeE, ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, ProfFeeE, FixRate, "
                "Classification, Status, isFreeItem, ChargeCount, isEmailCharge) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A', 'A', '0', 0, '0')"),
            values);
    }
}

void loadPatients(const SqlConnection &c)
{
    // The admissions below refer to these rooms by RoomID, which is how a patient gets a room
    // class: W-201 leads to class A, ICU-02 to class E.
    for (const auto &[room, roomClass] :
        { std::pair { "W-201", "A" }, std::pair { "P-305", "C" }, std::pair { "ICU-02", "E" } })
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRoom (RoomID, RoomClassID) VALUES (?, ?)"),
            { QLatin1String(room), QLatin1String(roomClass) });
    const char *const people[][6] = {
        { "0000101", "DELA ROSA", "MARIBEL", "SANTOS", "F", "1979-04-12 00:00:00" },
        { "0000102", "VILLANUEVA", "ERNESTO", "CRUZ", "M", "1962-11-03 00:00:00" },
        { "0000103", "OCAMPO", "LIZA", "REYES", "F", "1994-07-28 00:00:00" },
    };
    // The X-ray number is built from the last three digits of the hospital number, 0000101
    // becoming X-101, so two patients with the same ending would share one.
    for (const auto &p : people)
        c.execute(QStringLiteral(
                      "INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                      "BirthDate, XRayNum) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]), QLatin1String(p[3]),
                QLatin1String(p[4]), QLatin1String(p[5]),
                QStringLiteral("X-") + QLatin1String(p[0]).right(3) });
    // Two admissions (one in intensive care) and one out-patient visit.
    const char *const admissions[][5] = {
        { "240001", "0000101", "W-201", "2W", "P" },
        { "240002", "0000102", "ICU-02", "ICU", "S" },
    };
    for (const auto &a : admissions) {
        c.execute(QStringLiteral(
                      "INSERT INTO PATIENT_DATA.tbPatient (IDNum, HospNum, RoomID, StationID, PatientClass) "
                      "VALUES (?, ?, ?, ?, ?)"),
            { QLatin1String(a[0]), QLatin1String(a[1]), QLatin1String(a[2]), QLatin1String(a[3]),
                QLatin1String(a[4]) });
        // The admission type is kept in a second row under the same IDNum.
        c.execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbPatient2 (IDNum, AdmissionTypeID) VALUES (?, ?)"),
            { QLatin1String(a[0]), QStringLiteral("REG") });
    }
    c.execute(QStringLiteral(
                  "INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, OPDStatus, Parvisa, PatientClass) "
                  "VALUES (?, ?, ?, ?, ?)"),
        { QStringLiteral("O24-0001B"), QStringLiteral("0000103"), QStringLiteral("ER"), QStringLiteral("0"),
            QStringLiteral("P") });
}

} // namespace

QVariantList demoExamPrices(double rateA)
{
    // Rounds to two decimals, since the shares are worked out in floating point.
    const auto centavos = [](double amount) { return std::round(amount * 100) / 100; };
    QVariantList prices;
    // Classes A to E cost 10 to 14 tenths of rateA: 350 gives 350, 385, 420, 455 and 490.
    for (int i = 0; i < 5; ++i)
        prices << centavos(rateA * (10 + i) / 10);
    // The reader fee is 20 % of the same class's rate: 70, 77, 84, 91 and 98 for a rateA of 350.
    for (int i = 0; i < 5; ++i)
        prices << centavos(rateA * 2 * (10 + i) / 100);
    // The professional fee is 15 % of the class A rate in every class, so 350 gives 52.50 five
    // times.
    for (int i = 0; i < 5; ++i)
        prices << centavos(rateA * 15 / 100);
    return prices;
}

void loadLookupDemo(const SqlConnection &c)
{
    loadExams(c);
    loadPatients(c);
}

} // namespace HospitalDb
