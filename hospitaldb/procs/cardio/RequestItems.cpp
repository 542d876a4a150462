#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// Cardiology request items.
namespace HospitalDb::Procs {
namespace {

// Arguments: request, department, date, hospital number, visit, location, item, quantity,
// amount, room, slip, nurse's request, doctor.
Rows saveHeartRequestItem(const SqlConnection &c, const QStringList &args)
{
    const double quantity = storedNumber(args.at(7));
    const double amount = storedNumber(args.at(8));
    c.execute(QStringLiteral(
                  "INSERT INTO CARDIO.tbHrtRequestItems (RequestNum, RevenueID, TransDate, HospNum, IDNum, "
                  "LocationID, ItemID, Quantity, Amount, RoomID, RefNum, NurseRequest, DoctorID) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { args.at(0), args.at(1), args.at(2), args.at(3), args.at(4), args.at(5), args.at(6), quantity,
            amount, args.at(9), args.at(10), args.at(11), args.at(12) });
    return {};
}

} // namespace

PROCEDURE_GROUP(cardio, RequestItems)
{
    add(QStringLiteral("Cardio.dbo.spHrt_SaveRequestItems"), 13, saveHeartRequestItem);
}

} // namespace HospitalDb::Procs
