#include "KeyboardOnClick.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace {

class Filter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *box = static_cast<QWidget *>(watched);
            box->window()->activateWindow();
            box->setFocus(Qt::MouseFocusReason);
        }
        return QObject::eventFilter(watched, event);
    }
};

// Sees the presses of the whole program, for the window it belongs to: a press lands on the control
// under the mouse, whichever of the window's controls that is.
class WindowFilter : public QObject
{
public:
    explicit WindowFilter(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window && !m_window->isActiveWindow())
            m_window->activateWindow();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

namespace KeyboardOnClick {

void install(QWidget *box)
{
    box->installEventFilter(new Filter(box));
}

void installOnWindow(QWidget *window)
{
    new WindowFilter(window);
}

} // namespace KeyboardOnClick
