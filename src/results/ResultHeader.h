#pragma once

#include <QDateTime>
#include <QString>

class SqlConnection;

// The visible header of result entry: the patient and request as the header shows them, and the
// clinical history completed from the nurse's remarks and the request's diagnosis record.
namespace ResultEntry {

// Last name, comma and blank, first name, blank, middle name - untrimmed, so a patient without
// a middle name keeps the trailing blank.
QString headerPatientName(const QString &lastName, const QString &firstName, const QString &middleName);
// The age, " / ", and "M" for a male patient, "F" otherwise (also when no sex is chosen).
QString headerAgeSex(const QString &age, bool male);

// The three history boxes of the header.
struct ClinicalHistory
{
    QString reason; // txtReason: the reason for the imaging request
    QString surgical; // txtSurgical: the surgical history
    QString admDiagnosis; // txtAdmDiagnosis: the admitting diagnosis
};

// What the nurse wrote with the request, and the request's diagnosis record.
struct HistoryRecord
{
    QString nurseRemarks;
    QString chiefComplaint;
    QString diagnosis;
    QString finding;
    QString briefHistory;
    QString imagingReason;
    QString surgicalReason;
};

// Reads the record of a request. The nurse's remarks, those of the ward request for the
// request's own exam, are read only when the request carries no reason of its own (they stand in
// for it). Throws DbError.
HistoryRecord readHistoryRecord(const SqlConnection &c, const QString &revenueId, const QString &admNum,
    const QString &requestNum, bool needsNurseRemarks);

// The boxes as the header shows them: a request without a reason takes the record's imaging
// reason, or the nurse's remarks and the chief complaint; a surgical history then comes from the
// record too ("No Surgical History." when the request had none). The admitting diagnosis is the
// record's diagnosis when the box already holds text, else its brief history.
ClinicalHistory completeHistory(const ClinicalHistory &loaded, const HistoryRecord &record);

// True when the note beside the exam date shows: the procedure date handed over (month/day/year)
// differs from the exam date shown, and the installation uses procedure dates. An exam date
// that holds no date differs from every procedure date.
bool procedureDateNoteShown(const QString &procedureDate, bool useProcedureDate, const QDateTime &examDate);

} // namespace ResultEntry
