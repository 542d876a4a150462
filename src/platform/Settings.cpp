#include "Settings.h"

#include "PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace Settings {
namespace {
QString &folderOverride()
{
    static QString f;
    return f;
}

QString &programFolderOverride()
{
    static QString f;
    return f;
}

QString fileFor(const QString &app)
{
    return QDir(storeFolder()).filePath(app + QStringLiteral(".ini"));
}
} // namespace

QString storeFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/RadiologyIS");
}

void setStoreFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString GetSetting(
    const QString &app, const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings s(fileFor(app), QSettings::IniFormat);
    return s.value(section + QLatin1Char('/') + key, defaultValue).toString();
}

void SaveSetting(const QString &app, const QString &section, const QString &key, const QString &value)
{
    // The store may hold the mail server's password: only its owner reads it. The file is made
    // private before the value goes in (its rewrites keep the permissions of the file).
    PrivateFiles::makeFolder(storeFolder());
    PrivateFiles::makeFile(fileFor(app));
    QSettings s(fileFor(app), QSettings::IniFormat);
    s.setValue(section + QLatin1Char('/') + key, value);
}

void DeleteSetting(const QString &app, const QString &section, const QString &key)
{
    QSettings s(fileFor(app), QSettings::IniFormat);
    s.remove(section + QLatin1Char('/') + key);
}

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

QString workstationUserName()
{
    // The account the program runs under, from the system rather than from the environment,
    // which any user can set to another workstation's name.
    if (const passwd *pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return {};
}
} // namespace Settings
