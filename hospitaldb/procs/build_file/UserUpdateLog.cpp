/*
 * Writes one log row per call, stamped with the server's time, through an insert text that the
 * out-patient registration binds too.
 */
#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// Audit rows of changes made by users.
namespace HospitalDb::Procs {

// Without extern a const at namespace scope stays local to its file and the registration could not
// link to it.
extern const QString UserUpdateLogInsert = QStringLiteral(
    "INSERT INTO BUILD_FILE.tbBuildUserUpdateLog (EmployeeID, Form, Activity, LogDate) VALUES (?, ?, ?, ?)");

namespace {

Rows logUserUpdate(const SqlConnection &c, const QStringList &args)
{
    c.execute(UserUpdateLogInsert, { key(args.at(0)), args.at(1), args.at(2), serverNowText(c) });
    return {};
}

} // namespace

PROCEDURE_GROUP(build_file, UserUpdateLog)
{
    add(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), 3, logUserUpdate);
}

} // namespace HospitalDb::Procs
