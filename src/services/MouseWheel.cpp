/*
 * Passes wheel turns over a window to that window's MouseWheel and pages grids row by row.
 * HookWheel puts one shared filter on the window and its child widgets, and UnhookWheel removes
 * it. The filter reports held keys, rotation and screen position. ScrollGridsUnder can then use
 * that position to find the grids beneath the pointer and page each of them.
 */
#include "MouseWheel.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QWheelEvent>

namespace {
const char *const HookProperty = "PrevWndProc";

// The mouse and modifier keys as the wheel message reports them: 1 left, 2 right, 4 Shift,
// 8 Ctrl, 16 middle button.
int keysHeld(const QWheelEvent &wheel)
{
    int keys = 0;
    if (wheel.buttons() & Qt::LeftButton)
        keys |= 1;
    if (wheel.buttons() & Qt::RightButton)
        keys |= 2;
    if (wheel.modifiers() & Qt::ShiftModifier)
        keys |= 4;
    if (wheel.modifiers() & Qt::ControlModifier)
        keys |= 8;
    if (wheel.buttons() & Qt::MiddleButton)
        keys |= 16;
    return keys;
}

class WheelHook : public QObject
{
public:
    // The window is the hook's parent, so the hook is deleted with it if UnhookWheel is not
    // called.
    WheelHook(QWidget *window, WheelWindow *target)
        : QObject(window)
        , m_window(window)
        , m_target(target)
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint at = wheel->globalPosition().toPoint();
        if (!modMouseWheelHook::IsOverWindow(m_window, at.x(), at.y()))
            return false;
        m_target->MouseWheel(keysHeld(*wheel), wheel->angleDelta().y(), at.x(), at.y());
        // Over a grid the event stops here, so the grid does not also scroll by itself; elsewhere
        // it goes on as usual.
        return overGrid(watched);
    }

private:
    static bool overGrid(QObject *watched)
    {
        // Wheel events usually arrive at a grid's viewport, a child of the grid, so the parents
        // are searched too.
        for (QObject *o = watched; o; o = o->parent()) {
            if (qobject_cast<QTableView *>(o))
                return true;
        }
        return false;
    }

    QWidget *m_window;
    WheelWindow *m_target;
};

void watch(QWidget *window, WheelHook *hook)
{
    window->installEventFilter(hook);
    // This covers the children that exist now, so the window's controls must be in place before
    // HookWheel is called.
    for (QWidget *child : window->findChildren<QWidget *>())
        child->installEventFilter(hook);
}

bool rowVisible(const QTableView *grid, int row)
{
    if (row < 0 || row >= grid->model()->rowCount())
        return false;
    const int top = grid->rowViewportPosition(row);
    return top >= 0 && top < grid->viewport()->height();
}
} // namespace

namespace modMouseWheelHook {

void HookWheel(QWidget *window)
{
    auto *target = dynamic_cast<WheelWindow *>(window);
    // The property marks a hooked window, so a second call does not add a second hook and report
    // each turn twice.
    if (!target || window->property(HookProperty).isValid())
        return;
    auto *hook = new WheelHook(window, target);
    watch(window, hook);
    window->setProperty(HookProperty, QVariant::fromValue(static_cast<QObject *>(hook)));
}

void UnhookWheel(QWidget *window)
{
    // Without a hook the pointer is null and the delete does nothing. Deleting a hook also removes
    // it from the widgets it watched, and the cleared property lets the window be hooked again.
    QPointer<QObject> hook = window->property(HookProperty).value<QObject *>();
    window->setProperty(HookProperty, QVariant());
    delete hook.data();
}

bool IsOverWindow(const QWidget *widget, int x, int y)
{
    const QRect screen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    // The right and bottom limits lie one pixel past the widget: at left 10 and width 100, x may
    // be 10 to 110.
    return x >= screen.left() && x <= screen.left() + screen.width() && y >= screen.top()
        && y <= screen.top() + screen.height();
}

void ScrollGridByWheel(QTableView *grid, int, int rotation, int, int)
{
    const int rows = grid->model() ? grid->model()->rowCount() : 0;
    const int rowHeight = rows > 0 ? grid->rowHeight(0) : 0;
    if (rowHeight <= 0)
        return;
    int page = grid->viewport()->height() / rowHeight;
    if (page >= rows)
        return;
    const int top = grid->rowAt(0);
    // Shrinks the page until its last row starts inside the viewport. With 20-pixel rows, a
    // 200-pixel viewport and row 5 at the top edge, the page starts at 10, but row 15 begins at
    // 200, so it becomes 9. Of 50 rows, turning down then puts row 14 on top, and turning up stops
    // at row 0.
    while (page > 0 && !rowVisible(grid, top + page))
        --page;
    if (page <= 0)
        return;
    const int newTop = rotation > 0 ? qMax(0, top - page) : qMin(rows - 1, top + page);
    grid->scrollTo(grid->model()->index(newTop, 0), QAbstractItemView::PositionAtTop);
}

void ScrollGridByWheel2(QTableView *grid, int keys, int rotation, int x, int y)
{
    ScrollGridByWheel(grid, keys, rotation, x, y);
}

void ScrollGridsUnder(QWidget *window, int keys, int rotation, int x, int y)
{
    for (QTableView *grid : window->findChildren<QTableView *>()) {
        if (IsOverWindow(grid, x, y))
            ScrollGridByWheel(grid, keys, rotation, x, y);
    }
}

} // namespace modMouseWheelHook
