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

// The highest number of the slips on file ("C", the number, the letter) in the series of
// `letter`: read from the end of each table's index of the slips by series and number, where the
// highest plain number lies among the last rows (a number typed by hand in another form may lie
// beside them). The server reads the index backwards only when its nulls come last, as the embedded
// engine's do. Nothing when none of those rows is such a slip, or the series is not one letter.
std::optional<qint64> highestOnFile(const SqlConnection &c, const QString &letter)
{
    if (letter.size() != 1)
        return std::nullopt;
    const QString last
        = QStringLiteral("SELECT RefNum FROM %1 WHERE SUBSTR(RefNum, LENGTH(RefNum)) = ? "
                         "ORDER BY LENGTH(RefNum) DESC NULLS LAST, RefNum DESC NULLS LAST LIMIT 20");
    const Rows rows = c.query(QStringLiteral("SELECT RefNum FROM (%1) R UNION ALL SELECT RefNum FROM (%2) B")
                                  .arg(last.arg(QStringLiteral("RADIOLOGY.tbRadiologyRequests")),
                                      last.arg(QStringLiteral("BILLING.tbBillCharges"))),
        { letter, letter });
    std::optional<qint64> highest;
    for (int i = 0; i < rows.count(); ++i) {
        const QString slip = rows.text(i, 0);
        const QString digits = slip.mid(1, slip.size() - 2);
        const bool plain = slip.startsWith(QLatin1Char('C')) && !digits.isEmpty() && digits.size() < 19
            && std::all_of(digits.begin(), digits.end(), [](QChar d) { return d >= u'0' && d <= u'9'; });
        if (plain)
            highest = std::max(highest.value_or(0), digits.toLongLong());
    }
    return highest;
}

} // namespace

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
