#include "ChargeGridModel.h"

ChargeGridModel::ChargeGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ChargeGridModel::setColumns(QList<Column> columns)
{
    // ChargeGridWidget applies widths and hidden columns again on modelReset, so new columns must
    // arrive as a reset.
    beginResetModel();
    m_columns = std::move(columns);
    for (ChargeLine &l : m_lines)
        l.set(columnTotal() - 1, l.cell(columnTotal() - 1));
    endResetModel();
}

const ChargeLine &ChargeGridModel::line(int number) const
{
    // Static, so the reference returned for a number outside the grid, such as 0, outlives the
    // call.
    static const ChargeLine none;
    return number >= 1 && number <= lineCount() ? m_lines.at(number - 1) : none;
}

QString ChargeGridModel::cell(int line, int column) const
{
    return this->line(line).cell(column);
}

void ChargeGridModel::setCell(int line, int column, const QString &text)
{
    if (line < 1 || line > lineCount())
        return;
    m_lines[line - 1].set(column, text);
    // The signal names one cell, so ChargeGridWidget measures only that column again.
    const QModelIndex at = index(line - 1, column);
    emit dataChanged(at, at);
}

void ChargeGridModel::setLine(int number, const ChargeLine &line)
{
    if (number < 1 || number > lineCount())
        return;
    m_lines[number - 1] = line;
    emit dataChanged(index(number - 1, 0), index(number - 1, columnTotal() - 1));
}

int ChargeGridModel::appendLine()
{
    // Both bounds are the new row, taken before the append: with 2 lines, row 2 is inserted and 3
    // is returned.
    beginInsertRows({}, lineCount(), lineCount());
    m_lines.append(ChargeLine(columnTotal()));
    endInsertRows();
    return lineCount();
}

void ChargeGridModel::setLines(const QList<ChargeLine> &lines)
{
    beginResetModel();
    m_lines = lines;
    for (ChargeLine &l : m_lines)
        l.set(columnTotal() - 1, l.cell(columnTotal() - 1));
    endResetModel();
}

// Reports changed cells only, not a changed number of lines; adding or removing lines has to go
// through appendLine() or setLines().
void ChargeGridModel::linesChanged()
{
    if (!m_lines.isEmpty())
        emit dataChanged(index(0, 0), index(lineCount() - 1, columnTotal() - 1));
}

int ChargeGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : lineCount();
}

int ChargeGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnTotal();
}

QVariant ChargeGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_lines.at(index.row()).cell(index.column());
}

QVariant ChargeGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnTotal() ? m_columns.at(section).heading : QString();
    return {};
}

QList<ChargeGridModel::Column> OutPatientColumns(
    bool filmEnabled, bool filmStockCard, bool itemReader, bool itemPF)
{
    // Every column keeps its number whatever the switches. Those not set below stay at width 0,
    // hidden but still holding text, as the film counts in 12 to 18 do.
    QList<ChargeGridModel::Column> c(OutPatientColumn::Count);
    const auto set = [&c](int column, const char *heading, int width) {
        c[column] = { QString::fromLatin1(heading), width };
    };
    set(0, "", 200);
    set(1, "Department", -1);
    set(2, "Code", 1000);
    set(3, "Exam", 3000);
    set(4, "Price", 1000);
    set(5, "Quantity", 1000);
    set(6, "Amount", 1000);
    set(7, "Classifiction", 0);
    set(8, "Film?", filmEnabled && !filmStockCard ? 500 : 0);
    set(9, "Can Edit?", 0);
    set(10, "Regular", 0);
    set(11, "Portable", 0);
    set(19, "FixedRate", 0);
    set(20, "LocationID", 0);
    set(21, "InventoryCode", 0);
    set(23, "Highest Mark-up Limit", 0);
    set(24, "Beyond Regular Hrs Mark-up", 0);
    set(25, "Company Mark-up", 0);
    set(26, "Stat Mark-up", 0);
    set(27, "ER Patient", 0);
    set(28, "Holiday", 0);
    if (itemReader) {
        set(34, "Reader", 1000);
        set(35, "Reader Name", 3000);
        set(36, "ReaderFee", 1000);
    }
    if (itemPF) {
        set(37, "PF", 1000);
        set(38, "PFName", 3000);
        set(39, "PFFee", 1000);
    }
    set(40, "Stat", 750);
    return c;
}
