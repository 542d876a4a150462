/*
 * Inserts a single row that links the exam XR-CHEST-PA to film code 10003 and its stock location.
 */
#include "DemoExamMaster.h"

#include "SqlConnection.h"

namespace HospitalDb {

void loadExamMasterDemo(const SqlConnection &c)
{
    c.execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbInvDefaultFilm (ItemID, FilmCode, DepartmentID, RevenueID, "
        "InventoryCode, LocationID) VALUES ('XR-CHEST-PA', '10003', 'XR', 'CS', 'CSR-INV', 'CSR')"));
}

} // namespace HospitalDb
