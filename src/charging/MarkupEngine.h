#pragma once

#include "ChargeLine.h"

#include <QString>
#include <array>

// The surcharges of a charge line: STAT, portable, holiday or Sunday, ER patient and beyond
// regular hours, each a value and an operator ("+", "*", "-", "/") of the department's set-up,
// with a highest limit that takes the place of the sum when two or more kinds that are not
// exclusive meet on one line. Pure functions over lines, settings and conditions; the charging
// windows differ only in the variant they pass.

enum class MarkupKind { Stat, Portable, Holiday, ERPatient, BeyondHours };
inline constexpr int MarkupKindCount = 5;

struct MarkupRate
{
    double value = 0;
    QString op; // compared exactly: "+", "*", "-", "/"
};

// The department's mark-up rule as the settings row gives it.
struct MarkupSettings
{
    std::array<MarkupRate, MarkupKindCount> rates; // by MarkupKind
    std::array<bool, MarkupKindCount> exclusive {}; // by MarkupKind
    MarkupRate limit;
    QString beyondFrom; // where regular hours begin, a time of day
    QString beyondTo; // where they end

    MarkupRate &rate(MarkupKind k) { return rates[size_t(k)]; }
    const MarkupRate &rate(MarkupKind k) const { return rates[size_t(k)]; }
    bool isExclusive(MarkupKind k) const { return exclusive[size_t(k)]; }
};

// What switches the kinds on for a request: the four boxes and the clock.
struct MarkupConditions
{
    bool statBox = false;
    bool portableBox = false;
    bool holidayBox = false;
    bool erPatientBox = false;
    bool beyondHours = false;
};

// Where a window keeps the cells the engine reads and writes; -1 for a cell it has not.
struct MarkupColumns
{
    int code, price, quantity, amount, location, rowStat;
    int limit, beyondHours, company, stat, erPatient, holiday, portable;
    int typedAmount = -1; // a typed amount standing for price x quantity where not empty; -1 none
    int cell(MarkupKind k) const;
};

// How one window applies the rule.
struct MarkupVariant
{
    MarkupColumns columns;
    bool perUnit = true; // each surcharge is multiplied by the line's quantity
    bool exclusiveFlags = true; // exclusive kinds are charged beside the limit
    bool wholeNumberLimitAndBeyond = true; // the limit and beyond-hours values are 16-bit whole numbers
    bool chargeSupplyLines = false; // lines with a location get surcharges too
    // True: the kinds that meet are first taken in pairs (limit and kind) in pairedOrder, then
    // alone in singleOrder. False: the limit once, then each kind that applies in singleOrder.
    bool pairedPass = true;
    // "*" while Portable is ticked works on the price raised by the portable value per unit.
    bool portableRaisesStarPrice = false;
    std::array<MarkupKind, MarkupKindCount> pairedOrder;
    std::array<MarkupKind, MarkupKindCount> singleOrder;
    // The exclusive kinds added beside the limit, in this order.
    std::array<MarkupKind, MarkupKindCount> exclusiveOrder;

    static MarkupVariant outPatient();
    static MarkupVariant inPatient();
    static MarkupVariant assessment();
    static MarkupVariant lateCharge();
};

// The result of pricing one line.
struct MarkupOutcome
{
    bool priced = false; // false: the line has no code and is left as it was
    bool supplyLine = false; // kept at its base amount
    double base = 0; // price × quantity, to the cent
    double amount = 0; // written with two decimals
    // Surcharges computed, by cell; NaN for a cell nothing was written into.
    double limit, beyondHours, stat, erPatient, holiday, portable;
    // How many computations met an operator that is none of the four (each one is a message).
    int unrecognisedOperators = 0;
};

namespace Markup {
// The message shown for each computation with an operator that is none of the four.
QString UnrecognisedOperatorText();

// Whether a kind applies to a line.
bool applies(
    MarkupKind kind, const ChargeLine &line, const MarkupConditions &conditions, const MarkupVariant &v);

// One surcharge: value v by operator op for price p and quantity q. False when op is not one of
// the four (nothing is charged).
bool surcharge(const MarkupRate &rate, double price, double quantity, bool wholeNumber,
    const MarkupVariant &v, const MarkupConditions &conditions, double portableValue, double *result);

// Prices one line (pure).
MarkupOutcome priceLine(const ChargeLine &line, const MarkupSettings &settings,
    const MarkupConditions &conditions, const MarkupVariant &variant);

// Recomputes every line: the amount of each coded line, its working cells reset ("0.00" on
// exam lines; supply lines keep the computed values). Returns the number of unrecognised
// operators met, for the window to tell the user as many times.
int recompute(QList<ChargeLine> &lines, const MarkupSettings &settings, const MarkupConditions &conditions,
    const MarkupVariant &variant);

// The text a STAT choice writes into the Stat column: the operator and the value in the signed
// form, a blank for a non-negative sign and no zero before the point ("* .25", "+ 150").
QString statText(const MarkupRate &stat);
} // namespace Markup
