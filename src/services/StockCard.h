#pragma once

#include <QString>

// Stock-card lines of the films, supplies and medicines a request uses, posted through the drug
// component. Errors of the component reach the caller.
namespace ModFunc {
// Posts the line at the server's time, by the acting employee (the authorising administrator
// when the department asks for a log-in on saves).
void PostStockCard(const QString &inventoryCode, const QString &hospNum, const QString &idNum,
    const QString &itemID, const QString &chargeSlip, double quantity, double amount,
    const QString &requestedBy, const QString &locationID, const QString &roomID);
// Posts a reversing line at the workstation's time, by the logged-in user. The caller negates
// quantity and amount.
void ReverseStockCard(const QString &inventoryCode, const QString &hospNum, const QString &idNum,
    const QString &itemID, const QString &chargeSlip, double quantity, double amount,
    const QString &requestedBy, const QString &locationID, const QString &roomID, const QString &remarks,
    double returnFlag);
// The employee whose code a posting carries.
QString ActingEmployeeCode();
} // namespace ModFunc
