#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// A department's file numbers listed by their number, the newest first or in rising order: a
// number with more digits is the higher one (X-1000 after X-999), so the list reads them by
// length and then by text, in batches straight from the index.
void V0050_filenumberorder(const SqlConnection &c)
{
    const SchemaWriter w(c);
    for (const char *column : { "XRayNum", "CTNum", "UltraNum", "MRINum", "MAMMONum", "OBNum", "NucNum" }) {
        const QString name = QLatin1String(column);
        w.expressionIndex(QStringLiteral("PATIENT_DATA.tbMaster"), name + QStringLiteral("ByNumber"),
            { QStringLiteral("LENGTH(%1)").arg(name), name }, QStringLiteral("%1 > ''").arg(name));
    }
}

} // namespace HospitalDb::SchemaSteps
