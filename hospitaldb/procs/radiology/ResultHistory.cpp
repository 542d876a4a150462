#include "Procedures.h"

#include "SqlConnection.h"

// The texts a request's result has gone through in a department.
namespace HospitalDb::Procs {
namespace {

// One branch of the history: the table's alias and what it gives for each column.
struct Branch
{
    QString version, savedOn, state, savedBy, table, reason, category, other, sequence, order;
};

QString select(const Branch &b)
{
    const QString doctor = QStringLiteral(
        "COALESCE(NULLIF(TRIM(COALESCE(d.FirstName, '') || ' ' || COALESCE(d.LastName, '')), ''), "
        "COALESCE(%1.RadCode, ''))")
                               .arg(b.table);
    return QStringLiteral(
               "SELECT %1 AS Version, %2 AS SavedOn, q.RequestNum, %3 AS State, COALESCE(%4, '') AS "
               "SavedBy, q.RevenueID, q.HospNum, %5.RadCode, %5.RadCode2, %6 AS Radiologist, "
               "%5.Interpretation, ")
               .arg(b.version, b.savedOn, b.state, b.savedBy, b.table, doctor)
        + QStringLiteral("%1 AS Reason, %2 AS ReasonCategory, %3 AS OtherCategory, q.RefNum, q.IdNum, "
                         "q.Description AS Examination, %4 AS Sequence, %5 AS VersionOrder ")
              .arg(b.reason, b.category, b.other, b.sequence, b.order);
}

// Every version kept of the request's result (the texts replaced when a verified result was
// edited), the oldest first, then the result as it stands now. The history window shows the
// version, its date, its state, who saved it, the radiologist and the exam; the eleventh column
// holds the text as stored (RTF). Arguments: department, hospital number, the word naming the
// history (it does not choose rows), request number.
Rows resultHistory(const SqlConnection &c, const QStringList &a)
{
    const QString revenueId = key(a.at(0)).trimmed();
    const QString hospNum = key(a.at(1)).trimmed();
    bool numeric = false;
    const qlonglong request = key(a.at(3)).trimmed().toLongLong(&numeric);
    const QString history
        = c.scalar(QStringLiteral("SELECT HistoryTableName FROM RADIOLOGY.tbRadiologyRevenues "
                                  "WHERE RevenueID = ?"),
               { revenueId })
              .toString();
    Rows rows({ QStringLiteral("Version"), QStringLiteral("SavedOn"), QStringLiteral("RequestNum"),
        QStringLiteral("State"), QStringLiteral("SavedBy"), QStringLiteral("RevenueID"),
        QStringLiteral("HospNum"), QStringLiteral("RadCode"), QStringLiteral("RadCode2"),
        QStringLiteral("Radiologist"), QStringLiteral("Interpretation"), QStringLiteral("Reason"),
        QStringLiteral("ReasonCategory"), QStringLiteral("OtherCategory"), QStringLiteral("RefNum"),
        QStringLiteral("IdNum"), QStringLiteral("Examination") });
    if (!numeric || !SqlConnection::isPlainIdentifier(history))
        return rows;
    const QString versions
        = select({ QStringLiteral("CAST(h.Version AS TEXT)"),
              QStringLiteral("COALESCE(h.VerifyDate, h.SavedDate)"), QStringLiteral("'VERIFIED'"),
              QStringLiteral("h.VerifybyID"), QStringLiteral("h"), QStringLiteral("h.Reason"),
              QStringLiteral("h.ReasonCategory"), QStringLiteral("h.OtherCategory"), QStringLiteral("0"),
              QStringLiteral("h.Version") })
        + QStringLiteral(
            "FROM RADIOLOGY.%1 h JOIN RADIOLOGY.tbRadiologyRequests q ON q.RequestNum = h.RequestNum "
            "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = h.RadCode "
            "WHERE h.RequestNum = ? AND q.HospNum = ? AND q.RevenueID = ?")
              .arg(history);
    const QString current
        = select({ QStringLiteral("'CURRENT'"), QStringLiteral("COALESCE(r.SavedDate, r.ResultDate)"),
              QStringLiteral("CASE WHEN COALESCE(r.VerifyByID, '') = '' THEN 'DRAFT' ELSE "
                             "'VERIFIED' END"),
              QStringLiteral("COALESCE(NULLIF(r.EditedBy, ''), r.TranscribedByID)"), QStringLiteral("r"),
              QStringLiteral("''"), QStringLiteral("''"), QStringLiteral("''"), QStringLiteral("1"),
              QStringLiteral("0") })
        + QStringLiteral(
            "FROM RADIOLOGY.tbRadiologyResults r JOIN RADIOLOGY.tbRadiologyRequests q ON q.RequestNum = "
            "r.RequestNum AND q.RevenueID = r.RevenueID LEFT JOIN BUILD_FILE.tbCoDoctor d ON "
            "d.DoctorID = r.RadCode WHERE r.RequestNum = ? AND q.HospNum = ? AND r.RevenueID = ?");
    const Rows found = c.query(versions + QStringLiteral(" UNION ALL ") + current
            + QStringLiteral(" ORDER BY Sequence, VersionOrder"),
        { request, hospNum, revenueId, request, hospNum, revenueId });
    // The ordering columns are not part of the answer.
    for (QVariantList row : found.data()) {
        row.resize(rows.columns().size());
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace

PROCEDURE_GROUP(radiology, ResultHistory)
{
    add(QStringLiteral("Radiology..spRadio_ResultHistory"), 4, resultHistory, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
