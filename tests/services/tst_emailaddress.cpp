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
    QTest::newRow("apostrophe") << "o'brien@example.com" << false;
    QTest::newRow("plus sign") << "ana+ris@example.com" << false;
    QTest::newRow("line break") << "ana@example.com\r\nBcc: x@example.org" << false;
    QTest::newRow("tab") << "ana\t@example.com" << false;
    QTest::newRow("delete character") << QStringLiteral("ana\x7f@example.com") << false;
}

void TestEmailAddress::valid()
{
    QFETCH(QString, address);
    QTEST(EmailAddress::valid(address), "valid");
}

QTEST_APPLESS_MAIN(TestEmailAddress)
#include "tst_emailaddress.moc"
