#include "LookupQueries.h"
#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QDateTime>

// The films of a request: how many of each size were used and spoiled, why, where the films
// are, who handled them and when, and their release to the patient; and the film stock lines
// posted for them. The film record is RADIOLOGY.tbRadioRequestFilms, one row per request.
namespace HospitalDb::Procs {
namespace {

constexpr int FilmSlots = 8;

qlonglong filmsRequestNumber(const QString &text)
{
    bool ok = false;
    const qlonglong n = key(text).trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is no request number.").arg(text.trimmed()));
    return n;
}

QString filmsDepartmentOfGroup(const SqlConnection &c, const QString &gtype)
{
    const QVariant id = c.scalar(QStringLiteral("SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues "
                                                "WHERE Gtype = ? ORDER BY RevenueID LIMIT 1"),
        { key(gtype).trimmed() });
    if (id.isNull())
        throw DbError(QStringLiteral("No department has the group number '%1'.").arg(gtype.trimmed()));
    return id.toString();
}

// A count as the callers write it (" 2", "-1"); an empty text is 0.
int filmsCount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < -32768 || n > 32767)
        throw DbError(QStringLiteral("'%1' is no film count.").arg(t));
    return n;
}

// Month/day/year with a 12- or 24-hour time as the ISO text the tables keep; null when empty.
QVariant filmsDateTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    for (const char *format : { "MM/dd/yyyy hh:mm:ss AP", "M/d/yyyy h:mm:ss AP", "MM/dd/yyyy HH:mm:ss",
             "MM/dd/yyyy hh:mm AP", "yyyy-MM-dd HH:mm:ss" }) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    throw DbError(QStringLiteral("'%1' is no date and time.").arg(t));
}

// The request must be one of the department's before its films are written.
void filmsCheckRequest(const SqlConnection &c, const QString &revenueId, qlonglong request)
{
    if (c.scalar(QStringLiteral(
                     "SELECT 1 FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ? AND RevenueID = ?"),
             { request, revenueId })
            .isNull())
        throw DbError(QStringLiteral("Request %1 was not found in the department.").arg(request));
}

// Makes the request's film record when it has none yet.
void filmsEnsureRecord(const SqlConnection &c, const QString &revenueId, qlonglong request)
{
    filmsCheckRequest(c, revenueId, request);
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioRequestFilms (RevenueID, RequestNum) VALUES (?, ?) "
                       "ON CONFLICT (RevenueID, RequestNum) DO NOTHING"),
        { revenueId, request });
}

// Arguments: group number, request number. The request with its film record.
Rows loadRequestWaste(const SqlConnection &c, const QStringList &a)
{
    const QString revenueId = filmsDepartmentOfGroup(c, a.at(0));
    const Query q = requestWasteQuery(revenueId, filmsRequestNumber(a.at(1)), fileNumberColumn(revenueId));
    return c.query(q.sql, q.binds);
}

// Arguments: request number, department, and two unused. The used counts of a request of the
// department; no row for a request the department does not have.
Rows filmUsed(const SqlConnection &c, const QStringList &a)
{
    const Query q = filmsUsedQuery(key(a.at(1)).trimmed(), filmsRequestNumber(a.at(0)));
    return c.query(q.sql, q.binds);
}

// Arguments: group number, request number, the used counts of slots 1 to 8.
Rows updateFilmsUsed(const SqlConnection &c, const QStringList &a)
{
    const QString revenueId = filmsDepartmentOfGroup(c, a.at(0));
    const qlonglong request = filmsRequestNumber(a.at(1));
    filmsEnsureRecord(c, revenueId, request);
    QStringList set;
    QVariantList binds;
    for (int n = 1; n <= FilmSlots; ++n) {
        set << QStringLiteral("Film%1 = ?").arg(n);
        binds << filmsCount(a.at(1 + n));
    }
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioRequestFilms SET %1 WHERE RevenueID = ? AND RequestNum = ?")
            .arg(set.join(QStringLiteral(", "))),
        binds + QVariantList { revenueId, request });
    return {};
}

// Arguments: group number, request number, exam code, spoiled counts 1 to 7, causes, acting
// employee, location, technologist, date and time done, spoiled count 8.
Rows updateFilmsUsedWaste(const SqlConnection &c, const QStringList &a)
{
    const QString revenueId = filmsDepartmentOfGroup(c, a.at(0));
    const qlonglong request = filmsRequestNumber(a.at(1));
    filmsEnsureRecord(c, revenueId, request);
    QStringList set;
    QVariantList binds;
    for (int n = 1; n <= FilmSlots; ++n) {
        set << QStringLiteral("FilmWaste%1 = ?").arg(n);
        binds << filmsCount(n < FilmSlots ? a.at(2 + n) : a.at(15));
    }
    set << QStringLiteral("WastageCause = ?") << QStringLiteral("UpdatedBy = ?")
        << QStringLiteral("Location = ?") << QStringLiteral("RadTechCode = ?")
        << QStringLiteral("DoneDate = ?");
    binds << a.at(10) << key(a.at(11)).trimmed() << key(a.at(12)).trimmed() << key(a.at(13)).trimmed()
          << filmsDateTime(a.at(14));
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioRequestFilms SET %1 WHERE RevenueID = ? AND RequestNum = ?")
            .arg(set.join(QStringLiteral(", "))),
        binds + QVariantList { revenueId, request });
    return {};
}

// Arguments: group number, request number, date and time released, technologist, receiver,
// and the three flags: films only, result only, films and result.
Rows updateFilmsReleased(const SqlConnection &c, const QStringList &a)
{
    const QString revenueId = filmsDepartmentOfGroup(c, a.at(0));
    const qlonglong request = filmsRequestNumber(a.at(1));
    filmsEnsureRecord(c, revenueId, request);
    const auto flag = [](const QString &text) {
        return key(text).trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    };
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioRequestFilms SET FilmsReleased = ?, FilmsUserCode = ?, "
                             "FilmsReceivedBy = ?, FilmOnly = ?, ResultOnly = ?, FilmResult = ? "
                             "WHERE RevenueID = ? AND RequestNum = ?"),
        { filmsDateTime(a.at(2)), key(a.at(3)).trimmed(), a.at(4), flag(a.at(5)), flag(a.at(6)),
            flag(a.at(7)), revenueId, request });
    return {};
}

// Thirteen arguments: kind ("CS" used, "CC" spoiled), hospital number, admission number, film
// code, date and time, kind again, reference number, quantity, three zeros, stock location,
// acting employee. One film stock line.
Rows xrFilmStocks(const SqlConnection &c, const QStringList &a)
{
    const double quantity = storedNumber(a.at(7));
    c.execute(QStringLiteral(
                  "INSERT INTO INVENTORY.tbInvStockCard (HospNum, IDNum, ItemID, TransDate, RefNum, "
                  "Quantity, Amount, UserID, TransType, LocationID) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
        { key(a.at(1)).trimmed(), key(a.at(2)).trimmed(), key(a.at(3)).trimmed(), filmsDateTime(a.at(4)),
            key(a.at(6)).trimmed(), quantity, key(a.at(12)).trimmed(), key(a.at(0)).trimmed(),
            key(a.at(11)).trimmed() });
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, Films)
{
    const auto ReadOnly = ProcRegistry::Access::ReadOnly;
    add(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste"), 2, loadRequestWaste, ReadOnly);
    add(QStringLiteral("Radiology..spRadio_FilmUsed"), 4, filmUsed, ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsUsed"), 10, updateFilmsUsed);
    add(QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsUsed_Waste"), 16, updateFilmsUsedWaste);
    add(QStringLiteral("RADIOLOGY..spRadio_UpdateFilmsReleased"), 8, updateFilmsReleased);
    add(QStringLiteral("Radiology..sp_Inv_XRFilmStocks"), 13, xrFilmStocks);
}

} // namespace HospitalDb::Procs
