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

} // namespace

PROCEDURE_GROUP(radiology, Duplicates)
{
    using Access = ProcRegistry::Access;
    add(QStringLiteral("RADIOLOGY..spRadio_ChargesbyPatient"), 2, chargesByPatient, Access::ReadOnly);
}

} // namespace HospitalDb::Procs
