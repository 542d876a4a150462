#pragma once

#include <QString>
#include <QStringList>

class SqlConnection;

namespace HospitalDb::Procs {

// One charge row of a slip to be reversed: the first row of the item, of one of the kinds,
// that no row reverses yet (preferring one of `amount` when given).
struct ChargeToReverse
{
    QString slip;
    QString idNum;
    QString itemId;
    QStringList kinds; // "E" exam, "D" doctor charge, "F" reader's or professional fee
    QString amount; // empty: any
    QString user;
};

// Writes the negated row, which names the row it reverses. Throws DbError when every such row
// is reversed already (or there never was one).
void reverseChargeRow(const SqlConnection &c, const ChargeToReverse &charge);

} // namespace HospitalDb::Procs
