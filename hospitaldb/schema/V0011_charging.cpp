#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What the charge entry reads beside the price list: the supplies an exam is built with (listed
// by department and exam), the department a default film belongs to, and whether a ward request
// is STAT.
void V0011_charging(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.table(QStringLiteral("RADIOLOGY.tbRadioExamSupplies"),
        QStringLiteral(
            "SequenceNum AUTOID, DepartmentID TEXT NOT NULL, "
            "ExamCode TEXT NOT NULL, RevenueID TEXT, ItemID TEXT, ItemDesc TEXT, Quantity INTEGER, "
            "Location TEXT, InventoryCode TEXT"));
    w.index(QStringLiteral("RADIOLOGY.tbRadioExamSupplies"), QStringLiteral("DepartmentID, ExamCode"));
    w.addColumn(QStringLiteral("RADIOLOGY.tbInvDefaultFilm"), QStringLiteral("DepartmentID TEXT"));
    w.addColumn(QStringLiteral("STATION.tbNurseCommunicationFile"), QStringLiteral("Stat TEXT"));
}

} // namespace HospitalDb::SchemaSteps
