/*
 * Opens requests through ResultLoader against a demo database and checks the LoadedResult that the
 * result window would be filled from. Each test makes its own TestDb, adds a request, sets the
 * user and settings with context() and opens the request. Where a saved result is needed,
 * saveResult() passes the loaded values back through ResultSaver and the request is opened a
 * second time, so the loader reads rows that the saver wrote. That order matters: a save takes its
 * state and stored row from the opening just before it.
 */
#include <QHash>
#include <QtTest>

#include "ResultLoad.h"
#include "ResultSave.h"
#include "ResultTestData.h"
#include "TestDb.h"

using namespace ResultEntry;

namespace {

// A request of the X-ray department for the demo patient 0000201, under the names the request
// was taken with (the patient's record has since been corrected).
QString addLoadedRequest(const SqlConnection &c)
{
    // Last name, first name and sex differ from the patient's record (BAUTISTA, ROMEO, M) and the
    // middle name is empty, so a test can tell from which of the two the loader took a value.
    c.execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, TransDate, ItemID, Description, "
        "RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, RoomID, RequestDoctorCode, "
        "Sex, Status) VALUES ('XR-7', '2024-03-05 09:15:00', 'XR001', 'CHEST PA', 'XR', "
        "'0000201', '240011', 'BAUTISTAH', 'ROMY', '', 'P-305', 'D0001', 'F', 'X')"));
    // The insert names no RequestNum, so the number is read back as the highest one. This holds as
    // long as the new row has the largest number and nothing else inserts in between.
    const qlonglong n
        = c.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests")).toLongLong();
    // The same request in the section's own table, under the same number and with the same status.
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbXRRequest (RequestNum, Code, RefNum, TransDate, ItemID, "
                       "Description, RevenueID, HospNum, IdNum, Status) VALUES (?, 'XR001', 'XR-7', "
                       "'2024-03-05 09:15:00', 'XR001', 'CHEST PA', 'XR', '0000201', '240011', 'X')"),
        { n });
    return QString::number(n);
}

// Settings and user of the opening window. An empty doctor means a user who is no doctor. The
// tests of a verified result rely on resultEdit "0": with it an edit count of 0 leaves the editor
// open and 1 locks it.
OpenContext context(const QString &doctor = {}, bool onlyRadiologist = false)
{
    OpenContext x;
    x.settings.updateOnlyByRadiologist = onlyRadiologist;
    x.settings.resultEdit = QStringLiteral("0");
    x.userDoctorId = doctor;
    // Differs from the name the database has for D0001 (Ana Mendoza Reyes), which shows whether a
    // name came from the user or from a look-up.
    x.userDoctorName = doctor.isEmpty() ? QString() : QStringLiteral("Jose Reyes");
    x.verifyRight = true;
    return x;
}

// Saves a result as the window would, from what the loader gave.
void saveResult(const SqlConnection &c, LoadedResult &r, const QString &text, bool verifying,
    const QString &fileNo = {}, const QString &radiologist = QStringLiteral("D0001"))
{
    // The values are copied, so r still holds what was loaded; the request must be opened again to
    // see the saved result.
    ResultValues v = r.values;
    // The text goes into the RTF unescaped: it must hold no braces or backslashes.
    v.rtf = QStringLiteral("{\\rtf1 %1}").arg(text);
    v.plainText = text;
    // Replaces the file number the loader gave (X-201 for the demo patient), with an empty one
    // when the caller passes none.
    v.fileNo = fileNo;
    v.radiologistId = radiologist;
    v.radTechId = QStringLiteral("TECH01");
    v.examDate = QDateTime(QDate(2024, 3, 5), QTime(9, 40, 0));
    SaveRequest s;
    s.state = r.state;
    // State and stored row must come from the latest opening, because the saver refuses a save
    // when the result has changed since it was loaded.
    s.loaded = r.stored;
    s.verifying = verifying;
    s.actingUser = QStringLiteral("RAD01");
    s.verifier = verifying ? QStringLiteral("RAD01") : QString();
    ResultSaver(c).save(v, s);
}

} // namespace

// Opening a request's result: the request, its patient, its saved result and the controls, each
// later step of the opening overriding what an earlier one set.
class TestResultLoad : public QObject
{
    Q_OBJECT

private slots:
    void newRequest()
    {
        // The request has no result yet, so each value must come from the request, the patient's
        // record or a default.
        TestDb db(TestDb::Demo);
        const SqlConnection c = db.open();
        const QString request = addLoadedRequest(c);

        const std::optional<LoadedResult> r
            = ResultLoader(c).open({ request, QStringLiteral("XR"), QStringLiteral("ONGOING") }, context());
        QVERIFY(r);
        QCOMPARE(r->state, ResultState::NoResult);
        QCOMPARE(r->gType, QStringLiteral("1"));
        QCOMPARE(r->sectionForm, QStringLiteral("XRAY"));
        QCOMPARE(r->editorText, QStringLiteral("CHEST PA")); // a new result starts with the exam's name
        // The exam's name put into the editor does not count as a baseline, and the edit count has
        // no value at all, unlike the 0 of a saved draft in savedResult().
        QVERIFY(r->baselineText.isEmpty());
        QVERIFY(!r->editCount);
        QCOMPARE(r->requestRefNum, QStringLiteral("XR-7"));
        // Month first and without the time: the request's 2024-03-05 09:15:00 becomes 03/05/2024.
        QCOMPARE(r->values.transDate, QStringLiteral("03/05/2024"));
        QCOMPARE(r->values.examCode, QStringLiteral("XR001"));
        QCOMPARE(r->values.doctorId, QStringLiteral("D0001"));
        // The requesting doctor is named first name first; the same D0001 as radiologist of a
        // saved result reads "Reyes, Ana M.".
        QCOMPARE(r->doctorName, QStringLiteral("Ana Mendoza Reyes"));
        // The patient's record wins over the names and sex on the request.
        QCOMPARE(r->values.lastName, QStringLiteral("BAUTISTA"));
        QCOMPARE(r->values.firstName, QStringLiteral("ROMEO"));
        QCOMPARE(r->values.middleName, QStringLiteral("CRUZ"));
        QCOMPARE(r->sex, QStringLiteral("M"));
        QCOMPARE(r->birthDate, QStringLiteral("02/03/1958"));
        // No result file number: the patient's X-ray number.
        QCOMPARE(r->values.fileNo, QStringLiteral("X-201"));
        QCOMPARE(r->loadedFileNo, QStringLiteral("X-201"));
        QVERIFY(r->values.radiologistId.isEmpty());
        QCOMPARE(r->caption, QStringLiteral("BAUTISTA, ROMEO CRUZ - [X-RAY Result Entry]"));
        QVERIFY(r->controls.draftButtons);
        QVERIFY(r->controls.verifyButtons);
        QVERIFY(!r->controls.editorLocked);

        // An unknown number, and a known request asked for under another section, both give an
        // empty optional instead of an error.
        QVERIFY(!ResultLoader(c).open({ QStringLiteral("999999"), QStringLiteral("XR"), {} }, context()));
        QVERIFY(!ResultLoader(c).open({ request, QStringLiteral("CT"), {} }, context()));
    }

    // A request without result: what the request itself gives the window. %1 is the request.
    void newRequestFromTheRequest_data()
    {
        // The statements run after the request is added and before it is opened. The field is one
        // of the keys of the hash in the test below.
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // The highest number of the section plus one: 9000000041 gives 9000000042. X-9999999999 is
        // no plain number, 9500000000 belongs to CT and NULL does not count. 95 would win a
        // comparison as text, so the numbers must be compared by value, and they are too large for
        // 32 bits.
        QTest::newRow("next control number")
            << QStringList { "INSERT INTO RADIOLOGY.tbRadiologyResults (RequestNum, RevenueID, ControlNum) "
                             "VALUES (900001, 'XR', '9000000041'), (900002, 'XR', 'X-9999999999'), "
                             "(900003, 'CT', '9500000000'), (900004, 'XR', '95'), (900005, 'XR', NULL)" }
            << "control"
            << "9000000042";
        // With the doctor code 0 the name comes from the request itself, not from a look-up by
        // code.
        QTest::newRow("outside physician")
            << QStringList { "UPDATE RADIOLOGY.tbRadiologyRequests SET RequestDoctorCode = '0', "
                             "RequestDoctorName = 'DR. JUAN DELA CRUZ' WHERE RequestNum = %1" }
            << "doctor"
            << "DR. JUAN DELA CRUZ";
        QTest::newRow("patient's civil status")
            << QStringList { "UPDATE PATIENT_DATA.tbMaster SET CivilStatus = '3' WHERE HospNum = '0000201'" }
            << "civil"
            << "3";
        QTest::newRow("no civil status is none")
            << QStringList { "UPDATE PATIENT_DATA.tbMaster SET CivilStatus = NULL WHERE HospNum = '0000201'" }
            << "civil"
            << "";
        // The request is moved to a number in the cash patients' table, where the column is called
        // CivilStatusId.
        QTest::newRow("walk-in's civil status")
            << QStringList { "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, CivilStatusId) "
                             "VALUES ('T-77', 'SANTOS', '2')",
                   "UPDATE RADIOLOGY.tbRadiologyRequests SET HospNum = 'T-77' WHERE RequestNum = %1" }
            << "civil"
            << "2";
        // An empty middle name still leaves the blank before it, hence two blanks in front of the
        // dash.
        QTest::newRow("caption of the names as they are")
            << QStringList { "UPDATE PATIENT_DATA.tbMaster SET MiddleName = '' WHERE HospNum = '0000201'" }
            << "caption"
            << "BAUTISTA, ROMEO  - [X-RAY Result Entry]";
    }
    void newRequestFromTheRequest()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, field);
        QFETCH(QString, value);
        TestDb db(TestDb::Demo);
        const SqlConnection c = db.open();
        const QString request = ResultTestData::addRequest(c);
        // arg() is called just for statements with a %1, since Qt warns about a string that has no
        // place for the argument.
        for (const QString &sql : statements)
            c.execute(sql.contains(QLatin1String("%1")) ? sql.arg(request) : sql);
        const std::optional<LoadedResult> r
            = ResultLoader(c).open({ request, QStringLiteral("XR"), {} }, context());
        QVERIFY(r);
        QCOMPARE(r->state, ResultState::NoResult);
        // A new data row must use one of these keys; value() gives an empty string for an unknown
        // one.
        const QHash<QString, QString> got { { QStringLiteral("control"), r->values.controlNo },
            { QStringLiteral("doctor"), r->doctorName }, { QStringLiteral("civil"), r->civilStatus },
            { QStringLiteral("caption"), r->caption } };
        QCOMPARE(got.value(field), value);
    }

    void userIsTheDefaultRadiologist()
    {
        TestDb db(TestDb::Demo);
        const SqlConnection c = db.open();
        const QString request = addLoadedRequest(c);
        std::optional<LoadedResult> r
            = ResultLoader(c).open({ request, QStringLiteral("XR"), {} }, context(QStringLiteral("D0001")));
        QCOMPARE(r->values.radiologistId, QStringLiteral("D0001"));
        // The name comes with the user from the context, not from the look-up, which would give
        // Ana Reyes.
        QCOMPARE(r->radiologistName, QStringLiteral("Jose Reyes"));

        // A saved result's radiologist is kept; the user fills only an empty one.
        saveResult(c, *r, QStringLiteral("Draft"), false, {}, QStringLiteral("D0009"));
        r = ResultLoader(c).open({ request, QStringLiteral("XR"), {} }, context(QStringLiteral("D0001")));
        QCOMPARE(r->values.radiologistId, QStringLiteral("D0009"));
    }

    void savedResult()
    {
        // Saves a draft from a first opening and opens the request again, to check what the stored
        // row changes against a new result.
        TestDb db(TestDb::Demo);
        const SqlConnection c = db.open();
        const QString request = addLoadedRequest(c);
        std::optional<LoadedResult> r
            = ResultLoader(c).open({ request, QStringLiteral("XR"), {} }, context());
        saveResult(c, *r, QStringLiteral("The patient's heart is normal."), false, QStringLiteral("F-77"));

        // The list still says "X": the database's state wins.
        r = ResultLoader(c).open({ request, QStringLiteral("XR"), QStringLiteral("X") }, context());
        QCOMPARE(r->state, ResultState::Draft);
        QCOMPARE(r->editCount, std::optional<int>(0));
        // The saver writes an apostrophe as a backquote. The stored text keeps the backquote as
        // the database has it, while the editor's text and the baseline get the apostrophe back.
        QCOMPARE(r->stored->text, QStringLiteral("{\\rtf1 The patient`s heart is normal.}"));
        QVERIFY(!r->stored->verified());
        QCOMPARE(r->editorText, QStringLiteral("{\\rtf1 The patient's heart is normal.}"));
        QCOMPARE(r->baselineText, QStringLiteral("The patient's heart is normal."));
        QCOMPARE(r->values.radiologistId, QStringLiteral("D0001"));
        // Named as the doctor-name look-up names the radiologist of a new result.
        QCOMPARE(r->radiologistName, QStringLiteral("Reyes, Ana M."));
        QCOMPARE(r->values.radTechId, QStringLiteral("TECH01"));
        QCOMPARE(r->values.examDate, QDateTime(QDate(2024, 3, 5), QTime(9, 40, 0)));
        QCOMPARE(r->examDateText, QStringLiteral("03/05/2024 09:40:00"));
        // The result's file number wins over the patient's section number.
        QCOMPARE(r->values.fileNo, QStringLiteral("F-77"));
        QCOMPARE(r->loadedFileNo, QStringLiteral("F-77"));
        QVERIFY(r->verifierId.isEmpty());
        QVERIFY(r->controls.draftButtons);
    }

    // The controls of a verified result: the edit limit decides after the radiologist-only lock.
    void verifiedResultControls_data()
    {
        // The number of verifying saves made before the result is opened for the check; the edit
        // count is one less.
        QTest::addColumn<int>("verifications");
        QTest::addColumn<bool>("onlyRadiologist");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("verify");
        QTest::newRow("verified once, within the limit") << 1 << false << false << true;
        // Edit count 0: the edit limit opens the editor again although the user is no doctor, but
        // the verify buttons stay off.
        QTest::newRow("within the limit, user no doctor") << 1 << true << false << false;
        // Edit count 1 is over the limit of 0, so the editor is locked even with the
        // radiologist-only setting off.
        QTest::newRow("edited after verification, over the limit") << 2 << false << true << false;
    }

    void verifiedResultControls()
    {
        QFETCH(int, verifications);
        QFETCH(bool, onlyRadiologist);
        QFETCH(bool, locked);
        QFETCH(bool, verify);
        TestDb db(TestDb::Demo);
        const SqlConnection c = db.open();
        const QString request = addLoadedRequest(c);
        std::optional<LoadedResult> r
            = ResultLoader(c).open({ request, QStringLiteral("XR"), {} }, context());
        // Each save needs a fresh opening: the first starts from no result and leaves edit count
        // 0, the second from the verified result and leaves 1.
        for (int i = 0; i < verifications; ++i) {
            saveResult(c, *r, QStringLiteral("Reading %1").arg(i), true);
            r = ResultLoader(c).open({ request, QStringLiteral("XR"), {} }, context());
        }
        // The radiologist-only setting applies to this last opening alone, so it cannot affect the
        // saves that prepare the result.
        r = ResultLoader(c).open({ request, QStringLiteral("XR"), {} }, context({}, onlyRadiologist));
        QCOMPARE(r->state, ResultState::Verified);
        QCOMPARE(r->verifierId, QStringLiteral("RAD01"));
        QCOMPARE(r->editCount, std::optional<int>(verifications - 1));
        QCOMPARE(r->controls.editorLocked, locked);
        QCOMPARE(r->controls.verifyButtons, verify);
        QVERIFY(!r->controls.draftButtons);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestResultLoad)
#include "tst_resultload.moc"
