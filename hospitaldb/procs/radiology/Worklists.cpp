#include "Procedures.h"

#include "LookupQueries.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QDate>

// The work lists' reads and writes: the request searches of result entry, cancellation and the
// request pick list, the request status list, the withdrawal of a verified result and the
// staging of a result for the e-mailed PDF.
namespace HospitalDb::Procs {
namespace {

// Modes: "0" request numbers joined by "|", "1" last name, "2" charge slip. Arguments 4 and 5 read
// the rows in batches (rows, rows before); every row without them.
Rows searchRequests(const SqlConnection &c, const QStringList &a, RequestSearch what)
{
    const Query q = requestSearchQuery(
        key(a.at(0)).trimmed(), key(a.at(1)).trimmed(), a.at(2).trimmed(), what, optionalBatch(a, 3));
    return c.query(q.sql, q.binds, q.plan);
}

Rows searchRequest(const SqlConnection &c, const QStringList &a)
{
    return searchRequests(c, a, RequestSearch::Requests);
}

Rows searchRequestCancel(const SqlConnection &c, const QStringList &a)
{
    return searchRequests(c, a, RequestSearch::Cancellable);
}

// Modes "1" and "3": the requests of the patient who holds that radiology file number in any
// section; "0": request numbers, as the request search. Arguments 4 and 5 read them in batches.
Rows searchRequestFileNum(const SqlConnection &c, const QStringList &a)
{
    if (key(a.at(0)).trimmed() == QLatin1String("0"))
        return searchRequests(c, a, RequestSearch::Requests);
    const QString number = a.at(2).trimmed();
    QVariantList binds { key(a.at(1)).trimmed(), number, number };
    const QString limit = cappedLimit(RequestSearchRows, optionalBatch(a, 3), binds);
    return c.query(QStringLiteral("SELECT %1 FROM RADIOLOGY.tbRadiologyRequests q "
                                  "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = q.HospNum "
                                  "WHERE q.RevenueID = ? AND COALESCE(TRIM(q.Status), '') <> 'C' AND ? <> '' "
                                  "AND ? IN (m.XRayNum, m.UltraNum, m.CTNum, m.MRINum, m.MAMMONum, m.OBNum, "
                                  "m.NucNum) ORDER BY q.RequestNum")
                       .arg(requestSearchColumns())
            + limit,
        binds);
}

// The request lines of the departments of a group number between two transaction dates
// (month/day/year), narrowed to the patients whose "LAST, FIRST, MIDDLE" begins with the text.
// Arguments 5 and 6 read the list in batches (rows, rows before); every line without them.
Rows requestStatus(const SqlConnection &c, const QStringList &a)
{
    const QString from = isoDate(a.at(1).trimmed());
    const QString to = isoDate(a.at(2).trimmed());
    if (from.isEmpty() || to.isEmpty())
        throw DbError(QStringLiteral("The dates '%1' and '%2' are no month/day/year dates.")
                          .arg(a.at(1).trimmed(), a.at(2).trimmed()));
    const std::optional<Batch> batch = optionalBatch(a, 4);
    const Query group = groupDepartmentsQuery(key(a.at(0)).trimmed());
    const Rows groupRows = c.query(group.sql, group.binds);
    QStringList departments;
    for (int r = 0; r < groupRows.count(); ++r)
        departments << groupRows.text(r, 0);
    const Query q = requestStatusQuery(departments, from, to, a.at(3).trimmed(), batch);
    const Rows found = c.query(q.sql, q.binds, q.plan);
    const QDate today = QDate::fromString(serverNowText(c).left(10), Qt::ISODate);
    const int age = found.columnIndex(u"Age");
    const int birth = found.columnIndex(u"BirthDate");
    Rows rows(found.columns());
    for (QVariantList row : found.data()) {
        row[age] = ageInYears(row.at(birth).toString(), today);
        rows.append(std::move(row));
    }
    return rows;
}

SectionTables sectionTablesOf(const SqlConnection &c, const QString &revenueId)
{
    const Rows rows = c.query(QStringLiteral("SELECT RequestTableName, resultTableName, HistoryTableName "
                                             "FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
        { revenueId });
    if (rows.isEmpty())
        throw DbError(QStringLiteral("No department has the code '%1'.").arg(revenueId));
    return { .revenueId = revenueId,
        .requestTable = checkedSectionTable(rows.text(0, u"RequestTableName")),
        .resultTable = checkedSectionTable(rows.text(0, u"resultTableName")),
        .historyTable = checkedSectionTable(rows.text(0, u"HistoryTableName")) };
}

// Withdraws the saved result of a request (request number, RevenueID): the result is kept as
// a version in the section's history, and the request waits for a new result.
Rows deleteWrongResult(const SqlConnection &c, const QStringList &a)
{
    bool ok = false;
    const qlonglong request = key(a.at(0)).trimmed().toLongLong(&ok);
    const QString revenueId = key(a.at(1)).trimmed();
    if (!ok)
        throw DbError(QStringLiteral("'%1' is no request number.").arg(a.at(0).trimmed()));
    const SectionTables d = sectionTablesOf(c, revenueId);
    const Rows result = c.query(
        QStringLiteral("SELECT VerifyDate, VerifyByID, Interpretation, Remarks, RadCode, RadCode2, DoctorID, "
                       "ResultDate, ExamDate, EditedBy, InterpretationCode FROM RADIOLOGY.tbRadiologyResults "
                       "WHERE RequestNum = ? AND RevenueID = ?"),
        { request, revenueId });
    if (result.isEmpty())
        throw DbError(QStringLiteral("Request %1 has no result to cancel.").arg(request));
    const QString now = serverNowText(c);
    const qlonglong version
        = c.scalar(QStringLiteral("SELECT COALESCE(MAX(Version), 0) + 1 FROM %1 WHERE RequestNum = ?")
                       .arg(d.historyTable),
               { request })
              .toLongLong();
    c.execute(QStringLiteral("INSERT INTO %1 (RequestNum, Version, RevenueID, VerifyDate, VerifybyID, "
                             "Interpretation, Remarks, RadCode, RadCode2, DoctorID, ResultDate, ExamDate, "
                             "Reason, EditedBy, SavedDate, ResultCode) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Result cancelled', ?, ?, ?)")
                  .arg(d.historyTable),
        { request, version, revenueId, result.value(0, u"VerifyDate"), result.value(0, u"VerifyByID"),
            result.value(0, u"Interpretation"), result.value(0, u"Remarks"), result.value(0, u"RadCode"),
            result.value(0, u"RadCode2"), result.value(0, u"DoctorID"), result.value(0, u"ResultDate"),
            result.value(0, u"ExamDate"), result.value(0, u"EditedBy"), now,
            result.value(0, u"InterpretationCode") });
    c.execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ? AND RevenueID = ?"),
        { request, revenueId });
    c.execute(QStringLiteral("DELETE FROM %1 WHERE RequestNum = ?").arg(d.resultTable), { request });
    const QString waiting
        = QStringLiteral("Status = 'X', ResultDate = NULL, VerifyDate = NULL, verifiedby = NULL, "
                         "isReleased = '', isResultOngoing = ''");
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET %1 WHERE RequestNum = ? AND RevenueID = ?")
            .arg(waiting),
        { request, revenueId });
    c.execute(
        QStringLiteral("UPDATE %1 SET %2 WHERE RequestNum = ?").arg(d.requestTable, waiting), { request });
    return {};
}

// A request of a department (request number, RevenueID) with its patient's name; no row for a
// number that is none.
Rows getRequest(const SqlConnection &c, const QStringList &a)
{
    bool ok = false;
    const qlonglong request = key(a.at(0)).trimmed().toLongLong(&ok);
    if (!ok)
        return Rows({ QStringLiteral("TransDate"), QStringLiteral("Description"),
            QStringLiteral("PatientName"), QStringLiteral("RefNum") });
    return c.query(
        QStringLiteral("SELECT TransDate, Description, COALESCE(LastName, '') || ', ' || "
                       "COALESCE(FirstName, '') || ' ' || COALESCE(MiddleName, '') AS PatientName, "
                       "RefNum FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ? AND RevenueID = ?"),
        { request, key(a.at(1)).trimmed() });
}

} // namespace

PROCEDURE_GROUP(radiology, Worklists)
{
    add(QStringLiteral("RADIOLOGY..spRadio_SearchRequest"), 5, searchRequest, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel"), 5, searchRequestCancel,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SearchRequestFileNum"), 5, searchRequestFileNum,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_RequestStatus"), 6, requestStatus, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("radiology..Radio_DeleteWrongResult"), 2, deleteWrongResult);
    // A saved result, draft or verified, is withdrawn the same way.
    add(QStringLiteral("RADIOLOGY..spRadio_CancelResult"), 2, deleteWrongResult);
    add(QStringLiteral("RADIOLOGY..spRadio_GetRequest"), 2, getRequest, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
