#pragma once

#include <QString>
#include <optional>

class SqlConnection;

// A doctor's tags in the doctor master: radiologist, resident, and the employee code of the
// system user who is the doctor.
struct DoctorTags
{
    QString userId;
    bool radiologist = false; // stored exactly "Y"
    bool resident = false;

    // The doctor's tags; nothing when no doctor has the code.
    static std::optional<DoctorTags> read(const SqlConnection &c, const QString &doctorId);
    // Writes the tags and the audit row in one transaction; false, writing nothing, when no
    // doctor has the code.
    bool save(const SqlConnection &c, const QString &doctorId, const QString &actor,
        const QString &sectionWord) const;
};
