#include "Procedures.h"

#include "LookupQueries.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"

#include <QDate>

// The cash assessments waiting to be charged in a kind of section, their exam lines, the
// walk-in patients they are for and the admission of an in-patient paying cash.
namespace HospitalDb::Procs {
namespace {

QString prefixPattern(const QString &text)
{
    return SqlText::likeLiteral(text) + QLatin1Char('%');
}

// Section kind (Gtype), search text: the assessments not yet charged in a department of that
// kind, whose patient's name begins with the text (every one for empty text); the assessment
// number first, the name second. Arguments 3 and 4 read the list in batches (rows, rows before);
// every assessment without them.
Rows cashList(const SqlConnection &c, const QStringList &args)
{
    const Query q = cashListQuery(key(args.at(0)).trimmed(), key(args.at(1)), optionalBatch(args, 2));
    return c.query(q.sql, q.binds, q.plan);
}

// Assessment number, section kind: the exam lines of the assessment in departments of that kind.
Rows assessmentLines(const SqlConnection &c, const QStringList &args)
{
    return c.query(
        QStringLiteral(
            "SELECT a.ItemID AS Code, COALESCE(e.Description, '') AS Description, "
            "COALESCE(a.Price, a.Amount / NULLIF(CAST(COALESCE(NULLIF(a.Quantity, ''), '1') AS NUMERIC), 0), "
            "0) AS Price, COALESCE(NULLIF(a.Quantity, ''), '1') AS Quantity, "
            "COALESCE(a.Amount, 0) AS Amount FROM BILLING.tbCashAssessment a "
            "JOIN RADIOLOGY.tbRadiologyRevenues r ON r.RevenueID = a.RevenueID "
            "LEFT OUTER JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = a.RevenueID "
            "AND e.ItemID = a.ItemID WHERE a.ORNumber = ? AND r.Gtype = ? "
            "ORDER BY a.AssessID"),
        { key(args.at(0)), key(args.at(1)).trimmed() });
}

// Name: the walk-in patients whose last name, or "last, first", begins with the name; the
// columns the cash-patient window hands over by position.
Rows walkIns(const SqlConnection &c, const QStringList &args)
{
    const Rows found = c.query(
        QStringLiteral(
            "SELECT w.HospNum, 'CASH' AS IdNum, w.LastName, w.FirstName, w.MiddleName, m.HouseStreet, "
            "m.Barangay, m.Town, w.BirthDate, m.CivilStatus, w.Sex FROM PATIENT_DATA.tbCashPatient w "
            "LEFT OUTER JOIN PATIENT_DATA.tbMaster m ON m.HospNum = w.HospNum "
            "WHERE w.LastName LIKE ? OR (COALESCE(w.LastName, '') || ', ' || COALESCE(w.FirstName, '')) "
            "LIKE ? ORDER BY w.LastName, w.FirstName, w.HospNum LIMIT 500"),
        { prefixPattern(args.at(0)), prefixPattern(args.at(0)) });
    Rows rows({ QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("LastName"),
        QStringLiteral("FirstName"), QStringLiteral("MiddleName"), QStringLiteral("HouseStreet"),
        QStringLiteral("Barangay"), QStringLiteral("Town"), QStringLiteral("BirthDate"),
        QStringLiteral("Age"), QStringLiteral("CivilStatus"), QStringLiteral("Sex") });
    const QDate today = c.serverNow().date();
    for (int i = 0; i < found.count(); ++i) {
        QVariantList row;
        for (const char *column : { "HospNum", "IdNum", "LastName", "FirstName", "MiddleName", "HouseStreet",
                 "Barangay", "Town", "BirthDate" })
            row << found.text(i, QString::fromLatin1(column));
        row << ageInYears(found.text(i, u"BirthDate"), today) << found.text(i, u"CivilStatus")
            << found.text(i, u"Sex");
        rows.append(row);
    }
    return rows;
}

// Admission number: what the cash request of an in-patient is filled from.
Rows inpatient(const SqlConnection &c, const QStringList &args)
{
    const Rows found = c.query(
        QStringLiteral("SELECT p.IDNum AS Idnumber, p.HospNum AS HospitalNumber, m.LastName, m.FirstName, "
                       "m.MiddleName, m.BirthDate, m.Sex, m.CivilStatus, m.HouseStreet, m.Barangay, m.Town, "
                       "m.Province, p.RoomID, p.AttendingDR1 AS AttendingDrID, d.LastName AS DocLast, "
                       "d.FirstName AS DocFirst, d.MiddleName AS DocMiddle FROM PATIENT_DATA.tbPatient p "
                       "JOIN PATIENT_DATA.tbMaster m ON m.HospNum = p.HospNum LEFT OUTER JOIN "
                       "BUILD_FILE.tbCoDoctor d ON d.DoctorID = p.AttendingDR1 WHERE p.IDNum = ?"),
        { key(args.at(0)) });
    QStringList columns = found.columns();
    columns << QStringLiteral("Age") << QStringLiteral("AttendingDr");
    Rows rows(columns);
    const QDate today = c.serverNow().date();
    for (int i = 0; i < found.count(); ++i) {
        QVariantList row;
        for (int col = 0; col < found.columns().size(); ++col)
            row << found.value(i, col);
        const QString doctor = found.text(i, u"DocLast").isEmpty()
            ? QString()
            : QStringList { found.text(i, u"DocLast") + QLatin1Char(','), found.text(i, u"DocFirst"),
                  found.text(i, u"DocMiddle") }
                  .join(QLatin1Char(' '))
                  .simplified();
        row << ageInYears(found.text(i, u"BirthDate"), today) << doctor;
        rows.append(row);
    }
    return rows;
}

} // namespace

PROCEDURE_GROUP(radiology, CashPatients)
{
    add(QStringLiteral("RADIOLOGY..spRadio_CashList2"), 4, cashList, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_ListOutExams"), 2, assessmentLines,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_CashPatient"), 1, walkIns, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_CashInpatient"), 1, inpatient, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
