#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QDate>

// The work lists' reads and writes: the request searches of result entry, cancellation and the
// request pick list, the request status list, the withdrawal of a verified result and the
// staging of a result for the e-mailed PDF.
namespace HospitalDb::Procs {
namespace {

QString checkedTable(const QString &name)
{
    if (!SqlConnection::isPlainIdentifier(name))
        throw DbError(QStringLiteral("Invalid object name '%1'.").arg(name));
    return QStringLiteral("RADIOLOGY.") + name;
}

// "%" and "_" typed in a search text are matched as themselves.
QString likePrefix(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return escaped + QLatin1Char('%');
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

// The columns every request search answers with; the pick list relies on the first nine in
// this order.
const char *const SearchColumns
    = "q.RequestNum AS Requestnum, q.RefNum, q.IdNum, q.LastName, q.FirstName, q.MiddleName, "
      "q.ItemID AS ExamID, q.Description AS Exam, q.TransDate, q.HospNum, q.RevenueID AS SectionID, "
      "q.RequestDoctorCode AS DoctorID, q.Status";

enum class Searching { Requests, Cancellable };

// Modes: "0" request numbers joined by "|", "1" last name, "2" charge slip.
Rows searchRequests(const SqlConnection &c, const QStringList &a, Searching what)
{
    const QString mode = key(a.at(0)).trimmed();
    const QString revenueId = key(a.at(1)).trimmed();
    const QString text = a.at(2).trimmed();
    QString where;
    QVariantList binds { revenueId };
    if (mode == QLatin1String("0")) {
        const QVariantList numbers = requestNumbers(text);
        where = numbers.isEmpty() ? QStringLiteral("1 = 0")
                                  : QStringLiteral("q.RequestNum IN (%1)").arg(placeholders(numbers.size()));
        binds += numbers;
    } else if (mode == QLatin1String("1")) {
        where = QStringLiteral("UPPER(COALESCE(q.LastName, '')) LIKE ? ESCAPE '\\'");
        binds.append(likePrefix(text.toUpper()));
    } else if (mode == QLatin1String("2")) {
        where = QStringLiteral("TRIM(COALESCE(q.RefNum, '')) = ?");
        binds.append(text);
    } else {
        throw DbError(QStringLiteral("'%1' is no search mode.").arg(mode));
    }
    // A cancelled request is found by nobody; only a request without a result may be cancelled.
    const QString state = what == Searching::Cancellable
        ? QStringLiteral("COALESCE(TRIM(q.Status), '') IN ('', 'X')")
        : QStringLiteral("COALESCE(TRIM(q.Status), '') <> 'C'");
    return c.query(QStringLiteral("SELECT %1 FROM RADIOLOGY.tbRadiologyRequests q "
                                  "WHERE q.RevenueID = ? AND %2 AND %3 ORDER BY q.RequestNum LIMIT 1000")
                       .arg(QLatin1String(SearchColumns), where, state),
        binds);
}

Rows searchRequest(const SqlConnection &c, const QStringList &a)
{
    return searchRequests(c, a, Searching::Requests);
}

Rows searchRequestCancel(const SqlConnection &c, const QStringList &a)
{
    return searchRequests(c, a, Searching::Cancellable);
}

// Modes "1" and "3": the requests of the patient who holds that radiology file number in any
// section; "0": request numbers, as the request search.
Rows searchRequestFileNum(const SqlConnection &c, const QStringList &a)
{
    if (key(a.at(0)).trimmed() == QLatin1String("0"))
        return searchRequests(c, a, Searching::Requests);
    const QString number = a.at(2).trimmed();
    return c.query(QStringLiteral("SELECT %1 FROM RADIOLOGY.tbRadiologyRequests q "
                                  "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = q.HospNum "
                                  "WHERE q.RevenueID = ? AND COALESCE(TRIM(q.Status), '') <> 'C' AND ? <> '' "
                                  "AND ? IN (m.XRayNum, m.UltraNum, m.CTNum, m.MRINum, m.MAMMONum, m.OBNum, "
                                  "m.NucNum) ORDER BY q.RequestNum LIMIT 1000")
                       .arg(QLatin1String(SearchColumns)),
        { key(a.at(1)).trimmed(), number, number });
}

// The request lines of the departments of a group number between two transaction dates
// (month/day/year), narrowed to the patients whose "LAST, FIRST, MIDDLE" begins with the text.
Rows requestStatus(const SqlConnection &c, const QStringList &a)
{
    const QString from = isoDate(a.at(1).trimmed());
    const QString to = isoDate(a.at(2).trimmed());
    if (from.isEmpty() || to.isEmpty())
        throw DbError(QStringLiteral("The dates '%1' and '%2' are no month/day/year dates.")
                          .arg(a.at(1).trimmed(), a.at(2).trimmed()));
    const Rows found = c.query(
        QStringLiteral(
            "SELECT q.HospNum, q.IdNum, TRIM(COALESCE(q.LastName, '') || ', ' || COALESCE(q.FirstName, '') "
            "|| "
            "' ' || COALESCE(q.MiddleName, '')) AS PatientName, q.ItemID, q.Description AS ExamName, "
            "q.TransDate, q.Status, q.RoomID AS Room, q.RequestDoctorCode AS DoctorCode, q.BirthDate, "
            "'' AS Age, q.Sex, q.RefNum, q.RequestNum, q.RevenueID "
            "FROM RADIOLOGY.tbRadiologyRequests q "
            "WHERE q.RevenueID IN (SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues WHERE Gtype = ?) "
            "AND q.TransDate >= ? AND q.TransDate <= ? "
            "AND UPPER(COALESCE(q.LastName, '') || ', ' || COALESCE(q.FirstName, '') || ', ' || "
            "COALESCE(q.MiddleName, '')) LIKE ? ESCAPE '\\' "
            "ORDER BY q.TransDate, q.RequestNum"),
        { key(a.at(0)).trimmed(), from + QStringLiteral(" 00:00:00"), to + QStringLiteral(" 23:59:59"),
            likePrefix(a.at(3).trimmed().toUpper()) });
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

struct Department
{
    QString resultTable;
    QString requestTable;
    QString historyTable;
};

Department departmentOf(const SqlConnection &c, const QString &revenueId)
{
    const Rows rows = c.query(QStringLiteral("SELECT RequestTableName, resultTableName, HistoryTableName "
                                             "FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
        { revenueId });
    if (rows.isEmpty())
        throw DbError(QStringLiteral("No department has the code '%1'.").arg(revenueId));
    return { checkedTable(rows.text(0, u"resultTableName")), checkedTable(rows.text(0, u"RequestTableName")),
        checkedTable(rows.text(0, u"HistoryTableName")) };
}

// Withdraws the verified result of a request (request number, RevenueID): the result is kept as
// a version in the section's history, and the request waits for a new result.
Rows deleteWrongResult(const SqlConnection &c, const QStringList &a)
{
    bool ok = false;
    const qlonglong request = key(a.at(0)).trimmed().toLongLong(&ok);
    const QString revenueId = key(a.at(1)).trimmed();
    if (!ok)
        throw DbError(QStringLiteral("'%1' is no request number.").arg(a.at(0).trimmed()));
    const Department d = departmentOf(c, revenueId);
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

} // namespace

PROCEDURE_GROUP(radiology, Worklists)
{
    add(QStringLiteral("RADIOLOGY..spRadio_SearchRequest"), 3, searchRequest, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel"), 3, searchRequestCancel,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SearchRequestFileNum"), 3, searchRequestFileNum,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_RequestStatus"), 4, requestStatus, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("radiology..Radio_DeleteWrongResult"), 2, deleteWrongResult);
}

} // namespace HospitalDb::Procs
