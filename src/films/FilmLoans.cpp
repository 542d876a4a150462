/*
 * Classifies film loans, draws and names their states, and records a borrowing or a return.
 * statusOf turns the due text into a state, from which iconKey, legend and icon derive what is
 * shown. folderChoice settles which request numbers a loan covers, and save sends a request number
 * and folder list to the procedure together with the audit entry.
 */
#include "FilmLoans.h"

#include "SqlConnection.h"
#include "Vb.h"

#include <QPainter>
#include <QPixmap>

namespace FilmLoans {

// "R" is returned, "3" is due and "2" is still un-returned, as the limit itself does not count.
// Empty or non-numeric text also ends as un-returned.
Status statusOf(const QString &due)
{
    if (due.trimmed() == QLatin1String("R"))
        return Status::Returned;
    bool number = false;
    const double days = due.trimmed().toDouble(&number);
    return number && days > 2 ? Status::Due : Status::UnReturned;
}

QString iconKey(Status status)
{
    switch (status) {
    case Status::Returned:
        return QStringLiteral("Returned");
    case Status::Due:
        return QStringLiteral("Due");
    case Status::UnReturned:
        break;
    }
    return QStringLiteral("UnReturned");
}

QString legend(Status status)
{
    switch (status) {
    case Status::Returned:
        return QStringLiteral("Returned");
    case Status::Due:
        return QStringLiteral("Due (More than 2 Days)");
    case Status::UnReturned:
        break;
    }
    return QStringLiteral("Un-Returned");
}

// A round mark in the state's colour: green returned, amber out, red due.
QIcon icon(Status status)
{
    const QColor colour = status == Status::Returned ? QColor(0x2e, 0x9d, 0x4a)
        : status == Status::Due                      ? QColor(0xc6, 0x28, 0x28)
                                                     : QColor(0xf0, 0xa2, 0x02);
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it is cleared before the circle is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker());
    p.drawEllipse(2, 2, 12, 12);
    return QIcon(pixmap);
}

// "1" is the answer for any text other than these three, so a new search choice needs its own case
// here.
QString searchMode(const QString &searchBy)
{
    if (searchBy == QLatin1String("Borrower"))
        return QStringLiteral("2");
    if (searchBy == QLatin1String("PatientName"))
        return QStringLiteral("3");
    if (searchBy == QLatin1String("RequestNum"))
        return QStringLiteral("4");
    return QStringLiteral("1");
}

// Without folder mode, or with nothing marked, the result is the loan's own request and an empty
// list. With "101" and "102" marked, the request is "102", the last one, and the list is
// "101|102".
FolderChoice folderChoice(bool byFolder, const QList<FolderRow> &rows, const QString &ownRequest)
{
    FolderChoice choice { ownRequest.trimmed(), {} };
    if (!byFolder)
        return choice;
    QStringList marked;
    for (const FolderRow &row : rows) {
        if (row.marked)
            marked << row.requestNum.trimmed();
    }
    if (!marked.isEmpty())
        choice = { marked.last(), marked.join(QLatin1Char('|')) };
    return choice;
}

void save(const SqlConnection &c, const Action &a)
{
    // The loan and its audit entry share one serialised call, so they belong to the same unit of
    // work.
    c.serialised([&] {
        // Arguments go by position and the second tells the cases apart: "1" for a return, "0" for
        // a borrowing. A return sends an empty location and stops after the code; a borrowing adds
        // the folder flag and list.
        if (a.returning) {
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveBorrowedFilm1"),
                { a.revenueId, QStringLiteral("1"), a.request.requestNum, Vb::ToBackQuote(a.name), QString(),
                    a.actor, a.code.trimmed() });
        } else {
            c.callProc(QStringLiteral("RADIOLOGY..spRadio_SaveBorrowedFilm1"),
                { a.revenueId, QStringLiteral("0"), a.request.requestNum, Vb::ToBackQuote(a.name),
                    Vb::ToBackQuote(a.location), a.actor, a.code.trimmed(),
                    a.byFolder ? QStringLiteral("1") : QStringLiteral("0"), a.request.folderList });
        }
        c.callProc(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
            { a.actor, a.sectionWord,
                (a.returning ? QStringLiteral("SAVE RETURNED FILM; IDNUM:")
                             : QStringLiteral("SAVE BORROWED FILM; IDNUM:"))
                    + a.idNum });
    });
}

} // namespace FilmLoans
