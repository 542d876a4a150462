#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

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
// The same for several charges of the first one's slip, registration, kinds and user, in their
// order (two of one item reverse two rows), in two statements however many there are.
void reverseChargeRows(const SqlConnection &c, const QList<ChargeToReverse> &charges);

// Inserts the rows whose values follow one another in `values` by the statement that inserts one
// (its text ends with "VALUES (?, ...)"), many rows a statement: on the server each is a round trip.
void insertRows(const SqlConnection &c, const QString &insertOne, const QVariantList &values);

} // namespace HospitalDb::Procs
