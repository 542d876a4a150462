#pragma once

#include <QString>

// The per-user settings store, in place of the original's registry. Values are text, kept per
// application name ("KORVANRADIOLOGY", "KorvanColor", "DAV", "RADIOLOGY"), section and key.
namespace Settings {
QString GetSetting(
    const QString &app, const QString &section, const QString &key, const QString &defaultValue = {});
void SaveSetting(const QString &app, const QString &section, const QString &key, const QString &value);
void DeleteSetting(const QString &app, const QString &section, const QString &key);

// Where the store lives; tests point it at a temporary folder.
void setStoreFolder(const QString &folder);
QString storeFolder();

// The program's own folder (templates, agent characters, update batch).
QString programFolder();
void setProgramFolder(const QString &folder);

// The workstation's user name (the account the program runs under), the key of its
// registration row.
QString workstationUserName();
} // namespace Settings
