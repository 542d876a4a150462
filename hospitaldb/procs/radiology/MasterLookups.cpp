#include "MasterSearch.h"
#include "Procedures.h"

#include "LookupQueries.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

// The doctor, technologist and revenue-code searches of the entry windows. Each takes a mode:
// an exact look-up (rows that count as found when there is exactly one), a count of the matches
// (column RecCount) or the pick list (display text first, code second).
namespace HospitalDb::Procs {
namespace {

const QString DoctorName = fullName(QString());

MasterList doctors(const QString &flag)
{
    return { QStringLiteral("BUILD_FILE.tbCoDoctor"), QStringLiteral("DoctorID"), QStringLiteral("LastName"),
        DoctorName + QStringLiteral(" AS Name, DoctorID, LastName, FirstName, MiddleName"),
        QStringLiteral("Name, DoctorID, LastName, FirstName, MiddleName"),
        QStringLiteral("%1 = 'Y'").arg(flag) };
}

enum class Kind { Exact, Count, List };

Rows doctorSearch(const SqlConnection &c, const MasterList &list, Kind kind, const QString &text)
{
    switch (kind) {
    case Kind::Exact:
        return exactRows(c, list, text);
    case Kind::Count:
        return matchingCount(c, list, text);
    case Kind::List:
        break;
    }
    return matchingRows(c, list, text, QStringLiteral("Name, DoctorID"));
}

Kind modeKind(const QString &mode, const QString &exact, const QString &count, const QString &list)
{
    if (mode == exact)
        return Kind::Exact;
    if (mode == count)
        return Kind::Count;
    if (mode == list)
        return Kind::List;
    throw DbError(QStringLiteral("Unknown search mode %1").arg(mode));
}

// Modes 0, 1, 2 and 3 (the radiologist list of the request master list) search radiologists;
// 4, 5 and 6 resident doctors.
Rows searchRadiologists(const SqlConnection &c, const QStringList &args)
{
    const QString mode = key(args.at(0)).trimmed();
    if (mode == QLatin1String("3"))
        return doctorSearch(c, doctors(QStringLiteral("Radiologist")), Kind::List, args.at(1));
    if (QStringList { QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6") }.contains(mode))
        return doctorSearch(c, doctors(QStringLiteral("Resident")),
            modeKind(mode, QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("5")), args.at(1));
    return doctorSearch(c, doctors(QStringLiteral("Radiologist")),
        modeKind(mode, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")), args.at(1));
}

Rows searchResidents(const SqlConnection &c, const QStringList &args)
{
    return doctorSearch(c, doctors(QStringLiteral("Resident")),
        modeKind(key(args.at(0)).trimmed(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")),
        args.at(1));
}

Rows searchSonologists(const SqlConnection &c, const QStringList &args)
{
    return doctorSearch(c, doctors(QStringLiteral("Sonologist")),
        modeKind(key(args.at(0)).trimmed(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")),
        args.at(1));
}

Rows selectRadTech(const SqlConnection &c, const QStringList &args)
{
    const MasterList techs { QStringLiteral("BUILD_FILE.tbCoRadTech"), QStringLiteral("RadTechID"),
        QStringLiteral("LastName"),
        QStringLiteral("RadTechID AS Code, ") + DoctorName + QStringLiteral(" AS Name"),
        QStringLiteral("Code, Name"), QStringLiteral("COALESCE(Status, 'A') <> 'I'") };
    return matchingRows(c, techs, args.at(0), QStringLiteral("Name, Code"));
}

const QString RevenueColumns = QStringLiteral(
    "RevenueID, ItemName AS Revenue, WithItems, AccountCode, GroupCode, SearchInventory, LocationID, "
    "CashCommunication, InvCode");

// The charge departments a line of a radiology department may name: every revenue code that
// is not a radiology section of its own.
MasterList revenueCodes(const QString &columns, const QString &shown)
{
    return { QStringLiteral("BUILD_FILE.tbCoRevenueCode"), QStringLiteral("RevenueID"),
        QStringLiteral("ItemName"), columns, shown, QStringLiteral("COALESCE(RecordStatus, 'A') <> 'I'") };
}

// Arguments: the current department, the mode, the text (and the employee code in the
// all-sections form, which lists the same codes).
Rows searchRevenueCodes(const SqlConnection &c, const QStringList &args)
{
    const Kind kind
        = modeKind(key(args.at(1)).trimmed(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"));
    const QString text = args.at(2);
    switch (kind) {
    case Kind::Exact:
        return exactRows(c, revenueCodes(RevenueColumns, {}), text);
    case Kind::Count:
        return matchingCount(c, revenueCodes(RevenueColumns, {}), text);
    case Kind::List:
        break;
    }
    return matchingRows(c,
        revenueCodes(QStringLiteral("ItemName AS Revenue, RevenueID"), QStringLiteral("Revenue, RevenueID")),
        text, QStringLiteral("Revenue, RevenueID"));
}

// The revenue code by its code alone, for the cash windows.
Rows cashRevenueCode(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT ") + RevenueColumns
            + QStringLiteral(" FROM BUILD_FILE.tbCoRevenueCode WHERE RevenueID = ?"),
        { key(args.at(2)).trimmed() });
}

} // namespace

PROCEDURE_GROUP(radiology, MasterLookups)
{
    add(QStringLiteral("radiology..spRadio_SearchRadiologists"), 2, searchRadiologists,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("radiology..spRadio_SearchResidentDoctor"), 2, searchResidents,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("radiology..spRadio_SearchSonologists"), 2, searchSonologists,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_SelectRadTech"), 1, selectRadTech, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("radiology..spRadio_SearchRevenueCodes"), 3, searchRevenueCodes,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("radiology..spRadio_SearchRevenueCodes_AllSecs"), 4, searchRevenueCodes,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("radiology..spCash_SearchRevenueCodes"), 3, cashRevenueCode,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
