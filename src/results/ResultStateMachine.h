#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct Globals;

// The life of one request's result in result entry, without the window: what refuses a draft
// save or a verification, how the verifier proves who he is, when a reason for the edit is
// asked first, which save writes the result and the state it is in afterwards. The window
// gathers the facts, asks here, shows the answer's message and does what it says.
namespace ResultEntry {

// "X" no result row yet, "Y" a draft, "V" verified. A verified result saved again stays
// verified: it is "edited after verification" when its edit count is 1 or more.
enum class ResultState { NoResult, Draft, Verified };

QString stateLetter(ResultState state);
// "X", "Y" or "V" (spaces and case aside); any other text - the monitoring list's "ONGOING"
// for a request someone has open - names no state, and the opening decides from the database.
std::optional<ResultState> stateFromLetter(const QString &letter);

// The department settings that govern saving and verifying a result.
struct ResultSettings
{
    bool updateOnlyByRadiologist = false; // ResultUpdateOnlyByRadiologist: only doctors verify
    bool editSameUser = false; // EditResultSameUser: a doctor may verify another's findings
    bool verifyByFingerPrint = false; // VerifyByFingerPrint
    bool verifyByPassword = false; // VerifyByPassword (when fingerprints are off)
    bool loginIdRequired = false; // LoginID: an administrator authorises
    QString resultEdit; // ResultEdit: further verified saves of a verified result; empty is "0"
    bool reasonEdit = false; // ReasonEdit: a reason before a verified result is saved again
    bool requireExamDate = false; // installation setting: an exam date is required
    QString siteCode; // the institution's site code (ZIRBEK turns the required staff around)

    static ResultSettings fromGlobals(const Globals &g);
};

// What the window holds when a button is pressed.
struct ResultFacts
{
    ResultState state = ResultState::NoResult;
    // The stored edit count of the result; nothing when the result has no row.
    std::optional<int> editCount;
    QString text; // the editor's plain text
    QString baseline; // the plain text as loaded or last saved
    bool hasExamDate = true;
    QString radiologistCode; // txtRadioID
    QString radiologistName; // txtRadiologist
    QString radTechCode; // txtRadTechID
    QString reasonRemark; // txtReasonEdit
    // The first staff box whose code names nobody: its caption on the screen and the code it
    // holds; empty when every staff code names a person (or is empty).
    QString unnamedStaffBox;
    QString unnamedStaffCode;
    // The doctor record of the user who verifies (empty: not a doctor).
    QString verifyingDoctorId;
};

enum class DraftButton { SaveDraft, SaveAndPrintDraft };

// How the verifier proves who he is; the first configured way applies.
enum class Proof {
    Fingerprint, // the fingerprint dialog; its verifier is recorded
    Password, // the log-in dialog again, for the same employee
    AdministratorAuthorisation, // an administrator authorises and is recorded as verifier
    None, // the current user is recorded as verifier
};

// Why a save is refused. Each has its message (message()).
enum class Refusal {
    None,
    ExamDateMissing,
    RadiologistMissing,
    RadTechMissing,
    EmptyResult,
    NotAltered,
    EditLimitReached,
    NotADoctor,
    OtherRadiologistsFindings,
    DraftOverVerified,
    VerifiedElsewhere,
    UnnamedStaffCode,
};

struct Verdict
{
    Refusal refusal = Refusal::None;
    QString message; // the text to show; empty when nothing is refused
    QString title; // the box's title
    int style = 0; // the box's buttons and icon (Ui)

    bool refused() const { return refusal != Refusal::None; }
};

// Which save writes the result: the first save creates the row, every later one rewrites it.
enum class SaveKind { NewResult, ResultEdit };
SaveKind saveKindFor(ResultState state);

// A save over a result verified at another workstation since the window loaded it (a first
// verification, or a re-verification of a result the window opened verified) would replace that
// verification and its text unseen: a draft (`verifying` false) or a verification is refused at
// once, before any question or proof.
Verdict overVerified(bool verifying);

// The question of every save button when the result has been saved as a draft at another
// workstation since the window loaded it: Yes saves the window's text over that draft (a
// request the window opened without a result is then a draft's), No (the default) saves nothing.
// A draft (`verifying` false) of a window that holds no result yet (`state`) is asked in the
// long-standing words; a verification, and a draft over the window's own, are told what happened
// and what Yes does.
Verdict staleDraftQuestion(ResultState state, bool verifying);

// A save or its checks met a lost connection (`told`, the connection's words) while the window's text
// is not saved: the text is still in the window, and closing it discards it. The box says so, and
// how to keep it, as an error.
Verdict lostConnection(const QString &told);

// The checks of Save Draft and Save&Print Draft, in their order, after the stale-state question
// (a draft over a verified result is refused: it would take its verifier away).
Verdict checkDraft(const ResultSettings &settings, const ResultFacts &facts, DraftButton button);

// True while a verified result may be verified again: the edit count is at most ResultEdit.
// A result without a row may not.
bool withinEditLimit(const ResultSettings &settings, std::optional<int> editCount);

// The checks of a verification up to the proof, in their order. The doctor record is that of
// the user who verifies.
Verdict checkVerification(const ResultSettings &settings, const ResultFacts &facts);

Proof proofFor(const ResultSettings &settings);

// Before a verification saves: a verified result saved again while ReasonEdit is on needs the
// reason panel first, unless a remark is already there.
bool needsReason(const ResultSettings &settings, ResultState state, const QString &remark);

// The result after a save that succeeded.
struct AfterSave
{
    ResultState state = ResultState::Draft;
    int editCount = 0; // the stored edit count now
    bool versionArchived = false; // a version row keeps the text before this save
    bool draftButtonsEnabled = true;
};
AfterSave afterSave(ResultState before, int editCountBefore, bool verifying);

// The window's buttons and editor as the opening leaves them (later rules override earlier
// ones): the verify right, the radiologist-only lock and the edit limit of a verified result.
struct OpeningControls
{
    bool editorLocked = false;
    bool draftButtons = true; // Save Draft and Save&Print Draft
    bool verifyButtons = false; // Save and Verify and Save Verify/Prt
    bool previewButton = true;
};
OpeningControls openingControls(const ResultSettings &settings, ResultState state,
    std::optional<int> editCount, bool userIsDoctor, bool verifyRight);

// The reasons for an edit as stored with its version: the value of each category box ("0",
// "1", "2" greyed) joined by "|".
QString buildReasonCategory(const QList<int> &boxes);
// The boxes from a stored text: the number at the start of each field (0 when there is none);
// an empty text changes nothing; fields beyond the boxes are ignored, and boxes beyond the
// fields keep their value.
void loadReasonCategory(const QString &stored, QList<int> &boxes);

} // namespace ResultEntry
