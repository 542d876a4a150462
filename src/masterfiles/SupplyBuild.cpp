/*
 * Reads and replaces the supplies kept with an exam through one stored procedure, whose first
 * argument selects the action: "0" reads, "2" removes, "1" adds. save runs the list built by
 * saveCalls in order, so the removal precedes the additions.
 */
#include "SupplyBuild.h"

#include "Rows.h"
#include "SqlConnection.h"
#include "Vb.h"

namespace SupplyBuild {

const QString Procedure = QStringLiteral("Radiology..Radio_SaveBuildSupplies");

QList<Supply> load(const SqlConnection &c, const QString &revenueId, const QString &itemId)
{
    const Rows rows = c.callProc(Procedure, { QStringLiteral("0"), revenueId, itemId });
    QList<Supply> supplies;
    for (int i = 0; i < rows.count(); ++i) {
        supplies.append({ rows.text(i, u"RevenueID"), rows.text(i, u"ItemID"), rows.text(i, u"ItemDesc"),
            rows.text(i, u"Quantity"), rows.text(i, u"Location"), rows.text(i, u"InventoryCode") });
    }
    return supplies;
}

QList<QStringList> saveCalls(const QString &revenueId, const QString &itemId, const QList<Supply> &rows)
{
    QList<QStringList> calls { { QStringLiteral("2"), revenueId, itemId } };
    for (const Supply &s : rows) {
        if (s.code.isEmpty() || s.location.isEmpty())
            continue;
        calls.append({ QStringLiteral("1"), revenueId, itemId, s.revenueId, s.code, s.description,
            QString::number(Vb::CInt(s.quantity)), s.location, s.inventoryCode });
    }
    return calls;
}

// The whole list is built before the first call runs, so a quantity that cannot be converted
// throws before the stored supplies are removed.
void save(const SqlConnection &c, const QString &revenueId, const QString &itemId, const QList<Supply> &rows)
{
    for (const QStringList &call : saveCalls(revenueId, itemId, rows))
        c.callProc(Procedure, call);
}

} // namespace SupplyBuild
