#include "FreeMoment.h"

#include "BusyCursor.h"
#include "NewsBoard.h"
#include "PrivateFiles.h"
#include "Settings.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <optional>

namespace FreeMoment {
namespace {

// How often a waiting call looks for its moment again.
constexpr int LookAgainMs = 50;

struct Words
{
    QString text;
    int style = 0;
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

// The words kept for a user until their next log-in, in a file of the workstation's account alone,
// named by the user's code written out in hexadecimal, so that no code can name another path.
QString keptFile(const QString &userCode)
{
    return QDir(Settings::storeFolder())
        .filePath(QStringLiteral("news/") + QString::fromLatin1(userCode.trimmed().toUtf8().toHex())
            + QStringLiteral(".json"));
}

QList<Words> readKept(const QString &userCode)
{
    QFile file(keptFile(userCode));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Words> kept;
    for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).array())
        kept.append({ v[QStringLiteral("text")].toString(), v[QStringLiteral("style")].toInt() });
    return kept;
}

void writeKept(const QString &userCode, const QList<Words> &kept)
{
    const QString path = keptFile(userCode);
    if (kept.isEmpty()) {
        QFile::remove(path);
        return;
    }
    QJsonArray list;
    for (const Words &w : kept)
        list.append(QJsonObject { { QStringLiteral("text"), w.text }, { QStringLiteral("style"), w.style } });
    // The words name patients: the folder and the file are the workstation account's alone.
    const PrivateFiles::OwnerOnlyCreation ownerOnly;
    QSaveFile file(path);
    if (!PrivateFiles::makeFolder(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(list).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
        qWarning("The news of the user %s could not be kept in %s: %s", qPrintable(userCode),
            qPrintable(path), qPrintable(file.errorString()));
}

void keep(const QString &userCode, const QList<Words> &words)
{
    if (userCode.trimmed().isEmpty() || words.isEmpty())
        return;
    writeKept(userCode, readKept(userCode) + words);
}

} // namespace

void when(std::function<bool()> ready, std::function<void()> call)
{
    wait({ std::move(ready), std::move(call), std::nullopt });
}

void tell(const QString &text, int style, std::function<bool()> ready)
{
    const Words words { text, style };
    Waiting waits { std::move(ready), [words] { show(words); }, words };
    if (holds(waits))
        show(words);
    else
        wait(std::move(waits));
}

void tellUser(const QString &userCode, const QString &text, int style, const QString &)
{
    if (!userCode.trimmed().isEmpty() && userCode.trimmed() == userLoggedIn().trimmed())
        tell(text, style);
    else
        keep(userCode, { { text, style } });
}

void beginSession(const QString &userCode)
{
    userLoggedIn() = userCode;
    const QList<Words> kept = readKept(userCode);
    writeKept(userCode, {});
    for (const Words &w : kept)
        tell(w.text, w.style);
}

void endSession()
{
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
