#include "Procedures.h"

#include "LookupQueries.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"

#include <QHash>

// Earlier patients of a department, by number or name.
namespace HospitalDb::Procs {
namespace {

// Registrations of the patient type that have requests in the department. Option 2 matches the
// hospital or registration number exactly; any other option matches the start of the name
// ("LAST, FIRST") or of either number. Arguments 5 and 6 fetch the list in batches (rows, rows
// before; 500 from the start when not given).
Rows searchPreviousPatient(const SqlConnection &c, const QStringList &args)
{
    const bool inPatient = key(args.at(1)).trimmed().compare(QLatin1String("I"), Qt::CaseInsensitive) == 0;
    const bool exact = key(args.at(2)).trimmed() == QLatin1String("2");
    const QString search = key(args.at(3)).trimmed();
    const Query q
        = previousPatientQuery(key(args.at(0)), inPatient, exact, search, batchArguments(args, 4, 5, 500));
    const Rows found = c.query(q.sql, q.binds, q.plan);

    Rows rows(QStringList { QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("RoomID"),
        QStringLiteral("AccountNum"), QStringLiteral("FullName"), QStringLiteral("LastName"),
        QStringLiteral("FirstName"), QStringLiteral("MiddleName"), QStringLiteral("RequestDoctor"),
        QStringLiteral("Age") });
    // The server's date only when there is an age to tell: on the server it is a round trip.
    const QDate today = found.isEmpty() ? QDate() : c.serverNow().date();
    for (int i = 0; i < found.count(); ++i) {
        rows.append({ found.text(i, u"HospNum"), found.text(i, u"IdNum"), found.text(i, u"RoomID"),
            found.text(i, u"AccountNum"), fullName(found, i), found.text(i, u"LastName"),
            found.text(i, u"FirstName"), found.text(i, u"MiddleName"), found.text(i, u"RequestDoctor"),
            ageInYears(found.text(i, u"BirthDate"), today) });
    }
    return rows;
}

// The columns of the patient finder, in the order its pick lists show them: the registration
// number ("CASH" for a walk-in patient) and the hospital number come first.
const QStringList finderColumns { QStringLiteral("IdNum"), QStringLiteral("HospNum"),
    QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
    QStringLiteral("Sex"), QStringLiteral("BirthDate"), QStringLiteral("Age"), QStringLiteral("ZipCode"),
    QStringLiteral("Address"), QStringLiteral("CivilStatusId"), QStringLiteral("ReqDocID"),
    QStringLiteral("ReqDocName") };

// Walk-in patients, admissions and out-patient registrations by hospital number (field 1),
// registration number (field 2; the walk-in number for walk-in patients) or the start of the
// last name (field 3). Groups: 1 walk-in patients, 3 current admissions (the patient still has
// a room), 4 current out-patient registrations (not closed), 5 all out-patient registrations,
// 6 all admissions, 7 the current admission or registration of one hospital number. Numbers
// match exactly; a last name by its start. Arguments 4 and 5 fetch the list in
// batches (rows, rows before; 500 from the start when not given).
Rows cashAssessmentInfo(const SqlConnection &c, const QStringList &args)
{
    const int group = key(args.at(0)).trimmed().toInt();
    int field = key(args.at(1)).trimmed().toInt();
    const QString search = key(args.value(2));
    const Batch batch = batchArguments(args, 3, 4, 500);
    if (group == 7)
        field = 1;

    const QString registration = QStringLiteral(
        "SELECT p.IDNum AS IdNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, "
        "m.ZipCode, m.HouseStreet, m.Barangay, m.Town, m.Province, m.CivilStatus AS CivilStatusId, "
        "p.%1 AS ReqDocID, d.LastName AS DocLast, d.FirstName AS DocFirst, d.MiddleName AS DocMiddle "
        "FROM PATIENT_DATA.%2 p JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum "
        "LEFT OUTER JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = p.%1 WHERE %3");
    const QString admissions
        = registration.arg(QStringLiteral("AttendingDR1"), QStringLiteral("tbPatient"), QStringLiteral("%1"));
    const QString visits
        = registration.arg(QStringLiteral("DoctorID1"), QStringLiteral("tbOutPatient"), QStringLiteral("%1"));
    const QString currentAdmission = QStringLiteral("COALESCE(p.RoomID, '') <> '' AND ");
    const QString currentVisit = QStringLiteral("COALESCE(p.OPDStatus, '') <> 'C' AND ");
    const QString walkIns = QStringLiteral(
        "SELECT 'CASH' AS IdNum, m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, "
        "NULL AS ZipCode, NULL AS HouseStreet, NULL AS Barangay, NULL AS Town, NULL AS Province, "
        "NULL AS CivilStatusId, NULL AS ReqDocID, NULL AS DocLast, NULL AS DocFirst, NULL AS DocMiddle "
        "FROM PATIENT_DATA.tbCashPatient m WHERE %1");

    // Each source is a query with %1 for the search condition, and whether it lists walk-in patients.
    QList<QPair<QString, bool>> sources;
    switch (group) {
    case 1:
        sources << qMakePair(walkIns, true);
        break;
    case 3:
        sources << qMakePair(admissions.arg(currentAdmission + QStringLiteral("%1")), false);
        break;
    case 4:
        sources << qMakePair(visits.arg(currentVisit + QStringLiteral("%1")), false);
        break;
    case 5:
        sources << qMakePair(visits, false);
        break;
    case 6:
        sources << qMakePair(admissions, false);
        break;
    case 7:
        sources << qMakePair(admissions.arg(currentAdmission + QStringLiteral("%1")), false)
                << qMakePair(visits.arg(currentVisit + QStringLiteral("%1")), false);
        break;
    default:
        return Rows(finderColumns);
    }

    QStringList branches;
    QVariantList binds;
    const PrefixRange range = upperPrefixRange(search);
    for (const auto &[source, walkIn] : sources) {
        if (field == 1 || (field == 2 && walkIn)) {
            branches << source.arg(QStringLiteral("m.HospNum = ?"));
            binds << search;
        } else if (field == 2) {
            branches << source.arg(QStringLiteral("p.IDNum = ?"));
            binds << search;
        } else if (range.isEmpty()) {
            // Nothing to narrow by (an empty text lists everyone): one pass in list order.
            branches << source.arg(QStringLiteral("m.LastName LIKE ?"));
            binds << SqlText::likeLiteral(search) + QLatin1Char('%');
        } else {
            // The start as a range of the upper-cased name index, the pattern itself as the filter.
            const QString upperName
                = QStringLiteral("UPPER(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, ''))");
            branches << source.arg(QStringLiteral("%1 >= ? AND %1 < ? AND m.LastName LIKE ?").arg(upperName));
            binds << range.from << range.to << SqlText::likeLiteral(search) + QLatin1Char('%');
        }
    }
    binds << batch.size << batch.offset;
    const Rows found = c.query(QStringLiteral("SELECT * FROM (%1) found ORDER BY LastName, FirstName, IdNum "
                                              "LIMIT ? OFFSET ?")
                                   .arg(branches.join(QStringLiteral(" UNION ALL "))),
        binds);

    Rows rows(finderColumns);
    const QDate today = c.serverNow().date();
    for (int i = 0; i < found.count(); ++i) {
        QStringList address;
        for (const char16_t *part : { u"HouseStreet", u"Barangay", u"Town", u"Province" }) {
            const QString text = found.text(i, part).trimmed();
            if (!text.isEmpty())
                address << text;
        }
        const QString doctor = found.isNull(i, u"DocLast")
            ? QString()
            : displayName(found.text(i, u"DocLast"), found.text(i, u"DocFirst"), found.text(i, u"DocMiddle"));
        rows.append({ found.value(i, u"IdNum"), found.value(i, u"HospNum"), found.value(i, u"LastName"),
            found.value(i, u"FirstName"), found.value(i, u"MiddleName"), found.value(i, u"Sex"),
            found.value(i, u"BirthDate"), ageInYears(found.text(i, u"BirthDate"), today),
            found.value(i, u"ZipCode"), address.join(QStringLiteral(", ")), found.value(i, u"CivilStatusId"),
            found.value(i, u"ReqDocID"), doctor });
    }
    return rows;
}

// The hospital number of an admission or out-patient registration; no row for any other number.
Rows hospitalNumber(const SqlConnection &c, const QStringList &args)
{
    const QString idNum = key(args.at(0));
    return c.query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbPatient WHERE IDNum = ? "
                                  "UNION ALL SELECT HospNum FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
        { idNum, idNum });
}

// The patient whose file number of the department's section is the number given; the
// department's file-number column as in spRadio_SearchFileNum ("XM" files under the X-ray number).
Rows patientByFileNum(const SqlConnection &c, const QStringList &args)
{
    const QString column = fileNumberColumn(key(args.at(0)));
    if (column.isEmpty())
        return Rows({ QStringLiteral("HospNum"), QStringLiteral("FileNum"), QStringLiteral("LastName"),
            QStringLiteral("FirstName"), QStringLiteral("MiddleName") });
    return c.query(QStringLiteral("SELECT HospNum, %1 AS FileNum, LastName, FirstName, MiddleName "
                                  "FROM PATIENT_DATA.tbMaster WHERE %1 = ? ORDER BY HospNum LIMIT 2")
                       .arg(column),
        { key(args.at(1)) });
}

} // namespace

PROCEDURE_GROUP(radiology, PatientSearch)
{
    add(QStringLiteral("Radiology.dbo.Radio_SearchPreviousPatient"), 6, searchPreviousPatient,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..Radio_CashAssessmentInfo_WithLastNameSearching"), 5, cashAssessmentInfo,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology.dbo.spRadio_GetHospitalNumber"), 1, hospitalNumber,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology.dbo.spRadio_SearchPatientByFileNum"), 2, patientByFileNum,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
