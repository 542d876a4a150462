#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// The receivable row a late charge leaves on the registration.
namespace HospitalDb::Procs {
namespace {

// (registration, "0"): the registration's receivable row, marked as carrying late charges.
Rows updateReceivableOtherInfo(const SqlConnection &c, const QStringList &args)
{
    const QString idNum = key(args.at(0)).trimmed();
    const QString now = serverNowText(c);
    c.execute(QStringLiteral("DELETE FROM BILLING.tbParsReceivableOtherInfo WHERE IDNum = ?"), { idNum });
    c.execute(QStringLiteral("INSERT INTO BILLING.tbParsReceivableOtherInfo (IDNum, OtherInfo, UpdatedDate) "
                             "VALUES (?, ?, ?)"),
        { idNum, key(args.at(1)), now });
    return {};
}

} // namespace

PROCEDURE_GROUP(billing, Receivables)
{
    add(QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo"), 2, updateReceivableOtherInfo);
}

} // namespace HospitalDb::Procs
