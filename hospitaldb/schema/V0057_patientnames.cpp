#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// A walk of the department's slips in date order looks up each slip's patient to test the last
// name searched for and to show the name: with the names beside the key, from this index alone
// instead of each patient's row.
void V0057_patientnames(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.expressionIndex(QStringLiteral("PATIENT_DATA.tbMaster"), QStringLiteral("NamesByKey"),
        { QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
            QStringLiteral("MiddleName") });
}

} // namespace HospitalDb::SchemaSteps
