#include "Procedures.h"

#include "LookupQueries.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QDateTime>

// Out-patient request slips and prepaid requests waiting in a department (rows of
// PATIENT_DATA.tbOPDCommunicationFile): the slips are listed for printing, the prepaid
// requests for recognition.
namespace HospitalDb::Procs {
namespace {

// Arguments: category ('0' the department's list, '1' by the start of the last name, '2' by
// registration number, '3' by hospital number), department, search text. The list holds the
// slips still waiting and those printed in the last seven days. Arguments 4 and 5 read it in
// batches (rows, rows before).
Rows opdRequestPrinting(const SqlConnection &c, const QStringList &a)
{
    const Query q = requestSlipsQuery(c, a.at(0).trimmed(), key(a.at(1)).trimmed(), key(a.at(2)).trimmed(),
        c.serverNow().date().addDays(-7).toString(Qt::ISODate), optionalBatch(a, 3));
    return c.query(q.sql, q.binds, q.plan);
}

// Argument: department. Its prepaid requests not yet recognised; the eighth column is the
// request's charge slip. Arguments 2 and 3 read them in batches (rows, rows before).
Rows searchPrepaidRequests(const SqlConnection &c, const QStringList &a)
{
    const Query q = prepaidRequestsQuery(key(a.at(0)).trimmed(), optionalBatch(a, 1));
    return c.query(q.sql, q.binds, q.plan);
}

// Argument: a prepaid request's charge slip. Marks its requests recognised; an unknown slip is
// an error.
Rows prepaidRequestPrintStatus(const SqlConnection &c, const QStringList &a)
{
    const QString slip = key(a.at(0)).trimmed();
    if (c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbOPDCommunicationFile SET Processed = 'Y' "
                                 "WHERE RefNum = ? AND Prepaid = 'Y'"),
            { slip })
        == 0)
        throw DbError(QStringLiteral("No prepaid request has the charge slip '%1'.").arg(slip));
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, RequestPrinting)
{
    using Access = ProcRegistry::Access;
    add(QStringLiteral("RADIOLOGY..spRadio_OPDRequestPrinting"), 5, opdRequestPrinting, Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SearchPrepaidRequest"), 3, searchPrepaidRequests,
        Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_PrepaidRequestPrintStatus"), 1, prepaidRequestPrintStatus,
        Access::SingleStatement);
}

} // namespace HospitalDb::Procs
