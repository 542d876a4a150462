/*
 * Prices charge lines with the department's surcharges and writes the results back into their
 * cells. recompute passes each line to priceLine, which asks applies which kinds are switched on,
 * has surcharge compute their values, and decides between the sum of the surcharges and the limit.
 * The MarkupVariant factories supply the column numbers, orders and switches by which the windows
 * differ. Nothing is kept between calls: settings, conditions and variant arrive as arguments, and
 * only recompute changes the lines.
 */
#include "MarkupEngine.h"

#include "Vb.h"

#include <cmath>
#include <limits>

namespace {

// Marks a cell nothing was computed for, which is different from a computed 0. NaN is unequal even
// to itself, so test for it with std::isnan.
constexpr double None = std::numeric_limits<double>::quiet_NaN();

// Needed before a cell is added or compared: a single NaN would turn the whole sum into NaN, and
// NaN != 0 is true, which would wrongly choose the limit.
double orZero(double v)
{
    return std::isnan(v) ? 0 : v;
}

// A 16-bit negation: -32768 stays itself, as the original's 16-bit arithmetic wrapped.
double negate16(double v)
{
    // 150 gives -150. The value must already fit 16 bits, because converting a larger double to
    // qint16 is undefined.
    return double(qint16(-int(qint16(v))));
}

} // namespace

int MarkupColumns::cell(MarkupKind k) const
{
    switch (k) {
    case MarkupKind::Stat:
        return stat;
    case MarkupKind::Portable:
        return portable;
    case MarkupKind::Holiday:
        return holiday;
    case MarkupKind::ERPatient:
        return erPatient;
    case MarkupKind::BeyondHours:
        return beyondHours;
    }
    return -1;
}

// The other three variants start from a copy of this one, so a change here reaches each of them
// unless it sets that member itself.
MarkupVariant MarkupVariant::outPatient()
{
    using K = MarkupKind;
    namespace C = OutPatientColumn;
    MarkupVariant v;
    // The values are matched by position to the declaration order of MarkupColumns, so reordering
    // its members would silently move cells. typedAmount is left out and stays -1.
    v.columns = { C::Code, C::Price, C::Quantity, C::Amount, C::LocationID, C::RowStat, C::HighestMarkUpLimit,
        C::BeyondRegHrsMarkUp, C::CompanyMarkUp, C::StatMarkUp, C::ERPatientMarkUp, C::HolidayMarkUp,
        C::PortableMarkUp };
    v.pairedOrder = { K::BeyondHours, K::ERPatient, K::Holiday, K::Portable, K::Stat };
    v.singleOrder = { K::Stat, K::BeyondHours, K::ERPatient, K::Holiday, K::Portable };
    v.exclusiveOrder = { K::Stat, K::Portable, K::BeyondHours, K::ERPatient, K::Holiday };
    return v;
}

MarkupVariant MarkupVariant::inPatient()
{
    MarkupVariant v = outPatient();
    // The in-patient line: working cells one to the left, the row's STAT flag in 28.
    v.columns = { 2, 4, 5, 6, 20, 28, 22, 23, 24, 25, 26, 27, 11 };
    // Surcharges no longer grow with the quantity: "*" .25 on 3 at 200 gives 50 here, against 150
    // for an out-patient line.
    v.perUnit = false;
    v.exclusiveFlags = false;
    v.wholeNumberLimitAndBeyond = false;
    // Goes together with exclusiveFlags being off, since only the paired pass fills the cells of
    // exclusive kinds. pairedOrder is then not read.
    v.pairedPass = false;
    return v;
}

MarkupVariant MarkupVariant::assessment()
{
    using K = MarkupKind;
    MarkupVariant v = outPatient();
    // The assessment line: location in 11, portable working cell in 8, no row STAT flag.
    v.columns = { 2, 4, 5, 6, 11, -1, 20, 21, 22, 23, 24, 25, 8 };
    v.wholeNumberLimitAndBeyond = false;
    v.portableRaisesStarPrice = true;
    v.pairedOrder = { K::Portable, K::BeyondHours, K::ERPatient, K::Holiday, K::Stat };
    return v;
}

MarkupVariant MarkupVariant::lateCharge()
{
    MarkupVariant v = outPatient();
    v.columns.rowStat = -1; // STAT by the box alone
    v.columns.typedAmount = OutPatientColumn::TypedAmount;
    v.chargeSupplyLines = true;
    return v;
}

namespace Markup {

QString UnrecognisedOperatorText()
{
    return QStringLiteral("Mark-up operator is not recognized. Check Radio Setup");
}

// STAT has two sources, the box for the whole request or an exact "Y" in the line's own flag
// column. The other kinds depend on the conditions alone and so are the same for every line.
bool applies(MarkupKind kind, const ChargeLine &line, const MarkupConditions &c, const MarkupVariant &v)
{
    switch (kind) {
    case MarkupKind::Stat:
        return c.statBox || (v.columns.rowStat >= 0 && line.cell(v.columns.rowStat) == QLatin1String("Y"));
    case MarkupKind::Portable:
        return c.portableBox;
    case MarkupKind::Holiday:
        return c.holidayBox;
    case MarkupKind::ERPatient:
        return c.erPatientBox;
    case MarkupKind::BeyondHours:
        return c.beyondHours;
    }
    return false;
}

bool surcharge(const MarkupRate &rate, double p, double q, bool wholeNumber, const MarkupVariant &v,
    const MarkupConditions &conditions, double portableValue, double *result)
{
    // Where the variant does not charge per unit, the factor 1 leaves the quantity out.
    const double unit = v.perUnit ? q : 1;
    const double value = rate.value;
    if (rate.op == QLatin1String("+")) {
        *result = unit * value;
    } else if (rate.op == QLatin1String("*")) {
        // The portable value is added as a plain amount, whatever its own operator: price 100,
        // quantity 1, portable value 50 and a rate of .25 give 150 * .25 = 37.5.
        if (v.portableRaisesStarPrice && conditions.portableBox) {
            const double raised = q * portableValue + q * Vb::Val(Vb::FormatMoney(p));
            *result = unit * (raised * value);
        } else {
            *result = unit * (p * value);
        }
    } else if (rate.op == QLatin1String("-")) {
        *result = unit * (wholeNumber ? negate16(value) : -value);
    } else if (rate.op == QLatin1String("/")) {
        *result = unit * (p / value);
    } else {
        // *result is left untouched, so the caller must not use it after false.
        return false;
    }
    return true;
}

// Works in three steps: fill the surcharge cells, stop at the base amount for a supply line,
// otherwise add up. A line without a code returns at once with priced false.
MarkupOutcome priceLine(
    const ChargeLine &line, const MarkupSettings &s, const MarkupConditions &c, const MarkupVariant &v)
{
    MarkupOutcome out;
    out.limit = out.beyondHours = out.stat = out.erPatient = out.holiday = out.portable = None;
    if (!line.hasCode(v.columns.code))
        return out;
    out.priced = true;
    const double price = line.number(v.columns.price);
    const double quantity = line.number(v.columns.quantity);
    const QString typed = line.cell(v.columns.typedAmount);
    // A typed amount replaces only the base; the surcharges below still work from price and
    // quantity. Going through the money text rounds the product before anything is added.
    out.base = Vb::Val(typed.isEmpty() ? Vb::FormatMoney(price * quantity) : typed);

    // Hands out a reference, so that compute writes straight into the outcome.
    auto cellOf = [&out](MarkupKind k) -> double & {
        switch (k) {
        case MarkupKind::Stat:
            return out.stat;
        case MarkupKind::Portable:
            return out.portable;
        case MarkupKind::Holiday:
            return out.holiday;
        case MarkupKind::ERPatient:
            return out.erPatient;
        case MarkupKind::BeyondHours:
            break;
        }
        return out.beyondHours;
    };
    auto wholeNumber
        = [&v](MarkupKind k) { return v.wholeNumberLimitAndBeyond && k == MarkupKind::BeyondHours; };
    auto exclusive = [&](MarkupKind k) { return v.exclusiveFlags && s.isExclusive(k); };
    auto on = [&](MarkupKind k) { return applies(k, line, c, v); };
    // Only open kinds, those that apply and are not exclusive, count towards the two that bring in
    // the limit.
    auto open = [&](MarkupKind k) { return on(k) && !exclusive(k); };
    const double portableValue = s.rate(MarkupKind::Portable).value;
    auto compute = [&](const MarkupRate &rate, bool whole, double &cell, bool isLimit) {
        // A kind with value 0 keeps its NaN cell and its operator is not even looked at. The limit
        // needs no such test, as both places that compute it check for 0 first; this also keeps
        // "/" from dividing by 0.
        if (!isLimit && rate.value == 0)
            return;
        double result = 0;
        if (surcharge(rate, price, quantity, whole, v, c, portableValue, &result))
            cell = result;
        else
            ++out.unrecognisedOperators;
    };
    auto computeKind = [&](MarkupKind k) { compute(s.rate(k), wholeNumber(k), cellOf(k), false); };
    auto computeLimit = [&] { compute(s.limit, v.wholeNumberLimitAndBeyond, out.limit, true); };

    int openKinds = 0;
    for (int i = 0; i < MarkupKindCount; ++i)
        openKinds += open(MarkupKind(i)) ? 1 : 0;

    // Exclusive kinds get their cells here and nowhere else, because the single pass takes open
    // kinds only. With two or more open kinds, the limit and those kinds are computed repeatedly
    // with the same result, but an unknown operator is counted each time.
    if (v.pairedPass) {
        for (MarkupKind k : v.pairedOrder) {
            const bool paired = open(k) && openKinds >= 2;
            if (!exclusive(k) && !paired)
                continue;
            if (s.limit.value != 0 && !exclusive(k))
                computeLimit();
            if (on(k))
                computeKind(k);
        }
    } else if (s.limit.value != 0 && openKinds >= 2) {
        computeLimit();
    }
    // Needed for a kind that is open alone, which the pass above leaves out.
    for (MarkupKind k : v.singleOrder)
        if (open(k))
            computeKind(k);

    // Tested only after the cells are filled, because recompute writes those values on a supply
    // line although its amount stays at the base.
    out.supplyLine = v.columns.location >= 0 && !line.cell(v.columns.location).isEmpty();
    if (out.supplyLine && !v.chargeSupplyLines) {
        out.amount = out.base;
        return out;
    }
    double amount = out.base;
    // With a base of 1000, STAT 250, holiday 200 and a limit of 400, the amount is 1400 and not
    // 1450; an exclusive ER surcharge of 100 makes it 1500. If the limit's operator was unknown
    // its cell is still NaN, and the surcharges are summed instead.
    if (orZero(out.limit) != 0) {
        amount += out.limit;
        for (MarkupKind k : v.exclusiveOrder) {
            // STAT counts here by its box alone, not by the line's own STAT flag.
            const bool charged = k == MarkupKind::Stat ? c.statBox : on(k);
            if (exclusive(k) && charged)
                amount += orZero(cellOf(k));
        }
    } else {
        for (MarkupKind k : { MarkupKind::BeyondHours, MarkupKind::Portable })
            amount += orZero(cellOf(k));
        // The company cell is cleared with the others and never filled: it adds nothing.
        for (MarkupKind k : { MarkupKind::Stat, MarkupKind::ERPatient, MarkupKind::Holiday })
            amount += orZero(cellOf(k));
    }
    out.amount = Vb::Val(Vb::FormatMoney(amount));
    return out;
}

int recompute(
    QList<ChargeLine> &lines, const MarkupSettings &s, const MarkupConditions &c, const MarkupVariant &v)
{
    int unrecognised = 0;
    const MarkupColumns &col = v.columns;
    for (ChargeLine &line : lines) {
        const MarkupOutcome out = priceLine(line, s, c, v);
        if (!out.priced)
            continue;
        unrecognised += out.unrecognisedOperators;
        // Pairs each working column with its result. The company cell has none, so it is always
        // reset where the window has that column.
        const std::pair<int, double> cells[] = { { col.portable, out.portable }, { col.limit, out.limit },
            { col.beyondHours, out.beyondHours }, { col.company, None }, { col.stat, out.stat },
            { col.erPatient, out.erPatient }, { col.holiday, out.holiday } };
        for (const auto &[column, value] : cells) {
            if (column < 0)
                continue;
            // A supply line keeps what was computed, as the plain decimal text of the value.
            if (out.supplyLine && !v.chargeSupplyLines && !std::isnan(value))
                line.set(column, QString::number(value, 'g', 15));
            else
                line.set(column, QStringLiteral("0.00"));
        }
        // On exam lines the surcharges survive only inside this amount, as their own cells were
        // just reset.
        line.setMoney(col.amount, out.amount);
    }
    return unrecognised;
}

QString statText(const MarkupRate &stat)
{
    // The sign is taken off here and put back between operator and number, so -0.25 with "*" reads
    // "*-.25". A plain 0 has no point and stays "0".
    QString number = QString::number(std::abs(stat.value), 'g', 15);
    if (number.startsWith(QLatin1String("0.")))
        number.remove(0, 1);
    return stat.op + (stat.value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + number;
}

} // namespace Markup
