/*
 * Turns the filter fields into one SELECT with positional placeholders and the list of values for
 * them. sql() and binds() each run build() afresh, so both must be called on the same unchanged
 * object to fit together. build() settles the joins first, then adds one AND condition per active
 * filter, and ends with the order and the row limit. Filters that can match nothing become "1 = 0"
 * rather than being dropped, so a bad entry gives an empty list and not a full one.
 */
#include "MonitoringQuery.h"

#include "RequestLines.h"
#include "SqlText.h"

#include <QHash>

namespace {
QString isoDay(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// The column of each name the ORDER BY may take.
const QHash<QString, QString> &orderColumns()
{
    // Only these values reach the SQL text, never the caller's own words. Keys are lower case
    // because orderNames() lowers what it looks up, and the "A." keeps names such as RequestNum
    // unambiguous once the results table is joined.
    static const QHash<QString, QString> columns {
        { QStringLiteral("transdate"), QStringLiteral("A.TransDate") },
        { QStringLiteral("lastname"), QStringLiteral("A.LastName") },
        { QStringLiteral("firstname"), QStringLiteral("A.FirstName") },
        { QStringLiteral("middlename"), QStringLiteral("A.MiddleName") },
        { QStringLiteral("hospnum"), QStringLiteral("A.HospNum") },
        { QStringLiteral("idnum"), QStringLiteral("A.IdNum") },
        { QStringLiteral("itemid"), QStringLiteral("A.ItemID") },
        { QStringLiteral("description"), QStringLiteral("A.Description") },
        { QStringLiteral("requestnum"), QStringLiteral("A.RequestNum") },
        { QStringLiteral("revenueid"), QStringLiteral("A.RevenueID") },
        { QStringLiteral("status"), QStringLiteral("A.Status") },
        { QStringLiteral("roomid"), QStringLiteral("A.RoomID") },
        { QStringLiteral("sex"), QStringLiteral("A.Sex") },
        { QStringLiteral("birthdate"), QStringLiteral("A.BirthDate") },
        { QStringLiteral("refnum"), QStringLiteral("A.RefNum") },
        { QStringLiteral("verifydate"), QStringLiteral("A.VerifyDate") },
        { QStringLiteral("resultdate"), QStringLiteral("A.ResultDate") },
    };
    return columns;
}

QStringList orderNames(const QString &fields)
{
    QStringList names;
    for (const QString &piece : fields.split(QLatin1Char(','))) {
        const QString name = piece.trimmed().toLower();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString piece(const QString &text, int position)
{
    // "abc, de" gives "abc" at 0 and "de" at 1; "abc" alone gives an empty piece at 1, and ", de"
    // an empty one at 0, which leaves a search by first name only. Pieces past the second are not
    // used.
    const QStringList pieces = text.trimmed().split(QLatin1Char(','));
    return position < pieces.size() ? pieces.at(position).trimmed() : QString();
}

// A stat request: flagged by charging, or asked for at once by the ward.
const QString StatRequest = QStringLiteral("(A.StatFlag = '1' OR A.Stat = 'Y')");
} // namespace

int MonitoringQuery::limitFor(const QString &selectAll)
{
    if (selectAll == QLatin1String("B"))
        return 100;
    if (selectAll == QLatin1String("C"))
        return 200;
    // "A" and any unknown choice mean no limit.
    return 0;
}

const QStringList &MonitoringQuery::orderableFields()
{
    static const QStringList names = [] {
        // QHash has no fixed order, so the names are sorted once for a stable list.
        QStringList n = orderColumns().keys();
        n.sort();
        return n;
    }();
    return names;
}

bool MonitoringQuery::isValidOrderList(const QString &fields)
{
    // A list without names passes and yields no ORDER BY. build() skips unknown names silently, so
    // a caller that wants to refuse them has to ask here first.
    for (const QString &name : orderNames(fields)) {
        if (!orderColumns().contains(name))
            return false;
    }
    return true;
}

QString MonitoringQuery::lastNamePiece(const QString &text)
{
    return isNumberText(text) ? QString() : piece(text, 0);
}

QString MonitoringQuery::firstNamePiece(const QString &text)
{
    return isNumberText(text) ? QString() : piece(text, 1);
}

bool MonitoringQuery::isNumberText(const QString &text)
{
    return !text.isEmpty() && text.at(0).isDigit();
}

QString MonitoringQuery::sql() const
{
    QString s;
    QVariantList b;
    build(s, b);
    return s;
}

QVariantList MonitoringQuery::binds() const
{
    QString s;
    QVariantList b;
    build(s, b);
    return b;
}

void MonitoringQuery::build(QString &sql, QVariantList &binds) const
{
    // A radiologist is matched against the result, except when the search is for pending requests
    // alone, where the request's reader counts. With allStates set, state is ignored, so even
    // state Pending uses the result. The condition on R.RadCode also drops requests without a
    // result row, despite the outer join.
    const bool radiologistOfResult = !radiologistId.isEmpty() && !(!allStates && state == State::Pending);
    const bool joinResults = !residentId.isEmpty() || radiologistOfResult;

    QStringList columns;
    // Only the displayed status changes: the state filter below tests the stored A.Status, so a
    // request shown as ONGOING is still found as pending while its status is 'X'.
    columns << (trackOngoing
            ? QStringLiteral("CASE WHEN COALESCE(A.isResultOngoing, '') <> '' THEN 'ONGOING' "
                             "ELSE A.Status END AS Status")
            : QStringLiteral("A.Status AS Status"));
    columns << QStringLiteral("A.RevenueID AS Section, A.TransDate, A.IdNum, A.HospNum, A.LastName, "
                              "A.FirstName, A.MiddleName, A.ItemID, A.Description, A.RoomID, "
                              "A.RequestDoctorCode, A.BirthDate, A.Sex, A.RefNum, A.RequestNum, A.editedby, "
                              "A.transcribedby, A.verifiedby, A.VerifyDate, A.ResultDate, A.isReleased");
    // Both sources give the image column the same name, so readers of the rows need not know which
    // was used.
    columns << (useProcedureDate ? QStringLiteral("B.imagestatus AS isImageAvailable, "
                                                  "B.procedure_date AS ProcedureDate")
                                 : QStringLiteral("A.isImageAvailable"));
    if (emailResults)
        columns << QStringLiteral(
            "CASE WHEN A.Status = 'V' AND A.VerifyDate IS NOT NULL AND A.EmailResult = '1' "
            "THEN '1' ELSE '0' END AS EmailResult");

    // The text is assigned but the values are appended, so binds must arrive empty.
    sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
        + QStringLiteral(" FROM RADIOLOGY.tbRadiologyRequests A");
    if (useProcedureDate)
        sql += QStringLiteral(" LEFT OUTER JOIN RADIOLOGY.tbDAV_ExamList B ON B.studyuid = A.studyUID");
    if (joinResults)
        sql += QStringLiteral(" LEFT OUTER JOIN RADIOLOGY.tbRadiologyResults R "
                              "ON R.RequestNum = A.RequestNum AND R.RevenueID = A.RevenueID");
    if (currentWorkOnly)
        sql += QStringLiteral(" LEFT OUTER JOIN PATIENT_DATA.tbPatient P ON P.IDNum = A.IdNum");
    // The list is one of exams: the doctors' fee and supply lines of a slip ("R") wait for no
    // result.
    sql += QStringLiteral(" WHERE ") + RequestLines::examCondition(QStringLiteral("A."));

    // Adding a condition and its values in one step keeps the values in placeholder order. A
    // condition containing OR needs its own parentheses, as it is joined by AND.
    const auto where = [&](const QString &condition, const QVariantList &values = {}) {
        sql += QStringLiteral(" AND ") + condition;
        binds += values;
    };

    // The end is exclusive and one day later, so that times on the last day count: start and end
    // both on the 5th bind the 5th and the 6th, and a 14:30 entry of the 5th is found.
    if (!allDates)
        where(QStringLiteral("A.TransDate >= ? AND A.TransDate < ?"),
            { isoDay(startDate), isoDay(endDate.addDays(1)) });
    if (!allStates) {
        switch (state) {
        case State::Pending:
            where(QStringLiteral("A.Status = 'X'"));
            break;
        case State::Drafts:
            where(QStringLiteral("A.Status = 'Y' AND A.VerifyDate IS NULL"));
            break;
        // COALESCE keeps results whose isReleased is null; NULL NOT IN (...) is not true and would
        // drop them.
        case State::Verified:
            // A result released by e-mail without an e-mail charge ("2") is released too.
            where(QStringLiteral("A.Status = 'V' AND A.VerifyDate IS NOT NULL "
                                 "AND COALESCE(A.isReleased, '') NOT IN ('1', '2')"));
            break;
        case State::Cancelled:
            where(QStringLiteral("A.Status = 'C'"));
            break;
        case State::Released:
            where(
                QStringLiteral("A.Status = 'V' AND A.VerifyDate IS NOT NULL AND A.isReleased IN ('1', '2')"));
            break;
        }
    }
    if (isNumberText(patientText)) {
        // At this site the number typed is an X-ray number, which tbMaster translates to hospital
        // numbers; elsewhere it is the admission number.
        if (siteCode.compare(QLatin1String("YOLEN"), Qt::CaseInsensitive) == 0)
            where(
                QStringLiteral("A.HospNum IN (SELECT HospNum FROM PATIENT_DATA.tbMaster WHERE XRayNum = ?)"),
                { patientText });
        else
            where(QStringLiteral("A.IdNum = ?"), { patientText });
    } else {
        const QString last = lastNamePiece(patientText);
        const QString first = firstNamePiece(patientText);
        if (!last.isEmpty())
            where(QStringLiteral("A.LastName LIKE ?"), { SqlText::likeLiteral(last) + QLatin1Char('%') });
        if (!first.isEmpty())
            where(QStringLiteral("A.FirstName LIKE ?"), { SqlText::likeLiteral(first) + QLatin1Char('%') });
    }
    if (!hospNum.trimmed().isEmpty())
        where(QStringLiteral("A.HospNum = ?"), { hospNum.trimmed() });
    if (!residentId.isEmpty())
        where(QStringLiteral("R.RadCode2 = ?"), { residentId });
    // Unlike a blank hospital number, which is ignored, an accession of blanks fails the
    // conversion and finds nothing.
    if (!accession.isEmpty()) {
        // The request number is a number: a text that is none matches no request.
        bool number = false;
        const qlonglong request = accession.trimmed().toLongLong(&number);
        if (number)
            where(QStringLiteral("A.RequestNum = ?"), { request });
        else
            where(QStringLiteral("1 = 0"));
    }
    if (!radiologistId.isEmpty()) {
        // A pending request has its reader; a result has its radiologist.
        if (radiologistOfResult)
            where(QStringLiteral("R.RadCode = ?"), { radiologistId });
        else
            where(QStringLiteral("A.Reader = ?"), { radiologistId });
    }
    if (currentWorkOnly) {
        // By the server's clock: admitted patients (an admission number ends in a digit) not yet
        // discharged, other patients' requests of today or with a result of today, and every
        // pending request.
        const QVariantList today { isoDay(serverDate), isoDay(serverDate.addDays(1)) };
        // This text is inserted twice but holds no placeholder, so the four question marks take
        // today's two bounds twice: once for TransDate, once for ResultDate. A null status counts
        // as pending here.
        const QString admitted = QStringLiteral("SUBSTR(A.IdNum, LENGTH(A.IdNum), 1) BETWEEN '0' AND '9'");
        where(QStringLiteral("((%1 AND P.DcrDate IS NULL) OR COALESCE(A.Status, 'X') = 'X' "
                             "OR (NOT (%1) AND ((A.TransDate >= ? AND A.TransDate < ?) "
                             "OR (A.ResultDate >= ? AND A.ResultDate < ?))))")
                  .arg(admitted),
            today + today);
    }
    if (pemeFilter && peme)
        where(QStringLiteral("A.isPeme = '1'"));
    {
        // Three sections give "?, ?, ?"; none gives "1 = 0", since an empty IN list is not
        // portable SQL.
        QStringList marks;
        QVariantList values;
        for (const QString &section : sections) {
            marks << QStringLiteral("?");
            values << section;
        }
        if (marks.isEmpty())
            where(QStringLiteral("1 = 0"));
        else
            where(QStringLiteral("A.RevenueID IN (%1)").arg(marks.join(QStringLiteral(", "))), values);
    }
    // Stat wins when both boxes are set. The routine test needs COALESCE: with both flags null,
    // the plain condition would be null, its NOT null too, and the request would be lost.
    if (stat)
        where(StatRequest);
    else if (routine)
        where(QStringLiteral("NOT %1").arg(
            QStringLiteral("(COALESCE(A.StatFlag, '0') = '1' OR COALESCE(A.Stat, 'N') = 'Y')")));
    if (emailResults && forEmail)
        where(QStringLiteral("A.EmailResult = '1'"));
    if (searchByExam && !exams.trimmed().isEmpty()) {
        QStringList marks;
        QVariantList values;
        // Quotes are removed only as a matching pair, and blank entries are skipped: 'A1', ,B2
        // searches A1 and B2. A text of commas alone leaves no code and finds nothing.
        for (QString code : exams.split(QLatin1Char(','))) {
            code = code.trimmed();
            // Codes may be typed quoted, as a list of texts.
            if (code.size() >= 2 && (code.startsWith(QLatin1Char('\'')) || code.startsWith(QLatin1Char('`')))
                && code.at(code.size() - 1) == code.at(0))
                code = code.mid(1, code.size() - 2).trimmed();
            if (code.isEmpty())
                continue;
            marks << QStringLiteral("?");
            values << code;
        }
        if (marks.isEmpty())
            where(QStringLiteral("1 = 0"));
        else
            where(QStringLiteral("A.ItemID IN (%1)").arg(marks.join(QStringLiteral(", "))), values);
    }

    // One direction applies to each column: the default fields descending give A.LastName DESC,
    // A.FirstName DESC, A.MiddleName DESC, then the request number.
    QStringList order;
    for (const QString &name : orderNames(orderFields)) {
        const auto column = orderColumns().constFind(name);
        if (column != orderColumns().cend())
            order << *column + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    if (!order.isEmpty()) {
        // Equal keys keep one order from search to search.
        order << QStringLiteral("A.RequestNum")
                + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    // The limit cuts after sorting, so the order decides which rows remain. It is written as an
    // integer and adds no bound value.
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
}
