#pragma once

#include <QString>

class QAbstractItemView;
class QHeaderView;
class QLabel;
class QLineEdit;
class QTableView;
class QModelIndex;

// Values a user reads whole or not at all: dates and times, registration and slip numbers, codes,
// amounts. A cut "O24-0011B" or "6/1/2024" reads as another value.
namespace Ui {

// Whether the text is such a value.
bool isWholeValue(const QString &text);

// The column headings of a table or a tree; null for another list.
QHeaderView *headingsOf(QAbstractItemView *view);

// The width a list column needs to show the cell's text on one line, with the table's grid line.
// A view that wraps its text measures a cell at the column's width, so its own size hint never
// asks for more room.
int oneLineWidth(const QAbstractItemView *view, const QModelIndex &index);

// Each column of the table as wide as its heading and the widest value of the rows it shows
// first, on one line, as oneLineWidth measures them from their text: the table's own measure asks
// its item delegate for every cell of every row, many times slower. Painting the list then widens
// a column to the values of the rows after them.
void fitColumnsToValues(QTableView *view);

// The width a list column is given for the cell: the whole width of a whole value, of a name or
// of a short description; 0 for a longer text, which may wrap, and for a cell holding a control.
int readableWidth(const QAbstractItemView *view, const QModelIndex &index);

// From the first call on, in every window: a text box the user cannot type in shows the start of
// a value too long for it, not its end; and a list column is widened to its readable width.
void keepValuesReadable();

// The box at least as wide as a value like `sample` needs at the font it shows with, also after
// its font changes (a desktop's larger font reaches a window after the window is made).
void holdsValue(QLineEdit *box, const QString &sample);
// The same for a text that wraps: as wide as `sample` on one line, so that its layout, which
// gives it the height its width asks for, never squeezes a longer text into a narrow column.
void holdsValue(QLabel *text, const QString &sample);

// The rows a list shows at least, so that a user reads down it or picks from it without
// scrolling after every row.
constexpr int UsefulRows = 4;

// The list at least as high as its headings, `rows` rows and a sideways scroll bar, at the font it
// shows with, also after its font changes.
void showsRows(QAbstractItemView *view, int rows = UsefulRows);

// The widest a list may grow: its window, so widened, still within the screen.
int widestInSight(const QAbstractItemView *view);

// The list at least as wide as its shown columns, as they widen to their values or with the font,
// up to most of the screen: its window grows rather than cut the last column at the list's edge.
void keepColumnsInSight(QAbstractItemView *view);

} // namespace Ui
