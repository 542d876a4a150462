#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// What the duplicates of charge slips and request forms list: an admission's charges in a
// department and the patient's heading.
namespace HospitalDb::Procs {
namespace {

// Arguments: department, admission or registration number. Its charge lines, oldest first.
Rows chargesByPatient(const SqlConnection &c, const QStringList &a)
{
    return c.query(
        QStringLiteral(
            "SELECT RefNum, TransDate, ItemID, Description, Quantity, Amount, UserID "
            "FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = ? AND RevenueID = ? "
            "AND COALESCE(RefNum, '') <> '' ORDER BY COALESCE(TransDate, ''), RequestNum LIMIT 2000"),
        { key(a.at(1)).trimmed(), key(a.at(0)).trimmed() });
}

// Arguments: hospital number, admission or registration number. The patient's name, company and
// room (of a current admission).
Rows patientInfoForStatement(const SqlConnection &c, const QStringList &a)
{
    return c.query(
        QStringLiteral("SELECT TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || "
                       "COALESCE(m.MiddleName, '')) AS PatientName, COALESCE(a.Company, '') AS company, "
                       "COALESCE(p.RoomID, '') AS RoomID FROM PATIENT_DATA.tbMaster m "
                       "LEFT JOIN PATIENT_DATA.tbPatientAccount a ON a.IDNum = ? "
                       "LEFT JOIN PATIENT_DATA.tbPatient p ON p.IDNum = ? WHERE m.HospNum = ?"),
        { key(a.at(1)).trimmed(), key(a.at(1)).trimmed(), key(a.at(0)).trimmed() });
}

} // namespace

PROCEDURE_GROUP(radiology, Duplicates)
{
    using Access = ProcRegistry::Access;
    add(QStringLiteral("RADIOLOGY..spRadio_ChargesbyPatient"), 2, chargesByPatient, Access::ReadOnly);
    add(QStringLiteral("Radiology..sp_Hemo_PatientInfoForSOA"), 2, patientInfoForStatement, Access::ReadOnly);
}

} // namespace HospitalDb::Procs
