#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The nursing station's ordered items, which the repeat-order questions read.
void V0007_pickers(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString items = QStringLiteral("STATION.tbNurseRequestItems");
    if (w.tableExists(items))
        return;
    // ProcessDate stays null until the department has processed the item.
    w.table(items,
        QStringLiteral("ItemRequestID AUTOID, IdNum TEXT, ItemID TEXT, DepartmentID TEXT, RequestDate TEXT, "
                       "ProcessDate TEXT"),
        {}, { QStringLiteral("IdNum, ItemID, DepartmentID") });
}

} // namespace HospitalDb::SchemaSteps
