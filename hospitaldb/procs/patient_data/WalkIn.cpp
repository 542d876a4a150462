#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"

// The walk-in patients: added by the department, listed, read and corrected.
namespace HospitalDb::Procs {
namespace {

// Number, last, first and middle name, house and street, barangay, zip code, birth date, civil
// status, age, sex.
Rows addCashPatient(const SqlConnection &c, const QStringList &a)
{
    const QString number = key(a.at(0)).trimmed();
    if (number.isEmpty())
        throw DbError(QStringLiteral("spRadio_AddCashPatient: the walk-in number is required"));
    c.execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
                       "Address1, Address2, ZipCode, BirthDate, CivilStatusId, Age, Sex) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { number, a.at(1), a.at(2), a.at(3), a.at(4), a.at(5), a.at(6), isoDate(a.at(7)), a.at(8), a.at(9),
            a.at(10) });
    return {};
}

// Kind ("0" last name, "1" hospital number), text: the walk-ins by the start of the last name
// or by their number.
Rows listWalkIn(const SqlConnection &c, const QStringList &a)
{
    const QString text = a.at(1).trimmed();
    const QString select = QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, '' AS Spare "
                                          "FROM PATIENT_DATA.tbCashPatient WHERE ");
    if (key(a.at(0)).trimmed() == QLatin1String("1"))
        return c.query(select + QStringLiteral("HospNum = ? ORDER BY HospNum"), { text });
    return c.query(select + QStringLiteral("LastName LIKE ? ORDER BY LastName, FirstName, HospNum LIMIT 500"),
        { SqlText::likeLiteral(text) + QLatin1Char('%') });
}

// Hospital number: the walk-in's record, its birth date as month/day/year, and the town and
// province of its zip code from the address list (else the text stored with it).
Rows loadWalkIn(const SqlConnection &c, const QStringList &a)
{
    return c.query(
        QStringLiteral("SELECT p.HospNum, p.LastName, p.FirstName, p.MiddleName, p.BirthDate, p.Age, "
                       "p.Sex, p.CivilStatusId, p.Address1, p.Address2, "
                       "COALESCE(t.Town || ', ' || t.Province, p.Address3) AS Address3, p.ZipCode "
                       "FROM PATIENT_DATA.tbCashPatient p "
                       "LEFT OUTER JOIN BUILD_FILE.tbCoAddress t ON t.ZipCode = p.ZipCode "
                       "WHERE p.HospNum = ?"),
        { key(a.at(0)) });
}

// Hospital number, last, first and middle name, birth date (month/day/year or empty), age, sex,
// civil status, house and street, barangay, zip code.
Rows updateWalkIn(const SqlConnection &c, const QStringList &a)
{
    const QString number = key(a.at(0));
    if (number.trimmed().isEmpty())
        throw DbError(QStringLiteral("spGlobal_UpdateWalkIn: the hospital number is required"));
    const QString birth = a.at(4).trimmed().isEmpty() ? QString() : isoDate(a.at(4));
    c.execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbCashPatient SET LastName = ?, FirstName = ?, MiddleName = ?, "
                       "BirthDate = ?, Age = ?, Sex = ?, CivilStatusId = ?, Address1 = ?, Address2 = ?, "
                       "ZipCode = ? WHERE HospNum = ?"),
        { a.at(1), a.at(2), a.at(3), birth.isEmpty() ? QVariant() : QVariant(birth), a.at(5), a.at(6),
            a.at(7), a.at(8), a.at(9), a.at(10), number });
    return {};
}

} // namespace

PROCEDURE_GROUP(patient_data, WalkIn)
{
    add(QStringLiteral("RADIOLOGY..spRadio_AddCashPatient"), 11, addCashPatient);
    add(QStringLiteral("PATIENT_DATA..spGlobal_ListWalkIn"), 2, listWalkIn, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn"), 1, loadWalkIn, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("PATIENT_DATA..spGlobal_UpdateWalkIn"), 11, updateWalkIn);
}

} // namespace HospitalDb::Procs
