/*
 * Loads, checks and stores one exam entry. loadSubRecord fills the quantity, format and film
 * fields from the database, and check returns the first refusal as a message. save asks
 * changedParts which parts to write, then works through exam, supplies, quantity rule and film in
 * that order, because the code returned by the first step is used by the later ones. save does not
 * call check itself, so a caller has to do that beforehand.
 */
#include "ExamBuild.h"

#include "ActivityLog.h"
#include "Rows.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <limits>

namespace ExamBuild {

const QString AuditActivity = QStringLiteral("SAVE/ADD/EDIT EXAM");

SectionTable sectionTable(const QString &sectionWord)
{
    if (sectionWord == QLatin1String("XRAY"))
        return { QStringLiteral("BUILD_FILE.tbCoXRayExam"), QStringLiteral("XRayExamID") };
    if (sectionWord == QLatin1String("CTSCAN"))
        return { QStringLiteral("BUILD_FILE.tbCoCTExam"), QStringLiteral("CTExamID") };
    if (sectionWord == QLatin1String("ULTRA"))
        return { QStringLiteral("BUILD_FILE.tbCoUltraExam"), QStringLiteral("UltraExamID") };
    if (sectionWord == QLatin1String("NUCLEAR"))
        return { QStringLiteral("BUILD_FILE.tbCoNucExam"), QStringLiteral("NucExamID") };
    // Any word not matched above ends here, including an empty one. The final true makes
    // saveQuantityRule add the department to its WHERE clause.
    return { QStringLiteral("BUILD_FILE.tbCoOtherRevenue"), QStringLiteral("OtherRevenueID"), true };
}

Message check(const Entry &entry)
{
    if (entry.itemId.isEmpty())
        return { QStringLiteral("Please select an exam first."), Ui::Information };
    // The maximum quantity is sent whether or not the quantity is open, and charging reads it as
    // a count a 16-bit quantity can reach.
    constexpr int most = std::numeric_limits<qint16>::max();
    // Two tests give two messages: "2.5" is numeric and passes this one, then is refused by the
    // next for not being whole. The upper limit there is 32767.
    if (!Vb::IsNumeric(entry.maxQuantity))
        return { QStringLiteral("Maximum Quantity should be of type NUMERIC."),
            Ui::Information | Ui::Exclamation };
    if (!Vb::ReadWholeNumber(entry.maxQuantity, 0, most))
        return { QStringLiteral("Maximum Quantity should be a whole number from 0 to %1.").arg(most),
            Ui::Information | Ui::Exclamation };
    // A rate is blank or an amount the price list can keep; a negative one would charge the
    // patient a credit.
    for (int i = 0; i < entry.rates.size(); ++i) {
        const QString &rate = entry.rates.at(i);
        // Turns the position into the letter shown on the box: index 0 is A and index 2 is C. The
        // same index goes into the message, so the caller knows which box was refused.
        const QChar letter(char16_t(u'A' + i));
        if (rate.trimmed().isEmpty())
            continue;
        // Runs before the sign test so that Val only judges text already accepted as an amount.
        if (const QString bad = Vb::AmountRefusal(rate); !bad.isEmpty())
            return { QStringLiteral("Rate %1: %2").arg(letter, bad), Ui::Exclamation, i };
        if (Vb::Val(rate) < 0)
            return { QStringLiteral("Rate %1 cannot be negative.").arg(letter), Ui::Exclamation, i };
    }
    return {};
}

QStringList saveArguments(const QString &revenueId, const Entry &e)
{
    const QStringList &r = e.rates;
    // The order is the procedure's parameter order: the first five rates come before the status,
    // the last four after the film code. value() yields an empty string for a missing index, so a
    // short rate list still produces every argument.
    return { revenueId, e.itemId, e.name, e.sectionId, r.value(0), r.value(1), r.value(2), r.value(3),
        r.value(4), e.active ? QStringLiteral("A") : QStringLiteral("I"), ExamRates::letter(e.buildType),
        e.formatId, e.filmCode.trimmed(), r.value(5), r.value(6), r.value(7), r.value(8) };
}

void loadSubRecord(
    const SqlConnection &c, const Department &d, bool films, bool filmsFromStockCards, Entry &entry)
{
    const Rows sub = c.callProc(
        QStringLiteral("Radiology..spRadio_SearchExamSub"), { d.sectionWord, d.revenueId, entry.itemId });
    // These resets come before the early return, so an entry reused from another exam does not
    // keep that exam's quantity rules. The format and film fields are not reset and keep their
    // contents when there is no sub-record.
    entry.openQuantity = false;
    entry.maxQuantity = QStringLiteral("1");
    entry.isSupply = false;
    if (sub.isEmpty())
        return;
    entry.openQuantity = sub.text(0, u"OpenQuantity") == QLatin1String("1");
    // The stored maximum is taken only for an open quantity; otherwise the "1" set above stays,
    // whatever the row holds.
    if (entry.openQuantity)
        entry.maxQuantity = sub.text(0, u"MaxQuantity");
    entry.isSupply = sub.text(0, u"isSupply") == QLatin1String("1");
    entry.formatId = sub.text(0, u"FORMTYPE");
    entry.formatName = sub.text(0, u"FormDescription");
    if (films) {
        entry.filmCode = sub.text(0, u"FilmCode");
        if (!filmsFromStockCards)
            entry.filmName = sub.text(0, u"FilmDesc");
    }
}

namespace {

// The quantity rules go straight into the section's exam table.
void saveQuantityRule(const SqlConnection &c, const Department &d, const Entry &entry, const QString &itemId)
{
    const SectionTable t = sectionTable(d.sectionWord);
    QString where = t.key + QStringLiteral(" = ?");
    // The binds follow the placeholders: three SET values, then the item code. The department must
    // be appended last because its condition is added at the end of the WHERE text.
    QVariantList binds { entry.openQuantity ? QStringLiteral("1") : QStringLiteral("0"), entry.maxQuantity,
        entry.isSupply ? QStringLiteral("1") : QStringLiteral("0"), itemId };
    if (t.shared) {
        where += QStringLiteral(" AND OtherSectionID = ?");
        binds.append(d.revenueId);
    }
    c.execute(QStringLiteral("UPDATE %1 SET OpenQuantity = ?, MaxQty = ?, isSupply = ? WHERE %2")
                  .arg(t.table, where),
        binds);
}

} // namespace

Parts changedParts(const Entry &e, const Entry &loaded)
{
    // An empty Parts has every flag true, so a new exam, or one with no matching loaded state, is
    // written in full.
    if (loaded.itemId.isEmpty() || loaded.itemId == QLatin1String("NEW") || loaded.itemId != e.itemId)
        return {};
    const Entry &l = loaded;
    // The four values fill Parts by position: item, supplies, quantity rule, film. Comparison is
    // on the text as typed, so a rate changed from "5" to "5.0" counts as a change. Display names
    // such as sectionName and filmName are left out because save does not write them.
    return { e.name != l.name || e.sectionId != l.sectionId || e.active != l.active
            || e.buildType != l.buildType || e.rates != l.rates || e.formatId != l.formatId,
        e.supplies != l.supplies,
        e.openQuantity != l.openQuantity || e.maxQuantity != l.maxQuantity || e.isSupply != l.isSupply,
        e.filmCode != l.filmCode || e.revenueCode != l.revenueCode || e.inventoryCode != l.inventoryCode
            || e.locationId != l.locationId };
}

QString save(const SqlConnection &c, const Department &d, const Entry &entry, const QString &actingEmployee,
    const Entry &loaded)
{
    const Parts changed = changedParts(entry, loaded);
    QString itemId = entry.itemId;
    c.serialised([&] {
        if (changed.item) {
            // For a new exam the procedure hands back the assigned code, which replaces "NEW" for
            // the steps below. An empty answer keeps the entry's own code.
            const QString saved = c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveExamBuild"),
                                       saveArguments(d.revenueId, entry))
                                      .first(u"ItemID");
            if (!saved.isEmpty())
                itemId = saved;
        }
        if (changed.supplies)
            SupplyBuild::save(c, d.revenueId, itemId, entry.supplies);
        if (changed.quantityRule)
            saveQuantityRule(c, d, entry, itemId);
        if (changed.film)
            c.callProc(QStringLiteral("Radiology..Radiology_BuildInvDefaultFilm"),
                { QStringLiteral("2"), entry.filmCode, itemId, d.revenueId, entry.revenueCode,
                    entry.inventoryCode, entry.locationId });
        ActivityLog::LogUserUpdate(actingEmployee, d.sectionWord, AuditActivity);
    });
    return itemId;
}

} // namespace ExamBuild
