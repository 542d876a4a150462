#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "Vb.h"

#include <QDateTime>
#include <QLocale>

// Exams booked for a patient on a day and time, listed by date range and turned into charged
// requests by the request windows (which mark them processed, Status 'X'; 'C' is cancelled).
namespace HospitalDb::Procs {
namespace {

// The booking's time as the scheduling window sends it ("9:30:00 AM"); also "09:30".
QTime scheduleTime(const QString &text)
{
    for (const char *format : { "h:mm:ss AP", "h:mm AP", "hh:mm:ss", "hh:mm" }) {
        const QTime t = QLocale::c().toTime(text.trimmed(), QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    return {};
}

// Arguments: (unused), day "MM/DD/YYYY", time, hospital number, registration number, reference,
// exam code, employee, department, requesting doctor. One booking.
Rows saveSchedule(const SqlConnection &c, const QStringList &a)
{
    const QDate day = QDate::fromString(a.at(1).trimmed(), QStringLiteral("MM/dd/yyyy"));
    const QTime time = scheduleTime(a.at(2));
    if (!day.isValid() || !time.isValid())
        throw DbError(QStringLiteral("'%1 %2' is no schedule date and time.").arg(a.at(1), a.at(2)));
    if (key(a.at(4)).trimmed().isEmpty() || key(a.at(6)).trimmed().isEmpty())
        throw DbError(QStringLiteral("A schedule needs a patient and an exam."));
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSchedule (IDNum, RevenueID, ScheduleDate, ItemID, "
                             "DoctorID, HospNum, ScheduleTime, RefNum, UserID, EntryDate) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { key(a.at(4)).trimmed(), key(a.at(8)), Vb::FormatIso(QDateTime(day, time)), key(a.at(6)).trimmed(),
            key(a.at(9)).trimmed(), key(a.at(3)).trimmed(), a.at(2).trimmed(), a.at(5), a.at(7),
            serverNowText(c) });
    return {};
}

// Arguments: department, first and last day "MM/DD/YYYY". The bookings of those days still
// waiting, by day and time. The list's columns keep their positions (the window reads them by
// position): day, time, hospital number, registration number, patient, exam, doctor, booked by,
// sequence number, status, age, last, first and middle name, exam code, doctor code, sex,
// house and street, town, civil status, barangay.
Rows getSchedule(const SqlConnection &c, const QStringList &a)
{
    const QDate from = QDate::fromString(a.at(1).trimmed(), QStringLiteral("MM/dd/yyyy"));
    const QDate to = QDate::fromString(a.at(2).trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!from.isValid() || !to.isValid())
        throw DbError(QStringLiteral("'%1' to '%2' is no date range.").arg(a.at(1), a.at(2)));
    const Rows found = c.query(
        QStringLiteral(
            "SELECT s.ScheduleDate, s.ScheduleTime, s.HospNum, s.IDNum, "
            "COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') AS PatientName, "
            "COALESCE(e.Description, s.ItemID) AS Exam, "
            "CASE WHEN d.DoctorID IS NULL THEN '' ELSE 'DR. ' || COALESCE(d.LastName, '') || ', ' "
            "|| COALESCE(d.FirstName, '') END AS Doctor, s.UserID AS BookedBy, s.SequenceNum, "
            "COALESCE(s.Status, '') AS Status, m.BirthDate, m.LastName, m.FirstName, m.MiddleName, "
            "s.ItemID, s.DoctorID, m.Sex, m.HouseStreet, m.Town, m.CivilStatus, m.Barangay "
            "FROM RADIOLOGY.tbRadioSchedule s "
            "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = s.HospNum "
            "LEFT JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = s.RevenueID AND e.ItemID = s.ItemID "
            "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = s.DoctorID "
            "WHERE s.RevenueID = ? AND s.ScheduleDate >= ? AND s.ScheduleDate < ? AND s.Status IS NULL "
            "ORDER BY s.ScheduleDate, s.SequenceNum"),
        { key(a.at(0)), from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate) });
    const QDate today = c.serverNow().date();
    Rows list({ QStringLiteral("SchedDate"), QStringLiteral("SchedTime"), QStringLiteral("HospNum"),
        QStringLiteral("IDNum"), QStringLiteral("PatientName"), QStringLiteral("Exam"),
        QStringLiteral("Doctor"), QStringLiteral("BookedBy"), QStringLiteral("SequenceNum"),
        QStringLiteral("Status"), QStringLiteral("Age"), QStringLiteral("LastName"),
        QStringLiteral("FirstName"), QStringLiteral("MiddleName"), QStringLiteral("ItemID"),
        QStringLiteral("DoctorID"), QStringLiteral("Sex"), QStringLiteral("HouseStreet"),
        QStringLiteral("Town"), QStringLiteral("CivilStatus"), QStringLiteral("Barangay") });
    for (int r = 0; r < found.count(); ++r) {
        QVariantList row;
        for (int col = 0; col < found.columns().size(); ++col)
            row << found.text(r, col);
        row[0] = Vb::FormatMDY(Vb::ParseIso(found.text(r, 0)).date());
        row[10] = ageInYears(found.text(r, 10), today);
        list.append(row);
    }
    return list;
}

// Arguments: request number, department. The exams of the request's batch: the patient's
// requests in the department on the request's day, cancelled ones left out, in request order:
// request number, exam code, exam, time, and the tick column (empty).
Rows patientExamsByBatch(const SqlConnection &c, const QStringList &a)
{
    Rows batch({ QStringLiteral("RequestNum"), QStringLiteral("Code"), QStringLiteral("Exam"),
        QStringLiteral("TransTime"), QStringLiteral("Mark") });
    bool number = false;
    const qlonglong request = key(a.at(0)).trimmed().toLongLong(&number);
    if (!number)
        return batch;
    const QString revenueId = key(a.at(1)).trimmed();
    const Rows first = c.query(QStringLiteral("SELECT HospNum, TransDate FROM RADIOLOGY.tbRadiologyRequests "
                                              "WHERE RequestNum = ? AND RevenueID = ?"),
        { request, revenueId });
    const QDate day = Vb::ParseIso(first.first(u"TransDate")).date();
    if (first.isEmpty() || !day.isValid())
        return batch;
    const Rows found = c.query(
        QStringLiteral("SELECT RequestNum, ItemID, Description, TransDate FROM RADIOLOGY.tbRadiologyRequests "
                       "WHERE HospNum = ? AND RevenueID = ? AND TransDate >= ? AND TransDate < ? "
                       "AND COALESCE(Status, '') <> 'C' ORDER BY RequestNum"),
        { first.first(u"HospNum"), revenueId, day.toString(Qt::ISODate),
            day.addDays(1).toString(Qt::ISODate) });
    for (int r = 0; r < found.count(); ++r)
        batch.append({ found.text(r, 0), found.text(r, 1), found.text(r, 2),
            QLocale::c().toString(Vb::ParseIso(found.text(r, 3)).time(), QStringLiteral("hh:mm AP")),
            QString() });
    return batch;
}

} // namespace

PROCEDURE_GROUP(radiology, Scheduling)
{
    using Access = ProcRegistry::Access;
    add(QStringLiteral("RADIOLOGY..spRadio_SaveSchedule"), 10, saveSchedule, Access::SingleStatement);
    add(QStringLiteral("RADIOLOGY..spRadio_GetSchedule"), 3, getSchedule, Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_GetPatientExamsbyBatch"), 2, patientExamsByBatch,
        Access::ReadOnly);
}

} // namespace HospitalDb::Procs
