#include "SqlText.h"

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
    for (++i; i < sql.size(); ++i) {
        if (sql.at(i) != quote)
            continue;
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
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        qsizetype j = i + 1;
        Token::Kind kind = Token::Other;
        if (c.isSpace()) {
            while (j < n && sql.at(j).isSpace())
                ++j;
            kind = Token::Space;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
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
            j = i + 2;
        } else if (c == QLatin1Char(':')
            && (isWordStart(next) || (next == QLatin1Char('@') && i + 2 < n && isWordStart(sql.at(i + 2))))) {
            // ":@StartDate" names a report parameter that is spelled with the at sign.
            j = i + 2;
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            kind = Token::Named;
        } else if (c == QLatin1Char('?')) {
            kind = Token::Positional;
        } else if (c.isDigit()) {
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
    return t.kind == Token::Word && t.in(sql).compare(word, Qt::CaseInsensitive) == 0;
}

QString withoutComments(const QString &sql)
{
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
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out;
}

} // namespace SqlText
