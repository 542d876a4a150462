#include "LookupQueries.h"

namespace HospitalDb::Procs {
namespace {

// The upper-cased "LAST, FIRST" as the name index holds it, over the columns of `alias`.
QString upperName(const QString &alias)
{
    return QStringLiteral("UPPER(COALESCE(%1LastName, '') || ', ' || COALESCE(%1FirstName, ''))").arg(alias);
}

// The first text after every text that starts with `start`.
QString pastStart(const QString &start)
{
    QString to = start;
    to.back() = QChar(to.back().unicode() + 1);
    return to;
}

// A branch of a union that keeps only the rows of the batch and those before it, in the order
// the whole union is listed: the union's batch is among them.
QString limitedBranch(const QString &select, const QString &order, int index)
{
    return QStringLiteral("SELECT * FROM (%1%2 LIMIT ?) b%3").arg(select, order).arg(index);
}

} // namespace

QString nameNotInCapitals(const QString &alias)
{
    return QStringLiteral("(%1LastName <> UPPER(%1LastName) OR %1FirstName <> UPPER(%1FirstName))")
        .arg(alias);
}

QList<NameRange> nameStartRanges(const QString &alias, const QString &search)
{
    const PrefixRange range = upperPrefixRange(search.trimmed());
    if (range.isEmpty())
        return {};
    const QString name = upperName(alias);
    // A name that matches begins with the start's last-name part (before its first comma) in
    // some letters' case: the "LAST, FIRST" of a shorter last name has its comma where the
    // start has none.
    const qsizetype comma = range.from.indexOf(QLatin1Char(','));
    const QString lastName = comma < 0 ? range.from : range.from.left(comma);
    if (lastName.isEmpty())
        return { { QStringLiteral("%1 >= ? AND %1 < ?").arg(name), { range.from, range.to } } };

    // A name stored in capitals matches as stored, so its rows are ranges of the index over the
    // last and first names, in list order. Any other name is in the partial index of the names
    // not stored in capitals, searched by its upper-cased form.
    const QString last = alias + QStringLiteral("LastName");
    const QString first = alias + QStringLiteral("FirstName");
    const bool plainCapitals = search.trimmed() == range.from;
    QList<NameRange> ranges;
    if (comma < 0) {
        ranges.append({ QStringLiteral("%1 >= ? AND %1 < ?").arg(last), { lastName, pastStart(lastName) },
            plainCapitals });
    } else {
        // The whole last name, with the first names that begin with the rest of the start...
        const QString rest = range.from.mid(comma);
        if (rest == QLatin1String(",") || rest == QLatin1String(", "))
            ranges.append({ QStringLiteral("%1 = ?").arg(last), { lastName }, plainCapitals });
        else if (rest.startsWith(QLatin1String(", ")))
            ranges.append({ QStringLiteral("%1 = ? AND %2 >= ? AND %2 < ?").arg(last, first),
                { lastName, rest.mid(2), pastStart(rest.mid(2)) }, plainCapitals });
        // ... and the last names that hold a comma themselves.
        ranges.append({ QStringLiteral("%1 >= ? AND %1 < ?").arg(last),
            { lastName + QLatin1Char(','), lastName + QLatin1Char('-') } });
    }
    ranges.append({ QStringLiteral("%1 AND %2 >= ? AND %2 < ?").arg(nameNotInCapitals(alias), name),
        { range.from, range.to } });
    return ranges;
}

Query requestMasterQuery(const QString &search, Batch batch)
{
    const QString s = search.trimmed();
    const QString pattern = s.toUpper() + QLatin1Char('%');
    const QString columns
        = QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA.tbMaster ");
    const QString order = QStringLiteral(" ORDER BY LastName, FirstName, HospNum");
    const QString page = QStringLiteral(" LIMIT ? OFFSET ?");
    const QList<NameRange> names = nameStartRanges(QString(), s);
    if (names.isEmpty()) {
        // Nothing to narrow by (an empty text lists everyone): read in list order and stop at
        // the batch.
        return { columns + QStringLiteral("WHERE HospNum = ? OR %1 LIKE ?").arg(upperName(QString())) + order
                + page,
            { s, pattern, batch.size, batch.offset } };
    }
    // The number on its own, and each range of names with the whole pattern as the filter: each
    // an index search, together the rows of the OR.
    QStringList branches { columns + QStringLiteral("WHERE HospNum = ?") };
    QVariantList binds { s };
    for (const NameRange &n : names) {
        const QString filter
            = n.matchesWhole ? QString() : QStringLiteral(" AND %1 LIKE ?").arg(upperName(QString()));
        branches << limitedBranch(
            columns + QStringLiteral("WHERE ") + n.sql + filter, order, int(branches.size()));
        binds << n.binds;
        if (!n.matchesWhole)
            binds << pattern;
        binds << batch.size + batch.offset;
    }
    binds << batch.size << batch.offset;
    return { QStringLiteral("SELECT * FROM (%1) found").arg(branches.join(QStringLiteral(" UNION "))) + order
            + page,
        binds };
}

Query previousPatientQuery(
    const QString &revenueId, bool inPatient, bool exact, const QString &search, Batch batch)
{
    // One branch of the search: the registrations (p) that meet a condition, with their patient
    // (m). A branch that reads the patients in list order names them first: the embedded engine
    // then keeps that order of the tables (CROSS JOIN), which lets it stop at the batch's end.
    const auto branch = [inPatient](bool inListOrder) {
        return QStringLiteral(
            "SELECT p.HospNum, p.IDNum AS IdNum, %1 AS RoomID, COALESCE(a.AccountNum, '') AS AccountNum, "
            "m.LastName, m.FirstName, m.MiddleName, p.%2 AS RequestDoctor, m.BirthDate FROM %3 "
            "LEFT OUTER JOIN PATIENT_DATA.tbPatientAccount a ON a.IDNum = p.IDNum "
            "WHERE %4EXISTS (SELECT 1 FROM RADIOLOGY.tbRadiologyRequests r "
            "WHERE r.IdNum = p.IDNum AND r.RevenueID = ?) AND ")
            .arg(inPatient ? QStringLiteral("p.RoomID") : QStringLiteral("''"),
                inPatient ? QStringLiteral("AttendingDR1") : QStringLiteral("DoctorID1"),
                (inListOrder ? QStringLiteral("PATIENT_DATA.tbMaster m CROSS JOIN PATIENT_DATA.%1 p")
                             : QStringLiteral(
                                 "PATIENT_DATA.%1 p JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum"))
                    .arg(inPatient ? QStringLiteral("tbPatient") : QStringLiteral("tbOutPatient")),
                inListOrder ? QStringLiteral("m.HospNum = p.HospNum AND ") : QString());
    };
    const QString name = QStringLiteral("COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '')");
    const QString order = QStringLiteral(" ORDER BY LastName, FirstName, IdNum");
    const QString s = search.trimmed();
    const QString prefix = s + QLatin1Char('%');
    const PrefixRange range = upperPrefixRange(s);

    // Each ORed condition is a branch of its own that an index serves; the union gives the rows
    // of the OR (a registration is one row, whichever branches find it).
    QStringList branches;
    QVariantList binds;
    if (exact) {
        branches << branch(false) + QStringLiteral("p.HospNum = ?")
                 << branch(false) + QStringLiteral("p.IDNum = ?");
        binds << revenueId << s << revenueId << s;
    } else if (range.isEmpty()) {
        // Nothing to narrow by (an empty text lists every registration): one pass in list order.
        branches << branch(true)
                + QStringLiteral("(p.HospNum LIKE ? OR p.IDNum LIKE ? OR %1 LIKE ?)").arg(name);
        binds << revenueId << prefix << prefix << prefix;
    } else {
        // The start as a range of an index, the pattern itself as the filter; a branch keeps only
        // the rows up to the batch's end.
        const int rowsUpToBatchEnd = batch.size + batch.offset;
        for (const QString &column : { QStringLiteral("p.HospNum"), QStringLiteral("p.IDNum") }) {
            branches << limitedBranch(
                branch(false) + QStringLiteral("UPPER(%1) >= ? AND UPPER(%1) < ? AND %1 LIKE ?").arg(column),
                order, int(branches.size()));
            binds << revenueId << range.from << range.to << prefix << rowsUpToBatchEnd;
        }
        for (const NameRange &n : nameStartRanges(QStringLiteral("m."), s)) {
            const QString filter = n.matchesWhole ? QString() : QStringLiteral(" AND %1 LIKE ?").arg(name);
            branches << limitedBranch(branch(true) + n.sql + filter, order, int(branches.size()));
            binds << revenueId << n.binds;
            if (!n.matchesWhole)
                binds << prefix;
            binds << rowsUpToBatchEnd;
        }
    }
    binds << batch.size << batch.offset;
    return { QStringLiteral("SELECT * FROM (%1) found").arg(branches.join(QStringLiteral(" UNION "))) + order
            + QStringLiteral(" LIMIT ? OFFSET ?"),
        binds };
}

Query pendingWardRequestsQuery(const std::optional<QString> &revenueId)
{
    // Pending is a status of P or none: one index range each, counted together.
    const QString department = revenueId ? QStringLiteral(" AND RevenueID = ?") : QString();
    QVariantList binds;
    if (revenueId)
        binds << *revenueId << *revenueId;
    return { QStringLiteral("SELECT COUNT(*) AS TotalPending FROM (SELECT 1 AS Pending FROM "
                            "STATION.tbNurseCommunicationFile WHERE Status = 'P'%1 UNION ALL SELECT 1 FROM "
                            "STATION.tbNurseCommunicationFile WHERE Status IS NULL%1) pending "
                            "HAVING COUNT(*) > 0")
                 .arg(department),
        binds };
}

} // namespace HospitalDb::Procs
