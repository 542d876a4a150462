#include "Procedures.h"

#include "SqlConnection.h"

// A patient's earlier results in a department.
namespace HospitalDb::Procs {
namespace {

// The patient's requests in the department that have a result, the latest first. The viewer
// shows the date, exam, radiologist, requesting physician, reference number, status and release
// mark, and reads the stored result text (RTF) from the fourteenth column.
Rows listPreviousResults(const SqlConnection &c, const QStringList &args)
{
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
            "q.verifiedby, COALESCE(q.isReleased, '') AS Released, r.EditCount "
            "FROM RADIOLOGY.tbRadiologyRequests q JOIN RADIOLOGY.tbRadiologyResults r "
            "ON r.RequestNum = q.RequestNum AND r.RevenueID = q.RevenueID "
            "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = r.RadCode "
            "LEFT JOIN BUILD_FILE.tbCoDoctor p ON p.DoctorID = q.RequestDoctorCode "
            "WHERE q.HospNum = ? AND q.RevenueID = ? ORDER BY q.TransDate DESC, q.RequestNum DESC")
            .arg(QString::fromLatin1(doctor).arg(
                     QStringLiteral("d"), QStringLiteral("COALESCE(r.RadCode, '')")),
                QString::fromLatin1(doctor).arg(
                    QStringLiteral("p"), QStringLiteral("COALESCE(q.RequestDoctorCode, '')"))),
        { key(args.at(1)).trimmed(), key(args.at(0)) });
}

} // namespace

PROCEDURE_GROUP(radiology, PreviousResults)
{
    add(QStringLiteral("Radiology..spRadio_ListPreviousResults"), 2, listPreviousResults,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
