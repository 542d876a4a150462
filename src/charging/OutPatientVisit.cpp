/*
 * Answers the request window's questions about a visit through queries and stored procedures, and
 * keeps the patient's result e-mail addresses. The functions hold no state of their own; most work
 * on the connection they are given, while HasEmailCharge depends on a global switch and on
 * lookups. An empty optional means that no row was found, which callers must tell apart from a row
 * with empty text or a count of zero. SaveEmailAddresses and StoredEmailAddresses share one table,
 * keyed by hospital number.
 */
#include "OutPatientVisit.h"

#include "FeeLookups.h"
#include "Globals.h"
#include "PatientChecks.h"
#include "SqlConnection.h"
#include "Vb.h"
#include "clsPDAF.h"

namespace OutPatientVisit {

bool isParvisaPatient(const SqlConnection &c, const QString &registrationNum)
{
    const QVariant mark = c.scalar(
        QStringLiteral("SELECT Parvisa FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"), { registrationNum });
    return !mark.isNull() && Vb::toBool(mark.toString(), false);
}

std::optional<Diagnosis> diagnosis(const SqlConnection &c, const QString &registrationNum,
    const QString &reason, const QString &briefHistory)
{
    const Rows r = c.callProc(QStringLiteral("RADIOLOGY..Radio_BriefHistory"),
        { QStringLiteral("0"), registrationNum, reason.trimmed(), briefHistory.trimmed() });
    if (r.isEmpty())
        return std::nullopt;
    // Filled by position: the SurgicalReason column becomes briefHistory, so the order here must
    // follow the struct's fields.
    return Diagnosis { r.text(0, u"ChiefComplaint"), r.text(0, u"Reason"), r.text(0, u"SurgicalReason"),
        r.text(0, u"AdmDiagnosis") };
}

std::optional<QString> wardRequestReason(
    const SqlConnection &c, const QString &revenueId, const QString &idNum)
{
    // The lowest request number counts as the first request. If its reason is empty, the result is
    // an empty text and not nullopt.
    const Rows r
        = c.query(QStringLiteral("SELECT COALESCE(Remarks, '') AS Remarks, reason FROM "
                                 "STATION.tbNurseCommunicationFile WHERE RevenueID = ? AND IDNum = ? "
                                 "ORDER BY RequestNum LIMIT 1"),
            { revenueId, idNum });
    if (r.isEmpty())
        return std::nullopt;
    return r.text(0, u"reason");
}

Fund fundState(const SqlConnection &c, const QString &idNum, const QString &hospNum, const QString &revenueId)
{
    if (!modCDF::CheckCompany(idNum))
        return Fund::NoFundAccount;
    // The three keys must be set before Show_FundBalance, and the balance is read only after it.
    clsPDAF fund(c);
    fund.HospNum = hospNum;
    fund.IdNum = idNum;
    fund.DeptID = revenueId;
    fund.Show_FundBalance();
    return fund.OutputFundBalance() != 0 ? Fund::Balance : Fund::Empty;
}

QString emptyFundText()
{
    return QStringLiteral("Cannot post charges, CDF Balance is 0.00 or Cost Center is not applicable for the "
                          "Fund.Contact Credit and Collection for Information");
}

std::optional<int> emailChargesOfSlip(const SqlConnection &c, const QString &slip)
{
    // The department is chosen row by row. For "CT1045B", a row without a slip number must belong
    // to the department with suffix "B", any other row to department "CT". The outer join keeps
    // items missing from the exam listing, so they count as found but not charged.
    const Rows r = c.query(
        QStringLiteral(
            "SELECT a.RequestNum, a.TransDate, a.HospNum, a.RefNum, a.SlipNum, a.ItemID, b.isEmailCharge "
            "FROM RADIOLOGY.tbRadiologyRequests a LEFT OUTER JOIN RADIOLOGY.tbBillExamListing b "
            "ON a.RevenueID = b.RevenueID AND a.ItemID = b.ItemID "
            "WHERE (a.RefNum = ? OR a.SlipNum = ?) AND a.RevenueID = (CASE WHEN COALESCE(a.SlipNum, '') = '' "
            "THEN (SELECT RevenueID FROM RADIOLOGY.tbRadiologyRevenues WHERE RefNumSuffix = ?) ELSE ? END)"),
        { slip, slip, slip.right(1), slip.left(2) });
    if (r.isEmpty())
        return std::nullopt;
    int charged = 0;
    // Each comparison adds 1 or 0: marks "1", "0", "1" give 2.
    for (int i = 0; i < r.count(); ++i)
        charged += r.text(i, u"isEmailCharge") == QLatin1String("1");
    return charged;
}

bool HasEmailCharge(const QList<ChargeLine> &lines, int departmentColumn, int codeColumn)
{
    if (!G().gEmailResults)
        return false;
    for (const ChargeLine &l : lines) {
        const QString department = l.cell(departmentColumn), code = l.cell(codeColumn);
        if (!department.isEmpty() && !code.isEmpty() && StoredProcs::IsEmailCharge(department, code))
            return true;
    }
    return false;
}

void SaveEmailAddresses(const SqlConnection &c, const QString &hospNum, const QString &number,
    const std::array<QString, 3> &addresses)
{
    // Clearing first means that three empty boxes leave no address at all. Call this inside a
    // transaction, as the request save does, or a failure further on loses the old addresses. The
    // box index is stored too: with the middle box empty, 0 and 2 are written.
    c.execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbDAVPatientEmailAddresses WHERE HospNum = ?"), { hospNum });
    for (int i = 0; i < 3; ++i) {
        if (!addresses.at(size_t(i)).isEmpty())
            c.callProc(QStringLiteral("radiology..spRadio_SaveEmailAddresses"),
                { hospNum, number, addresses.at(size_t(i)), QString::number(i) });
    }
}

QStringList StoredEmailAddresses(const SqlConnection &c, const QString &hospNum)
{
    const Rows found = c.query(
        QStringLiteral(
            "SELECT EmailAddress FROM RADIOLOGY.tbDAVPatientEmailAddresses WHERE HospNum = ? LIMIT 3"),
        { hospNum });
    // Positions are not read back, so addresses saved from boxes 0 and 2 return as entries 0 and
    // 1.
    QStringList addresses;
    for (int i = 0; i < found.count(); ++i)
        addresses << found.text(i, u"EmailAddress");
    return addresses;
}

} // namespace OutPatientVisit
