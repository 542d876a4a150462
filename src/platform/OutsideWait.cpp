#include "OutsideWait.h"

#include "BusyCursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScopeGuard>
#include <chrono>
#include <future>
#include <thread>

namespace {

// Announces each input dropped: the user's presence, not what they asked for.
class DroppedInput : public QObject
{
    Q_OBJECT
public:
    static DroppedInput &hub()
    {
        static DroppedInput instance;
        return instance;
    }

signals:
    void heard();
};

bool isPresence(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

// The user's input while the work runs: none is acted on.
class HeldInput : public QObject
{
public:
    HeldInput()
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(this);
    }
    ~HeldInput() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    HeldInput(const HeldInput &) = delete;
    HeldInput &operator=(const HeldInput &) = delete;

    // What the waiting line held back reaches this filter now, and goes.
    void drop() { QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // One press reaches the filter once for its window and once for the control under it.
        if (isPresence(event->type()) && watched->isWidgetType())
            emit DroppedInput::hub().heard();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

namespace OutsideWait {

void run(const std::function<void()> &work, const std::function<QString(qint64 elapsedMs)> &text)
{
    std::promise<void> done;
    const std::future<void> finished = done.get_future();
    std::thread worker([&] {
        work();
        done.set_value();
    });
    const auto joined = qScopeGuard([&worker] { worker.join(); });
    HeldInput held;
    QElapsedTimer clock;
    clock.start();
    // A quick answer is taken at once; a slow one's wait is painted every 20 ms.
    while (finished.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        BusyCursor::showWait(text(clock.elapsed()));
        finished.wait_for(std::chrono::milliseconds(20));
    }
    held.drop();
}

void onDroppedInput(QObject *context, const std::function<void()> &heard)
{
    QObject::connect(&DroppedInput::hub(), &DroppedInput::heard, context, heard);
}

} // namespace OutsideWait

#include "OutsideWait.moc"
