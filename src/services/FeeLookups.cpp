/*
 * Reads single amounts and flags of exam items from the price-list table, or from the database's
 * own special-HMO function and procedure. The fee getters have RateColumn turn a fee kind and a
 * rate class into a column name, then priceListColumn reads that column for the current department
 * and rounds it. The flag and count look-ups take the department from their caller instead, so
 * they do not depend on G().gRevenueID.
 */
#include "FeeLookups.h"

#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"

namespace {
// Four decimal places, as the price list keeps amounts.
double fixedPoint(const QString &text)
{
    // Rounds to the nearest ten-thousandth: "12.34567" becomes 123456.7, then 123457, then
    // 12.3457. Text that is not a number, empty text included, gives 0.
    return qRound64(text.toDouble() * 10000) / 10000.0;
}

// The column name is put into the SQL text because a placeholder can bind a value but not a name.
// Callers pass names built by RateColumn.
double priceListColumn(const QString &itemID, const QString &column)
{
    return fixedPoint(CurrentConnection()
                          .query(QStringLiteral("SELECT %1 AS Amount FROM RADIOLOGY.tbBillExamListing "
                                                "WHERE ItemID = ? AND RevenueID = ?")
                                     .arg(column),
                              { itemID, G().gRevenueID })
                          .first(u"Amount"));
}

QString itemFlag(const QString &column, const QString &revenueID, const QString &itemID)
{
    return CurrentConnection()
        .query(QStringLiteral("SELECT COALESCE(%1, '0') AS Flag FROM RADIOLOGY.tbBillExamListing "
                              "WHERE RevenueID = ? AND ItemID = ?")
                   .arg(column),
            { revenueID, itemID })
        .first(u"Flag");
}
} // namespace

namespace ModFunc {

QString RateColumn(const QString &prefix, const QString &rateClass, char last)
{
    // The class must be one capital letter up to `last`: with 'E', "C" gives ProfFeeC, while "F",
    // "c" and empty text give ProfFeeA.
    const bool listed = rateClass.size() == 1 && rateClass.at(0) >= QLatin1Char('A')
        && rateClass.at(0) <= QLatin1Char(last);
    return prefix + (listed ? rateClass : QStringLiteral("A"));
}

double GetReaderFee(const QString &itemID, const QString &rateClass, bool hmo, bool)
{
    return priceListColumn(itemID,
        RateColumn(hmo ? QStringLiteral("HMOReaderFee") : QStringLiteral("ReaderFee"), rateClass, 'G'));
}

double GetProfFee(const QString &itemID, const QString &rateClass)
{
    return priceListColumn(itemID, RateColumn(QStringLiteral("ProfFee"), rateClass, 'E'));
}

double GetHMORate(const QString &itemID, const QString &rateClass)
{
    return priceListColumn(itemID, RateColumn(QStringLiteral("HMORate"), rateClass, 'G'));
}

} // namespace ModFunc

namespace StoredProcs {

QString IsSpecialHMO(const QString &idNum)
{
    return CurrentConnection()
        .callFunction(QStringLiteral("Radiology.dbo.fn_Radio_CheckIfSpecialHMO"), { idNum.trimmed() })
        .toString();
}

double GetSpecialHMORate(const QString &itemID, const QString &specialHMO)
{
    // The rate is returned without the four-place rounding that price-list amounts get.
    return CurrentConnection()
        .callProc(QStringLiteral("Radiology..Radio_SpecialHMORates"), { itemID, G().gRevenueID, specialHMO })
        .first(u"Rate")
        .toDouble();
}

bool IsFreeItem(const QString &revenueID, const QString &itemID)
{
    return itemFlag(QStringLiteral("isFreeItem"), revenueID, itemID) == QLatin1String("1");
}

qint16 GetChargeCount(const QString &revenueID, const QString &itemID)
{
    return qint16(
        CurrentConnection()
            .query(QStringLiteral("SELECT COALESCE(ChargeCount, 0) AS ChargeCount "
                                  "FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ? AND ItemID = ?"),
                { revenueID, itemID })
            .first(u"ChargeCount")
            .toInt());
}

bool IsEmailCharge(const QString &revenueID, const QString &itemID)
{
    return itemFlag(QStringLiteral("isEmailCharge"), revenueID, itemID) == QLatin1String("1");
}

} // namespace StoredProcs
