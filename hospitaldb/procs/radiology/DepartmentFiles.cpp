#include "Procedures.h"

#include "Sections.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"

// The department's own master files: its sections, the turn-around-time targets of its exams
// and its result form formats.
namespace HospitalDb::Procs {
namespace {

using Access = ProcRegistry::Access;

// Every section, in the order of its department number.
Rows getRevenues(const SqlConnection &c, const QStringList &)
{
    return c.query(QStringLiteral(
        "SELECT Gtype AS TypeID, Description, Form, RevenueID, DeptNum AS DeptCode, SectionName, "
        "RequestTableName AS RequestTable, RefNumSuffix AS Suffix, Active, Common, LocationID "
        "FROM RADIOLOGY.tbRadiologyRevenues ORDER BY LENGTH(Gtype), Gtype, RevenueID"));
}

// Adds the section of a new revenue id or changes the one that has it. A new section keeps
// its requests and results in the tables of its section word, or in the shared ones.
Rows saveRevenues(const SqlConnection &c, const QStringList &args)
{
    const QString revenueId = key(args.at(2));
    const QString form = key(args.at(3));
    const QString deptCode = args.at(4).trimmed();
    bool numeric = false;
    const int deptNum = deptCode.toInt(&numeric);
    const QVariant deptValue = numeric ? QVariant(deptNum) : QVariant(QMetaType(QMetaType::Int));

    const QVariantList common { args.at(0), args.at(1), form, deptValue, args.at(5), key(args.at(6)),
        args.at(7), args.at(8), args.at(9) };
    QVariantList update = common;
    update.append(revenueId);
    const int changed = c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRevenues SET Gtype = ?, Description = ?, Form = ?, "
                       "DeptNum = ?, SectionName = ?, RefNumSuffix = ?, Active = ?, Common = ?, "
                       "LocationID = ? WHERE RevenueID = ?"),
        update);
    if (changed > 0)
        return {};

    QString requests = QStringLiteral("tbRadiologyRequests");
    QString results = QStringLiteral("tbRadiologyResults");
    QString history = QStringLiteral("tbRadiologyResultHistory");
    for (const Section &s : sections()) {
        if (s.form.compare(form, Qt::CaseInsensitive) == 0) {
            requests = s.requestTable;
            results = s.resultTable;
            history = s.historyTable;
        }
    }
    QVariantList insert { revenueId };
    insert.append(common);
    insert.append({ requests, results, history });
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRevenues (RevenueID, Gtype, Description, Form, "
                       "DeptNum, SectionName, RefNumSuffix, Active, Common, LocationID, "
                       "RequestTableName, resultTableName, HistoryTableName, ChargeSlipNum) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
        insert);
    return {};
}

// The targets of an exam: department, exam, complicated hours and minutes, uncomplicated hours
// and minutes, active flag, acting employee.
Rows saveTat(const SqlConnection &c, const QStringList &args)
{
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbBuildTAT (revenueid, itemid, InHours, InMinutes, OutHours, "
                       "OutMinutes, Active, UpdatedBy, UpdatedOn) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                       "ON CONFLICT (revenueid, itemid) DO UPDATE SET InHours = excluded.InHours, "
                       "InMinutes = excluded.InMinutes, OutHours = excluded.OutHours, "
                       "OutMinutes = excluded.OutMinutes, Active = excluded.Active, "
                       "UpdatedBy = excluded.UpdatedBy, UpdatedOn = excluded.UpdatedOn"),
        { key(args.at(0)), key(args.at(1)), args.at(2), args.at(3), args.at(4), args.at(5), args.at(6),
            key(args.at(7)), serverNowText(c) });
    return {};
}

// The formats of a department whose code starts with the text or whose name holds it. With a
// third argument "0" the inactive ones too (the format maintenance); without, only the formats
// an exam may be given.
Rows searchFormFormats(const SqlConnection &c, const QStringList &args)
{
    const QString text = args.at(1).trimmed();
    const bool all = args.size() > 2 && args.at(2).trimmed() == QLatin1String("0");
    const QString activeOnly = all ? QString() : QStringLiteral("AND f.Active = '1' ");
    return c.query(
        QStringLiteral(
            "SELECT f.DepartmentID, f.FormType, f.FormDescription, "
            "CASE WHEN f.Active = '1' THEN 'Active' ELSE 'Inactive' END AS Status, f.Active, "
            "(SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing e WHERE e.RevenueID = f.DepartmentID "
            "AND e.FORMTYPE = f.FormType) AS Exams "
            "FROM RADIOLOGY.tbRadioFormFormats f WHERE f.DepartmentID = ? "
            "AND (f.FormType LIKE ? OR f.FormDescription LIKE ?) %1ORDER BY f.FormType")
            .arg(activeOnly),
        { key(args.at(0)), SqlText::likeLiteral(text) + QLatin1Char('%'),
            QLatin1Char('%') + SqlText::likeLiteral(text) + QLatin1Char('%') });
}

// The films of the stock (every section takes its films from the same stock) whose code starts
// with the text or whose name holds it.
Rows searchFilms(const SqlConnection &c, const QStringList &args)
{
    const QString text = SqlText::likeLiteral(args.at(1).trimmed());
    return c.query(QStringLiteral("SELECT LocationID, ItemID AS FilmCode, ItemName AS FilmName, OnHand "
                                  "FROM INVENTORY.tbInvMaster WHERE IsFilm = 'Y' "
                                  "AND (ItemID LIKE ? OR ItemName LIKE ?) ORDER BY ItemName, LocationID"),
        { text + QLatin1Char('%'), QLatin1Char('%') + text + QLatin1Char('%') });
}

// The format an exam of the department carries; no row when it has none.
Rows examFormType(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral("SELECT e.FORMTYPE, f.FormDescription FROM RADIOLOGY.tbBillExamListing e "
                       "LEFT JOIN RADIOLOGY.tbRadioFormFormats f ON f.FormType = e.FORMTYPE "
                       "WHERE e.ItemID = ? AND e.RevenueID = ? AND COALESCE(e.FORMTYPE, '') <> ''"),
        { key(args.at(0)), key(args.at(1)) });
}

// Gives an exam of the department a format; answers how many exams changed (0: no such exam).
Rows saveExamFormat(const SqlConnection &c, const QStringList &args)
{
    const int changed
        = c.execute(QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET FORMTYPE = ? WHERE RevenueID = ? "
                                   "AND ItemID = ?"),
            { key(args.at(2)), key(args.at(0)), key(args.at(1)) });
    return oneValue(QStringLiteral("Updated"), changed);
}

// A new format: code, name, department, active flag.
Rows buildExamFormat(const SqlConnection &c, const QStringList &args)
{
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioFormFormats (FormType, FormDescription, DepartmentID, "
                       "Active) VALUES (?, ?, ?, ?)"),
        { key(args.at(0)), args.at(1), key(args.at(2)), args.at(3) });
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, DepartmentFiles)
{
    add(QStringLiteral("Radiology..Radiology_GetRevenues"), 0, getRevenues, Access::ReadOnly);
    add(QStringLiteral("Radiology..Radiology_SaveRevenues"), 10, saveRevenues);
    add(QStringLiteral("Radiology..Radio_Save_TAT"), 8, saveTat, Access::SingleStatement);
    add(QStringLiteral("RADIOLOGY..spRadio_SearchFormFormats"), 3, searchFormFormats, Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SearchFilms"), 2, searchFilms, Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..SpUltra_FormType"), 2, examFormType, Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SaveExamFormFormats"), 3, saveExamFormat, Access::SingleStatement);
    add(QStringLiteral("RADIOLOGY..spRadio_BuildExamFormat"), 4, buildExamFormat, Access::SingleStatement);
}

} // namespace HospitalDb::Procs
