/*
 * Checks the rules that decide whether a result can be saved as a draft or verified, what proof or
 * reason is asked, and what state follows, on plain values without opening a window or a database.
 * Most tests fill a ResultSettings and a ResultFacts, pass them to one function and compare the
 * Verdict or value it returns. The helper facts() gives a result that has its staff and altered
 * text, and each test then spoils what it wants refused. Slots ending in _data supply the rows for
 * the slot of the same name. Several rows break two rules at once, because the order in which
 * refusals are reported is part of what is checked.
 */
#include <QtTest>

#include "ResultStateMachine.h"
#include "Ui.h"

using namespace ResultEntry;

// Lets these enums travel in the QVariant behind QTest's columns; without it addColumn and QFETCH
// would not compile for them.
Q_DECLARE_METATYPE(ResultEntry::ResultState)
Q_DECLARE_METATYPE(ResultEntry::Refusal)
Q_DECLARE_METATYPE(ResultEntry::Proof)
Q_DECLARE_METATYPE(ResultEntry::DraftButton)

// The result's states and the department settings that govern saving and verifying it.
class TestResultState : public QObject
{
    Q_OBJECT

    static ResultFacts facts(ResultState state, const QString &text = QStringLiteral("New findings"))
    {
        // The text differs from the baseline, both staff codes are filled, and the verifying
        // doctor is the result's own radiologist. hasExamDate keeps its default, so a test that
        // requires the date sets it.
        ResultFacts f;
        f.state = state;
        // A result that was never saved has no row and so no count at all, which is not the same
        // as a count of 0.
        f.editCount = state == ResultState::NoResult ? std::nullopt : std::optional<int>(0);
        f.text = text;
        f.baseline = QStringLiteral("Old findings");
        f.radiologistCode = QStringLiteral("DR01");
        f.radiologistName = QStringLiteral("Ana Cruz");
        f.radTechCode = QStringLiteral("RT01");
        f.verifyingDoctorId = QStringLiteral("DR01");
        return f;
    }

private slots:
    void letters()
    {
        QCOMPARE(stateLetter(ResultState::NoResult), QStringLiteral("X"));
        QCOMPARE(stateLetter(ResultState::Draft), QStringLiteral("Y"));
        QCOMPARE(stateLetter(ResultState::Verified), QStringLiteral("V"));
        // Reading a letter ignores the blanks around it and its case, so " v " counts as V.
        QCOMPARE(stateFromLetter(QStringLiteral(" v ")), std::optional(ResultState::Verified));
        // The monitoring list hands over "ONGOING" for a request someone has open: no state.
        QVERIFY(!stateFromLetter(QStringLiteral("ONGOING")));
        // A missing letter gives no state either; it is not read as NoResult.
        QVERIFY(!stateFromLetter(QString()));
    }

    void saveKinds()
    {
        // Only the first save counts as a new result. Saving over a draft and saving over a
        // verified result are both edits.
        QCOMPARE(saveKindFor(ResultState::NoResult), SaveKind::NewResult);
        QCOMPARE(saveKindFor(ResultState::Draft), SaveKind::ResultEdit);
        QCOMPARE(saveKindFor(ResultState::Verified), SaveKind::ResultEdit);
    }

    void draftChecks_data()
    {
        QTest::addColumn<DraftButton>("button");
        QTest::addColumn<QString>("site");
        QTest::addColumn<ResultState>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("radiologist");
        QTest::addColumn<bool>("radTech");
        QTest::addColumn<bool>("examDateRequiredMissing");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");

        const auto SD = DraftButton::SaveDraft;
        const auto SP = DraftButton::SaveAndPrintDraft;
        // The staff checks depend on the site code, so rows with this code stand against rows
        // where it is left unset.
        const QString site, zirbek = QStringLiteral("ZIRBEK");
        // The second text is the baseline with blanks and a line break around it. It has to count
        // as unaltered, so the comparison leaves the surrounding white space out.
        const QString altered = QStringLiteral("New findings"), same = QStringLiteral("  Old findings\n");
        const QString rad = QStringLiteral("Please fill up the entry for the RADIOLOGIST.");
        const QString tech = QStringLiteral("Please fill up the entry for the Radiologic Technologist.");
        const QString empty = QStringLiteral(
            "No result has been inputed. Please input result and continue saving the result.");
        const QString unaltered
            = QStringLiteral("The result hasn't been altered. Unable to continue saving the result.");
        const int info = Ui::Information;
        const auto X = ResultState::NoResult, Y = ResultState::Draft;

        QTest::newRow("new draft") << SD << site << X << altered << true << true << false << Refusal::None
                                   << QString() << 0;
        // Text, radiologist and technologist are missing too, yet the exam date is the one
        // reported, so it is tested before them.
        QTest::newRow("exam date first")
            << SD << site << X << QString() << false << false << true << Refusal::ExamDateMissing
            << QStringLiteral("Please Enter Exam Date.") << info;
        QTest::newRow("save draft needs radiologist") << SD << site << X << altered << false << true << false
                                                      << Refusal::RadiologistMissing << rad << info;
        QTest::newRow("save draft needs rad tech") << SD << site << X << altered << true << false << false
                                                   << Refusal::RadTechMissing << tech << info;
        // With this site code the staff rule is turned round: Save Draft passes without staff,
        // while Save and Print Draft asks for them. For the unset code it is the other way.
        QTest::newRow("zirbek save draft without staff")
            << SD << zirbek << X << altered << false << false << false << Refusal::None << QString() << 0;
        QTest::newRow("save&print without staff")
            << SP << site << X << altered << false << false << false << Refusal::None << QString() << 0;
        // This one refusal has a blank at the end of its message and the Question style, unlike
        // the same refusal under Save Draft; both differences are compared exactly.
        QTest::newRow("zirbek save&print needs radiologist")
            << SP << zirbek << X << altered << false << true << false << Refusal::RadiologistMissing
            << rad + u' ' << int(Ui::Question);
        QTest::newRow("zirbek save&print needs rad tech") << SP << zirbek << X << altered << true << false
                                                          << false << Refusal::RadTechMissing << tech << info;
        QTest::newRow("empty") << SD << site << X << QString() << true << true << false
                               << Refusal::EmptyResult << empty << info;
        // Emptiness is tested on the text as it stands, so three blanks pass here, although the
        // comparison with the baseline trims.
        QTest::newRow("spaces are not empty") << SD << site << X << QStringLiteral("   ") << true << true
                                              << false << Refusal::None << QString() << 0;
        // The text equals the baseline, but without a stored result there is nothing it could be
        // unaltered from, so the save goes through.
        QTest::newRow("new result is never unaltered")
            << SD << site << X << same << true << true << false << Refusal::None << QString() << 0;
        QTest::newRow("draft unaltered")
            << SD << site << Y << same << true << true << false << Refusal::NotAltered << unaltered << info;
        QTest::newRow("draft altered")
            << SD << site << Y << altered << true << true << false << Refusal::None << QString() << 0;
        // Save Draft tests the empty text first, Save&Print Draft the unaltered one.
        QTest::newRow("save draft: empty before unaltered")
            << SD << site << Y << QString() << true << true << false << Refusal::EmptyResult << empty << info;
        // The test empties the baseline for this row, so the empty text is both empty and
        // unaltered, and the refusal tells which of the two this button looks at first.
        QTest::newRow("save&print: empty draft of an empty baseline")
            << SP << site << Y << QString() << true << true << false << Refusal::NotAltered << unaltered
            << info;
    }

    void draftChecks()
    {
        QFETCH(DraftButton, button);
        QFETCH(QString, site);
        QFETCH(ResultState, state);
        QFETCH(QString, text);
        QFETCH(bool, radiologist);
        QFETCH(bool, radTech);
        QFETCH(bool, examDateRequiredMissing);
        QFETCH(Refusal, refusal);
        QFETCH(QString, message);
        QFETCH(int, style);

        ResultSettings s;
        s.siteCode = site;
        // The date is required in all rows, so whether it is missing depends on hasExamDate alone.
        s.requireExamDate = true;
        ResultFacts f = facts(state, text);
        // Save and Print Draft compares with the baseline first, and an empty text would differ
        // from "Old findings". Emptying the baseline makes the two equal, as that row needs.
        if (button == DraftButton::SaveAndPrintDraft && text.isEmpty())
            f.baseline.clear();
        f.hasExamDate = !examDateRequiredMissing;
        if (!radiologist)
            f.radiologistCode.clear();
        if (!radTech)
            f.radTechCode.clear();
        const Verdict v = checkDraft(s, f, button);
        QCOMPARE(v.refusal, refusal);
        QCOMPARE(v.message, message);
        // The style is compared only for a refusal; the 0 in the passing rows merely fills the
        // column.
        if (v.refused())
            QCOMPARE(v.style, style);
    }

    void draftNeverOverVerified()
    {
        // The flag chooses between two refusals of a draft: false for a result already verified
        // here, true for one verified elsewhere in the meantime.
        QCOMPARE(overVerified(false).refusal, Refusal::DraftOverVerified);
        QCOMPARE(overVerified(true).refusal, Refusal::VerifiedElsewhere);
        // The text is altered and the staff are given, so nothing but the Verified state can stop
        // this draft, and the message has to be the one of overVerified(false).
        QCOMPARE(checkDraft(ResultSettings {}, facts(ResultState::Verified), DraftButton::SaveAndPrintDraft)
                     .message,
            overVerified(false).message);
    }

    // Every combination of the settings that decide a verification, with the state it starts in.
    void verification_data()
    {
        QTest::addColumn<ResultState>("state");
        QTest::addColumn<bool>("altered");
        // A QTest column of int cannot hold "no count", so the rows write -1 and the test turns it
        // into an empty optional.
        QTest::addColumn<int>("editCount"); // -1: no row
        QTest::addColumn<QString>("resultEdit");
        QTest::addColumn<bool>("onlyRadiologist");
        QTest::addColumn<bool>("sameUser");
        QTest::addColumn<QString>("doctor"); // doctor record of the verifying user
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("message");

        const auto X = ResultState::NoResult, Y = ResultState::Draft, V = ResultState::Verified;
        const QString dr = QStringLiteral("DR01"), other = QStringLiteral("DR02"), none;
        const QString unaltered
            = QStringLiteral("The result hasn't been altered. Unable to continue saving the result.");
        // Builds the expected text with the limit as a number, so that the row with an empty
        // setting can show that it is reported as 0.
        const auto limit = [](const char *n) {
            return QStringLiteral(
                "Cannot edit verified result more than %1 times. Please contact IT Department for "
                "setting assistance.")
                .arg(QLatin1String(n));
        };
        const QString notDoctor = QStringLiteral(
            "The user who's trying to verify the result is not distinguised as a doctor by the system.\n\n");
        const QString others
            = QStringLiteral("You are about to verify Ana Cruz's findings. Unable to continue.\n\n");

        QTest::newRow("new, altered")
            << X << true << -1 << "0" << false << false << none << Refusal::None << QString();
        QTest::newRow("new, unaltered")
            << X << false << -1 << "0" << false << false << none << Refusal::NotAltered << unaltered;
        // A draft may be verified as it stands, since the verification itself is the change. A
        // verified result saved again without a change is refused in the row after it.
        QTest::newRow("draft verified unchanged")
            << Y << false << 0 << "0" << false << false << none << Refusal::None << QString();
        QTest::newRow("verified unchanged")
            << V << false << 1 << "5" << false << false << none << Refusal::NotAltered << unaltered;
        // The limit is passed only when the count is greater than the setting: 0 against 0 is
        // allowed, and 1 against 0 in the next row is refused.
        QTest::newRow("verified at first save, ResultEdit 0")
            << V << true << 0 << "0" << false << false << none << Refusal::None << QString();
        QTest::newRow("count 1, ResultEdit 0")
            << V << true << 1 << "0" << false << false << none << Refusal::EditLimitReached << limit("0");
        QTest::newRow("count 1, ResultEdit empty counts 0")
            << V << true << 1 << "" << false << false << none << Refusal::EditLimitReached << limit("0");
        // The boundary again with another number: count 2 with setting 2 passes, count 3 with
        // setting 2 is refused.
        QTest::newRow("count equals ResultEdit")
            << V << true << 2 << "2" << false << false << none << Refusal::None << QString();
        QTest::newRow("count beyond ResultEdit")
            << V << true << 3 << "2" << false << false << none << Refusal::EditLimitReached << limit("2");
        // A verified result without a count is refused whatever the setting, here 9: the missing
        // count is not taken for 0.
        QTest::newRow("verified without a row")
            << V << true << -1 << "9" << false << false << none << Refusal::EditLimitReached << limit("9");
        // A count of 7 is far over the setting of 0, but the limit concerns verified results only.
        QTest::newRow("draft ignores the limit")
            << Y << true << 7 << "0" << false << false << none << Refusal::None << QString();
        QTest::newRow("only radiologist, not a doctor")
            << Y << true << 0 << "0" << true << false << none << Refusal::NotADoctor << notDoctor;
        QTest::newRow("only radiologist, the result's radiologist")
            << Y << true << 0 << "0" << true << false << dr << Refusal::None << QString();
        // The verifying doctor is DR02 and the findings are DR01's. With verification kept to
        // radiologists, only the same-user setting lets DR02 through, as the next row shows.
        QTest::newRow("only radiologist, another doctor, same user off")
            << Y << true << 0 << "0" << true << false << other << Refusal::OtherRadiologistsFindings
            << others;
        QTest::newRow("only radiologist, another doctor, same user on")
            << Y << true << 0 << "0" << true << true << other << Refusal::None << QString();
        QTest::newRow("not a doctor, only radiologist off")
            << Y << true << 0 << "0" << false << false << none << Refusal::None << QString();
        // The same doctors without the radiologist-only setting: the same-user setting has no
        // effect of its own.
        QTest::newRow("same user off alone decides nothing")
            << Y << true << 0 << "0" << false << false << other << Refusal::None << QString();
        // Both the limit and the doctor rule are broken, and the limit is the one reported.
        QTest::newRow("edit limit before the doctor rule")
            << V << true << 1 << "0" << true << false << none << Refusal::EditLimitReached << limit("0");
    }

    void verification()
    {
        QFETCH(ResultState, state);
        QFETCH(bool, altered);
        QFETCH(int, editCount);
        QFETCH(QString, resultEdit);
        QFETCH(bool, onlyRadiologist);
        QFETCH(bool, sameUser);
        QFETCH(QString, doctor);
        QFETCH(Refusal, refusal);
        QFETCH(QString, message);

        ResultSettings s;
        s.resultEdit = resultEdit;
        s.updateOnlyByRadiologist = onlyRadiologist;
        s.editSameUser = sameUser;
        // The unaltered text has a blank at its end, so these rows too depend on the comparison
        // leaving it out.
        ResultFacts f
            = facts(state, altered ? QStringLiteral("New findings") : QStringLiteral("Old findings "));
        f.editCount = editCount < 0 ? std::nullopt : std::optional<int>(editCount);
        f.verifyingDoctorId = doctor;
        const Verdict v = checkVerification(s, f);
        QCOMPARE(v.refusal, refusal);
        QCOMPARE(v.message, message);
        // The limit's refusal has a title and a style of its own, while the two doctor refusals
        // carry the program's title.
        if (refusal == Refusal::EditLimitReached) {
            QCOMPARE(v.title, QStringLiteral("ATTENTION"));
            QCOMPARE(v.style, 128);
        }
        if (refusal == Refusal::NotADoctor || refusal == Refusal::OtherRadiologistsFindings)
            QCOMPARE(v.title, Ui::appTitle());
    }

    void verificationOrder()
    {
        // The empty text comes first, then the exam date.
        ResultSettings s;
        s.requireExamDate = true;
        // Text and exam date are both missing at first. Filling in the text uncovers the next
        // refusal, which shows the order of the two checks.
        ResultFacts f = facts(ResultState::Verified, QString());
        f.hasExamDate = false;
        f.editCount = 9;
        QCOMPARE(checkVerification(s, f).refusal, Refusal::EmptyResult);
        f.text = QStringLiteral("x");
        QCOMPARE(checkVerification(s, f).refusal, Refusal::ExamDateMissing);
        QCOMPARE(checkVerification(s, f).title, Ui::appTitle());
    }

    void proof_data()
    {
        QTest::addColumn<bool>("fingerprint");
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("loginId");
        QTest::addColumn<Proof>("proof");
        // Counts through the eight combinations of three switches, one bit each.
        for (int bits = 0; bits < 8; ++bits) {
            const bool fp = bits & 1, pw = bits & 2, id = bits & 4;
            // The first switch that is on wins, in the order fingerprint, password, administrator.
            // For bits = 6 the fingerprint is off and the other two are on, so the password is
            // expected.
            const Proof p = fp ? Proof::Fingerprint
                : pw           ? Proof::Password
                : id           ? Proof::AdministratorAuthorisation
                               : Proof::None;
            QTest::addRow("fingerprint %d password %d login %d", fp, pw, id) << fp << pw << id << p;
        }
    }

    void proof()
    {
        QFETCH(bool, fingerprint);
        QFETCH(bool, password);
        QFETCH(bool, loginId);
        QFETCH(Proof, proof);
        ResultSettings s;
        s.verifyByFingerPrint = fingerprint;
        s.verifyByPassword = password;
        s.loginIdRequired = loginId;
        QCOMPARE(proofFor(s), proof);
    }

    void reasonGate_data()
    {
        QTest::addColumn<bool>("reasonEdit");
        QTest::addColumn<ResultState>("state");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("panel");
        QTest::newRow("verified, no remark") << true << ResultState::Verified << QString() << true;
        // A remark of blanks counts as none, so it does not get past the question for a reason.
        QTest::newRow("verified, blank remark")
            << true << ResultState::Verified << QStringLiteral("   ") << true;
        QTest::newRow("verified, remark given")
            << true << ResultState::Verified << QStringLiteral("typo") << false;
        // The last three rows each lack one condition: the setting is off, or the result is not
        // verified yet. The panel opens only for a verified result with the setting on and no
        // remark.
        QTest::newRow("ReasonEdit off") << false << ResultState::Verified << QString() << false;
        QTest::newRow("draft") << true << ResultState::Draft << QString() << false;
        QTest::newRow("new") << true << ResultState::NoResult << QString() << false;
    }

    void reasonGate()
    {
        QFETCH(bool, reasonEdit);
        QFETCH(ResultState, state);
        QFETCH(QString, remark);
        QFETCH(bool, panel);
        ResultSettings s;
        s.reasonEdit = reasonEdit;
        QCOMPARE(needsReason(s, state, remark), panel);
    }

    void transitions()
    {
        // The arguments are the state before the save, the count before it, and whether the save
        // verifies.
        const AfterSave draft = afterSave(ResultState::NoResult, 0, false);
        QCOMPARE(draft.state, ResultState::Draft);
        QVERIFY(!draft.versionArchived);
        QVERIFY(draft.draftButtonsEnabled);

        const AfterSave redraft = afterSave(ResultState::Draft, 0, false);
        QCOMPARE(redraft.state, ResultState::Draft);
        QCOMPARE(redraft.editCount, 0);

        // Verified at its very first save, a result keeps the count 0 and archives nothing, as
        // there was no earlier version to keep.
        const AfterSave firstVerified = afterSave(ResultState::NoResult, 0, true);
        QCOMPARE(firstVerified.state, ResultState::Verified);
        QCOMPARE(firstVerified.editCount, 0);
        QVERIFY(!firstVerified.versionArchived);
        QVERIFY(!firstVerified.draftButtonsEnabled);

        // Verifying a draft replaces a stored version, so it is archived and the count rises to 1.
        // Such a result starts its life as verified one step nearer to the limit than one verified
        // at once.
        const AfterSave draftVerified = afterSave(ResultState::Draft, 0, true);
        QCOMPARE(draftVerified.editCount, 1);
        QVERIFY(draftVerified.versionArchived);

        const AfterSave edited = afterSave(ResultState::Verified, 2, true);
        QCOMPARE(edited.state, ResultState::Verified);
        QCOMPARE(edited.editCount, 3);
        QVERIFY(edited.versionArchived);

        // With ResultEdit n, a result verified at its first save allows n+1 re-verifications.
        ResultSettings s;
        s.resultEdit = QStringLiteral("1");
        int count = firstVerified.editCount;
        int allowed = 0;
        // With the setting 1 the count runs 0, 1, 2: 0 and 1 are within the limit and each allows
        // a save, and 2 ends the loop with two saves allowed.
        while (withinEditLimit(s, count)) {
            count = afterSave(ResultState::Verified, count, true).editCount;
            ++allowed;
        }
        QCOMPARE(allowed, 2);
    }

    void opening_data()
    {
        QTest::addColumn<bool>("onlyRadiologist");
        QTest::addColumn<bool>("doctor");
        QTest::addColumn<bool>("verifyRight");
        QTest::addColumn<ResultState>("state");
        QTest::addColumn<int>("editCount");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("drafts");
        QTest::addColumn<bool>("verify");
        const auto X = ResultState::NoResult, Y = ResultState::Draft, V = ResultState::Verified;
        QTest::newRow("new, right") << false << false << true << X << -1 << false << true << true;
        // The missing right takes away only the verify buttons; the text stays open and drafts can
        // be saved.
        QTest::newRow("new, no right") << false << false << false << X << -1 << false << true << false;
        QTest::newRow("draft, radiologist only, not a doctor")
            << true << false << true << Y << 0 << true << false << false;
        QTest::newRow("draft, radiologist only, doctor")
            << true << true << true << Y << 0 << false << true << true;
        // Once a result is verified its draft buttons are off, even where the text may still be
        // edited.
        QTest::newRow("verified within limit") << false << false << true << V << 0 << false << false << true;
        // The edit limit's unlocking comes after the radiologist-only lock and wins over it.
        QTest::newRow("verified within limit, not a doctor")
            << true << false << true << V << 0 << false << false << false;
        // Being a doctor and having the right do not help here: the count 1 is over the setting 0,
        // which the test uses for all rows, so text and buttons are all closed.
        QTest::newRow("verified over limit") << false << true << true << V << 1 << true << false << false;
    }

    void opening()
    {
        QFETCH(bool, onlyRadiologist);
        QFETCH(bool, doctor);
        QFETCH(bool, verifyRight);
        QFETCH(ResultState, state);
        QFETCH(int, editCount);
        QFETCH(bool, locked);
        QFETCH(bool, drafts);
        QFETCH(bool, verify);
        ResultSettings s;
        s.updateOnlyByRadiologist = onlyRadiologist;
        s.resultEdit = QStringLiteral("0");
        // The count is passed as an empty optional for the rows with -1, which are the ones
        // without a saved result.
        const OpeningControls o = openingControls(
            s, state, editCount < 0 ? std::nullopt : std::optional<int>(editCount), doctor, verifyRight);
        QCOMPARE(o.editorLocked, locked);
        QCOMPARE(o.draftButtons, drafts);
        QCOMPARE(o.verifyButtons, verify);
    }

    void reasonCategory()
    {
        QCOMPARE(buildReasonCategory({ 1, 0, 1, 0 }), QStringLiteral("1|0|1|0"));
        QCOMPARE(buildReasonCategory({ 0, 0, 0, 0 }), QStringLiteral("0|0|0|0"));
        // The box values are written as they are, so a 2 stays a 2 and is not cut down to ticked
        // or not ticked.
        QCOMPARE(buildReasonCategory({ 0, 2, 0, 1 }), QStringLiteral("0|2|0|1"));

        // All boxes start at 1 so that a change would show: an empty text leaves them untouched
        // instead of clearing them.
        QList<int> boxes { 1, 1, 1, 1 };
        loadReasonCategory(QString(), boxes);
        QCOMPARE(boxes, (QList<int> { 1, 1, 1, 1 }));
        loadReasonCategory(QStringLiteral("0|1|0|0"), boxes);
        QCOMPARE(boxes, (QList<int> { 0, 1, 0, 0 }));
        // Each part is read by its leading digits: "1x" gives 1 and "y" gives 0. The text has six
        // parts for four boxes, and the last two are left out.
        loadReasonCategory(QStringLiteral("1x|y|2|0|1|1"), boxes);
        QCOMPARE(boxes, (QList<int> { 1, 0, 2, 0 }));
        // Set back to 1 because the list is changed in place. The text below has two parts, so the
        // first two boxes turn 0 and the other two keep their 1.
        boxes = { 1, 1, 1, 1 };
        loadReasonCategory(QStringLiteral("0|0"), boxes);
        QCOMPARE(boxes, (QList<int> { 0, 0, 1, 1 }));
    }
};

// These checks need no widgets, so the guiless main with a QCoreApplication is enough and the test
// runs without a display.
QTEST_GUILESS_MAIN(TestResultState)
#include "tst_resultstate.moc"
