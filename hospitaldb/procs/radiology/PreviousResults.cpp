#include "Procedures.h"

#include "SqlConnection.h"

// A patient's earlier results in a department.
namespace HospitalDb::Procs {
namespace {

// The patient's requests in the department that have a result, the latest first. The viewer
// shows the date, exam, radiologist, requesting physician, reference number, status and release
// mark, and reads the stored result text (RTF) from the fourteenth column. Result entry reads
// the request's number from the eighteenth column and the reader's doctor code from the
// twentieth. With a fourth argument, only that request's result (any department when the first
// argument is empty).
Rows listPreviousResults(const SqlConnection &c, const QStringList &args)
{
    const bool onlyRequest = !key(args.at(3)).trimmed().isEmpty();
    bool numeric = false;
    const qlonglong request = key(args.at(3)).trimmed().toLongLong(&numeric);
    if (onlyRequest && !numeric)
        return Rows();
    const char *const doctor
        = "COALESCE(NULLIF(TRIM(COALESCE(%1.FirstName, '') || ' ' || COALESCE(%1.LastName, '')), ''), "
          "%2)";
    return c.query(
        QStringLiteral(
            "SELECT COALESCE(NULLIF(q.ResultDate, ''), q.TransDate) AS ResultDate, q.Description AS "
            "Examination, "
            "%1 AS Radiologist, %2 AS RequestedBy, q.RefNum, q.RequestNum, q.ItemID, q.RevenueID, "
            "q.HospNum, CASE WHEN q.Status = 'V' THEN 'VERIFIED' ELSE 'DRAFT' END "
            "AS Status, q.IdNum, r.RadCode, q.RequestDoctorCode, r.Interpretation, q.VerifyDate, "
            "q.verifiedby, COALESCE(q.isReleased, '') AS Released, q.RequestNum AS ResultKey, r.EditCount, "
            "r.RadCode AS ReaderCode "
            "FROM RADIOLOGY.tbRadiologyRequests q JOIN RADIOLOGY.tbRadiologyResults r "
            "ON r.RequestNum = q.RequestNum AND r.RevenueID = q.RevenueID "
            "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.RadCode "
            "LEFT JOIN BUILD_FILE.tbCoDoctor p ON p.DoctorID = q.RequestDoctorCode "
            "WHERE q.HospNum = ? AND (q.RevenueID = ? OR CAST(? AS TEXT) = '') "
            "AND (q.RequestNum = ? OR CAST(? AS INTEGER) = 0) "
            "ORDER BY q.TransDate DESC, q.RequestNum DESC")
            .arg(QString::fromLatin1(doctor).arg(
                     QStringLiteral("d"), QStringLiteral("COALESCE(r.RadCode, '')")),
                QString::fromLatin1(doctor).arg(
                    QStringLiteral("p"), QStringLiteral("COALESCE(q.RequestDoctorCode, '')"))),
        { key(args.at(1)).trimmed(), key(args.at(0)), onlyRequest ? key(args.at(0)) : QStringLiteral("-"),
            request, onlyRequest ? 1 : 0 });
}

} // namespace

PROCEDURE_GROUP(radiology, PreviousResults)
{
    add(QStringLiteral("Radiology..spRadio_ListPreviousResults"), 4, listPreviousResults,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
