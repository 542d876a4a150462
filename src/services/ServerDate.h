#pragma once

#include <QDateTime>
#include <QString>

// Business dates and times come from the database server's clock, so that every workstation
// records the same time. Nothing is cached: every call asks the server. Errors reach the caller.
namespace StoredProcs {
QDateTime GetServerDate();
// The server's date as "mm/dd/yyyy" (03/05/2024), whatever the workstation's regional settings.
QString GetServerDateText();
} // namespace StoredProcs

namespace ModFunc {
// Reads the server's date and time into gServerDateTime and returns it.
QDateTime GetServerDateTime();
} // namespace ModFunc
