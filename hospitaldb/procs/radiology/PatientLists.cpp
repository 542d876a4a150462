#include "Procedures.h"

#include "LookupQueries.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QHash>

// Registrations, admitted emergency patients, the patients with requests and the results of a
// department, as the registration, request and result lists show them (their queries are in
// LookupQueries). Every name search reads the patients whose "LAST, FIRST" starts with it in
// list order, every number is an exact key; an empty search lists everything in name order, a
// batch at a time (the two last arguments: rows, rows before; 500 from the start when not given).
namespace HospitalDb::Procs {
namespace {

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
    const Query q
        = registrationsQuery(admissions, currentOnly, byNumber, search, batchArguments(args, 3, 4, 500));
    const Rows found = c.query(q.sql, q.binds, q.plan);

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
    const Query q = fileNumberListQuery(column, byNumber, search, batch);
    return c.query(q.sql, q.binds, q.plan);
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
    const Query q = admittedERQuery(start,
        QDate::fromString(end.left(10), Qt::ISODate).addDays(1).toString(Qt::ISODate), revenueId, criterion);
    const Rows found = c.query(q.sql, q.binds, q.plan);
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

// The patients with requests in the department (argument 1) whose hospital number is the search
// text or whose "LAST, FIRST" starts with it, in name order, each with the number of their
// latest request that passes the filters: the reading doctor (argument 3, empty: any), verified
// results only (argument 4, '1'), in-patients or charged out-patients (argument 5, '1' or '2').
Rows requestMasterNew(const SqlConnection &c, const QStringList &args)
{
    const Query q = requestListQuery(key(args.at(0)), key(args.at(1)).trimmed(),
        { key(args.at(2)).trimmed(), key(args.at(3)).trimmed() == QLatin1String("1"),
            key(args.at(4)).trimmed() },
        batchArguments(args, 5, 6, 500));
    return c.query(q.sql, q.binds, q.plan);
}

// The results of the department by one key (argument 0): '0' the exact admission number, '1'
// the start of "LAST, FIRST", '2' the exact hospital number, '3' the exact file number of the
// department's section. The request number comes first, then the patient's names.
Rows resultMaster(const SqlConnection &c, const QStringList &args)
{
    const QString revenueId = key(args.at(1));
    const Query q = resultListQuery(key(args.at(0)).trimmed(), revenueId, fileNumberColumn(revenueId),
        key(args.at(2)).trimmed(), batchArguments(args, 3, 4, 500));
    return c.query(q.sql, q.binds, q.plan);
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
