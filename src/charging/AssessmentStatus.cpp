#include "AssessmentStatus.h"

#include "SqlConnection.h"
#include "SqlText.h"
#include "Vb.h"

namespace AssessmentStatus {

namespace {

QString upperAscii(QString text)
{
    for (QChar &ch : text)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 32);
    return text;
}

QString lowerAscii(QString text)
{
    for (QChar &ch : text)
        if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z'))
            ch = QChar(ch.unicode() + 32);
    return text;
}

// Ranges of names that together hold every name the pattern `start%` matches, whatever the case
// of its letters (the embedded engine matches letters in either case): one range for each case
// of the first letter, from the start in capitals to past it in small letters. Empty when the
// pattern has no plain start (a wildcard or an escape ends it).
QList<std::pair<QString, QString>> nameRanges(const QString &pattern)
{
    qsizetype plain = 0;
    while (plain < pattern.size() && pattern.at(plain) != QLatin1Char('%')
        && pattern.at(plain) != QLatin1Char('_') && pattern.at(plain) != QLatin1Char('\\'))
        ++plain;
    const QString start = pattern.left(plain);
    if (start.isEmpty())
        return {};
    const QString rest = start.mid(1);
    QStringList firsts { upperAscii(start.left(1)) };
    if (lowerAscii(start.left(1)) != firsts.first())
        firsts << lowerAscii(start.left(1));
    QList<std::pair<QString, QString>> ranges;
    for (const QString &first : firsts) {
        QString to = first + lowerAscii(rest);
        to.back() = QChar(to.back().unicode() + 1);
        ranges.append({ first + upperAscii(rest), to });
    }
    return ranges;
}

} // namespace

Rows list(const SqlConnection &c, const QString &revenueId, const QString &filter, bool byHospNum,
    bool showPrevious, const std::optional<Batch> &batch)
{
    const Query q = listQuery(
        revenueId, filter, byHospNum, showPrevious, showPrevious ? QDate() : c.serverNow().date(), batch);
    return c.query(q.sql, q.binds);
}

Query listQuery(const QString &revenueId, const QString &filter, bool byHospNum, bool showPrevious,
    const QDate &today, const std::optional<Batch> &batch)
{
    const QString select = QStringLiteral(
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
    QString where;
    QVariantList binds { revenueId, revenueId };
    QString pattern;
    if (byHospNum && !filter.trimmed().isEmpty()) {
        where += QStringLiteral(" AND a.HospNum = ?");
        binds << filter.trimmed();
    } else if (!byHospNum) {
        pattern = SqlText::likeLiteral(QString(filter).remove(QLatin1Char('\''))) + QLatin1Char('%');
        where += QStringLiteral(" AND a.Name LIKE ?");
        binds << pattern;
    }
    if (!showPrevious) {
        where += QStringLiteral(" AND a.TransDate >= ? AND a.TransDate < ?");
        binds << Vb::FormatIso(QDateTime(today, QTime(0, 0)))
              << Vb::FormatIso(QDateTime(today.addDays(1), QTime(0, 0)));
    }
    // Today's lines are found by their date and a patient's by their number: the name in the
    // order is an expression, so the index over the names is not walked for the order instead.
    const QString order = QStringLiteral(" ORDER BY a.Name || '', a.TransDate, a.AssessID");
    const QList<std::pair<QString, QString>> ranges
        = showPrevious ? nameRanges(pattern) : QList<std::pair<QString, QString>>();
    if (!batch)
        return { select + where + order, binds };
    if (ranges.isEmpty())
        return { select + where + order + QStringLiteral(" LIMIT ? OFFSET ?"),
            binds + QVariantList { batch->size, batch->offset } };
    // Each range is read in the list's order (the index over name, date and line) and keeps only
    // the lines up to the batch's end; the batch is then taken from them all.
    QStringList branches;
    QVariantList branchBinds;
    for (const auto &[from, to] : ranges) {
        branches << QStringLiteral("SELECT * FROM (%1%2 AND a.Name >= ? AND a.Name < ? ORDER BY a.Name, "
                                   "a.TransDate, a.AssessID LIMIT ?) b%3")
                        .arg(select, where)
                        .arg(branches.size());
        branchBinds << binds << from << to << batch->size + batch->offset;
    }
    return { QStringLiteral("SELECT * FROM (%1) found ORDER BY \"Patient Name\", \"Trans. Date\", "
                            "\"TransNum\" LIMIT ? OFFSET ?")
                 .arg(branches.join(QStringLiteral(" UNION ALL "))),
        branchBinds + QVariantList { batch->size, batch->offset } };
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
