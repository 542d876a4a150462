#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The admission's diagnosis beside the visit texts, shown by the in-patient request window; the
// ward request item a nurse withdrew.
void V0023_inpatient(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.addColumn(QStringLiteral("RADIOLOGY.tbRadioBriefHistory"), QStringLiteral("AdmDiagnosis TEXT"));
    w.addColumn(QStringLiteral("STATION.tbNurseRequestItems"), QStringLiteral("RevokedDate TEXT"));
}

} // namespace HospitalDb::SchemaSteps
