#include "FreeMoment.h"

#include "BusyCursor.h"
#include "Ui.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace FreeMoment {
namespace {

// How often a waiting call looks for its moment again.
constexpr int LookAgainMs = 50;

struct Waiting
{
    std::function<bool()> ready;
    std::function<void()> call;
};

QList<Waiting> &waiting()
{
    static QList<Waiting> w;
    return w;
}

// Nothing awaits an answer but a window only read in front of everything else.
bool noAnswerAwaited()
{
    const QList<Ui::AwaitedAnswer> awaited = Ui::awaitedAnswers();
    if (!awaited.isEmpty() && !awaited.constLast().onlyRead)
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || Ui::isOnlyRead(modal);
}

bool holds(const std::function<bool()> &ready)
{
    return !BusyCursor::handlingEventsOfWait() && (!ready || ready());
}

void runThoseReady();

// A timer, not a posted call: a wait that handles the program's events leaves the timers alone.
void lookAgain()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(qApp);
        timer->setSingleShot(true);
        timer->setInterval(LookAgainMs);
        QObject::connect(timer, &QTimer::timeout, qApp, &runThoseReady);
    }
    if (!timer->isActive())
        timer->start();
}

void runThoseReady()
{
    // One at a time: a call may show a box, whose answer another call then waits for.
    for (qsizetype i = 0; i < waiting().size(); ++i) {
        if (!holds(waiting().at(i).ready))
            continue;
        const Waiting ready = waiting().takeAt(i);
        ready.call();
        break;
    }
    if (!waiting().isEmpty())
        lookAgain();
}

} // namespace

void when(std::function<bool()> ready, std::function<void()> call)
{
    waiting().append({ std::move(ready), std::move(call) });
    lookAgain();
}

void tell(const QString &text, int style, std::function<bool()> ready)
{
    const auto free = [ready = std::move(ready)] { return noAnswerAwaited() && (!ready || ready()); };
    const auto show = [text, style] { Ui::MsgBox(text, style, Ui::appTitle()); };
    if (holds(free))
        show();
    else
        when(free, show);
}

} // namespace FreeMoment
