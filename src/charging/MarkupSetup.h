#pragma once

#include "MarkupEngine.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <optional>

class SqlConnection;

// The department's mark-up set-up and the conditions that switch the kinds on by themselves:
// Sunday and the fixed holidays, a STAT ward request, the server's time outside regular hours.
// Dates and times are always the server's.
namespace MarkupSetup {

// The mark-up columns of the department's settings row; nothing when the department has none.
// The limit and beyond-hours values become whole numbers (halves to the even neighbour) where the
// variant keeps them so. Throws ConversionError naming the column of a value it cannot read.
std::optional<MarkupSettings> load(
    const SqlConnection &c, const QString &revenueId, const MarkupVariant &variant);
// The exclusive flags are shared by the charging windows and the setup window.
void publishExclusiveFlags(const MarkupSettings &settings);

// A time of day from "08:00", "08:00:00", "8:00 PM" or a stored date and time; invalid when none.
QTime timeOfDay(const QString &text);
// Outside regular hours: at or before where they begin, or at or after where they end.
bool isBeyondRegularHours(const QTime &now, const QTime &from, const QTime &to);
// Whether any fixed holiday (ISO or month/day/year text) falls on the day's month and day.
bool isFixedHoliday(const QDate &today, const QStringList &fixedHolidayDates);

// The optional mark-up row of the department ("+", "*", ...), nothing when it has none.
std::optional<MarkupRate> option(const SqlConnection &c, const QString &revenueId);

struct Automatic
{
    bool holiday = false; // tick Holiday/Sunday
    bool stat = false; // tick STAT: the ward request is STAT
    bool beyondHours = false;
    // Not empty when the regular hours of the set-up cannot be read as times of day.
    QString problem;
};

// How the main window's holiday flag counts: on any day, or only where the holiday calendar lists
// fixed holidays at all.
enum class HolidayFlag { OnItsOwn, BesideFixedHolidays };

// The conditions at the server's present moment. `requestNum` names the ward or scheduled
// request handed over (empty for none); `holidayToday` is the main window's holiday flag.
Automatic evaluate(const SqlConnection &c, const MarkupSettings &settings, const QString &requestNum,
    bool holidayToday, HolidayFlag flag = HolidayFlag::OnItsOwn);
// The same from a given moment and holiday list (the decisions alone).
Automatic decide(const QDateTime &serverNow, const MarkupSettings &settings, const QStringList &fixedHolidays,
    const QString &wardRequestStat, bool holidayToday, HolidayFlag flag = HolidayFlag::OnItsOwn);

} // namespace MarkupSetup
