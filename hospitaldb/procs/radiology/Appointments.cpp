#include "Procedures.h"

#include "LookupQueries.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "Vb.h"

#include <QDateTime>
#include <QLocale>

// The appointment book: a patient's name, procedure, doctor, day, time and contact number, kept
// per department; on the day an appointment is marked present ('P') or revoked ('R').
namespace HospitalDb::Procs {
namespace {

// The day ("MM/DD/YYYY" or ISO) and the typed time ("hh:mm AM/PM") as the stored moment; the day
// alone at midnight when the time is no time.
QString appointmentMoment(const QString &day, const QString &time)
{
    QDate d = QDate::fromString(day.trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(day.trimmed(), QStringLiteral("M/d/yyyy"));
    if (!d.isValid())
        d = Vb::ParseIso(day.trimmed()).date();
    if (!d.isValid())
        throw DbError(QStringLiteral("'%1' is no appointment date.").arg(day.trimmed()));
    QTime t = QLocale::c().toTime(time.trimmed(), QStringLiteral("hh:mm AP"));
    if (!t.isValid())
        t = QLocale::c().toTime(time.trimmed(), QStringLiteral("h:mm AP"));
    return Vb::FormatIso(QDateTime(d, t.isValid() ? t : QTime(0, 0)));
}

// Arguments: name, procedure, doctor, day, time, contact number, recorded by, department.
Rows createAppointment(const SqlConnection &c, const QStringList &a)
{
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbUltraAppointment (PatientName, ExamProcedure, Doctor, "
                             "AppointmentDate, AppTime, ContactNo, RecordedBy, RevenueID) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        { a.at(0).trimmed(), a.at(1).trimmed(), a.at(2).trimmed(), appointmentMoment(a.at(3), a.at(4)),
            a.at(4).trimmed(), a.at(5).trimmed(), a.at(6).trimmed(), key(a.at(7)) });
    return {};
}

// Arguments: the appointment's number, then those of the create call. Changes the appointment
// in place; an unknown number is an error.
Rows updateAppointment(const SqlConnection &c, const QStringList &a)
{
    const int changed = c.execute(
        QStringLiteral(
            "UPDATE RADIOLOGY.tbUltraAppointment SET PatientName = ?, ExamProcedure = ?, Doctor = ?, "
            "AppointmentDate = ?, AppTime = ?, ContactNo = ?, RecordedBy = ? "
            "WHERE AppointmentID = ? AND RevenueID = ?"),
        { a.at(1).trimmed(), a.at(2).trimmed(), a.at(3).trimmed(), appointmentMoment(a.at(4), a.at(5)),
            a.at(5).trimmed(), a.at(6).trimmed(), a.at(7).trimmed(), key(a.at(0)).trimmed().toLongLong(),
            key(a.at(8)) });
    if (changed != 1)
        throw DbError(QStringLiteral("Appointment %1 was not found.").arg(a.at(0).trimmed()));
    return {};
}

// Arguments: the start of the patient's name, department.
Rows searchAppointments(const SqlConnection &c, const QStringList &a)
{
    const Query q = appointmentsByNameQuery(a.at(0), key(a.at(1)));
    return c.query(q.sql, q.binds, q.plan);
}

// Arguments: "P" (present) or "R" (revoked), the appointment's number.
Rows appointmentStatus(const SqlConnection &c, const QStringList &a)
{
    const QString status = a.at(0).trimmed().toUpper();
    if (status != QLatin1String("P") && status != QLatin1String("R"))
        throw DbError(QStringLiteral("'%1' is no appointment status.").arg(a.at(0)));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbUltraAppointment SET Status = ? WHERE AppointmentID = ?"),
        { status, key(a.at(1)).trimmed().toLongLong() });
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, Appointments)
{
    using Access = ProcRegistry::Access;
    add(QStringLiteral("Radiology..spUltra_Appointment"), 8, createAppointment, Access::SingleStatement);
    add(QStringLiteral("Radiology..spUltra_UpdateAppointment"), 9, updateAppointment,
        Access::SingleStatement);
    add(QStringLiteral("Radiology..spUltra_SearchAppointment"), 2, searchAppointments, Access::ReadOnly);
    add(QStringLiteral("Radiology..spUltra_AppointmentStatus"), 2, appointmentStatus,
        Access::SingleStatement);
}

} // namespace HospitalDb::Procs
