#include "Procedures.h"

#include "LookupQueries.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

// The file-number enquiry: the last number a department gave and the numbers its patients hold.
namespace HospitalDb::Procs {
namespace {

// Department: the last file number given, the first of the recent issues: the highest by its
// number whatever its prefix or suffix (numbers typed by hand count as much as the counter's); no
// row before the first one.
Rows lastFileNumber(const SqlConnection &c, const QStringList &args)
{
    Rows rows({ QStringLiteral("FileNum") });
    const QString column = fileNumberColumn(key(args.at(0)));
    if (column.isEmpty())
        return rows;
    const Query q = fileNumbersIssuedQuery(column, { 1, 0 });
    const Rows highest = c.query(q.sql, q.binds, q.plan);
    if (!highest.isEmpty())
        rows.append({ highest.text(0, u"FileNum") });
    return rows;
}

// Department type, display type, search text, then optionally the batch (rows, rows before).
// 0: the numbers given last first, in the order whose first is the last number used, 1: in
// number order, 2: the patients holding the number searched, 3: the patients whose "LAST, FIRST"
// starts with the text. Columns: a marker, the number, the hospital number and the patient's name.
Rows listFileNumbers(const SqlConnection &c, const QStringList &args)
{
    // The department of the type: its file numbers are kept under its code.
    const QString department
        = c.query(QStringLiteral("SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues WHERE Gtype = ? "
                                 "ORDER BY RevenueID LIMIT 1"),
               { key(args.at(0)) })
              .first(u"RevenueID");
    const QString column = fileNumberColumn(department);
    const QString type = args.at(1).trimmed();
    const QString search = key(args.at(2)).trimmed();
    const Batch batch = batchArguments(args, 3, 4, 500);
    Rows rows({ QStringLiteral("Mark"), QStringLiteral("FileNum"), QStringLiteral("HospNum"),
        QStringLiteral("PatientName") });
    if (column.isEmpty())
        return rows;
    Query q;
    if (type == QLatin1String("0")) {
        q = fileNumbersIssuedQuery(column, batch);
    } else if (type == QLatin1String("1")) {
        q = fileNumbersByNumberQuery(column, batch);
    } else if (type == QLatin1String("2") || type == QLatin1String("3")) {
        q = fileNumberListQuery(column, type == QLatin1String("2"), search, batch);
    } else {
        throw DbError(QStringLiteral("Unknown display type %1.").arg(type));
    }
    const Rows found = c.query(q.sql, q.binds, q.plan);
    for (int i = 0; i < found.count(); ++i)
        rows.append({ QString(), found.text(i, u"FileNum"), found.text(i, u"HospNum"), fullName(found, i) });
    return rows;
}

} // namespace

PROCEDURE_GROUP(radiology, FileNumberEnquiry)
{
    add(QStringLiteral("RADIOLOGY..spRadio_LastFileNum"), 1, lastFileNumber, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_ListFileNum"), 5, listFileNumbers, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
