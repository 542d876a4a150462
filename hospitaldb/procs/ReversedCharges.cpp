/*
 * Reverses charges by inserting negated copies that point back to the original rows.
 * reverseChargeRows reads the open rows of a slip once, lets rowFor pick one for each charge, and
 * hands the new values to insertRows, which also serves other multi-row inserts. A row counts as
 * reversed as soon as another row names it in ReversalOf; the original is not changed.
 */
#include "ReversedCharges.h"

#include "Procedures.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QSet>

#include <cmath>

namespace HospitalDb::Procs {

namespace {

// Rows a statement inserts at most: their values stay far below either engine's limit of values a
// statement takes.
constexpr qsizetype RowsAStatement = 200;

// The columns stand in the order in which reverseChargeRows lists its values, and the text ends
// with the group of marks that insertRows repeats.
const QString ChargeReversalInsert = QStringLiteral(
    "INSERT INTO BILLING.tbBillCharges (PatientType, ChargeKind, RefNum, IdNum, HospNum, RevenueID, ItemID, "
    "DoctorID, Quantity, Amount, AccountNum, UserID, TransDate, ReversalOf) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?)");

// The row a charge reverses among the slip's rows not reversed yet: the first of its item of the
// amount asked for, else the first of its item; -1 when none is left.
int rowFor(const Rows &rows, const QSet<int> &taken, const ChargeToReverse &charge)
{
    const QString item = key(charge.itemId);
    const QString amount = charge.amount.trimmed();
    int first = -1;
    for (int i = 0; i < rows.count(); ++i) {
        if (taken.contains(i) || key(rows.text(i, u"ItemID")) != item)
            continue;
        // Amounts less than half a cent apart count as equal, so rounding in a double does not
        // hide a match.
        if (amount.isEmpty() || std::abs(rows.value(i, u"Amount").toDouble() - amount.toDouble()) < 0.005)
            return i;
        // Kept as the fallback while the loop goes on looking for a row of the right amount.
        if (first < 0)
            first = i;
    }
    return first;
}

} // namespace

void insertRows(const SqlConnection &c, const QString &insertOne, const QVariantList &values)
{
    // The marks give the number of values in a row, so the statement needs at least one, and
    // `values` must hold whole rows. With 14 marks, 450 rows go out as statements of 200, 200 and
    // 50; empty `values` runs none.
    const qsizetype perRow = insertOne.count(QLatin1Char('?'));
    const QString row = insertOne.mid(insertOne.lastIndexOf(QLatin1Char('(')));
    for (qsizetype from = 0; from < values.size(); from += perRow * RowsAStatement) {
        const QVariantList part = values.mid(from, perRow * RowsAStatement);
        QString sql = insertOne;
        // Starts at 1 because insertOne already holds the marks of the first row.
        for (qsizetype i = 1; i < part.size() / perRow; ++i)
            sql += QStringLiteral(", ") + row;
        c.execute(sql, part);
    }
}

void reverseChargeRow(const SqlConnection &c, const ChargeToReverse &charge)
{
    reverseChargeRows(c, { charge });
}

void reverseChargeRows(const SqlConnection &c, const QList<ChargeToReverse> &charges)
{
    if (charges.isEmpty())
        return;
    const ChargeToReverse &slip = charges.first();
    const QString first = slip.kinds.value(0);
    // A single kind is bound twice, so the two marks of the IN list are always filled.
    const QString second = slip.kinds.value(1, first);
    QStringList items;
    for (const ChargeToReverse &charge : charges)
        items << key(charge.itemId);
    // Repeated items need only one mark in the query; `charges` itself keeps the repeats, and each
    // of them takes a row of its own.
    items.removeDuplicates();
    QVariantList binds { key(slip.slip), key(slip.idNum), first, second };
    for (const QString &item : std::as_const(items))
        binds << item;
    const Rows rows = c.query(
        QStringLiteral("SELECT b.ChargeID, b.PatientType, b.ChargeKind, b.HospNum, b.RevenueID, b.ItemID, "
                       "b.DoctorID, b.Quantity, b.Amount, b.AccountNum FROM BILLING.tbBillCharges b "
                       "WHERE b.RefNum = ? AND b.IdNum = ? AND b.ChargeKind IN (?, ?) AND b.ItemID IN (%1) "
                       "AND b.Amount > 0 AND b.ReversalOf IS NULL AND NOT EXISTS (SELECT 1 FROM "
                       "BILLING.tbBillCharges x WHERE x.ReversalOf = b.ChargeID) ORDER BY b.ChargeID")
            .arg(QStringList(items.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        binds);
    // Every charge gets its row before anything is written, so a charge with none left throws with
    // no insert done. Two charges of one item with open rows 0 and 1 take 0, then 1.
    QSet<int> taken;
    QList<int> reversed;
    for (const ChargeToReverse &charge : charges) {
        const int row = rowFor(rows, taken, charge);
        if (row < 0)
            throw DbError(QStringLiteral("No charge of %1 on slip %2 is left to reverse.")
                              .arg(key(charge.itemId), key(charge.slip)));
        taken.insert(row);
        reversed << row;
    }
    const QString now = serverNowText(c);
    QVariantList values;
    // A quantity of 2 and an amount of 1500 become -2 and -1500. The last value, the original's
    // ChargeID, is what makes the query above pass over that row next time.
    for (const int i : std::as_const(reversed))
        values << rows.value(i, u"PatientType") << rows.value(i, u"ChargeKind") << key(slip.slip)
               << key(slip.idNum) << rows.value(i, u"HospNum") << rows.value(i, u"RevenueID")
               << rows.value(i, u"ItemID") << rows.value(i, u"DoctorID")
               << -rows.value(i, u"Quantity").toDouble() << -rows.value(i, u"Amount").toDouble()
               << rows.value(i, u"AccountNum") << key(slip.user) << now << rows.value(i, u"ChargeID");
    insertRows(c, ChargeReversalInsert, values);
}

} // namespace HospitalDb::Procs
