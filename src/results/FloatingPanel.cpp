/*
 * Watches a panel's own show, move and resize events and moves it back inside its parent, through
 * a filter object that the panel owns and deletes with itself.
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
        // In a window 800 wide, a panel 300 wide at 600 goes to 500; one wider than the window
        // goes to 0.
        const int x = qBound(0, m_panel->x(), qMax(0, window->width() - m_panel->width()));
        const int y = qBound(0, m_panel->y(), qMax(0, window->height() - m_panel->height()));
        if (x != m_panel->x() || y != m_panel->y())
            m_panel->move(x, y);
    }

    QWidget *m_panel;
};

} // namespace

namespace FloatingPanel {

void keepWithinWindow(QWidget *panel)
{
    new WithinWindow(panel);
}

} // namespace FloatingPanel
