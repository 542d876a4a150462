#include "LookupQueries.h"

#include "RadError.h"
#include "RequestLines.h"
#include "SqlText.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMutex>

#include <algorithm>

namespace HospitalDb::Procs {
namespace {

// The pattern of the texts that start with `text`, its "%" and "_" matched as themselves.
QString likePrefix(const QString &text)
{
    return SqlText::likeLiteral(text) + QLatin1Char('%');
}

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

// Whether request `alias` has its result: a look-up of each request read, never a join the
// embedded engine would prepare by reading every result (a request has one at most).
QString hasResult(const QString &alias)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM RADIOLOGY.tbRadiologyResults s WHERE s.RequestNum = "
                          "%1.RequestNum AND s.RevenueID = %1.RevenueID)")
        .arg(alias);
}

} // namespace

QString fullName(const QString &alias)
{
    return QStringLiteral("TRIM(COALESCE(%1LastName, '') || ', ' || COALESCE(%1FirstName, '') || ' ' || "
                          "COALESCE(%1MiddleName, ''))")
        .arg(alias);
}

Query dischargeNoticesQuery(const QString &revenueId)
{
    return { QStringLiteral(
                 "SELECT %1 AS PatientName, p.RoomID, n.IdNum, n.DischargeNurse, n.NoticeDate, "
                 "n.ClearDate FROM STATION.tbNurseDischargeNotice n "
                 "LEFT JOIN PATIENT_DATA.tbPatient p ON p.IDNum = n.IdNum "
                 "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum WHERE n.RevenueID = ? "
                 "ORDER BY CASE WHEN n.ClearDate IS NULL THEN 0 ELSE 1 END, n.NoticeDate DESC, "
                 "n.NoticeID DESC")
                 .arg(fullName(QStringLiteral("m."))),
        { revenueId } };
}

namespace {

// "LAST, FIRST" of the patient master `m`, as the lists match it.
const QString MasterName = QStringLiteral("COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '')");

// The rows of `select` - a SELECT that reads the patient master `m` first, whose WHERE clause
// ends ready for one more condition - whose patient's "LAST, FIRST" starts with `search`, with
// the rows of the `keyed` SELECTs (the same columns, by an exact key), a batch in `order`;
// `outerOrder` is the same order by the names the select gives its columns. Each range of names
// is read in list order and stops at the batch's end; with nothing to narrow by (an empty
// search) one pass in list order.
Query byNameStart(const QString &select, const QVariantList &selectBinds, const QString &search,
    const QString &order, const QString &outerOrder, Batch batch, const QList<Query> &keyed = {})
{
    const QString pattern = likePrefix(search);
    const QList<NameRange> ranges = nameStartRanges(QStringLiteral("m."), search);
    if (ranges.isEmpty() && keyed.isEmpty())
        return { select + MasterName + QStringLiteral(" LIKE ? ORDER BY ") + order
                + QStringLiteral(" LIMIT ? OFFSET ?"),
            selectBinds + QVariantList { pattern, batch.size, batch.offset } };
    QStringList branches;
    QVariantList binds;
    for (const Query &k : keyed) {
        branches << k.sql;
        binds << k.binds;
    }
    const QString limitOrder = QStringLiteral(" ORDER BY ") + order;
    const int rowsUpToBatchEnd = batch.size + batch.offset;
    if (ranges.isEmpty()) {
        branches << limitedBranch(
            select + MasterName + QStringLiteral(" LIKE ?"), limitOrder, int(branches.size()));
        binds << selectBinds << pattern << rowsUpToBatchEnd;
    }
    for (const NameRange &n : ranges) {
        const QString filter = n.matchesWhole ? QString() : QStringLiteral(" AND %1 LIKE ?").arg(MasterName);
        if (n.inListOrder)
            branches << limitedBranch(select + n.sql + filter, limitOrder, int(branches.size()));
        else
            branches << select + n.sql + filter;
        binds << selectBinds << n.binds;
        if (!n.matchesWhole)
            binds << pattern;
        if (n.inListOrder)
            binds << rowsUpToBatchEnd;
    }
    binds << batch.size << batch.offset;
    // Each branch is an index walk whatever the name, and planning the union for each name would
    // take longer than reading it.
    return { QStringLiteral("SELECT * FROM (%1) found ORDER BY %2 LIMIT ? OFFSET ?")
                 .arg(branches.join(QStringLiteral(" UNION ")), outerOrder),
        binds, ranges.isEmpty() ? SqlConnection::Plan::Kept : SqlConnection::Plan::OnePlan };
}

// The request numbers of a text of numbers joined by "|"; a piece that is no number is left out.
QVariantList requestNumbers(const QString &text)
{
    QVariantList numbers;
    for (const QString &piece : text.split(QLatin1Char('|'))) {
        bool ok = false;
        const qlonglong n = piece.trimmed().toLongLong(&ok);
        if (ok)
            numbers.append(n);
    }
    return numbers;
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return marks.join(QStringLiteral(", "));
}

// A cancelled request is found by nobody; only a request without a result may be cancelled.
QString requestSearchState(const QString &alias, RequestSearch what)
{
    return (what == RequestSearch::Cancellable ? QStringLiteral("COALESCE(TRIM(%1Status), '') IN ('', 'X')")
                                               : QStringLiteral("COALESCE(TRIM(%1Status), '') <> 'C'"))
        .arg(alias);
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
        return { { QStringLiteral("%1 >= ? AND %1 < ?").arg(name), { range.from, range.to }, false, false } };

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
        { range.from, range.to }, false, false });
    return ranges;
}

namespace {
// The billed registrations' columns, with the room of an admission (`room`).
QString billedColumns(const QString &room)
{
    return QStringLiteral(
        "m.HospNum, p.IDNum, m.LastName, m.FirstName, m.MiddleName, %1 AS RoomID, p.AdmDate, p.DcrDate, "
        "m.CivilStatus, m.Sex, m.BirthDate, m.HouseStreet, m.Barangay, m.Town, m.Province")
        .arg(room);
}

// A registration's bill is made when its BillingDate is set.
const QString BilledRegistration = QStringLiteral("p.BillingDate IS NOT NULL AND p.BillingDate <> ''");

// The billed admissions and out-patient registrations, in the list's order.
struct BilledTable
{
    QString table;
    QString room;
};
const BilledTable BilledTables[] = { { QStringLiteral("PATIENT_DATA.tbPatient"), QStringLiteral("p.RoomID") },
    { QStringLiteral("PATIENT_DATA.tbOutPatient"), QStringLiteral("''") } };
const QString BilledOrder = QStringLiteral(" ORDER BY 3, 4, 2");
} // namespace

namespace {
// The billed registrations of each kind of the patients `m` that `where` picks, found by
// `source`: a hospital number 0, a registration number 1, a name 2.
QString billedOfEachKind(int source, const QString &where)
{
    QStringList branches;
    for (const BilledTable &t : BilledTables)
        branches << QStringLiteral(
            "SELECT %1 AS Source, %2 FROM PATIENT_DATA.tbMaster m JOIN %3 p ON p.HospNum = "
            "m.HospNum WHERE %4 AND %5")
                        .arg(QString::number(source), billedColumns(t.room), t.table, where,
                            BilledRegistration);
    return branches.join(QStringLiteral(" UNION ALL "));
}

// The billed registrations whose patient's upper-cased "LAST, FIRST" starts with `search` and that
// the numbers did not find (bound: the number twice), the first `upToBatchEnd` in list order.
QString billedByName(const QString &search, int upToBatchEnd, QVariantList &binds)
{
    const QString pattern = SqlText::likeLiteral(search) + QLatin1Char('%');
    const QString notByNumber = QStringLiteral(" AND m.HospNum <> ? AND COALESCE(UPPER(p.IDNum), '') <> ?");
    const QList<NameRange> ranges = nameStartRanges(QStringLiteral("m."), search);
    const QString any = QStringLiteral("%1 LIKE ?").arg(upperName(QStringLiteral("m.")));
    if (ranges.isEmpty()) {
        binds << pattern << search << search << pattern << search << search;
        return QStringLiteral("SELECT * FROM (%1) n").arg(billedOfEachKind(2, any + notByNumber));
    }
    // Each range of names with each kind of registration: the names in list order, each
    // patient's billed registrations looked up, a branch stopping at the batch's end; the union
    // then keeps a registration that two ranges hold once.
    QStringList branches;
    for (const NameRange &n : ranges) {
        const QString filter = n.matchesWhole ? QString() : QStringLiteral(" AND ") + any;
        for (const BilledTable &t : BilledTables) {
            const QString select
                = QStringLiteral("SELECT 2 AS Source, %1 FROM PATIENT_DATA.tbMaster m CROSS JOIN %2 p WHERE "
                                 "p.HospNum = m.HospNum AND %3%4%5 AND %6")
                      .arg(billedColumns(t.room), t.table, n.sql, filter, notByNumber, BilledRegistration);
            branches << (n.inListOrder ? QStringLiteral("SELECT * FROM (%1 ORDER BY m.LastName, m.FirstName, "
                                                        "p.IDNum LIMIT %2) b%3")
                                             .arg(select)
                                             .arg(upToBatchEnd)
                                             .arg(branches.size())
                                       : select);
            binds << n.binds;
            if (!n.matchesWhole)
                binds << pattern;
            binds << search << search;
        }
    }
    return branches.join(QStringLiteral(" UNION "));
}
} // namespace

Query billedPatientsQuery(const QString &search, const std::optional<Batch> &batch)
{
    // The registrations of the patient of that hospital number, then the registration of that
    // number, then those of the patients of the name, each in the list's order and listed once.
    const int upToBatchEnd
        = batch ? std::min(BilledPatientsRows, batch->offset + batch->size) : BilledPatientsRows;
    QVariantList binds { search, search, search, search, search, search };
    const QString numbers = billedOfEachKind(0, QStringLiteral("m.HospNum = ?"))
        + QStringLiteral(" UNION ALL ")
        + billedOfEachKind(1, QStringLiteral("UPPER(p.IDNum) = ? AND m.HospNum <> ?"));
    const QString names = billedByName(search, upToBatchEnd, binds);
    return { QStringLiteral(
                 "SELECT * FROM (%1 UNION ALL SELECT * FROM (%2) n) found ORDER BY Source, LastName, "
                 "FirstName, IDNum")
                 .arg(numbers, names)
            + cappedLimit(BilledPatientsRows, batch, binds),
        binds, SqlConnection::Plan::OnePlan };
}

Query appointmentsByNameQuery(const QString &search, const QString &revenueId)
{
    QString pattern = SqlText::likeLiteral(search) + QLatin1Char('%');
    // The name's range of the index over the department and the upper-cased name, which also
    // holds the name and the status: the appointments listed are picked from the index alone, and
    // only they are read.
    QString picked = QStringLiteral("SELECT AppointmentID FROM RADIOLOGY.tbUltraAppointment "
                                    "WHERE RevenueID = ? AND UPPER(PatientName) LIKE UPPER(?) ESCAPE '\\' "
                                    "AND COALESCE(Status, '') <> 'R'");
    QVariantList binds { revenueId, pattern };
    const PrefixRange range = upperPrefixRange(pattern);
    if (!range.isEmpty()) {
        picked += QStringLiteral(" AND UPPER(PatientName) >= ? AND UPPER(PatientName) < ?");
        binds << range.from << range.to;
    }
    const QString order = QStringLiteral(" ORDER BY %1AppointmentDate DESC, %1AppointmentID DESC");
    return { QStringLiteral(
                 "SELECT A.AppointmentID AS PatientNo, A.PatientName, A.ExamProcedure AS Procedure, "
                 "A.Doctor, substr(A.AppointmentDate, 1, 10) AS AppointmentDate, A.AppTime AS Time, "
                 "A.ContactNo, A.RecordedBy AS Recordedby FROM (")
            + picked + order.arg(QString())
            + QStringLiteral(" LIMIT 500) P JOIN RADIOLOGY.tbUltraAppointment A ON "
                             "A.AppointmentID = P.AppointmentID")
            + order.arg(QStringLiteral("A.")),
        binds };
}

Query requestMasterQuery(const QString &search, Batch batch)
{
    const QString s = search.trimmed();
    const QString pattern = likePrefix(s.toUpper());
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
        const QString select = columns + QStringLiteral("WHERE ") + n.sql + filter;
        branches << (n.inListOrder ? limitedBranch(select, order, int(branches.size())) : select);
        binds << n.binds;
        if (!n.matchesWhole)
            binds << pattern;
        if (n.inListOrder)
            binds << batch.size + batch.offset;
    }
    binds << batch.size << batch.offset;
    return { QStringLiteral("SELECT * FROM (%1) found").arg(branches.join(QStringLiteral(" UNION "))) + order
            + page,
        binds };
}

Query requestFileQuery(const QString &hospNum, const QString &revenueId, const std::optional<Batch> &batch)
{
    QString sql
        = QStringLiteral("SELECT RequestNum, TransDate, ItemID, Description, Status "
                         "FROM RADIOLOGY.tbRadiologyRequests WHERE HospNum = ? AND RevenueID = ? AND %1 "
                         "ORDER BY TransDate DESC, RequestNum DESC")
              .arg(RequestLines::examCondition(QString()));
    QVariantList binds { hospNum, revenueId };
    if (batch) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        binds << batch->size << batch->offset;
    }
    return { sql, binds };
}

Query resultFileQuery(const QString &hospNum, const QString &revenueId, const QString &radCode,
    const std::optional<Batch> &batch)
{
    // The requests come in the order of their index (patient, department, date), each with its
    // result: a batch stops early.
    QString sql
        = QStringLiteral("SELECT r.RequestNum, q.TransDate, q.ItemID, q.Description, r.RadCode, r.RadCode2, "
                         "COALESCE(d2.LastName || ', ' || d2.FirstName, '') AS SecondReader, q.Status, "
                         "COALESCE(d.LastName || ', ' || d.FirstName, '') AS Radiologist, q.ResultDate, "
                         "CASE WHEN COALESCE(q.isReleased, '') = '1' THEN 4 "
                         "WHEN COALESCE(q.VerifyDate, '') <> '' THEN 3 "
                         "WHEN COALESCE(q.isResultOngoing, '') = '1' THEN 1 ELSE 2 END AS State, "
                         "q.VerifyDate, q.IdNum "
                         "FROM RADIOLOGY.tbRadiologyRequests q CROSS JOIN RADIOLOGY.tbRadiologyResults r "
                         "LEFT OUTER JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.RadCode "
                         "LEFT OUTER JOIN BUILD_FILE.tbCoDoctor d2 ON d2.DoctorID = r.RadCode2 "
                         "WHERE r.RequestNum = q.RequestNum AND r.RevenueID = q.RevenueID AND q.HospNum = ? "
                         "AND q.RevenueID = ? "
                         "AND (? = '' OR r.RadCode = ? OR r.RadCode2 = ?) "
                         "ORDER BY q.TransDate DESC, q.RequestNum DESC");
    // No reader is the empty text, never NULL (which the condition would not take for empty).
    const QString reader = radCode.isEmpty() ? QStringLiteral("") : radCode;
    QVariantList binds { hospNum, revenueId, reader, reader, reader };
    if (batch) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        binds << batch->size << batch->offset;
    }
    return { sql, binds };
}

Query previousPatientQuery(
    const QString &revenueId, bool inPatient, bool exact, const QString &search, Batch batch)
{
    // One branch of the search: the registrations (p) that meet `condition`, with their patient
    // (m). A branch that reads the patients in list order names them first: the embedded engine
    // then keeps that order of the tables (CROSS JOIN), which lets it stop at the batch's end.
    const auto branch = [inPatient](bool inListOrder, const QString &condition) {
        return QStringLiteral(
            "SELECT p.HospNum, p.IDNum AS IdNum, %1 AS RoomID, m.LastName, m.FirstName, m.MiddleName, "
            "p.%2 AS RequestDoctor, m.BirthDate FROM %3 WHERE %4EXISTS (SELECT 1 FROM "
            "RADIOLOGY.tbRadiologyRequests r "
            "WHERE r.IdNum = p.IDNum AND r.RevenueID = ?)%5")
            .arg(inPatient ? QStringLiteral("p.RoomID") : QStringLiteral("''"),
                inPatient ? QStringLiteral("AttendingDR1") : QStringLiteral("DoctorID1"),
                (inListOrder ? QStringLiteral("PATIENT_DATA.tbMaster m CROSS JOIN PATIENT_DATA.%1 p")
                             : QStringLiteral(
                                 "PATIENT_DATA.%1 p JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum"))
                    .arg(inPatient ? QStringLiteral("tbPatient") : QStringLiteral("tbOutPatient")),
                inListOrder ? QStringLiteral("m.HospNum = p.HospNum AND ") : QString(),
                condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
    };
    const QString name = QStringLiteral("COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '')");
    // A patient's registrations stand together: the patients come in the index's order and each
    // one's registrations by number, so a walk of the names stops at the batch's end.
    const QString order
        = QStringLiteral(" ORDER BY found.LastName, found.FirstName, found.HospNum, found.IdNum");
    const QString branchOrder = QStringLiteral(" ORDER BY m.LastName, m.FirstName, m.HospNum, p.IDNum");
    const QString s = search.trimmed();
    const QString prefix = likePrefix(s);
    const PrefixRange range = upperPrefixRange(s);

    // Each ORed condition is a branch of its own that an index serves; the union gives the rows
    // of the OR (a registration is one row, whichever branches find it).
    QStringList branches;
    QVariantList binds;
    const bool everyone = !exact && s.isEmpty();
    if (exact) {
        branches << branch(false, QStringLiteral("p.HospNum = ?"))
                 << branch(false, QStringLiteral("p.IDNum = ?"));
        binds << revenueId << s << revenueId << s;
    } else if (everyone) {
        // Every registration, in one pass in list order: one plan serves every department and is
        // not made again at each run. The batch's bounds are written into the statement: bound,
        // they would leave the server to plan for a tenth of the registrations, read in parallel
        // and sorted.
        branches << branch(true, QString());
        binds << revenueId;
    } else if (range.isEmpty()) {
        // A pattern with no start to narrow by: one pass in list order, planned for its value (a
        // plan for any pattern takes it for a narrow one).
        branches << branch(
            true, QStringLiteral("(p.HospNum LIKE ? OR p.IDNum LIKE ? OR %1 LIKE ?)").arg(name));
        binds << revenueId << prefix << prefix << prefix;
    } else {
        // The start as a range of an index, the pattern itself as the filter; a branch keeps only
        // the rows up to the batch's end. A name's branches are index walks whatever the name:
        // one plan serves every name.
        const int rowsUpToBatchEnd = batch.size + batch.offset;
        for (const QString &column : { QStringLiteral("p.HospNum"), QStringLiteral("p.IDNum") }) {
            branches << limitedBranch(
                branch(false, QStringLiteral("UPPER(%1) >= ? AND UPPER(%1) < ? AND %1 LIKE ?").arg(column)),
                branchOrder, int(branches.size()));
            binds << revenueId << range.from << range.to << prefix << rowsUpToBatchEnd;
        }
        for (const NameRange &n : nameStartRanges(QStringLiteral("m."), s)) {
            const QString filter = n.matchesWhole ? QString() : QStringLiteral(" AND %1 LIKE ?").arg(name);
            if (n.inListOrder)
                branches << limitedBranch(branch(true, n.sql + filter), branchOrder, int(branches.size()));
            else
                branches << branch(false, n.sql + filter);
            binds << revenueId << n.binds;
            if (!n.matchesWhole)
                binds << prefix;
            if (n.inListOrder)
                binds << rowsUpToBatchEnd;
        }
    }
    if (!everyone)
        binds << batch.size << batch.offset;
    // The account is looked up for the registrations found, not for each one a branch reads.
    return { QStringLiteral(
                 "SELECT found.HospNum, found.IdNum, found.RoomID, COALESCE(a.AccountNum, '') AS "
                 "AccountNum, found.LastName, found.FirstName, found.MiddleName, found.RequestDoctor, "
                 "found.BirthDate FROM (%1) found LEFT OUTER JOIN PATIENT_DATA.tbPatientAccount a ON "
                 "a.IDNum = found.IdNum")
                 .arg(branches.join(QStringLiteral(" UNION ")))
            + order
            + (everyone ? QStringLiteral(" LIMIT %1 OFFSET %2").arg(batch.size).arg(batch.offset)
                        : QStringLiteral(" LIMIT ? OFFSET ?")),
        binds,
        exact                              ? SqlConnection::Plan::Kept
            : range.isEmpty() && !everyone ? SqlConnection::Plan::EachRun
                                           : SqlConnection::Plan::OnePlan };
}

Query registrationsQuery(bool admissions, bool currentOnly, bool byNumber, const QString &search, Batch batch)
{
    const QString table
        = admissions ? QStringLiteral("PATIENT_DATA.tbPatient") : QStringLiteral("PATIENT_DATA.tbOutPatient");
    // A number is the registration's key; a name reads the patients in list order, each with
    // their registrations (the embedded engine keeps the tables in the order written, CROSS JOIN).
    QString sql
        = QStringLiteral(
            "SELECT p.IDNum AS IdNum, m.LastName, m.FirstName, m.MiddleName, p.AdmDate, p.BillingDate, "
            "p.HospNum, a.AccountNum, a.Company AS company, p.DcrDate, m.Sex, m.BirthDate, m.HouseStreet, "
            "m.Barangay, m.Town, m.Province, m.CivilStatus, %1 AS RoomID FROM %2 "
            "LEFT OUTER JOIN PATIENT_DATA.tbPatientAccount a ON a.IDNum = p.IDNum WHERE %3")
              .arg(admissions ? QStringLiteral("p.RoomID") : QStringLiteral("''"),
                  byNumber ? QStringLiteral("%1 p JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum")
                                 .arg(table)
                           : QStringLiteral("PATIENT_DATA.tbMaster m CROSS JOIN %1 p").arg(table),
                  byNumber ? QString() : QStringLiteral("m.HospNum = p.HospNum AND "));
    if (currentOnly)
        sql += admissions ? QStringLiteral("COALESCE(p.RoomID, '') <> '' AND ")
                          : QStringLiteral("COALESCE(p.OPDStatus, '') <> 'C' AND ");
    const QString order = QStringLiteral("m.LastName, m.FirstName, m.HospNum, p.IDNum");
    if (byNumber)
        return { sql + QStringLiteral("p.IDNum = ? ORDER BY ") + order + QStringLiteral(" LIMIT ? OFFSET ?"),
            { search, batch.size, batch.offset } };
    return byNameStart(sql, {}, search, order, QStringLiteral("LastName, FirstName, HospNum, IdNum"), batch);
}

Query fileNumberListQuery(const QString &column, bool byNumber, const QString &search, Batch batch)
{
    const QString select
        = QStringLiteral("SELECT m.%1 AS FileNum, m.LastName, m.FirstName, m.MiddleName, m.BirthDate, "
                         "'' AS Closed, m.HospNum FROM PATIENT_DATA.tbMaster m WHERE ")
              .arg(column);
    const QString order = QStringLiteral("m.LastName, m.FirstName, m.HospNum");
    if (byNumber)
        return { select + QStringLiteral("m.%1 = ? ORDER BY ").arg(column) + order
                + QStringLiteral(" LIMIT ? OFFSET ?"),
            { search, batch.size, batch.offset } };
    return byNameStart(select + QStringLiteral("COALESCE(m.%1, '') <> '' AND ").arg(column), {}, search,
        order, QStringLiteral("LastName, FirstName, HospNum"), batch);
}

Query requestListQuery(
    const QString &revenueId, const QString &search, const RequestListFilters &filters, Batch batch)
{
    // The patient's requests that pass the filters: the latest of them, and whether there is one.
    QString requests = QStringLiteral(
        "FROM RADIOLOGY.tbRadiologyRequests r WHERE r.HospNum = m.HospNum AND r.RevenueID = ?");
    QVariantList requestBinds { revenueId };
    if (!filters.doctor.isEmpty()) {
        requests += QStringLiteral(" AND EXISTS (SELECT 1 FROM RADIOLOGY.tbRadiologyResults s "
                                   "WHERE s.RequestNum = r.RequestNum AND s.RevenueID = r.RevenueID "
                                   "AND (s.RadCode = ? OR s.RadCode2 = ?))");
        requestBinds << filters.doctor << filters.doctor;
    }
    if (filters.verified)
        requests += QStringLiteral(" AND COALESCE(r.VerifyDate, '') <> ''");
    if (filters.patientClass == QLatin1String("1"))
        requests += QStringLiteral(" AND r.IdNum IN (SELECT IDNum FROM PATIENT_DATA.tbPatient)");
    else if (filters.patientClass == QLatin1String("2"))
        requests += QStringLiteral(" AND r.IdNum IN (SELECT IDNum FROM PATIENT_DATA.tbOutPatient)");
    const QString select = QStringLiteral("SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, (SELECT "
                                          "MAX(r.RequestNum) %1) AS RequestNum "
                                          "FROM PATIENT_DATA.tbMaster m WHERE EXISTS (SELECT 1 %1) AND ")
                               .arg(requests);
    const QVariantList selectBinds = requestBinds + requestBinds;
    const QString order = QStringLiteral("m.LastName, m.FirstName, m.HospNum");
    const QString outerOrder = QStringLiteral("LastName, FirstName, HospNum");
    if (search.isEmpty())
        return byNameStart(select, selectBinds, search, order, outerOrder, batch);
    // The number on its own, beside the name's start.
    return byNameStart(select, selectBinds, search, order, outerOrder, batch,
        { { select + QStringLiteral("m.HospNum = ?"), selectBinds + QVariantList { search } } });
}

Query resultListQuery(const QString &searchKey, const QString &revenueId, const QString &fileNumberColumn,
    const QString &search, Batch batch)
{
    const QString columns = QStringLiteral(
        "SELECT q.RequestNum, m.LastName, m.FirstName, m.MiddleName, m.HospNum, q.IdNum, q.TransDate, "
        "q.Description FROM ");
    const QString order
        = QStringLiteral("m.LastName, m.FirstName, m.HospNum, q.TransDate DESC, q.RequestNum DESC");
    const QString outerOrder
        = QStringLiteral("LastName, FirstName, HospNum, TransDate DESC, RequestNum DESC");
    const QString page = QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT ? OFFSET ?");
    // A registration's requests are few, and a key of the requests.
    if (searchKey == QLatin1String("0")) {
        return { columns
                + QStringLiteral("RADIOLOGY.tbRadiologyResults s JOIN RADIOLOGY.tbRadiologyRequests q ON "
                                 "q.RequestNum = s.RequestNum AND q.RevenueID = s.RevenueID JOIN "
                                 "PATIENT_DATA.tbMaster m ON m.HospNum = q.HospNum WHERE s.RevenueID = ? AND "
                                 "q.IdNum = ? AND q.RevenueID = ?")
                + page,
            { revenueId, search, revenueId, batch.size, batch.offset } };
    }
    const QString patientsFirst = columns
        + QStringLiteral(
            "PATIENT_DATA.tbMaster m CROSS JOIN RADIOLOGY.tbRadiologyRequests q WHERE q.HospNum = "
            "m.HospNum AND q.RevenueID = ? AND ")
        + hasResult(QStringLiteral("q")) + QStringLiteral(" AND ");
    if (searchKey == QLatin1String("3") && fileNumberColumn.isEmpty())
        return { patientsFirst + QStringLiteral("m.HospNum IS NULL") + page,
            { revenueId, batch.size, batch.offset } };
    // A patient can have thousands of requests in a department. Read from the newest, a
    // patient's rows end at the date of the batch's last one: that date bounds each patient's
    // read. It is the same whatever order the requests of one moment take, so that it is read
    // down the index of the patient's dates, only as far as the batch's end; the undated requests
    // last there, as that index read backward holds them (the server lists them first, so that on
    // it the bound may take a few more rows than the batch needs). The requests without a date are
    // read apart, by the department's index of dates.
    const QString since = QStringLiteral("COALESCE((SELECT r.TransDate FROM RADIOLOGY.tbRadiologyRequests r "
                                         "WHERE r.HospNum = m.HospNum AND r.RevenueID = ? AND ")
        + hasResult(QStringLiteral("r"))
        + QStringLiteral(" ORDER BY r.TransDate DESC NULLS LAST LIMIT 1 OFFSET ?), '')");
    const QVariantList sinceBinds { revenueId, batch.size + batch.offset - 1 };
    const QString undated
        = QStringLiteral("q.HospNum = m.HospNum AND q.RevenueID = ? AND q.TransDate IS NULL AND ")
        + hasResult(QStringLiteral("q"));
    if (searchKey != QLatin1String("2") && searchKey != QLatin1String("3")) {
        return byNameStart(
            patientsFirst + QStringLiteral("q.TransDate >= ") + since + QStringLiteral(" AND "),
            QVariantList { revenueId } + sinceBinds, search, order, outerOrder, batch,
            { { columns
                    + QStringLiteral(
                        "RADIOLOGY.tbRadiologyRequests q CROSS JOIN PATIENT_DATA.tbMaster m WHERE ")
                    + undated + QStringLiteral(" AND ") + MasterName + QStringLiteral(" LIKE ?"),
                { revenueId, likePrefix(search) } } });
    }
    // A hospital number is one patient, a file number one or a few sharing it: each patient's
    // bound is read once, before their requests. Beside each request, the server's one plan for
    // every number would read the patient's newest requests again for every one of them. The
    // undated requests read the patients apart: the embedded engine, merging the two reads of the
    // bounds in order, would read them for every request.
    const QString patient = searchKey == QLatin1String("2")
        ? QStringLiteral("m.HospNum = ?")
        : QStringLiteral("m.%1 = ?").arg(fileNumberColumn);
    const QString patients = QStringLiteral("WITH b AS MATERIALIZED (SELECT m.HospNum, m.LastName, "
                                            "m.FirstName, m.MiddleName, %1 AS Since FROM "
                                            "PATIENT_DATA.tbMaster m WHERE %2) ")
                                 .arg(since, patient);
    const QString dated = columns
        + QStringLiteral("b m CROSS JOIN RADIOLOGY.tbRadiologyRequests q WHERE q.HospNum = m.HospNum AND "
                         "q.RevenueID = ? AND q.TransDate >= m.Since AND ")
        + hasResult(QStringLiteral("q"));
    return { patients
            + QStringLiteral("SELECT * FROM (%1 UNION ALL %2) found ORDER BY %3 LIMIT ? OFFSET ?")
                  .arg(dated,
                      columns
                          + QStringLiteral(
                              "PATIENT_DATA.tbMaster m CROSS JOIN RADIOLOGY.tbRadiologyRequests q WHERE ")
                          + patient + QStringLiteral(" AND ") + undated,
                      outerOrder),
        sinceBinds + QVariantList { search, revenueId, search, revenueId, batch.size, batch.offset },
        SqlConnection::Plan::OnePlan };
}

Query admittedERQuery(
    const QString &fromDay, const QString &toDay, const QString &revenueId, const QString &criterion)
{
    // The requests of the days are the key (the request date's index), read first; the rest are
    // joins by number, the admission's type first (its index holds it) so that only the ER
    // admissions' rows are read. The plan is the same for any days: the server keeps one.
    QString sql = QStringLiteral(
        "SELECT m.LastName, m.FirstName, m.MiddleName, p.IDNum, p.ERNum, r.Description, r.TransDate, "
        "COALESCE(e.RateB, e.RateA) AS Amount, d.LastName AS DocLast, d.FirstName AS DocFirst, "
        "d.MiddleName AS DocMiddle, p.AdmDate, p.RoomID, r.Stat "
        "FROM RADIOLOGY.tbRadiologyRequests r CROSS JOIN PATIENT_DATA.tbPatient2 p2 "
        "CROSS JOIN PATIENT_DATA.tbPatient p CROSS JOIN PATIENT_DATA.tbMaster m "
        "LEFT OUTER JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = r.RevenueID AND e.ItemID = r.ItemID "
        "LEFT OUTER JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.RequestDoctorCode "
        "WHERE p2.IDNum = r.IdNum AND p.IDNum = p2.IDNum AND m.HospNum = p.HospNum "
        "AND r.TransDate >= ? AND r.TransDate < ? AND p2.AdmissionTypeID = 'ER' "
        "AND COALESCE(r.Status, '') <> 'C'");
    QVariantList binds { fromDay, toDay };
    if (!revenueId.isEmpty()) {
        sql += QStringLiteral(" AND r.RevenueID = ?");
        binds << revenueId;
    }
    if (!criterion.isEmpty()) {
        sql += QStringLiteral(" AND (%1 || ' ' || COALESCE(m.MiddleName, '')) LIKE ?").arg(MasterName);
        binds << likePrefix(criterion);
    }
    return { sql + QStringLiteral(" ORDER BY m.LastName, m.FirstName, p.IDNum, r.TransDate, r.RequestNum"),
        binds, SqlConnection::Plan::OnePlan };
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

QString wardLineWaiting()
{
    return QStringLiteral("(n.Status IS NULL OR n.Status = 'P')");
}

QString wardLineJoins()
{
    return QStringLiteral(
        " LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = n.HospNum"
        " LEFT JOIN PATIENT_DATA.tbPatient p ON p.IDNum = n.IdNum"
        " LEFT JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = n.RevenueID AND e.ItemID = n.ItemID"
        " LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = n.DoctorID");
}

QString wardDoctorName()
{
    return fullName(QStringLiteral("d."));
}

namespace {
// The patients whose upper-cased last name may begin with a range's start (bound by
// lastNamesPatientsBinds): those stored in capitals from the index over the names, the others
// from the index of the names not stored in capitals. The second read leaves out the first's
// patients, so that no patient is read twice without sorting them all.
QString lastNamesPatientsSql()
{
    return QStringLiteral(
        "SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE LastName >= ? AND LastName < ? "
        "UNION ALL SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE %1 AND %2 >= ? AND %2 < ? AND "
        "NOT (COALESCE(LastName, '') >= ? AND COALESCE(LastName, '') < ?)")
        .arg(nameNotInCapitals(QString()), UpperPatientName);
}

QVariantList lastNamesPatientsBinds(const PrefixRange &names)
{
    return { names.from, names.to, names.from, names.to, names.from, names.to };
}

// Those patients as `k`, at the head of a statement. They are read whole before any line: the
// server would otherwise share reading them among workers that take longer to start than the
// whole search.
QString withLastNamesPatients()
{
    return QStringLiteral("WITH k AS MATERIALIZED (%1) ").arg(lastNamesPatientsSql());
}

// The patients `k`, joined to what follows.
QString lastNamesPatients()
{
    return QStringLiteral("k CROSS JOIN ");
}

// The keys `key` of the lines `lines` ("TABLE alias WHERE ...") of each of the patients `k`, in the
// list's order (by RequestDate and the key) up to `batchEnd`: each patient's lines looked up apart in
// a lateral read, then merged. The server's one plan for every name would otherwise join the
// patients to every line of the department, hashed, however few the name's patients are.
QString eachPatientsLineKeys(const QString &alias, const QString &key, const QString &lines, int batchEnd)
{
    const QString order = QStringLiteral(" ORDER BY %1.RequestDate, %1.%2 LIMIT %3");
    return QStringLiteral("SELECT x.%1 FROM k CROSS JOIN LATERAL (SELECT %2.%1, %2.RequestDate FROM ")
               .arg(key, alias)
        + lines + order.arg(alias, key).arg(batchEnd) + QStringLiteral(") x")
        + order.arg(QStringLiteral("x"), key).arg(batchEnd);
}

// Whether the patient of the line `alias` is one of the patients `k`. Not a plain IN: each engine
// would make that a join that reads the patients first, not a set each line is checked against.
QString inLastNamesPatients(const QString &alias)
{
    return QStringLiteral("(%1HospNum IN (SELECT HospNum FROM k)) IS TRUE").arg(alias);
}

// Whether the patients of `names`, the range of `lastName`'s upper-cased start, are those whose
// last name begins with the whole of it: no wildcard, comma or other character the range stops
// at. The range is then the search, and the pattern's filter would only mislead the server's
// planner, which cannot weigh it and takes the commonest name for a rare one.
bool rangeIsWholeName(const PrefixRange &names, const QString &lastName)
{
    return !names.isEmpty() && names.from.size() == lastName.size() && !lastName.contains(QLatin1Char(','));
}

// Patient `m`'s upper-cased last name begins with the range's start (bound: from, to, from, to).
QString lastNameInRange()
{
    return QStringLiteral("((m.LastName >= ? AND m.LastName < ?) OR (%1 AND %2 >= ? AND %2 < ?))")
        .arg(nameNotInCapitals(QStringLiteral("m.")), upperName(QStringLiteral("m.")));
}

// The name's filter of a list whose patient is `m`: the range where it is the search, else the
// list's own `patternFilter` of the last name's start. Read patients first, the range is theirs.
void filterByLastName(QString &sql, QVariantList &binds, const PrefixRange &names, const QString &lastName,
    const QString &patternFilter, bool patientsFirst)
{
    if (!rangeIsWholeName(names, lastName)) {
        sql += QStringLiteral(" AND ") + patternFilter;
        binds << likePrefix(lastName);
    } else if (!patientsFirst) {
        sql += QStringLiteral(" AND ") + lastNameInRange();
        binds << names.from << names.to << names.from << names.to;
    }
}

// The upper-cased last name the inbox's search ("LAST, FIRST") begins with.
QString wardSearchLastName(const QString &search)
{
    return search.trimmed().section(QLatin1Char(','), 0, 0).trimmed().toUpper();
}
} // namespace

namespace {
// The upper-cased first name the inbox's search ("LAST, FIRST") holds.
QString wardSearchFirstName(const QString &search)
{
    return search.trimmed().section(QLatin1Char(','), 1, 1).trimmed().toUpper();
}

// Whether the inbox's search is a whole last name alone, whose batch may come from the keys of
// its lines in the list's order.
bool wardKeysServe(const QString &search, const std::optional<Batch> &batch)
{
    const QString last = wardSearchLastName(search);
    return batch && wardSearchFirstName(search).isEmpty() && rangeIsWholeName(upperPrefixRange(last), last);
}

// A waiting line `n` as the index of the department's waiting lines with their patients states it:
// the server proves only this form, so that no list but the walk against the name's patients
// reads that index.
QString wardLineWaitingWithPatient()
{
    return QStringLiteral("COALESCE(n.Status, 'P') = 'P'");
}

// The keys of the batch's waiting lines of the name's patients `k`, in the list's order up to the
// batch's end: each patient's own from the index of the patients' waiting lines, or the
// department's walked against the patients. The server's one plan for every name would merge all
// the patients with every waiting line: there a lateral read looks each patient's lines up apart.
// The embedded engine's walk of a name too common to read first (NameRoute::Walk) tests each
// waiting line's patient against the name's range, from the index of the waiting lines with their
// patients: the lines it passes are not read.
QString wardLineKeys(SqlConnection::Engine engine, NameRoute route, int batchEnd)
{
    const QString order = QStringLiteral(" ORDER BY %1RequestDate, %1RequestNum LIMIT %2");
    const QString lines = QStringLiteral("STATION.tbNurseCommunicationFile n WHERE ");
    const QString ofDepartment = QStringLiteral("n.RevenueID = ? AND ");
    if (route == NameRoute::Walk) {
        return QStringLiteral("SELECT n.RequestNum FROM STATION.tbNurseCommunicationFile n CROSS JOIN "
                              "PATIENT_DATA.tbMaster m WHERE ")
            + ofDepartment + wardLineWaitingWithPatient() + QStringLiteral(" AND m.HospNum = n.HospNum AND ")
            + lastNameInRange() + order.arg(QStringLiteral("n.")).arg(batchEnd);
    }
    if (route == NameRoute::PatientSet) {
        return QStringLiteral("SELECT n.RequestNum FROM ") + lines + ofDepartment
            + wardLineWaitingWithPatient() + QStringLiteral(" AND ")
            + inLastNamesPatients(QStringLiteral("n.")) + order.arg(QStringLiteral("n.")).arg(batchEnd);
    }
    const QString ofPatient = QStringLiteral("n.HospNum = k.HospNum AND ") + ofDepartment + wardLineWaiting();
    if (engine == SqlConnection::Engine::PostgreSQL)
        return eachPatientsLineKeys(
            QStringLiteral("n"), QStringLiteral("RequestNum"), lines + ofPatient, batchEnd);
    return QStringLiteral("SELECT n.RequestNum FROM ") + lastNamesPatients() + lines + ofPatient
        + order.arg(QStringLiteral("n.")).arg(batchEnd);
}
} // namespace

Query wardInboxQuery(SqlConnection::Engine engine, const QString &revenueId, const QString &fileNumberColumn,
    const QString &search, const std::optional<Batch> &batch, NameRoute route)
{
    const QString fileNumber
        = fileNumberColumn.isEmpty() ? QStringLiteral("''") : QStringLiteral("m.") + fileNumberColumn;
    const QString s = search.trimmed();
    const QString last = wardSearchLastName(s);
    const PrefixRange names = upperPrefixRange(last);
    const bool keysServe = wardKeysServe(s, batch);
    if (names.isEmpty() || (route == NameRoute::PatientSet && !keysServe))
        route = NameRoute::Walk;
    const bool namesFirst = route == NameRoute::PatientsFirst;
    // The waiting lines (printed, or with no status) are the department's range of their own
    // index, in the list's order: a batch stops at its end instead of sorting every waiting line.
    // Few patients of a name are read first instead, each with their own waiting lines: those
    // stored in capitals from the index over the names, the others from the index of the names
    // not stored in capitals.
    // With the whole last name and no first name, the batch's lines come by their keys alone, and
    // only the batch's lines are read (on the server not on the walk, whose one plan then stops
    // keeping the patients it looked up).
    const bool keysFirst = keysServe && (route != NameRoute::Walk || engine == SqlConnection::Engine::SQLite);
    const QString first = wardSearchFirstName(s);
    QString sql = (route != NameRoute::Walk ? withLastNamesPatients() : QString())
        + QStringLiteral(
            "SELECT n.HospNum, n.IdNum, m.LastName, m.FirstName, m.MiddleName, n.ItemID, "
            "COALESCE(e.Description, n.ItemID) AS Examination, n.RevenueID AS Department, n.RequestDate, "
            "m.HouseStreet, m.Barangay, m.Town, m.Sex, m.CivilStatus, m.BirthDate, '' AS Age, p.AdmDate, "
            "p.RoomID, n.DoctorID, CASE WHEN n.DoctorID IS NULL THEN '' ELSE %1 END AS DoctorName, "
            "n.ChargedDate, n.Remarks, n.PatientType, CAST(n.RequestNum AS TEXT) AS RequestNum, "
            "n.RequestedBy, "
            "n.StationID AS Station, n.isPortable, n.StationID, n.reason, n.Stat, n.Revoke_UserID, "
            "%2 AS FileNumber, p.ERNum, n.Status AS RecordStatus FROM ")
              .arg(wardDoctorName(), fileNumber);
    QVariantList binds;
    if (route != NameRoute::Walk)
        binds << lastNamesPatientsBinds(names);
    if (keysFirst) {
        // The keys are the batch's lines of the department, waiting when the statement began.
        sql += QLatin1Char('(') + wardLineKeys(engine, route, batch->offset + batch->size)
            + QStringLiteral(") t CROSS JOIN STATION.tbNurseCommunicationFile n") + wardLineJoins()
            + QStringLiteral(" WHERE n.RequestNum = t.RequestNum");
        binds << revenueId;
        if (route == NameRoute::Walk)
            binds << names.from << names.to << names.from << names.to;
    } else {
        sql += (namesFirst ? lastNamesPatients() : QString())
            + QStringLiteral("STATION.tbNurseCommunicationFile n") + wardLineJoins()
            + QStringLiteral(" WHERE ")
            + (namesFirst ? QStringLiteral("n.HospNum = k.HospNum AND ") : QString())
            + QStringLiteral("n.RevenueID = ? AND ") + wardLineWaiting();
        binds << revenueId;
        if (!s.isEmpty()) {
            filterByLastName(sql, binds, names, last, QStringLiteral("UPPER(m.LastName) LIKE ?"), namesFirst);
            if (!first.isEmpty()) {
                sql += QStringLiteral(" AND UPPER(m.FirstName) LIKE ?");
                binds << likePrefix(first);
            }
        }
    }
    // The request number is the line's key: it orders the lines of one moment, so batches meet.
    sql += QStringLiteral(" ORDER BY n.RequestDate, n.RequestNum");
    if (batch) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        binds << batch->size << batch->offset;
    }
    // The walk is one plan for every value, and planning the joins for each would take longer
    // than reading a batch. The name's patients first with their lines whole are planned for the
    // name: a plan made without it walks the department's lines and joins the patients to them.
    // Their keys alone are one plan too.
    return { sql, binds,
        namesFirst && !keysFirst ? SqlConnection::Plan::EachRun : SqlConnection::Plan::OnePlan };
}

namespace {
// A number the query `sql` answers, kept per connection for NameCountKeptMs: the answers only pick
// the quicker of two ways to the same rows, and they change only as rows are written, so that a
// list's batches and refreshes of one search cost no round trip for them.
double keptNumber(const SqlConnection &c, const QString &sql, const QVariantList &binds)
{
    struct Kept
    {
        double number;
        QElapsedTimer age;
    };
    static QMutex guard;
    static QHash<QString, Kept> kept;
    QString key = c.connectionName() + QLatin1Char('\n') + sql;
    for (const QVariant &v : binds)
        key += QLatin1Char('\n') + v.toString();
    {
        const QMutexLocker lock(&guard);
        const auto known = kept.constFind(key);
        if (known != kept.constEnd() && known->age.elapsed() < NameCountKeptMs)
            return known->number;
    }
    const double number = c.scalar(sql, binds).toDouble();
    constexpr qsizetype NumbersKept = 512;
    const QMutexLocker lock(&guard);
    if (kept.size() >= NumbersKept)
        kept.clear();
    Kept now { number, {} };
    now.age.start();
    kept.insert(key, now);
    return number;
}

// A count of rows up to `cap`.
int cappedCount(const SqlConnection &c, const QString &sql, const QVariantList &binds, int cap)
{
    return int(keptNumber(
        c, QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT ?) few").arg(sql), binds + QVariantList { cap }));
}

// The patients the server's statistics count; none where it has gathered none.
double patientsTheServerCounts(const SqlConnection &c)
{
    return keptNumber(c,
        QStringLiteral("SELECT COALESCE(MAX(reltuples), 0) FROM pg_class WHERE oid = "
                       "to_regclass('PATIENT_DATA.tbMaster')"),
        {});
}
} // namespace

NameRoute nameRoute(const SqlConnection &c, const PrefixRange &names, const QString &linesSql,
    const QVariantList &linesBinds, int batchEnd, int linesAPatientCosts)
{
    if (names.isEmpty())
        return NameRoute::Walk;
    const int patients = cappedCount(c,
        QStringLiteral("SELECT 1 FROM PATIENT_DATA.tbMaster WHERE LastName >= ? AND LastName < ?"),
        { names.from, names.to }, NamesFirstMostPatients);
    if (patients >= NamesFirstMostPatients || patients >= cappedCount(c, linesSql, linesBinds, patients + 1))
        return NameRoute::Walk;
    if (linesAPatientCosts > 0 && c.engine() == SqlConnection::Engine::PostgreSQL) {
        // The walk passes about the batch's share of the name's part of every patient.
        const double everyone = patientsTheServerCounts(c);
        const double patientsCost = double(patients) * linesAPatientCosts;
        if (everyone > 0 && patientsCost * patients > double(batchEnd) * everyone)
            return NameRoute::PatientSet;
    }
    return NameRoute::PatientsFirst;
}

Query wardInboxQuery(const SqlConnection &c, const QString &revenueId, const QString &fileNumberColumn,
    const QString &search, const std::optional<Batch> &batch)
{
    // A patient's lines are one look-up each, a waiting line of the department's walk one for its
    // patient's name: the name's patients are read first when they are fewer than the waiting
    // lines and than the lines a walk would pass to fill a batch.
    const bool keysServe = wardKeysServe(search, batch);
    const NameRoute route = nameRoute(c, upperPrefixRange(wardSearchLastName(search)),
        QStringLiteral("SELECT 1 FROM STATION.tbNurseCommunicationFile n WHERE n.RevenueID = ? AND ")
            + wardLineWaiting(),
        { revenueId }, keysServe ? batch->offset + batch->size : 0,
        keysServe ? ServerWaitingLinesAPatientCosts : 0);
    return wardInboxQuery(c.engine(), revenueId, fileNumberColumn, search, batch, route);
}

Query cashListQuery(const QString &groupType, const QString &text, const std::optional<Batch> &batch)
{
    // The uncharged lines come from their index in the list's order, each line's department
    // looked up after it: the assessments are grouped as they come and a batch stops at its end.
    const QString select = QStringLiteral(
        "SELECT a.ORNumber AS AssessNum, a.Name AS PatientName, a.HospNum, MIN(a.TransDate) AS TransDate "
        "FROM BILLING.tbCashAssessment a CROSS JOIN RADIOLOGY.tbRadiologyRevenues r "
        "WHERE r.RevenueID = a.RevenueID AND r.Gtype = ? AND %1 AND "
        "COALESCE(a.ORNumber, '') <> '' AND a.Name LIKE ?%2 GROUP BY a.Name, a.ORNumber, a.HospNum");
    const QString uncharged = QStringLiteral("a.ChargedDate IS NULL");
    const QString order = QStringLiteral(" ORDER BY a.Name, a.ORNumber, a.HospNum");
    const QVariantList binds { groupType, likePrefix(text) };
    const PrefixRange range = upperPrefixRange(text);
    if (range.isEmpty()) {
        if (!batch)
            return { select.arg(uncharged, QString()) + order, binds };
        return { select.arg(uncharged, QString()) + order + QStringLiteral(" LIMIT ? OFFSET ?"),
            binds + QVariantList { batch->size, batch->offset } };
    }
    // A name stored in capitals that matches is in the range of the text's start, read in list
    // order; the few names not stored in capitals have an index of their own, read whole (the
    // charge date, written so that no index of it is taken, is only their filter).
    const QString inCapitals = select.arg(uncharged, QStringLiteral(" AND a.Name >= ? AND a.Name < ?"));
    const QString others = select.arg(QStringLiteral("(a.ChargedDate || '') IS NULL"),
        QStringLiteral(" AND a.Name <> UPPER(a.Name) AND UPPER(a.Name) >= ? AND UPPER(a.Name) < ?"));
    const QVariantList rangeBinds = binds + QVariantList { range.from, range.to };
    const QString outer = QStringLiteral(" ORDER BY PatientName, AssessNum, HospNum");
    if (!batch)
        return { QStringLiteral("SELECT * FROM (%1 UNION %2) found").arg(inCapitals, others) + outer,
            rangeBinds + rangeBinds };
    return {
        QStringLiteral("SELECT * FROM (%1 UNION %2) found").arg(limitedBranch(inCapitals, order, 0), others)
            + outer + QStringLiteral(" LIMIT ? OFFSET ?"),
        rangeBinds + QVariantList { batch->size + batch->offset } + rangeBinds
            + QVariantList { batch->size, batch->offset },
        SqlConnection::Plan::OnePlan
    };
}

Query prepaidWaitingQuery()
{
    // Any one line tells: the first of the department that has one, from the waiting lines' index.
    return { QStringLiteral("SELECT RevenueID, IdNum, RequestDate FROM PATIENT_DATA.tbOPDCommunicationFile "
                            "WHERE Prepaid = 'Y' AND (Processed IS NULL OR Processed <> 'Y') "
                            "ORDER BY RevenueID, RequestDate, CommID LIMIT 1"),
        {} };
}

namespace {
// The patient `m` and exam `e` of the out-patient request lines `o`.
// The exam of slip `o`.
QString slipExamJoin()
{
    return QStringLiteral(
        " LEFT JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = o.RevenueID AND e.ItemID = o.ItemID");
}

QString slipJoins()
{
    return QStringLiteral(" LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = o.HospNum") + slipExamJoin();
}

// Slip `o` is one of the department's (bound) and not a prepaid request.
QString departmentSlipNotPrepaid()
{
    return QStringLiteral("o.RevenueID = ? AND COALESCE(o.Prepaid, '') <> 'Y'");
}

// Slip `o` is one of the department's (bound) that its list shows as waiting to be printed.
QString departmentSlipWaiting()
{
    return departmentSlipNotPrepaid() + QStringLiteral(" AND COALESCE(o.Printed, '') <> 'Y'");
}
} // namespace

Query waitingSlipQuery(const QString &revenueId)
{
    return { QStringLiteral("SELECT o.CommID FROM PATIENT_DATA.tbOPDCommunicationFile o WHERE ")
            + departmentSlipWaiting() + QStringLiteral(" LIMIT 1"),
        { revenueId } };
}

Query prepaidRequestsQuery(const QString &revenueId, const std::optional<Batch> &batch)
{
    // The waiting lines are the department's range of their own index, in the list's order.
    QVariantList binds { revenueId };
    const QString limit = cappedLimit(SlipListRows, batch, binds);
    return { QStringLiteral(
                 "SELECT o.HospNum AS Hospnum, o.IdNum AS IDNum, m.LastName, m.FirstName AS Firstname, "
                 "m.MiddleName AS Middlename, o.ItemID, COALESCE(e.Description, o.ItemID) AS ItemDesc, "
                 "o.RefNum, COALESCE(o.RequestedBy, '') AS \"Requesting Nurse\", o.RequestDate "
                 "FROM PATIENT_DATA.tbOPDCommunicationFile o")
            + slipJoins()
            + QStringLiteral(" WHERE o.RevenueID = ? AND o.Prepaid = 'Y' AND (o.Processed IS NULL OR "
                             "o.Processed <> 'Y') ORDER BY o.RequestDate, o.CommID")
            + limit,
        binds };
}

namespace {
// The slips a list of them shows up to the end of `batch`.
int slipsUpToBatchEnd(const std::optional<Batch> &batch)
{
    return batch ? std::min(SlipListRows, batch->offset + batch->size) : SlipListRows;
}

// The server's walk of the department's slips (as `o`) for a whole last name, each slip's
// patient looked up by its key in a subquery the server keeps apart: it cannot read the name's
// patients first and sort their slips, so the walk is the one plan for every name and is kept,
// not planned again at each run. The batch's bounds are written into the statement: bound, they
// would leave the server to cost the walk as if it read a tenth of the department's slips.
Query serverSlipWalk(const QString &columns, const QString &order, const QString &revenueId,
    const PrefixRange &names, const std::optional<Batch> &batch)
{
    const int offset = batch ? batch->offset : 0;
    const int rows = batch ? cappedRows(SlipListRows, *batch) : SlipListRows;
    return { columns
            + QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile o CROSS JOIN LATERAL (SELECT m.LastName, "
                             "m.FirstName, m.MiddleName FROM PATIENT_DATA.tbMaster m WHERE m.HospNum = "
                             "o.HospNum AND %1 OFFSET 0) m")
                  .arg(lastNameInRange())
            + slipExamJoin() + QStringLiteral(" WHERE ") + departmentSlipNotPrepaid() + order
            + QStringLiteral(" LIMIT %1 OFFSET %2").arg(rows).arg(offset),
        { names.from, names.to, names.from, names.to, revenueId }, SqlConnection::Plan::OnePlan };
}
} // namespace

Query requestSlipsQuery(SqlConnection::Engine engine, const QString &category, const QString &revenueId,
    const QString &search, const QString &printedSince, const std::optional<Batch> &batch, NameRoute route)
{
    const QString columns = QStringLiteral("SELECT o.HospNum AS \"Hosp. No.\", o.IdNum AS \"Adm. No.\", ")
        + fullName(QStringLiteral("m."))
        + QStringLiteral(
            " AS \"Patient Name\", o.RevenueID, o.ItemID AS \"Item Code\", COALESCE(e.Description, o.ItemID) "
            "AS Description, o.Quantity, o.Amount, COALESCE(o.Printed, '') AS Printed, "
            "o.RequestNum AS \"Request Num\" FROM ");
    const QString order = QStringLiteral(" ORDER BY o.RequestDate, o.CommID");
    const int upToBatchEnd = slipsUpToBatchEnd(batch);
    // By last name, the name's few patients may be read first, each with their slips.
    const PrefixRange names = upperPrefixRange(search);
    const bool wholeName = rangeIsWholeName(names, search);
    if (category != QLatin1String("1") || names.isEmpty() || (route == NameRoute::PatientSet && !wholeName))
        route = NameRoute::Walk;
    const bool namesFirst = route == NameRoute::PatientsFirst;
    if ((namesFirst && wholeName) || route == NameRoute::PatientSet) {
        // The slips' keys come from the index of the patients' slips alone, or from the index of
        // the department's slips alone checked against the name's patients, in the list's order up
        // to the batch's end; only the slips listed are read, with their patient and exam.
        const QString slips = QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile o WHERE ");
        const QString notPrepaid = departmentSlipNotPrepaid();
        QVariantList binds = lastNamesPatientsBinds(names) << revenueId;
        const QString ofPatient = slips + QStringLiteral("o.HospNum = k.HospNum AND ") + notPrepaid;
        const QString keys = namesFirst && engine == SqlConnection::Engine::PostgreSQL
            ? eachPatientsLineKeys(QStringLiteral("o"), QStringLiteral("CommID"), ofPatient, upToBatchEnd)
            : QStringLiteral("SELECT o.CommID FROM ")
                + (namesFirst ? lastNamesPatients() + ofPatient
                              : slips + notPrepaid + QStringLiteral(" AND ")
                            + inLastNamesPatients(QStringLiteral("o.")))
                + order + QStringLiteral(" LIMIT %1").arg(upToBatchEnd);
        return { withLastNamesPatients() + columns + QLatin1Char('(') + keys
                + QStringLiteral(") t CROSS JOIN PATIENT_DATA.tbOPDCommunicationFile o") + slipJoins()
                + QStringLiteral(" WHERE o.CommID = t.CommID") + order
                + cappedLimit(SlipListRows, batch, binds),
            binds, SqlConnection::Plan::OnePlan };
    }
    if (category == QLatin1String("1") && route == NameRoute::Walk && wholeName
        && engine == SqlConnection::Engine::PostgreSQL)
        return serverSlipWalk(columns, order, revenueId, names, batch);
    QString sql = (namesFirst ? withLastNamesPatients() : QString()) + columns
        + (namesFirst ? lastNamesPatients() : QString())
        + QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile o") + slipJoins() + QStringLiteral(" WHERE ")
        + (namesFirst ? QStringLiteral("o.HospNum = k.HospNum AND ") : QString())
        + departmentSlipNotPrepaid();
    QVariantList binds;
    if (namesFirst)
        binds << lastNamesPatientsBinds(names);
    binds << revenueId;
    if (category == QLatin1String("1")) {
        filterByLastName(sql, binds, names, search,
            QStringLiteral("UPPER(COALESCE(m.LastName, '')) LIKE UPPER(?) ESCAPE '\\'"), namesFirst);
    } else if (category == QLatin1String("2")) {
        sql += QStringLiteral(" AND o.IdNum = ?");
        binds << search;
    } else if (category == QLatin1String("3")) {
        sql += QStringLiteral(" AND o.HospNum = ?");
        binds << search;
    } else {
        // The slips still waiting, and those printed since the day: each the department's range of
        // an index in the list's order, read up to the batch's end and merged, the patient and
        // exam looked up only for the lines listed.
        const QString lines
            = QStringLiteral("SELECT * FROM (SELECT o.* FROM PATIENT_DATA.tbOPDCommunicationFile o "
                             "WHERE %1 ORDER BY o.RequestDate, o.CommID LIMIT %3) %2");
        binds = { revenueId, revenueId, printedSince };
        const QString limit = cappedLimit(SlipListRows, batch, binds);
        return { columns
                + QStringLiteral("(%1 UNION ALL %2) o")
                      .arg(lines.arg(departmentSlipWaiting(), QStringLiteral("w")).arg(upToBatchEnd),
                          lines
                              .arg(departmentSlipNotPrepaid()
                                      + QStringLiteral(
                                          " AND COALESCE(o.Printed, '') = 'Y' AND o.RequestDate >= ?"),
                                  QStringLiteral("p"))
                              .arg(upToBatchEnd))
                + slipJoins() + order + limit,
            binds };
    }
    // By a pattern of the name (or any name on the embedded engine), the walk stops at the batch's
    // end for a common one and passes every slip for a rare one: a plan for any pattern, which the
    // server settles on after a few runs of one, hashes every slip of the department. Each is
    // planned for itself.
    return { sql + order + cappedLimit(SlipListRows, batch, binds), binds,
        category == QLatin1String("1") ? SqlConnection::Plan::EachRun : SqlConnection::Plan::Kept };
}

Query requestSlipsQuery(const SqlConnection &c, const QString &category, const QString &revenueId,
    const QString &search, const QString &printedSince, const std::optional<Batch> &batch)
{
    if (category != QLatin1String("1"))
        return requestSlipsQuery(c.engine(), category, revenueId, search, printedSince, batch);
    // The walk passes every slip line of the department, from every year, looking up each line's
    // patient, or checking it against the name's patients, until the batch is full.
    const PrefixRange names = upperPrefixRange(search);
    const NameRoute route = nameRoute(c, names,
        QStringLiteral("SELECT 1 FROM PATIENT_DATA.tbOPDCommunicationFile o WHERE ")
            + departmentSlipNotPrepaid(),
        { revenueId }, slipsUpToBatchEnd(batch),
        rangeIsWholeName(names, search) ? ServerSlipsAPatientCosts : 0);
    return requestSlipsQuery(c.engine(), category, revenueId, search, printedSince, batch, route);
}

namespace {
// The upper-cased start of the last name of every patient's "LAST, FIRST" that the loans' search
// `text` (a pattern's start) matches; empty when it has none.
PrefixRange loanSearchLastName(const QString &text)
{
    const QString last = upperPrefixRange(text).from.section(QLatin1Char(','), 0, 0);
    return last.isEmpty() ? PrefixRange() : PrefixRange { last, pastStart(last) };
}

// The end of a list of loans `b` newest first (the loan's number orders the loans of one moment,
// so batches meet): a batch of them, or all.
QString loansNewestFirst(const QString &alias, const std::optional<Batch> &batch, QVariantList &binds)
{
    QString sql = QStringLiteral(" ORDER BY %1.BorrowedDate DESC, %1.LoanID DESC").arg(alias);
    if (batch) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        binds << batch->size << batch->offset;
    }
    return sql;
}
} // namespace

Query borrowedFilmsQuery(const QString &revenueId, const QString &mode, const QString &text,
    const QString &fileNumberColumn, const std::optional<Batch> &batch)
{
    const QString columns = QStringLiteral(
        "SELECT b.LoanID, b.RequestNum AS Requestnum, q.HospNum, %1 AS PatientName, q.ItemID AS Code, "
        "q.Description AS Exam, b.BorrowedBy, b.BorrowedDate, b.Location, b.ReturnedBy AS returnedby, "
        "b.ReturnedDate AS returneddate, b.BorrowedUser AS \"USER\", %2 AS Status FROM ")
                                .arg(fullName(QStringLiteral("b.")),
                                    fileNumberColumn.isEmpty() ? QStringLiteral("''")
                                                               : QStringLiteral("m.") + fileNumberColumn);
    const QString joins
        = QStringLiteral("JOIN RADIOLOGY.tbRadiologyRequests q ON q.RequestNum = b.RequestNum "
                         "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = q.HospNum ");
    const QString pattern = SqlText::likeLiteral(text) + QLatin1Char('%');
    QVariantList binds { revenueId };
    if (mode == QLatin1String("2") || mode == QLatin1String("3")) {
        // The batch's loans are found among the department's loans alone, by the borrower in the
        // index of the newest loans, by the patient from the index of their last names; the rest
        // of each loan is read only for them.
        QString where = QStringLiteral("w.RevenueID = ? AND ");
        if (mode == QLatin1String("2")) {
            where += QStringLiteral("w.BorrowedBy LIKE ?");
        } else {
            const PrefixRange lastName = loanSearchLastName(text);
            if (!lastName.isEmpty()) {
                where += QStringLiteral("UPPER(COALESCE(w.LastName, '')) >= ? AND "
                                        "UPPER(COALESCE(w.LastName, '')) < ? AND ");
                binds << lastName.from << lastName.to;
            }
            where += QStringLiteral("(COALESCE(w.LastName, '') || ', ' || COALESCE(w.FirstName, '')) LIKE ?");
        }
        binds << pattern;
        const QString found = QStringLiteral("SELECT w.LoanID FROM RADIOLOGY.tbRadioBorrowedFilms w WHERE ")
            + where + loansNewestFirst(QStringLiteral("w"), batch, binds);
        return { columns
                + QStringLiteral("(%1) k JOIN RADIOLOGY.tbRadioBorrowedFilms b ON b.LoanID = k.LoanID ")
                      .arg(found)
                + joins + loansNewestFirst(QStringLiteral("b"), std::nullopt, binds),
            binds };
    }
    // The department's loans are a range of the index over the department, date and number,
    // read in the list's order.
    QString where = QStringLiteral("b.RevenueID = ?");
    if (mode == QLatin1String("4")) {
        where += QStringLiteral(" AND b.RequestNum = ?");
        binds << text.toLongLong();
    }
    return { columns + QStringLiteral("RADIOLOGY.tbRadioBorrowedFilms b ") + joins + QStringLiteral("WHERE ")
            + where + loansNewestFirst(QStringLiteral("b"), batch, binds),
        binds };
}

Query folderExamsQuery(const QString &revenueId, qlonglong request, const std::optional<Batch> &batch)
{
    // The patient's requests in the department are a range of the index over the patient,
    // department and number, read newest first: a batch stops at its end. The patient is looked
    // up first, so one plan serves a folder of any size.
    QString sql = QStringLiteral(
        "SELECT q.RequestNum AS Requestnum, q.RevenueID, q.Description AS Exam, q.TransDate, "
        "b.BorrowedBy, CASE WHEN b.LoanNum IS NOT NULL AND b.LoanNum = (SELECT o.LoanNum FROM "
        "RADIOLOGY.tbRadioBorrowedFilms o WHERE o.RevenueID = ? AND o.RequestNum = ? AND "
        "o.ReturnedDate IS NULL ORDER BY o.LoanID DESC LIMIT 1) THEN 'Y' ELSE '' END AS Mark "
        "FROM RADIOLOGY.tbRadiologyRequests q "
        "LEFT JOIN RADIOLOGY.tbRadioBorrowedFilms b ON b.RevenueID = q.RevenueID "
        "AND b.RequestNum = q.RequestNum AND b.ReturnedDate IS NULL "
        "WHERE q.HospNum = (SELECT p.HospNum FROM RADIOLOGY.tbRadiologyRequests p WHERE p.RequestNum = ? "
        "AND p.RevenueID = ?) AND q.RevenueID = ? ORDER BY q.RequestNum DESC, b.LoanID DESC");
    QVariantList binds { revenueId, request, request, revenueId, revenueId };
    if (batch) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        binds << batch->size << batch->offset;
    }
    return { sql, binds, SqlConnection::Plan::OnePlan };
}

namespace {

// The eight film slots' columns of the film record `f` whose names start with `prefix`.
QString filmSlotColumns(const char *prefix)
{
    QStringList list;
    for (int n = 1; n <= 8; ++n)
        list << QStringLiteral("f.%1%2").arg(QLatin1String(prefix)).arg(n);
    return list.join(QStringLiteral(", "));
}

// Code and name of a technologist (table alias %1), or of an employee who is none (%2).
QString filmStaffName(const QString &tech, const QString &user)
{
    return QStringLiteral("CASE WHEN %1.RadTechID IS NULL THEN %2.EmployeeName ELSE %3 END")
        .arg(tech, user, fullName(tech + QLatin1Char('.')));
}

} // namespace

Query requestWasteQuery(const QString &revenueId, qlonglong request, const QString &fileNumberColumn)
{
    const QString fileNum
        = fileNumberColumn.isEmpty() ? QStringLiteral("''") : QStringLiteral("m.") + fileNumberColumn;
    return { QStringLiteral(
                 "SELECT q.HospNum, q.RequestNum AS Requestnum, q.RefNum, q.IdNum, q.LastName, q.FirstName, "
                 "q.MiddleName, q.ItemID AS Code, q.Description, %1 AS FileNum, q.TransDate, %2, "
                 "f.WastageCause, f.Location, f.RadTechCode, %3 AS RadTech, f.DoneDate AS XrayDate, "
                 "f.DoneDate AS CTDate, f.FilmsReleased, f.FilmsUserCode AS filmsusercode, %4 AS filmsuser, "
                 "f.FilmsReceivedBy, f.FilmOnly, f.ResultOnly, f.FilmResult "
                 "FROM RADIOLOGY.tbRadiologyRequests q "
                 "LEFT JOIN RADIOLOGY.tbRadioRequestFilms f ON f.RevenueID = q.RevenueID AND f.RequestNum = "
                 "q.RequestNum "
                 "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = q.HospNum "
                 "LEFT JOIN BUILD_FILE.tbCoRadTech t ON t.RadTechID = f.RadTechCode "
                 "LEFT JOIN PASSWORD.tbUserAccount u ON u.EmployeeID = f.RadTechCode "
                 "LEFT JOIN BUILD_FILE.tbCoRadTech rt ON rt.RadTechID = f.FilmsUserCode "
                 "LEFT JOIN PASSWORD.tbUserAccount ru ON ru.EmployeeID = f.FilmsUserCode "
                 "WHERE q.RequestNum = ? AND q.RevenueID = ?")
                 .arg(fileNum, filmSlotColumns("FilmWaste"),
                     filmStaffName(QStringLiteral("t"), QStringLiteral("u")),
                     filmStaffName(QStringLiteral("rt"), QStringLiteral("ru"))),
        { request, revenueId } };
}

Query filmsUsedQuery(const QString &revenueId, qlonglong request)
{
    return { QStringLiteral("SELECT q.RequestNum AS Requestnum, %1 FROM RADIOLOGY.tbRadiologyRequests q "
                            "LEFT JOIN RADIOLOGY.tbRadioRequestFilms f ON f.RevenueID = q.RevenueID "
                            "AND f.RequestNum = q.RequestNum WHERE q.RequestNum = ? AND q.RevenueID = ?")
                 .arg(filmSlotColumns("Film")),
        { request, revenueId } };
}

namespace {
// What may follow a file number's digits: the letters of the HMO and charity suffixes and the
// marks between them.
const QString FileNumberSuffixCharacters
    = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()");

// A file number's terms: the number its digits make is the last run of digits, zeros in front
// aside; the suffix is what follows the last digit, the text before the number what stands
// before its digits, so a prefix's zeros ("X-000" + 125) belong to the number.
struct FileNumberTerms
{
    explicit FileNumberTerms(const QString &column)
        : value(QStringLiteral("m.") + column)
        , head(QStringLiteral("RTRIM(%1, '%2')").arg(value, FileNumberSuffixCharacters))
        , prefix(QStringLiteral("RTRIM(%1, '0123456789')").arg(head))
        , number(QStringLiteral("LTRIM(SUBSTR(%1, LENGTH(%2) + 1), '0')").arg(head, prefix))
    {
    }
    QString value, head, prefix, number;
};

// What the file-number lists show beside the number: its holder.
const QString FileNumberColumns = QStringLiteral("m.LastName, m.FirstName, m.MiddleName, m.HospNum");

} // namespace

Query fileNumbersByNumberQuery(const QString &column, Batch batch)
{
    const FileNumberTerms t(column);
    const QStringList parts { t.prefix, QStringLiteral("LENGTH(%1)").arg(t.number), t.number,
        QStringLiteral("SUBSTR(%1, LENGTH(%2) + 1)").arg(t.value, t.head), t.value };
    return { QStringLiteral("SELECT %1 AS FileNum, %2 FROM PATIENT_DATA.tbMaster m WHERE %1 > '' "
                            "ORDER BY %3 LIMIT ? OFFSET ?")
                 .arg(t.value, FileNumberColumns, parts.join(QStringLiteral(", "))),
        { batch.size, batch.offset }, SqlConnection::Plan::OnePlan };
}

Query fileNumbersIssuedQuery(const QString &column, Batch batch)
{
    const FileNumberTerms t(column);
    return { QStringLiteral("SELECT %1 AS FileNum, %2 FROM PATIENT_DATA.tbMaster m WHERE %1 > '' "
                            "ORDER BY LENGTH(%3) DESC, %3 DESC, %1 DESC LIMIT ? OFFSET ?")
                 .arg(t.value, FileNumberColumns, t.number),
        { batch.size, batch.offset }, SqlConnection::Plan::OnePlan };
}

Query fileNumberHolderQuery(const QString &column, const QString &number)
{
    return { QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE %1 = ? LIMIT 1").arg(column),
        { number } };
}

Query fileNumberControlQuery(const QString &column)
{
    return { QStringLiteral("SELECT MAX(%1) FROM PATIENT_DATA.tbMaster WHERE %1 >= '0000000000' AND %1 <= "
                            "'9999999999' AND LENGTH(%1) = 10")
                 .arg(column),
        {} };
}

QString highestControlNumberSql(const QString &revenueId)
{
    return QStringLiteral(
        "SELECT r.ControlNum FROM RADIOLOGY.tbRadiologyResults r WHERE r.RevenueID = %1 AND "
        "r.ControlNum >= '0000000000' AND r.ControlNum <= '9999999999' AND "
        "LENGTH(r.ControlNum) = 10 ORDER BY r.ControlNum DESC LIMIT 1")
        .arg(revenueId);
}

QString supplyStockCardSql(const QString &alias, const QString &column)
{
    return QStringLiteral("(SELECT MAX(s.%2) FROM INVENTORY.tbInvStockCard s WHERE s.RefNum = %1RefNum "
                          "AND s.ItemID = %1ItemID AND s.Quantity > 0)")
        .arg(alias, column);
}

QString requestLineNameSql(const QString &alias)
{
    return QStringLiteral("CASE WHEN %2 THEN %1Description "
                          "WHEN %1DepartmentID IN ('%3') THEN COALESCE((SELECT MAX('PROF. FEE: DR. ' || "
                          "d.LastName || ', ' || d.FirstName) FROM BUILD_FILE.tbCoDoctor d "
                          "WHERE d.DoctorID = %1ItemID), %1Description) "
                          "ELSE COALESCE((SELECT MAX(i.ItemName) FROM INVENTORY.tbInvMaster i "
                          "WHERE i.ItemID = %1ItemID AND i.LocationID = %4), %1Description) END")
        .arg(alias, RequestLines::examCondition(alias),
            RequestLines::doctorFeeDepartments().join(QStringLiteral("', '")),
            supplyStockCardSql(alias, QStringLiteral("LocationID")));
}

QString requestSearchColumns()
{
    return QStringLiteral(
        "q.RequestNum AS Requestnum, q.RefNum, q.IdNum, q.LastName, q.FirstName, q.MiddleName, "
        "q.ItemID AS ExamID, %1 AS Exam, q.TransDate, q.HospNum, q.RevenueID AS SectionID, "
        "q.RequestDoctorCode AS DoctorID, q.Status")
        .arg(requestLineNameSql(QStringLiteral("q.")));
}

int cappedRows(int cap, const Batch &batch)
{
    return std::clamp(cap - batch.offset, 0, batch.size);
}

QString cappedLimit(int cap, const std::optional<Batch> &batch, QVariantList &binds)
{
    if (!batch)
        return QStringLiteral(" LIMIT %1").arg(cap);
    binds << cappedRows(cap, *batch) << batch->offset;
    return QStringLiteral(" LIMIT ? OFFSET ?");
}

Query requestSearchQuery(const QString &mode, const QString &revenueId, const QString &text,
    RequestSearch what, const std::optional<Batch> &batch)
{
    QString where;
    QString order = QStringLiteral("q.RequestNum");
    SqlConnection::Plan plan = SqlConnection::Plan::Kept;
    QVariantList binds { revenueId };
    if (mode == QLatin1String("0")) {
        const QVariantList numbers = requestNumbers(text);
        where = numbers.isEmpty() ? QStringLiteral("1 = 0")
                                  : QStringLiteral("q.RequestNum IN (%1)").arg(placeholders(numbers.size()));
        binds += numbers;
    } else if (mode == QLatin1String("1")) {
        // A name lists the names in order, each with its newest requests first: one walk of the
        // department's index over the upper-cased names (its cancellable requests have an index
        // of their own), reading the start's range and stopping at the list's end. Whether the
        // walk or a sort of the range is quicker depends on the name, so each run is planned.
        const QString name = QStringLiteral("UPPER(COALESCE(q.LastName, ''))");
        const PrefixRange range = upperPrefixRange(text);
        // A plain start is its range alone: the server's planner then sees how many rows it holds.
        QStringList conditions;
        if (range.isEmpty() || range.from != text.toUpper()) {
            conditions << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(name);
            binds.append(likePrefix(text.toUpper()));
        }
        if (!range.isEmpty()) {
            conditions << QStringLiteral("%1 >= ? AND %1 < ?").arg(name);
            binds << range.from << range.to;
        }
        where = conditions.join(QStringLiteral(" AND "));
        order = name + QStringLiteral(", q.RequestNum DESC");
        plan = SqlConnection::Plan::EachRun;
    } else if (mode == QLatin1String("2")) {
        where = QStringLiteral("TRIM(COALESCE(q.RefNum, '')) = ?");
        binds.append(text);
    } else {
        throw DbError(QStringLiteral("'%1' is no search mode.").arg(mode));
    }
    const QString state = requestSearchState(QStringLiteral("q."), what);
    const QString limit = cappedLimit(RequestSearchRows, batch, binds);
    return { QStringLiteral("SELECT %1 FROM RADIOLOGY.tbRadiologyRequests q "
                            "WHERE q.RevenueID = ? AND %2 AND %3 ORDER BY %4")
                 .arg(requestSearchColumns(), where, state, order)
            + limit,
        binds, plan };
}

Query groupDepartmentsQuery(const QString &groupType)
{
    return { QStringLiteral(
                 "SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues WHERE Gtype = ? ORDER BY RevenueID"),
        { groupType } };
}

Query requestStatusQuery(const QStringList &departments, const QString &fromDay, const QString &toDay,
    const QString &text, const std::optional<Batch> &batch)
{
    // A fee or supply line is named as the charge windows name it.
    const QString select = QStringLiteral("SELECT q.HospNum, q.IdNum, ") + fullName(QStringLiteral("q."))
        + QStringLiteral(" AS PatientName, q.ItemID, ") + requestLineNameSql(QStringLiteral("q."))
        + QStringLiteral(
            " AS ExamName, q.TransDate, "
            "q.Status, q.RoomID AS Room, q.RequestDoctorCode AS DoctorCode, q.BirthDate, '' AS Age, q.Sex, "
            "q.RefNum, q.RequestNum, q.RevenueID "
            "FROM RADIOLOGY.tbRadiologyRequests q WHERE %1 AND q.TransDate >= ? AND q.TransDate <= ? "
            "AND UPPER(COALESCE(q.LastName, '') || ', ' || COALESCE(q.FirstName, '') || ', ' || "
            "COALESCE(q.MiddleName, '')) LIKE ? ESCAPE '\\'");
    const QVariantList days { fromDay + QStringLiteral(" 00:00:00"), toDay + QStringLiteral(" 23:59:59"),
        likePrefix(text.toUpper()) };
    // The request number is the key: it orders the requests of one moment, so batches meet.
    const QString order = QStringLiteral(" ORDER BY q.TransDate, q.RequestNum");
    const QString page = QStringLiteral(" LIMIT ? OFFSET ?");
    // Each department's days are a range of its date index, read in the list's order: a batch
    // stops at its end. Several departments are merged, each read up to the batch's end.
    if (departments.size() <= 1 || !batch) {
        QString sql = select.arg(departments.isEmpty() ? QStringLiteral("1 = 0")
                              : departments.size() == 1
                              ? QStringLiteral("q.RevenueID = ?")
                              : QStringLiteral("q.RevenueID IN (%1)").arg(placeholders(departments.size())))
            + order;
        QVariantList binds;
        for (const QString &d : departments)
            binds << d;
        binds << days;
        if (batch) {
            sql += page;
            binds << batch->size << batch->offset;
        }
        return { sql, binds };
    }
    QStringList branches;
    QVariantList binds;
    for (const QString &d : departments) {
        branches << limitedBranch(select.arg(QStringLiteral("q.RevenueID = ?")), order, int(branches.size()));
        binds << d << days << batch->size + batch->offset;
    }
    binds << batch->size << batch->offset;
    return { QStringLiteral("SELECT * FROM (%1) found ORDER BY TransDate, RequestNum")
                 .arg(branches.join(QStringLiteral(" UNION ALL ")))
            + page,
        binds };
}

} // namespace HospitalDb::Procs
