#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

// The conventions of the original runtime that every window relies on, written once.
namespace Vb {

// Boolean from text: "True"/"False" in any case, or a number (0 off, any other on).
// Anything else (empty text, "Y", ...) throws ConversionError.
bool CBool(const QString &text);
// Same rule, but returns `fallback` instead of throwing.
bool toBool(const QString &text, bool fallback);

// Whether the text, leading and trailing blanks aside, is a number.
bool IsNumeric(const QString &text);
// The number at the start of the text ("12abc" is 12, "abc" is 0, " 2" is 2).
double Val(const QString &text);
// An amount, rate or quantity as it is written to the database: an optional sign, digits with at
// most one decimal point, blanks around them. No exponent, nothing that is not finite, and at most
// the 15 digits before the point that a stored amount (NUMERIC(19,4)) keeps, also once read as a
// double and rounded as stored ("999999999999999.9999" becomes 10^15 and is refused). Nothing for
// any other text, empty text included.
std::optional<double> ReadAmount(const QString &text);
// Why ReadAmount refuses `text`, as a message for the one who typed it; empty when it does not.
QString AmountRefusal(const QString &text);
// A count, quantity or number of days typed in a box: digits only, blanks around them, from `least`
// to `most`. Nothing for any other text, empty text, a sign or a decimal point included.
std::optional<qint64> ReadWholeNumber(const QString &text, qint64 least, qint64 most);
// Why ReadWholeNumber refuses `text`, as a message for the one who typed it; empty when it does not.
QString WholeNumberRefusal(const QString &text, qint64 least, qint64 most);
// A 16-bit integer from text, rounding half to even as the original did; throws
// ConversionError when the text is not a number or the value does not fit.
qint16 CInt(const QString &text);

// Money written with two decimals, rounded half away from zero ("0.00").
QString FormatMoney(double amount);
// A number written the way the original wrote a number into text: a leading blank for a
// positive value (" 2"), a minus sign for a negative one.
QString Str(qint64 number);

// Dates and times. The original's "mm/dd/yyyy" is month/day/year.
QString FormatMDY(const QDate &date); // 12/01/2014
QDate ParseMDY(const QString &text); // invalid when not a date
QString FormatDateTimeText(const QDateTime &value); // 12/1/2014 3:05:09 PM, the regional form
QString FormatIso(const QDateTime &value); // 2014-12-01 15:05:09, as stored
QDateTime ParseIso(const QString &text);
QString LongDate(const QDate &date); // Monday, 01 December 2014

// Stored free text keeps apostrophes as back-quotes (other programs read the stored text).
QString ToBackQuote(const QString &text);
QString FromBackQuote(const QString &text);

// Lengths: 1440 twips per inch, 15 twips per pixel at 96 dpi.
constexpr int TwipsPerPixel = 15;
inline int TwipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}
inline int PixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// Colours as the original stores them: 0x00BBGGRR, or a system colour with the high bit set
// (0x8000000F is the button face).
QColor ToColor(qint32 value);
qint32 FromColor(const QColor &colour);

} // namespace Vb
