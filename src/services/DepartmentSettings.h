#pragma once

#include <QString>
#include <QVector>

class Rows;
struct Globals;

// The department settings row and the globals that mirror it.
namespace StoredProcs {
// Reads the settings row of a department ("RADIOLOGY..Sp_RadioSetup" mode '1').
Rows ReadDepartmentSettings(const QString &revenueId);
// Copies the row's switches and texts into the mirrors. Throws ConversionError for a switch
// that is null or not a Boolean (`pacsEmptyIsOff`: the switch loader reads an empty Pacs as off).
void ApplySettingsRow(const Rows &row, bool pacsEmptyIsOff);
// The switch loader. Returns False, leaving the mirrors as they were, when the department has
// no single settings row (a switch refuses such a department). Afterwards, in every case, the
// main window's appointment check runs again.
bool LoadDepartmentSettings(const QString &revenueId);
QString LoadMarkupSettings(const QString &revenueId);
void ClearUserGlobals();
// The members of the program-wide state that mirror the settings row: switches, then texts.
const QVector<bool Globals::*> &SettingsMirrorFlags();
const QVector<QString Globals::*> &SettingsMirrorTexts();
void ClearSlipNumbers();
} // namespace StoredProcs
