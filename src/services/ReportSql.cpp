#include "ReportSql.h"

#include "RadError.h"
#include "SqlConnection.h"

#include <QList>
#include <QSet>

namespace ReportSql {
namespace {

struct Token
{
    enum Kind { Word, Placeholder, Positional, Semicolon, Literal, Comment, Other };
    Kind kind;
    qsizetype start;
    qsizetype length;
};

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Splits the statement so that quoted texts and comments are never read as SQL words.
QList<Token> tokens(const QString &sql)
{
    QList<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto until = [&](qsizetype from, QStringView end) {
        const qsizetype at = sql.indexOf(end, from);
        return at < 0 ? n : at + end.size();
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        qsizetype j = i + 1;
        Token::Kind kind = Token::Other;
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            j = until(i, u"\n");
            kind = Token::Comment;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            j = until(i + 2, u"*/");
            kind = Token::Comment;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote stays inside the text.
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            kind = Token::Literal;
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            j = i + 2; // a PostgreSQL cast
        } else if (c == QLatin1Char(':') && isWordStart(next)) {
            j = i + 2;
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            kind = Token::Placeholder;
        } else if (c == QLatin1Char('?')) {
            kind = Token::Positional;
        } else if (c == QLatin1Char(';')) {
            kind = Token::Semicolon;
        } else if (c.isDigit()) {
            while (j < n && (isWordChar(sql.at(j)) || sql.at(j) == QLatin1Char('.')))
                ++j;
        } else if (isWordStart(c)) {
            // A dotted name ("RADIOLOGY.tbXRResult.RequestNum") is one word.
            while (j < n) {
                if (isWordChar(sql.at(j))) {
                    ++j;
                } else if (sql.at(j) == QLatin1Char('.') && j + 1 < n && isWordStart(sql.at(j + 1))) {
                    j += 2;
                } else {
                    break;
                }
            }
            kind = Token::Word;
        }
        out.append({ kind, i, j - i });
        i = j;
    }
    return out;
}

QStringView textOf(const QString &sql, const Token &t)
{
    return QStringView(sql).mid(t.start, t.length);
}

// A dotted word whose first part names a hospital database, or an empty text.
QString referenceIn(QStringView word)
{
    const qsizetype dot = word.indexOf(QLatin1Char('.'));
    if (dot < 0 || databaseName(word.left(dot).toString()).isEmpty())
        return {};
    // "DB.table.column" names the table "DB.table".
    const qsizetype second = word.indexOf(QLatin1Char('.'), dot + 1);
    return (second < 0 ? word : word.left(second)).toString();
}

const QSet<QString> &refusedWords()
{
    static const QSet<QString> words { QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"), QStringLiteral("MERGE"), QStringLiteral("UPSERT"), QStringLiteral("DROP"),
        QStringLiteral("ALTER"), QStringLiteral("CREATE"), QStringLiteral("TRUNCATE"),
        QStringLiteral("ATTACH"), QStringLiteral("DETACH"), QStringLiteral("PRAGMA"),
        QStringLiteral("VACUUM"), QStringLiteral("REINDEX"), QStringLiteral("GRANT"),
        QStringLiteral("REVOKE"), QStringLiteral("COPY"), QStringLiteral("INTO"), QStringLiteral("EXEC"),
        QStringLiteral("EXECUTE"), QStringLiteral("CALL"), QStringLiteral("LOCK") };
    return words;
}

[[noreturn]] void refuse(const QString &why, const QString &sql)
{
    throw RadError(QStringLiteral("A report may only read: ") + why, sql);
}

} // namespace

QString databaseName(const QString &name)
{
    for (const QString &db : SqlConnection::databaseNames()) {
        if (db.compare(name, Qt::CaseInsensitive) == 0)
            return db;
    }
    return {};
}

QString checkedLocation(const QString &location)
{
    const qsizetype dot = location.indexOf(QLatin1Char('.'));
    const QString db = dot < 0 ? QString() : databaseName(location.left(dot));
    if (db.isEmpty())
        throw DbError(QStringLiteral("The table location ") + location
            + QStringLiteral(" names no database of the hospital."));
    const QStringList parts = location.mid(dot + 1).split(QLatin1Char('.'));
    for (const QString &part : parts) {
        if (!SqlConnection::isPlainIdentifier(part))
            throw DbError(QStringLiteral("The table location ") + location
                + QStringLiteral(" is not a plain table name."));
    }
    return db + QLatin1Char('.') + parts.join(QLatin1Char('.'));
}

void checkReadOnly(const QString &sql)
{
    bool first = true;
    bool ended = false;
    for (const Token &t : tokens(sql)) {
        if (t.kind == Token::Comment || textOf(sql, t).trimmed().isEmpty())
            continue;
        if (ended)
            refuse(QStringLiteral("one statement, nothing after its ';'."), sql);
        switch (t.kind) {
        case Token::Semicolon:
            ended = true;
            continue;
        case Token::Positional:
            refuse(QStringLiteral("values are named (:Name), not '?'."), sql);
        case Token::Word: {
            const QString word = textOf(sql, t).toString().toUpper();
            if (first && word != QLatin1String("SELECT") && word != QLatin1String("WITH"))
                refuse(QStringLiteral("the statement must be a SELECT."), sql);
            if (refusedWords().contains(word))
                refuse(word + QStringLiteral(" is not allowed."), sql);
            break;
        }
        default:
            if (first)
                refuse(QStringLiteral("the statement must be a SELECT."), sql);
        }
        first = false;
    }
    if (first)
        refuse(QStringLiteral("the statement is empty."), sql);
}

QStringList tableReferences(const QString &sql)
{
    QStringList out;
    for (const Token &t : tokens(sql)) {
        if (t.kind != Token::Word)
            continue;
        const QString ref = referenceIn(textOf(sql, t));
        if (!ref.isEmpty() && !out.contains(ref, Qt::CaseInsensitive))
            out.append(ref);
    }
    return out;
}

QStringList placeholders(const QString &sql)
{
    QStringList out;
    for (const Token &t : tokens(sql)) {
        if (t.kind == Token::Placeholder)
            out.append(textOf(sql, t).mid(1).toString());
    }
    return out;
}

Prepared prepare(const QString &sql, const std::function<QString(const QString &reference)> &locationOf)
{
    Prepared p;
    for (const Token &t : tokens(sql)) {
        const QStringView text = textOf(sql, t);
        if (t.kind == Token::Placeholder) {
            p.sql += QLatin1Char('?');
            p.binds.append(text.mid(1).toString());
            continue;
        }
        const QString ref = t.kind == Token::Word ? referenceIn(text) : QString();
        if (ref.isEmpty()) {
            p.sql += text;
            continue;
        }
        p.sql += checkedLocation(locationOf(ref)) + text.mid(ref.size()).toString();
    }
    return p;
}

ReadOnlyScope::ReadOnlyScope(const SqlConnection &c)
    : m_c(c)
{
    if (c.engine() == SqlConnection::Engine::SQLite) {
        if (c.scalar(QStringLiteral("PRAGMA query_only")).toInt() == 0) {
            c.execute(QStringLiteral("PRAGMA query_only = 1"));
            m_mode = Mode::QueryOnly;
        }
        return;
    }
    if (c.transactionDepth() > 0)
        return;
    // The transaction starts read-only, and its one snapshot serves every query of the report.
    c.execute(QStringLiteral("SET default_transaction_read_only = on"));
    m_mode = Mode::Transaction;
    try {
        c.beginTransaction();
    } catch (const RadError &) {
        c.execute(QStringLiteral("SET default_transaction_read_only = off"));
        throw;
    }
}

ReadOnlyScope::~ReadOnlyScope()
{
    try {
        if (m_mode == Mode::QueryOnly) {
            m_c.execute(QStringLiteral("PRAGMA query_only = 0"));
        } else if (m_mode == Mode::Transaction) {
            m_c.rollback();
            m_c.execute(QStringLiteral("SET default_transaction_read_only = off"));
        }
    } catch (const RadError &) {
    }
}

} // namespace ReportSql
