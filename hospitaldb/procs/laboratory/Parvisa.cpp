/*
 * Answers one read-only procedure with the mark kept on a visit's out-patient row.
 */
#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// The out-patient's Parvisa mark.
namespace HospitalDb::Procs {
namespace {

Rows checkParvisa(const SqlConnection &c, const QStringList &args)
{
    // A NULL mark reads as '0', while an unknown visit gives no row at all.
    return c.query(QStringLiteral("SELECT COALESCE(Parvisa, '0') AS IsParvisa FROM PATIENT_DATA.tbOutPatient "
                                  "WHERE IDNum = ?"),
        { key(args.at(0)) });
}

} // namespace

PROCEDURE_GROUP(laboratory, Parvisa)
{
    add(QStringLiteral("Laboratory..Lab_CheckParvisa"), 1, checkParvisa, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
