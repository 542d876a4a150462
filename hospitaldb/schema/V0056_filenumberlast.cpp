#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// A department's last file number is the highest by the number its digits make, whatever its
// prefix, suffix or case: the cash patients' lead (CX207 after X206) and a number typed by hand
// in another case (xr-200 below XR-300) no longer hide the one given last. Read from the top of
// this index over the number's length and digits.
void V0056_filenumberlast(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString master = QStringLiteral("PATIENT_DATA.tbMaster");
    for (const char *column : { "XRayNum", "CTNum", "UltraNum", "MRINum", "MAMMONum", "OBNum", "NucNum" }) {
        const QString name = QLatin1String(column);
        const QString head
            = QStringLiteral("RTRIM(%1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()')")
                  .arg(name);
        const QString number
            = QStringLiteral("LTRIM(SUBSTR(%1, LENGTH(RTRIM(%1, '0123456789')) + 1), '0')").arg(head);
        w.expressionIndex(master, name + QStringLiteral("ByDigits"),
            { QStringLiteral("LENGTH(%1)").arg(number), number, name }, QStringLiteral("%1 > ''").arg(name));
    }
}

} // namespace HospitalDb::SchemaSteps
