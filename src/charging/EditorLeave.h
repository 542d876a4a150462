#pragma once

class QEvent;

// How the in-cell editors of the charge and order grids tell the user leaving a cell from the
// focus the program moves, and what becomes of the click that left it with a refused text.
namespace EditorLeave {

// A focus-out that leaves the cell: Tab, Backtab or a click elsewhere; not the focus a message
// box or list takes, nor the program moving the focus.
bool byUser(const QEvent *event);
// A click on another control left the cell and its text was refused in words: that click is
// dropped, so that its button is not left pressed behind the message and what it would have
// done (a save) waits for a click of its own on what the cell now holds.
void dropPendingClick(const QEvent *focusOut);

} // namespace EditorLeave
