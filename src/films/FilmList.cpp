/*
 * Reads and maintains the films of a group in tbBuildFilms. For a new film, proposeCode suggests a
 * code, refusal checks the entry and add inserts it; add checks nothing itself, so refusal has to
 * be asked first. Group and code identify a film, while its place in the list is counted per
 * department.
 */
#include "FilmList.h"

#include "SqlConnection.h"

namespace FilmList {

Rows films(const SqlConnection &c, const QString &group)
{
    // An Active value that is null or anything but '1' comes back as "0", so callers have two
    // values to handle.
    return c.query(
        QStringLiteral("SELECT Code, Description, CASE WHEN Active = '1' THEN '1' ELSE '0' END AS Active "
                       "FROM RADIOLOGY.tbBuildFilms WHERE GType = ? ORDER BY Code"),
        { group });
}

// Codes are compared as numbers: "9", "12" and "A3" propose "13". Nothing is reserved, so refusal
// looks the code up again.
QString proposeCode(const SqlConnection &c, const QString &group)
{
    qlonglong highest = 0;
    const Rows codes
        = c.query(QStringLiteral("SELECT Code FROM RADIOLOGY.tbBuildFilms WHERE GType = ?"), { group });
    for (int row = 0; row < codes.count(); ++row) {
        bool whole = false;
        const qlonglong n = codes.text(row, u"Code").trimmed().toLongLong(&whole);
        if (whole)
            highest = qMax(highest, n);
    }
    return QString::number(highest + 1);
}

bool exists(const SqlConnection &c, const QString &group, const QString &code)
{
    // The query selects a constant, so a null result means no row matched.
    return !c.scalar(QStringLiteral("SELECT 1 FROM RADIOLOGY.tbBuildFilms WHERE GType = ? AND Code = ?"),
                 { group, code.trimmed() })
                .isNull();
}

QString refusal(const SqlConnection &c, const Film &film)
{
    if (film.code.trimmed().isEmpty())
        return QStringLiteral("Enter the film's code.");
    if (film.description.trimmed().isEmpty())
        return QStringLiteral("Enter the film's description.");
    if (exists(c, film.group, film.code))
        return QStringLiteral("Format Already Exist.");
    return {};
}

void add(const SqlConnection &c, const Film &film)
{
    c.serialised([&] {
        // With no films in the department MAX is null, toInt gives 0 and the film gets position 1.
        // Reading and inserting belong in one serialised call; split apart, another add could take
        // the same place in between.
        const QVariant last
            = c.scalar(QStringLiteral("SELECT MAX(Position) FROM RADIOLOGY.tbBuildFilms WHERE revenue = ?"),
                { film.revenueId });
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbBuildFilms (GType, Code, Description, Active, revenue, "
                           "Position) VALUES (?, ?, ?, ?, ?, ?)"),
            { film.group, film.code.trimmed(), film.description.trimmed(),
                film.active ? QStringLiteral("1") : QStringLiteral("0"), film.revenueId, last.toInt() + 1 });
    });
}

void update(const SqlConnection &c, const Film &film, const QString &actor, const QString &sectionWord)
{
    c.serialised([&] {
        // Code and group only pick the row, so a film is neither renamed nor moved within the list
        // here.
        c.execute(QStringLiteral("UPDATE RADIOLOGY.tbBuildFilms SET Description = ?, Active = ? "
                                 "WHERE Code = ? AND GType = ?"),
            { film.description.trimmed(), film.active ? QStringLiteral("1") : QStringLiteral("0"), film.code,
                film.group });
        c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            { actor, sectionWord, QStringLiteral("SAVE FILM") });
    });
}

} // namespace FilmList
