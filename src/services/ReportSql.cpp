#include "ReportSql.h"

#include "RadError.h"
#include "SqlConnection.h"
#include "SqlText.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>

namespace ReportSql {
namespace {

using SqlText::Token;

// A name with its qualifiers ("RADIOLOGY.tbXRResult.RequestNum"), read from the tokens as one.
struct Name
{
    qsizetype first; // index of its first token
    qsizetype last; // index of its last token
    qsizetype start;
    qsizetype end;
};

// The names of the statement in order; each token belongs to at most one.
QList<Name> namesOf(const QList<Token> &t)
{
    QList<Name> out;
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (t.at(k).kind != Token::Word)
            continue;
        qsizetype last = k;
        while (last + 2 < t.size() && t.at(last + 1).kind == Token::Dot && t.at(last + 2).kind == Token::Word)
            last += 2;
        out.append({ k, last, t.at(k).start, t.at(last).end() });
        k = last;
    }
    return out;
}

// The token after `k` that is neither a blank nor a comment; nullptr at the end.
const Token *nextMeaningful(const QList<Token> &t, qsizetype k)
{
    for (++k; k < t.size(); ++k) {
        if (!t.at(k).isGap())
            return &t.at(k);
    }
    return nullptr;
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

// Functions whose effect outlives the report's transaction or reaches beyond its connection
// (session locks, settings, sequences, other sessions, files, SQL text run by a function).
bool isRefusedFunction(const QString &name)
{
    const QString n = name.toLower();
    static const QStringList prefixes { QStringLiteral("pg_"), QStringLiteral("lo_"),
        QStringLiteral("dblink"), QStringLiteral("txid_"), QStringLiteral("set_config"),
        QStringLiteral("load_extension") };
    static const QSet<QString> names { QStringLiteral("nextval"), QStringLiteral("setval"),
        QStringLiteral("currval"), QStringLiteral("lastval") };
    for (const QString &p : prefixes) {
        if (n.startsWith(p))
            return true;
    }
    return names.contains(n) || n.contains(QLatin1String("_to_xml"));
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
    const QList<Token> t = SqlText::tokens(sql);
    bool first = true;
    bool ended = false;
    for (qsizetype k = 0; k < t.size(); ++k) {
        const Token &token = t.at(k);
        if (token.isGap())
            continue;
        if (ended)
            refuse(QStringLiteral("one statement, nothing after its ';'."), sql);
        const Token *next = nextMeaningful(t, k);
        const bool called = next && next->kind == Token::Open;
        switch (token.kind) {
        case Token::Semicolon:
            ended = true;
            continue;
        case Token::Positional:
            refuse(QStringLiteral("values are named (:Name), not '?'."), sql);
        case Token::Word: {
            const QString word = token.in(sql).toString().toUpper();
            if (first && word != QLatin1String("SELECT") && word != QLatin1String("WITH"))
                refuse(QStringLiteral("the statement must be a SELECT."), sql);
            if (refusedWords().contains(word))
                refuse(word + QStringLiteral(" is not allowed."), sql);
            if (called && isRefusedFunction(word))
                refuse(token.in(sql).toString() + QStringLiteral("() is not allowed."), sql);
            break;
        }
        case Token::QuotedName:
            if (called)
                refuse(QStringLiteral("functions are called by their plain names."), sql);
            [[fallthrough]];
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
    const QList<Token> t = SqlText::tokens(sql);
    for (const Name &name : namesOf(t)) {
        const QString ref = referenceIn(QStringView(sql).mid(name.start, name.end - name.start));
        if (!ref.isEmpty() && !out.contains(ref, Qt::CaseInsensitive))
            out.append(ref);
    }
    return out;
}

QStringList placeholders(const QString &sql)
{
    QStringList out;
    for (const Token &t : SqlText::tokens(sql)) {
        if (t.kind == Token::Named)
            out.append(t.in(sql).mid(1).toString());
    }
    return out;
}

namespace {

QString integerPart(const QString &column, int from, int length)
{
    return QStringLiteral("CAST(COALESCE(NULLIF(SUBSTR(%1, %2, %3), ''), '0') AS INTEGER)")
        .arg(column)
        .arg(from)
        .arg(length);
}

// The minutes of a stored "yyyy-MM-dd HH:mm" text since a fixed day, in integer arithmetic
// both engines share (days from the civil date, with March as the year's first month).
QString minutesOf(const QString &column)
{
    const QString month = integerPart(column, 6, 2);
    const QString year
        = QStringLiteral("(%1 - CASE WHEN %2 <= 2 THEN 1 ELSE 0 END)").arg(integerPart(column, 1, 4), month);
    const QString days
        = QStringLiteral("(365 * %1 + %1 / 4 - %1 / 100 + %1 / 400 + (153 * ((%2 + 9) % 12) + 2) / 5 + %3)")
              .arg(year, month, integerPart(column, 9, 2));
    return QStringLiteral("(%1 * 1440 + %2 * 60 + %3)")
        .arg(days, integerPart(column, 12, 2), integerPart(column, 15, 2));
}

// A template writes MINUTES_BETWEEN(a, b), the whole minutes from the stored date and time a to
// b (columns or aliases; null when either is), and both engines run it written out.
QString expandFunctions(const QString &sql)
{
    static const QRegularExpression call(
        QStringLiteral(R"(\bMINUTES_BETWEEN\s*\(\s*([A-Za-z_][\w.]*)\s*,\s*([A-Za-z_][\w.]*)\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    for (const QRegularExpressionMatch &m : call.globalMatch(sql)) {
        out += QStringView(sql).mid(at, m.capturedStart() - at);
        out += QStringLiteral("CASE WHEN %1 IS NULL OR %2 IS NULL THEN NULL ELSE %3 - %4 END")
                   .arg(m.captured(1), m.captured(2), minutesOf(m.captured(2)), minutesOf(m.captured(1)));
        at = m.capturedEnd();
    }
    out += QStringView(sql).mid(at);
    return out;
}

} // namespace

Prepared prepare(const QString &text, const std::function<QString(const QString &reference)> &locationOf)
{
    Prepared p;
    const QString sql = expandFunctions(text);
    const QList<Token> t = SqlText::tokens(sql);
    const QList<Name> names = namesOf(t);
    qsizetype nextName = 0;
    for (qsizetype k = 0; k < t.size(); ++k) {
        const QStringView text = t.at(k).in(sql);
        if (t.at(k).kind == Token::Named) {
            p.sql += QLatin1Char('?');
            p.binds.append(text.mid(1).toString());
            continue;
        }
        if (nextName < names.size() && names.at(nextName).first == k) {
            const Name &name = names.at(nextName++);
            const QStringView written = QStringView(sql).mid(name.start, name.end - name.start);
            const QString ref = referenceIn(written);
            if (!ref.isEmpty()) {
                p.sql += checkedLocation(locationOf(ref)) + written.mid(ref.size()).toString();
                k = name.last;
                continue;
            }
        }
        p.sql += text;
    }
    return p;
}

ReadOnlyScope::ReadOnlyScope(const SqlConnection &c)
    : m_c(c)
{
    c.beginReadOnly();
}

ReadOnlyScope::~ReadOnlyScope()
{
    try {
        m_c.rollback();
    } catch (const RadError &) {
    }
}

} // namespace ReportSql
