#pragma once

#include <QString>

class Rows;
class SqlConnection;

// The appointment book's calls: today's appointments and a search by name, the creation and the
// change of an appointment, and its marks present and revoked.
namespace Appointments {

inline QString title()
{
    return QStringLiteral("Message Alert");
}
inline QString noNameText()
{
    return QStringLiteral("Incomplete Record. Please Enter Patient Name");
}
inline QString addedText()
{
    return QStringLiteral("New Record has been added");
}
inline QString updatedText()
{
    return QStringLiteral("Record has been updated");
}
inline QString presentQuestion()
{
    return QStringLiteral("Are you sure this Patient is present?");
}
inline QString revokeQuestion()
{
    return QStringLiteral("Are you sure you want to revoke appointment?");
}
inline QString revokedText()
{
    return QStringLiteral("Appointment has been revoked.");
}

struct Appointment
{
    QString patientNo; // empty: a new appointment
    QString patientName;
    QString procedure;
    QString doctor;
    QString date; // MM/DD/YYYY
    QString time; // hh:mm AM/PM
    QString contactNo;
};

// The message that refuses to save the appointment; empty when it may be saved. A name of
// blanks is no name.
QString refusal(const Appointment &a);
// Creates the appointment, or changes the one it names, recorded under `recordedBy`.
void save(const SqlConnection &c, const Appointment &a, const QString &recordedBy, const QString &revenueId);
Rows today(const SqlConnection &c, const QString &revenueId);
Rows search(const SqlConnection &c, const QString &name, const QString &revenueId);
// "P" present, "R" revoked.
void setStatus(const SqlConnection &c, const QString &status, const QString &patientNo);

} // namespace Appointments
