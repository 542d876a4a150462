#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// Reads the text of an SQL statement as both engines do, so that nothing inside a string, a
// quoted name or a comment is ever taken for a keyword, a name or a value, and makes a statement
// ready for each engine. The database layer (its rewrites for each engine) and the report engine
// (its checks and re-pointing) read statements only through it.
namespace SqlText {

struct Token
{
    enum Kind {
        Word, // a keyword or a plain name: a letter or '_', then letters, digits, '_' or '$'
        QuotedName, // "a name"
        Text, // 'a string', '' inside it stays inside
        Number,
        Positional, // ?
        Named, // :Name
        Comment, // -- to the end of the line, or /* ... */
        Space,
        Open,
        Close,
        Comma,
        Dot,
        Semicolon,
        Other, // any other character, or the two of a "::" cast
    };
    Kind kind;
    qsizetype start;
    qsizetype length;

    QStringView in(const QString &sql) const { return QStringView(sql).mid(start, length); }
    qsizetype end() const { return start + length; }
    // Blanks and comments, which separate the other tokens and mean nothing else.
    bool isGap() const { return kind == Space || kind == Comment; }
};

// Every character of `sql` belongs to exactly one token, in order. A string, quoted name or
// block comment left open runs to the end of the text.
QList<Token> tokens(const QString &sql);

// True when `t` is the keyword or name `word`, compared without regard to case.
bool isWord(const QString &sql, const Token &t, QLatin1StringView word);

// The statement with each comment replaced by one blank.
QString withoutComments(const QString &sql);

// `text` as the literal part of a LIKE pattern: %, _ and the backslash each escaped by a
// backslash. The database layer gives every LIKE without an ESCAPE clause ESCAPE '\' on both
// engines (PostgreSQL's default, which SQLite lacks), so a searched text put into a pattern
// through this matches as typed.
QString likeLiteral(const QString &text);

// The tokens that carry meaning: blanks and comments left out.
QList<Token> meaningful(const QString &sql);

// The statement as PostgreSQL answers it as SQLite does: without comments, LIKE as ILIKE with
// ESCAPE '\', and each ORDER BY item with the null ordering SQLite uses.
QString forPostgreSQL(const QString &sql);
// The statement as SQLite needs it: LIKE with the escape character PostgreSQL has by default.
QString forSQLite(const QString &sql);
// The values a statement of tokens `t` takes: one for each ?; -1 when it names them (:name).
qsizetype valuesTaken(const QList<Token> &t);

} // namespace SqlText
