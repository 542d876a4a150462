#pragma once

#include <QList>
#include <QString>

class QLabel;
class QRadioButton;
class QTableView;
class QTextEdit;

// What the windows that show a patient's stored results share: their department options and
// the text box that shows one result.
namespace ViewerOptions {

// With all sections in one client: paints the options and the title in the workstation's
// colour scheme (when the department uses it), names the active departments on the options and
// returns the position (1 to 11) of the current department's option, 0 when it has none.
// Throws RadError.
int setUp(const QList<QRadioButton *> &options, QLabel *title);

// Shows only the listed columns of the list, each at its width in twips; the list's other columns
// are hidden, and a listed column it does not have is skipped.
void showOnly(QTableView *list, const QList<QPair<int, int>> &widthsTwips);

// Shows a text as stored (rich or plain) in Tahoma 12 whatever fonts it carries, its back-quotes
// apostrophes again, as the printed pages show it.
void showInTahoma(QTextEdit *box, const QString &stored);

// The characters of a line a report is read at without the eye turning back every few words.
constexpr int ReadingLine = 60;
// The width the box needs to show ReadingLine characters a line of a report in that font, with
// its frame, margins and scroll bar.
int readingWidth(const QTextEdit *box);

} // namespace ViewerOptions
