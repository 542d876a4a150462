#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The appointment book searched by name picks its rows from the index alone: the name's range in
// the book's order, with the stored name and the status the search filters by, so that only the
// rows listed are read. A name borne by thousands of patients then no longer reads every one of
// its appointments to sort them.
void V0055_appointmentnames(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString book = QStringLiteral("RADIOLOGY.tbUltraAppointment");
    w.dropIndex(book, QStringLiteral("UpperName"));
    w.expressionIndex(book, QStringLiteral("NameBook"),
        { QStringLiteral("RevenueID"), QStringLiteral("UPPER(PatientName)"),
            QStringLiteral("AppointmentDate"), QStringLiteral("AppointmentID"), QStringLiteral("PatientName"),
            QStringLiteral("Status") });
}

} // namespace HospitalDb::SchemaSteps
