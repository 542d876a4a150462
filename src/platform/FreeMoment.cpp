#include "FreeMoment.h"

#include "BusyCursor.h"
#include "NewsBoard.h"
#include "NewsStore.h"
#include "ProgramLog.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <optional>
#include <utility>

namespace FreeMoment {
namespace {

// How often a waiting call looks for its moment again.
constexpr int LookAgainMs = 50;
// How often the program looks for news kept for the user logged in by another of its processes.
constexpr int KeptNewsLookMs = 1500;
// How long a look waits for another process's turn at the kept news: briefly, since it waits on
// the program's thread; a turn held longer is looked for again at the next look.
constexpr int KeptNewsTurnWaitMs = 200;

struct Words
{
    QString text;
    int style = 0;
    QString key; // one matter's words: later ones replace them while kept unread
};

struct Waiting
{
    std::function<bool()> ready;
    std::function<void()> call;
    std::optional<Words> news; // words to tell, which belong to the user logged in
};

QList<Waiting> &waiting()
{
    static QList<Waiting> w;
    return w;
}

// The user logged in now, and the words the board lists for them.
QString &userLoggedIn()
{
    static QString code;
    return code;
}
QList<Words> &onTheBoard()
{
    static QList<Words> words;
    return words;
}

bool holds(const Waiting &w)
{
    // Words wait while a lock's cover stands: they are the locked user's, not the colleague's at it.
    return !BusyCursor::handlingEventsOfWait() && (!w.news || !Ui::covered()) && (!w.ready || w.ready());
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
        if (!holds(waiting().at(i)))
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

void show(const Words &words)
{
    if (Ui::toldToScript({ words.text, words.style, Ui::appTitle() }))
        return;
    if (!NewsBoard::board())
        onTheBoard().clear(); // the user closed the board: its words were read
    onTheBoard().append(words);
    NewsBoard::tell(words.text, words.style);
}

bool isLoggedIn(const QString &userCode)
{
    return !userCode.trimmed().isEmpty() && userCode.trimmed() == userLoggedIn().trimmed();
}

void tellWords(const Words &words, std::function<bool()> ready = {})
{
    Waiting waits { std::move(ready), [words] { show(words); }, words };
    if (holds(waits))
        show(words);
    else
        wait(std::move(waits));
}

// Words kept for their user's next look at the program, in this process or another of the
// workstation (NewsStore). What cannot be kept still reaches someone: its user when they work in
// this program, else the program's log, with the reason.
void keep(const QString &userCode, const QList<Words> &words)
{
    if (userCode.trimmed().isEmpty() || words.isEmpty())
        return;
    QList<NewsStore::Notice> notices;
    for (const Words &w : words)
        notices.append({ w.text, w.style, w.key });
    const QString failure = NewsStore::keep(userCode, notices);
    if (failure.isEmpty())
        return;
    for (const Words &w : words) {
        if (isLoggedIn(userCode))
            tellWords(w);
        else
            ProgramLog::write(
                QStringLiteral("The news for the user %1 could not be kept (%2) and was told to "
                               "nobody: %3")
                    .arg(userCode.trimmed(), failure, w.text));
    }
}

// Why the news kept for the user logged in could not be taken, as last told: told once, not at
// every look.
QString &lastTakeFailure()
{
    static QString failure;
    return failure;
}

// Since when another process has held its turn at the kept news at every look; invalid while not.
QElapsedTimer &heldSince()
{
    static QElapsedTimer since;
    return since;
}

// Tells the user logged in the news kept for them, and leaves none kept.
void takeKept()
{
    const QString user = userLoggedIn();
    NewsStore::Taken taken = NewsStore::take(user, KeptNewsTurnWaitMs);
    if (!taken.busy) {
        heldSince().invalidate();
    } else {
        // Only a turn held for as long as a keep would wait for it is a failure to tell.
        if (!heldSince().isValid())
            heldSince().start();
        if (heldSince().elapsed() < NewsStore::LockWaitMs)
            return;
        taken.failure = NewsStore::heldTooLong(NewsStore::LockWaitMs);
    }
    if (!taken.failure.isEmpty() && std::exchange(lastTakeFailure(), taken.failure) != taken.failure) {
        ProgramLog::write(QStringLiteral("The news kept for the user %1 could not be read: %2")
                              .arg(user.trimmed(), taken.failure));
        tellWords({ QStringLiteral("The news kept for you on this workstation could not be read: %1")
                        .arg(taken.failure),
            Ui::Exclamation, {} });
    } else if (taken.failure.isEmpty()) {
        lastTakeFailure().clear();
    }
    if (!taken.setAside.isEmpty())
        tellWords({ QStringLiteral("Older news kept for you on this workstation could not be read, and was "
                                   "moved aside as %1 for the workstation's administrator.")
                        .arg(taken.setAside),
            Ui::Exclamation, {} });
    if (taken.dropped == 1)
        tellWords(
            { QStringLiteral("An older notice kept for you on this workstation was dropped unread: only "
                             "the newest %1 are kept for a user.")
                    .arg(NewsStore::MostKept),
                Ui::Exclamation, {} });
    else if (taken.dropped > 1)
        tellWords({ QStringLiteral("%1 older notices kept for you on this workstation were dropped unread: "
                                   "only the newest %2 are kept for a user.")
                        .arg(taken.dropped)
                        .arg(NewsStore::MostKept),
            Ui::Exclamation, {} });
    for (const NewsStore::Notice &n : taken.notices)
        tellWords({ n.text, n.style, n.key });
}

// While a user is logged in, news that another process of the workstation keeps for them (a page
// that failed in the program they left) is told within moments, not at their next log-in.
void lookForKeptNews()
{
    // The words of a locked user wait behind the cover; taken then, they would only wait too.
    if (userLoggedIn().trimmed().isEmpty() || BusyCursor::handlingEventsOfWait() || Ui::covered())
        return;
    if (NewsStore::waiting(userLoggedIn()))
        takeKept();
}

QTimer *keptNewsLook()
{
    // The application's, as its other services are: it looks on whichever window is in front.
    static QPointer<QTimer> timer;
    if (!timer && qApp) {
        timer = new QTimer(qApp);
        timer->setInterval(KeptNewsLookMs);
        QObject::connect(timer, &QTimer::timeout, qApp, &lookForKeptNews);
    }
    return timer;
}

} // namespace

void when(std::function<bool()> ready, std::function<void()> call)
{
    wait({ std::move(ready), std::move(call), std::nullopt });
}

void tell(const QString &text, int style, std::function<bool()> ready, const QString &key)
{
    tellWords({ text, style, key }, std::move(ready));
}

void tellUser(const QString &userCode, const QString &text, int style, const QString &key)
{
    if (isLoggedIn(userCode))
        tellWords({ text, style, key });
    else
        keep(userCode, { { text, style, key } });
}

void beginSession(const QString &userCode)
{
    userLoggedIn() = userCode;
    lastTakeFailure().clear();
    heldSince().invalidate();
    if (userCode.trimmed().isEmpty())
        return;
    takeKept();
    if (QTimer *look = keptNewsLook())
        look->start();
}

void endSession()
{
    if (QTimer *look = keptNewsLook())
        look->stop();
    QList<Words> unread;
    if (const NewsBoard *board = NewsBoard::board()) {
        const QStringList listed = board->texts();
        for (const Words &w : std::as_const(onTheBoard())) {
            if (listed.contains(w.text))
                unread.append(w);
        }
    }
    for (const Waiting &w : std::as_const(waiting())) {
        if (w.news)
            unread.append(*w.news);
    }
    waiting().removeIf([](const Waiting &w) { return w.news.has_value(); });
    keep(std::exchange(userLoggedIn(), QString()), unread);
    onTheBoard().clear();
    NewsBoard::clear();
}

} // namespace FreeMoment
