#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The assessment status list in its own order (name, date, line), so a batch of a name's start is
// an index range read that stops at the batch's end instead of a sort of every line.
void V0029_lookupbatches(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.index(QStringLiteral("BILLING.tbCashAssessment"), QStringLiteral("Name, TransDate, AssessID"));
}

} // namespace HospitalDb::SchemaSteps
