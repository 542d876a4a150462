#pragma once

#include <QString>

class Rows;

// A charge department (revenue code) from what the user typed in the department cell of a
// charge line. A text that names exactly one code is taken at once; one that matches several
// opens the "Revenue Codes" pick list; one that matches none says "Item does not exists.".
// The properties keep the last code found: a look-up that fails or is cancelled leaves them.
class clsRadioRevenueCode
{
public:
    bool Validate(const QString &criteria);
    // The code by its code alone, from the cash windows' procedure (InventoryCode is not read).
    void FillUpProperty(const QString &itemID);

    QString RevenueID;
    QString Revenue;
    QString WithItems;
    QString AccountCode;
    QString GroupCode;
    bool SearchInventory = false;
    QString LocationID;
    bool CashCommunication = false;
    QString InventoryCode;

    // The caption of its pick list.
    static QString SearchCaption() { return QStringLiteral("Revenue Codes"); }

private:
    void fill(const Rows &row, bool withInventoryCode);
};

// The shared instance, created on first use.
clsRadioRevenueCode &SharedRevenueCode();
