/*
 * Reads and saves the turnaround targets of one exam in one department. The hours and minutes stay
 * text throughout, without a range check here.
 */
#include "TatTargets.h"

#include "SqlConnection.h"

// An empty result means the exam has no row, which differs from a row whose targets are blank.
std::optional<TatTargets> TatTargets::read(
    const SqlConnection &c, const QString &examCode, const QString &revenueId)
{
    const Rows rows = c.query(QStringLiteral("SELECT InHours, InMinutes, OutHours, OutMinutes, Active "
                                             "FROM RADIOLOGY.tbBuildTAT WHERE itemid = ? AND revenueid = ?"),
        { examCode, revenueId });
    if (rows.isEmpty())
        return std::nullopt;
    return TatTargets { rows.first(u"InHours"), rows.first(u"InMinutes"), rows.first(u"OutHours"),
        rows.first(u"OutMinutes"), rows.first(u"Active") == QLatin1String("1") };
}

void TatTargets::save(const SqlConnection &c, const QString &revenueId, const QString &examCode,
    const QString &actor, const QString &sectionWord) const
{
    // Both calls share one serialised block, keeping the log entry together with the save it
    // records.
    c.serialised([&] {
        c.callProc(QStringLiteral("Radiology..Radio_Save_TAT"),
            { revenueId, examCode, inHours, inMinutes, outHours, outMinutes,
                active ? QStringLiteral("1") : QStringLiteral("0"), actor });
        c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            { actor, sectionWord, QStringLiteral("SAVE TURN AROUND TIME ") + examCode.trimmed() });
    });
}
