#include "Procedures.h"

#include "LookupQueries.h"
#include "RadError.h"
#include "ReversedCharges.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QHash>
#include <QMap>
#include <QSet>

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

// "?, ?, ..." for `count` values of an IN list.
QString valueMarks(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

QVariantList numberValues(const QList<qint64> &numbers)
{
    QVariantList values;
    for (const qint64 n : numbers)
        values << n;
    return values;
}

// The request rows and their sections' rows are cancelled; a request cancelled already (or given
// twice) refuses them all, so that nothing is reversed twice. Answers each request's exam code, in
// the order given. The rows are cancelled and their exam codes and sections' tables (that of the
// request's department, else the first of its kind) read in one statement, and each section's rows
// in one more: on the server each statement is a round trip, whatever the number of lines. (The
// embedded engine reads the changed row in RETURNING by the table's name, not by an alias.)
QStringList cancelRequestRows(const SqlConnection &c, const QList<qint64> &numbers, const QVariant &reason)
{
    const Rows changed = c.query(
        QStringLiteral(
            "UPDATE RADIOLOGY.tbRadiologyRequests SET Status = 'C', CancelReason = COALESCE(?, CancelReason) "
            "WHERE RequestNum IN (%1) AND COALESCE(TRIM(Status), '') <> 'C' RETURNING RequestNum AS "
            "RequestNum, "
            "ItemID AS ItemID, CASE WHEN RequestKind = 'C' THEN CASE WHEN EXISTS (SELECT 1 FROM "
            "RADIOLOGY.tbRadiologyRevenues v WHERE v.RevenueID = TRIM(tbRadiologyRequests.DepartmentID)) "
            "THEN "
            "(SELECT v.RequestTableName FROM RADIOLOGY.tbRadiologyRevenues v WHERE v.RevenueID = "
            "TRIM(tbRadiologyRequests.DepartmentID) LIMIT 1) ELSE (SELECT v.RequestTableName FROM "
            "RADIOLOGY.tbRadiologyRevenues v WHERE v.Gtype = TRIM(tbRadiologyRequests.GType) ORDER BY "
            "v.RevenueID LIMIT 1) END END AS RequestTableName")
            .arg(valueMarks(numbers.size())),
        QVariantList { reason } + numberValues(numbers));
    QHash<qint64, QString> codes;
    QMap<QString, QVariantList> sections;
    for (int i = 0; i < changed.count(); ++i) {
        const qint64 number = changed.value(i, u"RequestNum").toLongLong();
        codes.insert(number, changed.text(i, u"ItemID"));
        const QString table = changed.text(i, u"RequestTableName");
        if (SqlConnection::isPlainIdentifier(table))
            sections[table] << number;
    }
    QStringList answer;
    QSet<qint64> seen;
    for (const qint64 number : numbers) {
        const auto code = codes.constFind(number);
        if (code == codes.constEnd() || seen.contains(number)) {
            const bool exists = !c.query(QStringLiteral("SELECT 1 FROM RADIOLOGY.tbRadiologyRequests WHERE "
                                                        "RequestNum = ?"),
                                      { number })
                                     .isEmpty();
            throw DbError(exists ? QStringLiteral("Request %1 is already cancelled.").arg(number)
                                 : QStringLiteral("Request %1 does not exist.").arg(number));
        }
        seen.insert(number);
        answer << *code;
    }
    for (auto section = sections.cbegin(); section != sections.cend(); ++section)
        c.execute(QStringLiteral("UPDATE RADIOLOGY.%1 SET Status = 'C' WHERE RequestNum IN (%2)")
                      .arg(section.key(), valueMarks(section.value().size())),
            section.value());
    return answer;
}

// The request numbers of a list joined by "|".
QList<qint64> requestNumbers(const QString &joined)
{
    QList<qint64> numbers;
    for (const QString &part : joined.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        numbers << requestNumber(part);
    if (numbers.isEmpty())
        throw DbError(QStringLiteral("No request number was given."));
    return numbers;
}

// Each request's own charge row (its exam code) reversed.
void reverseExamCharges(const SqlConnection &c, const QStringList &codes, const QString &idNum,
    const QString &slip, const QString &user)
{
    QList<ChargeToReverse> charges;
    for (const QString &code : codes)
        charges.append({ slip, idNum, code, { QStringLiteral("E") }, {}, user });
    reverseChargeRows(c, charges);
}

const QString RevocationInsert
    = QStringLiteral("INSERT INTO RADIOLOGY.tbRadioRevokeCharges (RevenueID, "
                     "RequestNum, UserID, Reason, RevokeDate) VALUES (?, ?, ?, ?, ?)");

// Gtype, request number, registration, code, amount, slip: a line paid at the cashier; the paid
// assessment line is no longer charged.
Rows cashCancellation(const SqlConnection &c, const QStringList &a)
{
    reverseExamCharges(c, cancelRequestRows(c, { requestNumber(a.at(1)) }, {}), a.at(2), a.at(5), QString());
    c.execute(QStringLiteral("UPDATE BILLING.tbCashAssessment SET ChargedDate = NULL "
                             "WHERE ORNumber = ? AND ItemID = ?"),
        { key(a.at(5)), key(a.at(3)) });
    return {};
}

// Gtype, request number, registration, code, amount, slip, user (, department): an exam of the
// department charged to an admission or an out-patient visit.
Rows examCancellation(const SqlConnection &c, const QStringList &a)
{
    reverseExamCharges(c, cancelRequestRows(c, { requestNumber(a.at(1)) }, {}), a.at(2), a.at(5), a.at(6));
    return {};
}

// Department, request number, user, reason.
Rows saveRevokeCharges(const SqlConnection &c, const QStringList &a)
{
    const qint64 number = requestNumber(a.at(1));
    c.execute(
        RevocationInsert, { key(a.at(0)), QString::number(number), key(a.at(2)), a.at(3), serverNowText(c) });
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET CancelReason = ? WHERE RequestNum = ?"),
        { a.at(3), number });
    return {};
}

// Kind ("C" a cashier's slip, "I" an admission, "O" an out-patient visit), Gtype, request numbers
// joined by "|", registration, slip, user, department, reason, form, audit text: every exam line of
// the department on one slip reversed at once, each as the procedure of its kind reverses one
// (spRadio_CashCancellation, spRadio_InCancellation2, spRadio_OutCancellation2), an admission's and
// a visit's lines with their revocation record and audit row as spRadio_SaveRevokeCharges and
// spBuild_LogUserUpdate write them. Seven statements, however many lines.
Rows examCancellations(const SqlConnection &c, const QStringList &a)
{
    const QString kind = key(a.at(0)).trimmed();
    const bool cash = kind == QLatin1String("C");
    if (!cash && kind != QLatin1String("I") && kind != QLatin1String("O"))
        throw DbError(QStringLiteral("'%1' is no kind of patient.").arg(kind));
    const QList<qint64> numbers = requestNumbers(a.at(2));
    const QString slip = a.at(4);
    const QStringList codes = cancelRequestRows(c, numbers, cash ? QVariant() : QVariant(a.at(7)));
    reverseExamCharges(c, codes, a.at(3), slip, cash ? QString() : a.at(5));
    if (cash) {
        QStringList items = codes;
        items.removeDuplicates();
        QVariantList values { key(slip) };
        for (const QString &item : std::as_const(items))
            values << key(item);
        c.execute(QStringLiteral("UPDATE BILLING.tbCashAssessment SET ChargedDate = NULL "
                                 "WHERE ORNumber = ? AND ItemID IN (%1)")
                      .arg(valueMarks(items.size())),
            values);
        return {};
    }
    const QString now = serverNowText(c);
    QVariantList revocations;
    QVariantList audits;
    for (const qint64 number : numbers) {
        revocations << key(a.at(6)) << QString::number(number) << key(a.at(5)) << a.at(7) << now;
        audits << key(a.at(5)) << a.at(8) << a.at(9) << now;
    }
    insertRows(c, RevocationInsert, revocations);
    insertRows(c, UserUpdateLogInsert, audits);
    return {};
}

// Department, request number: a fee's or a supply's request line.
Rows cancelRequestOnly(const SqlConnection &c, const QStringList &a)
{
    cancelRequestRows(c, { requestNumber(a.at(1)) }, {});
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
    add(QStringLiteral("RADIOLOGY..spRadio_ExamCancellations"), 10, examCancellations);
    add(QStringLiteral("RADIOLOGY..spRadio_CancelRequestOnly"), 2, cancelRequestOnly);
    add(QStringLiteral("RADIOLOGY.DBO.fn_LabCanCancelBilled"), 1, canCancelBilled,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_LoadChargeSlip"), 2, loadChargeSlip,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_VerifySlip"), 1, verifySlip, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
