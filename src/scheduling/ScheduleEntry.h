#pragma once

#include "Windows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

class SqlConnection;

// The scheduling window's rules without its widgets: the grid of exams being booked, the save of
// a patient's bookings, the cancelling of one, and what a listed booking hands to the request
// window that turns it into charged requests.
namespace ScheduleEntry {

inline QString searchExamText()
{
    return QStringLiteral("Please Search an exam.");
}
inline QString searchPatientText()
{
    return QStringLiteral("Please Search a patient.");
}
inline QString invalidDateText()
{
    return QStringLiteral("Invalid Date/Time.");
}
inline QString alreadyAddedText()
{
    return QStringLiteral("Exam is already added to grid.");
}
inline QString gridFullText()
{
    return QStringLiteral("The grid holds 19 exams. Save them before adding more.");
}
inline QString savedText()
{
    return QStringLiteral("Record Successfully Saved.");
}
inline QString cancelledText()
{
    return QStringLiteral("Record Successfully Cancelled.");
}

// The workstation's long time format ("9:30:00 AM").
QString longTime(const QTime &time);

// One exam being booked, as the grid shows it.
struct Exam
{
    QString code;
    QString name;
    QString date; // MM/DD/YYYY
    QString time; // the long time format
};

// The exams being booked: at most 19, kept in order without gaps. A double-click on a row puts
// it in "EDIT" mode, where adding the same exam again replaces its day and time.
class ExamGrid
{
public:
    static constexpr int Capacity = 19;

    const QList<Exam> &exams() const { return m_exams; }
    bool editing() const { return m_editing; }
    QString entryMode() const { return m_editing ? QStringLiteral("EDIT") : QStringLiteral("ADD"); }
    void setAdding() { m_editing = false; }

    // Adds (or, in "EDIT" mode, replaces) the exam booked on `day` given the server's today.
    // Empty text when it went in; otherwise the message that refuses it.
    QString add(const QString &code, const QString &name, const QDate &day, const QString &time,
        const QDate &serverToday);
    // The exam of a row for editing; null past the last exam.
    const Exam *edit(int row);
    void clear();

private:
    QList<Exam> m_exams;
    bool m_editing = false;
};

struct Patient
{
    QString hospNum;
    QString idNum;
    QString doctorId;
};

// The message that refuses to save the bookings; empty when they may be saved.
QString refusal(const Patient &patient, const ExamGrid &grid);
// Saves one booking per exam, all or none. Database errors reach the caller.
void save(const SqlConnection &c, const Patient &patient, const QList<Exam> &exams, const QString &employee,
    const QString &revenueId);
// Cancels the department's booking with that sequence number.
void cancel(const SqlConnection &c, const QString &sequenceNum, const QString &revenueId);

// A listed booking by the list's grid columns (column 0 is the grid's own).
namespace Column {
enum : int {
    HospNum = 3,
    IdNum = 4,
    Nurse = 8,
    Sequence = 9,
    Age = 11,
    LastName = 12,
    FirstName = 13,
    MiddleName = 14,
    DoctorID = 16,
    Sex = 17,
    House = 18,
    Town = 19,
    Civil = 20,
    Barangay = 21,
    Count = 22,
};
} // namespace Column

// An admission number ends in a digit; a registration number does not.
bool isAdmission(const QString &idNum);
// What the in-patient and out-patient request windows are handed for a listed booking.
Windows::Properties inPatientHandOver(const QStringList &row);
Windows::Properties outPatientHandOver(const QStringList &row);

} // namespace ScheduleEntry
