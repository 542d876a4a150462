#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

// The preparations the daily and period reports call before their templates open. The
// templates read the day's requests, films and fees straight from the department's tables, so
// a preparation keeps no working rows: it checks what the report is asked for, so that a day
// that is no date fails at the call instead of printing an empty report.
namespace HospitalDb::Procs {
namespace {

void checkReportDay(const QString &text)
{
    if (isoDate(text).isEmpty())
        throw DbError(text + QStringLiteral(" is not a date (mm/dd/yyyy)."));
}

void checkReportUser(const QString &employee)
{
    if (key(employee).isEmpty())
        throw DbError(QStringLiteral("The report needs the employee it is prepared for."));
}

// Gtype, day, employee.
Rows prepareDailyCensus(const SqlConnection &, const QStringList &args)
{
    checkReportDay(args.at(1));
    checkReportUser(args.at(2));
    return {};
}

// Day, employee.
Rows prepareDailyFilms(const SqlConnection &, const QStringList &args)
{
    checkReportDay(args.at(0));
    checkReportUser(args.at(1));
    return {};
}

// Beginning day, employee and, from the date-range window, the ending day.
Rows prepareFilmWastage(const SqlConnection &, const QStringList &args)
{
    checkReportDay(args.at(0));
    checkReportUser(args.at(1));
    if (!args.at(2).isEmpty()) {
        checkReportDay(args.at(2));
        if (isoDate(args.at(2)) < isoDate(args.at(0)))
            throw DbError(QStringLiteral("The ending date is before the beginning date."));
    }
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, DailyReports)
{
    using Access = ProcRegistry::Access;
    add(QStringLiteral("RADIOLOGY..spRadio_DailyIn"), 3, prepareDailyCensus, Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_DailyOut"), 3, prepareDailyCensus, Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep"), 2, prepareDailyFilms, Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep_Waste"), 3, prepareFilmWastage, Access::ReadOnly);
}

} // namespace HospitalDb::Procs
