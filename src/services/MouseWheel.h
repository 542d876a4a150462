#pragma once

class QObject;
class QTableView;
class QWidget;

// A window that scrolls its grids by whole pages with the mouse wheel. Keys are the mouse
// buttons and modifier keys held, rotation the wheel's turn in 120ths (positive away from the
// user), x and y the pointer's screen position.
class WheelWindow
{
public:
    virtual ~WheelWindow() = default;
    virtual void MouseWheel(int keys, int rotation, int x, int y) = 0;
};

namespace modMouseWheelHook {
// From load to unload, wheel turns over the window reach its MouseWheel. A grid under the
// pointer is scrolled by MouseWheel only, never a second time by the grid's own scrolling;
// every other control gets the turn as before.
void HookWheel(QWidget *window);
void UnhookWheel(QWidget *window);
// True when the screen point lies within the widget's rectangle, edges included.
bool IsOverWindow(const QWidget *widget, int x, int y);
// Scrolls the grid by the rows between its top row and its last visible row: up for a turn
// away from the user, down otherwise. A grid whose rows all fit does not move.
void ScrollGridByWheel(QTableView *grid, int keys, int rotation, int x, int y);
void ScrollGridByWheel2(QTableView *grid, int keys, int rotation, int x, int y);
// Calls ScrollGridByWheel for each grid of the window under the point.
void ScrollGridsUnder(QWidget *window, int keys, int rotation, int x, int y);
} // namespace modMouseWheelHook
