#include "Procedures.h"

#include "LookupQueries.h"
#include "RadError.h"
#include "ReversedCharges.h"
#include "Shared.h"
#include "SqlConnection.h"

// The corrections of a charge slip: the lines of a request or slip as the cancellation and the credit
// memo list them, the reversal of each kind of charged line, the revocation record, the test
// whether a billed patient's request may still be cancelled, and the slip verification.
namespace HospitalDb::Procs {
namespace CancellationProcs {

qint64 requestNumber(const QString &text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is no request number.").arg(text.trimmed()));
    return number;
}

// The lines not yet cancelled, with the stock location and inventory type a supply was issued
// from.
QString lineQuery(const QString &where)
{
    const QString alias = QStringLiteral("r.");
    return QStringLiteral(
        "SELECT r.ItemID AS Code, COALESCE(%2, r.ItemID) AS Description, r.Amount, "
        "COALESCE(r.DepartmentID, r.RevenueID) AS RevenueID, r.RequestNum AS Requestnum, "
        "%3 AS LocationID, "
        "%4 AS InventoryCode, r.Quantity "
        "FROM RADIOLOGY.tbRadiologyRequests r WHERE %1 AND COALESCE(TRIM(r.Status), '') <> 'C' "
        "ORDER BY r.RequestNum")
        .arg(where, requestLineNameSql(alias), supplyStockCardSql(alias, QStringLiteral("LocationID")),
            supplyStockCardSql(alias, QStringLiteral("InventoryCode")));
}

// Gtype, charge slip: every line of the slip.
Rows loadRequestByRefNum(const SqlConnection &c, const QStringList &a)
{
    return c.query(lineQuery(QStringLiteral("r.RefNum = ?")), { key(a.at(1)) });
}

// Gtype, request numbers joined by "|": those lines.
Rows loadRequestByItem(const SqlConnection &c, const QStringList &a)
{
    QVariantList numbers;
    QStringList marks;
    for (const QString &part : a.at(1).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = part.trimmed().toLongLong(&ok);
        if (ok) {
            numbers << n;
            marks << QStringLiteral("?");
        }
    }
    if (numbers.isEmpty())
        return {};
    return c.query(lineQuery(QStringLiteral("r.RequestNum IN (%1)").arg(marks.join(u','))), numbers);
}

// The request row and its section's row are cancelled; a request cancelled already refuses the
// statement, so that nothing is reversed twice. Answers the request's exam code. The exam code and
// the section's table (that of the request's department, else the first of its kind) are one read:
// each line of a slip is a round trip fewer on the server.
QString cancelRequestRow(const SqlConnection &c, const QString &request)
{
    const qint64 number = requestNumber(request);
    const int changed
        = c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET Status = 'C' "
                                   "WHERE RequestNum = ? AND COALESCE(TRIM(Status), '') <> 'C'"),
            { number });
    if (changed == 0) {
        const bool exists
            = !c.query(QStringLiteral("SELECT 1 FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
                    { number })
                   .isEmpty();
        throw DbError(exists ? QStringLiteral("Request %1 is already cancelled.").arg(number)
                             : QStringLiteral("Request %1 does not exist.").arg(number));
    }
    const Rows row = c.query(
        QStringLiteral(
            "SELECT r.ItemID, CASE WHEN r.RequestKind = 'C' THEN CASE WHEN EXISTS (SELECT 1 FROM "
            "RADIOLOGY.tbRadiologyRevenues v WHERE v.RevenueID = TRIM(r.DepartmentID)) THEN (SELECT "
            "v.RequestTableName FROM RADIOLOGY.tbRadiologyRevenues v WHERE v.RevenueID = "
            "TRIM(r.DepartmentID) "
            "LIMIT 1) ELSE (SELECT v.RequestTableName FROM RADIOLOGY.tbRadiologyRevenues v WHERE v.Gtype = "
            "TRIM(r.GType) ORDER BY v.RevenueID LIMIT 1) END END AS RequestTableName "
            "FROM RADIOLOGY.tbRadiologyRequests r WHERE r.RequestNum = ?"),
        { number });
    const QString name = row.first(u"RequestTableName");
    if (SqlConnection::isPlainIdentifier(name))
        c.execute(QStringLiteral("UPDATE RADIOLOGY.%1 SET Status = 'C' WHERE RequestNum = ?").arg(name),
            { number });
    return row.first(u"ItemID");
}

// The request's own charge row (its exam `code`), reversed.
void reverseExamCharge(const SqlConnection &c, const QString &code, const QString &idNum, const QString &slip,
    const QString &user)
{
    reverseChargeRow(c, { slip, idNum, code, { QStringLiteral("E") }, {}, user });
}

// Gtype, request number, registration, code, amount, slip: a line paid at the cashier; the paid
// assessment line is no longer charged.
Rows cashCancellation(const SqlConnection &c, const QStringList &a)
{
    reverseExamCharge(c, cancelRequestRow(c, a.at(1)), a.at(2), a.at(5), QString());
    c.execute(QStringLiteral("UPDATE BILLING.tbCashAssessment SET ChargedDate = NULL "
                             "WHERE ORNumber = ? AND ItemID = ?"),
        { key(a.at(5)), key(a.at(3)) });
    return {};
}

// Gtype, request number, registration, code, amount, slip, user (, department): an exam of the
// department charged to an admission or an out-patient visit.
Rows examCancellation(const SqlConnection &c, const QStringList &a)
{
    reverseExamCharge(c, cancelRequestRow(c, a.at(1)), a.at(2), a.at(5), a.at(6));
    return {};
}

// Department, request number, user, reason.
Rows saveRevokeCharges(const SqlConnection &c, const QStringList &a)
{
    const qint64 number = requestNumber(a.at(1));
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioRevokeCharges (RevenueID, RequestNum, UserID, "
                             "Reason, RevokeDate) VALUES (?, ?, ?, ?, ?)"),
        { key(a.at(0)), QString::number(number), key(a.at(2)), a.at(3), serverNowText(c) });
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET CancelReason = ? WHERE RequestNum = ?"),
        { a.at(3), number });
    return {};
}

// Department, request number: a fee's or a supply's request line.
Rows cancelRequestOnly(const SqlConnection &c, const QStringList &a)
{
    cancelRequestRow(c, a.at(1));
    return {};
}

// Registration: "Y" when a billed visit's request may still be cancelled, which an admission's
// may (its bill is corrected before discharge) and an out-patient visit's may not.
Rows canCancelBilled(const SqlConnection &c, const QStringList &a)
{
    const bool admission = !c.query(QStringLiteral("SELECT 1 FROM PATIENT_DATA.tbPatient WHERE IDNum = ?"),
                                 { key(a.at(0)).trimmed() })
                                .isEmpty();
    return oneValue(QStringLiteral("CancelBilled"), admission ? QStringLiteral("Y") : QStringLiteral("N"));
}

// Department, charge slip: the slip's lines for a credit memo, the request number first, each
// named as the charge windows name it.
Rows loadChargeSlip(const SqlConnection &c, const QStringList &a)
{
    const QString alias = QStringLiteral("r.");
    return c.query(
        QStringLiteral(
            "SELECT r.RequestNum AS Requestnum, r.ItemID AS Code, COALESCE(%1, r.ItemID) AS Description, "
            "r.Quantity, r.Amount, COALESCE(r.DepartmentID, r.RevenueID) AS RevenueID, %2 AS LocationID, "
            "%3 AS InventoryCode, r.Status "
            "FROM RADIOLOGY.tbRadiologyRequests r WHERE r.RevenueID = ? AND r.RefNum = ? ORDER BY "
            "r.RequestNum")
            .arg(requestLineNameSql(alias), supplyStockCardSql(alias, QStringLiteral("LocationID")),
                supplyStockCardSql(alias, QStringLiteral("InventoryCode"))),
        { key(a.at(0)), key(a.at(1)) });
}

// Charge slip: what the database holds for it, every department's lines, each by its name.
Rows verifySlip(const SqlConnection &c, const QStringList &a)
{
    return c.query(
        QStringLiteral("SELECT r.RevenueID AS Dept, r.ItemID AS Code, COALESCE(%1, r.ItemID) AS Description, "
                       "r.Quantity, r.Amount, r.Status, r.HospNum, r.IdNum, r.TransDate, r.RequestNum "
                       "FROM RADIOLOGY.tbRadiologyRequests r WHERE r.RefNum = ? ORDER BY r.RequestNum")
            .arg(requestLineNameSql(QStringLiteral("r."))),
        { a.at(0) });
}

} // namespace CancellationProcs

PROCEDURE_GROUP(radiology, Cancellation)
{
    using namespace CancellationProcs;
    add(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_ByRefNum"), 2, loadRequestByRefNum,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Byitem"), 2, loadRequestByItem,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_CashCancellation"), 6, cashCancellation);
    add(QStringLiteral("RADIOLOGY..spRadio_InCancellation2"), 8, examCancellation);
    add(QStringLiteral("RADIOLOGY..spRadio_OutCancellation2"), 8, examCancellation);
    add(QStringLiteral("Radiology..spRadio_SaveRevokeCharges"), 4, saveRevokeCharges);
    add(QStringLiteral("RADIOLOGY..spRadio_CancelRequestOnly"), 2, cancelRequestOnly);
    add(QStringLiteral("RADIOLOGY.DBO.fn_LabCanCancelBilled"), 1, canCancelBilled,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_LoadChargeSlip"), 2, loadChargeSlip,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_VerifySlip"), 1, verifySlip, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
