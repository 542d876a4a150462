#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The slip list searched by a whole last name may walk the department's slips in the list's
// order, each checked against the name's patients: the index gives a slip's patient with its
// place in that order, so that the walk reads no slip it does not list.
void V0048_namesets(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.expressionIndex(QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile"),
        QStringLiteral("NotPrepaidByDate"),
        { QStringLiteral("RevenueID"), QStringLiteral("RequestDate"), QStringLiteral("CommID"),
            QStringLiteral("HospNum") },
        QStringLiteral("COALESCE(Prepaid, '') <> 'Y'"));
}

} // namespace HospitalDb::SchemaSteps
