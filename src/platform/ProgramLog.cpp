/*
 * Builds one time-stamped line, sends it to the error output, then appends it to the log in the
 * store folder. A failure along the way is collected as text, reported on the error output and
 * returned; it is not written to the log.
 */
#include "ProgramLog.h"

#include "AccountFiles.h"
#include "Clock.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ProgramLog {
namespace {
const QByteArray FileName = QByteArrayLiteral("radiology.log");
} // namespace

QString file()
{
    return QDir::toNativeSeparators(QDir(Settings::storeFolder()).filePath(QString::fromLatin1(FileName)));
}

// simplified() turns line breaks inside the words into single spaces, which keeps an entry on one
// line.
QString write(const QString &words)
{
    // One line each, whole: a line of one write to a file opened for appending is never mixed with
    // another process's.
    const QByteArray line = (Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                + QStringLiteral(" radiology[%1]: ").arg(QCoreApplication::applicationPid())
                                + words.simplified())
                                .toUtf8()
        + '\n';
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);

    QString failure;
    const AccountFiles::Descriptor store = AccountFiles::openStore(true, failure);
    AccountFiles::Descriptor log;
    if (store)
        log = AccountFiles::openFile(
            store, Settings::storeFolder(), FileName, O_WRONLY | O_APPEND | O_CREAT, failure);
    if (log) {
        const ssize_t written = ::write(log.fd(), line.constData(), size_t(line.size()));
        // A short write sets no errno, so it is reported as a full disk; errno is used only when
        // write answers -1.
        if (written != line.size())
            failure = AccountFiles::failed(file(), written < 0 ? errno : ENOSPC);
    }
    if (!failure.isEmpty())
        std::fprintf(stderr, "The program's log could not be written: %s\n", qPrintable(failure));
    return failure;
}

} // namespace ProgramLog
