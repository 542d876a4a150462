#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

#include <QHash>

// Registrations, admitted emergency patients, the patients with requests and the results of a
// department, as the registration, request and result lists show them. Every name search is
// the start of "LAST, FIRST" as a range of the upper-cased name index with the pattern itself
// as the filter, every number an exact key; an empty search lists everything in name order, a
// batch at a time (the two last arguments: rows, rows before; 500 from the start when not given).
namespace HospitalDb::Procs {
namespace {

const QString MasterName = QStringLiteral("COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '')");

// The condition on the patient master `m` for a name search, with its values added to `binds`.
QString nameCondition(const QString &search, QVariantList &binds)
{
    const PrefixRange range = upperPrefixRange(search);
    if (range.isEmpty()) {
        binds << search + QLatin1Char('%');
        return QStringLiteral("%1 LIKE ?").arg(MasterName);
    }
    binds << range.from << range.to << search + QLatin1Char('%');
    return QStringLiteral("UPPER(%1) >= ? AND UPPER(%1) < ? AND %1 LIKE ?").arg(MasterName);
}

// The section's file-number column of the patient master; empty for a department without files.
QString fileNumberColumn(const QString &revenueId)
{
    static const QHash<QString, QString> columns {
        { QStringLiteral("XR"), QStringLiteral("XRayNum") },
        { QStringLiteral("XM"), QStringLiteral("XRayNum") },
        { QStringLiteral("CT"), QStringLiteral("CTNum") },
        { QStringLiteral("US"), QStringLiteral("UltraNum") },
        { QStringLiteral("MR"), QStringLiteral("MRINum") },
        { QStringLiteral("MM"), QStringLiteral("MAMMONum") },
        { QStringLiteral("OB"), QStringLiteral("OBNum") },
        { QStringLiteral("NU"), QStringLiteral("NucNum") },
    };
    return columns.value(revenueId.trimmed().toUpper());
}

// Out-patient visits (`tbOutPatient`) or admissions (`tbPatient`): current only ('1': a visit
// not closed, an admission still in a room) or all ('0'), by the start of the last name (type
// '0') or by the exact admission number (type '1'). The first six columns are those the lists
// show: the number, the three names, the admission date and the billing date (set once the
// account is closed).
Rows registrations(const SqlConnection &c, const QStringList &args, bool admissions)
{
    const bool currentOnly = key(args.at(0)).trimmed() == QLatin1String("1");
    const bool byNumber = key(args.at(1)).trimmed() == QLatin1String("1");
    const QString search = key(args.at(2)).trimmed();
    const Batch batch = batchArguments(args, 3, 4, 500);
    QString sql = QStringLiteral(
        "SELECT p.IDNum AS IdNum, m.LastName, m.FirstName, m.MiddleName, p.AdmDate, p.BillingDate, "
        "p.HospNum, a.AccountNum, a.Company AS company, p.DcrDate, m.Sex, m.BirthDate, m.HouseStreet, "
        "m.Barangay, m.Town, m.Province, m.CivilStatus, %1 AS RoomID "
        "FROM PATIENT_DATA.%2 p JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum "
        "LEFT OUTER JOIN PATIENT_DATA.tbPatientAccount a ON a.IDNum = p.IDNum WHERE ")
                      .arg(admissions ? QStringLiteral("p.RoomID") : QStringLiteral("''"),
                          admissions ? QStringLiteral("tbPatient") : QStringLiteral("tbOutPatient"));
    if (currentOnly)
        sql += admissions ? QStringLiteral("COALESCE(p.RoomID, '') <> '' AND ")
                          : QStringLiteral("COALESCE(p.OPDStatus, '') <> 'C' AND ");
    QVariantList binds;
    if (byNumber) {
        sql += QStringLiteral("p.IDNum = ?");
        binds << search;
    } else {
        sql += nameCondition(search, binds);
    }
    sql += QStringLiteral(" ORDER BY m.LastName, m.FirstName, m.HospNum, p.IDNum LIMIT ? OFFSET ?");
    binds << batch.size << batch.offset;
    const Rows found = c.query(sql, binds);

    QStringList columns = found.columns();
    columns.insert(13, QStringLiteral("Age"));
    Rows rows(columns);
    const QDate today = c.serverNow().date();
    for (int i = 0; i < found.count(); ++i) {
        QVariantList values = found.data().at(i);
        values.insert(13, ageInYears(found.text(i, u"BirthDate"), today));
        rows.append(values);
    }
    return rows;
}

Rows registeredOPD(const SqlConnection &c, const QStringList &args)
{
    return registrations(c, args, false);
}

Rows registeredIPD(const SqlConnection &c, const QStringList &args)
{
    return registrations(c, args, true);
}

// Patients with a file number in the department's section, by the start of the last name
// (type '0') or the exact file number (type '1'): the file number first, as the lists hand it
// back.
Rows fileNumberList(const SqlConnection &c, const QStringList &args)
{
    const QString column = fileNumberColumn(key(args.at(0)));
    const bool byNumber = key(args.at(1)).trimmed() == QLatin1String("1");
    const QString search = key(args.at(2)).trimmed();
    const Batch batch = batchArguments(args, 3, 4, 500);
    if (column.isEmpty())
        return Rows({ QStringLiteral("FileNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
            QStringLiteral("MiddleName"), QStringLiteral("BirthDate"), QStringLiteral("Closed"),
            QStringLiteral("HospNum") });
    QString sql
        = QStringLiteral("SELECT m.%1 AS FileNum, m.LastName, m.FirstName, m.MiddleName, m.BirthDate, "
                         "'' AS Closed, m.HospNum FROM PATIENT_DATA.tbMaster m WHERE ")
              .arg(column);
    QVariantList binds;
    if (byNumber) {
        sql += QStringLiteral("m.%1 = ?").arg(column);
        binds << search;
    } else {
        sql += QStringLiteral("COALESCE(m.%1, '') <> '' AND ").arg(column) + nameCondition(search, binds);
    }
    sql += QStringLiteral(" ORDER BY m.LastName, m.FirstName, m.HospNum LIMIT ? OFFSET ?");
    binds << batch.size << batch.offset;
    return c.query(sql, binds);
}

// Admitted patients who came from the emergency room, with the requests made for them from the
// start to the end date (month/day/year) in the department, or in every department when it is
// empty. The criterion is the start of "LAST, FIRST M."; empty lists all. One row per request,
// by patient and request date.
Rows admittedER(const SqlConnection &c, const QStringList &args)
{
    // "REYES, MARIA L." starts "REYES, MARIA LUZ": the initial's full stop is no part of the name.
    QString criterion = key(args.at(0)).trimmed();
    while (criterion.endsWith(QLatin1Char('.')))
        criterion.chop(1);
    const QString start = isoDate(args.at(1));
    const QString end = isoDate(args.at(2));
    const QString revenueId = key(args.at(3)).trimmed();
    const QStringList columns { QStringLiteral("PatientName"), QStringLiteral("Admission #"),
        QStringLiteral("ERNum"), QStringLiteral("ItemDesc"), QStringLiteral("DateRequest"),
        QStringLiteral("Amount"), QStringLiteral("DRName"), QStringLiteral("AdmDate"),
        QStringLiteral("RoomID"), QStringLiteral("Stat") };
    if (start.isEmpty() || end.isEmpty())
        return Rows(columns);
    // The requests of the days are the key (the request date's index); the rest are joins by number.
    QString sql = QStringLiteral(
        "SELECT m.LastName, m.FirstName, m.MiddleName, p.IDNum, p.ERNum, r.Description, r.TransDate, "
        "COALESCE(e.RateB, e.RateA) AS Amount, d.LastName AS DocLast, d.FirstName AS DocFirst, "
        "d.MiddleName AS DocMiddle, p.AdmDate, p.RoomID, r.Stat "
        "FROM RADIOLOGY.tbRadiologyRequests r "
        "JOIN PATIENT_DATA.tbPatient p ON p.IDNum = r.IdNum "
        "JOIN PATIENT_DATA.tbPatient2 p2 ON p2.IDNum = p.IDNum "
        "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum "
        "LEFT OUTER JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = r.RevenueID AND e.ItemID = r.ItemID "
        "LEFT OUTER JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.RequestDoctorCode "
        "WHERE r.TransDate >= ? AND r.TransDate < ? AND p2.AdmissionTypeID = 'ER' "
        "AND COALESCE(r.Status, '') <> 'C'");
    QVariantList binds { start,
        QDate::fromString(end.left(10), Qt::ISODate).addDays(1).toString(Qt::ISODate) };
    if (!revenueId.isEmpty()) {
        sql += QStringLiteral(" AND r.RevenueID = ?");
        binds << revenueId;
    }
    if (!criterion.isEmpty()) {
        sql += QStringLiteral(" AND (%1 || ' ' || COALESCE(m.MiddleName, '')) LIKE ?").arg(MasterName);
        binds << criterion + QLatin1Char('%');
    }
    sql += QStringLiteral(" ORDER BY m.LastName, m.FirstName, p.IDNum, r.TransDate, r.RequestNum");
    const Rows found = c.query(sql, binds);
    Rows rows(columns);
    for (int i = 0; i < found.count(); ++i) {
        const QString doctor = found.isNull(i, u"DocLast")
            ? QString()
            : displayName(found.text(i, u"DocLast"), found.text(i, u"DocFirst"), found.text(i, u"DocMiddle"));
        rows.append({ fullName(found, i), found.value(i, u"IDNum"), found.value(i, u"ERNum"),
            found.value(i, u"Description"), found.value(i, u"TransDate"), found.value(i, u"Amount"), doctor,
            found.value(i, u"AdmDate"), found.value(i, u"RoomID"), found.value(i, u"Stat") });
    }
    return rows;
}

// The condition on a request `r` of the request list's filters, with its values added to
// `binds`: the reading doctor (empty: any), verified results only ('1'), and in-patients ('1')
// or charged out-patients ('2'); any other class takes every request.
QString requestFilters(const QStringList &args, QVariantList &binds)
{
    const QString doctor = key(args.at(2)).trimmed();
    const bool verified = key(args.at(3)).trimmed() == QLatin1String("1");
    const QString patientClass = key(args.at(4)).trimmed();
    QString filters;
    if (!doctor.isEmpty()) {
        filters += QStringLiteral(" AND EXISTS (SELECT 1 FROM RADIOLOGY.tbRadiologyResults s "
                                  "WHERE s.RequestNum = r.RequestNum AND s.RevenueID = r.RevenueID "
                                  "AND (s.RadCode = ? OR s.RadCode2 = ?))");
        binds << doctor << doctor;
    }
    if (verified)
        filters += QStringLiteral(" AND COALESCE(r.VerifyDate, '') <> ''");
    if (patientClass == QLatin1String("1"))
        filters += QStringLiteral(" AND r.IdNum IN (SELECT IDNum FROM PATIENT_DATA.tbPatient)");
    else if (patientClass == QLatin1String("2"))
        filters += QStringLiteral(" AND r.IdNum IN (SELECT IDNum FROM PATIENT_DATA.tbOutPatient)");
    return filters;
}

// The patients with requests in the department (argument 1) whose hospital number is the search
// text or whose "LAST, FIRST" starts with it, in name order, each with the number of their
// latest request that passes the filters (arguments 3 to 5, see requestFilters).
Rows requestMasterNew(const SqlConnection &c, const QStringList &args)
{
    const QString revenueId = key(args.at(0));
    const QString search = key(args.at(1)).trimmed();
    const Batch batch = batchArguments(args, 5, 6, 500);
    QVariantList latestBinds { revenueId };
    const QString latest = QStringLiteral("(SELECT MAX(r.RequestNum) FROM RADIOLOGY.tbRadiologyRequests r "
                                          "WHERE r.HospNum = m.HospNum AND r.RevenueID = ?%1)")
                               .arg(requestFilters(args, latestBinds));
    const QString patients
        = QStringLiteral("SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, %1 AS RequestNum "
                         "FROM PATIENT_DATA.tbMaster m WHERE ")
              .arg(latest);
    QVariantList binds;
    QString sql;
    if (search.isEmpty()) {
        binds << latestBinds;
        sql = patients + QStringLiteral("1 = 1");
    } else {
        // The number on its own and the name's start: each an index search.
        binds << latestBinds << search << latestBinds;
        sql = patients + QStringLiteral("m.HospNum = ? UNION ") + patients;
        sql += nameCondition(search, binds);
    }
    binds << batch.size << batch.offset;
    return c.query(
        QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, RequestNum FROM (%1) found "
                       "WHERE RequestNum IS NOT NULL ORDER BY LastName, FirstName, HospNum "
                       "LIMIT ? OFFSET ?")
            .arg(sql),
        binds);
}

// The results of the department by one key (argument 0): '0' the exact admission number, '1'
// the start of "LAST, FIRST", '2' the exact hospital number, '3' the exact file number of the
// department's section. The request number comes first, then the patient's names.
Rows resultMaster(const SqlConnection &c, const QStringList &args)
{
    const QString searchKey = key(args.at(0)).trimmed();
    const QString revenueId = key(args.at(1));
    const QString search = key(args.at(2)).trimmed();
    const Batch batch = batchArguments(args, 3, 4, 500);
    QString sql = QStringLiteral(
        "SELECT q.RequestNum, m.LastName, m.FirstName, m.MiddleName, m.HospNum, q.IdNum, q.TransDate, "
        "q.Description FROM RADIOLOGY.tbRadiologyResults s "
        "JOIN RADIOLOGY.tbRadiologyRequests q ON q.RequestNum = s.RequestNum AND q.RevenueID = s.RevenueID "
        "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = q.HospNum WHERE s.RevenueID = ? AND ");
    QVariantList binds { revenueId };
    if (searchKey == QLatin1String("0")) {
        sql += QStringLiteral("q.IdNum = ? AND q.RevenueID = ?");
        binds << search << revenueId;
    } else if (searchKey == QLatin1String("2")) {
        sql += QStringLiteral("q.HospNum = ? AND q.RevenueID = ?");
        binds << search << revenueId;
    } else if (searchKey == QLatin1String("3")) {
        // A department without files finds nothing by a file number.
        const QString column = fileNumberColumn(revenueId);
        sql += column.isEmpty() ? QStringLiteral("m.HospNum IS NULL AND ? = ? AND q.RevenueID = ?")
                                : QStringLiteral("m.%1 = ? AND q.RevenueID = ?").arg(column);
        if (column.isEmpty())
            binds << search;
        binds << search << revenueId;
    } else {
        sql += nameCondition(search, binds);
    }
    sql += QStringLiteral(" ORDER BY m.LastName, m.FirstName, m.HospNum, q.TransDate DESC, q.RequestNum DESC "
                          "LIMIT ? OFFSET ?");
    binds << batch.size << batch.offset;
    return c.query(sql, binds);
}

} // namespace

PROCEDURE_GROUP(radiology, PatientLists)
{
    add(QStringLiteral("RADIOLOGY..spGlobal_RegisteredOPD"), 5, registeredOPD,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spGlobal_RegisteredIPD"), 5, registeredIPD,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spGlobal_FileNumList"), 5, fileNumberList, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..Radio_CheckAdmittedER"), 4, admittedER, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New"), 7, requestMasterNew,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_ResultMaster"), 5, resultMaster, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
