#include "clsPDAF.h"

#include "SqlConnection.h"

#include <algorithm>
#include <cmath>

clsPDAF::clsPDAF(const SqlConnection &c)
    : m_c(c)
{
}

bool clsPDAF::With_Fund()
{
    m_allocations = m_c.callProc(QStringLiteral("BILLING..sp_PDAF_GetAllocation"), { HospNum, RevenueID });
    return !m_allocations.isEmpty();
}

double clsPDAF::Save_PDAF()
{
    double left = std::round(ItemAmount * 100) / 100;
    double paid = 0;
    for (int i = 0; i < m_allocations.count() && left > 0.004; ++i) {
        const double take
            = std::min(left, std::round(m_allocations.value(i, u"Balance").toDouble() * 100) / 100);
        if (take <= 0)
            continue;
        m_c.callProc(QStringLiteral("BILLING..sp_PDAF_SavePayment"),
            { m_allocations.text(i, u"AllocationID"), AccountNum, DeptID, DrCr, HospNum, IdNum, ItemID,
                RefNum, RevenueID, QString::number(take, 'f', 2), UserID });
        left -= take;
        paid += take;
    }
    return paid;
}

double clsPDAF::balance(const SqlConnection &c, const QString &hospNum, const QString &revenueId)
{
    return c.callProc(QStringLiteral("BILLING..sp_PDAF_Balance"), { hospNum, revenueId })
        .first(u"Balance")
        .toDouble();
}
