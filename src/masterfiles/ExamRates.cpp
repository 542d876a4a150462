/*
 * Maps a build type to its price-list columns and turns one stored row into nine box texts. load
 * reads the columns of all four families in one query, then uses columns to pick those for the
 * requested type and boxText to format each. A stage variable records how far it got, so a caught
 * RadError becomes a message naming the step that failed.
 */
#include "ExamRates.h"

#include "RadError.h"
#include "Rows.h"
#include "SqlConnection.h"

#include <QCoreApplication>

namespace ExamRates {
namespace {

QStringList lettered(const QString &prefix, int count)
{
    QStringList names;
    // Builds names by counting up from A: prefix "Rate" with count 9 gives RateA to RateI.
    for (int i = 0; i < count; ++i)
        names.append(prefix + QChar(char16_t(u'A' + i)));
    return names;
}

Stage readStage(int buildType)
{
    if (buildType == Exam)
        return Rates;
    if (buildType == HMO)
        return HMORates;
    // Both reader fee types, and an unselected type, report under this one stage.
    return PFRates;
}

} // namespace

QString letter(int buildType)
{
    if (buildType < Exam || buildType > HMOReaderFee)
        return {};
    return QChar(char16_t(u'A' + buildType));
}

int fromClassification(const QString &classification)
{
    // "D" is what the save writes for the HMO reader fees, so it selects them again.
    static const QStringList letters { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
        QStringLiteral("D") };
    // The match is exact and case-sensitive, and the position is the enum value: "C" is at 2,
    // which is HMO.
    const qsizetype at = letters.indexOf(classification);
    return at < 0 ? NoBuildType : int(at);
}

QStringList columns(int buildType)
{
    switch (buildType) {
    case Exam:
        return lettered(QStringLiteral("Rate"), 9);
    case HMO:
        // These families have seven columns, so two empty names pad the list to nine. load indexes
        // it for every box and would run past the end without them.
        return lettered(QStringLiteral("HMORate"), 7) + QStringList { QString(), QString() };
    case HMOReaderFee:
        return lettered(QStringLiteral("HMOReaderFee"), 7) + QStringList { QString(), QString() };
    // Catches ReaderFee and also NoBuildType, so an unselected type shows the reader fees.
    default:
        return lettered(QStringLiteral("ReaderFee"), 7) + QStringList { QString(), QString() };
    }
}

QString message(Stage stage, const QString &description)
{
    // The words are indexed by the Stage value, so their order must follow the enum.
    static const char *const words[] = { "LIST", "rates", "HMORates", "PFRates" };
    const QString closing = stage == List ? QStringLiteral("\\DAV_TB_EXAMLISTING)")
                                          : QStringLiteral("\\DAV_TB_EXAMLISTING_FLD_RATES_A-I)");
    return QStringLiteral("There was a problem loading %1. (").arg(QLatin1String(words[stage])) + description
        + closing;
}

QString boxText(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("0");
    bool ok = false;
    const double amount = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw ConversionError(value.toString());
    // Up to 15 significant digits with trailing zeros dropped: "1500.50" becomes "1500.5".
    return QString::number(amount, 'g', 15);
}

Loaded load(const SqlConnection &c, const QString &revenueId, const QString &itemId, int buildType)
{
    Loaded loaded;
    loaded.boxes = QStringList(Boxes, QStringLiteral("0"));
    Stage stage = List;
    try {
        const QStringList all = lettered(QStringLiteral("Rate"), 9) + lettered(QStringLiteral("ReaderFee"), 7)
            + lettered(QStringLiteral("HMORate"), 7) + lettered(QStringLiteral("HMOReaderFee"), 7);
        const Rows row = c.query(
            QStringLiteral("SELECT %1 FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ? AND ItemID = ?")
                .arg(all.join(QStringLiteral(", "))),
            { revenueId, itemId });
        // Pending window events are handled here, so other handlers can run before the boxes are
        // filled.
        QCoreApplication::processEvents();
        if (!row.isEmpty()) {
            // From here on a failure concerns the values and no longer the query, so the message
            // names the rate family instead of "LIST".
            stage = readStage(buildType);
            const QStringList shown = columns(buildType);
            for (int box = 0; box < Boxes; ++box) {
                if (!shown.at(box).isEmpty())
                    loaded.boxes[box] = boxText(row.value(0, shown.at(box)));
            }
        }
    } catch (const RadError &e) {
        loaded.ok = false;
        loaded.error = message(stage, e.description());
    }
    return loaded;
}

} // namespace ExamRates
