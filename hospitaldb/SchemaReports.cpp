/*
 * Adds the photo table and two text columns on each section's result table, looking first whether
 * they exist. It can therefore run on a database that already has some of them.
 */
#include "SchemaReports.h"

#include "SchemaWriter.h"
#include "Sections.h"
#include "SqlConnection.h"

namespace HospitalDb {
namespace {

bool hasColumn(const SqlConnection &c, const QString &table, const QString &column)
{
    // The condition is never true, so no rows are read, but the result still carries the table's
    // column names on either engine.
    return c.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).hasColumn(column);
}

} // namespace

void reportsSchema(const SqlConnection &c)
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

} // namespace HospitalDb
