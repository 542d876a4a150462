#pragma once

#include <QDateTime>

// The workstation's clock. Business dates come from the database server
// (SqlConnection::serverNow); this one gives the log-in time and the dates the workstation shows.
namespace Clock {
QDateTime now();
QDate today();
// Tests fix the clock; an invalid value returns to the real one.
void setFixed(const QDateTime &value);
} // namespace Clock
