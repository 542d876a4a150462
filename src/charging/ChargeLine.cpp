#include "ChargeLine.h"

#include "RequestLines.h"
#include "Vb.h"

void ChargeLine::set(int column, const QString &text)
{
    if (column < 0)
        return;
    while (m_cells.size() <= column)
        m_cells.append(QString());
    m_cells[column] = text;
}

void ChargeLine::clear(std::initializer_list<int> columns)
{
    for (int column : columns)
        if (column >= 0 && column < m_cells.size())
            m_cells[column].clear();
}

double ChargeLine::number(int column) const
{
    return Vb::Val(cell(column));
}

void ChargeLine::setMoney(int column, double amount)
{
    set(column, Vb::FormatMoney(amount));
}

void PrepareRequestLine(ChargeLine &line)
{
    namespace C = OutPatientColumn;
    line.set(C::Count - 1, line.cell(C::Count - 1));
    line.clear({ C::FilmCell, C::CanEdit });
    line.setMoney(C::RegularPrice, line.number(C::Price));
    line.set(C::PortableMarkUp, QStringLiteral("Portable"));
    line.clear({ C::LocationID, C::InventoryCode });
    line.set(C::FixedRate, QStringLiteral("Y"));
}

bool IsDoctorFeeDepartment(const QString &department)
{
    return RequestLines::isDoctorFeeDepartment(department);
}

double SumColumn(const QList<ChargeLine> &lines, int column)
{
    double sum = 0;
    for (const ChargeLine &line : lines)
        sum += line.number(column);
    return sum;
}
