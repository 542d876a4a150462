/*
 * Fills a demo database with four X-ray requests from the wards, then with stock items, dosage
 * codes and case histories. Each request is written twice, to the communication file and to the
 * station's log book, and the request number read back in between ties the two rows together. No
 * insert looks for rows already there, so the code suits one run on a database whose tables exist.
 */
#include "DemoWard.h"

#include "SqlConnection.h"

#include <QDateTime>

namespace HospitalDb {

namespace {
// One request as plain text, where an empty string marks an absent value.
struct WardLine
{
    const char *hospNum, *idNum, *itemId, *patientType, *station, *stat, *status, *doctor, *nurse, *reason,
        *remarks;
};

const WardLine Lines[] = {
    { "0000201", "240011", "XR-CHEST-PA", "I", "3W", "Y", "", "D0001", "NURSE01", "Rule out pneumonia",
        "PORTABLE PLEASE" },
    { "0000202", "O24-0011B", "XR-SKULL-AP", "O", "ER", "", "P", "D0001", "NURSE02", "Fall, head injury",
        "FOLLOW-UP" },
    { "0000205", "O24-0013B", "XR-CHEST-PA", "O", "OPD", "", "", "", "NURSE02", "Chronic cough", "" },
    { "0000204", "240012", "00", "I", "2W", "", "", "", "NURSE01", "", "CREDIT MEMO" },
};
} // namespace

void loadWardRequests(const SqlConnection &c)
{
    const QDateTime now = c.serverNow();
    int minute = 0;
    for (const WardLine &l : Lines) {
        // Times start at 07:00 whatever the hour is now and rise by a minute a row, so the four
        // rows run from 07:00:00 to 07:03:00 in the array's order.
        const QString when
            = QDateTime(now.date(), QTime(7, minute++)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Turns empty text into NULL, and is used for status, stat and doctor alone. The OPD
        // line's doctor is thus stored as NULL, while its empty remarks stay an empty string.
        const auto text
            = [](const char *value) { return *value ? QVariant(QLatin1String(value)) : QVariant(); };
        // The values follow the column list, not the struct: status comes before stat. RequestNum
        // is left to the database.
        c.execute(
            QStringLiteral("INSERT INTO STATION.tbNurseCommunicationFile (IdNum, RevenueID, RequestDate, "
                           "Status, Stat, Remarks, reason, HospNum, ItemID, StationID, PatientType, "
                           "DoctorID, RequestedBy, isPortable) "
                           "VALUES (?, 'XR', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')"),
            { QLatin1String(l.idNum), when, text(l.status), text(l.stat), QLatin1String(l.remarks),
                QLatin1String(l.reason), QLatin1String(l.hospNum), QLatin1String(l.itemId),
                QLatin1String(l.station), QLatin1String(l.patientType), text(l.doctor),
                QLatin1String(l.nurse) });
        // The station's own book keeps the request too.
        const QString number
            = c.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM STATION.tbNurseCommunicationFile"))
                  .toString();
        // The number was read as the highest in the table, so that read has to follow the first
        // insert directly, before another request takes a higher one.
        c.execute(
            QStringLiteral("INSERT INTO STATION.tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, "
                           "RevenueID, RequestDate, DepartmentID, RequestNum) VALUES (?, ?, ?, ?, 'XR', ?, "
                           "'XR', ?)"),
            { QLatin1String(l.hospNum), QLatin1String(l.idNum), QLatin1String(l.patientType),
                QLatin1String(l.itemId), when, number });
    }
    // What the pharmacy (location 20) and the supply room (21) keep besides the master files'
    // items, and the dosages. An item's code names one item wherever it is kept, so these have
    // codes of their own. The supply room's IV cannula is the master files' 10002, at its price.
    const char *const items[][6] = {
        { "20", "30001", "PARACETAMOL 500MG TAB", "2.5", "3", "0" },
        { "20", "30002", "AMOXICILLIN 500MG CAP", "8", "9.5", "0" },
        { "20", "30003", "RANITIDINE 150MG TAB", "4", "5", "1" },
        { "21", "10006", "SYRINGE 5CC", "6", "7", "0" },
    };
    // Prices are converted to numbers, while the codes and the inactive flag stay text. Only 30003
    // has the flag set.
    for (const auto &i : items)
        c.execute(
            QStringLiteral("INSERT INTO INVENTORY.tbInvMaster (LocationID, ItemID, ItemName, SellingPrice, "
                           "SellingPriceOut, Inactive, OnHand, IsFilm) VALUES (?, ?, ?, ?, ?, ?, 100, '0')"),
            { QLatin1String(i[0]), QLatin1String(i[1]), QLatin1String(i[2]),
                QString::fromLatin1(i[3]).toDouble(), QString::fromLatin1(i[4]).toDouble(),
                QLatin1String(i[5]) });
    // Frequency is the number of doses a day, kept as text.
    for (const auto &[code, name, frequency] : { std::tuple { "TID", "THREE TIMES A DAY", "3" },
             std::tuple { "BID", "TWICE A DAY", "2" }, std::tuple { "OD", "ONCE A DAY", "1" } })
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoDosage (DosageCode, DosageName, Frequency) "
                                 "VALUES (?, ?, ?)"),
            { QLatin1String(code), QLatin1String(name), QLatin1String(frequency) });
    // The histories carry the visit numbers of the 240011 and O24-0013B requests above, which is
    // how the two are matched.
    c.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbPatientHistory (IDNum, ChiefComplaint, BriefHistory, "
                       "AdmDiagnosis) VALUES ('240011', 'FEVER AND COUGH', 'Three days of fever', "
                       "'PNEUMONIA')"));
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatientHistory (IDNum, ChiefComplaints) "
                             "VALUES ('O24-0013B', 'COUGH')"));
    // What the request windows show of the two visits.
    c.execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbRadioBriefHistory (IDNum, ChiefComplaint, SurgicalReason, AdmDiagnosis) "
        "VALUES ('240011', 'FEVER AND COUGH', 'Three days of fever', 'PNEUMONIA'), "
        "('O24-0013B', 'COUGH', 'Two weeks of dry cough', '')"));
}

} // namespace HospitalDb
