#pragma once

class QWidget;

// A desktop without a window manager activates no window on a click, so a box in a window other
// than the active one would show the caret and take no key. Such a box, once passed here,
// activates its own window and takes the keyboard whenever it is clicked.
namespace KeyboardOnClick {
void install(QWidget *box);
// The same for a whole window: a click anywhere in it activates it, and its keys go to it (to the
// control it gives the keyboard, else to the window itself), never to the window behind.
void installOnWindow(QWidget *window);
} // namespace KeyboardOnClick
