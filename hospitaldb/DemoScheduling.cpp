#include "DemoScheduling.h"

#include "SqlConnection.h"
#include "Vb.h"

#include <QDateTime>
#include <QLocale>

namespace HospitalDb {

void loadSchedulingDemo(const SqlConnection &c)
{
    const QDate today = c.serverNow().date();
    const auto at = [&today](int days, int hour, int minute) {
        return Vb::FormatIso(QDateTime(today.addDays(days), QTime(hour, minute)));
    };
    const auto timeText = [](int hour, int minute) {
        return QLocale::c().toString(QTime(hour, minute), QStringLiteral("h:mm:ss AP"));
    };

    // Bookings: admitted patients' exams today (the first charged to the bill, the second's X-ray
    // charges refused: the patient is under cash basis for X-ray; an exam she has not had yet, so
    // that nothing warns of a repeat first; the third's of the ER patient admitted this morning),
    // an out-patient's tomorrow and the day after.
    struct Booking
    {
        const char *idNum, *hospNum, *revenueId, *itemId, *doctorId;
        int days, hour, minute;
        bool enteredToday = false; // booked this morning, else yesterday afternoon
    };
    const Booking bookings[] = {
        { "240104", "0000304", "XR", "XR-CHEST-PA", "D0001", 0, 9, 30 },
        { "240012", "0000204", "XR", "XR-ABD-UPR", "D0001", 0, 10, 0 },
        { "240013", "0000203", "XR", "XR-SKULL-AP", "D0001", 0, 14, 30, true },
        { "240013", "0000203", "XR", "XR-CHEST-PA", "D0001", 0, 14, 30, true },
        { "O24-0014B", "0000206", "XR", "XR-CHEST-PA", "D0002", 1, 9, 0 },
        { "O24-0014B", "0000206", "US", "US-WHOLE-AB", "D0002", 2, 8, 30 },
    };
    for (const Booking &b : bookings)
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSchedule (IDNum, RevenueID, ScheduleDate, ItemID, "
                           "DoctorID, HospNum, ScheduleTime, RefNum, UserID, EntryDate) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 'REFNNUM', 'CLERK01', ?)"),
            { QLatin1String(b.idNum), QLatin1String(b.revenueId), at(b.days, b.hour, b.minute),
                QLatin1String(b.itemId), QLatin1String(b.doctorId), QLatin1String(b.hospNum),
                timeText(b.hour, b.minute), b.enteredToday ? at(0, 7, 0) : at(-1, 16, 0) });

    // The appointment book: today's appointments of X-ray and ultrasound, one next week.
    struct Booked
    {
        const char *revenueId, *name, *procedure, *doctor, *contact;
        int days, hour, minute;
    };
    const Booked appointments[] = {
        { "US", "DELA CRUZ, MARIA", "PELVIC ULTRASOUND", "DR. SANTOS", "0917 555 0101", 0, 9, 0 },
        { "US", "RAMOS, JOSE", "WHOLE ABDOMEN ULTRASOUND", "DR. REYES", "0918 555 0102", 0, 13, 30 },
        { "XR", "LOPEZ, ANA", "CHEST PA", "DR. SANTOS", "0919 555 0103", 0, 11, 0 },
        { "US", "DELA CRUZ, MARIA", "FOLLOW-UP PELVIC ULTRASOUND", "DR. SANTOS", "0917 555 0101", 7, 9, 0 },
    };
    for (const Booked &a : appointments)
        c.execute(QStringLiteral(
                      "INSERT INTO RADIOLOGY.tbUltraAppointment (RevenueID, AppointmentDate, PatientName, "
                      "ExamProcedure, Doctor, AppTime, ContactNo, RecordedBy) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, 'CLERK01')"),
            { QLatin1String(a.revenueId), at(a.days, a.hour, a.minute), QLatin1String(a.name),
                QLatin1String(a.procedure), QLatin1String(a.doctor),
                QLocale::c().toString(QTime(a.hour, a.minute), QStringLiteral("hh:mm AP")),
                QLatin1String(a.contact) });

    // Out-patient request slips waiting for printing (one printed already), and prepaid requests
    // waiting to be recognised.
    struct Waiting
    {
        const char *idNum, *hospNum, *revenueId, *itemId, *requestNum, *refNum, *printed, *prepaid;
        double amount;
        int hour, minute;
    };
    const Waiting slips[] = {
        { "O24-0013B", "0000205", "XR", "XR-CHEST-PA", "OR-24001", "", nullptr, nullptr, 350, 8, 15 },
        { "O24-0013B", "0000205", "XR", "XR-SKULL-AP", "OR-24002", "", nullptr, nullptr, 520, 8, 15 },
        { "O24-0011B", "0000202", "XR", "XR-CHEST-PA", "OR-24003", "", "Y", nullptr, 350, 7, 40 },
        { "O24-0014B", "0000206", "XR", "XR-CHEST-PA", "PP-24011", "XR-PP-0011", nullptr, "Y", 350, 8, 45 },
        { "O24-0011B", "0000202", "US", "US-WHOLE-AB", "PP-24012", "US-PP-0012", nullptr, "Y", 1800, 9, 5 },
    };
    for (const Waiting &w : slips)
        c.execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbOPDCommunicationFile (IdNum, HospNum, RevenueID, "
                           "ItemID, RequestNum, RefNum, Printed, Prepaid, Quantity, Amount, RequestDate, "
                           "RequestedBy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 'NURSE01')"),
            { QLatin1String(w.idNum), QLatin1String(w.hospNum), QLatin1String(w.revenueId),
                QLatin1String(w.itemId), QLatin1String(w.requestNum), QLatin1String(w.refNum),
                w.printed ? QVariant(QLatin1String(w.printed)) : QVariant(),
                w.prepaid ? QVariant(QLatin1String(w.prepaid)) : QVariant(), w.amount,
                at(0, w.hour, w.minute) });
}

} // namespace HospitalDb
