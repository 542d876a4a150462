/*
 * Sends the appointment book's work to stored procedures of the Radiology database over the
 * caller's connection. The functions keep no state and show no messages, so a caller asks
 * refusal() first and calls save() only when it answers with empty text.
 */
#include "Appointments.h"

#include "SqlConnection.h"

namespace Appointments {

QString refusal(const Appointment &a)
{
    return a.patientName.trimmed().isEmpty() ? noNameText() : QString();
}

void save(const SqlConnection &c, const Appointment &a, const QString &recordedBy, const QString &revenueId)
{
    // The values are passed by position, so their order has to stay in step with both procedures.
    // The update gets the same eight with the patient number put in front, nine in all.
    const QStringList values { a.patientName.trimmed(), a.procedure.trimmed(), a.doctor.trimmed(),
        a.date.trimmed(), a.time.trimmed(), a.contactNo.trimmed(), recordedBy, revenueId };
    // A number made only of blanks also counts as a new appointment.
    if (a.patientNo.trimmed().isEmpty())
        c.callProc(QStringLiteral("Radiology..spUltra_Appointment"), values);
    else
        c.callProc(
            QStringLiteral("Radiology..spUltra_UpdateAppointment"), QStringList { a.patientNo } + values);
}

Rows today(const SqlConnection &c, const QString &revenueId)
{
    return c.callProc(QStringLiteral("Radiology..spUltra_GetAppointment"), { revenueId });
}

Rows search(const SqlConnection &c, const QString &name, const QString &revenueId)
{
    return c.callProc(QStringLiteral("Radiology..spUltra_SearchAppointment"), { name, revenueId });
}

void setStatus(const SqlConnection &c, const QString &status, const QString &patientNo)
{
    c.callProc(QStringLiteral("Radiology..spUltra_AppointmentStatus"), { status, patientNo });
}

} // namespace Appointments
