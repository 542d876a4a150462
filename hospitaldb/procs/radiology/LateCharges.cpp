#include "Procedures.h"

#include "LookupQueries.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QSet>

// The billed patients a late charge may be posted to.
namespace HospitalDb::Procs {
namespace {

// The most patients one search lists.
constexpr int BilledPatientsLimit = 500;

Rows billedOf(const SqlConnection &c, const Query &q)
{
    return c.query(q.sql, q.binds, q.plan);
}

// (search text): the billed patients whose hospital or registration number is the text, or
// whose "LAST, FIRST" begins with it, in the list's 19 columns.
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
    if (text.isEmpty())
        return rows;
    QList<Rows> found {
        billedOf(c, billedPatientsQuery(QStringLiteral("m.HospNum = ?"), { text }, BilledPatientsLimit)),
        billedOf(c, billedPatientsQuery(QStringLiteral("UPPER(p.IDNum) = ?"), { text }, BilledPatientsLimit)),
        billedOf(c, billedPatientsByNameQuery(text, BilledPatientsLimit))
    };
    const QDate today = c.serverNow().date();
    QSet<QString> listed;
    for (const Rows &r : found) {
        for (int i = 0; i < r.count() && rows.count() < BilledPatientsLimit; ++i) {
            const QString idNum = r.text(i, u"IDNum");
            if (listed.contains(idNum))
                continue;
            listed.insert(idNum);
            rows.append({ r.value(i, u"HospNum"), idNum, r.value(i, u"LastName"), r.value(i, u"FirstName"),
                r.value(i, u"MiddleName"), r.value(i, u"RoomID"), r.value(i, u"AdmDate"),
                r.value(i, u"DcrDate"), QString(), r.value(i, u"CivilStatus"), r.value(i, u"Sex"),
                r.value(i, u"BirthDate"), ageInYears(r.text(i, u"BirthDate"), today),
                r.value(i, u"HouseStreet"), r.value(i, u"Barangay"), r.value(i, u"Town"),
                r.value(i, u"Province"), QString(), QString() });
        }
    }
    return rows;
}

} // namespace

PROCEDURE_GROUP(radiology, LateCharges)
{
    add(QStringLiteral("RADIOLOGY..spGlobal_BilledPatients"), 1, billedPatients,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
