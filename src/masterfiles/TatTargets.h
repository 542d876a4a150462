#pragma once

#include <QString>
#include <optional>

class SqlConnection;

// The turn-around-time targets of an exam of a department: hours and minutes within which its
// result should be available, for a complicated and an uncomplicated examination. The texts
// are kept as typed.
struct TatTargets
{
    QString inHours; // complicated
    QString inMinutes;
    QString outHours; // uncomplicated
    QString outMinutes;
    bool active = true;

    // The stored targets; nothing for an exam without any.
    static std::optional<TatTargets> read(
        const SqlConnection &c, const QString &examCode, const QString &revenueId);
    // Stores the targets and the audit row in one transaction.
    void save(const SqlConnection &c, const QString &revenueId, const QString &examCode, const QString &actor,
        const QString &sectionWord) const;
};
