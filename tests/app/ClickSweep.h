#pragma once

#include "Windows.h"

#include <QStringList>
#include <functional>

class QWidget;

// Works every control of a window in turn and lists each one that let an error escape (its name
// and the error), so that a test can show no action of the window ends the program.
namespace ClickSweep {

enum class Depth {
    // Clicks every enabled button, triggers every enabled menu item, presses Enter in every
    // enabled box and double-clicks the first line of every list.
    Clicks,
    // Before that, types into the editable cells of every grid's first line and moves every combo
    // box on to its next item; after it, closes the window as the user does.
    EditsClicksAndClose,
};

QStringList sweep(QWidget *window, Depth depth);

// One action of the clicks that bring a window to its save.
struct Step
{
    enum Kind {
        // Types `value` into the box (a line, a text box, a combo box by its item's text, a date
        // box in its own display form).
        Type,
        // Presses Enter in the box.
        Enter,
        // Makes line `value` of the list current and clicks it; "line,column" picks a cell.
        Pick,
        // Makes line `value` of the list current and double-clicks it.
        Open,
        // Clicks the button, or triggers the menu item.
        Click,
    };
    Kind kind;
    QString control;
    QString value;
};

// Follows the steps in order; lists what escaped and each step whose control is not there.
QStringList follow(QWidget *window, const QList<Step> &steps);

// Shows the window as the program does, modally unless it opens only modeless (the modal-show
// answer then works it). A modeless one sets `opened`, is handed to `shown`, then swept to
// `depth` and closed. What escaped, with an error of the opening itself.
QStringList openAndSweep(const QString &window, const Windows::Properties &handOver, bool &opened,
    Depth depth, const std::function<void()> &shown);

// More boxes than any action asks: the window is caught in a loop of messages.
constexpr int MessageFlood = 200;
// Answers every question yes the first time and no when it is asked again (a retry: cancel, an
// abort question: abort), every other box OK, and every file, colour and font dialog with no
// choice; counts the boxes in *boxes, and past MessageFlood answers each with OK or cancel so
// that a loop of messages ends. Each box's text is added to *texts when given.
void answerEverything(int *boxes, QStringList *texts = nullptr);
// Takes the dialog answers away again.
void stopAnswering();

} // namespace ClickSweep
