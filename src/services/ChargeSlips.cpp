#include "ChargeSlips.h"

#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"

#include <algorithm>
#include <optional>

namespace ChargeSlips {
namespace {

struct SlipTable
{
    const char *form;
    const char *table;
    const char *column;
    const char *letter;
    QString Globals::*slipNumber;
};

const SlipTable SlipTables[] = {
    { "CTSCAN", "tbCTOpd", "CSlip", "S", &Globals::gSlipNumCT },
    { "XRAY", "tbXROpd", "CSlip", "X", &Globals::gSlipNumXRay },
    { "ULTRA", "tbULOpd", "CSlip", "U", &Globals::gSlipNumUltra },
    { "MRI", "tbmriopd", "CSlip", "N", &Globals::gSlipNumMRI },
    { "MAMMO", "tbMammoSlip", "RefNum", "M", &Globals::gSlipNumMammo },
    { "OBULTRA", "tbOBULOPD", "CSlip", "W", &Globals::gSlipNumOBUltra },
    { "NUCLEAR", "tbNucSlip", "ChargeSlip", "K", &Globals::gSlipNumNuclear },
};

const SlipTable *slipTableOf(const QString &sectionForm)
{
    for (const SlipTable &t : SlipTables) {
        if (sectionForm == QLatin1String(t.form))
            return &t;
    }
    return nullptr;
}

// The counter after the increment, as the statement returned it; the number issued is the one
// before. No row, or a counter without a value, issues nothing.
Issued issue(const Rows &advanced, const QString &letter, bool fromSection)
{
    if (advanced.isEmpty() || advanced.value(0, 0).isNull())
        return {};
    const QString counter = QString::number(advanced.value(0, 0).toLongLong() - 1);
    return { QLatin1Char('C') + counter + letter, counter, fromSection };
}

// Where a department's numbers come from: its own counter, or the one row of its section's slip
// table.
struct Counter
{
    QString table;
    QString column;
    QString row; // " AND " the condition that picks the department's row; empty for a slip table
    QVariantList binds; // the condition's values
    QString letter;
    bool fromSection = false;
};

Counter counterOf(const Department &department)
{
    const SlipTable *t = department.departmentCounter ? nullptr : slipTableOf(department.sectionForm);
    if (!t)
        return { QStringLiteral("tbRadiologyRevenues"), QStringLiteral("ChargeSlipNum"),
            QStringLiteral(" AND RevenueID = ?"), { department.revenueId }, department.refNumSuffix, false };
    // A slip table holds one row.
    return { QLatin1String(t->table), QLatin1String(t->column), QString(), {}, QLatin1String(t->letter),
        true };
}

// The longest plain slip: "C", 18 digits, the letter.
constexpr qint64 LongestPlainSlip = 20;
// The entries of a series read at a time.
constexpr int EntriesRead = 20;

// A slip of the series read from the index, with its length as the database counts it.
struct Entry
{
    QString slip;
    qint64 length = 0;
};

// Where the look goes on: the lengths up to `length`, or, with `below`, that length below that text.
struct Place
{
    qint64 length = LongestPlainSlip;
    std::optional<QString> below;
};

// The last entries of the series in a table's index from a place, highest first.
QList<Entry> lastEntries(
    const SqlConnection &c, const QString &table, const QString &letter, const Place &from)
{
    const Rows rows = c.query(lastOfSeriesSql(table, from.below.has_value()),
        from.below ? QVariantList { letter, from.length, *from.below }
                   : QVariantList { letter, from.length });
    QList<Entry> entries;
    for (int i = 0; i < rows.count(); ++i)
        entries.append({ rows.text(i, 0), rows.value(i, 1).toLongLong() });
    return entries;
}

// Below which text the plain slips ("C", a number without leading zeros, the letter) of a slip's
// length may still lie once the look has come down to it: its first character that a plain slip
// cannot hold at that place rules out every slip that begins as it does up to there. Past what a
// plain slip holds there, those slips all lie below it; short of it, all above, where the look
// found none. No bound for a plain slip; empty text when no plain slip of that length is left.
std::optional<QString> plainBelow(const QString &slip)
{
    if (slip.size() < 3)
        return QString();
    for (qsizetype k = 0; k < slip.size() - 1; ++k) {
        const char16_t lowest = k == 0 ? u'C' : (k == 1 && slip.size() > 3 ? u'1' : u'0');
        const char16_t highest = k == 0 ? u'C' : u'9';
        if (slip.at(k).unicode() > highest)
            return slip.left(k) + QChar(highest + 1);
        if (slip.at(k).unicode() < lowest)
            return slip.left(k);
    }
    return std::nullopt;
}

// Where the look goes on after entries without a plain slip; nothing when no plain slip is left.
std::optional<Place> placeAfter(const QList<Entry> &entries, const Place &from)
{
    if (entries.size() < EntriesRead) // the place's slips are all read
        return from.below && from.length > 3 ? std::optional<Place>(Place { from.length - 1, std::nullopt })
                                             : std::nullopt;
    const Entry &last = entries.last();
    const QString below = plainBelow(last.slip).value_or(QString());
    if (!below.isEmpty())
        return Place { last.length, below };
    return last.length > 3 ? std::optional<Place>(Place { last.length - 1, std::nullopt }) : std::nullopt;
}

// The highest plain slip of the series in one table: its index read from the end, a slip that is
// not plain passing over every slip that begins as it does, and a length without plain slips left
// for the next shorter one.
std::optional<qint64> highestIn(const SqlConnection &c, const QString &table, const QString &letter)
{
    for (std::optional<Place> place = Place {}; place;) {
        const QList<Entry> entries = lastEntries(c, table, letter, *place);
        for (const Entry &e : entries) {
            if (!plainBelow(e.slip))
                return e.slip.mid(1, e.slip.size() - 2).toLongLong();
        }
        place = placeAfter(entries, *place);
    }
    return std::nullopt;
}

// The highest plain slip on file in the series of `letter`, among the requests and the charges.
// Nothing when there is none, or the series is not one letter.
std::optional<qint64> highestOnFile(const SqlConnection &c, const QString &letter)
{
    if (letter.size() != 1)
        return std::nullopt;
    std::optional<qint64> highest;
    for (const char *table : { "RADIOLOGY.tbRadiologyRequests", "BILLING.tbBillCharges" }) {
        const std::optional<qint64> inTable = highestIn(c, QLatin1String(table), letter);
        if (inTable)
            highest = std::max(highest.value_or(0), *inTable);
    }
    return highest;
}

} // namespace

// The server reads its index backwards only with nulls last, the embedded engine's own order; of
// one length, the order is the number's alone, or the embedded engine sorts the entries first.
QString lastOfSeriesSql(const QString &table, bool belowText)
{
    return QStringLiteral(
        "SELECT RefNum, LENGTH(RefNum) FROM %1 WHERE SUBSTR(RefNum, LENGTH(RefNum)) = ? AND %2 "
        "RefNum DESC NULLS LAST LIMIT %3")
        .arg(table,
            belowText ? QStringLiteral("LENGTH(RefNum) = ? AND RefNum < ? ORDER BY")
                      : QStringLiteral("LENGTH(RefNum) <= ? ORDER BY LENGTH(RefNum) DESC NULLS LAST,"),
            QString::number(EntriesRead));
}

QString sectionLetter(const QString &sectionForm)
{
    const SlipTable *t = slipTableOf(sectionForm);
    return t ? QLatin1String(t->letter) : QString();
}

Issued next(const SqlConnection &c, const Department &department)
{
    const Counter counter = counterOf(department);
    return issue(c.query(QStringLiteral("UPDATE RADIOLOGY.%1 SET %2 = %2 + 1 WHERE %2 IS NOT NULL%3 "
                                        "RETURNING %2")
                             .arg(counter.table, counter.column, counter.row),
                     counter.binds),
        counter.letter, counter.fromSection);
}

void passSlipsOnFile(const SqlConnection &c, const Department &department)
{
    const Counter counter = counterOf(department);
    const std::optional<qint64> highest = highestOnFile(c, counter.letter);
    if (!highest)
        return;
    c.execute(QStringLiteral("UPDATE RADIOLOGY.%1 SET %2 = ? WHERE %2 <= ?%3")
                  .arg(counter.table, counter.column, counter.row),
        QVariantList { *highest + 1, *highest } + counter.binds);
}

Department currentDepartment()
{
    const Globals &g = G();
    return { g.gRevenueID, g.gSectionForm, g.gRefNumSuffix, g.gDeptChargeSlipCounter };
}

} // namespace ChargeSlips

namespace StoredProcs {

QString NextChargeSlipNumber()
{
    Globals &g = G();
    const ChargeSlips::Issued issued
        = ChargeSlips::next(CurrentConnection(), ChargeSlips::currentDepartment());
    if (issued.number.isEmpty())
        return {};
    g.gCurrentChargeSlipNum = issued.counter;
    if (issued.fromSection)
        g.*ChargeSlips::slipTableOf(g.gSectionForm)->slipNumber = issued.number;
    return issued.number;
}

void NoOp() { }

} // namespace StoredProcs
