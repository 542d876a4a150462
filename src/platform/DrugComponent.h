#pragma once

#include <QString>

class SqlConnection;

// The supply and drug components of the charging windows: the supply pick list and the item
// catalogue with its prices. Both read the items kept at an inventory location.

struct DrugInventory
{
    double SellingPriceIn = 0; // unit selling price
    double SellingPriceOut = 0; // the price for admitted patients, where the catalogue keeps one
    double OnHand = 0;
};

// The item last found by SearchDrug.
struct DrugItem
{
    QString DrugCode;
    QString DrugName;
    bool Status = false; // true: the item is no longer in use
    DrugInventory Invent;
};

class DrugCatalogue
{
public:
    virtual ~DrugCatalogue() = default;
    // True when the item is kept at the location; Drug then describes it. False leaves Drug.
    bool SearchDrug(const QString &itemCode, const QString &location);
    DrugItem Drug;

protected:
    // Throws RadError when there is none.
    virtual const SqlConnection &catalogueConnection() const = 0;
};

class SupplyPickList
{
public:
    virtual ~SupplyPickList() = default;
    QString ListTitle;
    bool DrugsORCSR = false;
    // Shows the location's items matching the text and returns the chosen item's code; empty
    // text when the user closes the list without choosing. `activeOnly` leaves out the items
    // marked inactive, for a caller that refuses them.
    QString ShowList(
        const QString &criteria, bool showAlways, const QString &location, bool activeOnly = false);

protected:
    virtual const SqlConnection &listConnection() const = 0;
};
