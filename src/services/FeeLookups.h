#pragma once

#include <QString>

// Fees and rates of the department's price list, one value per call. A missing row or a null
// column reads as 0; database errors reach the caller.
namespace ModFunc {
// The reader's fee of the item in the current department for the rate class (A to G; another
// letter reads class A). The last argument has no effect.
double GetReaderFee(const QString &itemID, const QString &rateClass, bool hmo, bool = false);
// Classes A to E; another letter reads class A.
double GetProfFee(const QString &itemID, const QString &rateClass);
// Classes A to G; another letter reads class A.
double GetHMORate(const QString &itemID, const QString &rateClass);
// The price-list column chosen for a rate-class letter among `first` to `last`.
QString RateColumn(const QString &prefix, const QString &rateClass, char last);
} // namespace ModFunc

namespace StoredProcs {
// The patient's special-HMO code; empty text for a patient without special rates.
QString IsSpecialHMO(const QString &idNum);
// The item's special rate for that code in the current department; 0 when it has none.
double GetSpecialHMORate(const QString &itemID, const QString &specialHMO);
bool IsFreeItem(const QString &revenueID, const QString &itemID);
qint16 GetChargeCount(const QString &revenueID, const QString &itemID);
bool IsEmailCharge(const QString &revenueID, const QString &itemID);
} // namespace StoredProcs
