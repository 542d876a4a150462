/*
 * Opens the program's store folder, then folders and files beneath it, each one relative to the
 * open descriptor of the folder above rather than by its whole path. A caller starts with
 * openStore and hands the descriptor on to openFolder and openFile. Those two refuse a link at the
 * last name, then examine what was really opened through its own descriptor, so the answer cannot
 * be about something swapped in meanwhile. A refusal gives an empty Descriptor and a sentence in
 * `failure`; something merely missing, when it was not to be made, gives the empty Descriptor
 * alone.
 */
#include "AccountFiles.h"

#include "PrivateFiles.h"
#include "Settings.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace AccountFiles {
namespace {

constexpr mode_t FolderMode = S_IRWXU;
constexpr mode_t FileMode = S_IRUSR | S_IWUSR;

QString shownPath(const QString &atPath, const QByteArray &name)
{
    return QDir::toNativeSeparators(QDir(atPath).filePath(QFile::decodeName(name)));
}

// What stands at `name` that is not what was asked for, in words; empty when nothing stands there.
QString whatStands(const Descriptor &at, const QByteArray &name)
{
    struct stat st
    {
    };
    // Without AT_SYMLINK_NOFOLLOW the call would describe the link's target, and the S_ISLNK test
    // below could never be true.
    if (::fstatat(at.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("a link");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("a file");
    return QStringLiteral("a special file");
}

QString standsInThePlace(const QString &what, const QString &kind, const QString &path)
{
    // The three texts are put in by one arg call, so a path that itself contains "%1" is not
    // filled in again.
    QString words = QStringLiteral("%1 stands in the place of the %2 %3")
                        .arg(what.isEmpty() ? QStringLiteral("something else") : what, kind, path);
    words[0] = words[0].toUpper();
    // The test looks at `what`, because `words` now begins with a capital: "a link" has become "A
    // link stands in the place of ...".
    return what == u"a link" ? words + QStringLiteral(": it is not followed.") : words + u'.';
}

// The account's own, of the kind asked, with the rights asked: else why not.
QString checkOwn(const Descriptor &d, bool folder, const QString &path)
{
    struct stat st
    {
    };
    if (::fstat(d.fd(), &st) != 0)
        return failed(path, errno);
    if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return standsInThePlace(S_ISDIR(st.st_mode) ? QStringLiteral("a folder")
                : S_ISREG(st.st_mode)               ? QStringLiteral("a file")
                                                    : QStringLiteral("a special file"),
            folder ? QStringLiteral("folder") : QStringLiteral("file"), path);
    // The owner is checked before the mode, so that a process with the right to change others'
    // files does not alter the rights of a file it is about to refuse.
    if (st.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another account of the workstation.").arg(path);
    const mode_t wanted = folder ? FolderMode : FileMode;
    // The mask 07777 takes in the set-id and sticky bits too. A file found as 0644 is set to 0600,
    // and a folder that inherited set-group-ID, 02700, to 0700.
    if ((st.st_mode & 07777) != wanted && ::fchmod(d.fd(), wanted) != 0)
        return failed(path, errno);
    return {};
}

} // namespace

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The source is left with -1, so its destructor closes nothing and the descriptor has one owner.
Descriptor::Descriptor(Descriptor &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept
{
    // Moving onto itself would otherwise close the descriptor and then keep its dead number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

QString failed(const QString &path, int error)
{
    return QStringLiteral("%1: %2.").arg(path, QString::fromLocal8Bit(std::strerror(error)));
}

Descriptor openStore(bool make, QString &failure)
{
    const QString store = Settings::storeFolder();
    if (make && !PrivateFiles::makeFolder(store)) {
        failure = QStringLiteral("The folder %1 could not be made private to the workstation's account.")
                      .arg(QDir::toNativeSeparators(store));
        return {};
    }
    Descriptor d(::open(QFile::encodeName(store).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!d && (make || errno != ENOENT))
        failure = failed(QDir::toNativeSeparators(store), errno);
    return d;
}

Descriptor openFolder(
    const Descriptor &at, const QString &atPath, const QByteArray &name, bool make, QString &failure)
{
    const QString path = shownPath(atPath, name);
    // EEXIST is no failure here: whatever already has the name is judged by the open and by
    // checkOwn below.
    if (make && ::mkdirat(at.fd(), name.constData(), FolderMode) != 0 && errno != EEXIST) {
        failure = failed(path, errno);
        return {};
    }
    Descriptor d(::openat(at.fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!d) {
        // Kept at once, since the fstatat in whatStands can overwrite errno.
        const int error = errno;
        if (error == ENOENT && !make)
            return {};
        const QString what = whatStands(at, name);
        failure = error == ELOOP || error == ENOTDIR ? standsInThePlace(what, QStringLiteral("folder"), path)
                                                     : failed(path, error);
        return {};
    }
    failure = checkOwn(d, true, path);
    // The move is needed because Descriptor cannot be copied. On a refusal `d` closes the folder
    // as it goes out of scope.
    return failure.isEmpty() ? std::move(d) : Descriptor();
}

Descriptor openFile(
    const Descriptor &at, const QString &atPath, const QByteArray &name, int flags, QString &failure)
{
    const QString path = shownPath(atPath, name);
    // Not blocking in the open: a pipe in the file's place would wait for a writer.
    Descriptor d(::openat(
        at.fd(), name.constData(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, FileMode));
    if (!d) {
        const int error = errno;
        if (error == ENOENT && !(flags & O_CREAT))
            return {};
        const QString what = whatStands(at, name);
        // EISDIR comes from opening a folder for writing. Opened for reading only, a folder gets
        // past the open and is turned away by checkOwn instead.
        failure = error == ELOOP || error == EISDIR ? standsInThePlace(what, QStringLiteral("file"), path)
                                                    : failed(path, error);
        return {};
    }
    failure = checkOwn(d, false, path);
    // O_NONBLOCK was wanted for the open alone, so it is taken off once the file is known to be a
    // plain one; the other status flags stay as they were.
    if (failure.isEmpty() && ::fcntl(d.fd(), F_SETFL, ::fcntl(d.fd(), F_GETFL) & ~O_NONBLOCK) != 0)
        failure = failed(path, errno);
    return failure.isEmpty() ? std::move(d) : Descriptor();
}

} // namespace AccountFiles
