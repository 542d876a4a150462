#pragma once

#include <QTime>

class QString;
class SqlConnection;

namespace HospitalDb {
// A moment `days` days before the database server's today, at `at`, as stored: the demo's
// stays, notices and bills are dated from the day the demo is made, so that they agree with its
// charges and bookings of today.
QString demoDaysAgo(const SqlConnection &c, int days, QTime at);
} // namespace HospitalDb
