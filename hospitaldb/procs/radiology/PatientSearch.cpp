#include "Procedures.h"

#include "Shared.h"
#include "SqlConnection.h"

// Earlier patients of a department, by number or name.
namespace HospitalDb::Procs {
namespace {

// Registrations of the patient type that have requests in the department. Option 2 matches the
// hospital or registration number exactly; any other option matches the start of the name
// ("LAST, FIRST") or of either number.
Rows searchPreviousPatient(const SqlConnection &c, const QStringList &args)
{
    const bool inPatient = key(args.at(1)).trimmed().compare(QLatin1String("I"), Qt::CaseInsensitive) == 0;
    const bool exact = key(args.at(2)).trimmed() == QLatin1String("2");
    const QString search = key(args.at(3)).trimmed();
    const QString registrations = inPatient
        ? QStringLiteral(
            "SELECT IDNum, HospNum, RoomID, AttendingDR1 AS DoctorID FROM PATIENT_DATA.tbPatient")
        : QStringLiteral(
            "SELECT IDNum, HospNum, '' AS RoomID, DoctorID1 AS DoctorID FROM PATIENT_DATA.tbOutPatient");
    const QString match = exact
        ? QStringLiteral("(p.HospNum = ? OR p.IDNum = ?)")
        : QStringLiteral("(p.HospNum LIKE ? OR p.IDNum LIKE ? OR "
                         "COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') LIKE ?)");
    const QString prefix = search + QLatin1Char('%');
    const QVariantList binds = exact ? QVariantList { key(args.at(0)), search, search }
                                     : QVariantList { key(args.at(0)), prefix, prefix, prefix };
    const Rows found = c.query(
        QStringLiteral(
            "SELECT p.HospNum, p.IDNum AS IdNum, p.RoomID, COALESCE(a.AccountNum, '') AS AccountNum, "
            "m.LastName, m.FirstName, m.MiddleName, p.DoctorID AS RequestDoctor, m.BirthDate "
            "FROM (%1) p JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum "
            "LEFT OUTER JOIN PATIENT_DATA.tbPatientAccount a ON a.IDNum = p.IDNum "
            "WHERE EXISTS (SELECT 1 FROM RADIOLOGY.tbRadiologyRequests r "
            "WHERE r.IdNum = p.IDNum AND r.RevenueID = ?) AND %2 "
            "ORDER BY m.LastName, m.FirstName, p.IDNum LIMIT 500")
            .arg(registrations, match),
        binds);

    Rows rows(QStringList { QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("RoomID"),
        QStringLiteral("AccountNum"), QStringLiteral("FullName"), QStringLiteral("LastName"),
        QStringLiteral("FirstName"), QStringLiteral("MiddleName"), QStringLiteral("RequestDoctor"),
        QStringLiteral("Age") });
    const QDate today = c.serverNow().date();
    for (int i = 0; i < found.count(); ++i) {
        rows.append({ found.text(i, u"HospNum"), found.text(i, u"IdNum"), found.text(i, u"RoomID"),
            found.text(i, u"AccountNum"), fullName(found, i), found.text(i, u"LastName"),
            found.text(i, u"FirstName"), found.text(i, u"MiddleName"), found.text(i, u"RequestDoctor"),
            ageInYears(found.text(i, u"BirthDate"), today) });
    }
    return rows;
}

} // namespace

PROCEDURE_GROUP(radiology, PatientSearch)
{
    add(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"), 4, searchPreviousPatient,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
