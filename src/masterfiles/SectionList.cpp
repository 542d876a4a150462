/*
 * Lists, checks and saves the radiology sections. fromRow turns a row of the list into a
 * SectionEntry, check compares an edited entry with the same list rows, and save sends it to the
 * procedure in the order saveArguments gives. check does not query the database, so its duplicate
 * test is only as fresh as the rows passed in.
 */
#include "SectionList.h"

#include "SqlConnection.h"
#include "SqlText.h"
#include "Vb.h"

namespace {
QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

QStringList SectionEntry::saveArguments() const
{
    // The order is the procedure's parameter order. Revenue id, form and suffix are stored in
    // upper case, which is why check ignores case when it compares revenue ids.
    return { typeId, Vb::ToBackQuote(description), revenueId.toUpper(), form.toUpper(), deptCode,
        Vb::ToBackQuote(sectionName), suffix.toUpper(), flag(active), flag(common), locationId };
}

namespace SectionList {

Rows list(const SqlConnection &c)
{
    return c.callProc(QStringLiteral("Radiology..Radiology_GetRevenues"));
}

QString nextTypeId(const SqlConnection &c)
{
    // The ids are compared as numbers in code because as text "9" would sort after "10". Entries
    // that are not numbers are skipped: "9", "10" and "X" give "11", and an empty table gives "1".
    const Rows rows = c.query(QStringLiteral("SELECT Gtype FROM RADIOLOGY.tbRadiologyRevenues"));
    qlonglong largest = 0;
    for (int i = 0; i < rows.count(); ++i) {
        bool ok = false;
        const qlonglong value = rows.text(i, 0).trimmed().toLongLong(&ok);
        if (ok && value > largest)
            largest = value;
    }
    return QString::number(largest + 1);
}

Rows searchRevenueCodes(const SqlConnection &c, const QString &text)
{
    // The typed text is converted first and the wildcards are added afterwards, so they stay
    // outside the escaping. The name may contain the text anywhere, while the code must start with
    // it.
    const QString stored = SqlText::likeLiteral(Vb::ToBackQuote(text));
    return c.query(QStringLiteral("SELECT RevenueID, ItemName, LocationID FROM BUILD_FILE.tbCoRevenueCode "
                                  "WHERE RecordStatus = 'A' AND (ItemName LIKE ? OR RevenueID LIKE ?) "
                                  "ORDER BY RevenueID"),
        { QLatin1Char('%') + stored + QLatin1Char('%'), stored + QLatin1Char('%') });
}

SectionEntry fromRow(const Rows &rows, int row)
{
    SectionEntry e;
    e.typeId = rows.text(row, TypeId);
    e.description = rows.text(row, Description);
    e.form = rows.text(row, Form);
    e.revenueId = rows.text(row, RevenueId);
    e.deptCode = rows.text(row, DeptCode);
    e.sectionName = rows.text(row, SectionName);
    e.suffix = rows.text(row, Suffix);
    e.active = rows.text(row, Active) == QLatin1String("1");
    e.common = rows.text(row, Common) == QLatin1String("1");
    e.locationId = rows.text(row, LocationId);
    return e;
}

std::optional<Refusal> check(
    const SectionEntry &entry, bool isNew, const QString &listedRevenueId, const Rows &listRows)
{
    // The order decides which empty box is reported first: description, revenue id, form, then
    // suffix. Each pair refers to the entry's own string, so the array must not outlive the entry.
    const std::pair<const QString &, const char *> required[] = { { entry.description, "txtDescription" },
        { entry.revenueId, "txtRevenueID" }, { entry.form, "txtForm" }, { entry.suffix, "txtSuffix" } };
    for (const auto &[value, box] : required) {
        if (value.trimmed().isEmpty())
            return Refusal { RequiredMessage, QLatin1String(box) };
    }
    const QString wanted = entry.revenueId.trimmed();
    // A listed section saved under its own revenue id changes itself; any other revenue id
    // must not be another section's, or the save would overwrite that one.
    if (!isNew && wanted.compare(listedRevenueId.trimmed(), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // Reached by a new section or one whose revenue id was changed. With "XR1" listed, typing
    // "xr1" is refused. The refusal names no box, unlike those for required fields.
    for (int i = 0; i < listRows.count(); ++i) {
        if (listRows.text(i, RevenueId).compare(wanted, Qt::CaseInsensitive) == 0)
            return Refusal { entry.revenueId + QStringLiteral(" is already added in the Revenue List."), {} };
    }
    return std::nullopt;
}

void save(const SqlConnection &c, const SectionEntry &entry, const QString &actor, const QString &sectionWord)
{
    c.serialised([&] {
        c.callProc(QStringLiteral("Radiology..Radiology_SaveRevenues"), entry.saveArguments());
        c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            { actor, sectionWord, QStringLiteral("SAVE SECTION ") + entry.revenueId.trimmed().toUpper() });
    });
}

} // namespace SectionList
