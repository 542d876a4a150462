#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "Sections.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {
namespace {

bool hasColumn(const SqlConnection &c, const QString &table, const QString &column)
{
    return c.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).hasColumn(column);
}

} // namespace

// The patients' photos that printed forms show, and the release mark of each
// section's result (with the hospital number it is released under). Adds only what is missing.
void V0003_reports(const SqlConnection &c)
{
    const SchemaWriter w(c);
    if (!w.tableExists(QStringLiteral("PATIENT_DATA.tbPatientPhoto")))
        w.table(QStringLiteral("PATIENT_DATA.tbPatientPhoto"),
            QStringLiteral("HospNum TEXT NOT NULL, Photo BLOB"), QStringLiteral("HospNum"));
    for (const Section &s : sections()) {
        const QString table = QStringLiteral("RADIOLOGY.") + s.resultTable;
        for (const QString &column : { QStringLiteral("HospNum"), QStringLiteral("isReleased") }) {
            if (!hasColumn(c, table, column))
                w.addColumn(table, column + QStringLiteral(" TEXT"));
        }
    }
}

} // namespace HospitalDb::SchemaSteps
