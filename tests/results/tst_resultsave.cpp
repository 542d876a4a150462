/*
 * Checks the saving of results at two levels: the argument lists built from a ResultValues are
 * compared item by item without a database, and whole saves run on a demo database and are judged
 * by the rows they leave. values() makes the input, draft() and verification() wrap it in a
 * SaveRequest holding the row stored at that moment, and stored() takes a snapshot to compare
 * before and after. A SaveRequest goes stale with the next save of the same request, so it is
 * built right before its own save, except where a test wants the clash.
 */
#include <QtTest>

#include "RadError.h"
#include "ResultSave.h"
#include "ResultTestData.h"
#include "ResultVersions.h"
#include "TestDb.h"

using namespace ResultEntry;

namespace {

ResultValues values(const QString &request, const QString &text = QStringLiteral("No acute findings."))
{
    ResultValues v;
    v.revenueId = QStringLiteral("XR");
    v.gType = QStringLiteral("1");
    v.sectionForm = QStringLiteral("XRAY");
    v.requestNum = request;
    v.hospNum = QStringLiteral("0000201");
    v.admNum = QStringLiteral("240011");
    v.lastName = QStringLiteral("BAUTISTA");
    v.firstName = QStringLiteral("ROMEO");
    v.middleName = QStringLiteral("CRUZ");
    v.examCode = QStringLiteral("XR001");
    v.examName = QStringLiteral("CHEST PA");
    v.transDate = QStringLiteral("03/05/2024");
    // Result date and exam date differ in their times, and the exam date has seconds, so a swap or
    // a lost part shows in the lists.
    v.resultDate = QDateTime(QDate(2024, 3, 5), QTime(10, 30, 0));
    v.examDate = QDateTime(QDate(2024, 3, 5), QTime(9, 45, 12));
    // The blanks around this and some other IDs matter: the tests check which argument lists trim
    // them. Tidying them here would empty that check.
    v.doctorId = QStringLiteral("D0002 ");
    v.radiologistId = QStringLiteral(" D0001");
    v.residentId = QStringLiteral("D0003");
    v.coRadiologistId3 = QStringLiteral(" D0004 ");
    v.coRadiologistId4 = QString();
    v.radTechId = QStringLiteral("RT01 ");
    v.roomNo = QStringLiteral("P-305");
    v.fileNo = QStringLiteral("X-201");
    v.controlNo = QStringLiteral("C-9");
    // Rich and plain text carry the same words; the text must hold no braces or backslashes, since
    // it is not escaped.
    v.rtf = QStringLiteral("{\\rtf1 %1}").arg(text);
    v.plainText = text;
    v.preInterpretRtf = QStringLiteral("{\\rtf1 RichTextBox1}");
    return v;
}

// What a save may change for one request, read back from the database. An edit count of 0 is a
// real value, for a draft or a first save that verifies, so a missing row needs the -1.
struct Stored
{
    QString status; // the request's
    int editCount = -1; // -1: no result row
    QString interpretation;
    QString verifier;
    int versions = 0;
    int audits = 0;
};

Stored stored(const SqlConnection &c, const QString &request)
{
    Stored s;
    s.status
        = c.scalar(QStringLiteral("SELECT Status FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
               { request.toLongLong() })
              .toString();
    const Rows r
        = c.query(QStringLiteral("SELECT EditCount, Interpretation, VerifyByID FROM "
                                 "RADIOLOGY.tbRadiologyResults WHERE RequestNum = ? AND RevenueID = 'XR'"),
            { request.toLongLong() });
    // Without a result row the defaults stay: edit count -1 and empty texts.
    if (!r.isEmpty()) {
        s.editCount = r.value(0, u"EditCount").toInt();
        s.interpretation = r.text(0, u"Interpretation");
        s.verifier = r.text(0, u"VerifyByID");
    }
    // faultLeavesResultAsItWas() drops this table and still takes a snapshot afterwards. The -1
    // keeps a missing table apart from a result without versions; errors of the other queries go
    // on to the caller.
    try {
        s.versions = c.scalar(QStringLiteral(
                                  "SELECT COUNT(*) FROM RADIOLOGY.tbXrResultHistory WHERE RequestNum = ?"),
                          { request.toLongLong() })
                         .toInt();
    } catch (const DbError &) {
        s.versions = -1; // the table is gone
    }
    // Counts the whole log, not this request's entries, so compare it just as a difference between
    // two snapshots.
    s.audits = c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog")).toInt();
    return s;
}

// A save of a window that loaded the result as it is stored now.
SaveRequest draft(const SqlConnection &c, ResultState state, const ResultValues &v)
{
    SaveRequest r;
    r.state = state;
    // Read at the time of the call: a save made between this and the use of the request makes it
    // stale, and the saver then throws SavedElsewhere.
    r.loaded = ResultSaver(c).stored(v.requestNum, v.revenueId);
    r.actingUser = QStringLiteral("RAD01");
    // One text, one audit entry; verification() passes two and so adds two.
    r.auditTexts = { draftAuditText(v) };
    return r;
}

// As draft(), but with the verifying flag and a verifier set. The reason stays empty; a test that
// needs one sets it afterwards.
SaveRequest verification(const SqlConnection &c, ResultState state, const ResultValues &v)
{
    SaveRequest r;
    r.state = state;
    r.loaded = ResultSaver(c).stored(v.requestNum, v.revenueId);
    r.verifying = true;
    r.actingUser = QStringLiteral("RAD01");
    r.verifier = QStringLiteral("RAD01");
    r.auditTexts = { editedAuditText(v), printedAuditText(v) };
    return r;
}

QString resultVerifyDate(const SqlConnection &c, const QString &request)
{
    return c
        .scalar(QStringLiteral("SELECT VerifyDate FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?"),
            { request.toLongLong() })
        .toString();
}

} // namespace

// The saves of a result: their argument lists, the rows they write, and that each is whole.
class TestResultSave : public QObject
{
    Q_OBJECT

private slots:
    void firstSaveArguments()
    {
        ResultValues v = values(QStringLiteral("17"), QStringLiteral("Patient's lungs"));
        const QStringList a = saveResultArguments(v, QStringLiteral("ADMIN01"), QStringLiteral("RAD01"),
            QDateTime(QDate(2024, 3, 6), QTime(8, 0, 1)));
        QCOMPARE(a.size(), 33);
        // The position of an item is what counts. Apostrophes become backquotes in the rich text
        // (item 10) and the plain text (item 33). "D0002 ", " D0001" and "RT01 " keep their
        // blanks, while the third co-radiologist's " D0004 " is trimmed. The doctor stands twice,
        // as items 8 and 20. The two users passed in are items 12 and 25, and the save's own time
        // is item 26.
        const QStringList expected { QStringLiteral("1"), QStringLiteral("0000201"), QStringLiteral("240011"),
            QStringLiteral("17"), QStringLiteral("XR001"), QStringLiteral("03/05/2024"),
            QStringLiteral("03/05/2024 10:30:00"), QStringLiteral("D0002 "), QStringLiteral(" D0001"),
            QStringLiteral("{\\rtf1 Patient`s lungs}"), QStringLiteral("P-305"), QStringLiteral("ADMIN01"),
            QString(), QString(), QString(), QString(), QString(), QStringLiteral("X-201"),
            QStringLiteral("C-9"), QStringLiteral("D0002 "), QStringLiteral("CHEST PA"),
            QStringLiteral("D0003"), QStringLiteral("Remarks"), QStringLiteral("03/05/2024 09:45:12"),
            QStringLiteral("RAD01"), QStringLiteral("03/06/2024 08:00:01"), QStringLiteral("D0004"),
            QString(), QString(), QStringLiteral("Equipment"), QStringLiteral("0|0|0|0|0|0|0"),
            QStringLiteral("RT01 "), QStringLiteral("Patient`s lungs") };
        QCOMPARE(a, expected);

        // The result date comes before the exam date here; their times, 10:30:00 and 09:45:12,
        // tell them apart.
        const QStringList p = procedureDateArguments(v);
        QCOMPARE(p,
            (QStringList { QStringLiteral("17"), QStringLiteral("1"), QStringLiteral("0000201"),
                QStringLiteral("03/05/2024 10:30:00"), QStringLiteral("03/05/2024 09:45:12") }));
    }

    void editArguments()
    {
        ResultValues v = values(QStringLiteral("17"), QStringLiteral("It's fine"));
        v.resultCode = QStringLiteral("N1");
        // The expected lists below hold empty text and no filler date where there is nothing to
        // give.
        v.examDate = QDateTime(); // no exam date
        const QStringList r = saveRetrieveArguments(v, QStringLiteral("RAD01"), QString(), QDate(2024, 3, 6));
        // Unlike the first save, this list trims the doctor's and radiologist's IDs and puts the
        // radiologist first: " D0001", then "D0002 " become D0001 and D0002. "RT01 " still keeps
        // its blank. The rich text stands twice, as items 5 and 18.
        const QStringList expected { QStringLiteral("1"), QStringLiteral("17"), QStringLiteral("D0001"),
            QStringLiteral("D0002"), QStringLiteral("{\\rtf1 It`s fine}"), QStringLiteral("Remarks"),
            QStringLiteral("D0003"), QStringLiteral("03/05/2024"), QString(), QStringLiteral("RAD01"),
            QString(), QStringLiteral("03/06/2024"), QStringLiteral("D0004"), QString(),
            QStringLiteral("{\\rtf1 RichTextBox1}"), QStringLiteral("N1"), QStringLiteral("RT01 "),
            QStringLiteral("{\\rtf1 It`s fine}") };
        QCOMPARE(r, expected);

        const EditReason reason { QStringLiteral("Doctor's request"), QStringLiteral("1|0|0|0"),
            QStringLiteral("Patient's call") };
        // The version carries the old text passed in, not the text in v. Quotes are replaced in it
        // and in both free texts of the reason; the category 1|0|0|0 goes through unchanged.
        const QStringList s = saveVersionArguments(v, QStringLiteral("Old 'text'"), reason,
            QStringLiteral("ADMIN01"), QStringLiteral("RAD01"), QDate(2024, 3, 6));
        const QStringList version { QStringLiteral("1"), QStringLiteral("17"), QStringLiteral("D0001"),
            QStringLiteral("D0002"), QStringLiteral("Old `text`"), QStringLiteral("Doctor`s request"),
            QStringLiteral("D0003"), QStringLiteral("03/05/2024"), QString(), QStringLiteral("ADMIN01"),
            QStringLiteral("RAD01"), QStringLiteral("03/06/2024"), QStringLiteral("N1"), QString(), QString(),
            QStringLiteral("1|0|0|0"), QStringLiteral("Patient`s call") };
        QCOMPARE(s, version);

        // The missing blank after "patient" is part of the text: lifeOfAResult() finds the same
        // string in the log.
        QCOMPARE(draftAuditText(v), QStringLiteral("Click Save as Draft for patient0000201 ;IDNUM:240011"));
        QCOMPARE(editedAuditText(v), QStringLiteral("SAVE EDITED RESULT; HOSPNUM:0000201 ;IDNUM:240011"));
        QCOMPARE(
            printedAuditText(v), QStringLiteral("SAVE/PRINT EDITED RESULT; HOSPNUM:0000201 ;IDNUM:240011"));
    }

    // A draft, its verification, and an edit of the verified result with its reason.
    void lifeOfAResult()
    {
        TestDb db(TestDb::Demo);
        const SqlConnection c = db.open();
        const QString request = ResultTestData::addRequest(c);
        const ResultSaver saver(c);
        // The later counts are compared with this one, so entries already in the log do not
        // matter.
        const int auditsBefore = stored(c, request).audits;

        ResultValues v = values(request, QStringLiteral("First draft"));
        AfterSave a = saver.save(v, draft(c, ResultState::NoResult, v));
        QCOMPARE(a.state, ResultState::Draft);
        Stored s = stored(c, request);
        QCOMPARE(s.status, QStringLiteral("Y"));
        QCOMPARE(s.editCount, 0);
        QCOMPARE(s.interpretation, QStringLiteral("{\\rtf1 First draft}"));
        QVERIFY(s.verifier.isEmpty());
        QCOMPARE(s.audits, auditsBefore + 1);
        // The procedure's start is the exam date, 09:45:12, not the result date, 10:30:00.
        QCOMPARE(
            c.query(QStringLiteral("SELECT DateandTime, StartDate FROM RADIOLOGY.tbRadioDateofProcedureDone "
                                   "WHERE RequestNum = ? AND deptid = '1'"),
                 { request.toLongLong() })
                .first(u"StartDate"),
            QStringLiteral("2024-03-05 09:45:12"));
        // scalar() takes the first row, which is the newest entry because of the descending order.
        QCOMPARE(c.scalar(QStringLiteral(
                              "SELECT Activity FROM BUILD_FILE.tbBuildUserUpdateLog ORDER BY LogID DESC"))
                     .toString(),
            QStringLiteral("Click Save as Draft for patient0000201 ;IDNUM:240011"));
        QCOMPARE(saver.stored(request, QStringLiteral("XR"))->editCount, 0);

        // The draft verified unchanged: counted, and its text kept as version 1.
        a = saver.save(v, verification(c, ResultState::Draft, v));
        QCOMPARE(a.state, ResultState::Verified);
        QCOMPARE(a.editCount, 1);
        s = stored(c, request);
        QCOMPARE(s.status, QStringLiteral("V"));
        QCOMPARE(s.editCount, 1);
        QCOMPARE(s.verifier, QStringLiteral("RAD01"));
        QCOMPARE(s.versions, 1);
        // One entry from the draft and two from the verification.
        QCOMPARE(s.audits, auditsBefore + 3);
        // The section's own result table must carry the same edit count as tbRadiologyResults.
        QCOMPARE(c.scalar(QStringLiteral("SELECT EditCount FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
                      { request.toLongLong() })
                     .toInt(),
            1);
        // Verifier1 stays empty after the verification; the verifier is found in VerifyByID of
        // tbRadiologyResults.
        QCOMPARE(c.scalar(QStringLiteral("SELECT Verifier1 FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
                      { request.toLongLong() })
                     .toString(),
            QString());

        // The verified result edited, with the reason: its version keeps the text as stored.
        ResultValues edited = values(request, QStringLiteral("Second reading"));
        // Built after the verification above, so it loads the verified row with edit count 1.
        SaveRequest again = verification(c, ResultState::Verified, edited);
        again.reason = { QStringLiteral("It's a typo"), QStringLiteral("1|0|0|0"), QString() };
        a = saver.save(edited, again);
        QCOMPARE(a.editCount, 2);
        s = stored(c, request);
        QCOMPARE(s.editCount, 2);
        QCOMPARE(s.versions, 2);
        QCOMPARE(s.interpretation, QStringLiteral("{\\rtf1 Second reading}"));
        const Rows version
            = c.query(QStringLiteral("SELECT Interpretation, Reason, ReasonCategory, VerifybyID FROM "
                                     "RADIOLOGY.tbXrResultHistory WHERE RequestNum = ? AND Version = 2"),
                { request.toLongLong() });
        // A version holds the text that the save replaced: version 2 has the first draft's text,
        // and "Second reading" is in the result row alone.
        QCOMPARE(version.first(u"Interpretation"), QStringLiteral("{\\rtf1 First draft}"));
        QCOMPARE(version.first(u"Reason"), QStringLiteral("It`s a typo"));
        QCOMPARE(version.first(u"ReasonCategory"), QStringLiteral("1|0|0|0"));
        QCOMPARE(version.first(u"VerifybyID"), QStringLiteral("RAD01"));
    }

    void firstSaveVerifies()
    {
        TestDb db(TestDb::Demo);
        const SqlConnection c = db.open();
        const QString request = ResultTestData::addRequest(c);
        const ResultValues v = values(request);
        const AfterSave a = ResultSaver(c).save(v, verification(c, ResultState::NoResult, v));
        // With no earlier row there is nothing to count or archive: edit count 0 and no version,
        // where a draft verified afterwards gives 1 and 1.
        QCOMPARE(a.editCount, 0);
        QVERIFY(!a.versionArchived);
        const Stored s = stored(c, request);
        QCOMPARE(s.status, QStringLiteral("V"));
        QCOMPARE(s.editCount, 0);
        QCOMPARE(s.verifier, QStringLiteral("RAD01"));
        QCOMPARE(s.versions, 0);
        // The verification is also dated on the section's request row.
        QVERIFY(!c.scalar(QStringLiteral("SELECT VerifyDate FROM RADIOLOGY.tbXRRequest WHERE RequestNum = ?"),
                      { request.toLongLong() })
                     .toString()
                     .isEmpty());
    }

    // A verified result edited later: its version keeps when its text was verified, not when
    // it was replaced, in the list and in the opened version alike.
    void versionKeepsItsVerificationTime()
    {
        TestDb db(TestDb::Demo);
        const SqlConnection c = db.open();
        const QString request = ResultTestData::addRequest(c);
        const ResultSaver saver(c);
        const ResultValues v = values(request, QStringLiteral("First reading"));
        saver.save(v, verification(c, ResultState::NoResult, v));
        // Moves the first verification to a known time in the past; otherwise both would bear
        // nearly the same time and the check could not tell them apart. It runs before the next
        // SaveRequest is built, which then loads the row as changed here.
        c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyResults SET VerifyDate = '2024-03-05 11:07:00' "
                                 "WHERE RequestNum = ?"),
            { request.toLongLong() });

        const ResultValues edited = values(request, QStringLiteral("Second reading"));
        saver.save(edited, verification(c, ResultState::Verified, edited));
        // The result row itself now bears the time of the second verification.
        QVERIFY(!resultVerifyDate(c, request).startsWith(QStringLiteral("2024-03-05")));
        const Rows listed = ResultVersions::list(c, QStringLiteral("XRAY"), request);
        QCOMPARE(listed.count(), 1);
        // 11:07:00 on 2024-03-05 is shown without seconds, and the one-digit day is padded to two
        // places, hence the two blanks after "Mar".
        QCOMPARE(listed.text(0, 1), QStringLiteral("Mar  5 2024 11:07AM"));
        // Versions are numbered from 1. The first save archived none, so the edit made version 1.
        const std::optional<ResultVersions::Version> opened
            = ResultVersions::open(c, QStringLiteral("XRAY"), request, QStringLiteral("1"));
        QVERIFY(opened);
        QCOMPARE(opened->verifyDate, QStringLiteral("Mar  5 2024 11:07AM"));
        QCOMPARE(opened->interpretation, QStringLiteral("{\\rtf1 First reading}"));
    }

    // A save finds the result as its window loaded it, in the save's own transaction: one saved
    // at another workstation since is never written over. A verification saved since (a
    // re-verification of a result opened verified too) is refused in words; a draft saved since
    // is reported for the window to ask about, and the save that accepts it goes through.
    void savedElsewhere_data()
    {
        // The state is passed as an int, which Qt Test can hold without the enum being registered;
        // the test casts it back.
        QTest::addColumn<int>("opened"); // the state the window loaded
        QTest::addColumn<bool>("elsewhereVerifies"); // else the other workstation saves a draft
        QTest::addColumn<bool>("verifying");
        QTest::addColumn<QString>("message"); // the refusal; empty: a draft saved since

        const QString draftRefused
            = QStringLiteral("The result has already been verified. Unable to save it as a draft.");
        const QString verifyRefused = QStringLiteral(
            "The result has already been verified at another workstation. Unable to verify this window's "
            "text over it: close the window and open the verified result.");
        // Two openings with four rows each, and the row after the loop, make nine.
        const std::pair<ResultState, const char *> openings[]
            = { { ResultState::NoResult, "no result yet" }, { ResultState::Draft, "draft opened" } };
        for (const auto &[opened, name] : openings) {
            QTest::addRow("%s, drafted elsewhere, draft", name) << int(opened) << false << false << QString();
            QTest::addRow("%s, drafted elsewhere, verification", name)
                << int(opened) << false << true << QString();
            QTest::addRow("%s, verified elsewhere, draft", name)
                << int(opened) << true << false << draftRefused;
            QTest::addRow("%s, verified elsewhere, verification", name)
                << int(opened) << true << true << verifyRefused;
        }
        QTest::newRow("verified opened, verified again elsewhere, verification")
            << int(ResultState::Verified) << true << true << verifyRefused;
    }

    void savedElsewhere()
    {
        QFETCH(int, opened);
        QFETCH(bool, elsewhereVerifies);
        QFETCH(bool, verifying);
        QFETCH(QString, message);
        const ResultState state = ResultState(opened);
        TestDb db(TestDb::Demo);
        const SqlConnection c = db.open();
        const QString request = ResultTestData::addRequest(c);
        const ResultSaver saver(c);
        const ResultValues first = values(request, QStringLiteral("First reading"));
        // Brings the request to the state the window is to load. A verified one goes through both
        // saves, as a draft first.
        if (state != ResultState::NoResult)
            saver.save(first, draft(c, ResultState::NoResult, first));
        if (state == ResultState::Verified)
            saver.save(first, verification(c, ResultState::Draft, first));

        // This window loads the result; the other workstation saves it from the same state.
        const ResultValues mine = values(request, QStringLiteral("Reading of this window"));
        // Must be built before the other workstation's save: it holds the row as it was until
        // then, and that makes the save below a clash.
        SaveRequest r = verifying ? verification(c, state, mine) : draft(c, state, mine);
        const ResultValues other = values(request, QStringLiteral("Reading of the other workstation"));
        // This request is built from the same row and used at once, so it goes through.
        saver.save(other, elsewhereVerifies ? verification(c, state, other) : draft(c, state, other));
        // Taken after the other save, because that is what the refused one must leave untouched.
        const Stored before = stored(c, request);

        try {
            saver.save(mine, r);
            // QFAIL returns from the test; it throws nothing that the catch could take.
            QFAIL("saved over the other workstation's result");
        } catch (const SavedElsewhere &e) {
            // The exception brings the row as it is now in the database, which tells the window
            // whether a draft or a verification got in between.
            QCOMPARE(e.stored(), saver.stored(request, QStringLiteral("XR")));
            QCOMPARE(e.stored().verified(), elsewhereVerifies);
            if (!message.isEmpty())
                QCOMPARE(e.description(), message);
        }
        // A refused save leaves no trace: no status, edit count, version or audit entry. The text
        // can be compared with other.rtf directly, as it has no apostrophe for the saver to
        // replace.
        const Stored after = stored(c, request);
        QCOMPARE(after.status, before.status);
        QCOMPARE(after.interpretation, other.rtf);
        QCOMPARE(after.verifier, before.verifier);
        QCOMPARE(after.editCount, before.editCount);
        QCOMPARE(after.versions, before.versions);
        QCOMPARE(after.audits, before.audits);
        // A verification saved elsewhere cannot be accepted and written over, so the rest applies
        // to drafts.
        if (elsewhereVerifies)
            return;

        // The other's draft accepted: this window's text replaces it.
        r.state = ResultState::Draft;
        // State and loaded row have to move on together to what is stored now; with the old row
        // the save would be refused again.
        r.loaded = saver.stored(request, QStringLiteral("XR"));
        saver.save(mine, r);
        QCOMPARE(stored(c, request).interpretation, mine.rtf);
        // The request kept its verifying flag, so the verifier is filled exactly in the rows that
        // verify.
        QCOMPARE(stored(c, request).verifier.isEmpty(), !verifying);
    }

    // A fault in the middle of a save: the version table or the procedure-date table gone.
    void faultLeavesResultAsItWas_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("dropped");
        // Each row drops a table that its kind of save writes to: verifying a draft archives a
        // version, and a first save stores the procedure date.
        QTest::newRow("verification of a draft, no version table")
            << int(ResultState::Draft) << QStringLiteral("RADIOLOGY.tbXrResultHistory");
        QTest::newRow("first save, no procedure-date table")
            << int(ResultState::NoResult) << QStringLiteral("RADIOLOGY.tbRadioDateofProcedureDone");
    }

    void faultLeavesResultAsItWas()
    {
        QFETCH(int, state);
        QFETCH(QString, dropped);
        TestDb db(TestDb::Demo);
        const SqlConnection c = db.open();
        const QString request = ResultTestData::addRequest(c);
        const ResultSaver saver(c);
        const ResultValues v = values(request, QStringLiteral("Draft text"));
        // The draft has to be saved while all tables still exist.
        if (ResultState(state) == ResultState::Draft)
            saver.save(v, draft(c, ResultState::NoResult, v));
        const Stored before = stored(c, request);
        // A table name cannot be bound as a parameter, so it is joined into the statement.
        c.execute(QStringLiteral("DROP TABLE ") + dropped);

        // The text differs from the draft's, so a partly written save would show.
        const ResultValues changed = values(request, QStringLiteral("Verified text"));
        QVERIFY_THROWS_EXCEPTION(DbError, saver.save(changed, verification(c, ResultState(state), changed)));
        // The failed save must leave no transaction open on the connection.
        QCOMPARE(c.transactionDepth(), 0);
        const Rows row
            = c.query(QStringLiteral("SELECT Status FROM RADIOLOGY.tbXRRequest WHERE RequestNum = ?"),
                { request.toLongLong() });
        // The section's request row must keep the same status as the main request row.
        QCOMPARE(row.first(u"Status"), before.status);
        // The versions are not compared: where the history table was dropped, stored() gives -1
        // for them now.
        const Stored after = stored(c, request);
        QCOMPARE(after.status, before.status);
        QCOMPARE(after.editCount, before.editCount);
        QCOMPARE(after.interpretation, before.interpretation);
        QCOMPARE(after.verifier, before.verifier);
        QCOMPARE(after.audits, before.audits);
        // No result row before the fault means none in the section's table either; a draft saved
        // before it has exactly one.
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
                      { request.toLongLong() })
                     .toInt(),
            before.editCount < 0 ? 0 : 1);
    }
};

// Runs without a GUI application, since the saver needs no window.
QTEST_GUILESS_MAIN(TestResultSave)
#include "tst_resultsave.moc"
