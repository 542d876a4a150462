#pragma once

#include "ReadableValues.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace ListGrids {
// Widens each shown column of the list to its heading, so that no heading is cut off.
inline void widenToHeadings(QTableView *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        if (!grid->isColumnHidden(c))
            grid->setColumnWidth(c, std::max(grid->columnWidth(c), header->sectionSizeHint(c)));
}

// Widens each shown column of the list to the readable width of its values and to its heading.
inline void widenToValues(QTableView *grid)
{
    const QAbstractItemModel *model = grid->model();
    for (int c = 0; c < grid->horizontalHeader()->count(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        int widest = grid->columnWidth(c);
        for (int r = 0; r < std::min(model->rowCount(), 100); ++r)
            widest = std::max(widest, Ui::readableWidth(grid, model->index(r, c)));
        grid->setColumnWidth(c, widest);
    }
    widenToHeadings(grid);
}
} // namespace ListGrids
