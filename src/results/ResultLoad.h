#pragma once

#include "ResultSave.h"
#include "ResultStateMachine.h"

#include <QDateTime>
#include <QString>
#include <optional>

class SqlConnection;

namespace ResultEntry {

// What the opener of result entry hands over.
struct OpenRequest
{
    QString requestNum; // Requestnum
    QString revenueId; // RevenueID: the request's department
    QString requestStatus; // as listed: "X", "Y", "V", or "ONGOING" for a request someone has open
};

// What the opening needs to know of the user and the program.
struct OpenContext
{
    ResultSettings settings;
    QString userDoctorId; // the logged-in user's doctor record; empty when not a doctor
    QString userDoctorName;
    bool verifyRight = false; // right 6
};

// A request and its result as the window shows them after the opening. Later steps of the
// opening override earlier ones: the patient's record over the names on the request, the
// result's staff over the request's, the section file number only where the result has none,
// the user as radiologist only where the result names none, and the edit limit's unlocking of
// a verified result over the radiologist-only lock.
struct LoadedResult
{
    // The department, kept for the window's whole life.
    QString revenueId;
    QString gType;
    QString sectionForm;
    QString sectionName;

    ResultState state = ResultState::NoResult;
    ResultValues values; // the holder page: what a save sends
    QString editorText; // the editor's content: the stored result, or the exam's name for a new one
    QString baselineText; // plain text of the stored result ("not altered" tests)
    QString verifierId; // VerifierID
    QString transcribedById;
    QString equipment;
    QString requestRefNum; // RequestRefNum
    QString loadedFileNo; // LoadedFileNo
    std::optional<int> editCount; // ResultEditCount; nothing without a result row
    // The result as stored when it was loaded, what a save expects to find (SaveRequest::loaded).
    std::optional<StoredResult> stored;

    // Header and staff names.
    QString sex; // "M" or "F"
    QString civilStatus;
    QString birthDate; // month/day/year
    QString age;
    QString address;
    QString telNum;
    QString doctorName;
    QString radiologistName;
    QString radTechName; // the technologist's display name
    QString examDateText; // empty when the result has no exam date
    QString imagingReason; // the request's reason for the examination, trimmed
    QString surgicalReason; // the patient's surgical history, trimmed

    OpeningControls controls;
    QString caption;
};

// Opens a request's result: the request, its patient, the saved result when there is one, and
// the window's controls, in the order of the window's opening.
class ResultLoader
{
public:
    explicit ResultLoader(const SqlConnection &c)
        : m_c(c)
    {
    }

    // Nothing when the request is not one of the department's. Throws DbError, in words that say
    // the result cannot be opened (a lost connection and a busy database in their own).
    std::optional<LoadedResult> open(const OpenRequest &request, const OpenContext &context) const;

private:
    std::optional<LoadedResult> read(const OpenRequest &request, const OpenContext &context) const;
    const SqlConnection &m_c;
};

// The patient's birth date (month/day/year) from the walk-in patients for a hospital number
// beginning with "T", else from the patient master; nothing when the patient is not there.
// Throws DbError.
std::optional<QString> patientBirthDate(const SqlConnection &c, const QString &hospNum);

} // namespace ResultEntry
