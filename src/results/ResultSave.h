#pragma once

#include "RadError.h"
#include "ResultStateMachine.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class SqlConnection;

namespace ResultEntry {

// What a save of result entry sends: the values of the window's boxes, dates and editor. The
// department is the one the window was opened in, whatever the program's current department is
// by the time the result is saved.
struct ResultValues
{
    QString revenueId; // the request's department
    QString gType; // its group number
    QString sectionForm; // its section word, for the audit rows
    QString requestNum; // txtTransNo
    QString hospNum; // txtHospNo
    QString admNum; // txtAdmNo
    QString lastName, firstName, middleName; // txtSname, txtFname, txtMname
    QString examCode; // the request's exam
    QString examName; // txtTest
    QString transDate; // txtTransDate as shown
    QDateTime resultDate; // dtpResultDate
    QDateTime examDate; // dtpExamDate; null when it holds no date
    QString doctorId; // txtDoctorID
    QString radiologistId; // txtRadioID
    QString residentId; // txtRadioID2
    QString coRadiologistId3; // txtRadioID3
    QString coRadiologistId4; // txtRadioID4
    QString radTechId; // txtRadTechID
    QString roomNo; // txtRoomNo
    QString fileNo; // txtFileNo
    QString controlNo; // txtControlNum
    QString rtf; // the editor's rich text, apostrophes as typed
    QString plainText; // the editor's plain text
    QString preInterpretRtf; // the hidden box txtPreInterpret
    QString resultCode; // LoadedResultCode
};

// The reason given for editing a verified result.
struct EditReason
{
    QString remark; // txtReasonEdit
    QString category; // buildReasonCategory of the boxes
    QString otherCategory; // txtOtherCategory
};

// The argument lists, in the procedures' order (the Parts' numbering is the index plus one).
QStringList saveResultArguments(
    const ResultValues &v, const QString &actingUser, const QString &verifier, const QDateTime &serverNow);
QStringList saveRetrieveArguments(
    const ResultValues &v, const QString &actingUser, const QString &verifier, const QDate &serverDate);
QStringList saveVersionArguments(const ResultValues &v, const QString &archivedText, const EditReason &reason,
    const QString &actingUser, const QString &verifier, const QDate &serverDate);
QStringList procedureDateArguments(const ResultValues &v);

// The audit texts of the saves.
QString draftAuditText(const ResultValues &v); // Save Draft
QString editedAuditText(const ResultValues &v); // Save&Print Draft, and every verification
QString printedAuditText(const ResultValues &v); // every verification, after its print

// The activity-log remarks of result entry.
QString openRemark(const ResultValues &v);
QString exitRemark(const ResultValues &v);
QString draftRemark(const ResultValues &v); // Save Draft
QString verifyRemark(const ResultValues &v); // every verification, with its save
QString printVerifyRemark(const ResultValues &v); // Save&Print Draft, and every verification at its end

// A result as stored: what every save writes into it - its text, its verifier and when it was
// verified, its edit count and when it was saved. A window keeps the one it loaded; the result
// found otherwise at a save has been saved at another workstation since.
struct StoredResult
{
    QString text;
    QString verifier; // empty: a draft
    QString verifyDate;
    QString savedDate;
    int editCount = 0;

    bool verified() const { return !verifier.trimmed().isEmpty(); }
    bool operator==(const StoredResult &) const = default;
};

// A save that found the result saved at another workstation since the window loaded it (or
// accepted it): nothing has been written. Over a verification its text is the refusal
// (overVerified); over a draft the window asks whether to save over it (staleDraftQuestion).
class SavedElsewhere : public DbError
{
public:
    SavedElsewhere(const StoredResult &stored, bool verifying);

    const StoredResult &stored() const { return m_stored; }

private:
    StoredResult m_stored;
};

// One save of a result.
struct SaveRequest
{
    ResultState state = ResultState::NoResult; // the state before the save
    // The result as the window loaded it, accepted it from another workstation or last saved it;
    // nothing when there was none. A save that finds another writes nothing (SavedElsewhere).
    std::optional<StoredResult> loaded;
    bool verifying = false;
    QString actingUser; // the administrator who authorised, or the logged-in user
    QString verifier; // empty for a draft
    EditReason reason;
    QStringList auditTexts; // written with the save, in this order
    // The user's activity-log remarks of the save, written in its transaction, so that a save
    // costs the database one commit; a remark that cannot be written is lost alone.
    QString remarkUser;
    QString remarkRow; // the session's row of the user log
    QStringList remarks;
    // File numbers (installation setting): the first save records the patient's file number of
    // the section, a later one the result's when it differs from the one loaded.
    bool fileNumbersEnabled = false;
    QString loadedFileNo; // LoadedFileNo
    QString fileNumberSection; // "XM" for an exam of section type H, else the department
};

// Writes a result: the first save or a later one, its edit count, the version of a verified
// result edited again, the verifier columns, when the examination was done, and the audit
// rows - all in one transaction, so that a failure anywhere leaves the result as it was. The
// version keeps the text stored in the result, whatever the window holds. The transaction first
// finds the result as the window loaded it: one saved at another workstation since (a draft, a
// verification, a re-verification) is never saved over unseen, and the edit count raised is the
// stored one.
class ResultSaver
{
public:
    explicit ResultSaver(const SqlConnection &c)
        : m_c(c)
    {
    }

    // Throws SavedElsewhere or DbError (nothing written then). Returns the result as it is after
    // the save.
    AfterSave save(const ResultValues &values, const SaveRequest &request) const;

    // The request's result in its department as stored; nothing without a row.
    std::optional<StoredResult> stored(const QString &requestNum, const QString &revenueId) const;

private:
    const SqlConnection &m_c;
};

} // namespace ResultEntry
