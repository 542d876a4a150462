/*
 * Answers one read-only procedure by joining the patient row of a visit to the package list
 * through PackageID.
 */
#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// Executive check-up packages.
namespace HospitalDb::Procs {
namespace {

Rows executivePackage(const SqlConnection &c, const QStringList &args)
{
    // The inner join gives no row when the visit is unknown, has no PackageID or names a package
    // that is not listed.
    return c.query(QStringLiteral("SELECT K.Package FROM PATIENT_DATA.tbPatient P "
                                  "JOIN BUILD_FILE.tbCoExecutivePackage K ON K.PackageID = P.PackageID "
                                  "WHERE P.IDNum = ?"),
        { key(args.at(0)) });
}

} // namespace

PROCEDURE_GROUP(build_file, Packages)
{
    add(QStringLiteral("Build_File..sp_Build_GetExecutivePackage"), 1, executivePackage,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
