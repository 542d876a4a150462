#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The requests of some days in one department (the admitted emergency patients' list): without
// this index the embedded engine reads the department's index, half of every request.
void V0022_scalelookups(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.index(QStringLiteral("RADIOLOGY.tbRadiologyRequests"), QStringLiteral("RevenueID, TransDate"));
}

} // namespace HospitalDb::SchemaSteps
