#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The name searches read the names stored in capitals in list order from the index over the
// last and first names, and stop at the end of a batch. The few names stored in other letters
// come from this partial index, which holds only those, so a search finds them without passing
// every patient of a busy surname. Its condition is the one the searches state
// (Procs::nameNotInCapitals), word for word: only then do the planners take it.
void V0013_scale(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.expressionIndex(QStringLiteral("PATIENT_DATA.tbMaster"), QStringLiteral("NameNotInCapitals"),
        { QStringLiteral("UPPER(COALESCE(LastName, '') || ', ' || COALESCE(FirstName, ''))"),
            QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("HospNum"),
            QStringLiteral("MiddleName") },
        QStringLiteral("(LastName <> UPPER(LastName) OR FirstName <> UPPER(FirstName))"));
}

} // namespace HospitalDb::SchemaSteps
