#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"

// Interpretation templates of a department: the lists result entry and the maintenance window
// show, their saves, and their result tables.
namespace HospitalDb::Procs {
namespace {

// A null Gender counts as either sex, as does 'N'.
const char *const GenderFits = "COALESCE(NULLIF(Gender, ''), 'N') IN ('N', ?)";

// Templates of the department that fit the exam, the radiologist and the patient's sex, whose
// description holds the search text: the description first, then the code. A template fits
// the exam when it names it, is linked to it, or names no exam.
Rows viewByRadiologist(const SqlConnection &c, const QStringList &args)
{
    const QString exam = key(args.at(2)).trimmed();
    return c.query(
        QStringLiteral("SELECT I.Description, I.Code, I.Normal FROM RADIOLOGY.tbRadInterpretations I "
                       "WHERE I.RevenueID = ? AND UPPER(COALESCE(I.Description, '')) LIKE ? "
                       "AND COALESCE(I.RadCode, '') IN ('', ?) AND %1 "
                       "AND (? = '' OR COALESCE(TRIM(I.ExamCode), '') IN ('', ?) "
                       "OR EXISTS (SELECT 1 FROM RADIOLOGY.tbBuildInterpretExamCode L "
                       "WHERE L.RevenueID = I.RevenueID AND L.InterpretCode = I.Code AND L.ItemID = ?)) "
                       "ORDER BY I.Description, I.Code")
            .arg(QLatin1String(GenderFits)),
        { key(args.at(0)),
            QLatin1Char('%') + SqlText::likeLiteral(key(args.at(1)).trimmed().toUpper()) + QLatin1Char('%'),
            key(args.at(3)).trimmed(), key(args.at(4)).trimmed().toUpper(), exam, exam, exam });
}

// The maintenance list: templates of the department whose code or description starts with the
// search text (empty: all). A doctor sees the templates shared by every radiologist and his own.
Rows view(const SqlConnection &c, const QStringList &args)
{
    const QString search = SqlText::likeLiteral(key(args.at(1)).trimmed().toUpper()) + QLatin1Char('%');
    return c.query(
        QStringLiteral("SELECT Code, Description, CASE WHEN Normal = '1' THEN 'NORMAL' "
                       "ELSE 'COMPLICATED' END AS Classification, RadCode, Gender "
                       "FROM RADIOLOGY.tbRadInterpretations WHERE RevenueID = ? "
                       "AND (UPPER(Code) LIKE ? OR UPPER(COALESCE(Description, '')) LIKE ?) "
                       "AND (? = '' OR COALESCE(RadCode, '') IN ('', ?)) ORDER BY Description, Code"),
        { key(args.at(0)), search, search, key(args.at(3)).trimmed(), key(args.at(3)).trimmed() });
}

Rows checkExist(const SqlConnection &c, const QStringList &args)
{
    return c.query(QStringLiteral("SELECT Code, Description FROM RADIOLOGY.tbRadInterpretations "
                                  "WHERE RevenueID = ? AND Code = ?"),
        { key(args.at(0)), key(args.at(1)) });
}

bool exists(const SqlConnection &c, const QString &revenueId, const QString &code)
{
    return !c.query(QStringLiteral(
                        "SELECT Code FROM RADIOLOGY.tbRadInterpretations WHERE RevenueID = ? AND Code = ?"),
                 { revenueId, code })
                .isEmpty();
}

// Department, code, description, section, text, normal flag, exam code, radiologist, gender.
Rows insert(const SqlConnection &c, const QStringList &args)
{
    const QString revenueId = key(args.at(0));
    const QString code = key(args.at(1));
    if (exists(c, revenueId, code))
        throw DbError(
            QStringLiteral("The interpretation code '%1' already exists in this department.").arg(code));
    c.execute(QStringLiteral(
                  "INSERT INTO RADIOLOGY.tbRadInterpretations (RevenueID, Code, Description, SectionID, "
                  "Interpretation, Normal, ExamCode, RadCode, Gender) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { revenueId, code, args.at(2), args.at(3), args.at(4), key(args.at(5)).trimmed(),
            key(args.at(6)).trimmed(), key(args.at(7)), key(args.at(8)).trimmed() });
    return {};
}

// As the insert, with the exam code twice (the eighth argument is not used). A code the
// department does not hold yet is added, so that a save never reports success for nothing.
Rows update(const SqlConnection &c, const QStringList &args)
{
    const QString revenueId = key(args.at(0));
    const QString code = key(args.at(1));
    if (!exists(c, revenueId, code)) {
        insert(c,
            { args.at(0), args.at(1), args.at(2), args.at(3), args.at(4), args.at(5), args.at(6), args.at(8),
                args.at(9) });
        return {};
    }
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadInterpretations SET Description = ?, SectionID = ?, "
                             "Interpretation = ?, Normal = ?, ExamCode = ?, RadCode = ?, Gender = ? "
                             "WHERE RevenueID = ? AND Code = ?"),
        { args.at(2), args.at(3), args.at(4), key(args.at(5)).trimmed(), key(args.at(6)).trimmed(),
            key(args.at(8)), key(args.at(9)).trimmed(), revenueId, code });
    return {};
}

// The template goes with its result table and exam links.
Rows remove(const SqlConnection &c, const QStringList &args)
{
    const QVariantList keys { key(args.at(0)), key(args.at(1)) };
    c.execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbRadInterpretations WHERE RevenueID = ? AND Code = ?"), keys);
    c.execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbInterpretationTable WHERE RevenueID = ? AND Code = ?"), keys);
    c.execute(QStringLiteral(
                  "DELETE FROM RADIOLOGY.tbBuildInterpretExamCode WHERE RevenueID = ? AND InterpretCode = ?"),
        keys);
    return {};
}

QString tableColumns(const QString &prefix, int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names.append(prefix + QString::number(i));
    return names.join(QStringLiteral(", "));
}

// Mode '1' (code, department): the template's table, the headings FieldName1 to FieldName13
// by name and the 28 cells at positions 17 to 44. Mode '0' (code, department, 13 headings,
// 28 cells): stores the table.
Rows interpretationTable(const SqlConnection &c, const QStringList &args)
{
    const QString mode = key(args.at(0)).trimmed();
    const QString code = key(args.at(1));
    const QString revenueId = key(args.at(2));
    if (mode == QLatin1String("1")) {
        return c.query(
            QStringLiteral(
                "SELECT T.Code, T.RevenueID, %1, COALESCE(I.Description, '') AS Description, "
                "COALESCE(I.SectionID, '') AS SectionID, %2 "
                "FROM RADIOLOGY.tbInterpretationTable T LEFT JOIN RADIOLOGY.tbRadInterpretations I "
                "ON I.RevenueID = T.RevenueID AND I.Code = T.Code "
                "WHERE T.RevenueID = ? AND T.Code = ?")
                .arg(tableColumns(QStringLiteral("T.FieldName"), 1, 13),
                    tableColumns(QStringLiteral("T.Value"), 0, 27)),
            { revenueId, code });
    }
    if (mode != QLatin1String("0"))
        throw DbError(QStringLiteral("Unknown mode '%1'.").arg(mode));
    QVariantList values { code, revenueId };
    for (int i = 3; i < 44; ++i)
        values.append(args.value(i));
    const QVariantList keys { revenueId, code };
    c.execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbInterpretationTable WHERE RevenueID = ? AND Code = ?"), keys);
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbInterpretationTable (Code, RevenueID, %1, %2) VALUES (%3)")
            .arg(tableColumns(QStringLiteral("FieldName"), 1, 13),
                tableColumns(QStringLiteral("Value"), 0, 27),
                QStringList(43, QStringLiteral("?")).join(QStringLiteral(", "))),
        values);
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, Templates)
{
    add(QStringLiteral("RADIOLOGY..spRadio_ViewInterpretationByRAdio"), 5, viewByRadiologist,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_ViewInterpretation"), 4, view, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_CheckExistInterpretation"), 2, checkExist,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_InsertInterpret"), 9, insert);
    add(QStringLiteral("RADIOLOGY..spRadio_UpdateInterpret"), 10, update);
    add(QStringLiteral("RADIOLOGY..spRadio_DeleteInterpret"), 2, remove);
    add(QStringLiteral("RADIOLOGY..Radio_InterpretationTable"), 44, interpretationTable,
        ProcRegistry::Access::ReadWrite, { 0, { QStringLiteral("1") } });
}

} // namespace HospitalDb::Procs
