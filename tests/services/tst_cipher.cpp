/*
 * Checks the text cipher of modEncryption in both directions, against worked outputs and by round
 * trips. Enciphered text is a chain of two-character hex pairs: it opens with 5B, and each later
 * pair depends on the one before it, on the next key letter and on the plain letter. The tests
 * also fix how unknown modes and an empty key are answered, and that the key is read from a
 * database table.
 */
#include "TestDb.h"

#include "PasswordCipher.h"
#include "RadError.h"
#include "SqlConnection.h"

#include <QtTest>

namespace {
// The expected pairs in knownOutputs_data hold for this key only. It has 13 letters, so the 14th
// letter of a text starts the key again.
const QString Key = QStringLiteral("QUILMADEXTONV");
}

class TestCipher : public QObject
{
    Q_OBJECT

private slots:
    void knownOutputs_data();
    void knownOutputs();
    void roundTripOfEveryCode();
    void pairsKeepTheirWidth();
    void otherModesGiveEmptyText_data();
    void otherModesGiveEmptyText();
    void emptyKeyIsRefused();
    void keyComesFromTheDatabase();
};

void TestCipher::knownOutputs_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("enciphered");
    // Worked from the rule: 's' (115): (115 + 91) mod 255 = 206, xor 'Q' (81) = 159 = "9F"; 'e'
    // (101): (101 + 159) mod 255 = 5, xor 'U' (85) = 80 = "50"; ... 't' (116): (116 + 203) mod 255
    // = 64, xor 'A' (65) = 1 = " 1".
    QTest::newRow("empty") << ""
                           << "5B";
    QTest::newRow("one letter") << "A"
                                << "5BCD";
    QTest::newRow("two letters") << "AB"
                                 << "5BCD45";
    QTest::newRow("value below 16") << "secret"
                                    << "5B9F50FA21CB 1";
    QTest::newRow("value below 16 inside") << "Password123"
                                           << "5BFA 935E411C170919A9884";
    QTest::newRow("longer than the key") << "ABCDEFGHIJKLMNO"
                                         << "5BCD45C14AC248CB51C259EB7695B257";
    // Letters count by their Windows-1252 code, not their Unicode one: é is 233, (233 + 91) mod
    // 255 = 69, xor 81 = 20 = "14"; € is 128, (128 + 20) mod 255 = 148, xor 85 = 193 = "C1".
    QTest::newRow("Windows-1252 letters") << QStringLiteral("é€") << "5B14C1";
}

void TestCipher::knownOutputs()
{
    QFETCH(QString, plain);
    QFETCH(QString, enciphered);
    QCOMPARE(modEncryption::EncryptText(QStringLiteral("E"), Key, plain), enciphered);
    QCOMPARE(modEncryption::EncryptText(QStringLiteral("D"), Key, enciphered), plain);
}

// Leaves out codes 0 and 255: the sum is taken mod 255, so the two would encipher alike and could
// not be told apart again.
void TestCipher::roundTripOfEveryCode()
{
    QString plain;
    for (char16_t code = 1; code <= 254; ++code) {
        // Windows-1252 has printable letters at 0x80 to 0x9F where Unicode has control characters,
        // so these are added below by their real characters.
        if (code < 0x80 || code >= 0xA0)
            plain += QChar(code);
    }
    plain += QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    plain += plain; // the key cycles many times
    for (const QString &key : { Key, QStringLiteral("K2") }) {
        const QString enciphered = modEncryption::EncryptText(QStringLiteral("E"), key, plain);
        QCOMPARE(modEncryption::EncryptText(QStringLiteral("D"), key, enciphered), plain);
    }
}

// Deciphering cuts the text into pairs, so a value below 16 must still fill two places. 95
// printable characters and the opening pair make 192 characters.
void TestCipher::pairsKeepTheirWidth()
{
    QString plain;
    for (char16_t code = 32; code < 127; ++code)
        plain += QChar(code);
    const QString enciphered = modEncryption::EncryptText(QStringLiteral("E"), Key, plain);
    QCOMPARE(enciphered.size(), 2 + 2 * plain.size());
    static const QRegularExpression pair(QStringLiteral("^([0-9A-F]{2}| [0-9A-F])$"));
    int padded = 0;
    for (qsizetype i = 0; i < enciphered.size(); i += 2) {
        const QString p = enciphered.mid(i, 2);
        QVERIFY2(pair.match(p).hasMatch(), qPrintable(p));
        padded += p.startsWith(QLatin1Char(' '));
    }
    // Makes sure the text did produce a blank-padded pair; otherwise the pattern's second half
    // would go untested.
    QVERIFY(padded > 0);
}

void TestCipher::otherModesGiveEmptyText_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("lower-case e") << "e";
    QTest::newRow("lower-case d") << "d";
    QTest::newRow("empty") << "";
    QTest::newRow("other letter") << "X";
    QTest::newRow("two letters") << "EE";
}

void TestCipher::otherModesGiveEmptyText()
{
    QFETCH(QString, mode);
    QCOMPARE(modEncryption::EncryptText(mode, Key, QStringLiteral("secret")), QString());
    // The mode is looked at before the key: with an unknown mode, even an empty key gives empty
    // text and no exception.
    QCOMPARE(modEncryption::EncryptText(mode, QString(), QStringLiteral("secret")), QString());
}

void TestCipher::emptyKeyIsRefused()
{
    using modEncryption::EncryptText;
    QVERIFY_THROWS_EXCEPTION(RadError, EncryptText(QStringLiteral("E"), QString(), QStringLiteral("a")));
    QVERIFY_THROWS_EXCEPTION(RadError, EncryptText(QStringLiteral("D"), QString(), QStringLiteral("5B")));
}

// Compares the key by what it enciphers: the result must be the same as for "secret" in
// knownOutputs_data.
void TestCipher::keyComesFromTheDatabase()
{
    TestDb db(TestDb::Empty);
    const SqlConnection c = db.open();
    const QString key = modEncryption::CipherKey(c);
    QCOMPARE(modEncryption::EncryptText(QStringLiteral("E"), key, QStringLiteral("secret")),
        QStringLiteral("5B9F50FA21CB 1"));

    // The second call uses the same connection and must throw, so a key kept from the first call
    // would fail the test.
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSecuritySettings"));
    QVERIFY_THROWS_EXCEPTION(RadError, modEncryption::CipherKey(c));
}

QTEST_GUILESS_MAIN(TestCipher)
#include "tst_cipher.moc"
