#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The admitted ER patients' list asks each request's admission whether it came through the ER:
// with the type beside the number, the server answers from the index alone.
void V0032_eradmissions(const SqlConnection &c)
{
    SchemaWriter(c).index(
        QStringLiteral("PATIENT_DATA.tbPatient2"), QStringLiteral("IDNum, AdmissionTypeID"));
}

} // namespace HospitalDb::SchemaSteps
