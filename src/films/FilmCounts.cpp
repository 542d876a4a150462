/*
 * Turns typed or stored text into 16-bit film counts, and decides which rows, sizes and headers a
 * film grid has for a site and section. Layouts are either the standard eight rows, five
 * item-coded rows or a single CT row, and a section without a grid gets an empty layout. Row order
 * matters throughout, since a count's slot number is tied to its size by nothing but the row's
 * place.
 */
#include "FilmCounts.h"

#include "SqlConnection.h"
#include "Vb.h"

#include <cmath>
#include <limits>

namespace FilmCounts {

// "2.5" gives 2 and "3.5" gives 4. The limits are tested before the cast because converting a
// double outside the 16-bit range is undefined; "40000" gives 32767.
qint16 read(const QString &text)
{
    const double rounded = std::nearbyint(Vb::Val(text));
    if (rounded > std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (rounded < std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return qint16(rounded);
}

// "12" gives 12, but "12 pcs" gives 0 where read would give 12. The empty test comes first because
// back() needs at least one character.
qint16 readItemCell(const QString &text)
{
    if (text.isEmpty() || !text.back().isDigit())
        return 0;
    return read(text);
}

int entered(const QStringList &cells)
{
    int n = 0;
    for (const QString &cell : cells) {
        // Tested unrounded, so a cell with "0.4" is counted as entered although read makes it 0.
        if (Vb::Val(cell) > 0)
            ++n;
    }
    return n;
}

// Only the first row is used, and the result has eight values even when there is no row, so
// callers can index any slot.
Counts fromRow(const Rows &rows, const QString &prefix)
{
    Counts counts;
    for (int n = 1; n <= Slots; ++n)
        counts << (rows.isEmpty() ? qint16(0) : read(rows.text(0, prefix + QString::number(n))));
    return counts;
}

QString text(qint16 count)
{
    return Vb::Str(count);
}

// The master file keeps each film's place in the list, so a count slot names the same film
// from one opening to the next.
Rows departmentFilms(const SqlConnection &c, const QString &revenueId, int limit)
{
    // Code settles the order of films that share a position, which keeps the slots steady between
    // openings.
    return c.query(
        QStringLiteral("SELECT Code, Description, Used FROM RADIOLOGY.tbBuildFilms WHERE revenue = ? "
                       "ORDER BY Position, Code LIMIT ?"),
        { revenueId, limit });
}

} // namespace FilmCounts

const QString FilmGridLayout::ItemCodedSite = QStringLiteral("BQA");
const QString FilmGridLayout::AltSizesSite = QStringLiteral("ZIRBEK");
const QString FilmGridLayout::StockSite = QStringLiteral("XEV");

namespace {
// Codes and sizes pair up by index, so both lists must change together. With five rows, slots 6 to
// 8 stay 0.
const QStringList ItemCodes { QStringLiteral("1170"), QStringLiteral("1171"), QStringLiteral("1172"),
    QStringLiteral("1173"), QStringLiteral("1174") };
const QStringList ItemSizes { QStringLiteral("(8X10)"), QStringLiteral("(10X12)"), QStringLiteral("(11X14)"),
    QStringLiteral("(14X14)"), QStringLiteral("(14X17)") };

// The standard layout's codes are just the slot numbers "1" to "8"; their number must match the
// list from standardSizes.
QStringList slotCodes()
{
    QStringList codes;
    for (int n = 1; n <= FilmCounts::Slots; ++n)
        codes << QString::number(n);
    return codes;
}

FilmGridLayout standardLayout(const QString &site, const QStringList &headers)
{
    return { headers, slotCodes(), FilmGridLayout::standardSizes(site), FilmGridLayout::Rule::Standard };
}

FilmGridLayout itemXRayLayout()
{
    return { { QStringLiteral("ItemID"), QStringLiteral("Film Sizes"), QStringLiteral("Film Used") },
        ItemCodes, ItemSizes, FilmGridLayout::Rule::ItemCell };
}
} // namespace

QStringList FilmGridLayout::standardSizes(const QString &site)
{
    QStringList sizes { QStringLiteral("8x10"), QStringLiteral("10x12"), QStringLiteral("11x14"),
        QStringLiteral("14x14"), QStringLiteral("14x17") };
    // Slot 6 means 17x24 at this site and 15x30 at the others, so stored counts can be named only
    // with the site known.
    if (site == AltSizesSite)
        sizes << QStringLiteral("17x24") << QStringLiteral("15x30") << QStringLiteral("12x12");
    else
        sizes << QStringLiteral("15x30") << QStringLiteral("17x24") << QStringLiteral("SCF");
    return sizes;
}

FilmGridLayout FilmGridLayout::filmsUsed(const QString &site, const QString &sectionForm)
{
    if (site != ItemCodedSite)
        return standardLayout(
            site, { QStringLiteral("Film Code"), QStringLiteral("Film Size"), QStringLiteral("Films Used") });
    if (sectionForm == QLatin1String("XRAY"))
        return itemXRayLayout();
    if (sectionForm == QLatin1String("CTSCAN"))
        return { { QStringLiteral("ItemID"), QStringLiteral("Film Used"), QStringLiteral("Quantity") },
            { QStringLiteral("1170") }, { QStringLiteral("KODAK DRYFILM") }, Rule::ItemCell };
    // No codes means no rows, and isEmpty tells the caller so.
    return {};
}

FilmGridLayout FilmGridLayout::filmsWasted(const QString &site)
{
    if (site == ItemCodedSite)
        return itemXRayLayout();
    return standardLayout(
        site, { QStringLiteral("Film Code"), QStringLiteral("Film Size"), QStringLiteral("Wasted") });
}

// The two empty headers still count towards columns(), giving four columns of which 2 and 3 take
// counts.
FilmGridLayout FilmGridLayout::perExamination(const QString &site, const QString &sectionForm)
{
    // The Used and Spoiled headers are written by the loads that fill their columns.
    if (sectionForm == QLatin1String("XRAY"))
        return standardLayout(
            site, { QStringLiteral("Film Code"), QStringLiteral("Film Size"), QString(), QString() });
    if (sectionForm == QLatin1String("CTSCAN"))
        return { { QStringLiteral("Film Code"), QStringLiteral("Film Used"), QString(), QString() },
            { QStringLiteral("1") }, { QStringLiteral("KODAK DRYFILM") }, Rule::Standard };
    return {};
}
