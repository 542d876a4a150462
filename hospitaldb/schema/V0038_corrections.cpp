#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// What corrections of charges keep: the revocation record of each cancelled request, and on a
// reversing charge or fund payment the row it reverses, so that no row is reversed twice.
void V0038_corrections(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.table(QStringLiteral("RADIOLOGY.tbRadioRevokeCharges"),
        QStringLiteral("RevokeID AUTOID, RevenueID TEXT, RequestNum TEXT, UserID TEXT, Reason TEXT, "
                       "RevokeDate TEXT"),
        {}, { QStringLiteral("RequestNum") });
    w.addColumn(QStringLiteral("BILLING.tbBillCharges"), QStringLiteral("ReversalOf INTEGER"));
    w.addColumn(QStringLiteral("BILLING.tbPDAFPayment"), QStringLiteral("ReversalOf INTEGER"));
    w.index(QStringLiteral("BILLING.tbBillCharges"), QStringLiteral("ReversalOf"));
}

} // namespace HospitalDb::SchemaSteps
