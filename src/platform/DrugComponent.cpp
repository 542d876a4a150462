/*
 * Looks up one drug through a stored procedure and lets the user pick a supply in a modal search
 * window. Both base classes get their connection from a virtual method, which the components at
 * the end answer with the pointer they were given, or with a RadError when there is none.
 */
#include "DrugComponent.h"

#include "Components.h"
#include "RadError.h"
#include "Rows.h"
#include "SqlConnection.h"
#include "Windows.h"

bool DrugCatalogue::SearchDrug(const QString &itemCode, const QString &location)
{
    const Rows item = catalogueConnection().callProc(
        QStringLiteral("Inventory..spInv_SearchItem"), { itemCode, location });
    if (item.isEmpty())
        return false;
    // Reached only when a row came back; after a failed search Drug still holds the previous item.
    Drug.DrugCode = item.text(0, u"ItemID");
    Drug.DrugName = item.text(0, u"ItemName");
    Drug.Invent.SellingPriceIn = item.text(0, u"SellingPrice").toDouble();
    Drug.Invent.OnHand = item.text(0, u"OnHand").toDouble();
    // Without the column, or with a null in it, the outpatient price falls back to SellingPriceIn,
    // so this must follow that assignment.
    Drug.Invent.SellingPriceOut = item.hasColumn(u"SellingPriceOut") && !item.isNull(0, u"SellingPriceOut")
        ? item.text(0, u"SellingPriceOut").toDouble()
        : Drug.Invent.SellingPriceIn;
    Drug.Status = item.hasColumn(u"Inactive") && item.text(0, u"Inactive") == QLatin1String("1");
    return true;
}

QString SupplyPickList::ShowList(const QString &criteria, bool, const QString &location, bool activeOnly)
{
    // The list reads through the connection the component was given.
    (void)listConnection();
    // The connection call above matters for its throw: a ListDrugs without a connection fails
    // before the window opens.
    const Windows::Outcome pick = Windows::showModal(QStringLiteral("frmSearch"),
        { { QStringLiteral("SearchCaption"), ListTitle }, { QStringLiteral("Criteria"), criteria },
            { QStringLiteral("Query"),
                QStringList { QStringLiteral("Inventory..spInv_ListItems"), location, QStringLiteral("##"),
                    activeOnly ? QStringLiteral("1") : QString() } } });
    // Empty text means nothing was picked.
    return pick.Valid ? pick.value(QStringLiteral("ResultCode")).toString() : QString();
}

const SqlConnection &DrugSearch::catalogueConnection() const
{
    if (!m_connection)
        throw RadError(QStringLiteral("The drug component has no connection."), progId());
    return *m_connection;
}

const SqlConnection &ListDrugs::listConnection() const
{
    if (!m_connection)
        throw RadError(QStringLiteral("The supply list has no connection."), progId());
    return *m_connection;
}
