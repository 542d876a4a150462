#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// What the in-patient request window writes beside the line statements: a ward request's item
// withdrawn at the clerk's desk.
namespace HospitalDb::Procs {
namespace {

// Department, item, admission: the ward's pending request of the item is withdrawn.
Rows revokedStatusNurse(const SqlConnection &c, const QStringList &args)
{
    c.execute(QStringLiteral("UPDATE STATION.tbNurseRequestItems SET RevokedDate = ? WHERE DepartmentID = ? "
                             "AND ItemID = ? AND IdNum = ? AND ProcessDate IS NULL AND RevokedDate IS NULL"),
        { serverNowText(c), key(args.at(0)), key(args.at(1)), key(args.at(2)) });
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, InPatientRequest)
{
    add(QStringLiteral("Radiology..spRadio_RevokedStatusNurse"), 3, revokedStatusNurse);
}

} // namespace HospitalDb::Procs
