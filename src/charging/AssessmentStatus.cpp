#include "AssessmentStatus.h"

#include "SqlConnection.h"
#include "Vb.h"

namespace AssessmentStatus {

Rows list(const SqlConnection &c, const QString &revenueId, const QString &filter, bool byHospNum,
    bool showPrevious)
{
    const Query q = listQuery(
        revenueId, filter, byHospNum, showPrevious, showPrevious ? QDate() : c.serverNow().date());
    return c.query(q.sql, q.binds);
}

Query listQuery(
    const QString &revenueId, const QString &filter, bool byHospNum, bool showPrevious, const QDate &today)
{
    QString sql = QStringLiteral(
        "SELECT a.AssessID AS \"TransNum\", a.Name AS \"Patient Name\", a.ItemID AS \"Code\", "
        "COALESCE(CASE WHEN a.RevenueID IN ('MD', 'RS', 'RD', 'SN') "
        "THEN 'DR. ' || SUBSTR(d.FirstName, 1, 1) || '. ' || d.LastName "
        "ELSE COALESCE(e.Description, i.ItemName) END, a.RevenueID) AS \"Description\", "
        "a.refnum AS \"Assess #\", a.Amount AS \"Amount\", "
        "CASE COALESCE(a.RecordStatus, '') WHEN '' THEN a.TransDate WHEN '1' THEN a.ORNumber "
        "WHEN 'R' THEN 'REVOKED' WHEN 'C' THEN 'CANCELLED' WHEN 'X' THEN 'EXPIRED' END AS \"Status\", "
        "a.RevenueID AS \"RevenueID\", a.TransDate AS \"Trans. Date\", a.IDNum AS \"IDNum\", "
        "a.ORNumber AS \"ORNumber\", COALESCE(a.RecordStatus, '') AS \"RecordStatus\" "
        "FROM BILLING.tbCashAssessment a "
        "LEFT OUTER JOIN RADIOLOGY.tbBillExamListing e ON a.ItemID = e.ItemID AND a.RevenueID = e.RevenueID "
        "LEFT OUTER JOIN BUILD_FILE.tbCoDoctor d ON a.ItemID = d.DoctorID "
        "LEFT OUTER JOIN INVENTORY.tbInvMaster i ON a.ItemID = i.ItemID "
        "WHERE (a.RevenueID = ? OR a.DepartmentID = ?)");
    QVariantList binds { revenueId, revenueId };
    if (byHospNum && !filter.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND a.HospNum = ?");
        binds << filter.trimmed();
    } else if (!byHospNum) {
        sql += QStringLiteral(" AND a.Name LIKE ?");
        binds << QString(filter).remove(QLatin1Char('\'')) + QLatin1Char('%');
    }
    if (!showPrevious) {
        sql += QStringLiteral(" AND a.TransDate >= ? AND a.TransDate < ?");
        binds << Vb::FormatIso(QDateTime(today, QTime(0, 0)))
              << Vb::FormatIso(QDateTime(today.addDays(1), QTime(0, 0)));
    }
    sql += QStringLiteral(" ORDER BY a.Name, a.TransDate, a.AssessID");
    return { sql, binds };
}

Colours coloursOf(const QString &status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("REVOKED"))
        return { QColor(255, 0, 0), {} };
    if (s == QLatin1String("X"))
        return { QColor(0, 0, 255), {} };
    if (s == QLatin1String("Y"))
        return { QColor(0, 64, 0), QColor(192, 255, 192) };
    if (s == QLatin1String("V"))
        return { QColor(255, 0, 255), QColor(255, 255, 192) };
    return {};
}

bool canRevoke(const SqlConnection &c, const QString &number)
{
    // Every line counts: one paid, revoked, cancelled or expired line closes the assessment.
    const Rows lines
        = c.query(QStringLiteral("SELECT COALESCE(ORNumber, '') AS ORNumber, COALESCE(RecordStatus, '') "
                                 "AS RecordStatus FROM BILLING.tbCashAssessment WHERE refnum = ?"),
            { number });
    if (lines.isEmpty())
        return false;
    for (int i = 0; i < lines.count(); ++i)
        if (!lines.text(i, u"ORNumber").trimmed().isEmpty()
            || !lines.text(i, u"RecordStatus").trimmed().isEmpty())
            return false;
    return true;
}

void revoke(const SqlConnection &c, const QString &transNum, const QString &number, const QString &revenueId)
{
    c.callProc(QStringLiteral("RADIOLOGY..spAssess_Revoke"), { transNum, number, revenueId });
}

Patient patientOf(const SqlConnection &c, const QString &number)
{
    const Rows first
        = c.query(QStringLiteral("SELECT COALESCE(HospNum, '') AS HospNum, COALESCE(DoctorName, '') "
                                 "AS DoctorName FROM BILLING.tbCashAssessment WHERE refnum = ? "
                                 "ORDER BY AssessID LIMIT 1"),
            { number.trimmed() });
    if (first.isEmpty())
        return {};
    return { first.text(0, u"HospNum"), first.text(0, u"DoctorName") };
}

} // namespace AssessmentStatus
