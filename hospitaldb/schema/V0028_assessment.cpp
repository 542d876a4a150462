#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The address list the walk-in windows pick a town and province from by its zip code, and the
// charge slips a user left to be printed later for a registration.
void V0028_assessment(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.table(QStringLiteral("BUILD_FILE.tbCoAddress"),
        QStringLiteral("ZipCode TEXT NOT NULL, Town TEXT, Province TEXT"), QStringLiteral("ZipCode"),
        { QStringLiteral("Town") });
    w.table(QStringLiteral("RADIOLOGY.tbDumpPrintSlipDetails"),
        QStringLiteral("DumpID AUTOID, requestNum TEXT, Idnum TEXT, Revenueid TEXT, userid TEXT"), {},
        { QStringLiteral("Idnum, userid") });
}

} // namespace HospitalDb::SchemaSteps
