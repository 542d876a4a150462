#include "Procedures.h"

#include "LookupQueries.h"
#include "Shared.h"
#include "SqlConnection.h"

// The billed patients a late charge may be posted to.
namespace HospitalDb::Procs {
namespace {

// (search text[, rows, rows before]): the billed patients whose hospital or registration number is
// the text, or whose "LAST, FIRST" begins with it, in the list's 19 columns; the two last
// arguments read the list in batches.
Rows billedPatients(const SqlConnection &c, const QStringList &args)
{
    const QString text = key(args.at(0)).trimmed().toUpper();
    Rows rows({ QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("LastName"),
        QStringLiteral("FirstName"), QStringLiteral("MiddleName"), QStringLiteral("RoomID"),
        QStringLiteral("AdmDate"), QStringLiteral("DcrDate"), QStringLiteral("Unused9"),
        QStringLiteral("CivilStatus"), QStringLiteral("Sex"), QStringLiteral("BirthDate"),
        QStringLiteral("Age"), QStringLiteral("HouseStreet"), QStringLiteral("Barangay"),
        QStringLiteral("Town"), QStringLiteral("Province"), QStringLiteral("Unused18"),
        QStringLiteral("Unused19") });
    const std::optional<Batch> batch = optionalBatch(args, 1);
    if (text.isEmpty())
        return rows;
    const Query q = billedPatientsQuery(text, batch);
    const Rows r = c.query(q.sql, q.binds, q.plan);
    const QDate today = c.serverNow().date();
    for (int i = 0; i < r.count(); ++i)
        rows.append({ r.value(i, u"HospNum"), r.value(i, u"IDNum"), r.value(i, u"LastName"),
            r.value(i, u"FirstName"), r.value(i, u"MiddleName"), r.value(i, u"RoomID"),
            r.value(i, u"AdmDate"), r.value(i, u"DcrDate"), QString(), r.value(i, u"CivilStatus"),
            r.value(i, u"Sex"), r.value(i, u"BirthDate"), ageInYears(r.text(i, u"BirthDate"), today),
            r.value(i, u"HouseStreet"), r.value(i, u"Barangay"), r.value(i, u"Town"), r.value(i, u"Province"),
            QString(), QString() });
    return rows;
}

} // namespace

PROCEDURE_GROUP(radiology, LateCharges)
{
    add(QStringLiteral("RADIOLOGY..spGlobal_BilledPatients"), 3, billedPatients,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
