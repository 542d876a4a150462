#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

// A client-side recordset: every row read at once, columns addressed by name without regard
// to case (PostgreSQL folds unquoted names to lower case), null read as empty text.
class Rows
{
public:
    Rows() = default;
    explicit Rows(QStringList columns)
        : m_columns(std::move(columns))
    {
    }

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const QStringList &columns() const { return m_columns; }

    int columnIndex(QStringView name) const;
    bool hasColumn(QStringView name) const { return columnIndex(name) >= 0; }

    // Throws DbError when the column does not exist (the original's "Item cannot be found").
    QVariant value(int row, QStringView column) const;
    QString text(int row, QStringView column) const;
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;
    bool isNull(int row, QStringView column) const;

    // First row shortcuts; empty text when there is no row.
    QString first(QStringView column) const { return isEmpty() ? QString() : text(0, column); }

    void append(QVariantList row) { m_rows.append(std::move(row)); }
    const QList<QVariantList> &data() const { return m_rows; }

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};
