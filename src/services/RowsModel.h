#pragma once

#include "Rows.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <functional>

class QTableView;
class QWidget;

// A read-only list over query rows, for the list and pick-list grids. Its columns are named
// (a column of the rows, read without regard to case), each with its heading, an optional
// formatter of the shown text and a width in twips; a row function may colour whole rows. The
// headings stay when the list holds no rows. A long list fills in batches: rows appended later
// go below the ones shown, either pushed with appendRows or pulled by the view through a batch
// source (canFetchMore/fetchMore), so the first screen shows before the whole list is read.
class RowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The stored value behind a cell (Qt::UserRole) and the index of the cell's row in rows().
    static constexpr int ValueRole = Qt::UserRole;
    static constexpr int SourceRowRole = Qt::UserRole + 1;

    struct Column
    {
        QString field; // the column of the rows; empty for a column the formatter fills alone
        QString heading; // null: the heading people read for the field, else its name
        std::function<QString(const Rows &rows, int row)> format; // empty: the value as text
        int widthTwips = 0; // 0: the view's own width
        bool hidden = false;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    // The colours of one row; an invalid colour keeps the view's own.
    struct RowColours
    {
        QColor text;
        QColor back;
    };

    explicit RowsModel(QObject *parent = nullptr);

    // The columns shown, in order. Without them, the rows' own columns are shown as they come,
    // headed by their names.
    void setColumns(QList<Column> columns);
    const QList<Column> &columnsShown() const { return m_columns; }
    void setRowColours(std::function<RowColours(const Rows &rows, int row)> colours);

    // Replaces the rows (and the batch source: a list set whole has no more to fetch).
    void setRows(const Rows &rows);
    // Stored free text keeps apostrophes as back-quotes; a list of such text shows them as
    // apostrophes again (the values read back stay as stored).
    void setShowsStoredText(bool on) { m_storedText = on; }
    // Adds a batch below the rows shown. Its columns must be those of the rows already held
    // (the first batch of an empty list sets them).
    void appendRows(const Rows &batch);
    // Takes the rows away; the headings stay.
    void clear();

    // A source of further batches: called by fetchMore until it returns no row.
    void setBatchSource(std::function<Rows()> next);
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    const Rows &rows() const { return m_rows; }
    // The rows() index the shown row stands for, whatever the sort order; -1 when out of range.
    int sourceRow(int shownRow) const;
    // The stored text of a named column in a shown row, trimmed or not as stored.
    QString text(int shownRow, QStringView field) const;
    // The index of the shown column for a field; -1 when not shown.
    int columnOf(QStringView field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Numbers sort as numbers, other texts as text, a number before a text; equal rows keep
    // their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The heading shown with a mark before it ("> " ascending, "< " descending); -1: none.
    void setHeadingMark(int column, const QString &mark);

    // Applies the columns' widths and hidden flags to a view showing this model.
    void applyLayout(QTableView *view) const;

    // The list comparison that sort uses.
    static bool lessThan(const QString &a, const QString &b);

private:
    QString sortingText(int sourceRow, int column) const;
    QString shownText(int sourceRow, int column) const;
    int fieldIndex(int column) const;
    void resort();

    QList<Column> m_columns;
    bool m_ownColumns = false; // the columns came from the rows
    std::function<RowColours(const Rows &, int)> m_colours;
    std::function<Rows()> m_next;
    bool m_exhausted = true;
    bool m_storedText = false;
    Rows m_rows;
    QList<int> m_order; // shown row -> rows() index
    QList<int> m_fieldIndex; // shown column -> rows() column, -1 when the rows lack it
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_markColumn = -1;
    QString m_mark;
};

// A read-only list grid: whole rows selected one at a time, no row numbers.
namespace RowsView {
QTableView *make(const QString &objectName, QWidget *parent = nullptr);
// The model the view shows (created on first use and owned by the view).
RowsModel *model(QTableView *view);
// The shown row of the view's current cell; -1 when none.
int currentRow(const QTableView *view);
void setCurrentRow(QTableView *view, int row, int column = 0);
} // namespace RowsView
