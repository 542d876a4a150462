#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

#include <QStringList>

namespace HospitalDb::SchemaSteps {

namespace {

QString numbered(const QString &prefix, int from, int to)
{
    QStringList columns;
    for (int i = from; i <= to; ++i)
        columns.append(prefix + QString::number(i) + QStringLiteral(" TEXT"));
    return columns.join(QStringLiteral(", "));
}

} // namespace

// Interpretation templates of each department, their exam links and result tables, and the
// result formats.
void V0009_templates(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString templates = QStringLiteral("RADIOLOGY.tbRadInterpretations");
    if (w.tableExists(templates))
        return;
    // Interpretation is plain text with apostrophes kept as back-quotes. Gender 'M', 'F' or 'N'
    // (null counts as 'N'); Normal '1' for a normal template.
    w.table(templates,
        QStringLiteral("Code TEXT NOT NULL, RevenueID TEXT NOT NULL, Description TEXT, Interpretation TEXT, "
                       "RadCode TEXT, "
                       "Gender TEXT, Normal TEXT, Equipment TEXT, SectionID TEXT, ExamCode TEXT"),
        QStringLiteral("RevenueID, Code"), { QStringLiteral("RevenueID, Description") });
    w.table(QStringLiteral("RADIOLOGY.tbBuildInterpretExamCode"),
        QStringLiteral(
            "ItemID TEXT NOT NULL, Description TEXT, InterpretCode TEXT NOT NULL, RevenueID TEXT NOT NULL"),
        QStringLiteral("RevenueID, ItemID, InterpretCode"), { QStringLiteral("RevenueID, InterpretCode") });
    // A template's result table: thirteen headings and 28 cells (row k div 4, column k mod 4).
    w.table(QStringLiteral("RADIOLOGY.tbInterpretationTable"),
        QStringLiteral("Code TEXT NOT NULL, RevenueID TEXT NOT NULL, ")
            + numbered(QStringLiteral("FieldName"), 1, 13) + QStringLiteral(", ")
            + numbered(QStringLiteral("Value"), 0, 27),
        QStringLiteral("RevenueID, Code"));
    w.table(QStringLiteral("RADIOLOGY.tbResultQuantitativeMeasurements"),
        QStringLiteral(
            "MeasurementID AUTOID, ResultCaption TEXT, Val TEXT, Normal TEXT, RESULtCAPTION2 TEXT, "
            "Values2 TEXT, Normal2 TEXT"));
    w.table(QStringLiteral("RADIOLOGY.tbRadioResultFormat"),
        QStringLiteral("GType TEXT NOT NULL, Format TEXT"), QStringLiteral("GType"));
}

} // namespace HospitalDb::SchemaSteps
