#include "EditorLeave.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>

namespace {

// Eats the mouse press being delivered (the one whose focus change left the cell); it is gone
// by the next turn of the event loop.
class PendingClickDrop : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
            || event->type() == QEvent::MouseButtonRelease;
    }
};

} // namespace

namespace EditorLeave {

bool byUser(const QEvent *event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason;
}

void dropPendingClick(const QEvent *focusOut)
{
    if (!qApp || focusOut->type() != QEvent::FocusOut
        || static_cast<const QFocusEvent *>(focusOut)->reason() != Qt::MouseFocusReason)
        return;
    auto *drop = new PendingClickDrop(qApp);
    qApp->installEventFilter(drop);
    QTimer::singleShot(0, drop, [drop] {
        qApp->removeEventFilter(drop);
        drop->deleteLater();
    });
}

} // namespace EditorLeave
