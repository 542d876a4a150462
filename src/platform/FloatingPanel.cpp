#include "FloatingPanel.h"

#include <QEvent>
#include <QWidget>

FloatingPanel::FloatingPanel(QWidget *panel, QWidget *button)
    : QObject(panel)
    , m_panel(panel)
    , m_button(button)
{
    panel->setAutoFillBackground(true);
    panel->installEventFilter(this);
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
