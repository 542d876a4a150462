#include "DemoExamMaster.h"

#include "SqlConnection.h"

namespace HospitalDb {

void loadExamMasterDemo(const SqlConnection &c)
{
    c.execute(
        QStringLiteral("UPDATE BUILD_FILE.tbCoXRayExam SET OpenQuantity = '1', MaxQty = '5', isSupply = '0' "
                       "WHERE XRayExamID = 'XR-CHEST-PA'"));
    c.execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbInvDefaultFilm (ItemID, FilmCode, DepartmentID, RevenueID, "
        "InventoryCode, LocationID) VALUES ('XR-CHEST-PA', '10003', 'XR', 'CS', 'CSR-INV', 'CSR')"));
}

} // namespace HospitalDb
