#include "Procedures.h"

#include "MasterSearch.h"
#include "SqlConnection.h"

// The sections a template can belong to: the departments of the radiology department, by code
// or by name.
namespace HospitalDb::Procs {
namespace {

const MasterList Sections { QStringLiteral("RADIOLOGY.tbRadiologyRevenues"), QStringLiteral("RevenueID"),
    QStringLiteral("SectionName"), QStringLiteral("COALESCE(SectionName, '') AS SectionName, RevenueID"),
    QStringLiteral("SectionName, RevenueID") };

// Mode '1': the sections the text names exactly; '2': how many match (RecCount); '0': the
// matching sections by name, for the pick list (name first, code second).
Rows searchSections(const SqlConnection &c, const QStringList &args)
{
    const QString mode = key(args.at(0)).trimmed();
    const QString text = args.at(1).trimmed();
    if (mode == QLatin1String("1"))
        return exactRows(c, Sections, text);
    if (mode == QLatin1String("2"))
        return matchingCount(c, Sections, text);
    return matchingRows(c, Sections, text, QStringLiteral("SectionName, RevenueID"));
}

} // namespace

PROCEDURE_GROUP(radiology, TemplateSections)
{
    add(QStringLiteral("RADIOLOGY..spRadio_SearchSections"), 2, searchSections,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
