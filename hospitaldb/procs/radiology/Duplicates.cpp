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

// Arguments: slip number, employee code. The slip's lines, which its cost-centre copy lists.
Rows chargesBySlip(const SqlConnection &c, const QStringList &a)
{
    return c.query(QStringLiteral("SELECT RefNum, IdNum, ItemID, Description, Quantity, Amount "
                                  "FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ? ORDER BY RequestNum"),
        { key(a.at(0)).trimmed() });
}

// Arguments: slip number, patient type. The doctor who requested the slip's first line: an outside
// physician (code "0") by the name the request carries, else by the doctors' file.
Rows requestingDoctor(const SqlConnection &c, const QStringList &a)
{
    return c.query(
        QStringLiteral("SELECT CASE WHEN TRIM(q.RequestDoctorCode) = '0' THEN q.RequestDoctorName "
                       "ELSE TRIM(COALESCE(d.FirstName, '') || ' ' || "
                       "COALESCE(NULLIF(d.MiddleName, '') || ' ', '') || COALESCE(d.LastName, '')) "
                       "END AS DoctorName "
                       "FROM RADIOLOGY.tbRadiologyRequests q "
                       "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = q.RequestDoctorCode "
                       "WHERE q.RefNum = ? ORDER BY q.RequestNum LIMIT 1"),
        { key(a.at(0)).trimmed() });
}

} // namespace

PROCEDURE_GROUP(radiology, Duplicates)
{
    using Access = ProcRegistry::Access;
    add(QStringLiteral("RADIOLOGY..spRadio_ChargesbyPatient"), 2, chargesByPatient, Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_ChargesbySlip"), 2, chargesBySlip, Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_GetRequestingDoctor"), 2, requestingDoctor, Access::ReadOnly);
}

} // namespace HospitalDb::Procs
