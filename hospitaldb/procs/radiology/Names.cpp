#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// Display names of doctors and employees (the employee name function is also PATIENT_DATA's).
namespace HospitalDb::Procs {
namespace {

Rows doctorName(const SqlConnection &c, const QStringList &args)
{
    return oneValue(QStringLiteral("DoctorName"), doctorsName(c, key(args.at(0))));
}

Rows employeeName(const SqlConnection &c, const QStringList &args)
{
    const QString code = key(args.at(0));
    const Rows employee
        = c.query(QStringLiteral("SELECT LastName, FirstName, MiddleName FROM PASSWORD.tbPasswordMain "
                                 "WHERE EmployeeID = ? ORDER BY OriginalDepartment LIMIT 1"),
            { code });
    if (!employee.isEmpty())
        return oneValue(QStringLiteral("EmployeeName"), displayName(employee));
    const QVariant account = c.scalar(
        QStringLiteral("SELECT EmployeeName FROM PASSWORD.tbUserAccount WHERE EmployeeID = ?"), { code });
    if (!account.toString().trimmed().isEmpty())
        return oneValue(QStringLiteral("EmployeeName"), account);
    // A radiologic technologist of the master file need not hold a log-in: the code a result
    // keeps as its technologist still names him.
    const Rows technologist = c.query(
        QStringLiteral(
            "SELECT LastName, FirstName, MiddleName FROM BUILD_FILE.tbCoRadTech WHERE RadTechID = ?"),
        { code });
    return oneValue(
        QStringLiteral("EmployeeName"), technologist.isEmpty() ? account : displayName(technologist));
}

} // namespace

PROCEDURE_GROUP(radiology, Names)
{
    add(QStringLiteral("Radiology.dbo.fn_GetDoctorsName"), 1, doctorName, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Patient_Data.dbo.fn_GetEmployeeName"), 1, employeeName,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology.dbo.fn_GetEmployeeName"), 1, employeeName, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
