/*
 * Ties the numbered arguments of the settings save to the columns of the settings row. A single
 * positional list is the source for both directions: columnAt() looks one position up in it, and
 * columns() is derived from it by dropping the positions without a column and adding one more at
 * the end. A change to the list therefore changes what is written and what is read together.
 */
#include "SetupRow.h"

namespace SetupRow {
namespace {
// Index 0 is argument position 1.
const QStringList &byPosition()
{
    // The place in the list is the meaning: an empty entry holds the place of an argument that has
    // no column, and removing it would shift every later name by one. CashBasis stands at index 2
    // and so belongs to argument 3; AllowPrepaidRequest at index 81 belongs to argument 82.
    static const QStringList names { {}, {}, QStringLiteral("CashBasis"), {}, {}, QStringLiteral("Markup"),
        QStringLiteral("PMarkUp"), QStringLiteral("Operator"), QStringLiteral("Pacs"),
        QStringLiteral("company"), QStringLiteral("CompanyMarkup"), QStringLiteral("FileNoSetup"),
        QStringLiteral("FileNumber"), QStringLiteral("FileNoPrefix"), QStringLiteral("Bonzi"),
        QStringLiteral("Merlin"), QStringLiteral("Dictation"), QStringLiteral("HighestMarkUpLimit"),
        QStringLiteral("HMarkUpLimitOperator"), QStringLiteral("BeyondRegHrsMarkUp"),
        QStringLiteral("BeyondRegHrsMarkUpOperator"), QStringLiteral("BeyondRegHrsFrom"),
        QStringLiteral("BeyondRegHrsTo"), QStringLiteral("MarkUpOperator"), QStringLiteral("ERPatientMarkUp"),
        QStringLiteral("ERPatientOperator"), QStringLiteral("HolidayMarkUp"),
        QStringLiteral("HolidayOperator"), QStringLiteral("ResultUpdateOnlyByRadiologist"),
        QStringLiteral("VerifyByFingerPrint"), QStringLiteral("ResultDLL"), QStringLiteral("ResultFormatted"),
        QStringLiteral("ExStat"), QStringLiteral("ExPortable"), QStringLiteral("ExBeyond"),
        QStringLiteral("ExER"), QStringLiteral("ExHoliday"), QStringLiteral("Signature"),
        QStringLiteral("ImagingReason"), QStringLiteral("AddNurseRequests"), QStringLiteral("CompanyRates"),
        QStringLiteral("OPDRequestForm"), QStringLiteral("CashRequestForm"), QStringLiteral("AdmRequestForm"),
        QStringLiteral("UnifiedSections"), QStringLiteral("AutoPrintForms"), QStringLiteral("MultipleFormat"),
        QStringLiteral("SelectFormat"), QStringLiteral("Film"), QStringLiteral("FilmStockCard"),
        QStringLiteral("ParvisaIn"), QStringLiteral("ParvisaOut"), QStringLiteral("ParvisaCash"),
        QStringLiteral("ERIn"), QStringLiteral("EROut"), QStringLiteral("ERCash"),
        QStringLiteral("OutsideDoctors"), QStringLiteral("SupplyNoPrice"), QStringLiteral("HMOFileNum"),
        QStringLiteral("CashFileNum"), QStringLiteral("ColorScheme"), QStringLiteral("WalkIn"),
        QStringLiteral("ParvisaFileNum"), QStringLiteral("ClientForm"), QStringLiteral("LoginID"),
        QStringLiteral("ResultEdit"), QStringLiteral("BGImage"), QStringLiteral("ItemPF"),
        QStringLiteral("ItemReader"), QStringLiteral("ZeroSupply"), QStringLiteral("ReasonEdit"),
        QStringLiteral("VerifyByPassword"), QStringLiteral("EditResultSameUser"),
        QStringLiteral("DraftBySameUser"), QStringLiteral("cancelRequestby"),
        QStringLiteral("CancelRequestByStatus"), QStringLiteral("EvaluCashBaseWalkIn"),
        QStringLiteral("EvaluCashBaseOPD"), QStringLiteral("EvaluCashBaseIPD"),
        QStringLiteral("PACSProvider"), QStringLiteral("AllowOPDRequest"),
        QStringLiteral("AllowPrepaidRequest") };
    // Catches, in debug builds, a name added or removed without ArgumentCount following it;
    // columnAt() relies on the two being equal for its bounds.
    Q_ASSERT(names.size() == ArgumentCount);
    return names;
}

// The named positions in argument order. With 82 positions of which 4 are empty, it has 78 names.
const QStringList &writtenColumns()
{
    static const QStringList list = [] {
        QStringList l;
        for (const QString &name : byPosition()) {
            if (!name.isEmpty())
                l.append(name);
        }
        return l;
    }();
    return list;
}

} // namespace

QString columnAt(int position)
{
    // Position 3 reads index 2 and gives CashBasis. Position 4 gives an empty name, and so do 0
    // and 83, which the range check keeps away from at(): the caller can't tell a position without
    // a column from one out of range.
    return position >= 1 && position <= ArgumentCount ? byPosition().at(position - 1) : QString();
}

const QStringList &columns()
{
    // ChargeSlipSetup has no argument position, so it is read but columnAt() never returns it. It
    // makes 79 columns.
    static const QStringList list = writtenColumns() + QStringList { QStringLiteral("ChargeSlipSetup") };
    return list;
}

} // namespace SetupRow
