#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// What the main window shows besides its launchers: the day's holidays and the background picture.
namespace HospitalDb::Procs {
namespace {

// The holidays of the server's today: a fixed holiday falls on its month and day every year.
Rows checkIfHoliday(const SqlConnection &c, const QStringList &)
{
    const QDate today = c.serverNow().date();
    return c.query(QStringLiteral("SELECT HolidayName FROM BUILD_FILE.tbcoHolidays "
                                  "WHERE (isFixed = '1' AND substr(HolidayDate, 6, 5) = ?) "
                                  "OR (COALESCE(isFixed, '') <> '1' AND substr(HolidayDate, 1, 10) = ?)"),
        { today.toString(QStringLiteral("MM-dd")), today.toString(QStringLiteral("yyyy-MM-dd")) });
}

Rows backgroundImage(const SqlConnection &c, const QStringList &args)
{
    if (args.at(0).trimmed() != QLatin1String("1"))
        return {};
    return c.query(QStringLiteral("SELECT BGImage FROM RADIOLOGY.tbRadBG ORDER BY BGID LIMIT 1"));
}

} // namespace

PROCEDURE_GROUP(radiology, MainWindow)
{
    add(QStringLiteral("Radiology..CheckIfHoliday"), 0, checkIfHoliday, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..Radiology_SaveBGImage"), 1, backgroundImage,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
