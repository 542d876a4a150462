#pragma once

#include <QString>

class QLineEdit;

// The most characters each text column the windows write may hold, kept here in one table so
// that every box writing to a column takes at most the column's length, on both engines alike.
namespace ColumnLengths {
// The length of DATABASE.table's column (names without regard to case); 0 when the table holds
// none for it.
int of(const QString &table, const QString &column);
// Limits the box to the column's length (a box given a longer text keeps its start).
void limit(QLineEdit *box, const QString &table, const QString &column);
} // namespace ColumnLengths

// Number boxes: a text that is no number gets a message and stops the save.
namespace NumberBoxes {
// True for an empty text and for an amount Vb::ReadAmount takes ("12", "12.5", ".5", "-3"); False
// for "1.2.3", "12a", "1e3", "nan", a number with blanks inside or too many digits.
bool isNumber(const QString &text);
// The message a box holding `text` gets.
QString message(const QString &text);
} // namespace NumberBoxes
