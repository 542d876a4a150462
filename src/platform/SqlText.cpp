/*
 * Cuts SQL text into tokens in one pass from left to right, and rewrites statements on the
 * strength of those tokens. The rewrites never change text while they look at it: they walk the
 * tokens without blanks and comments, note insertions as offsets into the text the tokens came
 * from, and apply them at the end from the back to the front. A token holds a position and a
 * length instead of its characters, so it must be read with the same string it was cut from.
 * Nothing is kept between calls except constant word lists.
 */
#include "SqlText.h"

#include <algorithm>

namespace SqlText {
namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The end of a string or quoted name that opens at `i`; a doubled quote stays inside.
qsizetype quotedEnd(const QString &sql, qsizetype i)
{
    const QChar quote = sql.at(i);
    // A backslash has no special meaning here, so 'a\' ends at its second quote.
    for (++i; i < sql.size(); ++i) {
        if (sql.at(i) != quote)
            continue;
        // In 'it''s' the quote at offset 3 is followed by another, so both are skipped and the
        // string ends after offset 6.
        if (i + 1 < sql.size() && sql.at(i + 1) == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return sql.size();
}

} // namespace

QList<Token> tokens(const QString &sql)
{
    QList<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // At the last character this is a null QChar, which fails the two-character tests below
        // without reading past the end.
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        // A token is at least one character long, which guarantees that the loop advances.
        qsizetype j = i + 1;
        Token::Kind kind = Token::Other;
        if (c.isSpace()) {
            while (j < n && sql.at(j).isSpace())
                ++j;
            kind = Token::Space;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // The line break is not part of the comment: it becomes a Space token, so
            // withoutComments keeps it.
            j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            kind = Token::Comment;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // Not nested: SQLite ends a comment at its first "*/".
            j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            kind = Token::Comment;
        } else if (c == QLatin1Char('\'')) {
            j = quotedEnd(sql, i);
            kind = Token::Text;
        } else if (c == QLatin1Char('"')) {
            j = quotedEnd(sql, i);
            kind = Token::QuotedName;
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            // Taken as a pair before the test for a name: otherwise the second colon of x::int
            // would open a placeholder ":int", and valuesTaken would return -1.
            j = i + 2;
        } else if (c == QLatin1Char(':')
            && (isWordStart(next) || (next == QLatin1Char('@') && i + 2 < n && isWordStart(sql.at(i + 2))))) {
            // ":@StartDate" names a report parameter that is spelled with the at sign.
            j = i + 2;
            // Offset i + 1 holds the first letter or the at sign, already checked above, so the
            // scan goes on from i + 2.
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            kind = Token::Named;
        } else if (c == QLatin1Char('?')) {
            kind = Token::Positional;
        } else if (c.isDigit()) {
            // Letters are included so that 0x1F or 2e5 stays whole. A sign is not: 1e-5 becomes
            // the number 1e, the character - and the number 5.
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('.')))
                ++j;
            kind = Token::Number;
        } else if (isWordStart(c)) {
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            kind = Token::Word;
        } else if (c == QLatin1Char('(')) {
            kind = Token::Open;
        } else if (c == QLatin1Char(')')) {
            kind = Token::Close;
        } else if (c == QLatin1Char(',')) {
            kind = Token::Comma;
        } else if (c == QLatin1Char('.')) {
            kind = Token::Dot;
        } else if (c == QLatin1Char(';')) {
            kind = Token::Semicolon;
        }
        out.append({ kind, i, j - i });
        i = j;
    }
    return out;
}

bool isWord(const QString &sql, const Token &t, QLatin1StringView word)
{
    // The test of the kind keeps a quoted name such as "order" from passing for the keyword.
    return t.kind == Token::Word && t.in(sql).compare(word, Qt::CaseInsensitive) == 0;
}

QString withoutComments(const QString &sql)
{
    // A cheap test that may also hit inside a string; the tokens below then decide, and such a
    // string is copied unchanged.
    if (!sql.contains(QLatin1String("--")) && !sql.contains(QLatin1String("/*")))
        return sql;
    QString out;
    out.reserve(sql.size());
    for (const Token &t : tokens(sql)) {
        if (t.kind == Token::Comment)
            out += QLatin1Char(' ');
        else
            out += t.in(sql);
    }
    return out;
}

QString likeLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        // The backslash is escaped too, or one typed by the user would escape the character after
        // it. 50%_a becomes 50\%\_a.
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out;
}

// ---- The statement as each engine needs it -----------------------------------------------

// The tokens that carry meaning: blanks and comments left out.
QList<Token> meaningful(const QString &sql)
{
    // The tokens keep their offsets into the full `sql`, so an insertion at the end of one lands
    // before a blank or comment that follows it.
    QList<Token> list;
    for (const Token &t : SqlText::tokens(sql)) {
        if (!t.isGap())
            list.append(t);
    }
    return list;
}

namespace {

bool isAnyWord(const QString &sql, const Token &t, std::initializer_list<QLatin1StringView> words)
{
    return std::any_of(
        words.begin(), words.end(), [&](QLatin1StringView w) { return SqlText::isWord(sql, t, w); });
}

bool endsOrderBy(const QString &sql, const Token &t)
{
    // ROWS, RANGE and GROUPS open the frame of a window, which follows its ORDER BY inside OVER
    // (...).
    static const std::initializer_list<QLatin1StringView> words = { QLatin1StringView("LIMIT"),
        QLatin1StringView("OFFSET"), QLatin1StringView("FETCH"), QLatin1StringView("FOR"),
        QLatin1StringView("UNION"), QLatin1StringView("EXCEPT"), QLatin1StringView("INTERSECT"),
        QLatin1StringView("ROWS"), QLatin1StringView("RANGE"), QLatin1StringView("GROUPS") };
    return isAnyWord(sql, t, words) || t.kind == Token::Semicolon;
}

struct Insertion
{
    // Offset into the text before any insertion.
    qsizetype at;
    QString text;
};

// After each item of the ORDER BY that starts at token `first`, the null ordering SQLite uses:
// nulls first when ascending, last when descending.
void orderNullsAsSQLite(const QString &sql, const QList<Token> &t, qsizetype first, QList<Insertion> &out)
{
    int level = 0;
    // -1 while the item has no token yet; closeItem then adds nothing.
    qsizetype itemEnd = -1;
    bool descending = false;
    bool explicitNulls = false;
    const auto closeItem = [&] {
        if (itemEnd >= 0 && !explicitNulls)
            out.append(
                { itemEnd, descending ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST") });
        itemEnd = -1;
        descending = false;
        explicitNulls = false;
    };
    for (qsizetype k = first; k < t.size(); ++k) {
        const Token &tok = t.at(k);
        if (level == 0) {
            // A closing parenthesis at level 0 was opened before the ORDER BY, as in OVER (ORDER
            // BY a), so the list ends there.
            if (tok.kind == Token::Close || endsOrderBy(sql, tok))
                break;
            if (tok.kind == Token::Comma) {
                closeItem();
                continue;
            }
            if (SqlText::isWord(sql, tok, QLatin1StringView("NULLS")))
                explicitNulls = true;
            // Set again by each token at level 0, so DESC counts when it is the last of them.
            // After "a DESC NULLS LAST" this is false, but explicitNulls already keeps closeItem
            // from adding anything.
            descending = SqlText::isWord(sql, tok, QLatin1StringView("DESC"));
        }
        if (tok.kind == Token::Open)
            ++level;
        else if (tok.kind == Token::Close)
            --level;
        // Moves on inside parentheses too, where commas do not split items. "a DESC, f(b, c)"
        // becomes "a DESC NULLS LAST, f(b, c) NULLS FIRST".
        itemEnd = tok.end();
    }
    // The last item has no comma after it to close it.
    closeItem();
}

// Every LIKE without an ESCAPE clause gets ESCAPE '\', after its pattern: the pattern ends at
// the first AND, OR, THEN, a comma, a closing parenthesis or another clause at its own level.
void likeEscapes(const QString &sql, const QList<Token> &t, QList<Insertion> &edits)
{
    static const std::initializer_list<QLatin1StringView> ends
        = { QLatin1StringView("AND"), QLatin1StringView("OR"), QLatin1StringView("ESCAPE"),
              QLatin1StringView("THEN"), QLatin1StringView("WHEN"), QLatin1StringView("ELSE"),
              QLatin1StringView("END"), QLatin1StringView("ORDER"), QLatin1StringView("GROUP"),
              QLatin1StringView("HAVING"), QLatin1StringView("LIMIT"), QLatin1StringView("OFFSET"),
              QLatin1StringView("UNION"), QLatin1StringView("EXCEPT"), QLatin1StringView("INTERSECT"),
              QLatin1StringView("FROM"), QLatin1StringView("WHERE"), QLatin1StringView("AS"),
              QLatin1StringView("ASC"), QLatin1StringView("DESC"), QLatin1StringView("IS"),
              QLatin1StringView("NOT"), QLatin1StringView("COLLATE") };
    const auto endsPattern = [&](qsizetype k) {
        const Token &tok = t.at(k);
        if (tok.kind == Token::Comma || tok.kind == Token::Semicolon)
            return true;
        return tok.kind == Token::Word && isAnyWord(sql, tok, ends);
    };
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (!SqlText::isWord(sql, t.at(k), QLatin1StringView("LIKE")))
            continue;
        int level = 0;
        qsizetype j = k + 1;
        for (; j < t.size(); ++j) {
            // The level lets a pattern such as ('%' || ? || '%') pass whole, while in (a LIKE ?)
            // the closing parenthesis takes the level to -1 and ends the pattern.
            if (t.at(j).kind == Token::Open)
                ++level;
            else if (t.at(j).kind == Token::Close && --level < 0)
                break;
            else if (level == 0 && endsPattern(j))
                break;
        }
        // No pattern follows, or the statement names its own escape character. When the pattern
        // runs to the end of the statement, j equals t.size() and must not be read.
        if (j == k + 1 || (j < t.size() && SqlText::isWord(sql, t.at(j), QLatin1StringView("ESCAPE"))))
            continue;
        // "a LIKE ? AND b" becomes "a LIKE ? ESCAPE '\' AND b".
        edits.append({ t.at(j - 1).end(), QStringLiteral(" ESCAPE '\\'") });
    }
}

} // namespace

// The statement as PostgreSQL answers it as SQLite does. Comments go: the driver looks for
// placeholders and quotes in the text it is given, and an apostrophe or a colon in a comment
// would move them.
QString forPostgreSQL(const QString &given)
{
    const QString sql = SqlText::withoutComments(given);
    // A cheap test that spares most of the work; a hit inside a name such as orders costs a scan
    // but changes nothing by itself.
    if (!sql.contains(QLatin1String("like"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("order"), Qt::CaseInsensitive))
        return sql;
    const QList<Token> t = meaningful(sql);
    QList<Insertion> edits;
    likeEscapes(sql, t, edits);
    // Walks on through the items of an ORDER BY it has handled, so a subquery inside one has its
    // own ORDER BY treated as well.
    for (qsizetype k = 0; k < t.size(); ++k) {
        // SQLite's LIKE ignores the case of ASCII letters by default and PostgreSQL's does not;
        // the letter put before the keyword makes it ILIKE.
        if (SqlText::isWord(sql, t.at(k), QLatin1StringView("LIKE")))
            edits.append({ t.at(k).start, QStringLiteral("I") });
        else if (k + 1 < t.size() && SqlText::isWord(sql, t.at(k), QLatin1StringView("ORDER"))
            && SqlText::isWord(sql, t.at(k + 1), QLatin1StringView("BY")))
            orderNullsAsSQLite(sql, t, k + 2, edits);
    }
    // From the back to the front, so that an insertion does not shift the smaller offsets still to
    // be used.
    std::sort(edits.begin(), edits.end(), [](const Insertion &a, const Insertion &b) { return a.at > b.at; });
    QString out = sql;
    for (const Insertion &e : edits)
        out.insert(e.at, e.text);
    return out;
}

// The statement as SQLite needs it: LIKE with the escape character PostgreSQL has by default.
QString forSQLite(const QString &sql)
{
    if (!sql.contains(QLatin1String("like"), Qt::CaseInsensitive))
        return sql;
    QList<Insertion> edits;
    // Comments stay in the text here, and only the tokens are filtered: in "a LIKE ? -- x" the
    // clause goes in before the comment.
    likeEscapes(sql, meaningful(sql), edits);
    std::sort(edits.begin(), edits.end(), [](const Insertion &a, const Insertion &b) { return a.at > b.at; });
    QString out = sql;
    for (const Insertion &e : edits)
        out.insert(e.at, e.text);
    return out;
}

// The values a statement takes: one for each ?; -1 when it names them (:name), which are not counted.
qsizetype valuesTaken(const QList<Token> &t)
{
    qsizetype count = 0;
    for (const Token &tok : t) {
        // One name settles the answer, even after some ? have been counted. A ? inside a string is
        // part of a Text token and is not counted.
        if (tok.kind == Token::Named)
            return -1;
        if (tok.kind == Token::Positional)
            ++count;
    }
    return count;
}

} // namespace SqlText
