#include "ChargeSlips.h"

#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"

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

} // namespace

QString sectionLetter(const QString &sectionForm)
{
    const SlipTable *t = slipTableOf(sectionForm);
    return t ? QLatin1String(t->letter) : QString();
}

Issued next(const SqlConnection &c, const Department &department)
{
    const SlipTable *t = department.departmentCounter ? nullptr : slipTableOf(department.sectionForm);
    if (!t) {
        const QString sql
            = QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRevenues SET ChargeSlipNum = ChargeSlipNum + 1 "
                             "WHERE RevenueID = ? AND ChargeSlipNum IS NOT NULL RETURNING ChargeSlipNum");
        return issue(c.query(sql, { department.revenueId }), department.refNumSuffix, false);
    }
    // A slip table holds one row.
    const QString column = QLatin1String(t->column);
    return issue(
        c.query(QStringLiteral("UPDATE RADIOLOGY.%1 SET %2 = %2 + 1 WHERE %2 IS NOT NULL RETURNING %2")
                    .arg(QLatin1String(t->table), column)),
        QLatin1String(t->letter), true);
}

} // namespace ChargeSlips

namespace StoredProcs {

QString NextChargeSlipNumber()
{
    Globals &g = G();
    const ChargeSlips::Issued issued = ChargeSlips::next(
        CurrentConnection(), { g.gRevenueID, g.gSectionForm, g.gRefNumSuffix, g.gDeptChargeSlipCounter });
    if (issued.number.isEmpty())
        return {};
    g.gCurrentChargeSlipNum = issued.counter;
    if (issued.fromSection)
        g.*ChargeSlips::slipTableOf(g.gSectionForm)->slipNumber = issued.number;
    return issued.number;
}

void NoOp() { }

} // namespace StoredProcs
