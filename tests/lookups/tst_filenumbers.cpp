/*
 * Drives the film-file number logic through a real frame and a test database, then checks the text
 * box, the messages and the stored rows. Each database test builds a TestDb, logs in, sets
 * counters and patients with the helpers, and only then creates a FileNumberFrame, which gets its
 * patient from a callback. Clicking New proposes a number from the department's counter without
 * moving it; Save writes the number to the patient's row and advances the counter. Login, the
 * current department and the selected exams are shared program state, so the set-up comes before
 * the clicks that depend on it.
 */
#include "WindowFixture.h"

#include "FileNumberFrame.h"
#include "FileNumbers.h"
#include "LookupsWindows.h"
#include "RadioSearch.h"
#include "RadioSearchDb.h"
#include "SectionState.h"
#include "clsRadioSearch.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>

using namespace WindowFixture;

namespace {

// FileNumber holds the last number given, so a test that sets 123 expects 124 next. This is an
// UPDATE only: it changes nothing unless the department already has a row in tbRadioSetup.
void setCounter(TestDb &db, const QString &department, const QVariant &last, const QVariant &prefix)
{
    db.connection().execute(
        QStringLiteral(
            "UPDATE RADIOLOGY.tbRadioSetup SET FileNumber = ?, FileNoPrefix = ? WHERE RevenueID = ?"),
        { last, prefix, department });
}

// The counter comes back as text, so tests compare it with strings such as "124".
QString counterOf(const SqlConnection &c, const QString &department)
{
    return c
        .scalar(QStringLiteral("SELECT FileNumber FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = ?"),
            { department })
        .toString();
}

// An empty xrayNum is stored as NULL, meaning the patient has no film number yet. The last name is
// built from hospNum, which lets a test predict the holder's name in the clash question, for
// example "LAST FN-2".
void addPatient(const SqlConnection &c, const QString &hospNum, const QString &xrayNum = {})
{
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, MiddleName, "
                             "XRayNum) VALUES (?, ?, ?, ?, ?)"),
        { hospNum, QStringLiteral("LAST ") + hospNum, QStringLiteral("FIRST"), QStringLiteral("M"),
            xrayNum.isEmpty() ? QVariant() : QVariant(xrayNum) });
}

// A placeholder cannot stand for a column name, so the column is put into the SQL text; pass fixed
// names only. A NULL number reads back as an empty string, which is how the tests recognise
// "nothing stored".
QString fileNumOf(TestDb &db, const char *column, const QString &hospNum)
{
    return db.connection()
        .scalar(QStringLiteral("SELECT %1 FROM PATIENT_DATA.tbMaster WHERE HospNum = ?")
                    .arg(QLatin1String(column)),
            { hospNum })
        .toString();
}

QString xrayNumOf(TestDb &db, const QString &hospNum)
{
    return fileNumOf(db, "XRayNum", hospNum);
}

// Builds the patient a frame asks for, with the same names addPatient stores. It writes nothing to
// the database, so a test that saves must also call addPatient. One registration fills both the
// HMO and the charity field.
FileNumberFrame::Patient patient(const QString &hospNum, const QString &registration = QStringLiteral("O-1"))
{
    FileNumberFrame::Patient p;
    p.hospNum = hospNum;
    p.lastName = QStringLiteral("LAST ") + hospNum;
    p.firstName = QStringLiteral("FIRST");
    p.middleName = QStringLiteral("M");
    p.hmoRegistration = p.charityRegistration = registration;
    return p;
}

} // namespace

// The department's film-file numbers: how a number is made, the question when a typed number
// belongs to someone else, the "XM" filing rule, and the counter, which moves once per stored
// number and never gives two workstations one number.
class TestFileNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerLookupsWindows(); }
    void init();
    void nextNumber_data();
    void nextNumber();
    void newProposesAndSaveStores_data();
    void newProposesAndSaveStores();
    void departmentWithoutCounter();
    void typedNumberOfAnotherPatient_data();
    void typedNumberOfAnotherPatient();
    void saveRefusesBlankAndClash();
    void sectionHFilesUnderXM();
    void twoProposalsStoreTwoNumbers();
    void resultEntryConfirmation();
    void theFrameActsByItsWindowsSection_data();
    void theFrameActsByItsWindowsSection();
    void claimsAtOnce();
};

// Qt Test calls this before every test function and again before every data row, so each row
// starts with the search classes newly initialised.
void TestFileNumbers::init()
{
    installRadioSearch();
    gSearchFacade().Initialize_Classes();
}

// The expected text is lead, prefix, counter plus one, then suffix. With lead "C", prefix "XR-"
// and last number 123 that gives "CXR-124".
void TestFileNumbers::nextNumber_data()
{
    QTest::addColumn<qint64>("last");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("lead");
    QTest::addColumn<bool>("hmo");
    QTest::addColumn<bool>("charity");
    QTest::addColumn<QString>("expected");
    QTest::newRow("prefix and counter") << qint64(123) << "XR-"
                                        << "" << false << false << "XR-124";
    QTest::newRow("HMO suffix") << qint64(123) << "XR-"
                                << "" << true << false << "XR-124H";
    // Fixes the order of the two suffixes: 41 + 1 = 42, then H for HMO, then P for charity.
    QTest::newRow("charity after HMO") << qint64(41) << "XR-"
                                       << "" << true << true << "XR-42HP";
    QTest::newRow("charity alone") << qint64(41) << "XR-"
                                   << "" << false << true << "XR-42P";
    // A counter at zero with no prefix gives the bare "1", without padding.
    QTest::newRow("no prefix") << qint64(0) << ""
                               << "" << false << false << "1";
    QTest::newRow("cash tag before the prefix") << qint64(123) << "XR-"
                                                << "C" << false << false << "CXR-124";
    // 32767 is the largest signed 16-bit value; the next number must be 32768 rather than wrap
    // round, hence the qint64 column.
    QTest::newRow("beyond 16 bits") << qint64(32767) << ""
                                    << "" << false << false << "32768";
}

void TestFileNumbers::nextNumber()
{
    QFETCH(qint64, last);
    QFETCH(QString, prefix);
    QFETCH(QString, lead);
    QFETCH(bool, hmo);
    QFETCH(bool, charity);
    QFETCH(QString, expected);
    // suffixFor takes each flag with its letter and joins the letters whose flag is set. Two false
    // flags leave the suffix empty.
    const FileNumbers::Affixes affixes { lead,
        FileNumbers::suffixFor(hmo, QStringLiteral("H"), charity, QStringLiteral("P")) };
    // This works on plain values, so these rows need neither a database nor a login.
    QCOMPARE(FileNumbers::nextNumber({ last, prefix }, affixes), expected);
}

// Both rows start from the same counter, 123, and differ only in the registration, so the trailing
// H comes from the patient and not from the department.
void TestFileNumbers::newProposesAndSaveStores_data()
{
    QTest::addColumn<QString>("registration");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ordinary patient") << "O24-0011B"
                                      << "XR-124";
    QTest::newRow("HMO member") << "O24-0013B"
                                << "XR-124H";
}

// Follows one number from proposal to storage, then saves a typed one over it. The counter goes
// 123, 124, 125: one step for each save and none for the proposal.
void TestFileNumbers::newProposesAndSaveStores()
{
    QFETCH(QString, registration);
    QFETCH(QString, expected);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    setCounter(db, QStringLiteral("XR"), QStringLiteral("123"), QStringLiteral("XR-"));
    // The letter appended for HMO patients is a program-wide setting, so it is set before New is
    // clicked.
    G().gHMOFileNum = QStringLiteral("H");
    addPatient(db.connection(), QStringLiteral("FN-1"));
    FileNumberFrame frame({}, [&] { return patient(QStringLiteral("FN-1"), registration); });

    frame.newButton()->click();
    QCOMPARE(frame.number(), expected);
    // With default options New stays enabled after a proposal; resultEntryConfirmation covers the
    // option that turns it off.
    QVERIFY(frame.newButton()->isEnabled());
    QVERIFY(frame.saveButton()->isEnabled());
    // Proposing takes nothing.
    QCOMPARE(counterOf(db.connection(), QStringLiteral("XR")), QStringLiteral("123"));
    QVERIFY(db.messageTexts().isEmpty());

    frame.saveButton()->click();
    QCOMPARE(db.messageTexts(), QStringList { FileNumbers::savedText() });
    // The patient's row now holds exactly what the box showed, suffix included, while the counter
    // holds only the plain number, 124.
    QCOMPARE(xrayNumOf(db, QStringLiteral("FN-1")), expected);
    QCOMPARE(counterOf(db.connection(), QStringLiteral("XR")), QStringLiteral("124"));

    // A typed number is stored as it stands and still moves the counter.
    frame.setNumber(QStringLiteral(" MANUAL-7 "));
    // The blanks around the typed text are trimmed before storing, and no prefix or suffix is
    // added.
    frame.saveButton()->click();
    QCOMPARE(xrayNumOf(db, QStringLiteral("FN-1")), QStringLiteral("MANUAL-7"));
    QCOMPARE(counterOf(db.connection(), QStringLiteral("XR")), QStringLiteral("125"));
}

// With the setup row deleted there is no counter to count from, so New asks a question instead of
// proposing a number.
void TestFileNumbers::departmentWithoutCounter()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    db.connection().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'XR'"));
    int asked = 0;
    // Answers Yes to the first two questions and No to the third, because asked is raised before
    // it is compared with 3. Other boxes get OK. Without the final No the series would not end.
    db.recordMessages([&](const Ui::MsgBoxCall &call) {
        if (call.text == FileNumbers::generateQuestion())
            return ++asked < 3 ? int(Ui::Yes) : int(Ui::No);
        return int(Ui::OK);
    });
    FileNumberFrame frame({}, [] { return patient(QStringLiteral("FN-1")); });
    frame.newButton()->click();
    // Every Yes asks again; only No ends the series.
    QCOMPARE(asked, 3);
    QCOMPARE(db.messages().first().title, QStringLiteral("Confirmation"));
    QCOMPARE(db.messages().first().style, Ui::YesNo | Ui::Question | 256);
    QCOMPARE(db.messageTexts().last(), FileNumbers::cancelledText());
    QVERIFY(frame.number().isEmpty());
    // After the cancel the box is empty and New is disabled, unlike after a successful proposal,
    // while Save remains enabled.
    QVERIFY(!frame.newButton()->isEnabled());
    QVERIFY(frame.saveButton()->isEnabled());
}

// The asked column tells whether the clash question must appear. In the first two rows no question
// comes up, so their answer has no effect.
void TestFileNumbers::typedNumberOfAnotherPatient_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free number") << "FREE-1" << int(Ui::Yes) << false << "FREE-1";
    QTest::newRow("the patient's own") << "OWN-1" << int(Ui::Yes) << false << "OWN-1";
    // Declining the generated number empties the box, so the other patient's number does not stay
    // in it.
    QTest::newRow("another's, No") << "X-41" << int(Ui::No) << true << "";
    // The control number is the highest ten-digit number given, 0000000041.
    QTest::newRow("another's, Yes") << "X-41" << int(Ui::Yes) << true << "0000000042";
}

// Checks the typed-number check by itself, without Save. The generated number comes from the
// numbers patients already hold, not from the department's counter.
void TestFileNumbers::typedNumberOfAnotherPatient()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, expected);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    const SqlConnection &c = db.connection();
    // Three holders set up the cases: FN-1 has its own number, FN-2 has the one that clashes, and
    // FN-3 has the ten-digit number that the generated one follows, so 0000000041 leads to
    // 0000000042.
    addPatient(c, QStringLiteral("FN-1"), QStringLiteral("OWN-1"));
    addPatient(c, QStringLiteral("FN-2"), QStringLiteral("X-41"));
    addPatient(c, QStringLiteral("FN-3"), QStringLiteral("0000000041"));
    db.recordMessages([answer](const Ui::MsgBoxCall &) { return answer; });
    FileNumberFrame frame({}, [] { return patient(QStringLiteral("FN-1")); });
    frame.setNumber(typed);
    // The check is called directly, so the test does not depend on keyboard focus moving between
    // widgets.
    frame.txtFileNumber_Validate();
    QCOMPARE(frame.number(), expected);
    if (asked) {
        // Comparing the whole list also proves that the question came up once only. The name in it
        // is that of FN-2, the holder, and not of the frame's own patient.
        QCOMPARE(db.messageTexts(),
            QStringList {
                QStringLiteral("The File Num. X-41 is assigned to LAST FN-2, FIRST M. Do you want to use a "
                               "computer generated number?") });
        QCOMPARE(db.messages().first().style, Ui::YesNo | Ui::Question);
    } else {
        QVERIFY(db.messageTexts().isEmpty());
    }
}

// Both refusals run on one frame, and the patient's number and the counter are checked at the end,
// so neither attempt may have left a trace.
void TestFileNumbers::saveRefusesBlankAndClash()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    setCounter(db, QStringLiteral("XR"), QStringLiteral("5"), QString());
    addPatient(db.connection(), QStringLiteral("FN-1"));
    addPatient(db.connection(), QStringLiteral("FN-2"), QStringLiteral("X-9"));
    // Questions with Yes and No get No, which declines the generated number; plain notices get OK.
    db.recordMessages(
        [](const Ui::MsgBoxCall &call) { return call.buttons() == Ui::YesNo ? Ui::No : Ui::OK; });
    FileNumberFrame frame({}, [] { return patient(QStringLiteral("FN-1")); });
    // Blanks are no number: nothing is stored and the counter stays.
    frame.setNumber(QStringLiteral("  "));
    frame.saveButton()->click();
    QCOMPARE(db.messageTexts(), QStringList { FileNumbers::noNumberText() });
    // Another patient's number is not stored when the clerk declines a new one.
    frame.setNumber(QStringLiteral("X-9"));
    frame.saveButton()->click();
    // The message record adds up over the test: one notice for the blank number and one question
    // for X-9.
    QCOMPARE(db.messageTexts().size(), 2);
    QVERIFY(frame.number().isEmpty());
    QCOMPARE(xrayNumOf(db, QStringLiteral("FN-1")), QString());
    QCOMPARE(counterOf(db.connection(), QStringLiteral("XR")), QStringLiteral("5"));
}

// An exam of section H changes which series a number is filed in, but not which department counts
// it. US and XR get counters far apart, 10 and 500, so a mix-up would show in the result.
void TestFileNumbers::sectionHFilesUnderXM()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    // The switch makes US current and the next call loads its settings. Both come before the frame
    // is created, so it works under US.
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("US")));
    StoredProcs::LoadDepartmentSettings(QStringLiteral("US"));
    setCounter(db, QStringLiteral("US"), QStringLiteral("10"), QStringLiteral("US-"));
    setCounter(db, QStringLiteral("XR"), QStringLiteral("500"), QStringLiteral("XR-"));
    addPatient(db.connection(), QStringLiteral("FN-1"));
    // ORDER BY with LIMIT 1 picks the same exam on every run; any XR exam will do, since its
    // section is overwritten next.
    const QString exam = db.connection()
                             .scalar(QStringLiteral("SELECT ItemID FROM RADIOLOGY.tbBillExamListing "
                                                    "WHERE RevenueID = 'XR' ORDER BY ItemID LIMIT 1"))
                             .toString();
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET SectionID = 'H' WHERE ItemID = ?"), { exam });
    // The lookup goes by the selected exams: with this section H exam selected it answers XM
    // although the current department is US.
    G().gSelectedExamIDs = exam;
    QCOMPARE(FileNumbers::lookupDepartment(), QStringLiteral("XM"));
    FileNumberFrame frame({}, [] { return patient(QStringLiteral("FN-1")); });
    frame.newButton()->click();
    QCOMPARE(frame.number(), QStringLiteral("US-11"));
    frame.saveButton()->click();
    // Filed under the X-ray number, counted by the current department.
    QCOMPARE(xrayNumOf(db, QStringLiteral("FN-1")), QStringLiteral("US-11"));
    QCOMPARE(counterOf(db.connection(), QStringLiteral("US")), QStringLiteral("11"));
    QCOMPARE(counterOf(db.connection(), QStringLiteral("XR")), QStringLiteral("500"));
    // With no exam selected the lookup falls back to the current department. Clearing the list
    // also keeps this global from reaching later tests.
    G().gSelectedExamIDs.clear();
    QCOMPARE(FileNumbers::lookupDepartment(), QStringLiteral("US"));
}

// Covers a proposal that has gone stale by the time it is saved. Both frames show XR-124; the
// first save takes it, and the second must find another number.
void TestFileNumbers::twoProposalsStoreTwoNumbers()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    setCounter(db, QStringLiteral("XR"), QStringLiteral("123"), QStringLiteral("XR-"));
    addPatient(db.connection(), QStringLiteral("FN-1"));
    addPatient(db.connection(), QStringLiteral("FN-2"));
    // XR-125 is already held, so the second save has to pass over it: 124 is taken, 125 belongs to
    // FN-3, and 126 is free. The counter follows to 126 and does not stop at 125.
    addPatient(db.connection(), QStringLiteral("FN-3"), QStringLiteral("XR-125"));
    FileNumberFrame one({}, [] { return patient(QStringLiteral("FN-1")); });
    FileNumberFrame two({}, [] { return patient(QStringLiteral("FN-2")); });
    one.newButton()->click();
    two.newButton()->click();
    QCOMPARE(one.number(), QStringLiteral("XR-124"));
    QCOMPARE(two.number(), QStringLiteral("XR-124"));
    one.saveButton()->click();
    two.saveButton()->click();
    // The second takes the next number nobody holds, and shows it.
    QCOMPARE(xrayNumOf(db, QStringLiteral("FN-1")), QStringLiteral("XR-124"));
    QCOMPARE(xrayNumOf(db, QStringLiteral("FN-2")), QStringLiteral("XR-126"));
    QCOMPARE(two.number(), QStringLiteral("XR-126"));
    QCOMPARE(counterOf(db.connection(), QStringLiteral("XR")), QStringLiteral("126"));
}

// Sets the frame up through its options, with other widget names and with New allowed once. The
// counter at 1 without a prefix makes the proposal "2".
void TestFileNumbers::resultEntryConfirmation()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    setCounter(db, QStringLiteral("XR"), QStringLiteral("1"), QString());
    FileNumberFrame::Options options;
    options.boxName = QStringLiteral("txtFileNo");
    options.saveName = QStringLiteral("cmdOK");
    options.keepNewEnabled = false;
    options.checkTypedNumber = false;
    FileNumberFrame frame(options, [] { return patient(QStringLiteral("FN-1")); });
    // findChild returns null when no child has that object name, so these two checks prove that
    // the names from the options reached the widgets.
    QVERIFY(frame.findChild<QLineEdit *>(QStringLiteral("txtFileNo")));
    QVERIFY(frame.findChild<QPushButton *>(QStringLiteral("cmdOK")));
    frame.newButton()->click();
    QCOMPARE(frame.number(), QStringLiteral("2"));
    QVERIFY(!frame.newButton()->isEnabled());
    QVERIFY(frame.saveButton()->isEnabled());
}

// An action is one or more steps joined by ", " and run in order. Empty stored text means the
// patient's row still has no X-ray number, and the counter column refers to XR, which moves from
// 123 to 124 only in rows that save.
void TestFileNumbers::theFrameActsByItsWindowsSection_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("counter");
    QTest::newRow("*New proposes") << "new"
                                   << ""
                                   << "XR-124"
                                   << ""
                                   << "123";
    QTest::newRow("Save stores the proposal") << "new, save"
                                              << ""
                                              << "XR-124"
                                              << "XR-124"
                                              << "124";
    QTest::newRow("Save stores a typed number") << "save"
                                                << "MANUAL-7"
                                                << "MANUAL-7"
                                                << "MANUAL-7"
                                                << "124";
    // Another patient holds X-41 among the X-ray numbers only; the highest ten-digit X-ray number
    // is 0000000041.
    QTest::newRow("Save offers for a number held in the series") << "save"
                                                                 << "X-41"
                                                                 << "0000000042"
                                                                 << "0000000042"
                                                                 << "124";
    // The check alone replaces the text in the box but stores nothing and leaves the counter,
    // unlike the save row above with the same typed number.
    QTest::newRow("typed check") << "check"
                                 << "X-41"
                                 << "0000000042"
                                 << ""
                                 << "123";
    // Here the list's query is what gets compared; the shown column is not used for this row.
    QTest::newRow("... lists the series") << "pick"
                                          << ""
                                          << ""
                                          << ""
                                          << "123";
}

// A window that keeps its own section (an X-ray result) while another window made CT current:
// every button of the frame and its typed check use the X-ray series and counter, the CT ones stay
// as they were, and the program stays in CT.
void TestFileNumbers::theFrameActsByItsWindowsSection()
{
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QFETCH(QString, counter);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    const SqlConnection &c = db.connection();
    setCounter(db, QStringLiteral("XR"), QStringLiteral("123"), QStringLiteral("XR-"));
    setCounter(db, QStringLiteral("CT"), QStringLiteral("500"), QStringLiteral("CT-"));
    addPatient(c, QStringLiteral("FN-1"));
    addPatient(c, QStringLiteral("FN-2"), QStringLiteral("X-41"));
    addPatient(c, QStringLiteral("FN-3"), QStringLiteral("0000000041"));
    // Gives the CT series a different highest number. A frame that looked in the wrong series
    // would follow 0000000900 instead of 0000000041, and the expected 0000000042 would not appear.
    c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET CTNum = '0000000900' WHERE HospNum = 'FN-3'"));
    // This records the section that is current now, so it must come before the switch to CT. The
    // frame's options later hold a pointer to it, so it must also outlive the frame.
    const SectionState xray = SectionState::current();
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("CT")));
    StoredProcs::LoadDepartmentSettings(QStringLiteral("CT"));
    // Yes accepts the generated number, which the X-41 rows rely on.
    db.recordMessages(
        [](const Ui::MsgBoxCall &call) { return call.buttons() == Ui::YesNo ? Ui::Yes : Ui::OK; });
    QStringList listed;
    // Stands in for the user when the list opens: it notes the query the dialog carries and
    // rejects the dialog, so no patient is picked and the test does not wait for input.
    Ui::setModalResponder([&listed](QDialog *dialog) {
        listed = dialog->property("PatientQuery").toStringList();
        return int(QDialog::Rejected);
    });
    FileNumberFrame::Options options;
    options.section = &xray;
    FileNumberFrame frame(options, [] { return patient(QStringLiteral("FN-1")); });
    frame.setNumber(typed);

    // "new, save" becomes two clicks, and the last branch serves "pick", the only other step in
    // the table.
    for (const QString &step : action.split(QStringLiteral(", "))) {
        if (step == QLatin1String("new"))
            frame.newButton()->click();
        else if (step == QLatin1String("save"))
            frame.saveButton()->click();
        else if (step == QLatin1String("check"))
            frame.txtFileNumber_Validate();
        else
            frame.findChild<QPushButton *>(QStringLiteral("cmdFileNum"))->click();
    }
    // The responder refers to the local list, so it is removed before that list goes out of scope.
    Ui::setModalResponder({});
    if (action == QLatin1String("pick"))
        QCOMPARE(listed.mid(0, 2), QStringList({ "RADIOLOGY..spGlobal_FileNumList", "XR" }));
    else
        QCOMPARE(frame.number(), shown);
    QCOMPARE(fileNumOf(db, "XRayNum", QStringLiteral("FN-1")), stored);
    // The CT number, the CT counter and the current department must be untouched in every row,
    // whichever action ran.
    QCOMPARE(fileNumOf(db, "CTNum", QStringLiteral("FN-1")), QString());
    QCOMPARE(counterOf(c, QStringLiteral("XR")), counter);
    QCOMPARE(counterOf(c, QStringLiteral("CT")), QStringLiteral("500"));
    QCOMPARE(G().gRevenueID, QStringLiteral("CT"));
}

// Two workstations claiming numbers at the same moment never get one number.
void TestFileNumbers::claimsAtOnce()
{
    constexpr int PerWorkstation = 40;
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("CLERK01")));
    setCounter(db, QStringLiteral("XR"), QStringLiteral("0"), QStringLiteral("XR-"));
    // Creates C-0 to C-79 before the claims start, so each claim has its own patient row to store
    // into.
    for (int i = 0; i < 2 * PerWorkstation; ++i)
        addPatient(db.connection(), QStringLiteral("C-%1").arg(i));

    // Each workstation appends only to its own list, so the two do not write to the same one.
    QStringList taken[2];
    const QString failed = db.onTwoWorkstations([&](int w, const SqlConnection &c) {
        for (int n = 0; n < PerWorkstation; ++n) {
            // Gives the workstations separate patients: the first takes C-0 to C-39, the second
            // C-40 to C-79. For w = 1 and n = 5 the patient is C-45. The only thing they compete
            // for is the number.
            const FileNumbers::Holder h { QStringLiteral("C-%1").arg(w * PerWorkstation + n), {}, {}, {} };
            taken[w].append(
                FileNumbers::claimNext(c, QStringLiteral("XR"), QStringLiteral("XR"), {}, h).value());
        }
    });
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const QStringList all = taken[0] + taken[1];
    // A set drops duplicates, so 80 entries mean that all 80 claimed numbers differ.
    QCOMPARE(QSet<QString>(all.cbegin(), all.cend()).size(), 2 * PerWorkstation);
    // Starting from 0, the counter must end at exactly 80: a lost update would leave it lower, and
    // a number skipped without need would push it higher.
    QCOMPARE(counterOf(db.connection(), QStringLiteral("XR")), QString::number(2 * PerWorkstation));
    // COUNT(DISTINCT) ignores NULL, so this also catches a claim that returned a number without
    // storing it.
    const int distinctStored
        = db.connection()
              .scalar(QStringLiteral(
                  "SELECT COUNT(DISTINCT XRayNum) FROM PATIENT_DATA.tbMaster WHERE HospNum LIKE 'C-%'"))
              .toInt();
    QCOMPARE(distinctStored, 2 * PerWorkstation);
}

// Supplies main and the application object that the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFileNumbers)
#include "tst_filenumbers.moc"
