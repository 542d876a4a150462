#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// Result entry proposes the department's next control number from its highest one: an index
// over the department and the number makes that one probe however many results it keeps.
void V0045_controlnumbers(const SqlConnection &c)
{
    SchemaWriter(c).index(
        QStringLiteral("RADIOLOGY.tbRadiologyResults"), QStringLiteral("RevenueID, ControlNum"));
}

} // namespace HospitalDb::SchemaSteps
