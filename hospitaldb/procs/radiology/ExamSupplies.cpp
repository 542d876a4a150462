/*
 * Keeps the supply list of one exam in one department, through a single procedure whose first
 * argument picks the action. Department and exam together limit the listing and the removal, so an
 * equal exam code in another department keeps its own list.
 */
#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

// The supplies an exam is built with: mode '0' lists them (department, exam), '1' adds one
// (department, exam, supply revenue, item, description, quantity, location, inventory code),
// '2' removes every supply of the exam.
namespace HospitalDb::Procs {
namespace {

Rows buildSupplies(const SqlConnection &c, const QStringList &args)
{
    const QString mode = key(args.at(0)).trimmed();
    const QString department = key(args.at(1)).trimmed();
    const QString exam = key(args.at(2)).trimmed();
    if (mode == QLatin1String("0"))
        return c.query(
            QStringLiteral("SELECT RevenueID, ItemID, ItemDesc, Quantity, Location, InventoryCode, "
                           "ExamCode FROM RADIOLOGY.tbRadioExamSupplies "
                           "WHERE DepartmentID = ? AND ExamCode = ? ORDER BY SequenceNum"),
            { department, exam });
    // One call adds one line, with no look for an equal one already there; replacing a list takes
    // mode '2' first, then a '1' per supply. Quantity text that is no whole number, empty
    // included, is bound as 0.
    if (mode == QLatin1String("1")) {
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadioExamSupplies (DepartmentID, ExamCode, RevenueID, "
                           "ItemID, ItemDesc, Quantity, Location, InventoryCode) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { department, exam, args.value(3), args.value(4), args.value(5), args.value(6).trimmed().toInt(),
                args.value(7), args.value(8) });
    } else if (mode == QLatin1String("2")) {
        c.execute(QStringLiteral(
                      "DELETE FROM RADIOLOGY.tbRadioExamSupplies WHERE DepartmentID = ? AND ExamCode = ?"),
            { department, exam });
    } else {
        throw DbError(QStringLiteral("Unknown supplies mode %1").arg(mode));
    }
    // Adding and removing answer no rows; the delete's count is not checked, so clearing an exam
    // without supplies succeeds too.
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, ExamSupplies)
{
    // Nine is the mode plus the eight values of an addition.
    add(QStringLiteral("Radiology..Radio_SaveBuildSupplies"), 9, buildSupplies);
}

} // namespace HospitalDb::Procs
