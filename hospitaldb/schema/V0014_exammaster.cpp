#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What the exam and charge master keeps beside the price list: each section exam table's
// quantity rules and supply flag, the exam table of the departments without one of their own,
// the supplies an examination consumes, and where an exam's default film is drawn from.
void V0014_exammaster(const SqlConnection &c)
{
    const SchemaWriter w(c);
    for (const char *table : { "BUILD_FILE.tbCoCTExam", "BUILD_FILE.tbCoXRayExam", "BUILD_FILE.tbCoUltraExam",
             "BUILD_FILE.tbCoNucExam" }) {
        w.addColumn(QLatin1String(table), QStringLiteral("OpenQuantity TEXT"));
        w.addColumn(QLatin1String(table), QStringLiteral("MaxQty TEXT"));
        w.addColumn(QLatin1String(table), QStringLiteral("isSupply TEXT"));
    }

    // Several departments keep their items here, told apart by OtherSectionID.
    w.table(QStringLiteral("BUILD_FILE.tbCoOtherRevenue"),
        QStringLiteral("OtherSectionID TEXT NOT NULL, OtherRevenueID TEXT NOT NULL, Description TEXT, "
                       "OpenQuantity TEXT, MaxQty TEXT, isSupply TEXT"),
        QStringLiteral("OtherSectionID, OtherRevenueID"));

    // RevenueID and ItemID name the exam; SupplyRevenueID is the department the supply is drawn
    // from. LineID keeps the rows in the order they were written.
    w.table(QStringLiteral("RADIOLOGY.tbRadioExamSupplies"),
        QStringLiteral("LineID AUTOID, RevenueID TEXT NOT NULL, ItemID TEXT NOT NULL, SupplyRevenueID TEXT, "
                       "SupplyCode TEXT, ItemDesc TEXT, Quantity INTEGER, Location TEXT, InventoryCode TEXT"),
        {}, { QStringLiteral("RevenueID, ItemID") });

    const QString films = QStringLiteral("RADIOLOGY.tbInvDefaultFilm");
    w.addColumn(films, QStringLiteral("DepartmentID TEXT"));
    w.addColumn(films, QStringLiteral("InventoryCode TEXT"));
    w.addColumn(films, QStringLiteral("LocationID TEXT"));
}

} // namespace HospitalDb::SchemaSteps
