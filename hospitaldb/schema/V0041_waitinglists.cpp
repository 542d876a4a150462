#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The lists of what still waits - cash assessments not charged, prepaid requests not
// recognised, request slips not printed, ward lines not served - each a few lines among every
// line ever written, read in the list's order from an index of the waiting lines alone. Each
// condition is the one its query states, word for word: only then do the planners take it.
void V0041_waitinglists(const SqlConnection &c)
{
    const SchemaWriter w(c);
    // The uncharged assessments in name order. The embedded engine's statistics count the
    // missing charge date as one value among the dates and take it for a rare one: it reads the
    // uncharged lines from an index that begins with the charge date. The server's planner
    // weighs the missing dates as they are and reads a partial index of them.
    const QString assessments = QStringLiteral("BILLING.tbCashAssessment");
    const QStringList byName { QStringLiteral("Name"), QStringLiteral("ORNumber"), QStringLiteral("HospNum"),
        QStringLiteral("RevenueID"), QStringLiteral("TransDate") };
    if (c.engine() == SqlConnection::Engine::SQLite)
        w.expressionIndex(
            assessments, QStringLiteral("Uncharged"), QStringList { QStringLiteral("ChargedDate") } + byName);
    else
        w.expressionIndex(
            assessments, QStringLiteral("Uncharged"), byName, QStringLiteral("ChargedDate IS NULL"));
    // The few whose name is not stored in capitals, by its upper-cased form.
    w.expressionIndex(assessments, QStringLiteral("NameNotInCapitals"),
        QStringList { QStringLiteral("UPPER(Name)"), QStringLiteral("ChargedDate") } + byName,
        QStringLiteral("Name <> UPPER(Name)"));

    const QString slips = QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile");
    const QStringList byDate { QStringLiteral("RevenueID"), QStringLiteral("RequestDate"),
        QStringLiteral("CommID") };
    w.expressionIndex(slips, QStringLiteral("PrepaidWaiting"), byDate,
        QStringLiteral("Prepaid = 'Y' AND (Processed IS NULL OR Processed <> 'Y')"));
    w.expressionIndex(slips, QStringLiteral("Unprinted"), byDate,
        QStringLiteral("COALESCE(Prepaid, '') <> 'Y' AND COALESCE(Printed, '') <> 'Y'"));
    w.index(slips, QStringLiteral("RevenueID, RequestDate, CommID"));

    // A patient's waiting ward lines, for the inbox searched by a name few patients bear.
    w.expressionIndex(QStringLiteral("STATION.tbNurseCommunicationFile"), QStringLiteral("WaitingByPatient"),
        { QStringLiteral("HospNum"), QStringLiteral("RevenueID"), QStringLiteral("RequestDate"),
            QStringLiteral("RequestNum") },
        QStringLiteral("Status IS NULL OR Status = 'P'"));
}

} // namespace HospitalDb::SchemaSteps
