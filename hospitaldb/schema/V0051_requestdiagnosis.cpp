#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The admission diagnosis the clerk sends with a request, shown to the radiologist before the
// visit's own.
void V0051_requestdiagnosis(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.addColumn(QStringLiteral("RADIOLOGY.tbRadiologyRequests"), QStringLiteral("Diagnosis TEXT"));
}

} // namespace HospitalDb::SchemaSteps
