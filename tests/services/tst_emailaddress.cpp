/*
 * Runs one table of addresses through EmailAddress::valid, with the expected answer beside each.
 * The rows cover the shape of an address (one at sign, dots, hyphens), the characters that are let
 * in, and the length limits, where the longest accepted value stands next to one that is a
 * character too long.
 */
#include "EmailAddress.h"

#include <QtTest>

// The one address check of the entry panels and of the e-mail of results.
class TestEmailAddress : public QObject
{
    Q_OBJECT

private slots:
    void valid_data();
    void valid();
};

void TestEmailAddress::valid_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "ana@example.com" << true;
    QTest::newRow("dots dashes underscores") << "ana.m-santos_1@mail.example.ph" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no at") << "ana.example.com" << false;
    QTest::newRow("begins with at") << "@example.com" << false;
    QTest::newRow("two ats") << "ana@ex@ample.com" << false;
    QTest::newRow("domain without dot") << "ana@example" << false;
    QTest::newRow("domain begins with dot") << "ana@.example.com" << false;
    QTest::newRow("nothing after the dot") << "ana@example." << false;
    QTest::newRow("double dot") << "ana..s@example.com" << false;
    QTest::newRow("double dot in the domain") << "ana@example..com" << false;
    QTest::newRow("blank") << "ana s@example.com" << false;
    QTest::newRow("comma") << "ana,s@example.com" << false;
    QTest::newRow("semicolon") << "ana@example.com;" << false;
    QTest::newRow("double quote") << "\"ana\"@example.com" << false;
    QTest::newRow("backslash") << "ana\\s@example.com" << false;
    // Mail standards allow an apostrophe and a plus sign in the name, but this check is narrower
    // and refuses both. Letters, digits, dots, hyphens and underscores are what the accepted rows
    // use.
    QTest::newRow("apostrophe") << "o'brien@example.com" << false;
    QTest::newRow("plus sign") << "ana+ris@example.com" << false;
    // A line break would end the mail header the address is written to, and the text after it
    // would be read as a header of its own.
    QTest::newRow("line break") << "ana@example.com\r\nBcc: x@example.org" << false;
    QTest::newRow("tab") << "ana\t@example.com" << false;
    QTest::newRow("delete character") << QStringLiteral("ana\x7f@example.com") << false;
    QTest::newRow("line separator") << QStringLiteral("ana\u2028@example.com") << false;
    QTest::newRow("accented name") << QStringLiteral("jos\u00e9@example.com") << false;
    QTest::newRow("accented domain") << QStringLiteral("ana@caf\u00e9.example") << false;
    QTest::newRow("no-break space") << QStringLiteral("ana\u00a0@example.com") << false;
    QTest::newRow("name begins with a dot") << ".ana@example.com" << false;
    QTest::newRow("name ends with a dot") << "ana.@example.com" << false;
    QTest::newRow("underscore in the domain") << "ana@mail_1.example.com" << false;
    QTest::newRow("label begins with a hyphen") << "ana@-mail.example.com" << false;
    QTest::newRow("label ends with a hyphen") << "ana@mail-.example.com" << false;
    // The name may have 64 characters. A domain label may have 63: the row with 64 fails here, and
    // the label of 63 in the domain below passes.
    QTest::newRow("name of 64") << QString(64, QLatin1Char('a')) + "@example.com" << true;
    QTest::newRow("name of 65") << QString(65, QLatin1Char('a')) + "@example.com" << false;
    QTest::newRow("label of 64") << "ana@" + QString(64, QLatin1Char('b')) + ".com" << false;
    // The domain has 60 + 1 + 60 + 1 + 60 + 1 + 63 + 1 + 2 = 249 characters. "anas@" adds 5 for
    // 254, the longest accepted; "anast@" adds 6 for 255. No label breaks its own limit, so the
    // total alone decides.
    const QString domain = QString(60, QLatin1Char('b')) + "." + QString(60, QLatin1Char('c')) + "."
        + QString(60, QLatin1Char('d')) + "." + QString(63, QLatin1Char('e')) + ".ph";
    QTest::newRow("254 in all") << "anas@" + domain << true;
    QTest::newRow("255 in all") << "anast@" + domain << false;
}

void TestEmailAddress::valid()
{
    QFETCH(QString, address);
    // QTEST compares the result with the "valid" column of the current row, so that column needs
    // no QFETCH.
    QTEST(EmailAddress::valid(address), "valid");
}

QTEST_APPLESS_MAIN(TestEmailAddress)
#include "tst_emailaddress.moc"
