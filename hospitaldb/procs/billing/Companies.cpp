/*
 * Registers one read-only procedure that returns the funding company of the account with the given
 * registration.
 */
#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// The company that funds a patient's account.
namespace HospitalDb::Procs {
namespace {

Rows checkCompany(const SqlConnection &c, const QStringList &args)
{
    // An account whose FundCompany is null or empty gives no row, just like an unknown
    // registration.
    return c.query(QStringLiteral("SELECT FundCompany FROM PATIENT_DATA.tbPatientAccount "
                                  "WHERE IDNum = ? AND COALESCE(FundCompany, '') <> ''"),
        { key(args.at(0)) });
}

} // namespace

PROCEDURE_GROUP(billing, Companies)
{
    add(QStringLiteral("Billing..sp_Pars_CheckCompany"), 1, checkCompany, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
