/*
 * Opens the two correction windows on a request the user finds first. Each launcher sets the
 * department and cancel mode on a fresh clsRequestSearch before Validate runs, since the search
 * has to know both. When Validate returns false nothing opens; otherwise the values found are
 * handed over as named properties.
 */
#include "CorrectionLaunchers.h"

#include "Globals.h"
#include "Windows.h"
#include "clsRequestSearch.h"

namespace CorrectionLaunchers {

void CancelRequest(QWidget *parent)
{
    clsRequestSearch search;
    search.RevenueID = G().gRevenueID;
    search.CancelMode = true;
    if (!search.Validate(QString()))
        return;
    Windows::showModal(QStringLiteral("frmCancellation"),
        { { QStringLiteral("Requestnum"), search.Requestnum() },
            { QStringLiteral("chargeslip"), search.RefNum() } },
        parent);
}

void CreditMemo(QWidget *parent)
{
    clsRequestSearch search;
    search.RevenueID = G().gRevenueID;
    search.CancelMode = true;
    if (!search.Validate(QStringLiteral(" ")))
        return;
    Windows::showModal(QStringLiteral("frmCreditMemo"),
        { { QStringLiteral("HospNum"), search.HospNum() }, { QStringLiteral("IdNum"), search.IdNum() },
            { QStringLiteral("RefNum"), search.RefNum() },
            { QStringLiteral("TransDate"), search.TransDate() } },
        parent);
}

} // namespace CorrectionLaunchers
