#include "Procedures.h"

#include "RadError.h"
#include "SqlConnection.h"

#include <QDate>

// The admission side's preparations of the census and discharge reports. Their templates read
// the admissions straight from PATIENT_DATA, so a preparation keeps no working rows: it checks
// the day it is asked for.
namespace HospitalDb::Procs {
namespace {

void checkCensusDay(const QString &text, const QString &format)
{
    if (!QDate::fromString(text.trimmed(), format).isValid())
        throw DbError(text + QStringLiteral(" is not a date (") + format.toLower() + QStringLiteral(")."));
}

// Day as yyyy/mm/dd, and a station (empty: every station).
Rows prepareCensus(const SqlConnection &, const QStringList &args)
{
    checkCensusDay(args.at(0), QStringLiteral("yyyy/MM/dd"));
    return {};
}

// Day as mm/dd/yyyy.
Rows prepareDischarges(const SqlConnection &, const QStringList &args)
{
    checkCensusDay(args.at(0), QStringLiteral("MM/dd/yyyy"));
    return {};
}

} // namespace

PROCEDURE_GROUP(patient_data, Census)
{
    using Access = ProcRegistry::Access;
    add(QStringLiteral("Patient_Data..sp_adm_censusbystation"), 2, prepareCensus, Access::ReadOnly);
    add(QStringLiteral("Patient_Data..sp_adm_censusallpatient"), 2, prepareCensus, Access::ReadOnly);
    add(QStringLiteral("patient_data..sp_Adm_DailyDischarges"), 1, prepareDischarges, Access::ReadOnly);
}

} // namespace HospitalDb::Procs
