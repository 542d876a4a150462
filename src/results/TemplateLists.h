#pragma once

#include <QString>

class QTableView;

// What the template lists of result entry share: the list's look, the code a choice looks up
// and the stored text of a template.
namespace TemplateLists {

// Bold headings, the first row current, the description and code columns sized.
void format(QTableView *list);

// A template code as a choice looks it up: a whole number in -32768..32767 by its digits
// without leading zeros (007 is 7), any other code as it is written.
QString choiceCode(const QString &code);

// The stored text of the department's template with that code (as written, back-quotes and
// all); false when the department has no such template. Throws RadError.
bool storedText(const QString &code, const QString &revenueId, QString &text);

} // namespace TemplateLists
