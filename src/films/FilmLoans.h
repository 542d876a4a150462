#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class SqlConnection;

// Film loans as the lending window and the status list see them.
namespace FilmLoans {

// A loan's state from its `due` text: "R" when returned, else the days it has been out; out for
// more than two days is due.
enum class Status { Returned, UnReturned, Due };
Status statusOf(const QString &due);
QString iconKey(Status status); // "Returned", "UnReturned", "Due"
QString legend(Status status);
QIcon icon(Status status);

// The status list's search mode for the search-by choice ("1" when none is chosen).
QString searchMode(const QString &searchBy);

// The request a lending or return names and the folder's requests lent with it: with the
// folder box ticked, the marked rows' request numbers in grid order, the last of them the
// request sent; otherwise the window's own request and no folder list.
struct FolderRow
{
    QString requestNum;
    bool marked = false;
};
struct FolderChoice
{
    QString requestNum;
    QString folderList;
};
FolderChoice folderChoice(bool byFolder, const QList<FolderRow> &rows, const QString &ownRequest);

// One lending or one return with its audit row, in one transaction.
struct Action
{
    QString revenueId;
    bool returning = false;
    FolderChoice request;
    QString name; // borrower or returner, apostrophes as typed
    QString location;
    QString code;
    bool byFolder = false;
    QString actor;
    QString sectionWord;
    QString idNum; // named in the audit row
};
void save(const SqlConnection &c, const Action &action);

} // namespace FilmLoans
