#include "KeyboardOnClick.h"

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

} // namespace

namespace KeyboardOnClick {

void install(QWidget *box)
{
    box->installEventFilter(new Filter(box));
}

} // namespace KeyboardOnClick
