#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QDateTime>

// Out-patient request slips and prepaid requests waiting in a department (rows of
// PATIENT_DATA.tbOPDCommunicationFile): the slips are listed for printing, the prepaid
// requests for recognition.
namespace HospitalDb::Procs {
namespace {

// Arguments: category ('0' the department's list, '1' by the start of the last name, '2' by
// registration number, '3' by hospital number), department, search text. The list holds the
// slips still waiting and those printed in the last seven days.
Rows opdRequestPrinting(const SqlConnection &c, const QStringList &a)
{
    const QString category = a.at(0).trimmed();
    const QString search = key(a.at(2)).trimmed();
    QString sql = QStringLiteral(
        "SELECT o.HospNum AS \"Hosp. No.\", o.IdNum AS \"Adm. No.\", "
        "TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || COALESCE(m.MiddleName, "
        "'')) "
        "AS \"Patient Name\", o.RevenueID, o.ItemID AS \"Item Code\", COALESCE(e.Description, o.ItemID) AS "
        "Description, o.Quantity, o.Amount, COALESCE(o.Printed, '') AS Printed, o.RequestNum AS \"Request "
        "Num\" "
        "FROM PATIENT_DATA.tbOPDCommunicationFile o "
        "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = o.HospNum "
        "LEFT JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = o.RevenueID AND e.ItemID = o.ItemID "
        "WHERE o.RevenueID = ? AND COALESCE(o.Prepaid, '') <> 'Y'");
    QVariantList binds { key(a.at(1)).trimmed() };
    if (category == QLatin1String("1")) {
        sql += QStringLiteral(" AND UPPER(COALESCE(m.LastName, '')) LIKE UPPER(?) ESCAPE '\\'");
        QString pattern = search;
        pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('%'), QLatin1String("\\%"))
            .replace(QLatin1Char('_'), QLatin1String("\\_"));
        binds << pattern + QLatin1Char('%');
    } else if (category == QLatin1String("2")) {
        sql += QStringLiteral(" AND o.IdNum = ?");
        binds << search;
    } else if (category == QLatin1String("3")) {
        sql += QStringLiteral(" AND o.HospNum = ?");
        binds << search;
    } else {
        sql += QStringLiteral(" AND (COALESCE(o.Printed, '') <> 'Y' OR o.RequestDate >= ?)");
        binds << c.serverNow().date().addDays(-7).toString(Qt::ISODate);
    }
    return c.query(sql + QStringLiteral(" ORDER BY o.RequestDate, o.CommID LIMIT 2000"), binds);
}

// Argument: department. Its prepaid requests not yet recognised; the eighth column is the
// request's charge slip.
Rows searchPrepaidRequests(const SqlConnection &c, const QStringList &a)
{
    return c.query(
        QStringLiteral(
            "SELECT o.HospNum AS Hospnum, o.IdNum AS IDNum, m.LastName, m.FirstName AS Firstname, "
            "m.MiddleName AS Middlename, o.ItemID, COALESCE(e.Description, o.ItemID) AS ItemDesc, "
            "o.RefNum, COALESCE(o.RequestedBy, '') AS \"Requesting Nurse\", o.RequestDate "
            "FROM PATIENT_DATA.tbOPDCommunicationFile o "
            "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = o.HospNum "
            "LEFT JOIN RADIOLOGY.tbBillExamListing e ON e.RevenueID = o.RevenueID AND e.ItemID = o.ItemID "
            "WHERE o.RevenueID = ? AND o.Prepaid = 'Y' AND (o.Processed IS NULL OR o.Processed <> 'Y') "
            "ORDER BY o.RequestDate, o.CommID LIMIT 2000"),
        { key(a.at(0)).trimmed() });
}

// Argument: a prepaid request's charge slip. Marks its requests recognised; an unknown slip is
// an error.
Rows prepaidRequestPrintStatus(const SqlConnection &c, const QStringList &a)
{
    const QString slip = key(a.at(0)).trimmed();
    if (c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbOPDCommunicationFile SET Processed = 'Y' "
                                 "WHERE RefNum = ? AND Prepaid = 'Y'"),
            { slip })
        == 0)
        throw DbError(QStringLiteral("No prepaid request has the charge slip '%1'.").arg(slip));
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, RequestPrinting)
{
    using Access = ProcRegistry::Access;
    add(QStringLiteral("RADIOLOGY..spRadio_OPDRequestPrinting"), 3, opdRequestPrinting, Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SearchPrepaidRequest"), 1, searchPrepaidRequests,
        Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_PrepaidRequestPrintStatus"), 1, prepaidRequestPrintStatus,
        Access::SingleStatement);
}

} // namespace HospitalDb::Procs
