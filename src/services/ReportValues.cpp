#include "ReportValues.h"

#include "ShownDate.h"
#include "Vb.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace ReportValues {

namespace {

// A stored date ("yyyy-MM-dd") or date and time ("yyyy-MM-dd HH:mm:ss"), read field by field and
// kept as a wall-clock time without a zone: a long report then never asks the system for its
// time zone, once for every date it prints.
std::optional<QDateTime> storedDateTime(const QString &text)
{
    static const QString pattern = QStringLiteral("0000-00-00 00:00:00");
    if (text.size() != 10 && text.size() != 19)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool digit = pattern.at(i) == QLatin1Char('0');
        if (digit != text.at(i).isDigit() || (!digit && text.at(i) != pattern.at(i)))
            return std::nullopt;
    }
    const auto number = [&text](int from, int length) { return QStringView(text).mid(from, length).toInt(); };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time = text.size() == 19 ? QTime(number(11, 2), number(14, 2), number(17, 2)) : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

std::optional<QDateTime> toDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (const std::optional<QDateTime> stored = storedDateTime(text))
        return stored;
    const QDateTime iso = Vb::ParseIso(text);
    if (iso.isValid())
        return iso;
    for (const char *f : { "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm",
             "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy hh:mm:ss AP" }) {
        const QDateTime dt = QLocale::c().toDateTime(text, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    const QDate date = Vb::ParseMDY(text);
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    return std::nullopt;
}

std::optional<double> toNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        break;
    }
    const QString text = value.toString();
    if (!Vb::IsNumeric(text))
        return std::nullopt;
    return Vb::Val(text.trimmed());
}

QString plainNumber(double value)
{
    QString text = QString::number(value, 'f', 6);
    while (text.contains(QLatin1Char('.'))
        && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

namespace {

QString defaultText(const QVariant &value)
{
    // A null of a number column prints blank, as on the embedded database.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return Vb::FormatMDY(value.toDate());
    case QMetaType::QDateTime:
        return Vb::FormatDateTimeText(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(value.toDouble());
    case QMetaType::QByteArray:
        return {};
    case QMetaType::QString:
        // A date as the database stores it prints as the program shows dates, wherever a
        // template writes it without a format of its own (a group's heading, a log's times).
        return storedDateTime(value.toString()) ? Vb::ShownDateTime(value.toString()) : value.toString();
    default:
        return value.toString();
    }
}

// "0", "0.00", "#,##0.00": the number of decimals and whether thousands are grouped.
QString numberPattern(double value, const QString &pattern)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    if (!pattern.contains(QLatin1Char(',')))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Half away from zero, as money is rounded everywhere else.
    const double scale = std::pow(10.0, decimals);
    const double scaled = QString::number(value * scale, 'f', 6).toDouble();
    return locale.toString(std::round(scaled) / scale, 'f', decimals);
}

} // namespace

QString format(const QVariant &value, const QString &format)
{
    const QString text = defaultText(value);
    if (format.isEmpty() || text.trimmed().isEmpty())
        return text;
    const QString f = format.trimmed();
    const QString key = f.toLower();
    if (key == QLatin1String("upper"))
        return text.toUpper();
    if (key == QLatin1String("lower"))
        return text.toLower();
    if (key == QLatin1String("trim"))
        return text.trimmed();
    static const QRegularExpression numberFormat(QStringLiteral("^[#,]*0*(\\.0+)?$"));
    if (key == QLatin1String("money") || (numberFormat.match(f).hasMatch() && f.contains(QLatin1Char('0')))) {
        const std::optional<double> number = toNumber(value);
        if (!number)
            return text;
        return key == QLatin1String("money") ? Vb::FormatMoney(*number) : numberPattern(*number, f);
    }
    const std::optional<QDateTime> dt = toDateTime(value);
    return dt ? QLocale::c().toString(*dt, f) : text;
}

} // namespace ReportValues
