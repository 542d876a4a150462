#include "PrivateFiles.h"

#include "SqlConnection.h"

#include <QFile>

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
    if (!f.exists() && !f.open(QIODevice::WriteOnly | QIODevice::NewOnly, owner) && !f.exists())
        return false;
    f.close();
    return QFile::setPermissions(file, owner);
}

} // namespace PrivateFiles
