/*
 * Creates the fingerprint table and the program access table, the latter with an index on
 * Description and no key.
 */
#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// Enrolled fingerprints and the program access settings.
void V0004_security(const SqlConnection &c)
{
    const SchemaWriter w(c);
    // The key allows one print per finger of an employee.
    w.table(QStringLiteral("RADIOLOGY.tbFingerPrint"),
        QStringLiteral("Empnum TEXT NOT NULL, Finger TEXT NOT NULL, FingerPrint BLOB"),
        QStringLiteral("Empnum, Finger"));
    w.table(QStringLiteral("RADIOLOGY.tbRadioProgramAccess"),
        QStringLiteral("AccessCode AUTOID, Description TEXT, Status TEXT"), {},
        { QStringLiteral("Description") });
}

} // namespace HospitalDb::SchemaSteps
