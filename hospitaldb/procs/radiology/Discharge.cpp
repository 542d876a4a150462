#include "Procedures.h"

#include "LookupQueries.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QDateTime>

// Discharge notices of a department and their clearance, the patient header of the statements
// and the radiology ledger prepared for a user.
namespace HospitalDb::Procs {
namespace {

// The department's notices, those waiting first, each kind newest first.
Rows loadNotices(const SqlConnection &c, const QStringList &args)
{
    const Query notices = dischargeNoticesQuery(key(args.at(0)));
    return c.query(notices.sql, notices.binds);
}

// The admission's latest notice in the department, with the patient and the attending doctor.
Rows loadNoticePatient(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral(
            "SELECT m.LastName, m.FirstName, m.MiddleName, p.HospNum, n.IdNum, p.AdmDate, "
            "CASE WHEN d.DoctorID IS NULL THEN '' "
            "ELSE TRIM(COALESCE(d.LastName, '') || ', ' || COALESCE(d.FirstName, '')) END AS Doctor, "
            "p.RoomID, "
            "n.NoticeDate, n.OrderedDate, n.DischargeNurse, n.Remarks, n.UserID, n.ClearDate, n.ClearRemarks "
            "FROM STATION.tbNurseDischargeNotice n "
            "LEFT JOIN PATIENT_DATA.tbPatient p ON p.IDNum = n.IdNum "
            "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = p.AttendingDR1 "
            "WHERE n.IdNum = ? AND n.RevenueID = ? ORDER BY n.NoticeID DESC LIMIT 1"),
        { key(args.at(0)), key(args.at(1)) });
}

// Admission, department, acting employee, remarks: the waiting notice is cleared. A notice
// already cleared (by another workstation) or missing is refused, so no clearance is claimed
// that did not happen.
Rows clearPatient(const SqlConnection &c, const QStringList &args)
{
    const int cleared = c.execute(
        QStringLiteral("UPDATE STATION.tbNurseDischargeNotice SET Cleared = 'Y', ClearDate = ?, UserID = ?, "
                       "ClearRemarks = ? WHERE IdNum = ? AND RevenueID = ? AND ClearDate IS NULL"),
        { serverNowText(c), key(args.at(2)), args.at(3), key(args.at(0)), key(args.at(1)) });
    if (cleared == 0)
        throw DbError(QStringLiteral("Admission %1 has no discharge notice waiting for clearance in this "
                                     "department.")
                          .arg(key(args.at(0))));
    return {};
}

QString soaDateText(const QString &stored)
{
    const QDateTime t = QDateTime::fromString(stored.left(19), Qt::ISODate);
    return t.isValid() ? t.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString soaTimeText(const QString &stored)
{
    const QDateTime t = QDateTime::fromString(stored.left(19), Qt::ISODate);
    return t.isValid() ? t.toString(QStringLiteral("hh:mm AP")) : QString();
}

// Hospital number, registration: the statement's patient header, one row when the registration
// (an admission or an out-patient visit) belongs to the patient. The company is the account's
// company, empty for a patient who pays in person.
Rows patientInfoForSOA(const SqlConnection &c, const QStringList &args)
{
    const Rows found = c.query(
        QStringLiteral(
            "SELECT m.LastName, m.FirstName, m.MiddleName, m.HouseStreet, m.Barangay, m.Town, m.Province, "
            "m.HospNum, r.RoomID, r.AdmDate, r.DcrDate, a.AccountNum, co.Company AS CompanyName, "
            "a.Company AS CompanyID, rm.RoomRate FROM ("
            "SELECT IDNum, HospNum, RoomID, AdmDate, DcrDate FROM PATIENT_DATA.tbPatient WHERE IDNum = ? "
            "UNION ALL SELECT IDNum, HospNum, '' AS RoomID, AdmDate, DcrDate FROM PATIENT_DATA.tbOutPatient "
            "WHERE IDNum = ?) r JOIN PATIENT_DATA.tbMaster m ON m.HospNum = r.HospNum "
            "LEFT JOIN PATIENT_DATA.tbPatientAccount a ON a.IDNum = r.IDNum "
            "LEFT JOIN BILLING.tbCoCompany co ON co.CompanyID = a.Company "
            "LEFT JOIN BUILD_FILE.tbCoRoom rm ON rm.RoomID = r.RoomID WHERE m.HospNum = ?"),
        { key(args.at(1)), key(args.at(1)), key(args.at(0)) });
    Rows rows({ QStringLiteral("PatientName"), QStringLiteral("company"), QStringLiteral("RoomID"),
        QStringLiteral("RoomRate"), QStringLiteral("Address1"), QStringLiteral("Address2"),
        QStringLiteral("AccountNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"),
        QStringLiteral("AdmTime"), QStringLiteral("DcrDate"), QStringLiteral("DcrTime") });
    if (found.isEmpty())
        return rows;
    const auto joined = [&found](const char16_t *a, const char16_t *b) {
        QStringList parts;
        for (const char16_t *column : { a, b })
            if (!found.text(0, column).trimmed().isEmpty())
                parts << found.text(0, column).trimmed();
        return parts.join(QStringLiteral(", "));
    };
    const QString town = joined(u"Town", u"Province");
    QString company = found.text(0, u"CompanyName");
    if (company.isEmpty())
        company = found.text(0, u"CompanyID");
    const QString rate = found.isNull(0, u"RoomRate")
        ? QString()
        : QString::number(found.value(0, u"RoomRate").toDouble(), 'f', 2);
    rows.append({ fullName(found, 0), company, found.text(0, u"RoomID"), rate,
        joined(u"HouseStreet", u"Barangay"), town.isEmpty() ? QVariant() : QVariant(town),
        found.text(0, u"AccountNum"), found.text(0, u"HospNum"), soaDateText(found.text(0, u"AdmDate")),
        soaTimeText(found.text(0, u"AdmDate")), soaDateText(found.text(0, u"DcrDate")),
        soaTimeText(found.text(0, u"DcrDate")) });
    return rows;
}

// Patient type, registration, department, employee: the user's ledger work table holds the
// registration's charges in the department, which the ledger report reads.
Rows prepareLedger(const SqlConnection &c, const QStringList &args)
{
    const QString employee = key(args.at(3));
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioLedger WHERE EmployeeID = ?"), { employee });
    c.execute(
        QStringLiteral(
            "INSERT INTO RADIOLOGY.tbRadioLedger (EmployeeID, IdNum, RevenueID, PatientType, TransDate, "
            "RefNum, ItemID, Description, Quantity, Amount) "
            "SELECT ?, b.IdNum, b.RevenueID, ?, b.TransDate, b.RefNum, b.ItemID, "
            "COALESCE(e.Description, b.ItemID), b.Quantity, b.Amount FROM BILLING.tbBillCharges b "
            "LEFT JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = b.RevenueID AND e.ItemID = b.ItemID "
            "WHERE b.IdNum = ? AND b.RevenueID = ? ORDER BY b.TransDate, b.ChargeID"),
        { employee, key(args.at(0)), key(args.at(1)), key(args.at(2)) });
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, Discharge)
{
    add(QStringLiteral("Radiology..spRadio_LoadDischargeNotice"), 1, loadNotices,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_LoadDischargeNoticePatient"), 2, loadNoticePatient,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_ClearPatientForDischarge"), 4, clearPatient);
    add(QStringLiteral("RADIOLOGY..sp_Hemo_PatientInfoForSOA"), 2, patientInfoForSOA,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_Ledger"), 4, prepareLedger);
}

} // namespace HospitalDb::Procs
