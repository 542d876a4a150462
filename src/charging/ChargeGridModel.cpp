#include "ChargeGridModel.h"

ChargeGridModel::ChargeGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ChargeGridModel::setColumns(QList<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    for (ChargeLine &l : m_lines)
        l.set(columnTotal() - 1, l.cell(columnTotal() - 1));
    endResetModel();
}

const ChargeLine &ChargeGridModel::line(int number) const
{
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
