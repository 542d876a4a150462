/*
 * Builds the argument lists of stock-card lines and hands them to the drug component's
 * AppendStockCard. The values have no names, only positions: line() fills the first 18, and each
 * posting method adds its own after them. Each posting takes its time from the server's clock.
 */
#include "StockCard.h"

#include "Components.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "RadError.h"
#include "ServerDate.h"
#include "SharedFunctions.h"

#include <QVariantList>

namespace {
// The time is sent as text and cut to the minute: 14:07:59 on 5 March 2024 becomes "03/05/2024
// 14:07".
const QString StockCardTime = QStringLiteral("MM/dd/yyyy HH:mm");

// Turns a missing component into a RadError, so the posting methods can use the reference without
// a null check.
DrugSearch &drug()
{
    if (!G().gDrugSearch)
        throw RadError(QStringLiteral("The drug component is not loaded."));
    return *G().gDrugSearch;
}

QString loggedInEmployee()
{
    return G().gCurrentUser ? G().gCurrentUser->employeecode() : QString();
}

// Positions 1 to 18, common to every stock-card line.
QVariantList line(const QString &hospNum, const QString &idNum, const QString &itemID, const QDateTime &when,
    const QString &refNum, double quantity, double amount, const QString &employee,
    const QString &requestedBy, const QString &locationID, const QString &roomID,
    const QString &inventoryCode, const QString &revenueMark)
{
    // Quantity is position 6, amount 8 and employee 9, and the inventory code fills both 16 and
    // 17. The zeros at 7 and 15 and the blank at 13 hold places: dropping one would shift every
    // value after it.
    return { hospNum, idNum, itemID, when.toString(StockCardTime), refNum, quantity, qint16(0), amount,
        employee, QStringLiteral("PRN"), requestedBy, locationID, QString(), roomID, qint16(0), inventoryCode,
        inventoryCode, revenueMark };
}
} // namespace

namespace ModFunc {

QString ActingEmployeeCode()
{
    return G().gLoginIDRequired ? G().gVerifiedEmployeeCode : loggedInEmployee();
}

void PostStockCard(const QString &inventoryCode, const QString &hospNum, const QString &idNum,
    const QString &itemID, const QString &chargeSlip, double quantity, double amount,
    const QString &requestedBy, const QString &locationID, const QString &roomID)
{
    QVariantList arguments = line(hospNum, idNum, itemID, StoredProcs::GetServerDate(), chargeSlip, quantity,
        amount, ActingEmployeeCode(), requestedBy, locationID, roomID, inventoryCode, QString());
    // Three unset values fill positions 19 to 21, so that "O" lands at 22.
    arguments << QVariant() << QVariant() << QVariant() << QStringLiteral("O");
    drug().AppendStockCard(arguments);
}

void ReverseStockCard(const QString &inventoryCode, const QString &hospNum, const QString &idNum,
    const QString &itemID, const QString &chargeSlip, double quantity, double amount,
    const QString &requestedBy, const QString &locationID, const QString &roomID, const QString &remarks,
    double returnFlag)
{
    // The employee is the logged-in user even when gLoginIDRequired is set, unlike in
    // PostStockCard, and "*" takes position 18.
    QVariantList arguments = line(hospNum, idNum, itemID, StoredProcs::GetServerDate(), chargeSlip, quantity,
        amount, loggedInEmployee(), requestedBy, locationID, roomID, inventoryCode, QStringLiteral("*"));
    arguments << QVariant() << QVariant() << QVariant() << remarks;
    // The list holds 22 values here, so eight unset ones are added and the return flag becomes
    // position 31.
    while (arguments.size() < 30)
        arguments << QVariant();
    arguments << QString::number(returnFlag);
    drug().AppendStockCard(arguments);
}

} // namespace ModFunc

void clsFunction::Save_StockPharmaCSRItem(const QString &strHospnum, const QString &strIdNum,
    const QString &strItemID, const QString &strRefNum, double dblQuantity, double dblAmount,
    const QString &strRequestedByID, const QString &strLocationID, const QString &strRoomID,
    const QString &strRequestnum, const QString &strHRevenueID) const
{
    // The inventory code is fixed at "CS", and position 18 carries the revenue code.
    QVariantList arguments = line(strHospnum, strIdNum, strItemID, StoredProcs::GetServerDate(), strRefNum,
        dblQuantity, dblAmount, ModFunc::ActingEmployeeCode(), strRequestedByID, strLocationID, strRoomID,
        QStringLiteral("CS"), strHRevenueID);
    // The request number must land at position 21, the last one of this line.
    arguments << QVariant() << QVariant() << strRequestnum;
    drug().AppendStockCard(arguments);
}
