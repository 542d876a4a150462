#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// Earlier patients of a department, by number or name.
namespace HospitalDb::Procs {
namespace {

// Registrations of the patient type that have requests in the department. Option 2 matches the
// hospital or registration number exactly; any other option matches the start of the name
// ("LAST, FIRST") or of either number. Arguments 5 and 6 fetch the list in batches (rows, rows
// before; 500 from the start when not given).
Rows searchPreviousPatient(const SqlConnection &c, const QStringList &args)
{
    const bool inPatient = key(args.at(1)).trimmed().compare(QLatin1String("I"), Qt::CaseInsensitive) == 0;
    const bool exact = key(args.at(2)).trimmed() == QLatin1String("2");
    const QString search = key(args.at(3)).trimmed();
    const Batch batch = batchArguments(args, 4, 5, 500);
    const QString revenueId = key(args.at(0));
    // One branch of the search: the registrations (p) that meet `match`, with their patient (m).
    const QString branch = QStringLiteral(
        "SELECT p.HospNum, p.IDNum AS IdNum, %1 AS RoomID, COALESCE(a.AccountNum, '') AS AccountNum, "
        "m.LastName, m.FirstName, m.MiddleName, p.%2 AS RequestDoctor, m.BirthDate "
        "FROM PATIENT_DATA.%3 p JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum "
        "LEFT OUTER JOIN PATIENT_DATA.tbPatientAccount a ON a.IDNum = p.IDNum "
        "WHERE EXISTS (SELECT 1 FROM RADIOLOGY.tbRadiologyRequests r "
        "WHERE r.IdNum = p.IDNum AND r.RevenueID = ?) AND ")
                               .arg(inPatient ? QStringLiteral("p.RoomID") : QStringLiteral("''"),
                                   inPatient ? QStringLiteral("AttendingDR1") : QStringLiteral("DoctorID1"),
                                   inPatient ? QStringLiteral("tbPatient") : QStringLiteral("tbOutPatient"));
    const QString name = QStringLiteral("COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '')");
    const QString prefix = search + QLatin1Char('%');
    const PrefixRange range = upperPrefixRange(search);

    // Each ORed condition is a branch of its own that an index serves; the union gives the rows
    // of the OR (a registration is one row, whichever branches find it).
    QStringList branches;
    QVariantList binds;
    if (exact) {
        branches << branch + QStringLiteral("p.HospNum = ?") << branch + QStringLiteral("p.IDNum = ?");
        binds << revenueId << search << revenueId << search;
    } else if (range.isEmpty()) {
        // Nothing to narrow by (an empty text lists every registration): one pass in list order.
        branches << branch + QStringLiteral("(p.HospNum LIKE ? OR p.IDNum LIKE ? OR %1 LIKE ?)").arg(name);
        binds << revenueId << prefix << prefix << prefix;
    } else {
        // The start as a range of the upper-cased index, the pattern itself as the filter.
        for (const QString &column : { QStringLiteral("p.HospNum"), QStringLiteral("p.IDNum") }) {
            branches << branch + QStringLiteral("UPPER(%1) >= ? AND UPPER(%1) < ? AND %1 LIKE ?").arg(column);
            binds << revenueId << range.from << range.to << prefix;
        }
        const QString upperName = QStringLiteral("UPPER(%1)").arg(name);
        branches << branch + QStringLiteral("%1 >= ? AND %1 < ? AND %2 LIKE ?").arg(upperName, name);
        binds << revenueId << range.from << range.to << prefix;
    }
    binds << batch.size << batch.offset;
    const Rows found = c.query(branches.join(QStringLiteral(" UNION "))
            + QStringLiteral(" ORDER BY LastName, FirstName, IdNum LIMIT ? OFFSET ?"),
        binds);

    Rows rows(QStringList { QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("RoomID"),
        QStringLiteral("AccountNum"), QStringLiteral("FullName"), QStringLiteral("LastName"),
        QStringLiteral("FirstName"), QStringLiteral("MiddleName"), QStringLiteral("RequestDoctor"),
        QStringLiteral("Age") });
    const QDate today = c.serverNow().date();
    for (int i = 0; i < found.count(); ++i) {
        rows.append({ found.text(i, u"HospNum"), found.text(i, u"IdNum"), found.text(i, u"RoomID"),
            found.text(i, u"AccountNum"), fullName(found, i), found.text(i, u"LastName"),
            found.text(i, u"FirstName"), found.text(i, u"MiddleName"), found.text(i, u"RequestDoctor"),
            ageInYears(found.text(i, u"BirthDate"), today) });
    }
    return rows;
}

} // namespace

PROCEDURE_GROUP(radiology, PatientSearch)
{
    add(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"), 6, searchPreviousPatient,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
