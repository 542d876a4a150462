#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// The workstation's clock. Business dates come from the database server
// (SqlConnection::serverNow); this one gives the log-in time and the dates the workstation shows.
namespace Clock {
QDateTime now();
QDate today();
// Tests fix the clock; an invalid value returns to the real one.
void setFixed(const QDateTime &value);

// The offset from UTC, in seconds east, of the workstation's local clock at the moment now() gives:
// the C library's local time, read afresh, which follows the zone however it is given (TZ as a name,
// a file's path or :path, a zone under TZDIR, /etc/localtime) and every change of its offset.
int utcOffset();
// An offset from UTC in seconds east as people read it: "UTC+05:30", "UTC-03:15", "UTC+05:30:17".
QString offsetText(int seconds);
// The name the workstation gives its time zone ("Asia/Manila"; a zone file's path under a zoneinfo
// folder is named by the rest of its path), or nothing. Only a hint: the setting it comes from may
// be stale, or name a zone the clock does not read (check it against utcOffset).
QByteArray zoneName();
// Tests set the name the workstation gives its zone, as a stale setting may; nothing returns to
// the workstation's own.
void setZoneName(const std::optional<QByteArray> &name);
} // namespace Clock
