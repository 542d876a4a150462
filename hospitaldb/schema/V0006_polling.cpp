/*
 * Creates five tables, leaving alone those the database already has. Each has an AUTOID column, no
 * key and one index that begins with RevenueID, so a search by department can use it.
 */
#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The tables the main window polls for waiting work.
void V0006_polling(const SqlConnection &c)
{
    const SchemaWriter w(c);
    // An existing table is skipped whole: its columns and indexes are neither compared nor
    // completed, so the definitions below take effect only where the table is absent. The writer
    // is captured by reference, which holds because the lambda is used only inside this function.
    const auto table = [&w](const QString &name, const QString &columns, const QStringList &indexes) {
        if (!w.tableExists(name))
            w.table(name, columns, {}, indexes);
    };
    table(QStringLiteral("STATION.tbNurseCommunicationFile"),
        QStringLiteral("RequestNum AUTOID, IdNum TEXT, RevenueID TEXT, RequestDate TEXT, Status TEXT"),
        { QStringLiteral("RevenueID, Status") });
    table(QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile"),
        QStringLiteral(
            "CommID AUTOID, IdNum TEXT, RevenueID TEXT, RequestDate TEXT, Printed TEXT, Prepaid TEXT, "
            "Processed TEXT"),
        { QStringLiteral("RevenueID") });
    table(QStringLiteral("RADIOLOGY.tbRadioSchedule"),
        QStringLiteral("SequenceNum AUTOID, IDNum TEXT, RevenueID TEXT, ScheduleDate TEXT, Status TEXT"),
        { QStringLiteral("RevenueID, ScheduleDate") });
    table(QStringLiteral("STATION.tbNurseDischargeNotice"),
        QStringLiteral("NoticeID AUTOID, IdNum TEXT, RevenueID TEXT, NoticeDate TEXT, Cleared TEXT"),
        { QStringLiteral("RevenueID") });
    table(QStringLiteral("RADIOLOGY.tbUltraAppointment"),
        QStringLiteral("AppointmentID AUTOID, IdNum TEXT, RevenueID TEXT, AppointmentDate TEXT, Status TEXT"),
        { QStringLiteral("RevenueID, AppointmentDate") });
}

} // namespace HospitalDb::SchemaSteps
