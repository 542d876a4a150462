#pragma once

#include "Rows.h"

#include <QString>
#include <QStringList>
#include <optional>

class SqlConnection;

// A section (a row of the department's revenues) as the sections window edits it, in the
// order the save procedure takes its fields.
struct SectionEntry
{
    QString typeId;
    QString description;
    QString revenueId;
    QString form;
    QString deptCode;
    QString sectionName;
    QString suffix;
    bool active = true;
    bool common = false;
    QString locationId;

    // The save procedure's ten arguments: revenue id, form and suffix upper-cased, the two
    // flags as "1" or "0", description and section name with apostrophes stored as
    // back-quotes, the rest as typed.
    QStringList saveArguments() const;
};

// The rules of the sections window, without the window.
namespace SectionList {

// The columns of the list procedure (1-based, as the window's grid counts them).
enum Column {
    TypeId = 0,
    Description,
    Form,
    RevenueId,
    DeptCode,
    SectionName,
    Unused,
    Suffix,
    Active,
    Common,
    LocationId
};

Rows list(const SqlConnection &c);
// One more than the largest type id, counted as numbers ("10" after "9"); "1" for none.
QString nextTypeId(const SqlConnection &c);
// The live revenue items whose name holds the text or whose code starts with it; apostrophes
// are searched as back-quotes, as the stored names keep them.
Rows searchRevenueCodes(const SqlConnection &c, const QString &text);
SectionEntry fromRow(const Rows &rows, int row);

struct Refusal
{
    QString message;
    QString field; // the box that takes the focus; empty: the focus stays
};
inline const QString RequiredMessage
    = QStringLiteral("Fields: Description, Revenue ID, Form, and Suffix are required to save data.");

// Why the entry cannot be saved, or nothing. A new entry, and a listed one whose revenue id
// was changed, may not take a revenue id another listed section has (`listedRevenueId` is the
// revenue id the listed entry had when picked from the list).
std::optional<Refusal> check(
    const SectionEntry &entry, bool isNew, const QString &listedRevenueId, const Rows &listRows);

// Writes the section and its audit row in one transaction.
void save(
    const SqlConnection &c, const SectionEntry &entry, const QString &actor, const QString &sectionWord);

} // namespace SectionList
