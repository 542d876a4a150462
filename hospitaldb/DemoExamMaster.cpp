#include "DemoExamMaster.h"

#include "SqlConnection.h"

namespace HospitalDb {

void loadExamMasterDemo(const SqlConnection &c)
{
    c.execute(
        QStringLiteral("UPDATE BUILD_FILE.tbCoXRayExam SET OpenQuantity = '1', MaxQty = '5', isSupply = '0' "
                       "WHERE XRayExamID = 'XR-CHEST-PA'"));
    c.execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbInvDefaultFilm (ItemID, FilmCode, RevenueID, SupplyRevenueID, "
        "InventoryCode, LocationID) VALUES ('XR-CHEST-PA', '10003', 'XR', 'CS', 'CSR-INV', 'CSR')"));
    const char *const supplies[][6] = {
        { "PH", "20001", "IOHEXOL 350MG/ML 50ML", "1", "PHA", "PHA-INV" },
        { "CS", "10001", "SYRINGE 10CC", "2", "CSR", "CSR-INV" },
        { "CS", "10002", "IV CANNULA G22", "1", "CSR", "CSR-INV" },
    };
    for (const auto &s : supplies)
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadioExamSupplies (RevenueID, ItemID, SupplyRevenueID, "
                           "SupplyCode, ItemDesc, Quantity, Location, InventoryCode) "
                           "VALUES ('CT', 'CT-CHEST-CO', ?, ?, ?, ?, ?, ?)"),
            { QLatin1String(s[0]), QLatin1String(s[1]), QLatin1String(s[2]),
                QString::fromLatin1(s[3]).toInt(), QLatin1String(s[4]), QLatin1String(s[5]) });
}

} // namespace HospitalDb
