#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// Whether a ward request is STAT, which the charge entry reads.
void V0017_charging(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.addColumn(QStringLiteral("STATION.tbNurseCommunicationFile"), QStringLiteral("Stat TEXT"));
}

} // namespace HospitalDb::SchemaSteps
