/*
 * Table-driven Qt Test checks of the Vb helpers that read Booleans, numbers and dates from text,
 * format money, numbers and dates as text, and convert twips and colours. Most tests come as a
 * pair: the _data slot fills a table of named rows, and its partner runs once per row, fetches the
 * columns by name and compares the Vb results with them. Input that cannot be read has expected
 * outcomes of its own: an exception, a fallback, an empty optional, zero, or the text handed back
 * as it came. The tests keep no state between them, so none depends on another having run.
 */
#include "RadError.h"
#include "ShownDate.h"
#include "Vb.h"

#include <QApplication>
#include <QPalette>
#include <QtTest>

// Qt Test finds the private slots by reflection and pairs a test with its table purely by name, so
// renaming cbool means renaming cbool_data too. A slot without a _data partner, such as twips,
// runs once.
class TestVb : public QObject
{
    Q_OBJECT

private slots:
    void cbool_data();
    void cbool();
    void val_data();
    void val();
    void isNumeric_data();
    void isNumeric();
    void readAmount_data();
    void readAmount();
    void readWholeNumber_data();
    void readWholeNumber();
    void cint_data();
    void cint();
    void formatMoney_data();
    void formatMoney();
    void str_data();
    void str();
    void mdy_data();
    void mdy();
    void shownDateTime_data();
    void shownDateTime();
    void twips();
    void toColor_data();
    void toColor();
    void fromColor();
};

// outcome: 1 True, 0 False, -1 conversion error
void TestVb::cbool_data()
{
    // The names and types given here must match the QFETCH lines in cbool. They are looked up at
    // run time, so a mismatch compiles and shows up only when the test runs.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("outcome");

    QTest::newRow("True") << QStringLiteral("True") << 1;
    QTest::newRow("true") << QStringLiteral("true") << 1;
    QTest::newRow("FALSE") << QStringLiteral("FALSE") << 0;
    QTest::newRow("1") << QStringLiteral("1") << 1;
    QTest::newRow("0") << QStringLiteral("0") << 0;
    QTest::newRow("-1") << QStringLiteral("-1") << 1;
    QTest::newRow("blank 2") << QStringLiteral(" 2") << 1;
    QTest::newRow("0.0") << QStringLiteral("0.0") << 0;
    // The number is not cut to a whole one before the test for zero: 0.5 is True, although its
    // whole part is 0.
    QTest::newRow("0.5") << QStringLiteral("0.5") << 1;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("Y") << QStringLiteral("Y") << -1;
    QTest::newRow("Yes") << QStringLiteral("Yes") << -1;
    QTest::newRow("1x") << QStringLiteral("1x") << -1;
}

void TestVb::cbool()
{
    QFETCH(QString, text);
    QFETCH(int, outcome);

    // Text that is no Boolean must make CBool throw, while toBool hands back its second argument.
    // Both fallbacks are tried, since one alone could match a fixed answer.
    if (outcome < 0) {
        QVERIFY_THROWS_EXCEPTION(ConversionError, Vb::CBool(text));
        QCOMPARE(Vb::toBool(text, true), true);
        QCOMPARE(Vb::toBool(text, false), false);
    } else {
        QCOMPARE(Vb::CBool(text), outcome == 1);
        // The fallback passed is the opposite of the expected answer, so the check passes only if
        // the text itself was read. For "True" the fallback is false and the result must still be
        // true.
        QCOMPARE(Vb::toBool(text, outcome != 1), outcome == 1);
    }
}

void TestVb::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");

    QTest::newRow("12abc") << QStringLiteral("12abc") << 12.0;
    QTest::newRow("abc") << QStringLiteral("abc") << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("leading blank") << QStringLiteral(" 2") << 2.0;
    // Blanks are skipped even between digits, so "1 2 3" reads as 123, whereas IsNumeric refuses
    // "1 2".
    QTest::newRow("blanks inside") << QStringLiteral("1 2 3") << 123.0;
    QTest::newRow("sign apart") << QStringLiteral(" - 3") << -3.0;
    QTest::newRow("decimal") << QStringLiteral("-3.5x") << -3.5;
    QTest::newRow("second point stops") << QStringLiteral("12.5.3") << 12.5;
    // Reading ends at the first character that cannot continue the number, without an error:
    // "1,000" gives 1, not 1000.
    QTest::newRow("comma stops") << QStringLiteral("1,000") << 1.0;
    QTest::newRow("leading point") << QStringLiteral(".5") << 0.5;
    QTest::newRow("exponent") << QStringLiteral("1e3") << 1000.0;
}

void TestVb::val()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    // QCOMPARE compares doubles with a small relative tolerance, but an expected 0.0 is met only
    // by zero itself.
    QCOMPARE(Vb::Val(text), value);
}

void TestVb::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");

    QTest::newRow("digits") << QStringLiteral("12") << true;
    QTest::newRow("blanks around") << QStringLiteral(" 2 ") << true;
    QTest::newRow("negative decimal") << QStringLiteral("-1.5") << true;
    QTest::newRow("leading zeros") << QStringLiteral("007") << true;
    QTest::newRow("exponent") << QStringLiteral("1e3") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank") << QStringLiteral("  ") << false;
    QTest::newRow("point only") << QStringLiteral(".") << false;
    QTest::newRow("letters") << QStringLiteral("abc") << false;
    // Stricter than Val, which reads 12 from the same text: here the whole text must be a number.
    QTest::newRow("number then letters") << QStringLiteral("12abc") << false;
    QTest::newRow("two numbers") << QStringLiteral("1 2") << false;
}

void TestVb::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(Vb::IsNumeric(text), numeric);
}

void TestVb::readAmount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << " 1500.50 " << true << 1500.5;
    // In this table and the next, refused rows carry a 0 as value only to fill the column; the
    // test does not compare it.
    QTest::newRow("signed") << "-3" << true << -3.0;
    QTest::newRow("point first") << ".5" << true << 0.5;
    QTest::newRow("point last") << "5." << true << 5.0;
    // The largest amount a stored amount keeps once read: the last double below 10^15.
    QTest::newRow("15 whole digits") << "999999999999999.875" << true << 999999999999999.875;
    QTest::newRow("15 whole digits, negative") << "-999999999999999.875" << true << -999999999999999.875;
    // Read as a double, these become 10^15, which the column cannot hold.
    QTest::newRow("15 whole digits rounding to 16") << "999999999999999.9999" << false << 0.0;
    // Just below 10^15 doubles lie 0.125 apart, so .9375 is exactly halfway between .875 and
    // 10^15. The tie goes to the even neighbour, which is 10^15, and the amount is refused.
    QTest::newRow("the least rounding to 16") << "999999999999999.9375" << false << 0.0;
    QTest::newRow("15 whole digits rounding to 16, negative") << "-999999999999999.9999" << false << 0.0;
    // The limit of 15 counts digits from the first that is not zero, so this longer text still
    // reads as 1.
    QTest::newRow("zeros in front are no digits") << "0000000000000000001" << true << 1.0;
    QTest::newRow("16 whole digits") << "1000000000000000" << false << 0.0;
    QTest::newRow("500 digits") << QString(500, u'9') << false << 0.0;
    // Exponents are refused here, although Val and IsNumeric both accept "1e3".
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("exponent beyond a double") << "1e309" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("point alone") << "." << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("grouped") << "1,000" << false << 0.0;
}

// One reading of every amount, rate and quantity written: a plain decimal a stored amount keeps.
void TestVb::readAmount()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(double, value);
    const std::optional<double> amount = Vb::ReadAmount(text);
    QCOMPARE(amount.has_value(), read);
    // ReadAmount and AmountRefusal must agree on each text: a refusal message is present exactly
    // when no amount was read. A change to the rules of one has to reach the other.
    QCOMPARE(Vb::AmountRefusal(text).isEmpty(), read);
    if (read)
        QCOMPARE(*amount, value);
}

void TestVb::readWholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<qint64>("value");
    // The qint64 casts are needed because the column is declared qint64; a bare 42 would be an
    // int, and Qt Test does not convert it.
    QTest::newRow("digits") << " 42 " << true << qint64(42);
    QTest::newRow("least") << "0" << true << qint64(0);
    QTest::newRow("most") << "99" << true << qint64(99);
    QTest::newRow("above most") << "100" << false << qint64(0);
    QTest::newRow("500 digits") << QString(500, u'9') << false << qint64(0);
    QTest::newRow("sign") << "-1" << false << qint64(0);
    // The value 1 lies within the range, so it is the sign itself that is refused.
    QTest::newRow("plus") << "+1" << false << qint64(0);
    QTest::newRow("decimal") << "1.5" << false << qint64(0);
    QTest::newRow("exponent") << "1e1" << false << qint64(0);
    QTest::newRow("nan") << "nan" << false << qint64(0);
    // This is the Arabic-Indic digit one, which Unicode and QChar::isDigit count as a digit. Only
    // 0 to 9 are to be accepted.
    QTest::newRow("other script's digits") << QStringLiteral("\u0661") << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
}

// One reading of every count typed in a box, here with the range 0 to 99.
void TestVb::readWholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(qint64, value);
    // Both bounds are inclusive: 0 and 99 are read, 100 is refused.
    const std::optional<qint64> number = Vb::ReadWholeNumber(text, 0, 99);
    QCOMPARE(number.has_value(), read);
    QCOMPARE(Vb::WholeNumberRefusal(text, 0, 99).isEmpty(), read);
    if (read)
        QCOMPARE(*number, value);
}

// error: 0 none, 1 conversion error, 2 overflow
void TestVb::cint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("error");

    QTest::newRow("7") << QStringLiteral(" 7 ") << 7 << 0;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.51 is past the half
    // and gives 3.
    QTest::newRow("2.5 to even") << QStringLiteral("2.5") << 2 << 0;
    QTest::newRow("3.5 to even") << QStringLiteral("3.5") << 4 << 0;
    QTest::newRow("-2.5 to even") << QStringLiteral("-2.5") << -2 << 0;
    QTest::newRow("2.51") << QStringLiteral("2.51") << 3 << 0;
    QTest::newRow("largest") << QStringLiteral("32767") << 32767 << 0;
    QTest::newRow("smallest") << QStringLiteral("-32768") << -32768 << 0;
    QTest::newRow("too large") << QStringLiteral("32768") << 0 << 2;
    // The range is checked on the rounded number: 32767.5 lies between 32767 and 32768, goes to
    // the even 32768, and so overflows.
    QTest::newRow("rounds past largest") << QStringLiteral("32767.5") << 0 << 2;
    QTest::newRow("too small") << QStringLiteral("-32769") << 0 << 2;
    QTest::newRow("letters") << QStringLiteral("abc") << 0 << 1;
    QTest::newRow("empty") << QString() << 0 << 1;
}

void TestVb::cint()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(int, error);

    if (error == 1) {
        QVERIFY_THROWS_EXCEPTION(ConversionError, Vb::CInt(text));
    } else if (error == 2) {
        // Overflow has to arrive as a RadError that is not a ConversionError. The ConversionError
        // handler stands first so that a type mismatch is reported as such and cannot be taken for
        // the overflow.
        try {
            Vb::CInt(text);
            QFAIL("no overflow raised");
        } catch (const ConversionError &) {
            QFAIL("overflow raised as a type mismatch");
        } catch (const RadError &e) {
            QCOMPARE(e.description(), QStringLiteral("Overflow"));
        }
    } else {
        // QCOMPARE wants both sides to have one type, hence the cast to the int of the column.
        QCOMPARE(int(Vb::CInt(text)), value);
    }
}

void TestVb::formatMoney_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << QStringLiteral("0.00");
    // The double nearest 1.005 lies slightly below it, so rounding the exact binary value would
    // give 1.00. The result must follow the decimal as written, giving 1.01; 2.675 is the same
    // case.
    QTest::newRow("1.005 up") << 1.005 << QStringLiteral("1.01");
    QTest::newRow("2.675 up") << 2.675 << QStringLiteral("2.68");
    // 0.125 is exact in binary and thus a true tie. Money rounds it away from zero to 0.13, unlike
    // CInt, which rounds halves to even.
    QTest::newRow("0.125 up") << 0.125 << QStringLiteral("0.13");
    QTest::newRow("1.004 down") << 1.004 << QStringLiteral("1.00");
    QTest::newRow("-1.005 away from zero") << -1.005 << QStringLiteral("-1.01");
    QTest::newRow("-2.675 away from zero") << -2.675 << QStringLiteral("-2.68");
    QTest::newRow("-12.5") << -12.5 << QStringLiteral("-12.50");
    QTest::newRow("no grouping") << 1234567.891 << QStringLiteral("1234567.89");
    QTest::newRow("whole") << 350.0 << QStringLiteral("350.00");
}

void TestVb::formatMoney()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(Vb::FormatMoney(amount), text);
}

void TestVb::str_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("text");

    // A number that is not negative gets a blank where the minus would stand, so 2 becomes " 2".
    // Code that joins the result to other text has to expect it.
    QTest::newRow("positive") << qint64(2) << QStringLiteral(" 2");
    QTest::newRow("zero") << qint64(0) << QStringLiteral(" 0");
    QTest::newRow("negative") << qint64(-3) << QStringLiteral("-3");
    QTest::newRow("large") << qint64(1234567) << QStringLiteral(" 1234567");
}

void TestVb::str()
{
    QFETCH(qint64, number);
    QFETCH(QString, text);
    QCOMPARE(Vb::Str(number), text);
}

void TestVb::mdy_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    QTest::newRow("month first") << QDate(2014, 12, 1) << QStringLiteral("12/01/2014");
    QTest::newRow("padded") << QDate(2009, 3, 7) << QStringLiteral("03/07/2009");
    QTest::newRow("leap day") << QDate(2016, 2, 29) << QStringLiteral("02/29/2016");
    // An invalid date and empty text stand for each other in both directions.
    QTest::newRow("invalid") << QDate() << QString();
}

void TestVb::mdy()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(Vb::FormatMDY(date), text);
    QCOMPARE(Vb::ParseMDY(text), date);
    // Parsing must also accept month and day without padding, as in 3/7/2009 for 03/07/2009. An
    // invalid date has no parts to build such text from, so it is left out.
    if (date.isValid())
        QCOMPARE(Vb::ParseMDY(QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year())),
            date);
}

void TestVb::shownDateTime_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("afternoon") << QStringLiteral("2015-05-30 14:05:09")
                               << QStringLiteral("05/30/2015 02:05 PM");
    QTest::newRow("morning") << QStringLiteral("2024-06-01 08:30:00")
                             << QStringLiteral("06/01/2024 08:30 AM");
    // A time of exactly midnight is taken as no time given and is dropped.
    QTest::newRow("midnight is the date alone")
        << QStringLiteral("2015-05-30 00:00:00") << QStringLiteral("05/30/2015");
    QTest::newRow("date alone") << QStringLiteral("2026-12-12") << QStringLiteral("12/12/2026");
    // Text that is not a complete, real date comes back unchanged, so the function can be given
    // values of other kinds, such as names and amounts.
    QTest::newRow("no date stays") << QStringLiteral("O24-0011B") << QStringLiteral("O24-0011B");
    QTest::newRow("a name stays") << QStringLiteral("SANTOS, MARIA") << QStringLiteral("SANTOS, MARIA");
    QTest::newRow("a negative amount stays") << QStringLiteral("-350.00") << QStringLiteral("-350.00");
    QTest::newRow("no such day stays")
        << QStringLiteral("2024-02-30 10:00:00") << QStringLiteral("2024-02-30 10:00:00");
    QTest::newRow("no seconds stays")
        << QStringLiteral("2024-03-05 10:00") << QStringLiteral("2024-03-05 10:00");
    QTest::newRow("blanks around") << QStringLiteral(" 2024-03-05 ") << QStringLiteral("03/05/2024");
    QTest::newRow("empty") << QString() << QString();
}

void TestVb::shownDateTime()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(Vb::ShownDateTime(stored), shown);
}

void TestVb::twips()
{
    // The ratio is 15 twips to a pixel: 1440 / 15 = 96. The round trip below is exact because 4800
    // is a multiple of 15, giving 320 pixels and back.
    QCOMPARE(Vb::TwipsToPixels(1440), 96);
    QCOMPARE(Vb::PixelsToTwips(96), 1440);
    QCOMPARE(Vb::TwipsToPixels(15), 1);
    QCOMPARE(Vb::PixelsToTwips(Vb::TwipsToPixels(4800)), 4800);
}

void TestVb::toColor_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QColor>("colour");

    // The expected system colours come from the running application's palette, not from fixed
    // values, so the rows hold under whatever theme is in use.
    const QPalette p = QApplication::palette();
    QTest::newRow("red is the low byte") << qint32(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("blue is the high byte") << qint32(0xFF0000) << QColor(0, 0, 255);
    // The bytes run blue, green, red from high to low: 0xC0FFEE has red 0xEE, green 0xFF and blue
    // 0xC0, the reverse of the usual RGB hex order.
    QTest::newRow("mixed") << qint32(0xC0FFEE) << QColor(0xEE, 0xFF, 0xC0);
    QTest::newRow("grey 8421504") << qint32(8421504) << QColor(128, 128, 128);
    QTest::newRow("black") << qint32(0) << QColor(0, 0, 0);
    // As 32 bits this number is 0x8000000F. The set top bit marks a system colour, and the low
    // part, here 15, selects which one.
    QTest::newRow("button face -2147483633") << qint32(-2147483633) << p.color(QPalette::Button);
    QTest::newRow("window background") << qint32(0x80000005u) << p.color(QPalette::Base);
    QTest::newRow("window text") << qint32(0x80000008u) << p.color(QPalette::Text);
    QTest::newRow("highlight") << qint32(0x8000000Du) << p.color(QPalette::Highlight);
    QTest::newRow("button text") << qint32(0x80000012u) << p.color(QPalette::ButtonText);
    QTest::newRow("tool-tip background") << qint32(0x80000018u) << p.color(QPalette::ToolTipBase);
}

void TestVb::toColor()
{
    QFETCH(qint32, value);
    QFETCH(QColor, colour);
    QCOMPARE(Vb::ToColor(value), colour);
}

void TestVb::fromColor()
{
    QCOMPARE(Vb::FromColor(QColor(1, 2, 3)), qint32(0x030201));
    // Going through ToColor and back must restore the number, here 0x808080. System colours are
    // not part of this check.
    QCOMPARE(Vb::FromColor(Vb::ToColor(8421504)), qint32(8421504));
    QCOMPARE(Vb::FromColor(QColor(255, 255, 255)), qint32(16777215));
}

// The palette and colour tests need an application object, which this macro creates before running
// the slots. The moc include has to follow because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestVb)
#include "tst_vb.moc"
