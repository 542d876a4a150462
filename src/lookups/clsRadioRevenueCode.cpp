/*
 * Finds a revenue item by code and keeps its settings in the object's fields. Validate talks to
 * the user: it tries the text, counts the candidates, opens the search window and reads the picked
 * code again. FillUpProperty does a silent read through another procedure. Both end in fill().
 */
#include "clsRadioRevenueCode.h"

#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "Rows.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Windows.h"

namespace {

// "1", "Y", "T" and "TRUE" (any case) read as true; everything else, a null included, as false.
bool flag(const Rows &row, QStringView column)
{
    // The text is trimmed and upper-cased first, so " y " is true; "-1" counts as true as well.
    const QString value = row.text(0, column).trimmed().toUpper();
    return value == QLatin1String("1") || value == QLatin1String("Y") || value == QLatin1String("T")
        || value == QLatin1String("TRUE") || value == QLatin1String("-1");
}

// The procedure and its arguments for a mode and text; the all-sections form carries the
// logged-in employee's code.
QStringList call(const QString &mode, const QString &text)
{
    // The globals are read at each call, so the query follows the current revenue ID. With no user
    // logged in, the all-sections form passes an empty employee code.
    const Globals &g = G();
    if (g.gUnifiedSections)
        return { QStringLiteral("radiology..spRadio_SearchRevenueCodes_AllSecs"), g.gRevenueID, mode, text,
            g.gCurrentUser ? g.gCurrentUser->employeecode() : QString() };
    return { QStringLiteral("radiology..spRadio_SearchRevenueCodes"), g.gRevenueID, mode, text };
}

Rows run(const QStringList &query)
{
    return CurrentConnection().callProc(query.first(), query.mid(1));
}

} // namespace

bool clsRadioRevenueCode::Validate(const QString &criteria)
{
    QString text = criteria;
    text.replace(QLatin1Char('\''), QLatin1Char('`'));
    Rows found = run(call(QStringLiteral("1"), text));
    if (found.count() != 1) {
        // Mode "2" only counts, so the search window is not opened when it would have nothing to
        // offer.
        if (run(call(QStringLiteral("2"), text)).first(u"RecCount").toInt() <= 0) {
            Ui::MsgBox(QStringLiteral("Item does not exists."), Ui::Exclamation);
            return false;
        }
        const Windows::Outcome pick = Windows::showModal(QStringLiteral("frmSearch"),
            { { QStringLiteral("SearchCaption"), SearchCaption() }, { QStringLiteral("Criteria"), text },
                { QStringLiteral("Query"), call(QStringLiteral("0"), QStringLiteral("##")) } });
        // Closing the window without a pick fails without a message and leaves the fields
        // unchanged.
        if (!pick.Valid)
            return false;
        found = run(call(QStringLiteral("1"), pick.value(QStringLiteral("ResultCode")).toString()));
        // A code gone since the list was read is not found.
        if (found.isEmpty()) {
            Ui::MsgBox(QStringLiteral("Item does not exists."), Ui::Exclamation);
            return false;
        }
    }
    fill(found, true);
    return true;
}

void clsRadioRevenueCode::FillUpProperty(const QString &itemID)
{
    const Rows found = CurrentConnection().callProc(QStringLiteral("radiology..spCash_SearchRevenueCodes"),
        { G().gRevenueID, QStringLiteral("1"), itemID });
    // An unknown item changes no field and shows no message, so the earlier item's values remain.
    if (!found.isEmpty())
        fill(found, false);
}

void clsRadioRevenueCode::fill(const Rows &row, bool withInventoryCode)
{
    RevenueID = row.text(0, u"RevenueID");
    Revenue = row.text(0, u"Revenue");
    WithItems = row.text(0, u"WithItems");
    AccountCode = row.text(0, u"AccountCode");
    GroupCode = row.text(0, u"GroupCode");
    SearchInventory = flag(row, u"SearchInventory");
    LocationID = row.text(0, u"LocationID");
    CashCommunication = flag(row, u"CashCommunication");
    // FillUpProperty passes false, so InventoryCode then keeps its value from the last Validate.
    if (withInventoryCode)
        InventoryCode = row.text(0, u"InvCode");
}

clsRadioRevenueCode &SharedRevenueCode()
{
    // One object for all callers, created on first use; each fill replaces what the others read.
    static clsRadioRevenueCode shared;
    return shared;
}
