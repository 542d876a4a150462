#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// Bookings of exams for a day and time, the appointment book, and the out-patient request slips
// and prepaid requests waiting in a department: who they are for, what is done, who recorded
// them. A booking's ScheduleDate holds its day and time; an appointment's AppointmentDate its
// day and time, AppTime the time as the clerk typed it.
void V0035_scheduling(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString schedule = QStringLiteral("RADIOLOGY.tbRadioSchedule");
    for (const char *column :
        { "HospNum TEXT", "ScheduleTime TEXT", "RefNum TEXT", "UserID TEXT", "EntryDate TEXT" })
        w.addColumn(schedule, QLatin1String(column));
    w.index(schedule, QStringLiteral("IDNum, RevenueID, Status"));

    const QString book = QStringLiteral("RADIOLOGY.tbUltraAppointment");
    for (const char *column : { "PatientName TEXT", "ExamProcedure TEXT", "Doctor TEXT", "AppTime TEXT",
             "ContactNo TEXT", "RecordedBy TEXT" })
        w.addColumn(book, QLatin1String(column));
    w.index(book, QStringLiteral("RevenueID, PatientName"));

    // Out-patient request slips and prepaid requests waiting in the department: the patient, the
    // exam requested and, for a prepaid one, its charge slip.
    const QString waiting = QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile");
    for (const char *column : { "HospNum TEXT", "RequestNum TEXT", "ItemID TEXT", "Quantity NUMERIC(19,4)",
             "Amount NUMERIC(19,4)", "RefNum TEXT", "RequestedBy TEXT" })
        w.addColumn(waiting, QLatin1String(column));
    w.index(waiting, QStringLiteral("RevenueID, Prepaid, Processed"));
    w.index(waiting, QStringLiteral("IdNum, RequestNum"));
}

} // namespace HospitalDb::SchemaSteps
