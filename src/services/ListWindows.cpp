/*
 * Keeps window placement in the settings store and sorts lists by a clicked heading. Saving and
 * restoring share the same keys and the same pixel-to-twip factor, so the two must change
 * together. Both kinds of list take their direction from gSortColumn and gSortOrder in the global
 * state, which belong to no particular list: a sort in one list affects the direction of the next
 * sort in another. Item grids are rearranged here, while views hand the work to their RowsModel.
 */
#include "ListWindows.h"

#include "Globals.h"
#include "RowsModel.h"

#include "RadError.h"
#include "Settings.h"
#include "ShownDate.h"
#include "Ui.h"
#include "Vb.h"

#include <QTableView>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>

namespace {
const QString PlacementApp = QStringLiteral("DAV");
// There are 1440 twips to an inch, which makes 15 per pixel at 96 pixels per inch; a width of 800
// pixels is stored as 12000.
constexpr int TwipsPerPixel = 15;
const QString AscendingMark = QStringLiteral("> ");
const QString DescendingMark = QStringLiteral("< ");

int stored(const QString &section, const QString &key)
{
    return int(Vb::Val(Settings::GetSetting(PlacementApp, section, key)));
}

void save(const QString &section, const QString &key, int value)
{
    Settings::SaveSetting(PlacementApp, section, key, QString::number(value));
}

bool fixedSize(const QWidget *window)
{
    // Qt fixes a window's size by making its minimum and maximum equal.
    return window->minimumSize() == window->maximumSize();
}

int windowState(const QWidget *window)
{
    // Qt can report a minimized window as maximized too, so the minimized state is tested first.
    if (window->isMinimized())
        return 1;
    return window->isMaximized() ? 2 : 0;
}

// Takes every cell out of the grid, sorts the rows as lists of pointers and puts the cells back.
// Between takeItem and setItem the grid does not own the cells, so an early exit there would lose
// them. Cells without an item stay empty and sort as empty text.
void sortRows(QTableWidget *grid, int column, bool ascending)
{
    QList<QList<QTableWidgetItem *>> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QList<QTableWidgetItem *> row;
        for (int c = 0; c < grid->columnCount(); ++c)
            row.append(grid->takeItem(r, c));
        rows.append(row);
    }
    const auto text = [column](const QList<QTableWidgetItem *> &row) {
        const QTableWidgetItem *item = row.at(column);
        if (!item)
            return QString();
        const QVariant key = item->data(ModFunc::SortKeyRole);
        return key.isValid() ? key.toString() : item->text();
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto &a, const auto &b) {
        // Descending order swaps the operands instead of reversing the result, so rows with equal
        // keys keep their previous order in both directions.
        return ascending ? RowsModel::lessThan(text(a), text(b)) : RowsModel::lessThan(text(b), text(a));
    });
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setItem(r, c, rows.at(r).at(c));
    }
}

// Serves the grid's own sort, which compares items with operator<. The stored keys are compared
// when both items have one; otherwise Qt's normal comparison applies.
class SortKeyItem : public QTableWidgetItem
{
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant mine = data(ModFunc::SortKeyRole);
        const QVariant theirs = other.data(ModFunc::SortKeyRole);
        if (mine.isValid() && theirs.isValid())
            return RowsModel::lessThan(mine.toString(), theirs.toString());
        return QTableWidgetItem::operator<(other);
    }
};

QTableWidgetItem *heading(QTableWidget *grid, int column)
{
    QTableWidgetItem *item = grid->horizontalHeaderItem(column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setHorizontalHeaderItem(column, item);
    }
    return item;
}

void sortGrid(qint16 column, QTableWidget *grid)
{
    Globals &state = G();
    grid->setUpdatesEnabled(false);
    try {
        if (column < 0 || column >= grid->columnCount())
            throw RadError(QStringLiteral("Invalid column index"));
        if (grid->rowCount() > 0)
            grid->setCurrentCell(0, column);
        // Ascending unless this column was the last one sorted, in ascending order. Clicking
        // column 2 three times gives 1, 2, 1, and then column 5 starts at 1. The initial order of
        // 0 makes a first click on column 0 ascending.
        state.gSortOrder = column == state.gSortColumn && state.gSortOrder == 1 ? 2 : 1;
        sortRows(grid, column, state.gSortOrder == 1);
        // The old mark goes before the new one is added, so sorting the same column again turns ">
        // Name" into "< Name" and not "< > Name". The range check is needed because the remembered
        // column may come from a wider grid.
        if (state.gSortColumn >= 0 && state.gSortColumn < grid->columnCount()) {
            QTableWidgetItem *old = heading(grid, state.gSortColumn);
            if (old->text().startsWith(AscendingMark) || old->text().startsWith(DescendingMark))
                old->setText(old->text().mid(2));
        }
        state.gSortColumn = column;
        QTableWidgetItem *marked = heading(grid, column);
        marked->setText((state.gSortOrder == 1 ? AscendingMark : DescendingMark) + marked->text());
    } catch (const std::exception &e) {
        Ui::MsgBox(QStringLiteral("There was a problem sorting the list. ") + QString::fromUtf8(e.what()),
            Ui::Critical, QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer"));
    }
    // The handler falls through to this line, so the grid repaints after a caught error as well.
    grid->setUpdatesEnabled(true);
}

void sortView(qint16 column, QTableView *view)
{
    Globals &state = G();
    try {
        // The cast gives null for a view without a model or with another kind of model, a proxy
        // included; both are reported like a bad column.
        RowsModel *model = qobject_cast<RowsModel *>(view->model());
        if (!model || column < 0 || column >= model->columnCount())
            throw RadError(QStringLiteral("Invalid column index"));
        if (model->rowCount() > 0)
            view->setCurrentIndex(model->index(0, column));
        state.gSortOrder = column == state.gSortColumn && state.gSortOrder == 1 ? 2 : 1;
        model->sort(column, state.gSortOrder == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
        state.gSortColumn = column;
        model->setHeadingMark(column, state.gSortOrder == 1 ? AscendingMark : DescendingMark);
    } catch (const std::exception &e) {
        Ui::MsgBox(QStringLiteral("There was a problem sorting the list. ") + QString::fromUtf8(e.what()),
            Ui::Critical, QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer"));
    }
}
} // namespace

namespace ModFunc {

void RestoreFormPlacement(QWidget *window, const QString &section)
{
    // Whole-number division drops part pixels, so a stored value below 15 twips becomes 0 and is
    // not applied. Width and height are handled separately, so one can be restored without the
    // other.
    const int width = stored(section, QStringLiteral("Width")) / TwipsPerPixel;
    const int height = stored(section, QStringLiteral("Height")) / TwipsPerPixel;
    if (!fixedSize(window)) {
        if (width > 0)
            window->resize(width, window->height());
        if (height > 0)
            window->resize(window->width(), height);
    }
    const int left = stored(section, QStringLiteral("Left")) / TwipsPerPixel;
    const int top = stored(section, QStringLiteral("Top")) / TwipsPerPixel;
    if (left > 0)
        window->move(left, window->y());
    if (top > 0)
        window->move(window->x(), top);
    // The state comes last, after the stored size and position have been set. A value other than 1
    // or 2 leaves the state as it is.
    const int state = stored(section, QStringLiteral("WinState"));
    if (state == 1)
        window->setWindowState(Qt::WindowMinimized);
    else if (state == 2)
        window->setWindowState(Qt::WindowMaximized);
}

void SaveFormPlacement(QWidget *window, const QString &section)
{
    // width() and height() leave out the window frame while x() and y() include it, which matches
    // resize() and move() in RestoreFormPlacement.
    save(section, QStringLiteral("Width"), window->width() * TwipsPerPixel);
    save(section, QStringLiteral("Height"), window->height() * TwipsPerPixel);
    save(section, QStringLiteral("Left"), window->x() * TwipsPerPixel);
    save(section, QStringLiteral("Top"), window->y() * TwipsPerPixel);
    save(section, QStringLiteral("WinState"), windowState(window));
}

void SortGrid(qint16 column, QTableWidget *grid)
{
    sortGrid(column, grid);
}

void SortGrid2(qint16 column, QTableWidget *grid)
{
    sortGrid(column, grid);
}

void SortGrid(qint16 column, QTableView *grid)
{
    sortView(column, grid);
}

void SortGrid2(qint16 column, QTableView *grid)
{
    sortView(column, grid);
}

QTableWidgetItem *DateCell(const QString &stored)
{
    // The item belongs to no grid yet; the caller hands it over with setItem. The key sits under
    // its own role, so setting it leaves the shown text alone.
    auto *item = new SortKeyItem(Vb::ShownDateTime(stored));
    item->setData(SortKeyRole, stored);
    return item;
}

} // namespace ModFunc
