#pragma once

#include <QString>

class QTableView;
class QTableWidget;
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
} // namespace ModFunc
