#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"

// The interpretation, section and employee searches of the search service. Each takes a mode
// first: 'E' the record whose code is the text, 'C' the number of records the list offers
// (RecCount), anything else the list itself, name first and code second, of the records whose
// code is the text or whose name starts with it, in name order.
namespace HospitalDb::Procs {
namespace {

enum class Mode { Exact, Count, List };

Mode modeOf(const QString &argument)
{
    const QString m = key(argument).trimmed().toUpper();
    return m == QLatin1String("E") ? Mode::Exact : m == QLatin1String("C") ? Mode::Count : Mode::List;
}

// Runs one of the three forms over `from` (FROM ... WHERE with its own values in `binds`): `code`
// and `name` are the columns searched, `record` the columns of the exact form and `shown` the
// name the list shows.
Rows search(const SqlConnection &c, Mode mode, const QString &text, const QString &record,
    const QString &from, QVariantList binds, const QString &code, const QString &name, const QString &shown)
{
    if (mode == Mode::Exact) {
        binds << text;
        return c.query(QStringLiteral("SELECT %1 %2 AND %3 = ?").arg(record, from, code), binds);
    }
    // The code on its own and the name's start, each a search an index serves.
    QString matches = QStringLiteral("%1 AND %2 = ?").arg(from, code);
    QVariantList all = binds;
    all << text;
    const PrefixRange range = upperPrefixRange(text);
    if (range.isEmpty()) {
        matches += QStringLiteral(" UNION SELECT %1, %2 AS Name %3 AND %2 LIKE ?").arg(code, name, from);
        all << binds << SqlText::likeLiteral(text) + QLatin1Char('%');
    } else {
        matches += QStringLiteral(
            " UNION SELECT %1, %2 AS Name %3 AND UPPER(%2) >= ? AND UPPER(%2) < ? AND %2 LIKE ?")
                       .arg(code, name, from);
        all << binds << range.from << range.to << SqlText::likeLiteral(text) + QLatin1Char('%');
    }
    const QString list = QStringLiteral("SELECT %1, %2 AS Name %3").arg(code, name, matches);
    if (mode == Mode::Count)
        return c.query(QStringLiteral("SELECT COUNT(*) AS RecCount FROM (%1) found").arg(list), all);
    const Rows found = c.query(list + QStringLiteral(" ORDER BY 2, 1"), all);
    Rows rows({ shown, QStringLiteral("Code") });
    for (int i = 0; i < found.count(); ++i)
        rows.append({ found.value(i, 1), found.value(i, 0) });
    return rows;
}

// (mode, department, section, text): the department's interpretations; a section narrows them.
Rows interpretations(const SqlConnection &c, const QStringList &args)
{
    const QString section = key(args.at(2)).trimmed();
    QString from = QStringLiteral("FROM RADIOLOGY.tbRadInterpretations WHERE RevenueID = ?");
    QVariantList binds { key(args.at(1)).trimmed() };
    if (!section.isEmpty()) {
        from += QStringLiteral(" AND SectionID = ?");
        binds << section;
    }
    return search(c, modeOf(args.at(0)), key(args.at(3)).trimmed(),
        QStringLiteral("Code, Description, RevenueID, SectionID, ExamCode"), from, binds,
        QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Interpretation"));
}

// (mode, text): the sections a template or an exam list can belong to, the department's rows.
// Their codes are kept in capitals, so a code typed in small letters still names its section.
Rows sections(const SqlConnection &c, const QStringList &args)
{
    return search(c, modeOf(args.at(0)), key(args.at(1)).trimmed().toUpper(),
        QStringLiteral("RevenueID AS Code, COALESCE(SectionName, '') AS Description"),
        QStringLiteral("FROM RADIOLOGY.tbRadiologyRevenues WHERE 1 = 1"), {}, QStringLiteral("RevenueID"),
        QStringLiteral("SectionName"), QStringLiteral("Section"));
}

// (mode, text): the employees, by code or the start of the last name.
Rows employees(const SqlConnection &c, const QStringList &args)
{
    const Mode mode = modeOf(args.at(0));
    const QString text = key(args.at(1)).trimmed();
    if (mode == Mode::Exact)
        return c.query(QStringLiteral("SELECT EmployeeID AS Code, LastName, FirstName, MiddleName "
                                      "FROM PASSWORD.tbPasswordMain WHERE EmployeeID = ? "
                                      "ORDER BY OriginalDepartment LIMIT 1"),
            { text });
    const QString name = QStringLiteral("COALESCE(LastName, '') || ', ' || COALESCE(FirstName, '')");
    QString matches
        = QStringLiteral("SELECT EmployeeID, %1 AS Name FROM PASSWORD.tbPasswordMain WHERE EmployeeID = ? "
                         "UNION SELECT EmployeeID, %1 AS Name FROM PASSWORD.tbPasswordMain WHERE ")
              .arg(name);
    QVariantList binds { text };
    const PrefixRange range = upperPrefixRange(text);
    if (range.isEmpty()) {
        matches += QStringLiteral("LastName LIKE ?");
    } else {
        matches += QStringLiteral("UPPER(LastName) >= ? AND UPPER(LastName) < ? AND LastName LIKE ?");
        binds << range.from << range.to;
    }
    binds << SqlText::likeLiteral(text) + QLatin1Char('%');
    if (mode == Mode::Count)
        return c.query(QStringLiteral("SELECT COUNT(*) AS RecCount FROM (%1) found").arg(matches), binds);
    const Rows found = c.query(matches + QStringLiteral(" ORDER BY 2, 1"), binds);
    Rows rows({ QStringLiteral("Employee"), QStringLiteral("Code") });
    for (int i = 0; i < found.count(); ++i)
        rows.append({ found.value(i, 1), found.value(i, 0) });
    return rows;
}

} // namespace

PROCEDURE_GROUP(radiology, SearchObjects)
{
    add(QStringLiteral("RADIOLOGY..spRadio_InterpretationSearch"), 4, interpretations,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SectionSearch"), 2, sections, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_EmployeeSearch"), 2, employees, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
