#include "DemoExamMaster.h"

#include "SqlConnection.h"

namespace HospitalDb {

void loadExamMasterDemo(const SqlConnection &c)
{
    // X-ray counts its views, as its price list says: every exam's quantity is open, up to 5.
    c.execute(QStringLiteral(
        "UPDATE BUILD_FILE.tbCoXRayExam SET OpenQuantity = '1', MaxQty = '5', isSupply = '0'"));
    c.execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbInvDefaultFilm (ItemID, FilmCode, DepartmentID, RevenueID, "
        "InventoryCode, LocationID) VALUES ('XR-CHEST-PA', '10003', 'XR', 'CS', 'CSR-INV', 'CSR')"));
}

} // namespace HospitalDb
