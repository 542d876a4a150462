/*
 * Checks that a colour scheme survives the trip through the settings store as decimal text, and
 * what is read when a value is odd, out of range or absent. Each test opens an empty TestDb before
 * it touches the settings. One test writes raw text through Settings and reads it through
 * ColorScheme, another saves through ColorScheme and looks at the raw text, so both ends of the
 * stored form are pinned.
 */
#include "TestDb.h"

#include "ColorScheme.h"
#include "Globals.h"
#include "Settings.h"

#include <QtTest>

class TestColorScheme : public QObject
{
    Q_OBJECT

private slots:
    void storedColour_data();
    void storedColour();
    void missingKeysReadAsTheBuiltColours();
    void savedSchemeReadsBack();
};

void TestColorScheme::storedColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colour");
    QTest::newRow("colour number") << "8421504" << 0x808080;
    // The top bit is set, so as a signed 32-bit number this is 2147483663 - 4294967296 =
    // -2147483633. System colours are therefore stored as negative text.
    QTest::newRow("system colour") << "-2147483633" << int(0x8000000F);
    QTest::newRow("not a number") << "grey" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("number then text") << "255abc" << 255;
    QTest::newRow("half rounds to even") << "12.5" << 12;
    QTest::newRow("half rounds to even, up") << "13.5" << 14;
    // A number outside 32 bits gives the caller's default, 77, while text that is no number at all
    // gives 0 as in the rows above.
    QTest::newRow("above 32 bits") << "4294967296" << 77;
    QTest::newRow("below 32 bits") << "-2147483649" << 77;
}

void TestColorScheme::storedColour()
{
    QFETCH(QString, text);
    QFETCH(int, colour);
    TestDb db(TestDb::Empty);
    Settings::SaveSetting(ColorScheme::App, ColorScheme::Section, ColorScheme::BandKey, text);
    QCOMPARE(ColorScheme::read(QStringLiteral("BandColor"), 77), qint32(colour));
}

void TestColorScheme::missingKeysReadAsTheBuiltColours()
{
    TestDb db(TestDb::Empty);
    const ColorScheme scheme = ColorScheme::stored();
    QCOMPARE(scheme.back, qint32(-2147483633));
    QCOMPARE(scheme.band, qint32(8421504));
    QCOMPARE(scheme.other, qint32(0));
    // The flag alone decides enabled(); the colours read above play no part in it.
    G().gColorScheme = false;
    QVERIFY(!ColorScheme::enabled());
    G().gColorScheme = true;
    QVERIFY(ColorScheme::enabled());
}

void TestColorScheme::savedSchemeReadsBack()
{
    TestDb db(TestDb::Empty);
    const ColorScheme scheme { 0x0000FF, -2147483643, 0xFFFFFF };
    scheme.save();
    const auto stored = [](const char *key) {
        return Settings::GetSetting(
            QStringLiteral("KorvanColor"), QStringLiteral("FormColor"), QLatin1String(key));
    };
    QCOMPARE(stored("BackColor"), QStringLiteral("255"));
    QCOMPARE(stored("BandColor"), QStringLiteral("-2147483643"));
    QCOMPARE(stored("OtherColor"), QStringLiteral("16777215"));
    const ColorScheme read = ColorScheme::stored();
    QCOMPARE(read.back, scheme.back);
    QCOMPARE(read.band, scheme.band);
    QCOMPARE(read.other, scheme.other);
}

QTEST_GUILESS_MAIN(TestColorScheme)
#include "tst_colorscheme.moc"
