// The one reader of SQL text: what is a word, a value, a string, a name or a comment.
#include "SqlText.h"

#include <QtTest>

namespace {

QString kindName(SqlText::Token::Kind kind)
{
    using T = SqlText::Token;
    switch (kind) {
    case T::Word:
        return QStringLiteral("word");
    case T::QuotedName:
        return QStringLiteral("name");
    case T::Text:
        return QStringLiteral("text");
    case T::Number:
        return QStringLiteral("number");
    case T::Positional:
        return QStringLiteral("value");
    case T::Named:
        return QStringLiteral("named");
    case T::Comment:
        return QStringLiteral("comment");
    case T::Space:
        return QStringLiteral("space");
    // Operators and punctuation, and any kind not named above, read as "mark" in the expected
    // texts.
    default:
        return QStringLiteral("mark");
    }
}

// The tokens other than blanks, as kind[text].
QString readOut(const QString &sql)
{
    QStringList out;
    // A token's text is cut out of the SQL by in(), so it has to be given the same string that was
    // split.
    for (const SqlText::Token &t : SqlText::tokens(sql)) {
        if (t.kind != SqlText::Token::Space)
            out.append(kindName(t.kind) + QLatin1Char('[') + t.in(sql).toString() + QLatin1Char(']'));
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestSqlText : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void commentsGo_data();
    void commentsGo();
};

void TestSqlText::tokens_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("read");
    QTest::newRow("words, marks, values")
        << "SELECT a.b, ? FROM t WHERE x = :Hosp;"
        << "word[SELECT] word[a] mark[.] word[b] mark[,] value[?] word[FROM] "
           "word[t] word[WHERE] word[x] mark[=] named[:Hosp] mark[;]";
    // The doubled quote does not end the string, so the ? after it is text and not a value to
    // bind. The || comes out as two marks, unlike the :: of a cast.
    QTest::newRow("doubled quote stays in the string") << "'it''s ?' || x"
                                                       << "text['it''s ?'] mark[|] mark[|] word[x]";
    QTest::newRow("quoted name") << "\"My \"\"Col\"\"\" AS c"
                                 << "name[\"My \"\"Col\"\"\"] word[AS] word[c]";
    // The apostrophe must not open a string, which would swallow the LIKE and its value on the
    // next line. The comment ends before the line break, which counts as a blank and is not
    // listed.
    QTest::newRow("line comment with an apostrophe and a value")
        << "a -- the patient's ? and :Name\nLIKE ?"
        << "word[a] comment[-- the patient's ? and :Name] word[LIKE] value[?]";
    QTest::newRow("block comment") << "a /* it's\n -- ? */ = ?"
                                   << "word[a] comment[/* it's\n -- ? */] mark[=] value[?]";
    QTest::newRow("block comments do not nest") << "/* a /* b */ c */"
                                                << "comment[/* a /* b */] word[c] mark[*] mark[/]";
    // Both colons form one mark; taken singly, the second would make :text a named value.
    QTest::newRow("cast is not a value") << "x::text, :t"
                                         << "word[x] mark[::] word[text] mark[,] named[:t]";
    // A name cannot start with a digit, so the colon stands alone as a mark and 1 is a number.
    QTest::newRow("colon before a digit is no value") << "a:1"
                                                      << "word[a] mark[:] number[1]";
    QTest::newRow("numbers and words with $") << "12.50 col$1 _x"
                                              << "number[12.50] word[col$1] word[_x]";
    QTest::newRow("string left open runs to the end") << "x = 'abc -- ?"
                                                      << "word[x] mark[=] text['abc -- ?]";
    // The blank at the end belongs to the open comment, so it shows inside the brackets.
    QTest::newRow("comment left open runs to the end") << "x /* ? "
                                                       << "word[x] comment[/* ? ]";
    QTest::newRow("letters beyond ASCII") << "Ñato = 'ñ'"
                                          << "word[Ñato] mark[=] text['ñ']";
}

void TestSqlText::tokens()
{
    QFETCH(QString, sql);
    QFETCH(QString, read);
    QCOMPARE(readOut(sql), read);
    QString joined; // every character belongs to one token, in order
    for (const SqlText::Token &t : SqlText::tokens(sql))
        joined += t.in(sql);
    // This catches a lost or doubled character, blanks included, which the comparison above cannot
    // see because readOut() leaves blanks out.
    QCOMPARE(joined, sql);
}

void TestSqlText::commentsGo_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("without");
    QTest::newRow("none") << "SELECT '--x' FROM t"
                          << "SELECT '--x' FROM t";
    // One blank takes the comment's place, so two follow the a: the one before the comment and the
    // one put in. The line break stays.
    QTest::newRow("line comment keeps its line end") << "SELECT a -- it's\nFROM t"
                                                     << "SELECT a  \nFROM t";
    // Without the blank put in, a and FROM would run together into one word.
    QTest::newRow("block comment") << "SELECT a/* it's */FROM t"
                                   << "SELECT a FROM t";
    // Only the last -- starts a comment; the marks inside the string and the quoted name are part
    // of their tokens and must come through unchanged.
    QTest::newRow("comment marks inside strings stay") << "SELECT '/* x */', \"--y\" -- z"
                                                       << "SELECT '/* x */', \"--y\"  ";
}

void TestSqlText::commentsGo()
{
    QFETCH(QString, sql);
    QFETCH(QString, without);
    QCOMPARE(SqlText::withoutComments(sql), without);
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
