#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QHash>

// What the out-patient request window reads and writes beside the line statements: the visit's
// diagnosis texts, the patient's result e-mail addresses, the cash request it settles and the
// patient's section file number.
namespace HospitalDb::Procs {
namespace {

// Mode, registration number, reason, brief history. Mode "0" reads the visit's chief complaint,
// reason and surgical reason (brief history); no row when none was kept.
Rows briefHistory(const SqlConnection &c, const QStringList &args)
{
    if (args.at(0).trimmed() != QLatin1String("0"))
        throw DbError(QStringLiteral("Radio_BriefHistory: unknown mode '%1'.").arg(args.at(0)));
    return c.query(
        QStringLiteral(
            "SELECT ChiefComplaint, Reason, SurgicalReason, AdmDiagnosis FROM RADIOLOGY.tbRadioBriefHistory "
            "WHERE IDNum = ?"),
        { key(args.at(1)) });
}

// Slip, visit, diagnosis: the admission diagnosis the clerk sends with the requests of a slip.
Rows saveRequestDiagnosis(const SqlConnection &c, const QStringList &args)
{
    c.execute(
        QStringLiteral(
            "UPDATE RADIOLOGY.tbRadiologyRequests SET Diagnosis = ? WHERE RefNum = ? AND TRIM(IdNum) = ?"),
        { args.at(2).trimmed(), key(args.at(0)), args.at(1).trimmed() });
    return {};
}

// Hospital number, slip, address, sort order.
Rows saveEmailAddress(const SqlConnection &c, const QStringList &args)
{
    bool ok = false;
    const int order = args.at(3).trimmed().toInt(&ok);
    if (!ok)
        throw DbError(QStringLiteral("spRadio_SaveEmailAddresses: the sort order is no number."));
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbDAVPatientEmailAddresses (HospNum, RefNum, EmailAddress, "
                       "SortOrder) VALUES (?, ?, ?, ?)"),
        { key(args.at(0)), args.at(1), args.at(2), order });
    return {};
}

// Receipt number, department: the cash assessment paid under the receipt is charged.
Rows updateCashCommunication(const SqlConnection &c, const QStringList &args)
{
    c.execute(QStringLiteral(
                  "UPDATE BILLING.tbCashAssessment SET ChargedDate = ? WHERE ORNumber = ? AND RevenueID = ? "
                  "AND ChargedDate IS NULL"),
        { serverNowText(c), key(args.at(0)), key(args.at(1)) });
    return {};
}

// Department, file number, hospital number, last, first and middle name: the patient's file
// number of the department's section ("XM" files under the X-ray number).
} // namespace

PROCEDURE_GROUP(radiology, OutPatientRequest)
{
    add(QStringLiteral("RADIOLOGY..Radio_BriefHistory"), 4, briefHistory, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("radiology..spRadio_SaveEmailAddresses"), 4, saveEmailAddress);
    add(QStringLiteral("RADIOLOGY..spRadio_SaveRequestDiagnosis"), 3, saveRequestDiagnosis);
    add(QStringLiteral("RADIOLOGY..Radio_UpdateCashCommunicationFile"), 2, updateCashCommunication);
}

} // namespace HospitalDb::Procs
