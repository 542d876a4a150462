/*
 * Reads cells of the recordset by row and column. The lookups by name find the column's index
 * first and then go through the lookup by index, which checks both bounds, so a bad position
 * throws DbError rather than reading past a list.
 */
#include "Rows.h"
#include "RadError.h"

int Rows::columnIndex(QStringView name) const
{
    // The first match wins when two columns differ only in case.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (QStringView(m_columns.at(i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Rows::value(int row, QStringView column) const
{
    const int c = columnIndex(column);
    // The column is checked before the row: an unknown name throws the column error even when
    // there are no rows.
    if (c < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal. (%1)")
                          .arg(column));
    return value(row, c);
}

QVariant Rows::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    const QVariantList &r = m_rows.at(row);
    // The bound is the row's own length, since append accepts a row shorter than the column list.
    if (column < 0 || column >= r.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the "
                                     "requested name or ordinal."));
    return r.at(column);
}

QString Rows::text(int row, QStringView column) const
{
    const QVariant v = value(row, column);
    return v.isNull() ? QString() : v.toString();
}

QString Rows::text(int row, int column) const
{
    const QVariant v = value(row, column);
    return v.isNull() ? QString() : v.toString();
}

bool Rows::isNull(int row, QStringView column) const
{
    return value(row, column).isNull();
}
