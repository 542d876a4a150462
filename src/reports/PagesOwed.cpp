#include "PagesOwed.h"

#include "CurrentUser.h"
#include "FreeMoment.h"
#include "Globals.h"
#include "PrintSettings.h"
#include "RadError.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace PagesOwed {
namespace {

// The log-in that prints now.
QString session()
{
    CurrentUser *user = G().gCurrentUser.get();
    return user ? user->SQLConnection().connectionName() : QString();
}

// No unit of work is open on the program's connection.
bool noUnitOpen()
{
    return !G().gCurrentUser || G().gCurrentUser->SQLConnection().transactionDepth() == 0;
}

// The last log-in that ended: what its pages' ends tell goes to its user's next log-in.
QString &ended()
{
    static QString s;
    return s;
}

bool sessionAtWork(const QString &printing)
{
    return printing == session() && printing != ended();
}

// What each log-in that printed still owes its pages: pages followed, and marks waiting to be
// written. A log-in that ended while it owed any keeps its connection for them until the last, and
// its pages are followed for the limit at most.
class Room : public QObject
{
public:
    static Room &get()
    {
        static QPointer<Room> room;
        if (!room)
            room = new Room;
        return *room;
    }

    void owe(const QString &session) { ++m_owed[session]; }
    void settle(const QString &session)
    {
        if (--m_owed[session] > 0)
            return;
        m_owed.remove(session);
        m_kept.erase(session);
        if (QTimer *limit = m_limits.take(session))
            limit->deleteLater();
        if (m_owed.isEmpty()) {
            for (const std::function<void()> &call : std::exchange(m_whenSettled, {}))
                call();
        }
    }
    bool owes() const { return !m_owed.isEmpty(); }
    bool owes(const QString &session) const { return m_owed.value(session) > 0; }
    void whenSettled(std::function<void()> call)
    {
        if (owes())
            m_whenSettled.push_back(std::move(call));
        else
            call();
    }
    void close(SqlConnection &connection)
    {
        const QString name = connection.connectionName();
        if (owes(name))
            m_kept[name] = std::make_unique<SqlConnection>(std::move(connection));
        else
            connection.Close();
    }
    // The log-in's connection: the one at work, or one kept after its end; none once closed.
    const SqlConnection *connection(const QString &session) const
    {
        if (const auto kept = m_kept.find(session); kept != m_kept.end())
            return kept->second.get();
        CurrentUser *user = G().gCurrentUser.get();
        return user && user->SQLConnection().connectionName() == session ? &user->SQLConnection() : nullptr;
    }
    // The log-in ended: its pages are followed for the limit at most. The timer is the room's, which
    // the application owns: it runs while the program stays for the pages with its windows gone.
    void limit(const QString &session, int seconds, std::function<void()> reached)
    {
        if (!owes(session) || m_limits.contains(session))
            return;
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, std::move(reached));
        m_limits.insert(session, timer);
        timer->start(seconds * 1000);
    }

    // The pages whose user was told something of them: once such a page prints after its log-in
    // ended, the user is told that too, in place of the earlier words.
    QSet<QString> told;

private:
    // A child of the application: its connections close before the application's end.
    Room()
        : QObject(QCoreApplication::instance())
    {
    }

    QHash<QString, int> m_owed;
    std::map<QString, std::unique_ptr<SqlConnection>> m_kept;
    QHash<QString, QTimer *> m_limits;
    std::vector<std::function<void()>> m_whenSettled;
};

QString upperFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString again(const PrintJobs::Job &job)
{
    return job.again.isEmpty() ? QStringLiteral("print it again") : job.again;
}

// The report, its job and its printer, as the words after its log-in name it.
QString jobNamed(const PrintJobs::Job &job)
{
    return QStringLiteral("The report %1 (job %2 on the printer %3)")
        .arg(job.named)
        .arg(job.id)
        .arg(job.printer);
}

// Where its copy is, and what the user does to mark it.
QString copyAndMark(const PrintJobs::Job &job, bool copyKept)
{
    QString words = copyKept ? QStringLiteral(" Its copy is kept as %1.").arg(job.kept)
                             : QStringLiteral(" Its copy, kept as %1, was removed.").arg(job.kept);
    if (!job.marked.isEmpty())
        words += QStringLiteral(" %1 is not marked: %2.").arg(upperFirst(job.marked), again(job));
    return words;
}

QString stoppedWords(const PrintJobs::Job &job, Why why)
{
    return jobNamed(job) + QStringLiteral(" had not printed when this workstation stopped following it")
        + (why == Why::Limit
                ? QStringLiteral(": a page is followed for at most %1 after its log-in has ended.")
                      .arg(limitText())
                : QStringLiteral(", as the desktop ended the program."))
        + QStringLiteral(" It may still print, followed by nobody.") + copyAndMark(job, true);
}

// The record of a copy left when its page was no longer followed, beside the copy in the spool
// folder: what the next start needs to ask its queue and to tell its user.
QString recordOf(const QString &copy)
{
    return copy + QStringLiteral(".left");
}

void writeRecord(const PrintJobs::Job &job)
{
    const QFileInfo copy(QDir::fromNativeSeparators(job.kept));
    const QJsonObject record { { QStringLiteral("service"), job.address.host },
        { QStringLiteral("port"), job.address.port }, { QStringLiteral("printer"), job.printer },
        { QStringLiteral("job"), job.id }, { QStringLiteral("answerSeconds"), job.answerSeconds },
        { QStringLiteral("user"), job.userCode }, { QStringLiteral("named"), job.named },
        { QStringLiteral("marked"), job.marked }, { QStringLiteral("again"), job.again },
        { QStringLiteral("key"), newsKey(job) }, { QStringLiteral("copy"), copy.fileName() } };
    // It names a patient: the workstation account's alone (a temporary file is made 0600, never
    // through a link). Written aside and renamed into place, so that a link at its name is
    // replaced, never followed.
    QTemporaryFile file(copy.dir().filePath(QStringLiteral(".record-XXXXXX")));
    const QByteArray text = QJsonDocument(record).toJson(QJsonDocument::Compact);
    if (!file.open() || file.write(text) != text.size() || !file.flush()
        || ::rename(QFile::encodeName(file.fileName()).constData(),
               QFile::encodeName(recordOf(copy.filePath())).constData())
            != 0) {
        qWarning("The copy %s left unfollowed could not be recorded: %s", qPrintable(job.kept),
            qPrintable(file.errorString()));
        return;
    }
    file.setAutoRemove(false);
}

// A record as written, read without following a link; none when it is no such record.
std::optional<QJsonObject> readRecord(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st
    {
    };
    constexpr qint64 Largest = 64 * 1024;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > Largest) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const QJsonObject record = QJsonDocument::fromJson(file.read(Largest)).object();
    const QString copy = record.value(QStringLiteral("copy")).toString();
    if (record.value(QStringLiteral("job")).toInt() <= 0
        || record.value(QStringLiteral("printer")).toString().isEmpty() || copy.isEmpty()
        || copy.contains(u'/') || copy == QLatin1String("..") || copy == QLatin1String("."))
        return std::nullopt;
    return record;
}

// Stops following one page: left in its queue, recorded for the next start, its user told.
void stop(const PrintJobs::Job &job, Why why)
{
    PrintJobs::stopFollowing(job);
    writeRecord(job);
    tell(job, stoppedWords(job, why), Ui::Exclamation);
    Room::get().told.remove(newsKey(job));
    Room::get().settle(job.session);
}

// What a page left unfollowed became, once its queue tells: its copy goes once it printed, and its
// user hears what is true now. Its record stays while its job is still in a queue.
void heardOfCopyLeft(const QString &recordPath, const QJsonObject &record, const PrintQueue::JobState &state,
    PrintQueue::Service::Silence silence)
{
    if (silence != PrintQueue::Service::Silence::None)
        return;
    PrintJobs::Job job;
    job.printer = record.value(QStringLiteral("printer")).toString();
    job.id = record.value(QStringLiteral("job")).toInt();
    job.named = record.value(QStringLiteral("named")).toString();
    job.marked = record.value(QStringLiteral("marked")).toString();
    job.again = record.value(QStringLiteral("again")).toString();
    const QString copy
        = QFileInfo(recordPath).dir().filePath(record.value(QStringLiteral("copy")).toString());
    job.kept = QDir::toNativeSeparators(copy);
    QString words;
    int style = Ui::Exclamation;
    switch (state.kind) {
    case PrintQueue::JobState::Printed:
        QFile::remove(copy);
        words = jobNamed(job)
            + QStringLiteral(" was printed after this workstation had stopped following it.")
            + copyAndMark(job, false);
        style = job.marked.isEmpty() ? Ui::Information : Ui::Exclamation;
        break;
    case PrintQueue::JobState::Cancelled:
    case PrintQueue::JobState::Aborted:
        words = jobNamed(job)
            + QStringLiteral(" was not printed: its job ended unprinted after this workstation had stopped "
                             "following it.")
            + copyAndMark(job, true);
        break;
    case PrintQueue::JobState::Unread:
        words = jobNamed(job)
            + QStringLiteral(" is no longer known to the print service, and this workstation had stopped "
                             "following it: whether it printed is not known.")
            + copyAndMark(job, true);
        break;
    default:
        // Still in its queue: a later start looks again.
        return;
    }
    QFile::remove(recordPath);
    FreeMoment::tellUser(record.value(QStringLiteral("user")).toString(), words, style,
        record.value(QStringLiteral("key")).toString());
}

void markPrinted(const PrintJobs::Job &job, const std::function<void(const LogIn &)> &printed)
{
    Room &room = Room::get();
    const auto settle = qScopeGuard([&job] {
        Room::get().told.remove(newsKey(job));
        Room::get().settle(job.session);
    });
    const bool toldBefore = room.told.contains(newsKey(job));
    bool told = false;
    const auto tellIt = [job, &told](const QString &text, int style) {
        told = true;
        tell(job, text, style);
    };
    const bool loggedIn = atWork(job);
    const SqlConnection *connection = printed ? room.connection(job.session) : nullptr;
    if (connection)
        printed({ *connection, tellIt, loggedIn });
    else if (printed)
        tellIt(
            QStringLiteral("The report %1 was printed on the printer %2 after your log-in had ended, but %3 "
                           "is not marked: %4.")
                .arg(job.named, job.printer, job.marked, again(job)),
            Ui::Exclamation);
    if (toldBefore && !told && !loggedIn)
        tell(job,
            QStringLiteral("The report %1 was printed on the printer %2 after your log-in had ended%3.")
                .arg(job.named, job.printer,
                    job.marked.isEmpty() ? QString() : QStringLiteral(", and %1 was marked").arg(job.marked)),
            Ui::Information);
}

} // namespace

bool any()
{
    return Room::get().owes();
}

QList<PrintJobs::Job> all()
{
    return PrintJobs::followed();
}

void whenSettled(std::function<void()> call)
{
    Room::get().whenSettled(std::move(call));
}

int limitSeconds()
{
    // A wrong value is told to a user at work: the program that stays for its pages after its last
    // log-in, unseen, has nobody to answer a box, and would stay in it for good.
    return PrintSettings::seconds(QStringLiteral("PrintFollowLimit"), 900, !logInAtWork().isEmpty());
}

QString limitText()
{
    const int seconds = limitSeconds();
    if (seconds % 60 == 0)
        return seconds == 60 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(seconds / 60);
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

void stopFollowing(Why why)
{
    for (const PrintJobs::Job &job : PrintJobs::followed())
        stop(job, why);
}

void lookAtCopiesLeft()
{
    const QDir folder(spoolFolder());
    const QFileInfoList records = folder.entryInfoList(
        { QStringLiteral("*.pdf.left") }, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    for (const QFileInfo &found : records) {
        const QString path = found.filePath();
        const std::optional<QJsonObject> record = readRecord(path);
        if (!record)
            continue;
        PrintJobs::Job job;
        job.address.host = record->value(QStringLiteral("service")).toString();
        job.address.port = record->value(QStringLiteral("port")).toInt();
        job.printer = record->value(QStringLiteral("printer")).toString();
        job.id = record->value(QStringLiteral("job")).toInt();
        job.answerSeconds = qBound(1, record->value(QStringLiteral("answerSeconds")).toInt(20), 32767);
        PrintJobs::lookOnce(job,
            [path, record = *record](const PrintQueue::JobState &state,
                PrintQueue::Service::Silence silence) { heardOfCopyLeft(path, record, state, silence); });
    }
}

void markInShortUnit(const SqlConnection &connection, const std::function<void()> &work)
{
    constexpr int MarkLockWaitMs = 500;
    connection.serialised(work, MarkLockWaitMs);
}

QString whatStoppedTheMark(const RadError &error)
{
    if (dynamic_cast<const DatabaseBusy *>(&error))
        return QStringLiteral(
            "another workstation held the same rows for longer than the mark waits for them "
            "(half a second).");
    if (dynamic_cast<const ConnectionLost *>(&error))
        return QStringLiteral(
            "the connection to the database was lost before the mark was known to be written.");
    return error.description();
}

QString logInAtWork()
{
    return sessionAtWork(session()) ? session() : QString();
}

void endLogIn()
{
    const QString s = session();
    // Read while its user is still at work, who hears of a wrong value.
    const int seconds = Room::get().owes(s) ? limitSeconds() : 0;
    ended() = s;
    Room::get().limit(s, seconds, [s] {
        for (const PrintJobs::Job &job : PrintJobs::followed(s))
            stop(job, Why::Limit);
    });
}

void closeConnection(SqlConnection &connection)
{
    Room::get().close(connection);
}

void follow(const PrintJobs::Job &job, std::function<void(const LogIn &)> printed,
    std::function<void(const PrintJobs::News &)> heard)
{
    Room::get().owe(job.session);
    PrintJobs::follow(
        job, [job, printed = std::move(printed), heard = std::move(heard)](const PrintJobs::News &news) {
            heard(news);
            switch (news.kind) {
            case PrintJobs::News::Printed:
                if (printed)
                    FreeMoment::when(noUnitOpen, [job, printed] { markPrinted(job, printed); });
                else
                    markPrinted(job, {});
                return;
            case PrintJobs::News::NotPrinted:
                Room::get().told.remove(newsKey(job));
                Room::get().settle(job.session);
                return;
            default:
                return;
            }
        });
}

void tell(const PrintJobs::Job &job, const QString &text, int style)
{
    Room::get().told.insert(newsKey(job));
    // Under the page's key on the board too: words still unread when the log-in ends are kept, and
    // the page's later news replaces them.
    if (atWork(job))
        FreeMoment::tell(text, style, noUnitOpen, newsKey(job));
    else
        FreeMoment::tellUser(job.userCode, text, style, newsKey(job));
}

bool atWork(const PrintJobs::Job &job)
{
    return sessionAtWork(job.session);
}

QString newsKey(const PrintJobs::Job &job)
{
    return QStringLiteral("%1/%2/%3").arg(job.address.shown(), job.printer).arg(job.id);
}

QString spoolFolder()
{
    const QString fallback = QDir(Settings::storeFolder()).filePath(QStringLiteral("spool"));
    const QString folder = Settings::GetSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("SpoolFolder"), fallback);
    return folder.trimmed().isEmpty() ? fallback : folder.trimmed();
}

} // namespace PagesOwed
