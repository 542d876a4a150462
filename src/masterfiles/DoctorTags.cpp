/*
 * Reads and updates the role flags and linked user of an existing doctor row. Flags are booleans
 * in memory and "Y" or "N" in the table, converted on the way in and out.
 */
#include "DoctorTags.h"

#include "SqlConnection.h"

namespace {
QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}
} // namespace

std::optional<DoctorTags> DoctorTags::read(const SqlConnection &c, const QString &doctorId)
{
    const Rows rows = c.query(
        QStringLiteral("SELECT userid, Radiologist, Resident FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"),
        { doctorId });
    if (rows.isEmpty())
        return std::nullopt;
    // Only an exact "Y" counts as set. A lower-case "y" or a blank reads as false, and saving that
    // value back stores "N".
    return DoctorTags { rows.first(u"userid"), rows.first(u"Radiologist") == QLatin1String("Y"),
        rows.first(u"Resident") == QLatin1String("Y") };
}

bool DoctorTags::save(
    const SqlConnection &c, const QString &doctorId, const QString &actor, const QString &sectionWord) const
{
    bool found = false;
    c.serialised([&] {
        // The number of updated rows tells whether the doctor exists, so no separate lookup is
        // needed before the audit call.
        found = c.execute(QStringLiteral("UPDATE BUILD_FILE.tbCoDoctor SET Radiologist = ?, userid = ?, "
                                         "Resident = ? WHERE DoctorID = ?"),
                    { yesNo(radiologist), userId, yesNo(resident), doctorId })
            > 0;
        if (found) {
            c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
                { actor, sectionWord, QStringLiteral("TAG DOCTOR ") + doctorId.trimmed() });
        }
    });
    return found;
}
