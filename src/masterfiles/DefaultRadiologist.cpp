/*
 * Keeps one radiologist row per department, found by RevenueID. A read turns an empty result into
 * an empty optional, so a caller can tell a missing row from one with blank names. A save issues
 * the row and its audit entry inside one serialised block, so both belong to the same unit of
 * work.
 */
#include "DefaultRadiologist.h"

#include "SqlConnection.h"

std::optional<DefaultRadiologist> DefaultRadiologist::read(const SqlConnection &c, const QString &revenueId)
{
    const Rows rows = c.query(QStringLiteral("SELECT Code, LastName, FirstName, MiddleName "
                                             "FROM RADIOLOGY.tbRadDefaultRadiologist WHERE RevenueID = ?"),
        { revenueId });
    if (rows.isEmpty())
        return std::nullopt;
    return DefaultRadiologist { rows.first(u"Code"), rows.first(u"LastName"), rows.first(u"FirstName"),
        rows.first(u"MiddleName") };
}

void DefaultRadiologist::save(
    const SqlConnection &c, const QString &revenueId, const QString &actor, const QString &sectionWord) const
{
    c.serialised([&] {
        // The conflict clause relies on RevenueID being unique in the table: a second save for a
        // department replaces the four values.
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadDefaultRadiologist (RevenueID, Code, LastName, "
                           "FirstName, MiddleName) VALUES (?, ?, ?, ?, ?) ON CONFLICT (RevenueID) DO UPDATE "
                           "SET Code = excluded.Code, LastName = excluded.LastName, "
                           "FirstName = excluded.FirstName, MiddleName = excluded.MiddleName"),
            { revenueId, code, lastName, firstName, middleName });
        c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            { actor, sectionWord, QStringLiteral("SAVE DEFAULT RADIOLOGIST") });
    });
}
