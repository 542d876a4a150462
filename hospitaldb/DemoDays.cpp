/*
 * Turns a number of days and a clock time into a stored timestamp, counting from the database
 * server's date and not this machine's.
 */
#include "DemoDays.h"

#include "SqlConnection.h"
#include "Vb.h"

#include <QDateTime>

namespace HospitalDb {

QString demoDaysAgo(const SqlConnection &c, int days, QTime at)
{
    // Two days at 08:00, asked on 10 May, gives 8 May 08:00; the server's own time of day is
    // dropped.
    return Vb::FormatIso(QDateTime(c.serverNow().date().addDays(-days), at));
}

} // namespace HospitalDb
