/*
 * Answers small look-ups about holidays, doctors, employees, slips and patients, each with one or
 * two SELECTs and no writes. registerLookupProcedures() ties every procedure name to a handler and
 * its argument count; a handler then gets the connection and the arguments by position and returns
 * Rows. Those that stand for a scalar function wrap their value with oneValue(), the others return
 * the rows found. Whatever depends on today's date takes it from the server's clock, not from the
 * local one.
 */
#include "Procedures.h"

#include "SqlConnection.h"
#include "Vb.h"

namespace HospitalDb::Procs {
namespace {

// Gives a single row even when the value is null, so an unknown code still answers with a row.
Rows oneValue(const QString &column, const QVariant &value)
{
    Rows rows({ column });
    rows.append({ value });
    return rows;
}

// "Reyes, Ana M." — last name, first name and the middle initial.
QString displayName(const QString &last, const QString &first, const QString &middle)
{
    // Each part is added only if it isn't blank: without a first name the result is "Reyes M.",
    // without a last name it starts with the comma.
    QString name = last.trimmed();
    if (!first.trimmed().isEmpty())
        name += QStringLiteral(", ") + first.trimmed();
    if (!middle.trimmed().isEmpty())
        name += QLatin1Char(' ') + middle.trimmed().left(1) + QLatin1Char('.');
    return name;
}

QVariant displayName(const Rows &rows)
{
    // No row gives a null value rather than an empty text; of several rows only the first is used.
    if (rows.isEmpty())
        return {};
    return displayName(rows.text(0, u"LastName"), rows.text(0, u"FirstName"), rows.text(0, u"MiddleName"));
}

// The holidays of the server's today: a fixed holiday falls on its month and day every year.
Rows checkIfHoliday(const SqlConnection &c, const QStringList &)
{
    // Read once, so both forms of the date below belong to the same day even around midnight. For
    // 2024-12-25 they are "12-25", compared with characters 6 to 10 of the stored date, and the
    // full date. A holiday whose isFixed is null counts as not fixed, thanks to the COALESCE.
    const QDate today = c.serverNow().date();
    return c.query(QStringLiteral("SELECT HolidayName FROM BUILD_FILE.tbcoHolidays "
                                  "WHERE (isFixed = '1' AND substr(HolidayDate, 6, 5) = ?) "
                                  "OR (COALESCE(isFixed, '') <> '1' AND substr(HolidayDate, 1, 10) = ?)"),
        { today.toString(QStringLiteral("MM-dd")), today.toString(QStringLiteral("yyyy-MM-dd")) });
}

Rows backgroundImage(const SqlConnection &c, const QStringList &args)
{
    // Only mode "1" reads the picture; any other mode returns nothing and, whatever the registered
    // name suggests, saves nothing.
    if (args.at(0).trimmed() != QLatin1String("1"))
        return {};
    return c.query(QStringLiteral("SELECT BGImage FROM RADIOLOGY.tbRadBG ORDER BY BGID LIMIT 1"));
}

Rows doctorsName(const SqlConnection &c, const QStringList &args)
{
    const Rows doctor
        = c.query(QStringLiteral("SELECT LastName, FirstName, MiddleName FROM BUILD_FILE.tbCoDoctor "
                                 "WHERE DoctorID = ?"),
            { key(args.at(0)) });
    return oneValue(QStringLiteral("DoctorName"), displayName(doctor));
}

Rows employeeName(const SqlConnection &c, const QStringList &args)
{
    const QString code = key(args.at(0));
    // An employee may have several rows here; the ordering makes the choice among them the same at
    // each call.
    const Rows employee
        = c.query(QStringLiteral("SELECT LastName, FirstName, MiddleName FROM PASSWORD.tbPasswordMain "
                                 "WHERE EmployeeID = ? ORDER BY OriginalDepartment LIMIT 1"),
            { code });
    if (!employee.isEmpty())
        return oneValue(QStringLiteral("EmployeeName"), displayName(employee));
    // Reached only when the first table has no row at all. The name comes as the account stores
    // it, not put together by displayName().
    return oneValue(QStringLiteral("EmployeeName"),
        c.scalar(QStringLiteral("SELECT EmployeeName FROM PASSWORD.tbUserAccount WHERE EmployeeID = ?"),
            { code }));
}

Rows usedChargeSlips(const SqlConnection &c, const QStringList &)
{
    // Slips of all departments and of cancelled requests are included.
    return c.query(QStringLiteral("SELECT DISTINCT RefNum FROM RADIOLOGY.tbRadiologyRequests "
                                  "WHERE RefNum IS NOT NULL ORDER BY RefNum"));
}

Rows patientClass(const SqlConnection &c, const QStringList &args)
{
    const QString idNum = key(args.at(0));
    // The number is bound twice, once for each table. One found in both gives two rows.
    return c.query(
        QStringLiteral("SELECT PatientClass FROM PATIENT_DATA.tbPatient WHERE IDNum = ? "
                       "UNION ALL SELECT PatientClass FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
        { idNum, idNum });
}

QString ageInYears(const QString &birthDate, const QDate &today)
{
    const QDate born = Vb::ParseIso(birthDate).date();
    if (!born.isValid())
        return {};
    int years = today.year() - born.year();
    // Takes a year off until the birthday is reached: born 2000-06-15, the difference on
    // 2024-06-14 is 24 and the age 23; the next day it is 24.
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
        --years;
    return QString::number(years);
}

// The patient's record with the age in whole years on the server's today.
Rows patientInfo(const SqlConnection &c, const QStringList &args)
{
    const Rows found
        = c.query(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
                                 "CivilStatus, TelNum, HouseStreet, Barangay, ZipCode, Town, Province, "
                                 "XRayNum, UltraNum, CTNum, MRINum, MAMMONum, OBNum, NucNum "
                                 "FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"),
            { key(args.at(0)) });
    // The headings are set even when no patient is found. Age is the last column, so each row
    // below must append its value last too.
    Rows rows(found.columns() + QStringList { QStringLiteral("Age") });
    const QDate today = c.serverNow().date();
    for (int i = 0; i < found.count(); ++i)
        rows.append(found.data().at(i) + QVariantList { ageInYears(found.text(i, u"BirthDate"), today) });
    return rows;
}

} // namespace

void registerLookupProcedures()
{
    add(QStringLiteral("Radiology..CheckIfHoliday"), 0, checkIfHoliday);
    add(QStringLiteral("Radiology..Radiology_SaveBGImage"), 1, backgroundImage);
    add(QStringLiteral("Radiology.dbo.fn_GetDoctorsName"), 1, doctorsName);
    add(QStringLiteral("Patient_Data.dbo.fn_GetEmployeeName"), 1, employeeName);
    add(QStringLiteral("Radiology.dbo.fn_GetEmployeeName"), 1, employeeName);
    add(QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"), 0, usedChargeSlips);
    add(QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass"), 1, patientClass);
    add(QStringLiteral("RADIOLOGY..spRadio_PatientInfo"), 1, patientInfo);
}

} // namespace HospitalDb::Procs
