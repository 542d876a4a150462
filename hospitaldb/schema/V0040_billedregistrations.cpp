#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The registrations whose bill is made, with what the billed-patient search lists of them. Where
// few are billed the planners read them all and look each patient up, rather than every
// patient of a busy surname with all their registrations; where most are, the names come first
// and each registration is found here. Its condition is the one the search states, word for
// word: only then do the planners take it.
void V0040_billedregistrations(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString billed = QStringLiteral("BillingDate IS NOT NULL AND BillingDate <> ''");
    w.expressionIndex(QStringLiteral("PATIENT_DATA.tbPatient"), QStringLiteral("Billed"),
        { QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("RoomID"),
            QStringLiteral("AdmDate"), QStringLiteral("DcrDate"), QStringLiteral("BillingDate") },
        billed);
    w.expressionIndex(QStringLiteral("PATIENT_DATA.tbOutPatient"), QStringLiteral("Billed"),
        { QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("AdmDate"),
            QStringLiteral("DcrDate"), QStringLiteral("BillingDate") },
        billed);
}

} // namespace HospitalDb::SchemaSteps
