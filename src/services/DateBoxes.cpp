/*
 * Turns typed month/day/year text into a date in two steps, the shape by pattern and the existence
 * by QDate; read adds the message and returns the focus to the box.
 */
#include "DateBoxes.h"

#include "Ui.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace DateBoxes {

std::optional<QDate> parse(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // QDate takes year, month, day, hence captures 3, 1, 2; 02/30/2019 fits the pattern but is not
    // valid.
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> read(QLineEdit *box, const QString &caption)
{
    const QString text = box->text();
    const std::optional<QDate> date = parse(text);
    if (date)
        return date;
    // An empty masked box still holds its slashes; without them only blanks remain, which picks
    // the first message.
    QString shown = text;
    shown.remove(QLatin1Char('/'));
    const QString message = shown.trimmed().isEmpty()
        ? QStringLiteral("Please enter a date as mm/dd/yyyy.")
        : QStringLiteral("%1 is not a valid date. Please enter a date as mm/dd/yyyy.").arg(text.trimmed());
    Ui::MsgBox(message, Ui::Exclamation, caption);
    box->setFocus();
    box->selectAll();
    return std::nullopt;
}

} // namespace DateBoxes
