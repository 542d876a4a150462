#pragma once

#include <QSize>

class QBoxLayout;
class QScrollArea;
class QWidget;

// How a window shares a small screen (1366 x 768 at a desktop scale of 1.25 is 1093 x 614): what
// does not fit scrolls, while the buttons stay in reach.
namespace WindowFit {

// The room a window has on its screen: the screen's available area less its title bar and frame.
QSize room(const QWidget *window);

// Moves what the window's `layout` holds before its last `kept` items (its buttons) into a scrolled
// area that takes their place. Where the screen has room the window looks and grows as before;
// where it has not, the form scrolls and the kept items stay on the screen.
QScrollArea *scrollAllBut(QWidget *window, QBoxLayout *layout, int kept);

// Moves a shown window that grew past the screen's right or bottom edge (a list widened to its
// columns after the window was placed) back within the screen, once its layout has taken the new
// size.
void pullOntoScreen(QWidget *window);
// The same for a window whose frame (a window manager's, known only once it shows) may be larger
// than the screen: it is first made as much smaller as its least size allows, and its form scrolls.
void fitOntoScreen(QWidget *window);

// Sizes and places a window about to open from `opener` so that it ends above the buttons the
// opener keeps in reach (below its scrolled form, else its lowest row: a result's Save and Close
// under the earlier results read beside it), where the screen leaves the window its least height
// there; else leaves it to be placed as any other.
void standAboveButtonsOf(QWidget *window, const QWidget *opener);

// Raises the window over the others and gives it the keyboard, so that a question asked next
// stands over it; nothing while the locked screen hides the program's windows (LockedScreen).
void bringToFront(QWidget *window);

} // namespace WindowFit
