#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {
namespace {

// Whether `database` already holds an index of that name: a database tuned by hand may have been
// given one of these before, and the upgrade must not stop at it.
bool indexExists(const SqlConnection &c, const QString &database, const QString &name)
{
    if (c.engine() == SqlConnection::Engine::SQLite)
        return !c.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'index' AND "
                                       "lower(name) = lower(?)")
                            .arg(database),
                     { name })
                    .isEmpty();
    return !c.query(QStringLiteral("SELECT indexname FROM pg_indexes WHERE lower(schemaname) = lower(?) AND "
                                   "lower(indexname) = lower(?)"),
                 { database, name })
                .isEmpty();
}

// An index over plain columns, made unless one of its name is there.
void columnIndex(const SchemaWriter &w, const SqlConnection &c, const QString &database, const QString &table,
    const QStringList &columns)
{
    if (!indexExists(c, database, QStringLiteral("ix_%1_%2").arg(table, columns.join(QLatin1Char('_')))))
        w.index(database + QLatin1Char('.') + table, columns.join(QStringLiteral(", ")));
}

} // namespace

// The lookups of a hospital's worth of patients and requests, each an index read that stops at
// its batch:
// - the patients in list order with the columns every pick list shows, so a list that walks the
//   names reads no patient row (it replaces the index over the names and number alone);
// - the registrations of a patient with their numbers, so a list that checks each patient's
//   registrations for requests reads the index alone;
// - a department's requests by the upper-cased last name they were made under, with their status
//   and number, and the requests by their charge slip as typed (the request searches);
// - the cash assessments not yet charged (the cash desks' list).
void V0027_lookupindexes(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString master = QStringLiteral("PATIENT_DATA.tbMaster");
    columnIndex(w, c, QStringLiteral("PATIENT_DATA"), QStringLiteral("tbMaster"),
        { QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("HospNum"),
            QStringLiteral("MiddleName"), QStringLiteral("BirthDate") });
    w.dropIndex(master, QStringLiteral("LastName, FirstName, HospNum"));
    for (const QString &table : { QStringLiteral("tbPatient"), QStringLiteral("tbOutPatient") }) {
        columnIndex(w, c, QStringLiteral("PATIENT_DATA"), table,
            { QStringLiteral("HospNum"), QStringLiteral("IDNum") });
        w.dropIndex(QStringLiteral("PATIENT_DATA.") + table, QStringLiteral("HospNum"));
    }
    if (!indexExists(c, QStringLiteral("RADIOLOGY"), QStringLiteral("ix_tbRadiologyRequests_UpperLastName")))
        w.expressionIndex(QStringLiteral("RADIOLOGY.tbRadiologyRequests"), QStringLiteral("UpperLastName"),
            { QStringLiteral("RevenueID"), QStringLiteral("UPPER(COALESCE(LastName, ''))"),
                QStringLiteral("Status"), QStringLiteral("LastName"), QStringLiteral("RequestNum") });
    if (!indexExists(c, QStringLiteral("RADIOLOGY"), QStringLiteral("ix_tbRadiologyRequests_TrimmedRefNum")))
        w.expressionIndex(QStringLiteral("RADIOLOGY.tbRadiologyRequests"), QStringLiteral("TrimmedRefNum"),
            { QStringLiteral("TRIM(COALESCE(RefNum, ''))") });
    columnIndex(w, c, QStringLiteral("BILLING"), QStringLiteral("tbCashAssessment"),
        { QStringLiteral("ChargedDate") });
}

} // namespace HospitalDb::SchemaSteps
