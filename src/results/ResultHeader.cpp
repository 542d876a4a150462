/*
 * Composes the texts in the header of result entry and completes its clinical history from the
 * database. Only readHistoryRecord queries; its HistoryRecord goes to completeHistory, which works
 * on a copy of the loaded boxes and needs no connection. The two are tied by the needsNurseRemarks
 * flag: completeHistory uses the remarks only when the loaded reason is blank, so the flag has to
 * be set for that case.
 */
#include "ResultHeader.h"

#include "SqlConnection.h"

namespace ResultEntry {

QString headerPatientName(const QString &lastName, const QString &firstName, const QString &middleName)
{
    return lastName + QStringLiteral(", ") + firstName + QLatin1Char(' ') + middleName;
}

QString headerAgeSex(const QString &age, bool male)
{
    return age + QStringLiteral(" / ") + (male ? QStringLiteral("M") : QStringLiteral("F"));
}

HistoryRecord readHistoryRecord(const SqlConnection &c, const QString &revenueId, const QString &admNum,
    const QString &requestNum, bool needsNurseRemarks)
{
    HistoryRecord r;
    // The join matches by item or by the referenced ward request. The CASE ranks the referenced
    // request 0, so LIMIT 1 takes it even when another matching row has a lower RequestNum.
    if (needsNurseRemarks) {
        // The nurses' file keeps a row per ward request of the department: the remarks are those
        // of the ward request the exam was charged from, else of the admission's first request
        // for the same exam.
        const Rows remarks = c.query(
            QStringLiteral("SELECT COALESCE(n.Remarks, '') AS Remarks FROM RADIOLOGY.tbRadiologyRequests q "
                           "JOIN STATION.tbNurseCommunicationFile n ON n.ItemID = q.ItemID "
                           "OR CAST(n.RequestNum AS TEXT) = TRIM(q.NurseRequestRef) "
                           "WHERE q.RequestNum = ? AND n.RevenueID = ? AND n.IDNum = ? "
                           "ORDER BY CASE WHEN CAST(n.RequestNum AS TEXT) = TRIM(q.NurseRequestRef) THEN 0 "
                           "ELSE 1 END, n.RequestNum LIMIT 1"),
            { requestNum.trimmed().toLongLong(), revenueId, admNum });
        r.nurseRemarks = remarks.first(u"Remarks");
    }
    const Rows record
        = c.callProc(QStringLiteral("RADIOLOGY..Rad_print_Diagnosis"), { requestNum, revenueId });
    r.chiefComplaint = record.first(u"ChiefComplaint");
    r.diagnosis = record.first(u"Diagnosis");
    r.finding = record.first(u"Finding");
    r.briefHistory = record.first(u"BriefHistory");
    r.imagingReason = record.first(u"ImagingReason");
    r.surgicalReason = record.first(u"SurgicalReason");
    return r;
}

ClinicalHistory completeHistory(const ClinicalHistory &loaded, const HistoryRecord &record)
{
    ClinicalHistory h = loaded;
    // A reason of blanks alone counts as missing. Without an imaging reason, remarks "Fever" and
    // complaint "Cough" give "Fever; Cough".
    if (h.reason.trimmed().isEmpty()) {
        h.reason = !record.imagingReason.isEmpty()
            ? record.imagingReason
            : record.nurseRemarks + QStringLiteral("; ") + record.chiefComplaint;
        h.surgical = !h.surgical.isEmpty() ? record.surgicalReason : QStringLiteral("No Surgical History.");
    }
    // The box is empty at the opening: it shows the diagnosis typed on the request.
    h.admDiagnosis = h.admDiagnosis.isEmpty() ? record.diagnosis : record.briefHistory;
    return h;
}

bool procedureDateNoteShown(const QString &procedureDate, bool useProcedureDate, const QDateTime &examDate)
{
    if (procedureDate.isEmpty() || !useProcedureDate)
        return false;
    // The dates are compared as text, so a month handed over as "3" differs from the "03"
    // formatted here. An invalid exam date becomes an empty text, which cannot equal the non-empty
    // procedureDate.
    const QString shown = examDate.isValid() ? examDate.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    return shown != procedureDate;
}

} // namespace ResultEntry
