#pragma once

#include "FilmCounts.h"

#include <QWidget>

class QLineEdit;
class QTableWidget;

// The film-size grid of the film windows with its count editor: the film code and size of each
// row in the two fixed columns, the counts in the columns after them, and the editor (txtEntry)
// laid over the count cell the user enters. Whatever is typed goes into the cell at once and
// any text may be typed; the counts are read from the cells by the layout's rule.
class FilmCountGrid : public QWidget
{
    Q_OBJECT
public:
    explicit FilmCountGrid(QWidget *parent = nullptr);

    // Lays the grid out afresh, count cells empty; an empty layout leaves no rows.
    void applyLayout(const FilmGridLayout &layout);
    const FilmGridLayout &gridLayout() const { return m_layout; }

    // Data rows count from 1, columns from 0.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void setHeader(int column, const QString &text);
    // The counts of a count column by the layout's rule, slot N from data row N (0 where the
    // grid has no such row).
    FilmCounts::Counts counts(int column) const;
    QStringList cells(int column) const;
    // The message for the first count cell of the column that is not empty and not a whole
    // number from 0 to 32767 (a film count as stored); empty when every cell is one.
    QString countProblem(int column) const;

    QTableWidget *grdTable() const { return m_grid; }
    QLineEdit *txtEntry() const { return m_entry; }

    // The count editor.
    void grdTable_EnterCell();
    void grdTable_LeaveCell();
    void txtEntry_Change(const QString &text);
    // Up, Down and Enter move the editor within its column; false for any other key.
    bool txtEntry_KeyDown(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isCountColumn(int column) const;
    void moveTo(int row);
    void placeEntry();

    FilmGridLayout m_layout;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_entry = nullptr;
};
