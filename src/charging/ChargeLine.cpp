#include "ChargeLine.h"

#include "RequestLines.h"
#include "Vb.h"

#include <QRegularExpression>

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

QString LineName::text() const
{
    return QStringLiteral("the %1 '%2'").arg(kind, description.trimmed());
}

namespace ChargeQuantity {

std::optional<int> count(const QString &text)
{
    // Digits, then at most a point with zeros: the key rule lets "+" and "." through (and "-"
    // in the assessment), and a stored quantity reads back with its decimals ("1.0000").
    static const QRegularExpression whole(QStringLiteral("^\\s*([+-]?)0*([0-9]{1,5})(?:\\.0*)?\\s*$"));
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int value = m.captured(2).toInt();
    // "-0" is none, as "0" is; below none is no count.
    if (value > Most || (value > 0 && m.captured(1) == QLatin1String("-")))
        return std::nullopt;
    return value;
}

QString refusal(const LineName &line, const QString &text)
{
    if (text.trimmed().isEmpty() || count(text))
        return {};
    return QStringLiteral("The quantity of %1 must be a whole number from 0 to %2.")
        .arg(line.text())
        .arg(Most);
}

QString refusal(const QString &exam, const QString &text)
{
    return refusal(LineName::exam(exam), text);
}

QString written(const QString &text)
{
    const std::optional<int> n = count(text);
    return n ? QString::number(*n) : text;
}

} // namespace ChargeQuantity

namespace ChargeAmount {

QString ungrouped(const QString &typed)
{
    static const QRegularExpression grouped(
        QStringLiteral("^\\s*[+-]?[0-9]{1,3}(?:,[0-9]{3})+(?:\\.[0-9]*)?\\s*$"));
    return grouped.match(typed).hasMatch() ? QString(typed).remove(QLatin1Char(',')) : typed;
}

QString refusal(const LineName &line, const QString &typed, const QString &what)
{
    const QString amount = ungrouped(typed);
    QString notANumber = Vb::AmountRefusal(amount);
    if (!amount.trimmed().isEmpty() && !notANumber.isEmpty()) {
        // The words quote the text read; the one who typed it is shown what they typed, and
        // which line's cell refused it.
        const auto quoted
            = [](const QString &text) { return QStringLiteral("\"%1\"").arg(text.trimmed().left(40)); };
        return QStringLiteral("The %1 of %2: %3")
            .arg(what, line.text(), notANumber.replace(quoted(amount), quoted(typed)));
    }
    if (Vb::Val(amount) < 0)
        return QStringLiteral("The %1 of %2 cannot be below zero. A credit is given through a credit memo.")
            .arg(what, line.text());
    // Money is kept to the cent: a digit beyond the cents is refused, never rounded to the nearest
    // cent without a word.
    static const QRegularExpression beyondCents(QStringLiteral("\\.[0-9]{2}[0-9]*[1-9]"));
    if (beyondCents.match(amount).hasMatch())
        return QStringLiteral("The %1 of %2 must be given to the cent: \"%3\" has more than two decimals.")
            .arg(what, line.text(), typed.trimmed());
    return {};
}

} // namespace ChargeAmount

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
