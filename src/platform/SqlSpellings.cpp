// Result columns spelled on the server as the embedded engine spells them: the alias as written,
// else the column as its table declares it, else the word as the statement writes it.
#include "SqlConnection.h"

#include "SqlStatements.h"
#include "SqlText.h"

#include <QSqlQuery>

namespace {

struct StatementNames
{
    QHash<QString, QString> aliases; // lower case -> as written after AS
    QHash<QString, QString> words; // lower case -> first spelling in the text
    QStringList tables; // "database.table" in lower case
};

StatementNames namesIn(const QString &sql)
{
    StatementNames names;
    const QList<SqlText::Token> t = SqlText::meaningful(sql);
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (t.at(k).kind != SqlText::Token::Word)
            continue;
        const QString word = t.at(k).in(sql).toString();
        const QString lower = word.toLower();
        if (!names.words.contains(lower))
            names.words.insert(lower, word);
        if (k > 0 && SqlText::isWord(sql, t.at(k - 1), QLatin1StringView("AS"))
            && !names.aliases.contains(lower))
            names.aliases.insert(lower, word);
        if (k + 2 < t.size() && t.at(k + 1).kind == SqlText::Token::Dot
            && t.at(k + 2).kind == SqlText::Token::Word
            && SqlConnection::databaseNames().contains(word, Qt::CaseInsensitive))
            names.tables.append(lower + QLatin1Char('.') + t.at(k + 2).in(sql).toString().toLower());
    }
    return names;
}

} // namespace

void SqlConnection::forgetColumnSpellings() const
{
    m_spellings.reset();
    // A kept statement that reads a changed table would answer with the old columns.
    forgetKept();
}

void SqlConnection::loadSpellings() const
{
    const QString table = spellingTable();
    QHash<QString, QHash<QString, QString>> spellings;
    try {
        QSqlQuery q(database());
        SqlStatements::run(q, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), { table.toLower() });
        if (SqlStatements::readAll(q, table).rows.value(0).value(0).toBool()) {
            const QString sql = QStringLiteral("SELECT TableName, ColumnName FROM %1").arg(table);
            SqlStatements::run(q, sql, {});
            for (const QVariantList &row : SqlStatements::readAll(q, sql).rows) {
                const QString column = row.value(1).toString();
                spellings[row.value(0).toString().toLower()].insert(column.toLower(), column);
            }
        }
    } catch (const DbError &) {
        rethrowInWords(table, saving());
    }
    m_spellings = std::move(spellings);
}

// Result columns named as SQLite names them: the alias as written, else the column as its
// table declares it, else the word as the statement writes it.
void SqlConnection::spell(QStringList &columns, const QString &sql) const
{
    // A kept statement's columns are spelled once: reading its names is most of the work.
    const auto kept = m_prepared.find(sql);
    if (kept != m_prepared.end() && kept->answered == columns) {
        columns = kept->spelled;
        return;
    }
    const QStringList answered = columns;
    std::optional<StatementNames> names;
    for (QString &column : columns) {
        if (column != column.toLower())
            continue;
        if (!names)
            names = namesIn(sql);
        if (const auto alias = names->aliases.constFind(column); alias != names->aliases.constEnd()) {
            column = *alias;
            continue;
        }
        if (!m_spellings)
            loadSpellings();
        QString declared;
        for (const QString &table : names->tables) {
            declared = m_spellings->value(table).value(column);
            if (!declared.isEmpty())
                break;
        }
        column = declared.isEmpty() ? names->words.value(column, column) : declared;
    }
    if (kept != m_prepared.end()) {
        kept->answered = answered;
        kept->spelled = columns;
    }
}
