/*
 * Gives demo registrations that are already in the database their discharge notices, charge slips
 * and payments. loadAccountsDemo drives the rest: it writes the notices and room rates first, then
 * three slips through loadDemoFee, then the payments that settle parts of them. Slips and payments
 * are tied by registration, revenue code and item rather than by slip number, so the codes must
 * agree between the two calls. Patient details are read back from PATIENT_DATA, which means the
 * patients and the price list have to be loaded before this runs.
 */
#include "DemoAccounts.h"

#include "DemoDays.h"
#include "SqlConnection.h"

namespace HospitalDb {
namespace {

void loadDemoNotices(const SqlConnection &c)
{
    // All of the day before the demo's day, within the stays: the waiting ones of admissions still in
    // their rooms, the cleared one of an admission that has nothing waiting anywhere (no request
    // still to be examined, no booking, no ward request), as the clearance demands.
    struct Notice
    {
        const char *idNum, *revenueId, *nurse, *remarks;
        QTime ordered, noticed, cleared;
    };
    // Admission 240101 is listed under both XR and US, so one patient waits on two departments at
    // once. A default QTime() in the last place means the notice has not been cleared.
    const Notice notices[] = {
        { "240101", "XR", "DIZON, MARIA", "May go home after lunch", QTime(8, 0), QTime(9, 30), QTime() },
        { "240011", "CT", "SORIANO, LIZA", "Awaiting the CT scan", QTime(7, 45), QTime(9, 10), QTime() },
        { "240001", "XR", "DIZON, MARIA", "Transfer to another hospital", QTime(13, 0), QTime(14, 20),
            QTime(15, 5) },
        { "240101", "US", "DIZON, MARIA", "May go home after lunch", QTime(8, 0), QTime(9, 30), QTime() },
    };
    for (const Notice &n : notices) {
        // An empty QTime is invalid, and this one test decides four columns together: a waiting
        // notice gets 'N' with ClearDate, UserID and ClearRemarks all NULL, while the one cleared
        // at 15:05 gets 'Y' and all three filled.
        const bool cleared = n.cleared.isValid();
        c.execute(QStringLiteral("INSERT INTO STATION.tbNurseDischargeNotice (IdNum, RevenueID, NoticeDate, "
                                 "Cleared, DischargeNurse, "
                                 "OrderedDate, Remarks, ClearDate, UserID, ClearRemarks) VALUES (?, ?, ?, ?, "
                                 "?, ?, ?, ?, ?, ?)"),
            { QLatin1String(n.idNum), QLatin1String(n.revenueId), demoDaysAgo(c, 1, n.noticed),
                cleared ? QStringLiteral("Y") : QStringLiteral("N"), QLatin1String(n.nurse),
                demoDaysAgo(c, 1, n.ordered), QLatin1String(n.remarks),
                cleared ? QVariant(demoDaysAgo(c, 1, n.cleared)) : QVariant(),
                cleared ? QVariant(QStringLiteral("CLERK01")) : QVariant(),
                cleared ? QVariant(QStringLiteral("No charges pending")) : QVariant() });
    }
}

// Records one payment, taking the hospital number from whichever registration table holds idNum.
// An id found in neither table selects nothing, so no payment is written and no error is raised.
// The table name is pasted into the statement because a name cannot be bound as a parameter;
// callers must pass a fixed name, not input.
void loadDemoPayment(const SqlConnection &c, const char *table, const QString &idNum, const QString &orNum,
    const QString &revenueId, const QString &itemId, double amount, const QString &when, const QString &type)
{
    c.execute(QStringLiteral(
                  "INSERT INTO BILLING.%1 (IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, TransDate, "
                  "PaymentType, UserID) SELECT ?, HospNum, ?, ?, ?, ?, ?, ?, 'CASHIER01' FROM "
                  "(SELECT HospNum FROM PATIENT_DATA.tbPatient WHERE IDNum = ? UNION ALL "
                  "SELECT HospNum FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?) p")
                  .arg(QLatin1String(table)),
        { idNum, orNum, revenueId, itemId, amount, when, type, idNum, idNum });
}

} // namespace

// Writes four rows under one slip number: a request row and a bill row for the exam, and the same
// pair for the fee. For XDEMO-0901 that is 450 for the exam and 300 for the fee, each amount
// standing in both tables.
void loadDemoFee(const SqlConnection &c, const QString &slip, const QString &idNum,
    const QString &patientType, const QString &revenueId, const QString &itemId, double amount, double fee,
    const QString &when)
{
    // Used twice: as the one who earns the fee, and as the requesting doctor where the stay names
    // none.
    const QString doctor = QStringLiteral("D0001");
    const Rows exam = c.query(
        QStringLiteral(
            "SELECT Description FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ? AND ItemID = ?"),
        { revenueId, itemId });
    // The patient, and the room and doctor of the stay the slip is charged in ("OPD" for a visit),
    // as the charge windows write them on each request row; a stay without a doctor of its own is
    // requested by the demo's radiologist.
    const Rows patient = c.query(
        QStringLiteral(
            "SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.BirthDate, m.Sex, s.RoomID, "
            "COALESCE(NULLIF(s.Doctor, ''), ?) AS Doctor FROM PATIENT_DATA.tbMaster m JOIN "
            "(SELECT HospNum, RoomID, AttendingDR1 AS Doctor FROM PATIENT_DATA.tbPatient WHERE IDNum = ? "
            "UNION ALL SELECT HospNum, 'OPD' AS RoomID, DoctorID1 AS Doctor FROM PATIENT_DATA.tbOutPatient "
            "WHERE IDNum = ?) s ON s.HospNum = m.HospNum"),
        { doctor, idNum, idNum });
    // An id without a stay, or a stay without a master record, writes nothing at all. The reads of
    // row 0 below depend on this check.
    if (patient.isEmpty())
        return;
    const QString request
        = QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RefNum, TransDate, ItemID, "
                         "Description, RevenueID, DepartmentID, HospNum, IdNum, LastName, FirstName, "
                         "MiddleName, RoomID, RequestDoctorCode, BirthDate, Sex, Status, Quantity, Amount, "
                         "UserID, GType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'X', 1, ?, "
                         "'CLERK01', ?)");
    // An exam missing from the price list is still charged, with a NULL description.
    const QVariant description = exam.isEmpty() ? QVariant() : exam.value(0, 0);
    // Both request rows keep the exam's revenue code in RevenueID and GType; only DepartmentID
    // tells them apart, XR for the exam and MD for the fee.
    const auto line = [&](const QString &kind, const QString &item, const QVariant &text,
                          const QString &department, double price) {
        c.execute(request,
            { kind, slip, when, item, text, revenueId, department, patient.value(0, u"HospNum"), idNum,
                patient.value(0, u"LastName"), patient.value(0, u"FirstName"),
                patient.value(0, u"MiddleName"), patient.value(0, u"RoomID"), patient.value(0, u"Doctor"),
                patient.value(0, u"BirthDate"), patient.value(0, u"Sex"), price, revenueId });
    };
    line(QStringLiteral("C"), itemId, description, revenueId, amount);
    line(QStringLiteral("R"), doctor, QVariant(), QStringLiteral("MD"), fee);
    const QString charge = QStringLiteral(
        "INSERT INTO BILLING.tbBillCharges (PatientType, ChargeKind, RefNum, IdNum, HospNum, RevenueID, "
        "ItemID, "
        "DoctorID, Quantity, Amount, UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 'CLERK01', ?)");
    // In the bill table the fee is filed differently from the request row: its RevenueID is MD and
    // the doctor's code stands as ItemID too. The exam's row has no doctor.
    c.execute(charge,
        { patientType, QStringLiteral("E"), slip, idNum, patient.value(0, u"HospNum"), revenueId, itemId,
            QVariant(), amount, when });
    c.execute(charge,
        { patientType, QStringLiteral("F"), slip, idNum, patient.value(0, u"HospNum"), QStringLiteral("MD"),
            doctor, doctor, fee, when });
}

void loadAccountsDemo(const SqlConnection &c)
{
    loadDemoNotices(c);
    c.execute(QStringLiteral(
        "UPDATE PATIENT_DATA.tbMaster SET HouseStreet = '12 Mabini Street', Barangay = 'San Roque' "
        "WHERE HospNum = '0000202'"));
    for (const auto &[room, rate] : { std::pair { "W-210", 1200.0 }, std::pair { "P-310", 3500.0 },
             std::pair { "S-401", 2500.0 }, std::pair { "W-201", 1200.0 }, std::pair { "P-305", 3500.0 } })
        c.execute(QStringLiteral("UPDATE BUILD_FILE.tbCoRoom SET RoomRate = ? WHERE RoomID = ?"),
            { rate, QLatin1String(room) });

    // The ordering makes each run over the same price list pick the same two exams.
    const Rows items = c.query(QStringLiteral(
        "SELECT ItemID FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = 'XR' ORDER BY ItemID LIMIT 2"));
    // With fewer than two exams the slips and payments are left out, but the notices, the address
    // and the room rates above have already been written.
    if (items.count() < 2)
        return;
    // Within the stays the patient lists give them: the admission's exam between its admission and
    // its discharge, each visit's on the day it was registered.
    const QString stay = demoDaysAgo(c, 88, QTime(10, 0));
    // Two days after the admission's exam, so that its payments follow the charge.
    const QString paid = demoDaysAgo(c, 86, QTime(14, 30));
    const QString visit = demoDaysAgo(c, 40, QTime(14, 30));
    const QString cashVisit = demoDaysAgo(c, 60, QTime(14, 30));
    loadDemoFee(c, QStringLiteral("XDEMO-0901"), QStringLiteral("230187"), QStringLiteral("I"),
        QStringLiteral("XR"), items.text(0, 0), 450, 300, stay);
    // Of this visit's 400 fee, 150 is settled by the manual bill at the end, which leaves 250. The
    // 650 for the exam gets no payment here.
    loadDemoFee(c, QStringLiteral("XDEMO-0902"), QStringLiteral("O23-0410B"), QStringLiteral("O"),
        QStringLiteral("XR"), items.text(1, 0), 650, 400, visit);
    loadDemoFee(c, QStringLiteral("XDEMO-0903"), QStringLiteral("O23-0388B"), QStringLiteral("O"),
        QStringLiteral("XR"), items.text(0, 0), 450, 300, cashVisit);

    // The admission's bill is part paid and its fee settled; a visit's exam paid at the cashier.
    loadDemoPayment(c, "tbBillDailyBill", QStringLiteral("230187"), QStringLiteral("OR-50001"),
        QStringLiteral("XR"), items.text(0, 0), 200, paid, QStringLiteral("IN-PATIENT BILLING"));
    // MD and D0001 repeat what loadDemoFee wrote in the fee's bill row. The slip comes to 450 +
    // 300 = 750; with 200 and 300 paid, 250 of the exam stays open.
    loadDemoPayment(c, "tbBillDailyBill", QStringLiteral("230187"), QStringLiteral("OR-50002"),
        QStringLiteral("MD"), QStringLiteral("D0001"), 300, paid, QStringLiteral("IN-PATIENT BILLING"));
    // A visit's payment goes to the out-patient table, dated at the same moment as its slip. The
    // 450 covers the exam; the 300 fee is not part of it.
    loadDemoPayment(c, "tbBillOPDailyOut", QStringLiteral("O23-0388B"), QStringLiteral("OR-50003"),
        QStringLiteral("XR"), items.text(0, 0), 450, cashVisit, QStringLiteral("OUT-PATIENT CASHIER"));
    // Part of a visit's fee was paid to the department.
    c.execute(QStringLiteral(
                  "INSERT INTO RADIOLOGY.tbRadManualBill (IDNum, DoctorID, RefNum, Amount, TransDate, "
                  "DateSettled, UserID) VALUES ('O23-0410B', 'D0001', 'OR-70001', 150, ?, ?, 'CLERK01')"),
        { visit, visit });
}

} // namespace HospitalDb
