#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// On the server, the ward-request inbox searched by a common last name walks the department's
// waiting lines in the list's order, each checked against the name's patients: the index gives a
// line's patient with its place in that order, so that the walk reads no line it does not list.
// Its condition is written as only that walk states it, so that the server's one plan for the
// name's patients first never reads every waiting line from it.
void V0049_waitingsets(const SqlConnection &c)
{
    SchemaWriter(c).expressionIndex(QStringLiteral("STATION.tbNurseCommunicationFile"),
        QStringLiteral("WaitingPatientsByDate"),
        { QStringLiteral("RevenueID"), QStringLiteral("RequestDate"), QStringLiteral("RequestNum"),
            QStringLiteral("HospNum") },
        QStringLiteral("COALESCE(Status, 'P') = 'P'"));
}

} // namespace HospitalDb::SchemaSteps
