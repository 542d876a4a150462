#pragma once

#include "ChargeLine.h"

#include <QAbstractTableModel>

// The charge grid's rows: one ChargeLine per line, every cell text. Lines are numbered from 1 as
// the windows number them (row 0 is the heading row); view row r shows line r + 1. Columns carry
// a heading and a width in twips, 0 hiding the column.
class ChargeGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString heading;
        int widthTwips = 0; // 0: hidden; -1: the view's own width
    };

    explicit ChargeGridModel(QObject *parent = nullptr);

    void setColumns(QList<Column> columns);
    const QList<Column> &columns() const { return m_columns; }
    int columnTotal() const { return int(m_columns.size()); }

    // Lines 1 to lineCount().
    int lineCount() const { return int(m_lines.size()); }
    const ChargeLine &line(int number) const;
    QString cell(int line, int column) const;
    void setCell(int line, int column, const QString &text);
    void setLine(int number, const ChargeLine &line);
    // Appends an empty line and returns its number.
    int appendLine();
    // Replaces every line (a new grid starts with one empty line).
    void setLines(const QList<ChargeLine> &lines);
    const QList<ChargeLine> &lines() const { return m_lines; }
    QList<ChargeLine> &linesForUpdate() { return m_lines; }
    // Tells the views that the lines were changed through linesForUpdate().
    void linesChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Column> m_columns;
    QList<ChargeLine> m_lines;
};

// The out-patient grid's headings and widths for the department's switches: the film cell shown
// when films are entered per line, the reader and professional-fee columns when they are charged
// per line.
QList<ChargeGridModel::Column> OutPatientColumns(
    bool filmEnabled, bool filmStockCard, bool itemReader, bool itemPF);
