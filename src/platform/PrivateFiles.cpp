/*
 * Narrows folders and files to their owner's rights, both when they are created and when they
 * already exist, and holds a counted change of the process's file creation mask for files that
 * other code creates.
 */
#include "PrivateFiles.h"

#include "SqlConnection.h"

#include <QFile>
#include <mutex>

#include <sys/stat.h>

namespace PrivateFiles {

bool makeFolder(const QString &folder)
{
    if (!SqlConnection::makePrivateFolder(folder))
        return false;
    return QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool makeFile(const QString &file)
{
    constexpr QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile f(file);
    // Another process may create the file between the first look and the open; NewOnly then fails,
    // and the second look accepts that file.
    if (!f.exists() && !f.open(QIODevice::WriteOnly | QIODevice::NewOnly, owner) && !f.exists())
        return false;
    f.close();
    return QFile::setPermissions(file, owner);
}

namespace {
// The mask is the process's, not a thread's: threads that overlap share one change of it.
struct CreationMask
{
    std::mutex lock;
    int holders = 0;
    mode_t before = 0;
};

CreationMask &creationMask()
{
    static CreationMask mask;
    return mask;
}
} // namespace

OwnerOnlyCreation::OwnerOnlyCreation()
{
    CreationMask &m = creationMask();
    const std::lock_guard<std::mutex> held(m.lock);
    if (m.holders++ == 0) {
        // umask can be read only by setting it, so the strict mask goes in first and the old bits
        // are added after: 0022 becomes 0077.
        m.before = ::umask(S_IRWXG | S_IRWXO);
        ::umask(m.before | S_IRWXG | S_IRWXO);
    }
}

OwnerOnlyCreation::~OwnerOnlyCreation()
{
    CreationMask &m = creationMask();
    const std::lock_guard<std::mutex> held(m.lock);
    if (--m.holders == 0)
        ::umask(m.before);
}

} // namespace PrivateFiles
