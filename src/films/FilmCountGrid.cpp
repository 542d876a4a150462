/*
 * Shows a table of film sizes and takes counts through a single line edit laid over whichever
 * count cell is current. The table's signals drive it: a change of current cell hides the editor
 * and opens it again on the new cell, and each edit is written straight into the cell underneath.
 * The cells are therefore the one store of counts, and the reading methods need no commit step
 * first. applyLayout sets the rows and the reading rule, so it has to run before counts or
 * countProblem can give anything useful.
 */
#include "FilmCountGrid.h"

#include "ReadableValues.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

namespace {
constexpr int FixedColumns = 2;
}

FilmCountGrid::FilmCountGrid(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableWidget(0, 0);
    m_grid->setObjectName(QStringLiteral("grdTable"));
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    Ui::keepColumnsInSight(m_grid);
    layout->addWidget(m_grid);
    // A child of the viewport, because visualItemRect answers in viewport coordinates and
    // placeEntry uses them unconverted.
    m_entry = new QLineEdit(m_grid->viewport());
    m_entry->setObjectName(QStringLiteral("txtEntry"));
    m_entry->setFrame(false);
    m_entry->hide();
    // The filter sees keys before the line edit does, which is how Up, Down and Enter become moves
    // between rows.
    m_entry->installEventFilter(this);
    connect(m_grid, &QTableWidget::currentCellChanged, this,
        [this](int row, int column, int oldRow, int oldColumn) {
            // The old row is -1 when no cell was current before, and then there is nothing to
            // leave.
            if (oldRow >= 0 && (oldRow != row || oldColumn != column))
                grdTable_LeaveCell();
            if (row >= 0)
                grdTable_EnterCell();
        });
    // Clicking the cell that is already current changes no current cell, so the click itself has
    // to reopen the editor.
    connect(m_grid, &QTableWidget::cellClicked, this, [this] { grdTable_EnterCell(); });
    // textEdited fires for the user's typing but not for setText, so filling the editor on
    // entering a cell writes nothing back.
    connect(m_entry, &QLineEdit::textEdited, this, &FilmCountGrid::txtEntry_Change);
    // The editor follows its cell as the columns widen to their values and the window widens:
    // placed once the header is done, which resizes a stretched last column after the others.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &FilmCountGrid::placeEntry,
        Qt::QueuedConnection);
}

void FilmCountGrid::placeEntry()
{
    // There is no item while no cell is current. isHidden asks whether the editor itself was
    // hidden, so an editor already opened is placed even before the window shows.
    QTableWidgetItem *item = m_grid->item(m_grid->currentRow(), m_grid->currentColumn());
    if (item && !m_entry->isHidden())
        m_entry->setGeometry(m_grid->visualItemRect(item));
}

void FilmCountGrid::applyLayout(const FilmGridLayout &layout)
{
    m_layout = layout;
    // Hidden before the cells go, or the editor would stay open over a cell that no longer exists.
    m_entry->hide();
    m_grid->clear();
    m_grid->setColumnCount(layout.columns());
    m_grid->setRowCount(layout.rows());
    m_grid->setHorizontalHeaderLabels(layout.headers);
    for (int row = 0; row < layout.rows(); ++row) {
        for (int column = 0; column < layout.columns(); ++column) {
            auto *item = new QTableWidgetItem;
            // Code and size cells are enabled only, so they can be neither selected nor edited.
            if (column < FixedColumns)
                item->setFlags(Qt::ItemIsEnabled);
            m_grid->setItem(row, column, item);
        }
        // The codes decide the number of rows; a sizes list that is shorter leaves the remaining
        // size cells empty.
        m_grid->item(row, 0)->setText(layout.codes.at(row));
        m_grid->item(row, 1)->setText(layout.sizes.value(row));
    }
    if (layout.columns() > FixedColumns) {
        m_grid->setColumnWidth(0, 70);
        m_grid->setColumnWidth(1, 110);
    }
}

QString FilmCountGrid::cell(int row, int column) const
{
    // Data row 1 is table row 0. A row or column outside the grid has no item and reads as empty
    // text.
    const QTableWidgetItem *item = m_grid->item(row - 1, column);
    return item ? item->text() : QString();
}

void FilmCountGrid::setCell(int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = m_grid->item(row - 1, column))
        item->setText(text);
}

void FilmCountGrid::setHeader(int column, const QString &text)
{
    if (QTableWidgetItem *item = m_grid->horizontalHeaderItem(column))
        item->setText(text);
}

QStringList FilmCountGrid::cells(int column) const
{
    QStringList list;
    for (int row = 1; row <= m_layout.rows(); ++row)
        list << cell(row, column);
    return list;
}

FilmCounts::Counts FilmCountGrid::counts(int column) const
{
    // Starts with eight zeros, so a one-row layout fills slot 1 and leaves slots 2 to 8 at 0. Rows
    // beyond the eighth have no slot and are not read.
    FilmCounts::Counts counts(FilmCounts::Slots, 0);
    for (int row = 1; row <= qMin(m_layout.rows(), FilmCounts::Slots); ++row) {
        const QString text = cell(row, column);
        counts[row - 1] = m_layout.rule == FilmGridLayout::Rule::ItemCell ? FilmCounts::readItemCell(text)
                                                                          : FilmCounts::read(text);
    }
    return counts;
}

// Stricter than counts, which would take "12a" as 12 or 0 depending on the rule and give no
// message. Here "12a", "-1" and "40000" each produce the message, while blank cells pass.
QString FilmCountGrid::countProblem(int column) const
{
    for (int row = 1; row <= m_layout.rows(); ++row) {
        const QString text = cell(row, column).trimmed();
        bool whole = !text.isEmpty();
        for (const QChar c : text)
            whole = whole && c >= u'0' && c <= u'9';
        if (text.isEmpty() || (whole && text.toLongLong() <= std::numeric_limits<qint16>::max()))
            continue;
        return QStringLiteral("Film counts are whole numbers from 0 to %1: \"%2\" for %3 cannot be saved.")
            .arg(std::numeric_limits<qint16>::max())
            .arg(text, m_layout.sizes.value(row - 1));
    }
    return {};
}

bool FilmCountGrid::isCountColumn(int column) const
{
    return column >= FixedColumns && column < m_layout.columns();
}

void FilmCountGrid::grdTable_EnterCell()
{
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn();
    // On a code or size cell the editor stays hidden, as leaving the previous cell has already
    // closed it.
    if (row < 0 || !isCountColumn(column))
        return;
    m_entry->setText(m_grid->item(row, column)->text());
    // Shown before it is placed, because placeEntry ignores a hidden editor.
    m_entry->show();
    placeEntry();
    m_entry->setFocus();
    m_entry->selectAll();
}

void FilmCountGrid::grdTable_LeaveCell()
{
    m_entry->hide();
}

void FilmCountGrid::txtEntry_Change(const QString &text)
{
    if (QTableWidgetItem *item = m_grid->item(m_grid->currentRow(), m_grid->currentColumn());
        item && isCountColumn(item->column()))
        item->setText(text);
}

void FilmCountGrid::moveTo(int row)
{
    // Changing the current cell emits currentCellChanged, which closes the editor and opens it on
    // the new row.
    m_grid->setCurrentCell(row, m_grid->currentColumn());
}

// The first and last rows still answer true, so Enter on the last row is used up here and does not
// go on to press a dialog's default button.
bool FilmCountGrid::txtEntry_KeyDown(int key)
{
    const int row = m_grid->currentRow();
    switch (key) {
    case Qt::Key_Up:
        if (row > 0)
            moveTo(row - 1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (row < m_grid->rowCount() - 1)
            moveTo(row + 1);
        return true;
    default:
        return false;
    }
}

bool FilmCountGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_entry && event->type() == QEvent::KeyPress)
        return txtEntry_KeyDown(static_cast<QKeyEvent *>(event)->key());
    // Selects the old count when focus comes back, so typing replaces it; the event still goes on
    // to the line edit.
    if (watched == m_entry && event->type() == QEvent::FocusIn)
        m_entry->selectAll();
    return QWidget::eventFilter(watched, event);
}
