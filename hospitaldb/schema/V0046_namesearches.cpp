#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The searches by name read a name's few patients first, or the name's own range:
// - a patient's out-patient request slips of a department in the slip list's order;
// - a department's appointments by the upper-cased name, with the appointment book's order.
void V0046_namesearches(const SqlConnection &c)
{
    const SchemaWriter w(c);
    w.index(QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile"),
        QStringLiteral("HospNum, RevenueID, RequestDate, CommID"));
    w.expressionIndex(QStringLiteral("RADIOLOGY.tbUltraAppointment"), QStringLiteral("UpperName"),
        { QStringLiteral("RevenueID"), QStringLiteral("UPPER(PatientName)"),
            QStringLiteral("AppointmentDate"), QStringLiteral("AppointmentID") });
}

} // namespace HospitalDb::SchemaSteps
