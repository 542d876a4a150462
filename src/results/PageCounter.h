#pragma once

#include <QString>

class QTextDocument;

// Where the caret stands in the printed result: the index of its laid-out line and the page
// that line falls on, counting a fixed number of lines per page.
namespace PageCounter {

// The index, from 0, of the line that holds the character position, counting lines as the
// document lays them out (wrapped lines count, so do the lines of table cells).
int lineIndexAt(QTextDocument &doc, int position);

// The page of line `line` with `linesPerPage` lines a page, in its shortest decimal form:
// page 1 holds lines 0 to linesPerPage, each later page linesPerPage lines. Throws RadError
// ("Division by zero") for 0 lines a page.
QString pageOf(int line, int linesPerPage);

} // namespace PageCounter
