#include "NewsStore.h"

#include "AccountFiles.h"
#include "ProgramLog.h"
#include "Settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NewsStore {
namespace {

using AccountFiles::Descriptor;

const QByteArray FolderName = QByteArrayLiteral("news");
// Hidden, as the file being written is: a listing of the folder's files shows the users' news only.
const QByteArray LockName = QByteArrayLiteral(".lock");
QString folderPath()
{
    return QDir(Settings::storeFolder()).filePath(QString::fromLatin1(FolderName));
}

QByteArray fileName(const QString &userCode)
{
    return userCode.trimmed().toUtf8().toHex() + QByteArrayLiteral(".json");
}

QString shown(const QByteArray &name)
{
    return QDir::toNativeSeparators(QDir(folderPath()).filePath(QFile::decodeName(name)));
}

// The news folder, its lock held while it lives.
struct Turn
{
    Descriptor folder;
    Descriptor lock;
    QString failure;
    bool busy = false; // another process held the lock for the whole wait
};

// `make`: the folder is made when missing (to keep news); else a missing folder is no news.
Turn takeTurn(bool make, int waitMs = LockWaitMs)
{
    Turn turn;
    const Descriptor store = AccountFiles::openStore(make, turn.failure);
    if (store)
        turn.folder
            = AccountFiles::openFolder(store, Settings::storeFolder(), FolderName, make, turn.failure);
    if (turn.folder)
        turn.lock
            = AccountFiles::openFile(turn.folder, folderPath(), LockName, O_RDWR | O_CREAT, turn.failure);
    if (!turn.lock)
        return turn;
    // A turn is a read and a write of a small file: waiting for it a little at a time, a stopped
    // process that holds it costs a failure, never the program.
    const QDeadlineTimer deadline(waitMs);
    while (::flock(turn.lock.fd(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            turn.failure = AccountFiles::failed(shown(LockName), errno);
            break;
        }
        if (deadline.hasExpired()) {
            turn.failure = heldTooLong(waitMs);
            turn.busy = true;
            break;
        }
        QThread::usleep(500);
    }
    if (!turn.failure.isEmpty())
        turn.lock = {};
    return turn;
}

struct Kept
{
    QList<Notice> notices;
    qint64 dropped = 0;
    bool there = false; // a file stands there
    QString setAside; // where a keep moved an unreadable file aside since the news was last taken
    QString unreadable; // why the file is not news this program wrote
    QString failure;
};

QByteArray readAll(const Descriptor &file, QString &failure, const QByteArray &name)
{
    QByteArray bytes;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.fd(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure = AccountFiles::failed(shown(name), errno);
            return {};
        }
        if (n == 0 || bytes.size() + n > MostBytes)
            return n == 0 ? bytes : bytes + QByteArray(chunk, n);
        bytes.append(chunk, n);
    }
}

Kept read(const Turn &turn, const QByteArray &name)
{
    Kept kept;
    const Descriptor file = AccountFiles::openFile(turn.folder, folderPath(), name, O_RDONLY, kept.failure);
    if (!file)
        return kept;
    kept.there = true;
    struct stat st
    {
    };
    if (::fstat(file.fd(), &st) == 0 && st.st_size > MostBytes) {
        kept.unreadable = QStringLiteral("larger than %1 bytes").arg(MostBytes);
        return kept;
    }
    const QByteArray bytes = readAll(file, kept.failure, name);
    if (!kept.failure.isEmpty())
        return kept;
    if (bytes.size() > MostBytes) {
        kept.unreadable = QStringLiteral("larger than %1 bytes").arg(MostBytes);
        return kept;
    }
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        kept.unreadable
            = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a list");
        return kept;
    }
    for (const QJsonValue &v : document.array()) {
        const QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("dropped")))
            kept.dropped += qMax<qint64>(0, o.value(QStringLiteral("dropped")).toInteger());
        else if (o.contains(QStringLiteral("setAside")))
            kept.setAside = o.value(QStringLiteral("setAside")).toString();
        else if (o.contains(QStringLiteral("text")))
            kept.notices.append({ o.value(QStringLiteral("text")).toString(),
                o.value(QStringLiteral("style")).toInt(), o.value(QStringLiteral("key")).toString() });
    }
    // A file of many small notices, within the bytes' bound: the newest given, the others counted.
    if (const qsizetype over = kept.notices.size() - MostKept; over > 0) {
        kept.notices.remove(0, over);
        kept.dropped += over;
    }
    return kept;
}

// A file that is not news this program wrote (grown past the bound, broken) is moved aside unread,
// for the workstation's administrator, and the user's news begins afresh.
QString setAside(
    const Turn &turn, const QByteArray &name, const QString &userCode, const QString &why, QString &failure)
{
    const QByteArray aside = name + QByteArrayLiteral(".unreadable");
    if (::renameat(turn.folder.fd(), name.constData(), turn.folder.fd(), aside.constData()) != 0) {
        failure = QStringLiteral("The news file %1 is not news this program wrote (%2), and could not be "
                                 "moved aside: %3")
                      .arg(shown(name), why, AccountFiles::failed(shown(aside), errno));
        return {};
    }
    ProgramLog::write(
        QStringLiteral("The news kept for the user %1 in %2 was not news this program wrote (%3): "
                       "moved aside unread to %4.")
            .arg(userCode.trimmed(), shown(name), why, shown(aside)));
    return shown(aside);
}

QJsonObject written(const Notice &n)
{
    QJsonObject o { { QStringLiteral("text"), n.text }, { QStringLiteral("style"), n.style } };
    if (!n.key.isEmpty())
        o.insert(QStringLiteral("key"), n.key);
    return o;
}

// Writes the news in place of the file, whole or not at all: into a file of its own, made the
// owner's only, then put in the file's place. `asideAt`: where an unreadable file of the user's
// news was moved, for the user to be told at the take.
QString write(const Turn &turn, const QByteArray &name, QList<Notice> notices, qint64 dropped,
    const QString &asideAt = {})
{
    if (notices.isEmpty() && dropped == 0 && asideAt.isEmpty()) {
        if (::unlinkat(turn.folder.fd(), name.constData(), 0) != 0 && errno != ENOENT)
            return AccountFiles::failed(shown(name), errno);
        return {};
    }
    // The newest kept, within both bounds; the older ones counted.
    QList<QByteArray> lines;
    qint64 bytes = 64 + asideAt.toUtf8().size() * 2;
    for (const Notice &n : std::as_const(notices)) {
        lines.append(QJsonDocument(written(n)).toJson(QJsonDocument::Compact));
        bytes += lines.last().size() + 1;
    }
    qsizetype first = 0;
    while (first < lines.size() && (lines.size() - first > MostKept || bytes > MostBytes))
        bytes -= lines.at(first++).size() + 1;
    dropped += first;
    QByteArray text = "[";
    if (!asideAt.isEmpty())
        text += QJsonDocument(QJsonObject { { QStringLiteral("setAside"), asideAt } })
                    .toJson(QJsonDocument::Compact);
    if (dropped > 0)
        text += (text.size() > 1 ? "," : "")
            + QJsonDocument(QJsonObject { { QStringLiteral("dropped"), dropped } })
                  .toJson(QJsonDocument::Compact);
    for (qsizetype i = first; i < lines.size(); ++i)
        text += (text.size() > 1 ? "," : "") + lines.at(i);
    text += "]";

    const QByteArray temporary = '.' + name + QByteArrayLiteral(".new");
    // One left by a process that stopped while writing.
    ::unlinkat(turn.folder.fd(), temporary.constData(), 0);
    QString failure;
    const Descriptor file = AccountFiles::openFile(
        turn.folder, folderPath(), temporary, O_WRONLY | O_CREAT | O_EXCL | O_TRUNC, failure);
    if (!file)
        return failure;
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = ::write(file.fd(), text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = AccountFiles::failed(shown(temporary), n < 0 ? errno : ENOSPC);
            break;
        }
        done += n;
    }
    if (failure.isEmpty() && ::fsync(file.fd()) != 0)
        failure = AccountFiles::failed(shown(temporary), errno);
    if (failure.isEmpty()
        && ::renameat(turn.folder.fd(), temporary.constData(), turn.folder.fd(), name.constData()) != 0)
        failure = AccountFiles::failed(shown(name), errno);
    if (!failure.isEmpty())
        ::unlinkat(turn.folder.fd(), temporary.constData(), 0);
    return failure;
}

} // namespace

QString file(const QString &userCode)
{
    return shown(fileName(userCode));
}

namespace {
// 0 when something stands at the place of that user's news file (not followed), else why not.
int standing(const QString &userCode)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(file(userCode)).constData(), &st) == 0 ? 0 : errno;
}
} // namespace

QString heldTooLong(qint64 ms)
{
    return QStringLiteral("Another program of the workstation held the news folder's lock %1 for longer than "
                          "%2 seconds.")
        .arg(shown(LockName))
        .arg(ms / 1000.0, 0, 'f', ms % 1000 == 0 ? 0 : 1);
}

bool waiting(const QString &userCode)
{
    return !userCode.trimmed().isEmpty() && standing(userCode) == 0;
}

QString keep(const QString &userCode, const QList<Notice> &notices)
{
    if (notices.isEmpty())
        return {};
    if (userCode.trimmed().isEmpty())
        return QStringLiteral("The news names no user to keep it for.");
    const Turn turn = takeTurn(true);
    if (!turn.failure.isEmpty())
        return turn.failure;
    const QByteArray name = fileName(userCode);
    Kept kept = read(turn, name);
    if (!kept.failure.isEmpty())
        return kept.failure;
    if (!kept.unreadable.isEmpty()) {
        QString failure;
        const QString aside = setAside(turn, name, userCode, kept.unreadable, failure);
        if (aside.isEmpty())
            return failure;
        // Its user learns of it at the take, as a take that finds the file tells them.
        kept = {};
        kept.setAside = aside;
    }
    for (const Notice &n : notices) {
        if (!n.key.isEmpty())
            kept.notices.removeIf([&n](const Notice &k) { return k.key == n.key; });
        kept.notices.append(n);
    }
    return write(turn, name, kept.notices, kept.dropped, kept.setAside);
}

Taken take(const QString &userCode, int lockWaitMs)
{
    Taken taken;
    if (userCode.trimmed().isEmpty())
        return taken;
    // No news is no news, even where the folder cannot be written now (no turn to take there).
    if (standing(userCode) == ENOENT)
        return taken;
    const Turn turn = takeTurn(false, lockWaitMs);
    taken.failure = turn.failure;
    taken.busy = turn.busy;
    if (!turn.lock)
        return taken;
    const QByteArray name = fileName(userCode);
    Kept kept = read(turn, name);
    taken.failure = kept.failure;
    if (!kept.failure.isEmpty() || !kept.there)
        return taken;
    if (!kept.unreadable.isEmpty()) {
        taken.setAside = setAside(turn, name, userCode, kept.unreadable, taken.failure);
        return taken;
    }
    // Read once: what could not be emptied is not given, or it would be read again.
    taken.failure = write(turn, name, {}, 0);
    if (taken.failure.isEmpty()) {
        taken.notices = std::move(kept.notices);
        taken.dropped = kept.dropped;
        taken.setAside = kept.setAside;
    }
    return taken;
}

} // namespace NewsStore
