#pragma once

#include <QString>

// The institution record and the installation settings, read once at start-up.
namespace Installation {
// Reads the institution record; a failed read warns and start-up goes on.
void LoadInstitutionInfo();
// Loads the settings table into the three lists (errors reach the caller).
void LoadDAVSettingsTable();
// Loads the lists and fills the installation globals.
void LoadDAVSettings();
// The value of a setting id; empty text when the id is not in the lists.
QString GetDAVSetting(qint16 id);
} // namespace Installation
