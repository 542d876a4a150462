#pragma once

#include "FilmCounts.h"

#include <QString>
#include <QStringList>

class SqlConnection;

// What the film windows write for a request, each save one transaction: the counts, the film
// stock lines of what changed, the spoilage details and the release.
namespace FilmRecords {

// The request a film window shows, as the request loads return it.
struct Request
{
    QString requestNum;
    QString hospNum;
    QString idNum;
    QString refNum;
};

// Film stock is posted for a change of the counts only: one line per film code whose count
// differs from the one recorded, for the difference, so that saving the same counts again posts
// nothing. `kind` is "CS" for films used, "CC" for films spoiled.
struct StockPosting
{
    QString kind;
    Request request;
    QStringList codes; // film code of each slot
    FilmCounts::Counts recorded;
    FilmCounts::Counts counted;
    QString employee;
};
void postStockDifference(const SqlConnection &c, const StockPosting &posting);

// The films-used correction: the used counts of the request and, at the stock site, the stock
// lines of their change.
struct UsedCorrection
{
    QString group; // the department's Gtype
    QString revenueId;
    Request request;
    QStringList codes;
    FilmCounts::Counts counted;
    bool postStock = false;
    QString employee;
};
void saveUsed(const SqlConnection &c, const UsedCorrection &correction);

// The films-spoiled correction: the spoiled counts of the request (its causes, location,
// technologist and date done stay as recorded) and, at the stock site, their stock lines.
struct SpoiledCorrection
{
    QString group;
    Request request;
    QStringList codes;
    FilmCounts::Counts counted;
    bool postStock = false;
    QString employee;
};
void saveSpoiled(const SqlConnection &c, const SpoiledCorrection &correction);

// The films used and spoiled of one examination with the spoilage details.
struct Inventory
{
    QString group;
    QString requestNum;
    QString code;
    FilmCounts::Counts used;
    FilmCounts::Counts spoiled;
    QString remarks;
    QString employee;
    QString location;
    QString radTech;
    QString doneDateTime; // month/day/year hh:mm:ss AM/PM
};
void saveInventory(const SqlConnection &c, const Inventory &inventory);

// The release of a request's films and result.
struct Release
{
    QString group;
    QString requestNum;
    QString releasedAt; // month/day/year hh:mm:ss AM/PM
    QString radTech;
    QString receivedBy;
    bool filmOnly = false;
    bool resultOnly = false;
    bool filmResult = false;
};
void saveRelease(const SqlConnection &c, const Release &release);

} // namespace FilmRecords
