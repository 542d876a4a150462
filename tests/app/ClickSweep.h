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
// that a loop of messages ends.
void answerEverything(int *boxes);
// Takes the dialog answers away again.
void stopAnswering();

} // namespace ClickSweep
