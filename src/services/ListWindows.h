#pragma once

#include <QString>
#include <qnamespace.h>

class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace ModFunc {
// Size, position and state of a window per workstation user, in twips, under application
// "DAV" and the given section. Only stored values above 0 are applied; a fixed-size window keeps
// its size.
void RestoreFormPlacement(QWidget *window, const QString &section);
void SaveFormPlacement(QWidget *window, const QString &section);
// Sorts the grid by the column, the reverse order on a second click of the same heading, and
// marks the sorted heading "> " (ascending) or "< " (descending).
void SortGrid(qint16 column, QTableWidget *grid);
void SortGrid2(qint16 column, QTableWidget *grid);
// The same for a list shown through a RowsModel.
void SortGrid(qint16 column, QTableView *grid);
void SortGrid2(qint16 column, QTableView *grid);

// What a grid cell sorts by when that is not its shown text.
constexpr int SortKeyRole = Qt::UserRole + 32;
// A grid cell showing a stored date in the windows' one form (Vb::ShownDateTime); it sorts by the
// stored value, through SortGrid and a grid's own sort alike, so that dates sort across months
// and years.
QTableWidgetItem *DateCell(const QString &stored);
} // namespace ModFunc
