/*
 * Holds the rules of result entry as functions of a result's state, the installation's settings
 * and the facts of the window, without any database access. checkDraft and checkVerification test
 * in a fixed order and return the first refusal, or an empty Verdict when nothing stands in the
 * way. Other functions say which proof or reason a verification needs, what state a save leaves
 * behind and which controls are open at the start. withinEditLimit serves both the opening of the
 * window and the check before a verification, so the two agree on when a verified result may still
 * be edited.
 */
#include "ResultStateMachine.h"

#include "Globals.h"
#include "Ui.h"
#include "Vb.h"

namespace ResultEntry {
namespace {

const QString ZirbekSite = QStringLiteral("ZIRBEK");

// Also builds questions and notices: those pass Refusal::None with a message, so the presence of a
// message does not by itself mean that a save was refused.
Verdict refuse(
    Refusal refusal, const QString &message, int style = Ui::Information, const QString &title = {})
{
    return { refusal, message, title, style };
}

// The plain text as the "not altered" test compares it: without the spaces and line breaks
// around it, with one kind of line break.
QString comparable(QString text)
{
    // Windows line ends and Unicode paragraph separators both become a plain line feed, so
    // "Clear\r\n" and "Clear" compare as equal after the trim. Without this, text that merely
    // passed through an editor could count as altered.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    return text.trimmed();
}

bool notAltered(const ResultFacts &facts)
{
    // Both sides get the same treatment, and the caller's strings stay as they are because
    // comparable works on its own copy.
    return comparable(facts.text) == comparable(facts.baseline);
}

Verdict emptyResult()
{
    return refuse(Refusal::EmptyResult,
        QStringLiteral("No result has been inputed. Please input result and continue saving the result."));
}

Verdict notAlteredResult()
{
    return refuse(Refusal::NotAltered,
        QStringLiteral("The result hasn't been altered. Unable to continue saving the result."));
}

Verdict examDateMissing()
{
    return refuse(
        Refusal::ExamDateMissing, QStringLiteral("Please Enter Exam Date."), Ui::Information, Ui::appTitle());
}

// A code typed into a staff box without its look-up, or left there after "Item does not
// exists.", would be stored as that person's code with nobody behind it.
Verdict unnamedStaffCode(const ResultFacts &facts)
{
    // Both values go into one arg() call, which replaces the markers in a single pass. With two
    // chained calls, a typed code containing "%1" or "%2" could itself be taken for a marker.
    return refuse(Refusal::UnnamedStaffCode,
        QStringLiteral("The %1 box holds the code \"%2\", which names nobody. Choose the %1 from the list "
                       "or empty the box. The result was not saved.")
            .arg(facts.unnamedStaffBox, facts.unnamedStaffCode),
        Ui::Exclamation, Ui::appTitle());
}

int resultEditLimit(const ResultSettings &settings)
{
    // A blank setting counts as 0, and a fraction is cut off by the conversion to int.
    return int(Vb::Val(settings.resultEdit.trimmed().isEmpty() ? QStringLiteral("0") : settings.resultEdit));
}

QString resultEditText(const ResultSettings &settings)
{
    // The message shows the setting as it was entered, not the number derived from it.
    return settings.resultEdit.isEmpty() ? QStringLiteral("0") : settings.resultEdit;
}

} // namespace

QString stateLetter(ResultState state)
{
    // The switch has no default, so a compiler can warn when a state is added. stateFromLetter
    // needs the matching letter at the same time, or the new state could not be read back.
    switch (state) {
    case ResultState::NoResult:
        return QStringLiteral("X");
    case ResultState::Draft:
        return QStringLiteral("Y");
    case ResultState::Verified:
        return QStringLiteral("V");
    }
    return {};
}

std::optional<ResultState> stateFromLetter(const QString &letter)
{
    // Spaces and case do not matter: " y " reads as Draft. Other text, empty text included, gives
    // nothing instead of NoResult, so the caller can tell an unknown letter from "X".
    const QString l = letter.trimmed().toUpper();
    if (l == QLatin1String("X"))
        return ResultState::NoResult;
    if (l == QLatin1String("Y"))
        return ResultState::Draft;
    if (l == QLatin1String("V"))
        return ResultState::Verified;
    return std::nullopt;
}

ResultSettings ResultSettings::fromGlobals(const Globals &g)
{
    // The checks work on this copy, so a later change to the globals does not reach settings
    // already taken.
    ResultSettings s;
    s.updateOnlyByRadiologist = g.gResultUpdateOnlyByRadiologist;
    s.editSameUser = g.gEditResultSameUser;
    s.verifyByFingerPrint = g.gVerifyByFingerPrint;
    s.verifyByPassword = g.gVerifyByPassword;
    s.loginIdRequired = g.gLoginIDRequired;
    s.resultEdit = g.gResultEdit;
    s.reasonEdit = g.gReasonEdit;
    s.requireExamDate = g.gRequireExamDate;
    s.siteCode = g.gSiteCode;
    return s;
}

SaveKind saveKindFor(ResultState state)
{
    // Draft and Verified both count as edits because a stored row is expected for them;
    // ResultSaver::save throws if it is not there.
    return state == ResultState::NoResult ? SaveKind::NewResult : SaveKind::ResultEdit;
}

Verdict overVerified(bool verifying)
{
    // Used in two places: checkDraft returns this verdict before a save, and SavedElsewhere
    // borrows its message when the conflict shows up during one.
    if (!verifying)
        return refuse(Refusal::DraftOverVerified,
            QStringLiteral("The result has already been verified. Unable to save it as a draft."));
    return refuse(Refusal::VerifiedElsewhere,
        QStringLiteral("The result has already been verified at another workstation. Unable to verify this "
                       "window's text over it: close the window and open the verified result."));
}

Verdict staleDraftQuestion(ResultState state, bool verifying)
{
    // The short wording is for a window that opened without a result and is saving a draft. In the
    // other cases the verb is filled in from the action, "Verify" or "Save"; arg() applies to the
    // second text alone.
    const QString question = !verifying && state == ResultState::NoResult
        ? QStringLiteral("Result has already been drafted.\n\nProceed on drafting?")
        : QStringLiteral("The result was saved as a draft at another workstation since this window opened "
                         "it.\n\n%1 this window's text over it?")
              .arg(verifying ? QStringLiteral("Verify") : QStringLiteral("Save"));
    // Yes and No, No the default (256), information icon, system-modal (4096).
    return refuse(Refusal::None, question, Ui::YesNo | Ui::Information | 256 | 4096, Ui::appTitle());
}

Verdict lostConnection(const QString &told)
{
    // The caller's own message comes first and the instructions for rescuing the text follow it.
    return refuse(Refusal::None,
        told
            + QStringLiteral(
                "\n\nThe text of the result is still in this window, and closing the window discards "
                "it. To keep it, copy it before you close the window: click in the text, press "
                "Ctrl+A, then Ctrl+C. Once you have logged in again, open the result, click in its "
                "text and press Ctrl+A, then Ctrl+V to put it back."),
        Ui::OKOnly | Ui::Critical, Ui::appTitle());
}

Verdict checkDraft(const ResultSettings &settings, const ResultFacts &facts, DraftButton button)
{
    // A draft saved over a result that is verified would silently take its verifier away.
    if (facts.state == ResultState::Verified)
        return overVerified(false);
    // The staff code is tested before the required boxes, because a code that names nobody would
    // pass their tests for being empty.
    if (!facts.unnamedStaffBox.isEmpty())
        return unnamedStaffCode(facts);
    if (settings.requireExamDate && !facts.hasExamDate)
        return examDateMissing();

    // The site code is compared without regard to case or surrounding spaces, so " zirbek" matches
    // too.
    const bool zirbek = settings.siteCode.trimmed().compare(ZirbekSite, Qt::CaseInsensitive) == 0;
    // Save Draft asks for the staff everywhere but at ZIRBEK, Save&Print Draft only there.
    const bool staffRequired = button == DraftButton::SaveDraft ? !zirbek : zirbek;
    if (staffRequired) {
        if (facts.radiologistCode.isEmpty()) {
            if (button == DraftButton::SaveDraft)
                return refuse(Refusal::RadiologistMissing,
                    QStringLiteral("Please fill up the entry for the RADIOLOGIST."));
            return refuse(Refusal::RadiologistMissing,
                QStringLiteral("Please fill up the entry for the RADIOLOGIST. "), Ui::Question);
        }
        if (facts.radTechCode.isEmpty())
            return refuse(Refusal::RadTechMissing,
                QStringLiteral("Please fill up the entry for the Radiologic Technologist."));
    }
    // The printed draft is signed by its radiologist: a code whose name was never looked up signs
    // nothing.
    if (button == DraftButton::SaveAndPrintDraft && facts.radiologistName.trimmed().isEmpty())
        return refuse(
            Refusal::RadiologistMissing, QStringLiteral("Please fill up the entry for the RADIOLOGIST."));

    // The comparison with the baseline applies to a result that already exists; a first draft may
    // be saved with its text equal to the baseline.
    const bool existing = facts.state != ResultState::NoResult;
    // The two buttons make the same two tests in opposite order, which shows when an existing
    // result has both its text and its baseline empty: Save Draft reports an empty result,
    // Save&Print Draft an unaltered one.
    if (button == DraftButton::SaveDraft) {
        if (facts.text.isEmpty())
            return emptyResult();
        if (existing && notAltered(facts))
            return notAlteredResult();
    } else {
        if (existing && notAltered(facts))
            return notAlteredResult();
        if (facts.text.isEmpty())
            return emptyResult();
    }
    return {};
}

bool withinEditLimit(const ResultSettings &settings, std::optional<int> editCount)
{
    // An unknown count is outside the limit, so a verified result without one cannot be edited.
    // The limit itself is still allowed: with a setting of 2, a count of 2 passes and 3 does not.
    return editCount && resultEditLimit(settings) >= *editCount;
}

Verdict checkVerification(const ResultSettings &settings, const ResultFacts &facts)
{
    // As in checkDraft, the first failing test decides the message. The edit limit comes before
    // the doctor's tests, so a result past its limit is refused on that ground whoever is
    // verifying.
    if (!facts.unnamedStaffBox.isEmpty())
        return unnamedStaffCode(facts);
    if (facts.text.isEmpty())
        return emptyResult();
    if (settings.requireExamDate && !facts.hasExamDate)
        return examDateMissing();
    // A draft may be verified unchanged; a new or a verified result may not.
    if (facts.state != ResultState::Draft && notAltered(facts))
        return notAlteredResult();
    // The limit concerns verified results alone; verifying a draft raises its count but is not
    // stopped by it.
    if (facts.state == ResultState::Verified && !withinEditLimit(settings, facts.editCount))
        return refuse(Refusal::EditLimitReached,
            QStringLiteral(
                "Cannot edit verified result more than %1 times. Please contact IT Department for setting "
                "assistance.")
                .arg(resultEditText(settings)),
            Ui::OKOnly | 128, QStringLiteral("ATTENTION"));
    if (settings.updateOnlyByRadiologist) {
        // This test has to precede the comparison below, which needs a doctor's code to compare
        // with the radiologist's.
        if (facts.verifyingDoctorId.trimmed().isEmpty())
            return refuse(Refusal::NotADoctor,
                QStringLiteral(
                    "The user who's trying to verify the result is not distinguised as a doctor by the "
                    "system.\n\n"),
                Ui::Information, Ui::appTitle());
        // Without EditResultSameUser a doctor verifies only his own findings: those of the
        // result's radiologist, or of a result that names none yet.
        const QString radiologist = facts.radiologistCode.trimmed();
        // Codes are compared trimmed and without regard to case, so "r12" may verify the findings
        // of "R12", while "R15" is refused unless editSameUser is set.
        if (!settings.editSameUser && !radiologist.isEmpty()
            && radiologist.compare(facts.verifyingDoctorId.trimmed(), Qt::CaseInsensitive) != 0)
            return refuse(Refusal::OtherRadiologistsFindings,
                QStringLiteral("You are about to verify %1's findings. Unable to continue.\n\n")
                    .arg(facts.radiologistName),
                Ui::Information, Ui::appTitle());
    }
    return {};
}

Proof proofFor(const ResultSettings &settings)
{
    // The order is a ranking: with several settings on, just the first match is asked for, so a
    // fingerprint takes the place of a password and of the administrator's authorisation.
    if (settings.verifyByFingerPrint)
        return Proof::Fingerprint;
    if (settings.verifyByPassword)
        return Proof::Password;
    if (settings.loginIdRequired)
        return Proof::AdministratorAuthorisation;
    return Proof::None;
}

bool needsReason(const ResultSettings &settings, ResultState state, const QString &remark)
{
    // A remark made of spaces counts as none. Drafts and new results need no reason, whatever the
    // setting says.
    return settings.reasonEdit && state == ResultState::Verified && remark.trimmed().isEmpty();
}

AfterSave afterSave(ResultState before, int editCountBefore, bool verifying)
{
    AfterSave a;
    if (!verifying) {
        a.state = ResultState::Draft;
        // Saving a draft leaves the count alone: an existing count of 1 stays 1, and a first save
        // starts at 0.
        a.editCount = before == ResultState::NoResult ? 0 : editCountBefore;
        return a;
    }
    a.state = ResultState::Verified;
    a.draftButtonsEnabled = false;
    if (before == ResultState::NoResult) {
        a.editCount = 0; // a first save that verifies is not counted
    } else {
        // This covers drafts as well as verified results: verifying a draft with a count of 0
        // gives 1. Count and archive flag must mirror ResultSaver::save, which raises the count
        // and archives a version for every verification of an existing result.
        a.editCount = editCountBefore + 1;
        a.versionArchived = true;
    }
    return a;
}

OpeningControls openingControls(const ResultSettings &settings, ResultState state,
    std::optional<int> editCount, bool userIsDoctor, bool verifyRight)
{
    OpeningControls o;
    // From here on verifyButtons can be switched off but not on again, so a user without the right
    // does not gain it through a later rule.
    o.verifyButtons = verifyRight;
    if (settings.updateOnlyByRadiologist && !userIsDoctor) {
        o.draftButtons = false;
        o.verifyButtons = false;
        o.editorLocked = true;
    }
    // This block comes last because it has the final word on the editor's lock for a verified
    // result. The draft buttons go off whatever the limit says, matching checkDraft, which refuses
    // a draft over a verification.
    if (state == ResultState::Verified) {
        o.draftButtons = false;
        if (withinEditLimit(settings, editCount)) {
            o.editorLocked = false;
        } else {
            o.editorLocked = true;
            o.verifyButtons = false;
        }
    }
    return o;
}

QString buildReasonCategory(const QList<int> &boxes)
{
    // The position of a field identifies its box, so boxes 1, 0, 1 become "1|0|1" and an unticked
    // box still needs its "0".
    QStringList fields;
    for (int value : boxes)
        fields << QString::number(value);
    return fields.join(QLatin1Char('|'));
}

void loadReasonCategory(const QString &stored, QList<int> &boxes)
{
    // Splitting empty text would yield one empty field and set the first box to 0; returning here
    // leaves the boxes as they were.
    if (stored.isEmpty())
        return;
    const QStringList fields = stored.split(QLatin1Char('|'));
    // The shorter of the two lists ends the loop: with "1|0" and three boxes the third keeps its
    // value, and surplus fields are ignored.
    for (int i = 0; i < boxes.size() && i < fields.size(); ++i) {
        const QString field = fields.at(i).trimmed();
        int digits = 0;
        while (digits < field.size() && field.at(digits).isDigit())
            ++digits;
        // The leading digits alone count: "1x" gives 1, while "x1", "-1" and an empty field give
        // 0. A run of digits too large for an int also gives 0, as toInt returns that on failure.
        boxes[i] = digits == 0 ? 0 : field.left(digits).toInt();
    }
}

} // namespace ResultEntry
