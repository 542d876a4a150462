/*
 * Lists a department's discharge notices and clears patients through stored procedures, on the
 * connection the caller passes in. The namespace keeps no state between calls.
 */
#include "DischargeNotices.h"

#include "ActivityLog.h"
#include "SqlConnection.h"
#include "Vb.h"

namespace DischargeNotices {

Rows list(const SqlConnection &c, const QString &revenueId)
{
    return c.callProc(QStringLiteral("Radiology..spRadio_LoadDischargeNotice"), { revenueId });
}

bool hasPending(const SqlConnection &c, const QString &admission, const QString &revenueId)
{
    const Rows r
        = c.callProc(QStringLiteral("LABORATORY..Lab_CheckWithPending"), { admission.trimmed(), revenueId });
    // No row and a Total of 0 both mean that nothing is pending; a Total of 3 gives true.
    return !r.isEmpty() && r.value(0, u"Total").toDouble() > 0;
}

Rows notice(const SqlConnection &c, const QString &admission, const QString &revenueId)
{
    return c.callProc(
        QStringLiteral("Radiology..spRadio_LoadDischargeNoticePatient"), { admission, revenueId });
}

void clear(const SqlConnection &c, const QString &admission, const QString &revenueId,
    const QString &employee, const QString &remarks, const QString &sectionForm)
{
    // The clearance and its audit row run inside one serialised call, so an exception from either
    // leaves through it to the caller.
    c.serialised([&] {
        c.callProc(QStringLiteral("Radiology..spRadio_ClearPatientForDischarge"),
            { admission, revenueId, employee, Vb::ToBackQuote(remarks) });
        ActivityLog::LogUserUpdate(
            employee, sectionForm, QStringLiteral("SAVE CLEARANCE OF PATIENT; IDNUM:") + admission);
    });
}

} // namespace DischargeNotices
