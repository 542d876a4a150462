/*
 * Completes the department data on top of rows that other loaders have made. Each section gets a
 * description and a default radiologist, then report formats and turn-around targets are added for
 * a few exams. The updates change only rows already present, so the sections and the exam listing
 * must be loaded first.
 */
#include "DemoDepartmentFiles.h"

#include "Sections.h"
#include "SqlConnection.h"

namespace HospitalDb {

void loadDepartmentFileDemo(const SqlConnection &c)
{
    for (const Section &s : sections()) {
        // Matches the rows loadSections inserted; an UPDATE that finds no row changes nothing.
        c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRevenues SET Description = ?, Common = '0' "
                                 "WHERE RevenueID = ?"),
            { s.sectionName, s.revenueId });
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadDefaultRadiologist (RevenueID, Code, LastName, "
                                 "FirstName, MiddleName) VALUES (?, 'D0202', 'AQUINO', 'RAMON', 'LIM')"),
            { s.revenueId });
    }

    // Code, name, department, active; the exam given the format.
    const char *const formats[][5] = {
        { "XRSTD", "STANDARD RADIOGRAPH REPORT", "XR", "1", "XR-ABD-UPR" },
        { "XRSKL", "SKELETAL SURVEY", "XR", "0", nullptr },
        { "USOBS", "OBSTETRIC ULTRASOUND REPORT", "US", "1", nullptr },
        { "USKUB", "KIDNEY ULTRASOUND REPORT", "US", "1", "US-KUB" },
    };
    // Each format is inserted first; the ones with an exam are then tied to it.
    for (const auto &f : formats) {
        c.execute(QStringLiteral(
                      "INSERT INTO RADIOLOGY.tbRadioFormFormats (FormType, FormDescription, DepartmentID, "
                      "Active) VALUES (?, ?, ?, ?)"),
            { QLatin1String(f[0]), QLatin1String(f[1]), QLatin1String(f[2]), QLatin1String(f[3]) });
        // A null fifth entry means no exam takes the format, as with XRSKL and USOBS. USKUB is set
        // on US-KUB in department US.
        if (f[4])
            c.execute(
                QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET FORMTYPE = ? WHERE RevenueID = ? "
                               "AND ItemID = ?"),
                { QLatin1String(f[0]), QLatin1String(f[2]), QLatin1String(f[4]) });
    }

    // Department, exam, complicated hours and minutes, uncomplicated hours and minutes.
    const char *const targets[][6] = {
        { "XR", "XR-ABD-UPR", "4", "0", "1", "30" },
        { "CT", "CT-CHEST-CO", "24", "0", "6", "0" },
        { "US", "US-KUB", "8", "0", "2", "0" },
    };
    // The array order follows the column order, so XR-ABD-UPR gets InHours 4, InMinutes 0,
    // OutHours 1 and OutMinutes 30.
    for (const auto &t : targets)
        c.execute(QStringLiteral(
                      "INSERT INTO RADIOLOGY.tbBuildTAT (revenueid, itemid, InHours, InMinutes, "
                      "OutHours, OutMinutes, Active, UpdatedBy) VALUES (?, ?, ?, ?, ?, ?, '1', 'ADMIN01')"),
            { QLatin1String(t[0]), QLatin1String(t[1]), QLatin1String(t[2]), QLatin1String(t[3]),
                QLatin1String(t[4]), QLatin1String(t[5]) });
}

} // namespace HospitalDb
