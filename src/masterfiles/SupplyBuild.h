#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SqlConnection;

// The supplies an examination consumes, as the exam master keeps them with an exam: loaded
// with every exam and written back by every save of it.
namespace SupplyBuild {

// One row of the supplies grid (columns 1 to 6).
struct Supply
{
    QString revenueId; // the department the supply is drawn from
    QString code;
    QString description;
    QString quantity;
    QString location;
    QString inventoryCode;
    bool operator==(const Supply &) const = default;
};

// The exam's stored supplies, in the order they were written.
QList<Supply> load(const SqlConnection &c, const QString &revenueId, const QString &itemId);

// The calls that write the grid back, in order: the removal of the exam's supplies, then one
// addition per row that has both a code and a location (rows without a location are dropped),
// its quantity rounded to a whole number, halves to the even one. Throws RadError for a
// quantity that is no number or does not fit a 16-bit integer.
QList<QStringList> saveCalls(const QString &revenueId, const QString &itemId, const QList<Supply> &rows);

// Runs those calls on the connection (inside the caller's transaction).
void save(const SqlConnection &c, const QString &revenueId, const QString &itemId, const QList<Supply> &rows);

extern const QString Procedure; // the supplies procedure of the hospital database

} // namespace SupplyBuild
