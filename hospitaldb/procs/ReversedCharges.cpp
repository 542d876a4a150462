#include "ReversedCharges.h"

#include "Procedures.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

namespace HospitalDb::Procs {

void reverseChargeRow(const SqlConnection &c, const ChargeToReverse &charge)
{
    const QString first = charge.kinds.value(0);
    const QString second = charge.kinds.value(1, first);
    const QString amount = charge.amount.trimmed();
    const Rows rows = c.query(
        QStringLiteral("SELECT b.ChargeID, b.PatientType, b.ChargeKind, b.HospNum, b.RevenueID, b.DoctorID, "
                       "b.Quantity, b.Amount, b.AccountNum FROM BILLING.tbBillCharges b "
                       "WHERE b.RefNum = ? AND b.IdNum = ? AND b.ItemID = ? AND b.ChargeKind IN (?, ?) "
                       "AND b.Amount > 0 AND b.ReversalOf IS NULL AND NOT EXISTS (SELECT 1 FROM "
                       "BILLING.tbBillCharges x WHERE x.ReversalOf = b.ChargeID) "
                       "ORDER BY CASE WHEN b.Amount = ? THEN 0 ELSE 1 END, b.ChargeID LIMIT 1"),
        { key(charge.slip), key(charge.idNum), key(charge.itemId), first, second,
            amount.isEmpty() ? QVariant(-1.0) : QVariant(amount.toDouble()) });
    if (rows.isEmpty())
        throw DbError(QStringLiteral("No charge of %1 on slip %2 is left to reverse.")
                          .arg(key(charge.itemId), key(charge.slip)));
    c.execute(QStringLiteral("INSERT INTO BILLING.tbBillCharges (PatientType, ChargeKind, RefNum, IdNum, "
                             "HospNum, RevenueID, ItemID, DoctorID, Quantity, Amount, AccountNum, UserID, "
                             "TransDate, ReversalOf) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { rows.value(0, u"PatientType"), rows.value(0, u"ChargeKind"), key(charge.slip), key(charge.idNum),
            rows.value(0, u"HospNum"), rows.value(0, u"RevenueID"), key(charge.itemId),
            rows.value(0, u"DoctorID"), -rows.value(0, u"Quantity").toDouble(),
            -rows.value(0, u"Amount").toDouble(), rows.value(0, u"AccountNum"), key(charge.user),
            serverNowText(c), rows.value(0, u"ChargeID") });
}

} // namespace HospitalDb::Procs
