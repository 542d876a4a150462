#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The slips on file by series (the slip number's last letter) and then by number, a number with
// more digits being the higher one: a counter left behind them finds the highest of its series
// at the end of the index and moves past it in one step.
void V0053_slipseries(const SqlConnection &c)
{
    const SchemaWriter w(c);
    for (const char *table : { "RADIOLOGY.tbRadiologyRequests", "BILLING.tbBillCharges" })
        w.expressionIndex(QLatin1String(table), QStringLiteral("SlipSeries"),
            { QStringLiteral("SUBSTR(RefNum, LENGTH(RefNum))"), QStringLiteral("LENGTH(RefNum)"),
                QStringLiteral("RefNum") });
}

} // namespace HospitalDb::SchemaSteps
