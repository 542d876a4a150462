/*
 * Builds the SQL that looks up rows of a master list, taking table and column text from the
 * caller's MasterList and passing the typed text as binds. matchingRows and matchingCount wrap the
 * same statement from matching, so count and list agree; exactRows writes its own. Binds must
 * follow the order of the question marks.
 */
#include "MasterSearch.h"

#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"

namespace HospitalDb::Procs {
namespace {

QString upperName(const MasterList &list)
{
    return QStringLiteral("UPPER(%1)").arg(list.name);
}

QString select(const MasterList &list, const QString &where)
{
    return QStringLiteral(
               "SELECT %1, CASE WHEN %2 = ? THEN 0 ELSE 1 END AS ExactFirst FROM %3 WHERE (%4) AND ")
               .arg(list.columns, list.code, list.table, list.filter)
        + where;
}

// The union of the branches and its binds; every branch carries the exact-first mark.
std::pair<QString, QVariantList> matching(const MasterList &list, const QString &text)
{
    const QString typed = text.trimmed();
    const QString pattern = SqlText::likeLiteral(typed.toUpper()) + QLatin1Char('%');
    const PrefixRange range = upperPrefixRange(typed);
    QVariantList binds;
    // Adds binds in the order select writes their marks: the text for ExactFirst, the filter's,
    // then the branch's own. Calls must run in the order the branches stand in the SQL.
    auto branch = [&](const QString &where, const QVariantList &values) {
        binds << typed;
        binds += list.filterBinds;
        binds += values;
        return select(list, where);
    };
    // Text such as "%a" or an empty one gives no range, so a single branch tests code and name
    // together.
    if (range.isEmpty()) {
        const QString sql
            = branch(QStringLiteral("(%1 = ? OR %1 LIKE ? OR %2 LIKE ?)").arg(list.code, upperName(list)),
                { typed, pattern, pattern });
        return { sql, binds };
    }
    QString sql = branch(QStringLiteral("%1 = ?").arg(list.code), { typed });
    // Typed "50%x" gives the range "50" to "51", and LIKE checks the rest. UNION drops a row found
    // by several branches, as its ExactFirst is the same in each.
    sql += QStringLiteral(" UNION ")
        + branch(QStringLiteral("%1 >= ? AND %1 < ? AND %1 LIKE ?").arg(list.code),
            { range.from, range.to, pattern });
    sql += QStringLiteral(" UNION ")
        + branch(QStringLiteral("%1 >= ? AND %1 < ? AND %1 LIKE ?").arg(upperName(list)),
            { range.from, range.to, pattern });
    return { sql, binds };
}

} // namespace

Rows exactRows(const SqlConnection &c, const MasterList &list, const QString &text)
{
    const QString typed = text.trimmed();
    const QString plain
        = QStringLiteral("SELECT %1 FROM %2 WHERE (%3) AND ").arg(list.columns, list.table, list.filter);
    QVariantList binds = list.filterBinds;
    binds << typed << typed.toUpper();
    binds += list.filterBinds;
    binds << typed.toUpper();
    // UNION returns a row found by both code and name once, so it still counts as one match. The
    // test against '' keeps empty text from matching unnamed rows.
    return c.query(plain + QStringLiteral("%1 IN (?, ?) UNION ").arg(list.code) + plain
            + QStringLiteral("%1 = ? AND %2 <> ''").arg(upperName(list), list.name),
        binds);
}

Rows matchingRows(const SqlConnection &c, const MasterList &list, const QString &text, const QString &order)
{
    const auto [sql, binds] = matching(list, text);
    return c.query(
        QStringLiteral("SELECT %1 FROM (%2) m ORDER BY ExactFirst, %3").arg(list.shown, sql, order), binds);
}

Rows matchingCount(const SqlConnection &c, const MasterList &list, const QString &text)
{
    const auto [sql, binds] = matching(list, text);
    return c.query(QStringLiteral("SELECT COUNT(*) AS RecCount FROM (%1) m").arg(sql), binds);
}

} // namespace HospitalDb::Procs
