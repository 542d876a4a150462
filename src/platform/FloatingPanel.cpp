/*
 * Positions child panels over their parent window by filtering events rather than through a
 * layout. FloatingPanel recomputes the whole place when its panel shows or the window is resized,
 * while WithinWindow only corrects a position that has left the window. Both filters are children
 * of their panel and are deleted with it.
 */
#include "FloatingPanel.h"

#include <QEvent>
#include <QWidget>

namespace {

class WithinWindow : public QObject
{
public:
    explicit WithinWindow(QWidget *panel)
        : QObject(panel)
        , m_panel(panel)
    {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)
            pullIn();
        return false;
    }

private:
    void pullIn()
    {
        const QWidget *window = m_panel->parentWidget();
        if (!window || m_panel->isHidden())
            return;
        // A panel 300 wide at x 600 in a window 800 wide moves to 500. One wider than the window
        // gets 0, as the inner qMax keeps the upper bound from going negative.
        const int x = qBound(0, m_panel->x(), qMax(0, window->width() - m_panel->width()));
        const int y = qBound(0, m_panel->y(), qMax(0, window->height() - m_panel->height()));
        // The move sends another Move event back here; the position is then in range, so this test
        // ends the recursion.
        if (x != m_panel->x() || y != m_panel->y())
            m_panel->move(x, y);
    }

    QWidget *m_panel;
};

} // namespace

FloatingPanel::FloatingPanel(QWidget *panel, QWidget *button)
    : QObject(panel)
    , m_panel(panel)
    , m_button(button)
{
    panel->setAutoFillBackground(true);
    panel->installEventFilter(this);
    // The panel must already have a parent here.
    panel->parentWidget()->installEventFilter(this);
}

void FloatingPanel::place()
{
    QWidget *window = m_panel->parentWidget();
    m_panel->resize(m_panel->sizeHint().boundedTo(window->size()));
    const bool anchored = m_button && m_button->isVisible();
    const QPoint corner = anchored ? m_button->mapTo(window, QPoint()) : QPoint(0, window->height());
    m_panel->move(qBound(0, corner.x(), qMax(0, window->width() - m_panel->width())),
        qMax(0, corner.y() - m_panel->height()));
    m_panel->raise();
}

bool FloatingPanel::eventFilter(QObject *watched, QEvent *event)
{
    const bool shown = watched == m_panel && event->type() == QEvent::Show;
    const bool resized = watched == m_panel->parentWidget() && event->type() == QEvent::Resize;
    if (shown || (resized && m_panel->isVisible()))
        place();
    return QObject::eventFilter(watched, event);
}

void FloatingPanel::keepWithinWindow(QWidget *panel)
{
    new WithinWindow(panel);
}
