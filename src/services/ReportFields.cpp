/*
 * Turns the fields of a template's text into values and formatted text for one band. A text passes
 * from expand() to field(), which splits the format from the expression, and on to value(), which
 * reads a parameter, a total, the first row of named data or the band's own row. shown() judges a
 * condition by the same path. The run is held by reference, so it must outlive the object.
 */
#include "ReportFields.h"

#include "RadError.h"
#include "ReportLayout.h"
#include "ReportValues.h"
#include "Vb.h"

#include <QLocale>

#include <algorithm>
#include <optional>

// PageBuilder::finish() looks for U+0001 to find the texts to patch, so both markers must contain
// it.
const QString ReportFields::PageMarker = QStringLiteral("\u0001P\u0001");
const QString ReportFields::PageCountMarker = QStringLiteral("\u0001N\u0001");

QString ReportFields::expand(const QString &text, const ReportScope &s) const
{
    // Most items of a detail row are one field alone, expanded for every row.
    if (text.startsWith(QLatin1Char('{')) && text.indexOf(QLatin1Char('}')) == text.size() - 1
        && text.indexOf(QLatin1Char('{'), 1) < 0)
        return field(text.mid(1, text.size() - 2), s);
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        // Doubled braces are tested before fields: "{{{sum:Fee}}}" gives "{", then the field
        // sum:Fee, then "}".
        if ((c == QLatin1Char('{') || c == QLatin1Char('}')) && next == c) {
            out += c;
            i += 2;
        } else if (c == QLatin1Char('{')) {
            const qsizetype end = text.indexOf(QLatin1Char('}'), i + 1);
            if (end < 0)
                throw RadError(QStringLiteral("A field of \"%1\" has no closing }.").arg(text));
            out += field(text.mid(i + 1, end - i - 1), s);
            i = end + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString ReportFields::field(const QString &token, const ReportScope &s) const
{
    QString expr = token.trimmed();
    QString format;
    const qsizetype bar = expr.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        // The format is not trimmed: "Fee | 0.00" yields the column "Fee" and the format " 0.00".
        format = expr.mid(bar + 1);
        expr = expr.left(bar).trimmed();
    }
    if (expr.startsWith(QLatin1Char('@')))
        return special(expr.mid(1), format, s);
    if (expr.startsWith(QLatin1Char('?')) && format.isEmpty())
        return parameter(expr.mid(1)).displayText();
    return ReportValues::format(value(expr, s), format);
}

QVariant ReportFields::value(const QString &expr, const ReportScope &s) const
{
    // Parameters are tested first, so a parameter's name may hold a colon or a dot.
    if (expr.startsWith(QLatin1Char('?')))
        return parameter(expr.mid(1)).value();
    const qsizetype colon = expr.indexOf(QLatin1Char(':'));
    if (colon > 0)
        return aggregate(expr.left(colon).trimmed().toLower(), expr.mid(colon + 1).trimmed(), s);
    const qsizetype dot = expr.indexOf(QLatin1Char('.'));
    // Named data is looked up in lower case. When the part before the dot names none, the whole
    // expression, dot included, is taken as a column of the main data.
    const auto named = dot > 0 ? m_run.named.constFind(expr.left(dot).toLower()) : m_run.named.constEnd();
    if (named != m_run.named.constEnd()) {
        const Rows &rows = *named;
        const QString column = expr.mid(dot + 1);
        // Checked before the emptiness test, so that a misspelt column is reported even when there
        // is no row.
        requireColumn(rows, column);
        return rows.isEmpty() ? QVariant() : rows.value(0, column);
    }
    const int column = mainColumn(expr);
    if (column < 0)
        requireColumn(m_run.main, expr);
    if (s.row < 0 || s.row >= m_run.main.count())
        return {};
    return m_run.main.value(s.row, column);
}

bool ReportFields::shown(const QString &when, const ReportScope &s) const
{
    if (when.isEmpty())
        return true;
    const bool negate = when.startsWith(QLatin1Char('!'));
    const QString text = field(when.mid(negate ? 1 : 0), s).trimmed();
    // The text is judged by its number, so "0.00" counts as unset just like "0". For "!Balance"
    // with a balance of 0, set is false and negate is true, and the condition holds.
    const bool set = !text.isEmpty() && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0
        && !(Vb::IsNumeric(text) && Vb::Val(text) == 0);
    return set != negate;
}

const ReportParameter &ReportFields::parameter(const QString &name) const
{
    const auto p = m_run.parameters.constFind(name.trimmed().toLower());
    if (p == m_run.parameters.constEnd())
        throw RadError(QStringLiteral("The report has no parameter %1.").arg(name));
    return *p;
}

int ReportFields::mainColumn(const QString &name) const
{
    // Keyed by the spelling in the template. A negative index for a missing column is kept as
    // well, and value() turns it into an error.
    auto found = m_mainColumns.constFind(name);
    if (found == m_mainColumns.constEnd())
        found = m_mainColumns.insert(name, m_run.main.columnIndex(name));
    return *found;
}

void ReportFields::requireColumn(const Rows &rows, const QString &column) const
{
    if (!rows.hasColumn(column))
        throw RadError(QStringLiteral("The data of %1 has no field %2.").arg(m_run.name, column));
}

// For the values 10, 9 and a blank, count is 2, sum 19, avg 9.5 and min 9. With "n/a" added, count
// is 3 and avg stays 9.5, but min and max now compare as text, so min becomes "10".
QVariant ReportFields::aggregate(const QString &kind, const QString &column, const ReportScope &s) const
{
    static const QStringList kinds { QStringLiteral("sum"), QStringLiteral("count"), QStringLiteral("avg"),
        QStringLiteral("min"), QStringLiteral("max") };
    if (!kinds.contains(kind))
        throw RadError(QStringLiteral("%1 is no total (sum, count, avg, min, max).").arg(kind));
    requireColumn(m_run.main, column);
    const int c = mainColumn(column);
    double sum = 0;
    int count = 0;
    int numbers = 0;
    bool allNumbers = true;
    std::optional<double> low, high;
    QString lowText, highText;
    // Both ends are inclusive and clamped to the data; the default scope, 0 to -1, runs no round
    // and leaves count and sum at 0.
    for (int r = qMax(0, s.first); r <= s.last && r < m_run.main.count(); ++r) {
        const QVariant v = m_run.main.value(r, c);
        const QString text = v.toString();
        if (text.trimmed().isEmpty())
            continue;
        if (count == 0 || text < lowText)
            lowText = text;
        if (count == 0 || text > highText)
            highText = text;
        ++count;
        const std::optional<double> n = ReportValues::toNumber(v);
        if (!n) {
            allNumbers = false;
            continue;
        }
        ++numbers;
        sum += *n;
        low = low ? std::min(*low, *n) : *n;
        high = high ? std::max(*high, *n) : *n;
    }
    if (kind == QLatin1String("count"))
        return count;
    if (kind == QLatin1String("sum"))
        return sum;
    if (kind == QLatin1String("avg"))
        return numbers ? QVariant(sum / numbers) : QVariant();
    // Past this test, allNumbers means that at least one number was read, so low and high hold
    // values.
    if (count == 0)
        return {};
    if (kind == QLatin1String("min"))
        return allNumbers ? QVariant(*low) : QVariant(lowText);
    return allNumbers ? QVariant(*high) : QVariant(highText);
}

QString ReportFields::special(const QString &name, const QString &format, const ReportScope &s) const
{
    const QString key = name.trimmed().toLower();
    // The bare marker goes out whatever the format says, because finish() replaces exactly this
    // sequence.
    if (key == QLatin1String("page"))
        return PageMarker;
    if (key == QLatin1String("pagecount"))
        return PageCountMarker;
    if (key == QLatin1String("institutionname"))
        return m_run.headings[0];
    if (key == QLatin1String("institutionaddress"))
        return m_run.headings[1];
    if (key == QLatin1String("title"))
        return m_run.definition->title;
    if (key == QLatin1String("recordnumber"))
        return s.row < 0 ? QString() : QString::number(s.row + 1);
    if (key == QLatin1String("printdate"))
        return format.isEmpty() ? Vb::FormatMDY(m_printedAt.date())
                                : ReportValues::format(m_printedAt, format);
    // The C locale keeps AM and PM independent of the machine's language.
    if (key == QLatin1String("printtime"))
        return QLocale::c().toString(
            m_printedAt.time(), format.isEmpty() ? QStringLiteral("h:mm AP") : format);
    throw RadError(QStringLiteral("{@%1} is no field of a report.").arg(name));
}
