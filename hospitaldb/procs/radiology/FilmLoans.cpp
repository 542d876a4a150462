#include "Procedures.h"

#include "LookupQueries.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QDateTime>

// Film loans: the films of a request, or of several requests of the patient's folder, lent to a
// borrower and returned. One row per request lent; the requests lent together share the loan
// number, and a return closes them together. A loan keeps the name of the patient as its request
// gave it when the films left.
namespace HospitalDb::Procs {
namespace {

qlonglong loanRequestNumber(const QString &text)
{
    bool ok = false;
    const qlonglong n = key(text).trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is no request number.").arg(text.trimmed()));
    return n;
}

// A stored ISO date and time ("yyyy-MM-dd HH:mm:ss", or a day alone) read by position: the
// lists read one or two per loan, and a date parser per row costs more than the query.
struct LoanStamp
{
    QDate day;
    int second = 0;
};

LoanStamp loanStamp(const QString &iso)
{
    const QString t = iso.trimmed();
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return {};
    LoanStamp s { QDate(t.mid(0, 4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt()), 0 };
    if (t.size() >= 19)
        s.second = t.mid(11, 2).toInt() * 3600 + t.mid(14, 2).toInt() * 60 + t.mid(17, 2).toInt();
    return s;
}

QString loanDayText(const LoanStamp &s)
{
    return s.day.isValid() ? QString::asprintf("%02d/%02d/%04d", s.day.month(), s.day.day(), s.day.year())
                           : QString();
}

// "MM/dd/yyyy hh:mm AM".
QString loanDateText(const QString &iso)
{
    const LoanStamp s = loanStamp(iso);
    if (!s.day.isValid())
        return {};
    const int hour = s.second / 3600;
    return loanDayText(s)
        + QString::asprintf(
            " %02d:%02d %s", hour % 12 == 0 ? 12 : hour % 12, s.second / 60 % 60, hour < 12 ? "AM" : "PM");
}

// Arguments: request number, department, and optionally the batch (rows, rows before). The
// requests of the patient's folder in the department, newest first: request number, department,
// exam, date, borrower of the films out, and "Y" for those lent in the same loan as the
// request's open one.
Rows examsPerFolder(const SqlConnection &c, const QStringList &a)
{
    const Query q = folderExamsQuery(key(a.at(1)).trimmed(), loanRequestNumber(a.at(0)), optionalBatch(a, 2));
    const Rows rows = c.query(q.sql, q.binds);
    Rows shown(rows.columns());
    for (QVariantList row : rows.data()) {
        row[3] = loanDayText(loanStamp(row.at(3).toString()));
        shown.append(row);
    }
    return shown;
}

// Arguments: department, request number. The request's open loan.
Rows loadBorrowedFilm(const SqlConnection &c, const QStringList &a)
{
    return c.query(
        QStringLiteral("SELECT BorrowedBy, Location, BorrowedDate, ByFolder AS byfolder "
                       "FROM RADIOLOGY.tbRadioBorrowedFilms WHERE RevenueID = ? AND RequestNum = ? "
                       "AND ReturnedDate IS NULL ORDER BY LoanID DESC LIMIT 1"),
        { key(a.at(0)).trimmed(), loanRequestNumber(a.at(1)) });
}

qlonglong openLoan(const SqlConnection &c, const QString &revenueId, qlonglong request)
{
    const QVariant loan
        = c.scalar(QStringLiteral("SELECT LoanNum FROM RADIOLOGY.tbRadioBorrowedFilms WHERE RevenueID = ? "
                                  "AND RequestNum = ? AND ReturnedDate IS NULL ORDER BY LoanID DESC LIMIT 1"),
            { revenueId, request });
    return loan.isNull() ? 0 : loan.toLongLong();
}

// Lending (mode "0"): department, mode, request, borrower, location, lending user, borrower
// code, by folder ("1"/"0"), the folder's requests joined by "|". Return (mode "1"):
// department, mode, request, returner, unused, returning user, returner code.
Rows saveBorrowedFilm(const SqlConnection &c, const QStringList &a)
{
    const QString revenueId = key(a.at(0)).trimmed();
    const qlonglong request = loanRequestNumber(a.at(2));
    const QString now = serverNowText(c);
    if (key(a.at(1)).trimmed() == QLatin1String("1")) {
        const qlonglong loan = openLoan(c, revenueId, request);
        if (loan == 0)
            throw DbError(QStringLiteral("The films of request %1 are not lent.").arg(request));
        c.execute(
            QStringLiteral("UPDATE RADIOLOGY.tbRadioBorrowedFilms SET ReturnedBy = ?, ReturnerCode = ?, "
                           "ReturnedUser = ?, ReturnedDate = ? WHERE RevenueID = ? AND LoanNum = ? "
                           "AND ReturnedDate IS NULL"),
            { a.at(3), key(a.at(6)).trimmed(), key(a.at(5)).trimmed(), now, revenueId, loan });
        return {};
    }
    QList<qlonglong> requests;
    for (const QString &part : a.at(8).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        requests << loanRequestNumber(part);
    if (requests.isEmpty())
        requests << request;
    const qlonglong loan
        = c.scalar(QStringLiteral("SELECT COALESCE(MAX(LoanNum), 0) + 1 FROM RADIOLOGY.tbRadioBorrowedFilms"))
              .toLongLong();
    for (const qlonglong r : requests) {
        const Rows patient = c.query(QStringLiteral("SELECT LastName, FirstName, MiddleName FROM "
                                                    "RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ? AND "
                                                    "RevenueID = ?"),
            { r, revenueId });
        if (patient.isEmpty())
            throw DbError(QStringLiteral("Request %1 was not found in the department.").arg(r));
        if (openLoan(c, revenueId, r) != 0)
            throw DbError(QStringLiteral("The films of request %1 are already lent.").arg(r));
        c.execute(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.tbRadioBorrowedFilms (LoanNum, RevenueID, RequestNum, BorrowedBy, "
                "Location, BorrowerCode, BorrowedUser, ByFolder, BorrowedDate, LastName, FirstName, "
                "MiddleName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            QVariantList { loan, revenueId, r, a.at(3).left(50), a.at(4).left(50), key(a.at(6)).trimmed(),
                key(a.at(5)).trimmed(),
                key(a.at(7)).trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"),
                now }
                + patient.data().constFirst());
    }
    return {};
}

// Arguments: department, mode ("1" every loan, "2" by the borrower's name, "3" by the patient's
// name, both from their start, "4" by request number), text, and optionally the batch (rows, rows
// before). The loans, newest first, with their state in `due`: "R" when returned, otherwise the
// days they have been out.
Rows borrowedFilmStatus(const SqlConnection &c, const QStringList &a)
{
    const QString revenueId = key(a.at(0)).trimmed();
    const QString mode = key(a.at(1)).trimmed();
    const QString text = a.at(2).trimmed();
    if (mode == QLatin1String("4")) {
        bool number = false;
        text.toLongLong(&number);
        if (!number)
            return Rows({ QStringLiteral("LoanID") });
    }
    const Query q
        = borrowedFilmsQuery(revenueId, mode, text, fileNumberColumn(revenueId), optionalBatch(a, 3));
    const Rows rows = c.query(q.sql, q.binds);
    const QDateTime now = c.serverNow();
    const qint64 nowDay = now.date().toJulianDay();
    const int nowSecond = now.time().msecsSinceStartOfDay() / 1000;
    QStringList columns = rows.columns();
    columns.insert(columns.size() - 1, QStringLiteral("due"));
    Rows shown(columns);
    for (const QVariantList &row : rows.data()) {
        QVariantList out = row;
        const QString returned = row.at(10).toString();
        const LoanStamp borrowed = loanStamp(row.at(7).toString());
        const double days = borrowed.day.isValid()
            ? double((nowDay - borrowed.day.toJulianDay()) * 86400 + nowSecond - borrowed.second) / 86400.0
            : 0;
        out[7] = loanDateText(row.at(7).toString());
        out[10] = loanDateText(returned);
        out.insert(out.size() - 1, returned.isEmpty() ? QString::number(days, 'f', 2) : QStringLiteral("R"));
        shown.append(out);
    }
    return shown;
}

} // namespace

PROCEDURE_GROUP(radiology, FilmLoans)
{
    const auto ReadOnly = ProcRegistry::Access::ReadOnly;
    add(QStringLiteral("RADIOLOGY..spRadio_GetExamsPerFolder"), 4, examsPerFolder, ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_LoadBorrowedFilm"), 2, loadBorrowedFilm, ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SaveBorrowedFilm1"), 9, saveBorrowedFilm);
    add(QStringLiteral("RADIOLOGY..spRadio_BorrowedFilmStatus"), 5, borrowedFilmStatus, ReadOnly);
}

} // namespace HospitalDb::Procs
