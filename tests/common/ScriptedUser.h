#pragma once

#include "SourcePaths.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

// The program started for a test with the scripted user in it (tests/app/scripteduser).
namespace ScriptedUser {

// The user's store the program reads its settings from (a server's address among them), made in
// the test database's folder with the test's settings files in it.
inline QString store(const TestDb &db)
{
    const QDir home(db.folder());
    const QString store = home.filePath(QStringLiteral("home/RadiologyIS"));
    QDir().mkpath(store);
    const QDir settings(home.filePath(QStringLiteral("settings")));
    for (const QString &file : settings.entryList({ QStringLiteral("*.ini") }, QDir::Files))
        QFile::copy(settings.filePath(file), QDir(store).filePath(file));
    return store;
}

// The environment of a program whose scripted user logs in as `employeeCode` and leaves by `way`,
// on this process's own.
inline QProcessEnvironment environment(const TestDb &db, const QString &employeeCode, const QString &way)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(db.folder()).filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("RIS_DATABASE_FOLDER"), db.folder());
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), SourcePaths::scriptedUserPlugins());
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("scripteduser"));
    env.insert(QStringLiteral("RIS_SCRIPT_USER"), employeeCode);
    env.insert(QStringLiteral("RIS_SCRIPT_PASSWORD"), TestDb::password());
    env.insert(QStringLiteral("RIS_SCRIPT_WAY"), way);
    return env;
}

} // namespace ScriptedUser
