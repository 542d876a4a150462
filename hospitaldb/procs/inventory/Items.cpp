#include "MasterSearch.h"
#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// The supplies, medicines and films kept at an inventory location, for the supply lines of the
// charging windows.
namespace HospitalDb::Procs {
namespace {

// One item at one location: code, name, selling price and what is on hand.
Rows searchItem(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT ItemID, ItemName, SellingPrice, OnHand, IsFilm, SellingPriceOut, Inactive "
                       "FROM INVENTORY.tbInvMaster "
                       "WHERE LocationID = ? AND ItemID = ?"),
        { key(args.at(1)).trimmed(), key(args.at(0)).trimmed() });
}

// The pick list of a location's items matching the text: name, then code. A third argument "1"
// leaves out the items marked inactive.
Rows listItems(const SqlConnection &c, const QStringList &args)
{
    const bool activeOnly = args.value(2).trimmed() == QLatin1String("1");
    const MasterList items { QStringLiteral("INVENTORY.tbInvMaster"), QStringLiteral("ItemID"),
        QStringLiteral("ItemName"),
        QStringLiteral("ItemName AS Item, ItemID AS Code, SellingPrice AS Price, OnHand"),
        QStringLiteral("Item, Code, Price, OnHand"),
        activeOnly ? QStringLiteral("LocationID = ? AND COALESCE(Inactive, '0') <> '1'")
                   : QStringLiteral("LocationID = ?"),
        { key(args.at(0)).trimmed() } };
    return matchingRows(c, items, args.at(1), QStringLiteral("Item, Code"));
}

} // namespace

PROCEDURE_GROUP(inventory, Items)
{
    add(QStringLiteral("Inventory..spInv_SearchItem"), 2, searchItem, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Inventory..spInv_ListItems"), 3, listItems, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
