#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

#include <QHash>

// The patient's record, registration class and section file number.
namespace HospitalDb::Procs {
namespace {

Rows patientClass(const SqlConnection &c, const QStringList &args)
{
    const QString idNum = key(args.at(0));
    return c.query(
        QStringLiteral("SELECT PatientClass FROM PATIENT_DATA.tbPatient WHERE IDNum = ? "
                       "UNION ALL SELECT PatientClass FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
        { idNum, idNum });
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
    Rows rows(found.columns() + QStringList { QStringLiteral("Age") });
    const QDate today = c.serverNow().date();
    for (int i = 0; i < found.count(); ++i)
        rows.append(found.data().at(i) + QVariantList { ageInYears(found.text(i, u"BirthDate"), today) });
    return rows;
}

// The file number of each section is a column of the patient's master record; "XM" (exams of
// section type H) files under the X-ray number.
Rows searchFileNum(const SqlConnection &c, const QStringList &args)
{
    const QString column = fileNumberColumn(key(args.at(0)));
    if (column.isEmpty())
        return Rows({ QStringLiteral("FileNum") });
    return c.query(QStringLiteral("SELECT %1 AS FileNum FROM PATIENT_DATA.tbMaster WHERE HospNum = ? "
                                  "AND COALESCE(%1, '') <> ''")
                       .arg(column),
        { key(args.at(2)) });
}

} // namespace

PROCEDURE_GROUP(radiology, Patients)
{
    add(QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass"), 1, patientClass,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_PatientInfo"), 1, patientInfo, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_SearchFileNum"), 3, searchFileNum, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
