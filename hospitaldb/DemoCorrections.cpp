/*
 * Builds charge slips in the different states that a correction can meet: open, paid at the
 * cashier and already billed. Each slip is described by a CorrectionVisit, and the helpers turn it
 * into procedure calls or stock rows that share its slip number and registration. Exams go through
 * the procedures that save a charge, while fees and supplies need two writes each, one for the
 * charge or stock and one for the request. The billing dates are set last, once the slips exist.
 */
#include "DemoCorrections.h"

#include "DemoDays.h"
#include "SqlConnection.h"

#include <QStringList>

namespace HospitalDb {
namespace {

// A slip and the registration it is charged to. The admission flag picks the procedure that saves
// the exam and has to match the kind of registration idNum names.
struct CorrectionVisit
{
    QString slip, idNum, hospNum, room;
    bool admission;
};

// Builds a procedure's positional argument list from the few places that matter; the rest stay
// null strings. Places count from 0 and must be below count: with 36 values the last is 35.
QStringList correctionValues(int count, const QList<std::pair<int, QString>> &values)
{
    QStringList list(count);
    for (const auto &[at, value] : values)
        list[at] = value;
    return list;
}

// The two procedures take the same facts in different places. The amount is at 5 for an admission
// and at 4 for a visit, and the room comes before the user (8) for the one but after the slip (9)
// for the other. Positions cannot be copied from one branch to the other.
void correctionExam(const SqlConnection &c, const CorrectionVisit &v, const QString &gtype, const char *code,
    const char *amount)
{
    const QString user = QStringLiteral("CLERK01");
    if (v.admission)
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"),
            correctionValues(36,
                { { 0, gtype }, { 1, v.idNum }, { 2, QLatin1String(code) }, { 4, QStringLiteral("1") },
                    { 5, QLatin1String(amount) }, { 6, v.hospNum }, { 7, QStringLiteral("D0001") },
                    { 8, v.room }, { 9, user }, { 10, v.slip }, { 20, QStringLiteral("XR") },
                    { 21, QStringLiteral("0") }, { 22, QStringLiteral("XR") }, { 33, QStringLiteral("0") },
                    { 34, QStringLiteral("0") } }));
    else
        c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge"),
            correctionValues(37,
                { { 0, gtype }, { 1, v.idNum }, { 2, QLatin1String(code) }, { 3, QStringLiteral("1") },
                    { 4, QLatin1String(amount) }, { 5, v.hospNum }, { 6, QStringLiteral("D0001") },
                    { 7, user }, { 8, v.slip }, { 9, v.room }, { 19, QStringLiteral("0") },
                    { 20, QStringLiteral("XR") }, { 31, QStringLiteral("0") }, { 32, QStringLiteral("0") },
                    { 34, QStringLiteral("0") } }));
}

// Writes the request side of a line that is not an exam. The first value stays XR whatever the
// line is; department (MD, SN or PH) says whose line it is, and code is then a doctor's or a
// supply's.
void correctionRequestOnly(const SqlConnection &c, const CorrectionVisit &v, const QString &department,
    const QString &code, const QString &quantity, const QString &amount)
{
    c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly"),
        correctionValues(22,
            { { 0, QStringLiteral("XR") }, { 1, v.hospNum }, { 2, v.idNum }, { 3, code },
                { 4, QStringLiteral("D0001") }, { 5, quantity }, { 6, amount }, { 7, v.room }, { 8, v.slip },
                { 9, department }, { 10, QStringLiteral("CLERK01") }, { 20, QStringLiteral("0") },
                { 21, QStringLiteral("0") } }));
}

// Stock issued for the slip: a supply line's, or one built into an exam (amount 0).
void correctionStock(const SqlConnection &c, const CorrectionVisit &v, const char *item, double quantity,
    double amount, const char *location, const char *inventory)
{
    // The inventory code is bound twice, so both inventory columns agree.
    c.execute(
        QStringLiteral("INSERT INTO INVENTORY.tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                       "Quantity, Amount, UserID, TransType, LocationID, RoomID, InventoryCode, "
                       "StockInventoryCode, Remarks) VALUES (?, ?, ?, ?, ?, ?, ?, 'CLERK01', 'PRN', ?, ?, ?, "
                       "?, 'O')"),
        { v.hospNum, v.idNum, QLatin1String(item),
            c.serverNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), v.slip, quantity, amount,
            QLatin1String(location), v.room, QLatin1String(inventory), QLatin1String(inventory) });
}

} // namespace

void loadCorrectionsDemo(const SqlConnection &c)
{
    // Looked up once and handed to each exam below.
    const QString gtype
        = c.scalar(QStringLiteral("SELECT Gtype FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = 'XR'"))
              .toString();
    const CorrectionVisit outPatient { QStringLiteral("DC0001X"), QStringLiteral("O24-0011B"),
        QStringLiteral("0000202"), QStringLiteral("OPD"), false };
    const CorrectionVisit admitted { QStringLiteral("DC0002X"), QStringLiteral("240102"),
        QStringLiteral("0000302"), QStringLiteral("P-310"), true };
    // The cash slip goes by an OR- number, where the others have a DC number ending in X.
    const CorrectionVisit cash { QStringLiteral("OR-D0001"), QStringLiteral("O24-0013B"),
        QStringLiteral("0000205"), QStringLiteral("OPD"), false };
    const CorrectionVisit billedAdmission { QStringLiteral("DC0003X"), QStringLiteral("240103"),
        QStringLiteral("0000303"), QStringLiteral("S-401"), true };
    const CorrectionVisit billedOutPatient { QStringLiteral("DC0004X"), QStringLiteral("O24-0014B"),
        QStringLiteral("0000206"), QStringLiteral("OPD"), false };

    // An out-patient's slip of every kind of line: an exam with its built barium, its reader's
    // fee, a doctor's fee and a supply of pharmacy.
    correctionExam(c, outPatient, gtype, "XR-ABD-UPR", "850");
    // The amount is 0 because the exam's 850 already covers the barium. It is the same item and
    // quantity that the charging demo lists as a supply of XR-ABD-UPR.
    correctionStock(c, outPatient, "20002", 1, 0, "PHA", "PH");
    c.callProc(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge1"),
        { QStringLiteral("O"), outPatient.slip, outPatient.idNum, QStringLiteral("D0001"),
            QStringLiteral("150.00"), QStringLiteral("CLERK01"), outPatient.hospNum, QString() });
    // The request repeats the doctor and the amount of the charge just made; change one and the
    // other has to follow.
    correctionRequestOnly(c, outPatient, QStringLiteral("MD"), QStringLiteral("D0001"), QStringLiteral("1"),
        QStringLiteral("150.00"));
    // Unlike the call above, this procedure is given the department code, which must be the same
    // as in the request line that follows.
    c.callProc(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge"),
        { QStringLiteral("O"), outPatient.slip, outPatient.idNum, QStringLiteral("D0101"),
            QStringLiteral("350.00"), QStringLiteral("CLERK01"), QStringLiteral("MD") });
    correctionRequestOnly(c, outPatient, QStringLiteral("MD"), QStringLiteral("D0101"), QStringLiteral("1"),
        QStringLiteral("350.00"));
    // Priced as the stock room sells it: two vials of 1 450.00.
    correctionStock(c, outPatient, "20001", 2, 2900, "PHA", "PH");
    // Quantity and amount match the stock row: 2 × 1 450 = 2 900. The whole slip comes to 850 +
    // 150 + 350 + 2 900 = 4 250.
    correctionRequestOnly(c, outPatient, QStringLiteral("PH"), QStringLiteral("20001"), QStringLiteral("2"),
        QStringLiteral("2900.00"));

    // An admission's slip: an exam and a sonologist's fee. The exams are priced as the charge windows
    // price them: an HMO member's room rate (class D, F) 10 % up, an out-patient's rate A.
    correctionExam(c, admitted, gtype, "XR-CHEST-PA", "500.50");
    c.callProc(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge"),
        { QStringLiteral("I"), admitted.slip, admitted.idNum, QStringLiteral("D0101"),
            QStringLiteral("200.00"), QStringLiteral("CLERK01"), QStringLiteral("SN") });
    correctionRequestOnly(c, admitted, QStringLiteral("SN"), QStringLiteral("D0101"), QStringLiteral("1"),
        QStringLiteral("200.00"));

    // Paid at the cashier.
    correctionExam(c, cash, gtype, "XR-CHEST-PA", "350");

    // Billed: an admission whose bill may still be corrected (right 29), an out-patient visit
    // whose bill may not.
    correctionExam(c, billedAdmission, gtype, "XR-CHEST-PA", "577.50");
    // An out-patient pays the plain 350, as on the cash slip. The admission's 577.50 is 525 with
    // 10 % added, just as 500.50 above is 455 with 10 % added.
    correctionExam(c, billedOutPatient, gtype, "XR-CHEST-PA", "350");
    // Billed the day before the demo's day: an account billed today refuses every cancellation.
    const QString billed = demoDaysAgo(c, 1, QTime(17, 0));
    c.execute(QStringLiteral(
                  "UPDATE PATIENT_DATA.tbPatient SET BillingDate = ?, Latecharges = '0' WHERE IDNum = ?"),
        { billed, billedAdmission.idNum });
    // Both accounts get the same date and the same Latecharges, so what sets them apart is that
    // one is an admission and the other a visit.
    c.execute(QStringLiteral(
                  "UPDATE PATIENT_DATA.tbOutPatient SET BillingDate = ?, Latecharges = '0' WHERE IDNum = ?"),
        { billed, billedOutPatient.idNum });
}

} // namespace HospitalDb
