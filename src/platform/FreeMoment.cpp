#include "FreeMoment.h"

#include "BusyCursor.h"
#include "NewsBoard.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace FreeMoment {
namespace {

// How often a waiting call looks for its moment again.
constexpr int LookAgainMs = 50;

struct Waiting
{
    std::function<bool()> ready;
    std::function<void()> call;
    bool news = false; // words to tell, which go with the log-in
};

QList<Waiting> &waiting()
{
    static QList<Waiting> w;
    return w;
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
    // One at a time: a call may ask in a box, whose answer another call then waits for.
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

void wait(Waiting waits)
{
    waiting().append(std::move(waits));
    lookAgain();
}

} // namespace

void when(std::function<bool()> ready, std::function<void()> call)
{
    wait({ std::move(ready), std::move(call), false });
}

void tell(const QString &text, int style, std::function<bool()> ready)
{
    const auto show = [text, style] {
        if (!Ui::toldToScript({ text, style, Ui::appTitle() }))
            NewsBoard::tell(text, style);
    };
    if (holds(ready))
        show();
    else
        wait({ std::move(ready), show, true });
}

void endSession()
{
    waiting().removeIf([](const Waiting &w) { return w.news; });
    NewsBoard::clear();
}

} // namespace FreeMoment
