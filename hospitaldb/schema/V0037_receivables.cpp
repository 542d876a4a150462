#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The receivable row of a registration that late charges were posted to after its bill was made.
void V0037_receivables(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.table(QStringLiteral("BILLING.tbParsReceivableOtherInfo"),
        QStringLiteral("IDNum TEXT NOT NULL, OtherInfo TEXT, UpdatedDate TEXT"), QStringLiteral("IDNum"));
}

} // namespace HospitalDb::SchemaSteps
