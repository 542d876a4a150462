/*
 * Puts requests without a result into the radiology tables, one for each active section that has
 * an exam listed. The section loop picks an exam and a patient, then hands them to the
 * single-request loader, which other demo loaders also call directly. That loader writes the
 * common request table first and then copies the new row into the section's own table, so both
 * hold the same request number. The patients must already be in the patient master.
 */
#include "DemoResultEntry.h"

#include "SqlConnection.h"

#include <QDateTime>

namespace HospitalDb {

// Returns without writing if the exam is not listed for the section or the section is unknown. The
// hospital number must exist in the master: otherwise the first INSERT adds nothing and the copy
// below would pick up an older request.
void loadWaitingRequest(const SqlConnection &c, const QString &revenueId, const QString &itemId,
    const QString &hospNum, const QString &idNum)
{
    const QString today = c.serverNow().date().toString(QStringLiteral("yyyy-MM-dd"));
    const Rows exam = c.query(QStringLiteral("SELECT ItemID, Description FROM RADIOLOGY.tbBillExamListing "
                                             "WHERE RevenueID = ? AND ItemID = ?"),
        { revenueId, itemId });
    const Rows section = c.query(
        QStringLiteral("SELECT RequestTableName FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
        { revenueId });
    if (exam.isEmpty() || section.isEmpty())
        return;
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (TransDate, ItemID, Description, "
                             "RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, RequestDoctorCode, "
                             "Status, isReleased, isResultOngoing, transcribedby, Stat) "
                             "SELECT ?, ?, ?, ?, HospNum, ?, LastName, FirstName, MiddleName, 'D0001', 'X', "
                             "'0', '0', 'TECH01', 'N' FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"),
        { today + QStringLiteral(" 08:00:00"), exam.text(0, u"ItemID"), exam.text(0, u"Description"),
            revenueId, idNum, hospNum });
    // The section's own request table keeps the same request.
    const QString table = section.text(0, u"RequestTableName");
    // A table name cannot be bound as a parameter and goes into the SQL text, so only a plain
    // identifier is accepted. On refusal the row in the common table stays.
    if (!SqlConnection::isPlainIdentifier(table))
        return;
    // Copies the row with the highest request number, the one just inserted, so no other request
    // may be added in between. Stat is not among the copied columns.
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.%1 (RequestNum, TransDate, ItemID, Description, RevenueID, "
                       "HospNum, IdNum, LastName, FirstName, MiddleName, RequestDoctorCode, Status, "
                       "isReleased, isResultOngoing, transcribedby) SELECT RequestNum, TransDate, ItemID, "
                       "Description, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, "
                       "RequestDoctorCode, Status, isReleased, isResultOngoing, transcribedby FROM "
                       "RADIOLOGY.tbRadiologyRequests WHERE RequestNum = (SELECT MAX(RequestNum) FROM "
                       "RADIOLOGY.tbRadiologyRequests)")
            .arg(table));
}

void loadResultEntryRequests(const SqlConnection &c)
{
    // The fixed order gives each section the same patient on every load, as long as the active
    // sections stay the same.
    const Rows sections
        = c.query(QStringLiteral("SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues WHERE Active = '1' "
                                 "ORDER BY RevenueID"));
    const char *const patients[][2] = { { "0000201", "240011" }, { "0000202", "O24-0011B" },
        { "0000203", "240013" }, { "0000205", "O24-0013B" } };
    for (int i = 0; i < sections.count(); ++i) {
        const QString revenueId = sections.text(i, u"RevenueID");
        const QVariant first = c.scalar(QStringLiteral("SELECT ItemID FROM RADIOLOGY.tbBillExamListing "
                                                       "WHERE RevenueID = ? ORDER BY ItemID LIMIT 1"),
            { revenueId });
        // A section without exams is skipped but still uses up its index, so the patients of later
        // sections do not shift.
        if (first.isNull())
            continue;
        // The patients are dealt out in turn: the sixth section, i = 5, gets 5 % 4 = 1, the second
        // patient. The 4 must match the length of the array.
        const auto &patient = patients[i % 4];
        loadWaitingRequest(
            c, revenueId, first.toString(), QLatin1String(patient[0]), QLatin1String(patient[1]));
    }
}

} // namespace HospitalDb
