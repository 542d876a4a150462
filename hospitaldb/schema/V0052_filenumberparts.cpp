#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// A department's file numbers listed by their parts, the newest first or in rising order: the
// text before the number, the number its digits make, the suffix after the last digit, then the
// whole text (X-999H before X-1000, XR-42H below XR-101). The lists read them in batches
// straight from this index; ordering by length and text put a suffixed number among longer ones.
void V0052_filenumberparts(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString master = QStringLiteral("PATIENT_DATA.tbMaster");
    for (const char *column : { "XRayNum", "CTNum", "UltraNum", "MRINum", "MAMMONum", "OBNum", "NucNum" }) {
        const QString name = QLatin1String(column);
        const QString head
            = QStringLiteral("RTRIM(%1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()')")
                  .arg(name);
        const QString prefix = QStringLiteral("RTRIM(%1, '0123456789')").arg(head);
        const QString number = QStringLiteral("LTRIM(SUBSTR(%1, LENGTH(%2) + 1), '0')").arg(head, prefix);
        w.dropIndex(master, name + QStringLiteral("ByNumber"));
        w.expressionIndex(master, name + QStringLiteral("ByParts"),
            { prefix, QStringLiteral("LENGTH(%1)").arg(number), number,
                QStringLiteral("SUBSTR(%1, LENGTH(%2) + 1)").arg(name, head), name },
            QStringLiteral("%1 > ''").arg(name));
    }
}

} // namespace HospitalDb::SchemaSteps
