#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The lists searched by a name read the name's patients first, each with their lines:
// - a patient's request slips that are not prepaid, in the slip list's order, from an index alone,
//   so that only the slips of the batch are read (it replaces the index of all of them);
// - the server's planner counts the patients of the slips and of the ward lines from a sample that
//   finds a tenth of them, weighs a patient's lines at ten times what they are and reads every
//   line of the department instead of the patients' own: it samples those columns more widely.
void V0047_namelines(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString slips = QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile");
    const QString byPatient = QStringLiteral("HospNum, RevenueID, RequestDate, CommID");
    w.expressionIndex(slips, QStringLiteral("NotPrepaidByPatient"), byPatient.split(QStringLiteral(", ")),
        QStringLiteral("COALESCE(Prepaid, '') <> 'Y'"));
    // Every list of a patient's slips leaves the prepaid ones out: the index of all of them serves none.
    w.dropIndex(slips, byPatient);
    if (c.engine() != SqlConnection::Engine::PostgreSQL)
        return;
    for (const QString &lines : { slips, QStringLiteral("STATION.tbNurseCommunicationFile") }) {
        c.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN HospNum SET STATISTICS 1000").arg(lines));
        c.execute(QStringLiteral("ANALYZE %1").arg(lines));
    }
}

} // namespace HospitalDb::SchemaSteps
