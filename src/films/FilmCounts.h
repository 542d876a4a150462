#pragma once

#include "Rows.h"

#include <QList>
#include <QString>
#include <QStringList>

class SqlConnection;

// Film counts as the film windows read them from their count cells: eight slots per request,
// used and spoiled, slot N belonging to data row N of the window's film-size grid.
namespace FilmCounts {

constexpr int Slots = 8;
using Counts = QList<qint16>; // Slots values

// The number the text begins with, rounded to the nearest whole number (a half to the even
// neighbour) and kept within a 16-bit count; 0 when the text does not begin with a number.
qint16 read(const QString &text);
// The rule of the item-coded grids: a text whose last character is not a digit counts 0, any
// other is read as above.
qint16 readItemCell(const QString &text);
// How many cells hold a count above 0 (the number the text begins with, not rounded).
int entered(const QStringList &cells);
// Slot N of a row of counts by column name (Film1..Film8, FilmWaste1..FilmWaste8); 0 for null.
Counts fromRow(const Rows &rows, const QString &prefix);
// A count as the procedures are sent it: " 2", "-1".
QString text(qint16 count);
// The first films of the department, in the films master file's order, at most `limit`:
// columns Code, Description, Used.
Rows departmentFilms(const SqlConnection &c, const QString &revenueId, int limit);

} // namespace FilmCounts

// The film-size grid of the film windows: which rows it has at the site and in the section,
// their film codes and sizes, the header texts and how its count cells are read.
struct FilmGridLayout
{
    enum class Rule { Standard, ItemCell };
    QStringList headers; // one per column; the count columns follow the two fixed ones
    QStringList codes; // column 0 of the data rows
    QStringList sizes; // column 1 of the data rows
    Rule rule = Rule::Standard;

    int columns() const { return int(headers.size()); }
    int rows() const { return int(codes.size()); }
    bool isEmpty() const { return codes.isEmpty(); }

    // The sites whose layouts differ.
    static const QString ItemCodedSite; // film items and a dry-film CT layout
    static const QString AltSizesSite; // 17x24, 15x30 and 12x12 in rows 6 to 8
    static const QString StockSite; // the films-used and films-spoiled windows post the film stock

    // The eight film sizes of the standard layout at the site.
    static QStringList standardSizes(const QString &site);
    // The films-used window: the standard layout with `countHeader`, the item-coded X-ray or CT
    // layout at the item-coded site; empty in that site's other sections.
    static FilmGridLayout filmsUsed(const QString &site, const QString &sectionForm);
    // The films-spoiled window: the standard layout headed "Wasted", or the item-coded X-ray
    // layout in every section of the item-coded site.
    static FilmGridLayout filmsWasted(const QString &site);
    // The per-examination window: used and spoiled columns, in the X-ray and CT sections only.
    static FilmGridLayout perExamination(const QString &site, const QString &sectionForm);
};
