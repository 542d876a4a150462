#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// How report values are read and written: dates from ISO or month/day/year text, numbers
// without trailing zeros, and the formats a template can ask for ("money", "0.00", "#,##0",
// "MM/dd/yyyy", "upper", …).
namespace ReportValues {
// A date or a date with its time: a date value, ISO text or month/day/year text (with or
// without a time of day); nothing for anything else, empty text included.
std::optional<QDateTime> toDateTime(const QVariant &value);
// A number value or numeric text; nothing for anything else, empty text included.
std::optional<double> toNumber(const QVariant &value);
// 12, 12.5, -0.25: no exponent, no trailing zeros.
QString plainNumber(double value);
// The value as a template prints it; an empty value stays empty whatever the format.
QString format(const QVariant &value, const QString &format);
} // namespace ReportValues
