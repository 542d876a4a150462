#pragma once

#include <QString>
#include <optional>

class SqlConnection;

// The default radiologist of a department (its row of RADIOLOGY.tbRadDefaultRadiologist).
struct DefaultRadiologist
{
    QString code;
    QString lastName;
    QString firstName;
    QString middleName;

    // The department's row; nothing when it has none.
    static std::optional<DefaultRadiologist> read(const SqlConnection &c, const QString &revenueId);
    // Stores the row (adding it for a department that has none) and the audit row, in one
    // transaction.
    void save(const SqlConnection &c, const QString &revenueId, const QString &actor,
        const QString &sectionWord) const;
};
