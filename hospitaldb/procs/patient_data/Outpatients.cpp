/*
 * Answers two read-only procedures of one argument each, one from the visit's own row, the other
 * through the shared accountColumn.
 */
#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// Out-patient visits and the patients' old accounts.
namespace HospitalDb::Procs {
namespace {

Rows opdClassification(const SqlConnection &c, const QStringList &args)
{
    // A visit without a rate type gives a row holding NULL; an unknown visit gives no row.
    return c.query(QStringLiteral("SELECT RateType FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
        { key(args.at(0)) });
}

Rows oldAccounts(const SqlConnection &c, const QStringList &args)
{
    // No sum is worked out here: the stored OldBalance is asked for under the name Amount.
    return accountColumn(c, QStringLiteral("OldBalance AS Amount"), args.at(0));
}

} // namespace

PROCEDURE_GROUP(patient_data, Outpatients)
{
    add(QStringLiteral("PATIENT_DATA..sp_Get_OPD_Classification"), 1, opdClassification,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("PATIENT_DATA..sp_Adm_ComputePatientsOldAccounts"), 1, oldAccounts,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
