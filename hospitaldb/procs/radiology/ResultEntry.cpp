#include "Procedures.h"

#include "LookupQueries.h"
#include "RadError.h"
#include "Sections.h"
#include "Shared.h"
#include "SqlConnection.h"

#include <QDateTime>
#include <QHash>

// The result of a request as result entry loads and saves it: the request and its result, the
// first save, every later save, the version kept of a verified result edited again, and when the
// examination was done. The whole result lives in RADIOLOGY.tbRadiologyResults; the section's
// result table keeps its own columns of it in step, and its history table the versions.
namespace HospitalDb::Procs {
namespace {

using Department = SectionTables;

// The department of a group number (the first when several share it).
Department departmentOfGroup(const SqlConnection &c, const QString &gtype)
{
    const Rows rows
        = c.query(QStringLiteral("SELECT RevenueID, RequestTableName, resultTableName, HistoryTableName "
                                 "FROM RADIOLOGY.tbRadiologyRevenues WHERE Gtype = ? "
                                 "ORDER BY RevenueID LIMIT 1"),
            { key(gtype).trimmed() });
    if (rows.isEmpty())
        throw DbError(QStringLiteral("No department has the group number '%1'.").arg(gtype.trimmed()));
    return { rows.text(0, u"RevenueID"), checkedSectionTable(rows.text(0, u"RequestTableName")),
        checkedSectionTable(rows.text(0, u"resultTableName")),
        checkedSectionTable(rows.text(0, u"HistoryTableName")) };
}

qlonglong requestNumber(const QString &text)
{
    bool ok = false;
    const qlonglong n = key(text).trimmed().toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is no request number.").arg(text.trimmed()));
    return n;
}

// A date or date and time as the callers send it (month/day/year, 24-hour or 12-hour time) as
// the ISO text the tables keep; null when empty or no date.
QVariant isoDateTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : { "MM/dd/yyyy HH:mm:ss", "MM/dd/yyyy H:mm:ss", "MM/dd/yyyy hh:mm AP",
             "MM/dd/yyyy h:mm AP", "MM/dd/yyyy hh:mm:ss AP", "MM/dd/yyyy HH:mm", "yyyy-MM-dd HH:mm:ss" }) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    const QString date = isoDate(t);
    if (!date.isEmpty())
        return date + QStringLiteral(" 00:00:00");
    return QVariant();
}

QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The request rows (shared and section) take the result's state, its technologist and who
// saved it last.
void markRequest(const SqlConnection &c, const Department &d, qlonglong request, const QVariant &resultDate,
    const QString &verifier, const QString &actingUser, const QString &radTech, const QString &now)
{
    const QString status = verifier.isEmpty() ? QStringLiteral("Y") : QStringLiteral("V");
    const QVariant verifyDate = verifier.isEmpty() ? QVariant() : QVariant(now);
    const QVariantList values { status, resultDate, verifyDate, orNull(verifier), actingUser,
        orNull(radTech) };
    const QString set
        = QStringLiteral("Status = ?, ResultDate = ?, VerifyDate = ?, verifiedby = ?, editedby = ?, "
                         "transcribedby = ?");
    const int shared = c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET %1 WHERE RequestNum = ? AND RevenueID = ?")
            .arg(set),
        values + QVariantList { request, d.revenueId });
    if (shared == 0)
        throw DbError(QStringLiteral("Request %1 was not found in the department.").arg(request));
    c.execute(QStringLiteral("UPDATE %1 SET %2 WHERE RequestNum = ?").arg(d.requestTable, set),
        values + QVariantList { request });
}

// First save of a request's result: 33 values.
Rows saveResult(const SqlConnection &c, const QStringList &a)
{
    const Department d = departmentOfGroup(c, a.at(0));
    const qlonglong request = requestNumber(a.at(3));
    if (!c.query(QStringLiteral("SELECT RequestNum FROM RADIOLOGY.tbRadiologyResults "
                                "WHERE RequestNum = ? AND RevenueID = ?"),
              { request, d.revenueId })
             .isEmpty())
        throw DbError(QStringLiteral("A result has already been saved for request %1.").arg(request));

    const QString now = serverNowText(c);
    const QString verifier = a.at(24).trimmed();
    const QVariant resultDate = isoDateTime(a.at(6));
    c.execute(QStringLiteral(
                  "INSERT INTO RADIOLOGY.tbRadiologyResults (RequestNum, RevenueID, EditCount, "
                  "InterpretationCode, Interpretation, RadCode, RadCode2, HospNum, IdNum, ItemID, "
                  "Examination, TransDate, ResultDate, ExamDate, DoctorID, RadCode3, RadCode4, RadTechID, "
                  "RoomID, FileNum, ControlNum, TranscribedByID, EditedBy, VerifyByID, VerifyDate, "
                  "SavedDate, Remarks, Measurements) "
                  "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?)"),
        { request, d.revenueId, a.at(28), a.at(9), a.at(8).trimmed(), a.at(21).trimmed(), a.at(1).trimmed(),
            a.at(2).trimmed(), a.at(4).trimmed(), a.at(20), isoDateTime(a.at(5)), resultDate,
            isoDateTime(a.at(23)), a.at(7).trimmed(), a.at(26).trimmed(), a.at(27).trimmed(),
            a.at(31).trimmed(), a.at(10), a.at(17), a.at(18), a.at(31).trimmed(), a.at(11), orNull(verifier),
            verifier.isEmpty() ? QVariant() : QVariant(now), now, a.at(22), a.at(30) });
    c.execute(
        QStringLiteral(
            "INSERT INTO %1 (RequestNum, RevenueID, EditCount, InterpretationCode, Interpretation, "
            "RadCode, RadCode2, VerifyByID, HospNum, isReleased) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, '')")
            .arg(d.resultTable),
        { request, d.revenueId, a.at(28), a.at(9), a.at(8).trimmed(), a.at(21).trimmed(), orNull(verifier),
            a.at(1).trimmed() });
    markRequest(c, d, request, resultDate, verifier, a.at(11), a.at(31).trimmed(), now);
    return {};
}

// Every later save of a result, draft or verification: 18 values.
Rows saveRetrieve(const SqlConnection &c, const QStringList &a)
{
    const Department d = departmentOfGroup(c, a.at(0));
    const qlonglong request = requestNumber(a.at(1));
    const Rows stored
        = c.query(QStringLiteral("SELECT VerifyByID, VerifyDate, ResultDate FROM "
                                 "RADIOLOGY.tbRadiologyResults WHERE RequestNum = ? AND RevenueID = ?"),
            { request, d.revenueId });
    if (stored.isEmpty())
        throw DbError(QStringLiteral("Request %1 has no result to save again.").arg(request));
    const QString verifier = a.at(10).trimmed();
    // A draft saved over a verified result would take its verifier away.
    if (verifier.isEmpty() && !stored.text(0, u"VerifyByID").trimmed().isEmpty())
        throw DbError(
            QStringLiteral("The result of request %1 has been verified; it cannot be saved as a draft.")
                .arg(request));

    const QString now = serverNowText(c);
    // The result date comes as a date: a result saved again on its own day keeps its time.
    QVariant resultDate = isoDateTime(a.at(7));
    const QString storedDate = stored.text(0, u"ResultDate");
    if (resultDate.isValid() && storedDate.left(10) == resultDate.toString().left(10))
        resultDate = storedDate;
    c.execute(QStringLiteral(
                  "UPDATE RADIOLOGY.tbRadiologyResults SET RadCode = ?, DoctorID = ?, Interpretation = ?, "
                  "Remarks = ?, RadCode2 = ?, ResultDate = ?, ExamDate = ?, EditedBy = ?, VerifyByID = ?, "
                  "VerifyDate = ?, RadCode3 = ?, RadCode4 = ?, PreInterpretation = ?, "
                  "InterpretationCode = ?, RadTechID = ?, TranscribedByID = ?, SavedDate = ? "
                  "WHERE RequestNum = ? AND RevenueID = ?"),
        { a.at(2).trimmed(), a.at(3).trimmed(), a.at(4), a.at(5), a.at(6).trimmed(), resultDate,
            isoDateTime(a.at(8)), a.at(9), orNull(verifier), verifier.isEmpty() ? QVariant() : QVariant(now),
            a.at(12).trimmed(), a.at(13).trimmed(), a.at(14), a.at(15), a.at(16).trimmed(),
            a.at(16).trimmed(), now, request, d.revenueId });
    c.execute(QStringLiteral("UPDATE %1 SET Interpretation = ?, RadCode = ?, RadCode2 = ?, VerifyByID = ?, "
                             "InterpretationCode = ? WHERE RequestNum = ?")
                  .arg(d.resultTable),
        { a.at(4), a.at(2).trimmed(), a.at(6).trimmed(), orNull(verifier), a.at(15), request });
    markRequest(c, d, request, resultDate, verifier, a.at(9), a.at(16).trimmed(), now);
    return {};
}

// The version of a verified result edited again: the text before the save, with the reason
// for the edit, sent before the save that replaces it. The version keeps when its text was
// verified, where the verification wrote it; a draft's text is verified by this very save.
// 17 values.
Rows saveVersion(const SqlConnection &c, const QStringList &a)
{
    const Department d = departmentOfGroup(c, a.at(0));
    const qlonglong request = requestNumber(a.at(1));
    const QString now = serverNowText(c);
    const QVariant verified = c.scalar(
        QStringLiteral(
            "SELECT VerifyDate FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ? AND RevenueID = ?"),
        { request, d.revenueId });
    const qlonglong version
        = c.scalar(QStringLiteral("SELECT COALESCE(MAX(Version), 0) + 1 FROM %1 WHERE RequestNum = ?")
                       .arg(d.historyTable),
               { request })
              .toLongLong();
    c.execute(QStringLiteral(
                  "INSERT INTO %1 (RequestNum, Version, RevenueID, VerifyDate, VerifybyID, Interpretation, "
                  "RadCode, RadCode2, DoctorID, ResultDate, ExamDate, Reason, ReasonCategory, "
                  "OtherCategory, EditedBy, SavedDate, ResultCode, Verifier1, Verifier2) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(d.historyTable),
        { request, version, d.revenueId, verified.toString().isEmpty() ? QVariant(now) : verified,
            orNull(a.at(10).trimmed()), a.at(4), a.at(2).trimmed(), a.at(6).trimmed(), a.at(3).trimmed(),
            isoDateTime(a.at(7)), isoDateTime(a.at(8)), a.at(5), a.at(15), a.at(16), a.at(9), now, a.at(12),
            a.at(13), a.at(14) });
    return {};
}

// When the examination was reported (4) and when it began (5).
Rows saveDateAndTimeOfProcedure(const SqlConnection &c, const QStringList &a)
{
    const qlonglong request = requestNumber(a.at(0));
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioDateofProcedureDone (RequestNum, deptid, HospNum, "
                       "DateandTime, StartDate) VALUES (?, ?, ?, ?, ?) ON CONFLICT (RequestNum, deptid) "
                       "DO UPDATE SET HospNum = excluded.HospNum, DateandTime = excluded.DateandTime, "
                       "StartDate = excluded.StartDate"),
        { request, key(a.at(1)).trimmed(), a.at(2).trimmed(), isoDateTime(a.at(3)), isoDateTime(a.at(4)) });
    return {};
}

// First, middle and last name; a missing middle name is left out with its blank.
const char *const ResultDoctorNameSql
    = "TRIM(COALESCE(%1.FirstName, '') || ' ' || COALESCE(NULLIF(%1.MiddleName, '') || ' ', '') "
      "|| COALESCE(%1.LastName, ''))";

QString doctorName(const char *alias)
{
    return QString::fromLatin1(ResultDoctorNameSql).arg(QLatin1String(alias));
}

// What the clerk typed with the request comes before the visit's own texts: the brief history
// stands for the surgical history, the request's diagnosis for the admitting diagnosis.
const QLatin1String RequestSurgicalSql("COALESCE(NULLIF(TRIM(q.BriefHistory), ''), h.SurgicalReason)");
const QLatin1String RequestDiagnosisSql("COALESCE(NULLIF(TRIM(q.Diagnosis), ''), h.AdmDiagnosis)");

// The request with its requesting doctor (an outside physician, code "0", by the name the
// request carries), the patient's civil status (a walk-in's from the walk-in record), the films
// used and the department's highest ten-digit result control number, from which the next one is
// proposed.
Rows loadRequest(const SqlConnection &c, const QStringList &a)
{
    const Department d = departmentOfGroup(c, a.at(0));
    return c.query(
        QStringLiteral(
            "SELECT q.ItemID AS Code, q.LastName, q.FirstName, q.MiddleName, q.HospNum, q.IdNum, "
            "q.RoomID, q.RequestNum AS Requestnum, q.TransDate, q.RefNum, q.Sex, q.BirthDate, "
            "q.Description, q.RequestDoctorCode AS DoctorID, "
            "CASE WHEN TRIM(q.RequestDoctorCode) = '0' THEN q.RequestDoctorName ELSE %1 END AS DoctorName, "
            "d.FirstName AS DrFirstName, d.MiddleName AS DrMiddleName, d.LastName AS DrLastName, q.Status, "
            "q.isResultOngoing, q.transcribedby AS TranscribedBy, q.Reason AS ImagingReason, "
            "%3 AS SurgicalReason, COALESCE(m.CivilStatus, w.CivilStatusId) AS CivilStatus, "
            "f.Film1, f.Film2, f.Film3, f.Film4, f.Film5, f.Film6, f.Film7, f.Film8, "
            "(%2) AS ControlNum, m.HouseStreet, m.Barangay, m.Town, m.Province, "
            // The visit's bill: its billing date (1900-01-01 while not billed) and whether the
            // account still takes late charges (null when the visit does not say).
            "COALESCE(NULLIF(COALESCE(pa.BillingDate, po.BillingDate), ''), '1900-01-01') AS BillingDate, "
            "COALESCE(pa.Latecharges, po.Latecharges) AS OpenLateCharge "
            "FROM RADIOLOGY.tbRadiologyRequests q "
            "LEFT JOIN PATIENT_DATA.tbPatient pa ON pa.IDNum = q.IdNum "
            "LEFT JOIN PATIENT_DATA.tbOutPatient po ON po.IDNum = q.IdNum "
            "LEFT JOIN BUILD_FILE.tbCoDoctor d ON d.DoctorID = q.RequestDoctorCode "
            "LEFT JOIN RADIOLOGY.tbRadioBriefHistory h ON h.IDNum = q.IdNum "
            "LEFT JOIN PATIENT_DATA.tbMaster m ON m.HospNum = q.HospNum "
            "LEFT JOIN PATIENT_DATA.tbCashPatient w ON w.HospNum = q.HospNum "
            "LEFT JOIN RADIOLOGY.tbRadioRequestFilms f ON f.RevenueID = q.RevenueID "
            "AND f.RequestNum = q.RequestNum "
            "WHERE q.RequestNum = ? AND (q.RevenueID = ? OR TRIM(q.GType) = ?)")
            .arg(doctorName("d"), highestControlNumberSql(QStringLiteral("q.RevenueID")), RequestSurgicalSql),
        { requestNumber(a.at(1)), d.revenueId, key(a.at(0)).trimmed() });
}

// The saved result of a request with the names of its doctors; the radiologist is named as the
// doctor-name function names him, as result entry names the radiologist of a new result.
Rows inquiryResult(const SqlConnection &c, const QStringList &a)
{
    const Department d = departmentOfGroup(c, a.at(0));
    const Rows rows = c.query(
        QStringLiteral(
            "SELECT r.ControlNum, r.Examination, r.ResultDate, r.DoctorID, %1 AS Doctor, "
            "CASE WHEN TRIM(r.DoctorID) = '0' THEN q.RequestDoctorName ELSE %1 END AS DoctorName, "
            "r.RadCode AS RadiologistID, '' AS Radiologist, r.FileNum, r.RoomID, r.ExamDate, r.TransDate, "
            "r.TranscribedByID, r.VerifyByID, r.InterpretationCode AS Resultcode, "
            "r.RadCode2 AS CoRadiologistID, r.RadCode3 AS CoRadiologistID3, "
            "r.RadCode4 AS CoRadiologistID4, r.RadTechID, r.EditCount, r.ItemID AS ExamID, "
            "'' AS Equipment, q.Reason AS ImagingReason, %2 AS SurgicalReason "
            "FROM RADIOLOGY.tbRadiologyResults r "
            "LEFT JOIN BUILD_FILE.tbCoDoctor p ON p.DoctorID = r.DoctorID "
            "LEFT JOIN RADIOLOGY.tbRadiologyRequests q ON q.RequestNum = r.RequestNum "
            "AND q.RevenueID = r.RevenueID "
            "LEFT JOIN RADIOLOGY.tbRadioBriefHistory h ON h.IDNum = q.IdNum "
            "WHERE r.RequestNum = ? AND r.RevenueID = ?")
            .arg(doctorName("p"), RequestSurgicalSql),
        { requestNumber(a.at(1)), d.revenueId });
    if (rows.isEmpty())
        return rows;
    QVariantList row = rows.data().at(0);
    row[rows.columnIndex(u"Radiologist")] = doctorsName(c, rows.first(u"RadiologistID").trimmed());
    // The equipment of the result's interpretation code, from the section's interpretation table.
    const QString code = rows.first(u"Resultcode");
    for (const Section &s : sections()) {
        if (code.isEmpty() || s.revenueId.compare(d.revenueId, Qt::CaseInsensitive) != 0)
            continue;
        row[rows.columnIndex(u"Equipment")]
            = c.scalar(QStringLiteral("SELECT equipment FROM RADIOLOGY.%1 WHERE code = ?")
                           .arg(s.interpretationTable),
                   { code })
                  .toString();
        break;
    }
    Rows named(rows.columns());
    named.append(row);
    return named;
}

// The stored text of a request's result (group number, request number, hospital number).
Rows inquiryInterpret(const SqlConnection &c, const QStringList &a)
{
    const Department d = departmentOfGroup(c, a.at(0));
    return c.query(QStringLiteral("SELECT Interpretation FROM RADIOLOGY.tbRadiologyResults "
                                  "WHERE RequestNum = ? AND RevenueID = ? AND (? = '' OR HospNum = ?)"),
        { requestNumber(a.at(1)), d.revenueId, key(a.at(2)).trimmed(), key(a.at(2)).trimmed() });
}

// The clinical history of a request (request number, department): the visit's chief complaint,
// the request's reason and brief history, and the diagnosis and surgical history the request
// carries, else the visit's.
Rows printDiagnosis(const SqlConnection &c, const QStringList &a)
{
    return c.query(
        QStringLiteral("SELECT h.ChiefComplaint, %1 AS Diagnosis, '' AS Finding, q.BriefHistory, "
                       "q.Reason AS ImagingReason, %2 AS SurgicalReason FROM RADIOLOGY.tbRadiologyRequests q "
                       "LEFT JOIN RADIOLOGY.tbRadioBriefHistory h ON h.IDNum = q.IdNum "
                       "WHERE q.RequestNum = ? AND q.RevenueID = ?")
            .arg(RequestDiagnosisSql, RequestSurgicalSql),
        { requestNumber(a.at(0)), key(a.at(1)).trimmed() });
}

// Stages a result for the plain result form: 28 values, the row of the acting user (18) and
// the admission number (8) replaced.
Rows resultPrint(const SqlConnection &c, const QStringList &a)
{
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioResult WHERE UserID = ? AND AdmNum = ?"),
        { a.at(17), a.at(7) });
    c.execute(
        QStringLiteral(
            "INSERT INTO RADIOLOGY.tbRadioResult (PatientName, HospNum, RequestingPhysician, "
            "Examination, CivilStatus, Age, Sex, AdmNum, RequestNum, RoomNo, ExamDate, Interpretation, "
            "Radiologist, Address, TelNum, FileNum, ControlNum, UserID, Resident, RemarksLabel, "
            "Remarks, Verifier, CoRadiologist3, CoRadiologist4, RevenueID, TransDate, Equipment, "
            "Flags, StagedDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?)"),
        { a.at(0), a.at(1), a.at(2), a.at(3), a.at(4), a.at(5), a.at(6), a.at(7), a.at(8), a.at(9),
            isoDateTime(a.at(10)), a.at(11), a.at(12), a.at(13), a.at(14), a.at(15), a.at(16), a.at(17),
            a.at(18), a.at(19), a.at(20), a.at(21), a.at(22), a.at(23), a.at(24), a.at(25), a.at(26),
            a.at(27), serverNowText(c) });
    return {};
}

// The file number a result records (hospital number, file number, group number, request).
Rows updateFileNumber(const SqlConnection &c, const QStringList &a)
{
    const Department d = departmentOfGroup(c, a.at(2));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyResults SET FileNum = ? "
                             "WHERE RequestNum = ? AND RevenueID = ? AND HospNum = ?"),
        { a.at(1).trimmed(), requestNumber(a.at(3)), d.revenueId, a.at(0).trimmed() });
    return {};
}

// The patient's file number of a section (section code, file number, hospital number, names):
// a column of the patient's master record; "XM" files under the X-ray number.
Rows fileNumUpdate(const SqlConnection &c, const QStringList &a)
{
    const QString column = fileNumberColumn(key(a.at(0)));
    if (column.isEmpty())
        throw DbError(QStringLiteral("The section '%1' keeps no file numbers.").arg(a.at(0).trimmed()));
    c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET %1 = ? WHERE HospNum = ?").arg(column),
        { a.at(1).trimmed(), a.at(2).trimmed() });
    return {};
}

} // namespace

PROCEDURE_GROUP(radiology, ResultEntry)
{
    add(QStringLiteral("RADIOLOGY..spRadio_SaveResult"), 33, saveResult);
    add(QStringLiteral("RADIOLOGY..spRadio_SaveRetrieve"), 18, saveRetrieve);
    add(QStringLiteral("RADIOLOGY..spRadio_SaveVersion"), 17, saveVersion);
    add(QStringLiteral("Radiology..sp_saveDateandtimeofProcedure"), 5, saveDateAndTimeOfProcedure,
        ProcRegistry::Access::SingleStatement);
    add(QStringLiteral("RADIOLOGY..spRadio_LoadRequest"), 2, loadRequest, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_InquiryResult"), 2, inquiryResult, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_InquiryInterpret"), 3, inquiryInterpret,
        ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..Rad_print_Diagnosis"), 2, printDiagnosis, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_ResultPrint"), 28, resultPrint);
    add(QStringLiteral("Radiology..spRadio_UpdateFileNumber"), 4, updateFileNumber);
    add(QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate"), 6, fileNumUpdate);
}

} // namespace HospitalDb::Procs
