/*
 * Loads two sets of reference data for the sections: the film sizes each one uses and its written
 * procedures. Film sizes are listed here by RevenueID and take their Gtype from the section's
 * stored row, so the sections must be in the database first. The procedures are the same three
 * texts, repeated for every section under codes of its own.
 */
#include "DemoFilmsSop.h"

#include "Sections.h"
#include "SqlConnection.h"

namespace HospitalDb {

void loadFilmsAndSopDemo(const SqlConnection &c)
{
    // Film sizes by section; the position keeps each size in the same row of the films dialog.
    const QList<std::pair<QString, QStringList>> films {
        { QStringLiteral("XR"),
            { QStringLiteral("8 x 10"), QStringLiteral("10 x 12"), QStringLiteral("11 x 14"),
                QStringLiteral("14 x 14"), QStringLiteral("14 x 17"), QStringLiteral("Dental"),
                QStringLiteral("Occlusal"), QStringLiteral("Cassette 35 x 43") } },
        { QStringLiteral("CT"), { QStringLiteral("14 x 17 laser"), QStringLiteral("CD copy") } },
        { QStringLiteral("MR"), { QStringLiteral("14 x 17 laser"), QStringLiteral("CD copy") } },
        { QStringLiteral("MM"), { QStringLiteral("18 x 24 mammo"), QStringLiteral("24 x 30 mammo") } },
        { QStringLiteral("US"), { QStringLiteral("Thermal print"), QStringLiteral("CD copy") } },
        { QStringLiteral("OB"), { QStringLiteral("Thermal print") } },
        { QStringLiteral("NU"), { QStringLiteral("Colour print") } },
    };
    // A section that is not in the list gets no film sizes.
    for (const auto &[revenue, names] : films) {
        // INSERT with SELECT copies the Gtype that loadSections gave the section; if the section
        // has no row, nothing is inserted. Code and Position both come from the place in the list,
        // counted from 1: "10 x 12" of XR gets code "2", position 2 and the description "10 X 12".
        // The RevenueID is bound twice, once as a value and once for the WHERE.
        for (int i = 0; i < names.size(); ++i)
            c.execute(
                QStringLiteral("INSERT INTO RADIOLOGY.tbBuildFilms (GType, Code, Description, Active, Used, "
                               "revenue, Position) SELECT Gtype, ?, ?, '1', ?, ?, ? "
                               "FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
                { QString::number(i + 1), names.at(i).toUpper(), QStringLiteral("1"), revenue, i + 1,
                    revenue });
    }

    // One procedure text, independent of the section; the suffix becomes the end of both its code
    // and its QP number.
    struct Sop
    {
        const char *suffix;
        const char *title;
        const char *text;
    };
    const Sop sops[] = {
        { "01", "Patient identification before the examination",
            "1. Ask the patient to state the full name and birth date.\n2. Compare both with the request "
            "form and "
            "the charge slip.\n3. Check the examination requested against the physician's order.\n4. Do not "
            "proceed while any of them differs; call the requesting unit." },
        { "02", "Pregnancy screening of female patients",
            "1. Ask every female patient of child-bearing age for the date of the last menstrual period.\n2. "
            "Record the answer on the request form.\n3. When pregnancy is possible, inform the radiologist "
            "before "
            "the exposure." },
        { "03", "Contrast media administration",
            "1. Check the creatinine result and the allergy history.\n2. Keep the emergency cart ready in "
            "the "
            "room.\n3. Observe the patient for thirty minutes after the injection.\n4. Record the medium, "
            "dose "
            "and lot number on the request." },
    };
    // Makes sections times three rows. The RevenueID within the code keeps the repeated texts
    // apart: suffix 01 in XR gives "XR-SOP-01" and "QP-RAD-XR-01".
    for (const Section &s : sections()) {
        for (const Sop &sop : sops)
            c.execute(
                QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSOP (SOPCode, RevenueID, SOPTitle, QPNumber, "
                               "SOPDescription, Department) VALUES (?, ?, ?, ?, ?, ?)"),
                { s.revenueId + QStringLiteral("-SOP-") + QLatin1String(sop.suffix), s.revenueId,
                    QLatin1String(sop.title),
                    QStringLiteral("QP-RAD-%1-%2").arg(s.revenueId, QLatin1String(sop.suffix)),
                    QLatin1String(sop.text), s.sectionName });
    }
}

} // namespace HospitalDb
