#include "Vb.h"
#include "RadError.h"
#include "ShownDate.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <utility>

namespace Vb {

namespace {
const QRegularExpression &numberPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return re;
}

// A plain decimal number: no exponent, no "nan" or "inf".
const QRegularExpression &amountPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d*)(\\.\\d*)?\\s*$"));
    return re;
}

// A stored amount is NUMERIC(19,4) (the schema's MONEY): 15 digits before the point, 4 after.
constexpr int AmountWholeDigits = 15;
constexpr double AmountBeyond = 1e15;
} // namespace

bool IsNumeric(const QString &text)
{
    return numberPattern().match(text).hasMatch();
}

bool CBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (!IsNumeric(t))
        throw ConversionError(text);
    return t.toDouble() != 0.0;
}

bool toBool(const QString &text, bool fallback)
{
    try {
        return CBool(text);
    } catch (const ConversionError &) {
        return fallback;
    }
}

double Val(const QString &text)
{
    static const QRegularExpression lead(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    // A pattern made for each call would be compiled for each call: the charge saves read every
    // line's amount this way.
    QString compact = text;
    compact.removeIf([](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
    const auto m = lead.match(compact);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

std::optional<double> ReadAmount(const QString &text)
{
    return AmountRefusal(text).isEmpty() ? std::optional(text.trimmed().toDouble()) : std::nullopt;
}

QString AmountRefusal(const QString &text)
{
    const auto m = amountPattern().match(text);
    const QString whole = m.captured(1);
    if (!m.hasMatch() || (whole.isEmpty() && m.capturedLength(2) < 2))
        return QStringLiteral("\"%1\" is not a number. Please enter a number.").arg(text.trimmed().left(40));
    qsizetype zeros = 0;
    while (zeros < whole.size() && whole.at(zeros) == u'0')
        ++zeros;
    if (whole.size() - zeros > AmountWholeDigits)
        return QStringLiteral("The number is too large. Please enter a number with at most %1 digits before "
                              "the decimal point.")
            .arg(AmountWholeDigits);
    // The amount goes to the database as the nearest double, which the column rounds to its 4
    // decimals: 15 nines and a fraction near 1 become 10^15, one digit too many. A double below
    // 10^15 is at most 10^15 - 0.125 and stays below it once rounded.
    if (const double value = text.trimmed().toDouble(); std::abs(value) >= AmountBeyond)
        return QStringLiteral("\"%1\" would be stored as %2, which is too large. Please enter a number "
                              "with at most %3 digits before the decimal point.")
            .arg(text.trimmed().left(40), QString::number(value, 'f', 0))
            .arg(AmountWholeDigits);
    return {};
}

std::optional<qint64> ReadWholeNumber(const QString &text, qint64 least, qint64 most)
{
    return WholeNumberRefusal(text, least, most).isEmpty() ? std::optional(text.trimmed().toLongLong())
                                                           : std::nullopt;
}

QString WholeNumberRefusal(const QString &text, qint64 least, qint64 most)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*[0-9]+\\s*$"));
    if (!digits.match(text).hasMatch())
        return QStringLiteral("\"%1\" is not a whole number. Please enter a whole number.")
            .arg(text.trimmed().left(40));
    bool fits = false;
    const qint64 value = text.trimmed().toLongLong(&fits);
    if (!fits || value < least || value > most)
        return QStringLiteral("Please enter a whole number from %1 to %2.").arg(least).arg(most);
    return {};
}

qint16 CInt(const QString &text)
{
    if (!IsNumeric(text))
        throw ConversionError(text);
    const double v = std::nearbyint(text.trimmed().toDouble()); // half to even
    if (v < -32768.0 || v > 32767.0)
        throw RadError(QStringLiteral("Overflow"), text);
    return qint16(v);
}

QString FormatMoney(double amount)
{
    // Round half away from zero on the decimal value, not on its binary approximation
    // (1.005 becomes 1.01 as it did in the original).
    const double scaled = QString::number(amount * 100.0, 'f', 6).toDouble();
    return QString::number(std::round(scaled) / 100.0, 'f', 2);
}

QString Str(qint64 number)
{
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

QString FormatMDY(const QDate &date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QDate ParseMDY(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *f : { "MM/dd/yyyy", "M/d/yyyy", "MM/dd/yyyy HH:mm:ss", "M/d/yyyy h:mm:ss AP" }) {
        const QDateTime dt = QLocale::c().toDateTime(t, QString::fromLatin1(f));
        if (dt.isValid())
            return dt.date();
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

QString FormatDateTimeText(const QDateTime &value)
{
    return QLocale::c().toString(value, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

QString FormatIso(const QDateTime &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {
// The date and time of a stored "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd" (midnight), read by their
// figures; nullopt for any other text. A list shows a column of them: the general parser and a
// local date and time, which asks the system for its time zone, took most of a list's filling.
std::optional<std::pair<QDate, QTime>> storedParts(QStringView text)
{
    const auto figures = [text](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            if (!text.at(i).isDigit() || text.at(i).unicode() > '9')
                return -1;
            value = value * 10 + (text.at(i).unicode() - '0');
        }
        return value;
    };
    const bool withTime = text.size() == 19 && text.at(10) == QLatin1Char(' ')
        && text.at(13) == QLatin1Char(':') && text.at(16) == QLatin1Char(':');
    if ((text.size() != 10 && !withTime) || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return std::nullopt;
    const QDate date(figures(0, 4), figures(5, 2), figures(8, 2));
    const QTime time = withTime ? QTime(figures(11, 2), figures(14, 2), figures(17, 2)) : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return std::pair { date, time };
}
} // namespace

QDateTime ParseIso(const QString &text)
{
    const QString t = text.trimmed();
    if (const auto parts = storedParts(t))
        return QDateTime(parts->first, parts->second);
    // Either form begins with the year's figures or its sign and holds its dashes: a name, a
    // number or a code is no date, and every list asks this of each of its cells.
    const bool mayBeDate = !t.isEmpty()
        && (t.front().isDigit() || t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+'))
        && t.indexOf(QLatin1Char('-'), 1) > 0;
    if (!mayBeDate)
        return {};
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}

QString LongDate(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("dddd, dd MMMM yyyy"));
}

QString ToBackQuote(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QString FromBackQuote(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1Char('`'), QLatin1Char('\''));
}

QColor ToColor(qint32 value)
{
    const quint32 v = quint32(value);
    if (v & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (v & 0xFFu) {
        case 0x05:
            return p.color(QPalette::Base); // window background
        case 0x08:
            return p.color(QPalette::Text); // window text
        case 0x0D:
            return p.color(QPalette::Highlight);
        case 0x0E:
            return p.color(QPalette::HighlightedText);
        case 0x12:
            return p.color(QPalette::ButtonText);
        case 0x17:
            return p.color(QPalette::ToolTipText);
        case 0x18:
            return p.color(QPalette::ToolTipBase);
        default:
            return p.color(QPalette::Button); // 0x0F button face and the rest
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 FromColor(const QColor &colour)
{
    return qint32(quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16));
}

} // namespace Vb

namespace Vb {

QString ShownDateTime(const QString &stored)
{
    const auto parts = storedParts(stored.trimmed());
    const QDateTime value = parts ? QDateTime() : ParseIso(stored);
    if (!parts && !value.isValid())
        return stored;
    const QDate date = parts ? parts->first : value.date();
    const QTime time = parts ? parts->second : value.time();
    if (time == QTime(0, 0))
        return FormatMDY(date);
    return FormatMDY(date) + QLatin1Char(' ') + QLocale::c().toString(time, QStringLiteral("hh:mm AP"));
}

} // namespace Vb
