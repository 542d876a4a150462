/*
 * Drives the radiology result-entry window against a test database and checks what it shows,
 * stores, prints and logs from opening a waiting request to closing. A test usually logs a user
 * in, loads requests, sets the proof rules, opens the window, writes a text, presses a button,
 * then compares messages, window state and stored columns. A modal responder answers the dialogs
 * and a print sink receives the pages, so nobody has to sit at the screen. The responder, the
 * sink, G() and UserRights() are shared by the whole program, so a test must set them in the right
 * order and not leave them behind. Where a test overrides the verify right, it does so after the
 * log-in.
 */
#include "WindowFixture.h"

#include "CurrentUser.h"
#include "DemoResultEntry.h"
#include "FingerprintReader.h"
#include "LookupsWindows.h"
#include "PreviewClick.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "ReportPrinter.h"
#include "ResultEditor.h"
#include "ResultHeader.h"
#include "ResultPrint.h"
#include "ResultTestData.h"
#include "ResultsWindows.h"
#include "SecurityWindows.h"
#include "SourcePaths.h"
#include "UserRights.h"
#include "frmFingerPrintScan.h"
#include "frmReport.h"
#include "frmResultEntry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <poppler-qt6.h>

using namespace WindowFixture;
using namespace ResultEntry;

namespace {

// Replaces the two result forms in the reports folder with those of the source tree. A failed
// QVERIFY in here records the failure but returns only from this helper, so the calling test goes
// on and may fail again later for want of a form.
void installTemplates()
{
    QDir().mkpath(ReportFiles::reportsFolder());
    for (const char *name : { "RadioResult.rpt", "RadioResult_Formatted.rpt" }) {
        const QString target = QDir(ReportFiles::reportsFolder()).filePath(QLatin1String(name));
        // QFile::copy refuses to write over an existing file and returns false, so a form left by
        // an earlier test has to go first. The result of the removal is not checked because on the
        // first run there is nothing to remove.
        QFile::remove(target);
        QVERIFY(QFile::copy(SourcePaths::file(QStringLiteral("Reports/") + QLatin1String(name)), target));
    }
}

// Exports the report to result.pdf in the folder and reads the words back through Poppler, so the
// test sees what a reader of the PDF would. Runs of white space become one blank, which lets a
// phrase be found although the page wraps it: "lung", a line break and "fields" read as "lung
// fields".
QString pdfText(const ReportDocument &doc, const QString &folder)
{
    const QString pdf = QDir(folder).filePath(QStringLiteral("result.pdf"));
    doc.exportPdf(pdf, 1);
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
    QString text;
    // Poppler gives a null document when it cannot load the file; the loop then never runs and the
    // text is empty, which the callers' searches for expected words turn into a failure. A null
    // rectangle asks for the text of the whole page.
    for (int i = 0; read && i < read->numPages(); ++i)
        text += read->page(i)->text(QRectF()) + QLatin1Char(' ');
    return text.simplified();
}

// The request waiting for its result in the department.
QString waitingRequest(TestDb &db, const QString &revenueId)
{
    // MIN over no rows still yields one row holding NULL, so a department with nothing waiting
    // gives an empty string, not an error. Tests ask once and keep the number, since they need the
    // same request again after saving.
    return db.connection()
        .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                               "WHERE RevenueID = ? AND Status = 'X'"),
            { revenueId })
        .toString();
}

// The department's requests waiting for their results, oldest first.
QStringList waitingRequests(TestDb &db, const QString &revenueId)
{
    // Ordered by request number so that the caller can rely on positions: entry 0 is the request
    // that waitingRequest would give, entry 1 the next one.
    const Rows rows
        = db.connection().query(QStringLiteral("SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests "
                                               "WHERE RevenueID = ? AND Status = 'X' ORDER BY RequestNum"),
            { revenueId });
    QStringList requests;
    for (int i = 0; i < rows.count(); ++i)
        requests << rows.text(i, u"RequestNum");
    return requests;
}

// Opens the window as its callers in the program do: the public fields are its input, so they are
// filled before Form_Load reads them. The window is owned by the caller and is not shown. Tests
// that look at isVisible or at sizes must call show() themselves; the others use isHidden or
// isVisibleTo, which work on a window that is not on screen.
std::unique_ptr<frmResultEntry> openWindow(const QString &request,
    const QString &revenueId = QStringLiteral("XR"), const QString &procedureDate = QString())
{
    auto w = std::make_unique<frmResultEntry>();
    w->Requestnum = request;
    w->RevenueID = revenueId;
    w->ProcedureDate = procedureDate;
    // A load that is refused gives a null pointer instead of a half-filled window, so callers
    // check the pointer with QVERIFY before they use it.
    if (!w->Form_Load())
        return {};
    return w;
}

// Finds a line edit of the window by its object name. The reason, surgical history and admitting
// diagnosis are labels, not line edits, and go through headerText instead.
QLineEdit *box(frmResultEntry &w, const char *name)
{
    return child<QLineEdit>(w, QLatin1String(name));
}

// A free text of the header: the reason, the surgical history, the admitting diagnosis.
QLabel *headerText(frmResultEntry &w, const char *name)
{
    return child<QLabel>(w, QLatin1String(name));
}

// Makes a result ready for a draft save: text, and the technologist the department asks for.
void writeResult(frmResultEntry &w, const QString &text)
{
    // Replaces the whole text, including the exam name a new result opens with. Without the
    // technologist filled in below, a draft save stops with "Please fill up the entry for the
    // Radiologic Technologist." and opens the staff list, as radTechPickFillsTheStaffBoxes shows.
    w.txtInterpretation()->setPlainText(text);
    box(w, "txtRadTechID")->setText(QStringLiteral("TECH01"));
    box(w, "txtRadTech")->setText(QStringLiteral("Tech One"));
}

using ResultTestData::setProofs;
using ResultTestData::setRule;

// Reads one column of the stored result. A placeholder can bind a value but not a column name, so
// the name is put into the statement and must come from the test's own text. Where no result was
// saved, the answer reads as an empty string, which is how refused saves are recognised.
QVariant resultColumn(TestDb &db, const QString &request, const char *column)
{
    return db.connection().scalar(
        QStringLiteral("SELECT %1 FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?")
            .arg(QLatin1String(column)),
        { request.toLongLong() });
}

// Saves a result for the request, verified (no proof asked) or as a draft.
void saveResult(const QString &request, const QString &text, bool verified)
{
    // Turns every proof off and leaves it off, for the whole program and not just for this save. A
    // test that wants a proof must therefore call setProofs after its last saveResult, as
    // saveRacedAtAnotherWorkstation does.
    setProofs(false, false, false);
    // The save goes through a window of its own, which ends with this function. Tests that already
    // hold a window on the same request use this to play the other workstation.
    const auto w = openWindow(request);
    QVERIFY(w);
    writeResult(*w, text);
    if (verified)
        w->cmdSaveVerify_Click();
    else
        w->cmdSave_Click();
    // Checks that the save really went through, since later steps build on the stored state. As in
    // any helper, a failure returns from here only and not from the test.
    QCOMPARE(w->state(), verified ? ResultState::Verified : ResultState::Draft);
}

// The fingerprint dialog answers with the radiologist's enrolled finger, or is cancelled; the
// count tells how often it was shown. Every other window is turned away.
std::function<int(QDialog *)> fingerprintAnswer(bool accepted, int *shown)
{
    // The lambda keeps the counter's address, not a copy, so the counter must live as long as the
    // responder stays set. Turning away unknown dialogs means that an unexpected question shows up
    // as a refusal in the test and does not wait for an answer.
    return [accepted, shown](QDialog *dialog) {
        if (dialog->objectName() != QLatin1String("frmFingerPrintScan"))
            return int(QDialog::Rejected);
        // Counted before the answer is chosen, so a cancelled dialog counts as shown too. Tests
        // use 0 to prove that a refusal came before anyone was asked for a finger.
        ++*shown;
        if (!accepted)
            return int(QDialog::Rejected);
        // The object name was checked above, which is what makes this unchecked cast valid.
        auto *scan = static_cast<frmFingerPrintScan *>(dialog);
        scan->findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("RAD01"));
        // The sample goes to the dialog's own handler, and the dialog's own result is returned.
        // Acceptance is thus decided by its matching of user and finger and not by the test; a
        // dialog that accepts nothing keeps its initial result, Rejected.
        scan->curdev_SampleAcquired(SimulatedFingerprintReader::sample(QStringLiteral("RAD01/RI"), 7));
        return dialog->result();
    };
}

void answerFingerprint(bool accepted, int *shown)
{
    Ui::setModalResponder(fingerprintAnswer(accepted, shown));
}

// The report viewer prints its page; every other window is turned away.
int viewerPrints(QDialog *dialog)
{
    // The cast gives null for any other kind of dialog, which is then refused. Combined with
    // answerLogIn, this leaves the log-in to that helper and only the report viewer to this
    // function.
    auto *viewer = qobject_cast<frmReport *>(dialog);
    if (!viewer)
        return int(QDialog::Rejected);
    // Pressing the viewer's own button sends the page to the sink set on ReportPrinter. For a
    // verified result it also runs the release that draftThenVerifiedPrintedAndReleased checks.
    viewer->cmdPrint_Click();
    return int(QDialog::Accepted);
}

// The activity-log remarks of the user's open log-in.
QString logRemarks(TestDb &db, const QString &employee)
{
    // Only the log-in without a log-out date is read, so remarks of earlier sessions cannot
    // satisfy a check. The window's steps are looked for inside this text with contains, since one
    // log-in gathers many of them.
    return db.connection()
        .scalar(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = ? "
                               "AND LogOutDate IS NULL"),
            { employee })
        .toString();
}

// A desk where results are written: RAD01 logged in, the result forms installed, the requests
// waiting, and no proof asked to verify.
bool radiologistsDesk(TestDb &db)
{
    // A failed log-in is handed back as false, because a QVERIFY in here would leave only the
    // helper. Callers wrap the call in QVERIFY so that the test itself stops.
    if (!logIn(db, QStringLiteral("RAD01")))
        return false;
    installTemplates();
    HospitalDb::loadResultEntryRequests(db.connection());
    setProofs(false, false, false);
    return true;
}

// A desk where drafts are printed: the employee logged in, the result forms installed, the
// requests waiting, TECH01 a resident doctor (D0090) who proves who he is by his password, and
// every question answered No.
bool draftPrintingDesk(TestDb &db, const QString &employee)
{
    if (!logIn(db, employee))
        return false;
    installTemplates();
    HospitalDb::loadResultEntryRequests(db.connection());
    // This row joins the doctor code D0090 to the log-in TECH01. A result that names D0090 as
    // resident can then be proved by TECH01's password, although nobody types that user's name
    // into the result.
    db.connection().execute(
        QStringLiteral("INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, userid, LastName, FirstName) "
                       "VALUES ('D0090', 'TECH01', 'DELA CRUZ', 'TOMAS')"));
    setProofs(false, true, false);
    // Answering No matters where a refused proof asks "Try Again?": it ends the attempt after one
    // message, while Yes would ask for the proof once more.
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    return true;
}

// The radiologist's desk with the verify right, and the result of a waiting X-ray request
// (`request`) written in its window, ready for any save.
std::unique_ptr<frmResultEntry> resultWrittenToSave(TestDb &db, QString &request)
{
    if (!radiologistsDesk(db))
        return {};
    // The right is given before the window opens because the opening decides from it whether Save
    // and Verify is enabled. Callers press the real buttons, and click() on a disabled button does
    // nothing.
    UserRights().gRightVerify = true;
    request = waitingRequest(db, QStringLiteral("XR"));
    auto w = openWindow(request);
    if (w)
        writeResult(*w, QStringLiteral("No acute cardiopulmonary findings."));
    return w;
}

// Types a radiologist's code into his box, with Enter when `enter`.
void typeRadiologistCode(frmResultEntry &w, const QString &code, bool enter = true)
{
    QLineEdit *box = child<QLineEdit>(w, QStringLiteral("txtRadioID"));
    // The window opens with the user's own doctor code in this box. Selecting it first makes the
    // typed code replace it; otherwise the keys would be added to the old code. Real key events
    // are sent because Qt reports typing differently from text set by the program.
    box->selectAll();
    QTest::keyClicks(box, code);
    if (enter)
        QTest::keyClick(box, Qt::Key_Return);
}

// The monitoring list as result entry sees it: its search box and its search.
} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test: it fills the table for the slot of the same name, which then runs once for each row.
// initTestCase runs once before all of them and cleanup after every test and every row.
class TestResultEntry : public QObject
{
    Q_OBJECT

private slots:
    // Registers the window groups that result entry opens from: results, security and look-ups. It
    // is needed once before the first test, and cleanup leaves the registrations alone.
    void initTestCase()
    {
        registerResultsWindows();
        registerSecurityWindows();
        registerLookupsWindows();
    }
    void cleanup()
    {
        // The responders and sinks of the tests capture local variables by reference. Left in
        // place after the test returns, they would write through dead references at the next
        // dialog or print. Qt calls cleanup after a failed test as well, so an early return from
        // QVERIFY is covered.
        Ui::setModalResponder({});
        ReportPrinter::setSink({});
    }

    void stagingArgumentsInOrder_data();
    void stagingArgumentsInOrder();
    void opensARequestWaitingForItsResult();
    void draftThenVerifiedPrintedAndReleased();
    void verificationProof_data();
    void verificationProof();
    void verificationAfterAChangeOfUser_data();
    void verificationAfterAChangeOfUser();
    void reasonAskedBeforeAVerifiedResultIsSavedAgain();
    void closingClearsTheUsersOwnMark();
    void savingRefreshesTheMonitoringList_data();
    void savingRefreshesTheMonitoringList();
    void fileNumberGivenFromTheWindow();
    void directPrintAndVerify_data();
    void directPrintAndVerify();
    void directPrintAsksWhatVerificationAsks_data();
    void directPrintAsksWhatVerificationAsks();
    void radTechPickFillsTheStaffBoxes();
    void doctorPickersChooseAfresh_data();
    void doctorPickersChooseAfresh();
    void staffBoxesOfTheSiteAndDepartment();
    void templateButtonsFitTheResult();
    void loadsAnotherResultIntoTheOpenWindow();
    void clinicalHistory_data();
    void clinicalHistory();
    void headerAndHistoryOfTheOpenedRequest();
    void procedureDateNote();
    void sexAndCivilStatusReachThePrintedPage_data();
    void sexAndCivilStatusReachThePrintedPage();
    void staffKeptFromDraftToVerification();
    void historyOfEachWardRequest_data();
    void historyOfEachWardRequest();
    void printDraftProvedByTheResultsDoctor_data();
    void printDraftProvedByTheResultsDoctor();
    void typedRadiologistCodeSignsThePrintedDraft_data();
    void typedRadiologistCodeSignsThePrintedDraft();
    void closingAsksBeforeTypedTextIsLost_data();
    void closingAsksBeforeTypedTextIsLost();
    void verifiedResultOpenedAgainOnASmallScreen();
    void resultPreviewStaysWholeWhenClicked();
    void typedHeaderTextsReadWholeAndLeaveTheResultItsLines_data();
    void typedHeaderTextsReadWholeAndLeaveTheResultItsLines();
    void staffCodeThatNamesNobodyIsRefused_data();
    void staffCodeThatNamesNobodyIsRefused();
    void draftAndVerifiedPagesShowTheStoredCivilStatus_data();
    void draftAndVerifiedPagesShowTheStoredCivilStatus();
    void saveOverAResultSavedElsewhere_data();
    void saveOverAResultSavedElsewhere();
    void saveRacedAtAnotherWorkstation_data();
    void saveRacedAtAnotherWorkstation();
    void staffCodeTypedWithoutEnterIsLookedUpAtSave_data();
    void staffCodeTypedWithoutEnterIsLookedUpAtSave();
};

void TestResultEntry::stagingArgumentsInOrder_data()
{
    QTest::addColumn<int>("civil");
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QString>("resident");
    QTest::addColumn<QString>("address");
    // The numbers in the note count from one; the test reads the same arguments at the list
    // positions 2, 4, 13 and 18.
    QTest::addColumn<QStringList>("expected"); // arguments 3, 5, 14, 19

    // Longer than the 60 characters the address argument holds, with an apostrophe before the cut.
    // The expected value is "Rm 4, O`Brien Bldg, 1234 Very Long Street Name, Barangay San":
    // exactly 60 characters, the apostrophe turned into a backtick one for one.
    const QString longAddress
        = QStringLiteral("Rm 4, O'Brien Bldg, 1234 Very Long Street Name, Barangay San Isidro, Quezon");
    QTest::newRow("married, physician, resident")
        << 2 << "Juan Cruz"
        << "Ana Lim"
        << "12 Rizal St" << QStringList { "Juan Cruz, M.D.", "MARRIED", "12 Rizal St", "Ana Lim, M.D." };
    // The empty cases. Option -1 means that no civil status is chosen and gives an empty argument.
    // A physician of blanks and a missing resident give empty arguments too, not a lone ", M.D.",
    // although the resident's title is filled in.
    QTest::newRow("no civil status, blank physician, no resident, long address")
        << -1 << "   "
        << "" << longAddress
        << QStringList { "", "", QString(longAddress.left(60)).replace(QLatin1Char('\''), QLatin1Char('`')),
               "" };
}

// Builds one sheet with known values and checks the list made from it by position. The order is
// the contract here: the arguments carry no names, so one inserted or moved shifts all that follow
// it.
void TestResultEntry::stagingArgumentsInOrder()
{
    QFETCH(int, civil);
    QFETCH(QString, doctor);
    QFETCH(QString, resident);
    QFETCH(QString, address);
    QFETCH(QStringList, expected);
    PrintSheet s;
    // Several fields carry blanks at their ends on purpose. The expected values show them trimmed
    // before they are joined: " Santos ", "Maria" and "Lopez" become "Santos, Maria Lopez", and
    // "Jose Reyes " with its title becomes "Jose Reyes, M.D.".
    s.lastName = QStringLiteral(" Santos ");
    s.firstName = QStringLiteral("Maria");
    s.middleName = QStringLiteral("Lopez");
    s.hospNum = QStringLiteral("0000201 ");
    s.doctorName = doctor;
    s.examName = QStringLiteral("CHEST PA");
    s.civilOption = civil;
    s.age = QStringLiteral("41");
    s.male = false;
    s.admNum = QStringLiteral("240011");
    s.requestNum = QStringLiteral("17");
    s.roomNo = QStringLiteral("301");
    s.examDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    s.rtf = QStringLiteral("{\\rtf1 patient's chest}");
    s.radiologistName = QStringLiteral("Jose Reyes ");
    s.radiologistTitle = QStringLiteral("M.D.");
    s.address = address;
    s.telNum = QStringLiteral(" 555-0101 ");
    s.fileNo = QStringLiteral("XR-1");
    s.controlNo = QStringLiteral("C1");
    s.residentName = resident;
    s.residentTitle = QStringLiteral("M.D.");
    s.verifiedRadiologistId = QStringLiteral("D0001");
    s.revenueId = QStringLiteral("XR");
    s.transDate = QStringLiteral("03/05/2024");
    s.equipment = QStringLiteral("CR-1");
    const QStringList a = stagingArguments(s, QStringLiteral("RAD01"));
    QCOMPARE(a.size(), 28);
    QCOMPARE(a.at(0), QStringLiteral("Santos, Maria Lopez"));
    QCOMPARE(a.at(1), QStringLiteral("0000201"));
    QCOMPARE(a.at(2), expected.at(0));
    QCOMPARE(a.at(4), expected.at(1));
    QCOMPARE(a.at(6), QStringLiteral("FEMALE"));
    QCOMPARE(a.at(10), QStringLiteral("03/05/2024 14:07:09"));
    QCOMPARE(a.at(11), QStringLiteral("{\\rtf1 patient`s chest}"));
    QCOMPARE(a.at(12), QStringLiteral("Jose Reyes, M.D."));
    QCOMPARE(a.at(13), expected.at(2));
    QCOMPARE(a.at(14), QStringLiteral("555-0101"));
    QCOMPARE(a.at(17), QStringLiteral("RAD01"));
    QCOMPARE(a.at(18), expected.at(3));
    // The two slices cover the end of the list: three values from position 19 and six from
    // position 22, up to 27, the last of the 28. Fields left unset in the sheet come out as empty
    // strings and still hold their place.
    QCOMPARE(a.mid(19, 3), (QStringList { "Remarks", "", "D0001" }));
    QCOMPARE(a.mid(22, 6), (QStringList { "", "", "XR", "03/05/2024", "CR-1", "0|0|0|0|0|0|0" }));
}

// A request without a result opens with the exam's name as its text, the patient from the
// request and the doctor who opens it as radiologist.
void TestResultEntry::opensARequestWaitingForItsResult()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    QVERIFY(!request.isEmpty());
    const auto w = openWindow(request);
    QVERIFY(w);
    // The expected patient and exam are read from the request itself, so the test holds for
    // whichever request the fixture put first.
    const Rows row = db.connection().query(
        QStringLiteral(
            "SELECT HospNum, Description, LastName FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
        { request.toLongLong() });
    QCOMPARE(w->state(), ResultState::NoResult);
    QCOMPARE(w->RequestStatus, QStringLiteral("X"));
    QCOMPARE(w->txtInterpretation()->toPlainText(), row.text(0, u"Description"));
    QCOMPARE(box(*w, "txtHospNo")->text(), row.text(0, u"HospNum"));
    QCOMPARE(box(*w, "txtTransNum")->text(), request);
    QVERIFY(box(*w, "txtPatientName")->text().startsWith(row.text(0, u"LastName") + QStringLiteral(", ")));
    QCOMPARE(box(*w, "txtDateVerified")->text(), QString()); // not verified yet
    QVERIFY(w->windowTitle().endsWith(QStringLiteral(" Result Entry]")));
    QCOMPARE(box(*w, "txtRadioID")->text(), G().gUserDoctorID);
    // Guards the comparison above: if the user had no doctor code, an empty box would equal an
    // empty code and the check would prove nothing.
    QVERIFY(!G().gUserDoctorID.isEmpty());
    QVERIFY(child<QPushButton>(*w, QStringLiteral("cmdSave"))->isEnabled());
    // The button follows the user's right at opening, whatever RAD01's right is in the fixture.
    // The handlers ask for the right again when pressed, which verificationAfterAChangeOfUser
    // covers.
    QCOMPARE(child<QPushButton>(*w, QStringLiteral("cmdSaveVerify"))->isEnabled(), UserRights().gRightVerify);
    QVERIFY(!w->txtInterpretation()->isReadOnly());
    QCOMPARE(db.messageTexts(), QStringList());

    // Every section in use has a request waiting.
    QCOMPARE(db.connection()
                 .scalar(QStringLiteral("SELECT COUNT(DISTINCT RevenueID) FROM RADIOLOGY.tbRadiologyRequests "
                                        "WHERE Status = 'X'"))
                 .toInt(),
        db.connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRevenues WHERE Active = '1'"))
            .toInt());
}

// The road of a result: a draft, opened again, verified with the password, printed from the
// viewer, which releases it; the printed PDF carries the hospital's report.
void TestResultEntry::draftThenVerifiedPrintedAndReleased()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    installTemplates();
    HospitalDb::loadResultEntryRequests(db.connection());
    setProofs(false, true, false);
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    // Declared outside the block because the first window is destroyed at the end of it, and the
    // audit texts and the printed page are checked against the number later.
    QString hospNum;
    {
        const auto w = openWindow(request);
        QVERIFY(w);
        hospNum = box(*w, "txtHospNo")->text();
        writeResult(
            *w, QStringLiteral("CHEST PA\n\nBoth lung fields are clear. The heart's size is normal."));
        // The spy must exist before the save. It records only signals sent after it was connected,
        // and the window announces the result during cmdSave_Click.
        QSignalSpy saved(&ProgramEvents::hub(), &ProgramEvents::resultSaved);
        w->cmdSave_Click();
        QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("The result has been saved as a draft.") });
        QCOMPARE(w->state(), ResultState::Draft);
        QVERIFY(w->isHidden());
        // Announced for the monitoring list.
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().first().toString(), request);
    }
    QVERIFY(resultColumn(db, request, "VerifyByID").toString().isEmpty());
    QCOMPARE(resultColumn(db, request, "TranscribedByID").toString(), QStringLiteral("TECH01"));
    const QString admNum = resultColumn(db, request, "IdNum").toString();
    // The audit text is matched to the letter, including the missing blank between "patient" and
    // the hospital number. Rewording the entry in the window breaks this check.
    QCOMPARE(auditRows(db,
                 QStringLiteral("Click Save as Draft for patient") + hospNum + QStringLiteral(" ;IDNUM:")
                     + admNum),
        1);

    const auto w = openWindow(request);
    QVERIFY(w);
    QCOMPARE(w->state(), ResultState::Draft);
    QCOMPARE(box(*w, "txtDateVerified")->text(), QString()); // a draft is not verified
    QCOMPARE(box(*w, "txtRadTechID")->text(), QStringLiteral("TECH01")); // the technologist of the result
    QVERIFY(w->txtInterpretation()->toPlainText().contains(QStringLiteral("heart's size")));

    QString printed;
    ReportPrinter::setSink([&](const ReportDocument &doc, int) { printed = pdfText(doc, db.folder()); });
    // Two dialogs come up in turn: the log-in that proves the verifier, answered as RAD01, and the
    // report viewer, passed on to viewerPrints. Without the second answer the page would never be
    // printed nor the result released.
    db.answerLogIn(QStringLiteral("RAD01"), viewerPrints);
    w->cmdPrintVerify_Click();
    // The list holds every message since the test began. The one entry is still that of the first
    // save, so verifying, printing and releasing said nothing.
    QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("The result has been saved as a draft.") });
    QCOMPARE(w->state(), ResultState::Verified);
    QCOMPARE(box(*w, "txtDateVerified")->text(),
        child<QDateTimeEdit>(*w, QStringLiteral("dtpResultDate"))
            ->dateTime()
            .toString(QStringLiteral("MM/dd/yyyy")));
    QCOMPARE(resultColumn(db, request, "VerifyByID").toString(), QStringLiteral("RAD01"));
    // Verifying a stored draft counts as one edit, hence 1. A result verified at its first save
    // keeps 0, as reasonAskedBeforeAVerifiedResultIsSavedAgain shows. The edit limit is measured
    // against this count.
    QCOMPARE(resultColumn(db, request, "EditCount").toInt(), 1);
    QCOMPARE(db.connection()
                 .scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
                     { request.toLongLong() })
                 .toString(),
        QStringLiteral("1"));
    // One verification with print leaves three audit rows for the same patient and admission: the
    // save, the save with print, and the release, which also names the request in braces. Each is
    // expected exactly once, so a step that ran twice would fail here.
    const QString patientLine = hospNum + QStringLiteral(" ;IDNUM:") + admNum;
    QCOMPARE(auditRows(db, QStringLiteral("SAVE EDITED RESULT; HOSPNUM:") + patientLine), 1);
    QCOMPARE(auditRows(db, QStringLiteral("SAVE/PRINT EDITED RESULT; HOSPNUM:") + patientLine), 1);
    QCOMPARE(auditRows(db,
                 QStringLiteral("RELEASED VERIFIED RESULT{") + request + QStringLiteral("}; HOSPNUM:")
                     + patientLine),
        1);

    const QString lastName = box(*w, "txtSname")->text();
    for (const QString &expected : { QStringLiteral("DEPARTMENT OF RADIOLOGY"), lastName, hospNum, request,
             QStringLiteral("Both lung"), QStringLiteral("The heart's size is normal."),
             QStringLiteral("Radiologist"), box(*w, "txtTest")->text() })
        QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" in ") + printed));
    // The page printed after verification must not carry the mark that a printed draft has;
    // draftAndVerifiedPagesShowTheStoredCivilStatus checks that a draft does show it.
    QVERIFY(!printed.contains(QStringLiteral("DRAFT")));

    // Opened again, the verified result shows the date it was verified on.
    const auto verified = openWindow(request);
    QVERIFY(verified);
    QVERIFY(!box(*verified, "txtDateVerified")->text().isEmpty());
}

void TestResultEntry::verificationProof_data()
{
    QTest::addColumn<int>("proof"); // 0 none, 1 password, 2 administrator, 3 fingerprint
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("verifier"); // empty: nothing saved
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("no proof asked") << 0 << true << "RAD01" << QStringList();
    QTest::newRow("password given") << 1 << true << "RAD01" << QStringList();
    QTest::newRow("password refused") << 1 << false << "" << QStringList { "Access Denied!. Try Again?" };
    QTest::newRow("administrator authorises") << 2 << true << "ADMIN01" << QStringList();
    QTest::newRow("administrator refuses") << 2 << false << "" << QStringList { "Access denied!" };
    QTest::newRow("fingerprint accepted") << 3 << true << "RAD01" << QStringList();
    QTest::newRow("fingerprint not accepted") << 3 << false << "" << QStringList();
}

void TestResultEntry::verificationProof()
{
    QFETCH(int, proof);
    QFETCH(bool, answered);
    QFETCH(QString, verifier);
    QFETCH(QStringList, messages);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    // The arguments of setProofs are fingerprint, password and administrator, in that order, while
    // the table numbers them 3, 1 and 2. For proof 0 all three are false and the save asks for
    // nothing.
    setProofs(proof == 3, proof == 1, proof == 2);
    // The refused password ends in the question "Access Denied!. Try Again?". No ends it there, so
    // exactly one message is expected; the refused finger leaves none at all.
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    const auto w = openWindow(request);
    QVERIFY(w);
    writeResult(*w, QStringLiteral("Normal chest."));
    if (proof == 1) {
        if (answered)
            db.answerLogIn(QStringLiteral("RAD01"));
        else
            Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    } else if (proof == 2) {
        // The rules are set again after this helper, so that at the click the administrator's
        // proof is the only one in force.
        requireAdministrator(db, answered);
        setProofs(false, false, true);
    } else if (proof == 3) {
        Ui::setModalResponder([answered](QDialog *dialog) {
            if (dialog->objectName() != QLatin1String("frmFingerPrintScan") || !answered)
                return int(QDialog::Rejected);
            // The radiologist's enrolled finger on the simulated reader.
            auto *scan = static_cast<frmFingerPrintScan *>(dialog);
            scan->findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("RAD01"));
            scan->curdev_SampleAcquired(SimulatedFingerprintReader::sample(QStringLiteral("RAD01/RI"), 7));
            return dialog->result();
        });
    }
    w->cmdSaveVerify_Click();
    QCOMPARE(db.messageTexts(), messages);
    // The verifier stored is the person who gave the proof: ADMIN01 when the administrator
    // authorises, although RAD01 is logged in. An empty expectation means that no result was
    // written, since the column then reads as empty.
    QCOMPARE(resultColumn(db, request, "VerifyByID").toString(), verifier);
    QCOMPARE(w->state(), verifier.isEmpty() ? ResultState::NoResult : ResultState::Verified);
}

void TestResultEntry::verificationAfterAChangeOfUser_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("nextUser"); // INACTIVE: the same user, the account made inactive
    QTest::addColumn<QString>("verifier"); // empty: refused
    QTest::newRow("Save and Verify, clerk") << "cmdSaveVerify"
                                            << "CLERK01"
                                            << "";
    QTest::newRow("Save Verify/Prt, clerk") << "cmdPrintVerify"
                                            << "CLERK01"
                                            << "";
    QTest::newRow("Direct Print/Verify, clerk") << "cmdDirectPrintVerify"
                                                << "CLERK01"
                                                << "";
    QTest::newRow("Save and Verify, administrator") << "cmdSaveVerify"
                                                    << "ADMIN01"
                                                    << "ADMIN01";
    QTest::newRow("Save and Verify, account made inactive") << "cmdSaveVerify"
                                                            << "INACTIVE"
                                                            << "";
}

// The window was opened by a radiologist; the user who presses a verify button now must hold the
// right to verify.
void TestResultEntry::verificationAfterAChangeOfUser()
{
    QFETCH(QString, button);
    QFETCH(QString, nextUser);
    QFETCH(QString, verifier);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    setProofs(false, false, false);
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    const auto w = openWindow(request);
    QVERIFY(w);
    writeResult(*w, QStringLiteral("Normal chest."));
    // INACTIVE is no user but a marker in the table. For it nobody logs in again; the account of
    // the logged-in user is switched off in the database behind the session. The refusal therefore
    // depends on the account being looked up at the press and not remembered from the log-in.
    const bool inactive = nextUser == QLatin1String("INACTIVE");
    if (inactive)
        db.open().execute(
            QStringLiteral("UPDATE PASSWORD.tbUserAccount SET Active = '0' WHERE EmployeeID = 'RAD01'"));
    else
        QVERIFY(db.logIn(nextUser));
    // The handlers are called directly because the buttons were enabled for the user who opened
    // the window, and direct verification is not offered while there is no result. The check of
    // the right has to sit in the handler itself to pass here.
    if (button == QLatin1String("cmdSaveVerify"))
        w->cmdSaveVerify_Click();
    else if (button == QLatin1String("cmdPrintVerify"))
        w->cmdPrintVerify_Click();
    else
        w->cmdDirectPrintVerify_Click();
    // The administrator's row enters neither branch. For it only the stored verifier is compared,
    // and it must be the user who is logged in now, not the one who opened the window.
    if (inactive) {
        QCOMPARE(db.messageTexts(), QStringList { ModFunc::InactiveAccountText() });
        QCOMPARE(w->state(), ResultState::NoResult);
    } else if (verifier.isEmpty()) {
        QCOMPARE(db.messageTexts(),
            QStringList { "You have no right to verify results. The result was not verified." });
        QCOMPARE(w->state(), ResultState::NoResult);
    }
    QCOMPARE(resultColumn(db, request, "VerifyByID").toString(), verifier);
}

// A verified result edited again waits for the reason; the version keeps the text before it.
void TestResultEntry::reasonAskedBeforeAVerifiedResultIsSavedAgain()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    setProofs(false, false, false);
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    {
        const auto w = openWindow(request);
        writeResult(*w, QStringLiteral("First reading."));
        w->cmdSaveVerify_Click();
        QCOMPARE(w->state(), ResultState::Verified);
    }
    // The rules are switched on after the first verification and before the window is opened
    // again. The edit limit of 2 leaves room for this second edit, so the only thing holding the
    // save back is the reason.
    setRule(&Globals::gReasonEdit, "ReasonEdit", true);
    setRule(&Globals::gResultEdit, "ResultEdit", QStringLiteral("2"));
    const auto w = openWindow(request);
    QVERIFY(w);
    QCOMPARE(w->state(), ResultState::Verified);
    w->txtInterpretation()->setPlainText(QStringLiteral("Second reading."));
    // This press saves nothing yet. It opens the reason panel and disables the button row behind
    // it, and the stored count stays 0 until the reason is confirmed, so a second save cannot be
    // started meanwhile.
    w->cmdSaveVerify_Click();
    QVERIFY(!child<QFrame>(*w, QStringLiteral("pctReasonEdit"))->isHidden());
    QVERIFY(!child<QFrame>(*w, QStringLiteral("pctButtons"))->isEnabled());
    QCOMPARE(resultColumn(db, request, "EditCount").toInt(), 0);

    // The panel is confirmed three times. First nothing is filled in and the category is asked
    // for; then a category is ticked and the blank reason is refused; then both are there and the
    // save goes through. The category is checked before the reason.
    child<QPushButton>(*w, QStringLiteral("imgSaveReasonEdit"))->click();
    QCOMPARE(db.messageTexts(), QStringList { "Please select a category in the checklist." });
    child<QCheckBox>(*w, QStringLiteral("chkClassification0"))->setChecked(true);
    child<QPushButton>(*w, QStringLiteral("imgSaveReasonEdit"))->click();
    QCOMPARE(db.messageTexts().last(), QStringLiteral("Reason for editting field is blank."));
    box(*w, "txtReasonEdit")->setText(QStringLiteral("Typing slip"));
    child<QPushButton>(*w, QStringLiteral("imgSaveReasonEdit"))->click();
    // Still two messages after the third press: the save that succeeded adds none. The count goes
    // from 0 to 1, and the history gains one row holding the text that was replaced, not the new
    // one.
    QCOMPARE(db.messageTexts().size(), 2);
    QCOMPARE(resultColumn(db, request, "EditCount").toInt(), 1);
    const Rows version
        = db.connection().query(QStringLiteral("SELECT Interpretation, Reason, ReasonCategory FROM "
                                               "RADIOLOGY.tbXrResultHistory WHERE RequestNum = ?"),
            { request.toLongLong() });
    QCOMPARE(version.count(), 1);
    QVERIFY(version.text(0, u"Interpretation").contains(QStringLiteral("First reading.")));
    QCOMPARE(version.text(0, u"Reason"), QStringLiteral("Typing slip"));
    // One flag for each category, joined by bars. Only chkClassification0 was ticked, so the first
    // of the four is 1 and the others are 0.
    QCOMPARE(version.text(0, u"ReasonCategory"), QStringLiteral("1|0|0|0"));
}

// Closing logs the exit and clears the user's own being-entered mark, changed text or not.
// With file numbers kept, the frame proposes the department's next number and Save stores it
// for the patient and moves the counter on; without them the frame is not shown.
void TestResultEntry::savingRefreshesTheMonitoringList_data()
{
    QTest::addColumn<bool>("verify");
    QTest::newRow("draft") << false;
    QTest::newRow("verification") << true;
}

// After a save the monitoring list hears whether the result was verified: a draft keeps what the
// user searched for, a verification lists the department again.
void TestResultEntry::savingRefreshesTheMonitoringList()
{
    QFETCH(bool, verify);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    setProofs(false, false, false);
    QSignalSpy saved(&ProgramEvents::hub(), &ProgramEvents::resultSaved);
    const auto w = openWindow(waitingRequest(db, QStringLiteral("XR")));
    QVERIFY(w);
    writeResult(*w, QStringLiteral("Normal chest."));
    if (verify)
        w->cmdSaveVerify_Click();
    else
        w->cmdSave_Click();
    QCOMPARE(w->state(), verify ? ResultState::Verified : ResultState::Draft);
    QCOMPARE(saved.size(), 1);
    // The signal's first argument is the request and its second tells whether the result was
    // verified. A listener has to read the flag from here, since the signal is the same one for
    // both kinds of save.
    QCOMPARE(saved.first().at(1).toBool(), verify);
}

// File numbers come from a counter and a prefix kept for each department. The window shows its
// frame for them only when the program-wide switch is on at opening; the button proposes the next
// number, and OK stores it with the patient and moves the counter.
void TestResultEntry::fileNumberGivenFromTheWindow()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    // With the counter at 41 and the prefix "XR-", the next number is 41 + 1, shown as "XR-42".
    // After OK the patient's record holds "XR-42" and the counter itself reads 42, without the
    // prefix.
    db.connection().execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioSetup SET FileNumber = 41, FileNoPrefix = 'XR-' WHERE RevenueID = 'XR'"));
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    G().gFileNumbersEnabled = false;
    {
        const auto w = openWindow(request);
        QVERIFY(w);
        // The window is never shown in this test, so isVisible would be false with or without the
        // frame. isVisibleTo asks whether the frame would be seen if the window were.
        QVERIFY(!child<QWidget>(*w, QStringLiteral("fraFilenum"))->isVisibleTo(w.get()));
    }
    // The switch is shared by the whole program, so it is on only while the window loads and goes
    // off before the next check can return early. The frame keeps the state it was given at
    // opening.
    G().gFileNumbersEnabled = true;
    const auto w = openWindow(request);
    G().gFileNumbersEnabled = false;
    QVERIFY(w);
    QVERIFY(child<QWidget>(*w, QStringLiteral("fraFilenum"))->isVisibleTo(w.get()));
    // Emptied first, so that the number compared below can only come from the button and not from
    // a number the patient already had.
    box(*w, "txtFileNo")->clear();
    child<QPushButton>(*w, QStringLiteral("CmdNewFileNo"))->click();
    QCOMPARE(box(*w, "txtFileNo")->text(), QStringLiteral("XR-42"));
    child<QPushButton>(*w, QStringLiteral("cmdOK"))->click();
    QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("File Number Saved!") });
    const QString hospNum = box(*w, "txtHospNo")->text().trimmed();
    QCOMPARE(db.connection()
                 .scalar(QStringLiteral("SELECT XRayNum FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"),
                     { hospNum })
                 .toString(),
        QStringLiteral("XR-42"));
    QCOMPARE(
        db.connection()
            .scalar(QStringLiteral("SELECT FileNumber FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'XR'"))
            .toInt(),
        42);
}

// While tracking is on, a request carries the code of the user who is entering its result, so that
// others can see it is taken. Closing has to remove that mark; the test sets it, closes and reads
// it again.
void TestResultEntry::closingClearsTheUsersOwnMark()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    G().gTrackResultOngoing = true;
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    const auto mark = [&] {
        return db.connection()
            .scalar(QStringLiteral("SELECT isResultOngoing FROM RADIOLOGY.tbXRRequest WHERE RequestNum = ?"),
                { request.toLongLong() })
            .toString();
    };
    const auto w = openWindow(request);
    QVERIFY(w);
    // The mark is written by the test itself, so the check does not depend on whether opening the
    // window sets it. The comparison after it makes sure the mark is there before the close is
    // judged.
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbXRRequest SET isResultOngoing = 'RAD01' WHERE RequestNum = ?"),
        { request.toLongLong() });
    QCOMPARE(mark(), QStringLiteral("RAD01"));
    w->cmdClose_Click();
    // Only the user's own code must be gone; whether the column ends up empty or NULL is left
    // open. The text was not changed, so closing asks no question on the way.
    QVERIFY(mark() != QStringLiteral("RAD01"));
    G().gTrackResultOngoing = false;
}

// Each row gives the state before the press, what goes wrong, how many finger dialogs appear and
// what is said. Rows without messages are the ones that must save and print; the test derives this
// from the empty list.
void TestResultEntry::directPrintAndVerify_data()
{
    QTest::addColumn<bool>("verifiedBefore"); // else a draft, which holds no verifier
    QTest::addColumn<bool>("radiologist");
    QTest::addColumn<bool>("fingerAccepted");
    QTest::addColumn<bool>("formatted");
    QTest::addColumn<int>("dialogs"); // fingerprint dialogs shown
    QTest::addColumn<QStringList>("messages");

    const QString refused
        = QStringLiteral("Fingerprint is not accepted. Unable to continue verifying the result.");
    QTest::newRow("no radiologist") << true << false << true << false << 0
                                    << QStringList { "Please fill up the entry for the RADIOLOGIST." };
    // A draft has no stored verifier whose finger could be compared, so the dialog is not even
    // shown: 0 dialogs. The message is the same as for a refused finger, where the dialog did come
    // up once.
    QTest::newRow("draft without verifier") << false << true << true << false << 0 << QStringList { refused };
    QTest::newRow("fingerprint refused") << true << true << false << false << 1 << QStringList { refused };
    QTest::newRow("plain form") << true << true << true << false << 1 << QStringList();
    QTest::newRow("formatted form") << true << true << true << true << 1 << QStringList();
}

// Direct print proves the verifier by fingerprint, saves the result as a verified edit and
// prints one copy without the viewer; it never releases the result.
void TestResultEntry::directPrintAndVerify()
{
    QFETCH(bool, verifiedBefore);
    QFETCH(bool, radiologist);
    QFETCH(bool, fingerAccepted);
    QFETCH(bool, formatted);
    QFETCH(int, dialogs);
    QFETCH(QStringList, messages);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    installTemplates();
    HospitalDb::loadResultEntryRequests(db.connection());
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    saveResult(request, QStringLiteral("First reading."), verifiedBefore);
    // Kept as a starting point because the stored count depends on the row. A successful press
    // must add exactly 1: a result verified at its first save goes from 0 to 1. A refused press
    // must add nothing.
    const int countBefore = resultColumn(db, request, "EditCount").toInt();
    const auto released = [&] {
        return db.connection()
            .scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
                { request.toLongLong() })
            .toString();
    };
    const QString releasedBefore = released();

    const auto w = openWindow(request);
    QVERIFY(w);
    QVERIFY(child<QPushButton>(*w, QStringLiteral("cmdDirectPrintVerify"))->isEnabled());
    UserRights().gRightVerify = true; // the right every verification asks for
    if (!radiologist)
        box(*w, "txtRadioID")->clear();
    w->txtInterpretation()->setPlainText(QStringLiteral("Second reading."));
    setRule(&Globals::gResultFormatted, "ResultFormatted", formatted);
    int shown = 0;
    answerFingerprint(fingerAccepted, &shown);
    QList<int> copies;
    QString printed;
    // The list records the copies of each job, so a single entry of 1 proves both one job and one
    // copy. The page text is taken inside the sink, while the report is at hand.
    ReportPrinter::setSink([&](const ReportDocument &doc, int n) {
        copies << n;
        printed = doc.pageText(0);
    });
    const QString hospNum = box(*w, "txtHospNo")->text();
    const QString admNum = box(*w, "txtAdmNo")->text();
    db.recordMessages();
    w->cmdDirectPrintVerify_Click();
    setRule(&Globals::gResultFormatted, "ResultFormatted", false);

    // A draft saved before told that it was saved.
    const QStringList told
        = (verifiedBefore ? QStringList()
                          : QStringList { QStringLiteral("The result has been saved as a draft.") })
        + messages;
    QVERIFY2(db.messageTexts() == told, qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    QCOMPARE(shown, dialogs);
    // A row without messages is one that succeeds; all checks below follow from this. The release
    // flag is the exception: it has to stay as it was in every row, since direct printing goes
    // past the viewer.
    const bool done = messages.isEmpty();
    QCOMPARE(copies, done ? QList<int> { 1 } : QList<int>());
    QVERIFY2(!done || printed.contains(QStringLiteral("Second reading.")), qPrintable(printed));
    QCOMPARE(resultColumn(db, request, "EditCount").toInt(), countBefore + (done ? 1 : 0));
    QCOMPARE(
        resultColumn(db, request, "Interpretation").toString().contains(QStringLiteral("Second reading.")),
        done);
    QCOMPARE(released(), releasedBefore);
    // The plain form is printed from a staging row kept for the user and the admission, so one row
    // is left after it. The formatted form leaves none there, and neither does a press that was
    // refused.
    const int staged
        = db.connection()
              .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioResult WHERE UserID = "
                                     "'RAD01' AND AdmNum = ?"),
                  { admNum })
              .toInt();
    const bool plain = done && !formatted;
    QCOMPARE(staged, plain ? 1 : 0);
    // The result verified beforehand already left one such audit row, and only the plain form adds
    // another. So a plain print ends with 1 + 1 = 2 rows, a formatted one with 1, and a draft that
    // was refused with 0.
    QCOMPARE(auditRows(db,
                 QStringLiteral("SAVE/PRINT EDITED RESULT; HOSPNUM:") + hospNum + QStringLiteral(" ;IDNUM:")
                     + admNum),
        (verifiedBefore ? 1 : 0) + (plain ? 1 : 0));
    QCOMPARE(logRemarks(db, QStringLiteral("RAD01"))
                 .contains(QStringLiteral("Click Print and Verify Exam Result of ") + hospNum.trimmed()
                     + QStringLiteral(" and Request: ") + request + QStringLiteral("; ")),
        plain);
}

// The two rows fix the order of the checks by the number of finger dialogs. The missing right is
// found before the finger is asked for, so 0; the unchanged text is found only afterwards, so 1.
void TestResultEntry::directPrintAsksWhatVerificationAsks_data()
{
    QTest::addColumn<bool>("verifyRight");
    QTest::addColumn<QString>("typed"); // empty: the result as verified before
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("without the verify right")
        << false << "Second reading." << 0 << QStringList { "Access Denied!" };
    QTest::newRow("unchanged verified result")
        << true << "" << 1
        << QStringList { "The result hasn't been altered. Unable to continue saving the result." };
}

// Direct print verifies as the other ways do: the user's verify right, then the checks of a
// verification after the finger; a refusal saves and prints nothing.
void TestResultEntry::directPrintAsksWhatVerificationAsks()
{
    QFETCH(bool, verifyRight);
    QFETCH(QString, typed);
    QFETCH(int, dialogs);
    QFETCH(QStringList, messages);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    installTemplates();
    HospitalDb::loadResultEntryRequests(db.connection());
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    saveResult(request, QStringLiteral("First reading."), true);
    const int countBefore = resultColumn(db, request, "EditCount").toInt();
    const auto w = openWindow(request);
    QVERIFY(w);
    UserRights().gRightVerify = verifyRight;
    if (!typed.isEmpty())
        w->txtInterpretation()->setPlainText(typed);
    int shown = 0;
    answerFingerprint(true, &shown);
    int printed = 0;
    ReportPrinter::setSink([&](const ReportDocument &, int) { ++printed; });
    db.recordMessages();
    w->cmdDirectPrintVerify_Click();
    QCOMPARE(db.messageTexts(), messages);
    QCOMPARE(shown, dialogs);
    QCOMPARE(printed, 0);
    QCOMPARE(resultColumn(db, request, "EditCount").toInt(), countBefore);
}

// The technologists' list: a short list takes a row with one click, a longer one with a
// double-click or Enter; any other key closes it; the search text is a value, apostrophe and all.
void TestResultEntry::radTechPickFillsTheStaffBoxes()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    const auto w = openWindow(waitingRequest(db, QStringLiteral("XR")));
    QVERIFY(w);
    // The checks below use isVisible on the staff panel, which is true only when the window around
    // it is shown too.
    w->show();
    auto *panel = child<QFrame>(*w, QStringLiteral("pctDoctors"));
    auto *grid = child<QTableView>(*w, QStringLiteral("grdDoctors"));
    // Finds a technologist by the code in the first column, so the test does not depend on how the
    // list is sorted. A code that is not listed gives an invalid index, and the comparisons after
    // it fail.
    const auto row = [grid](const QString &code) {
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (grid->model()->index(r, 0).data().toString() == code)
                return grid->model()->index(r, 0);
        }
        return QModelIndex();
    };

    // A draft without its technologist opens the list.
    box(*w, "txtRadTechID")->clear();
    box(*w, "txtRadTech")->clear();
    w->txtInterpretation()->setPlainText(QStringLiteral("Normal chest."));
    w->cmdSave_Click();
    const QStringList asked { "Please fill up the entry for the Radiologic Technologist." };
    QCOMPARE(db.messageTexts(), asked);
    QVERIFY(panel->isVisible());
    panel->hide();

    child<QPushButton>(*w, QStringLiteral("cmdRadCode"))->click();
    QVERIFY(panel->isVisible());
    QCOMPARE(
        child<QLabel>(*w, QStringLiteral("lblDoctors"))->text(), QStringLiteral("Radiologic Technologists"));
    QCOMPARE(grid->model()->rowCount(), 3); // the inactive one is not listed
    const QModelIndex javier = row(QStringLiteral("T0002"));
    // The current row is set first and the view's clicked signal sent by hand, which spares the
    // test from working out where the row lies on screen. With three rows listed, this one click
    // takes the technologist and closes the panel.
    grid->setCurrentIndex(javier);
    emit grid->clicked(javier);
    QVERIFY(!panel->isVisible());
    QCOMPARE(box(*w, "txtRadTechID")->text(), QStringLiteral("T0002"));
    QCOMPARE(box(*w, "txtRadTech")->text(), javier.siblingAtColumn(1).data().toString());
    QVERIFY(box(*w, "txtRadTech")->text().contains(QStringLiteral("JAVIER")));

    // Seven listed: a click only moves; Down closes without taking; Enter takes.
    for (int i = 0; i < 4; ++i)
        db.connection().execute(QStringLiteral("INSERT INTO BUILD_FILE.tbCoRadTech (RadTechID, LastName, "
                                               "FirstName, Status) VALUES (?, 'LAUREL', 'TECH', 'A')"),
            { QStringLiteral("T010%1").arg(i) });
    // The list is narrowed by what stands in the name box, and that still holds the technologist
    // just taken. Emptied, it lists all: the 3 from before and the 4 added make 7, too many for a
    // single click to choose.
    box(*w, "txtRadTech")->clear();
    child<QPushButton>(*w, QStringLiteral("cmdRadCode"))->click();
    QCOMPARE(grid->model()->rowCount(), 7);
    grid->setCurrentIndex(row(QStringLiteral("T0003")));
    emit grid->clicked(row(QStringLiteral("T0003")));
    QVERIFY(panel->isVisible());
    // Any key but Enter closes the list. The code box still holds T0002, which shows that moving
    // to T0003 and clicking it took nothing.
    QTest::keyClick(grid, Qt::Key_Down);
    QVERIFY(!panel->isVisible());
    QCOMPARE(box(*w, "txtRadTechID")->text(), QStringLiteral("T0002"));
    child<QPushButton>(*w, QStringLiteral("cmdRadCode"))->click();
    grid->setCurrentIndex(row(QStringLiteral("T0003")));
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(!panel->isVisible());
    QCOMPARE(box(*w, "txtRadTechID")->text(), QStringLiteral("T0003"));

    // Enter in the name box searches what was typed.
    box(*w, "txtRadTech")->setText(QStringLiteral("O'Hara"));
    QTest::keyClick(box(*w, "txtRadTech"), Qt::Key_Return);
    QVERIFY(panel->isVisible());
    QCOMPARE(grid->model()->rowCount(), 0);
    // No message was added by the search for O'Hara. An apostrophe put straight into the statement
    // would end the text early and raise an error; here the search simply finds nobody and shows
    // an empty list.
    QCOMPARE(db.messageTexts(), asked);
    panel->hide();

    // Except at one site, where only the button lists them.
    G().gSiteCode = QStringLiteral("QVN");
    // At this site Enter in the name box must leave the panel closed. The code is set only around
    // the key press, because it is shared by all windows and other behaviour hangs on it.
    QTest::keyClick(box(*w, "txtRadTech"), Qt::Key_Return);
    G().gSiteCode.clear();
    QVERIFY(!panel->isVisible());
}

void TestResultEntry::doctorPickersChooseAfresh_data()
{
    // The role is the boxes' number: 0 the radiologist, 2 the resident, 3 and 4 the co-radiologists.
    QTest::addColumn<QString>("how"); // a button, or a key in a box
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("pick"); // the doctor chosen from the list; empty: closed without one
    QTest::newRow("radiologist picked") << "cmdRadiologist" << 0 << "DR910";
    QTest::newRow("radiologist list closed") << "cmdRadiologist" << 0 << "";
    QTest::newRow("resident by Enter in its name") << "Enter in txtRadio2" << 2 << "DR920";
    QTest::newRow("resident by F1 in its code") << "F1 in txtRadioID2" << 2 << "DR920";
    QTest::newRow("first co-radiologist closed") << "cmdRadio3" << 3 << "";
    QTest::newRow("second co-radiologist by Enter in its code") << "Enter in txtRadioID4" << 4 << "DR910";
}

// Each doctor picker empties its role and lists every doctor of the kind, whatever was typed;
// the doctor chosen fills the role, a list closed without a choice leaves it empty.
void TestResultEntry::doctorPickersChooseAfresh()
{
    QFETCH(QString, how);
    QFETCH(int, role);
    QFETCH(QString, pick);
    // Builds the box names from the role. Role 3 gives txtRadioID3 and txtRadio3; the radiologist
    // has no number, so role 0 gives txtRadioID, and his name box is the irregular txtRadiologist.
    const QString suffix = role == 0 ? QString() : QString::number(role);
    const QString code = QStringLiteral("txtRadioID") + suffix;
    const QString name = role == 0 ? QStringLiteral("txtRadiologist") : QStringLiteral("txtRadio") + suffix;
    const QString caption = role == 2 ? QStringLiteral("Resident Doctors") : QStringLiteral("Radiologists");
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    const QString insert = QStringLiteral(
        "INSERT INTO BUILD_FILE.tbCoDoctor (DoctorID, Radiologist, Resident, LastName, FirstName) "
        "VALUES (?, ?, ?, ?, ?)");
    // One doctor is marked only as radiologist and the other only as resident, so each can be
    // chosen for the roles of his kind. The names are known here because the test compares them
    // later as first name, then last name.
    db.connection().execute(insert, { "DR910", "Y", "N", "ALVAREZ", "MARIA" });
    db.connection().execute(insert, { "DR920", "N", "Y", "BAUTISTA", "LEO" });
    const auto w = openWindow(waitingRequest(db, QStringLiteral("XR")));
    QVERIFY(w);
    w->show();
    // The boxes start with a doctor who must not survive. A picker that kept the old entry, or
    // used it as its search text, is caught by the empty boxes expected after a cancel and by the
    // empty criteria recorded below.
    box(*w, qPrintable(code))->setText(QStringLiteral("OLD01"));
    box(*w, qPrintable(name))->setText(QStringLiteral("Old Doctor"));
    box(*w, "txtRadio")->setText(QStringLiteral("Old Doctor"));

    QStringList asked;
    // Plays the user in the search dialog. Its caption and criteria are read from properties, and
    // the choice is handed back the same way: the code in ResultCode and Valid set to true.
    // Without a pick the dialog is rejected and sets neither.
    Ui::setModalResponder([&](QDialog *d) {
        asked << d->property("SearchCaption").toString() + QLatin1Char('|')
                + d->property("Criteria").toString();
        if (pick.isEmpty())
            return int(QDialog::Rejected);
        d->setProperty("ResultCode", pick);
        d->setProperty("Valid", true);
        return int(QDialog::Accepted);
    });
    if (how.startsWith(QLatin1String("cmd"))) {
        child<QPushButton>(*w, how)->click();
    } else {
        // The row's text is a small phrase: in "Enter in txtRadio2" the third word, after the
        // second blank, is the box. The first word chooses the key, F1 or Return.
        QLineEdit *target = box(*w, qPrintable(how.section(QLatin1Char(' '), 2)));
        target->setFocus();
        QTest::keyClick(target, how.startsWith(QLatin1String("F1")) ? Qt::Key_F1 : Qt::Key_Return);
    }

    // One entry means the dialog came up exactly once. The bar with nothing after it means that
    // the criteria were empty, so the full list was offered although the boxes held "OLD01" and
    // "Old Doctor".
    QCOMPARE(asked, QStringList { caption + QLatin1Char('|') });
    const QString chosen = pick == QLatin1String("DR910") ? QStringLiteral("MARIA ALVAREZ")
        : pick.isEmpty()                                  ? QString()
                                                          : QStringLiteral("LEO BAUTISTA");
    QCOMPARE(box(*w, qPrintable(code))->text(), pick);
    QCOMPARE(box(*w, qPrintable(name))->text(), chosen);
    // The radiologist's printed name follows the radiologist; the other roles leave it.
    QCOMPARE(box(*w, "txtRadio")->text(), name == QLatin1String("txtRadiologist") ? chosen : "Old Doctor");
    QVERIFY(db.messages().isEmpty());
    QVERIFY(w->isVisible());
}

// The roles a site enters and the captions of the nuclear department; the radiologists' list
// of the staff panel names the doctor taken as the radiologist.
void TestResultEntry::staffBoxesOfTheSiteAndDepartment()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    // The site decides at opening which roles are entered, so the code is set only around
    // openWindow and cleared before any check can leave the test.
    G().gSiteCode = QStringLiteral("JQ");
    auto w = openWindow(waitingRequest(db, QStringLiteral("XR")));
    G().gSiteCode.clear();
    QVERIFY(w);
    // isHidden reports whether a control was hidden itself, so it answers correctly although the
    // window is not on screen yet. The list covers labels, name boxes, a code box and the buttons
    // of the resident and the co-radiologists.
    for (const char *hidden : { "Label9_3", "Label9_4", "Label9_5", "txtRadio2", "txtRadioID3", "txtRadio4",
             "cmdRadio2", "cmdRadio3", "cmdRadio4" })
        QVERIFY2(child<QWidget>(*w, QLatin1String(hidden))->isHidden(), hidden);
    for (const char *shown : { "Label15", "txtRadiologist", "cmdRadiologist", "Label13", "txtRadTech" })
        QVERIFY2(!child<QWidget>(*w, QLatin1String(shown))->isHidden(), shown);
    QCOMPARE(child<QLabel>(*w, QStringLiteral("Label15"))->text(), QStringLiteral("Radiologist"));

    // A verified result offers its previous interpretation's button; a new one does not.
    QVERIFY(child<QPushButton>(*w, QStringLiteral("cmdPrevious"))->isHidden());
    const QString nuclear = waitingRequest(db, QStringLiteral("NU"));
    // The nuclear part runs only if the fixture has a request waiting in that department;
    // otherwise it is passed over without a failure.
    if (!nuclear.isEmpty()) {
        w = openWindow(nuclear, QStringLiteral("NU"));
        QVERIFY(w);
        QCOMPARE(child<QLabel>(*w, QStringLiteral("Label15"))->text(), QStringLiteral("NucMed Physician"));
        QCOMPARE(
            child<QLabel>(*w, QStringLiteral("Label13"))->text(), QStringLiteral("Nuclear Technologist"));
    }

    const QString request = waitingRequest(db, QStringLiteral("XR"));
    saveResult(request, QStringLiteral("Verified findings."), true);
    w = openWindow(request);
    QVERIFY(w);
    QVERIFY(!child<QPushButton>(*w, QStringLiteral("cmdPrevious"))->isHidden());
    auto *frame = child<QWidget>(*w, QStringLiteral("fraPrevious"));
    QVERIFY(frame->isHidden());
    // The button works as a switch: one press opens the previous interpretation and the next
    // closes it again.
    child<QPushButton>(*w, QStringLiteral("cmdPrevious"))->click();
    QVERIFY(!frame->isHidden());
    child<QPushButton>(*w, QStringLiteral("cmdPrevious"))->click();
    QVERIFY(frame->isHidden());

    w->show();
    box(*w, "txtRadiologist")->clear();
    w->ShowRadiologistList(box(*w, "txtRadiologist"));
    auto *panel = child<QFrame>(*w, QStringLiteral("pctDoctors"));
    QVERIFY(panel->isVisible());
    QCOMPARE(child<QLabel>(*w, QStringLiteral("lblDoctors"))->text(), QStringLiteral("Doctors"));
    auto *grid = child<QTableView>(*w, QStringLiteral("grdDoctors"));
    QVERIFY(grid->model()->rowCount() >= 1);
    // In this list the name is in the first column and the code in the second, the other way round
    // from the technologists' list. Enter takes the row into three boxes: the radiologist's name,
    // the name to print and the code.
    const QModelIndex first = grid->model()->index(0, 0);
    grid->setCurrentIndex(first);
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(!panel->isVisible());
    QCOMPARE(box(*w, "txtRadiologist")->text(), first.data().toString());
    QCOMPARE(box(*w, "txtRadio")->text(), first.data().toString());
    QCOMPARE(box(*w, "txtRadioID")->text(), first.siblingAtColumn(1).data().toString());
}

// The template buttons search for the result's radiologist and patient: one normal template
// that fits replaces the result, and a save after it is not refused as unaltered; the coded
// templates of the exam are listed in the panel.
void TestResultEntry::templateButtonsFitTheResult()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    // The department's own templates go first, so that only those added here can match and the
    // outcome does not depend on the fixture's data.
    db.connection().execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbRadInterpretations WHERE RevenueID = 'XR'"));
    const QString insert = QStringLiteral("INSERT INTO RADIOLOGY.tbRadInterpretations (RevenueID, Code, "
                                          "Description, Interpretation, RadCode, Gender, Normal) "
                                          "VALUES ('XR', ?, ?, ?, ?, ?, '1')");
    // This one names no radiologist, and its 'N' for the sex is accepted for the patient, whoever
    // he is. It is the only one of the three that should fit.
    db.connection().execute(insert, { "71", "NORMAL STUDY", "No abnormality seen.", "", "N" });
    const auto w = openWindow(waitingRequest(db, QStringLiteral("XR")));
    QVERIFY(w);
    // Another radiologist's, and one for the other sex, are not offered.
    db.connection().execute(insert, { "72", "NORMAL OTHER", "Other's words.", "DR999", "N" });
    // The patient's sex is read from the window, and template 73 is made for the opposite one. It
    // stays unfit even if the fixture's first request belongs to someone else.
    const bool male = child<QRadioButton>(*w, QStringLiteral("optSex0"))->isChecked();
    db.connection().execute(insert,
        { "73", "NORMAL SEXED", "Sexed words.", "", male ? QStringLiteral("F") : QStringLiteral("M") });
    // Template 72 belongs to DR999, so choosing D0001 here rules it out. The technologist is
    // filled in as well, because the draft save below would otherwise stop to ask for him.
    box(*w, "txtRadioID")->setText(QStringLiteral("D0001"));
    box(*w, "txtRadTechID")->setText(QStringLiteral("TECH01"));
    box(*w, "txtRadTech")->setText(QStringLiteral("Tech One"));

    // Since a single template fits, its text goes straight into the result and the panel stays
    // closed. If the search let another one through, the text or the panel would differ from what
    // is expected here.
    child<QPushButton>(*w, QStringLiteral("cmdNormalTemp"))->click();
    auto *panel = child<QFrame>(*w, QStringLiteral("pctInterpretations"));
    QVERIFY(panel->isHidden());
    QCOMPARE(w->txtInterpretation()->toPlainText(), QStringLiteral("No abnormality seen."));
    child<QPushButton>(*w, QStringLiteral("cmdSave"))->click();
    QCOMPARE(w->state(), ResultState::Draft);
    QCOMPARE(
        resultColumn(db, w->Requestnum, "Interpretation").toString().contains(QLatin1String("abnormality")),
        true);
    QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("The result has been saved as a draft.") });

    // Saving hid the first window, so the coded templates are tried in a fresh one, which has to
    // be shown because the panel is checked with isVisible.
    const auto again = openWindow(w->Requestnum);
    QVERIFY(again);
    again->show();
    child<QPushButton>(*again, QStringLiteral("cmdCodedTemp"))->click();
    QVERIFY(child<QFrame>(*again, QStringLiteral("pctInterpretations"))->isVisible());
}

// Another result loaded into the open window replaces everything: request, patient, header,
// text, state and the controls the opening sets; the first request's being-entered mark goes.
void TestResultEntry::loadsAnotherResultIntoTheOpenWindow()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    // Loaded twice because two requests have to wait in the same department. The size check below
    // guards the positions 0 and 1 that the rest of the test uses.
    HospitalDb::loadResultEntryRequests(db.connection());
    HospitalDb::loadResultEntryRequests(db.connection());
    const QStringList waiting = waitingRequests(db, QStringLiteral("XR"));
    QVERIFY(waiting.size() >= 2);
    const QString first = waiting.at(0);
    const QString second = waiting.at(1);
    // The second request is another patient's.
    for (const char *table : { "tbRadiologyRequests", "tbXRRequest" })
        db.connection().execute(
            QStringLiteral("UPDATE RADIOLOGY.%1 SET HospNum = '0000201', IdNum = '240011' "
                           "WHERE RequestNum = ?")
                .arg(QLatin1String(table)),
            { second.toLongLong() });
    // Saved only after the request was moved to the other patient, so that the result is written
    // for that patient. Tracking is switched on afterwards, which keeps this save out of it.
    saveResult(second, QStringLiteral("The other patient's result."), true);
    G().gTrackResultOngoing = true;
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbXRRequest SET isResultOngoing = 'RAD01' WHERE RequestNum = ?"),
        { first.toLongLong() });

    const auto w = openWindow(first);
    QVERIFY(w);
    QCOMPARE(w->state(), ResultState::NoResult);

    // Both lists cancelled: the window keeps its request.
    Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    // Enter in the last-name box starts a search for another result. With every dialog rejected
    // nothing is picked, and the window must still show the first request.
    QTest::keyClick(box(*w, "txtSname"), Qt::Key_Return);
    QCOMPARE(box(*w, "txtTransNum")->text(), first);
    // An empty number is what a search without a choice hands over. It must leave the window as it
    // is, unlike an unknown number, which closes it at the end of this test.
    w->LoadPickedResult(QString());
    QCOMPARE(box(*w, "txtTransNum")->text(), first);

    // Verified beyond the edit limit: the opening's lock holds for a result loaded this way too.
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyResults SET EditCount = 5 WHERE RequestNum = ?"),
        { second.toLongLong() });
    // The limit is 1 and the stored count was raised to 5, so no further edit is allowed. The text
    // must come up read-only and both save buttons disabled, just as if the window had been opened
    // on this request.
    setRule(&Globals::gResultEdit, "ResultEdit", QStringLiteral("1"));
    w->LoadPickedResult(second);
    G().gTrackResultOngoing = false;
    QCOMPARE(w->Requestnum, second);
    QCOMPARE(w->state(), ResultState::Verified);
    QCOMPARE(w->VerifierID, QStringLiteral("RAD01"));
    QCOMPARE(box(*w, "txtTransNum")->text(), second);
    QCOMPARE(box(*w, "txtTransNo")->text(), second);
    QCOMPARE(box(*w, "txtHospitalNo")->text(), QStringLiteral("0000201"));
    QCOMPARE(box(*w, "txtIDNum")->text(), QStringLiteral("240011"));
    // The header is filled from the patient's own boxes, so both must have changed together. A
    // header left over from the first patient over the second one's result would be caught here
    // and by the window title.
    QVERIFY(box(*w, "txtPatientName")->text().startsWith(box(*w, "txtSname")->text() + QStringLiteral(", ")));
    QVERIFY(w->windowTitle().startsWith(box(*w, "txtSname")->text()));
    QCOMPARE(w->txtInterpretation()->toPlainText(), QStringLiteral("The other patient's result."));
    QVERIFY(w->txtInterpretation()->isReadOnly());
    QVERIFY(!child<QPushButton>(*w, QStringLiteral("cmdSaveVerify"))->isEnabled());
    QVERIFY(!child<QPushButton>(*w, QStringLiteral("cmdSave"))->isEnabled());
    QVERIFY(
        logRemarks(db, QStringLiteral("RAD01"))
            .contains(QStringLiteral("Open Retrieve and Inquiry Result: ") + second + QStringLiteral("; ")));
    QVERIFY(
        db.connection()
            .scalar(QStringLiteral("SELECT isResultOngoing FROM RADIOLOGY.tbXRRequest WHERE RequestNum = ?"),
                { first.toLongLong() })
            .toString()
        != QStringLiteral("RAD01"));
    QCOMPARE(db.messageTexts(), QStringList());

    // A request the department does not have closes the window.
    w->show();
    w->LoadPickedResult(QStringLiteral("999999999"));
    QVERIFY(w->isHidden());
}

// Each row gives the three texts loaded with the request, the record kept for the visit, and what
// the header shows in the end. The rows work without a database, since completeHistory only takes
// texts and returns texts.
void TestResultEntry::clinicalHistory_data()
{
    QTest::addColumn<QStringList>("loaded"); // reason, surgical, admitting diagnosis
    QTest::addColumn<QStringList>(
        "record"); // remarks, complaint, diagnosis, brief history, imaging, surgical
    QTest::addColumn<QStringList>("shown");

    // The request has its own reason, so the nurse's remark, the complaint and the imaging reason
    // are left out, and the surgical text "Y" is not taken either. Only the empty diagnosis is
    // filled from the record, with "Pneumonia".
    QTest::newRow("request with its reason")
        << QStringList { "Cough", "", "" }
        << QStringList { "Nurse", "Fever", "Pneumonia", "Smoker", "X", "Y" }
        << QStringList { "Cough", "", "Pneumonia" };
    // A reason of one blank counts as missing. The record has no remark and no complaint, so its
    // imaging reason "Rule out TB" is taken, and its surgical text replaces the "Appendectomy"
    // that was loaded.
    QTest::newRow("reason from the record")
        << QStringList { " ", "Appendectomy", "" }
        << QStringList { "", "", "", "", "Rule out TB", "Cholecystectomy" }
        << QStringList { "Rule out TB", "Cholecystectomy", "" };
    // Remark and complaint are joined by "; " in that order. No surgical text was loaded and the
    // record has none, so the box says "No Surgical History." and does not stay blank.
    QTest::newRow("remarks before the complaint")
        << QStringList { "", "", "" } << QStringList { "Nurse note", "Fever", "", "", "", "" }
        << QStringList { "Nurse note; Fever", "No Surgical History.", "" };
    // With both parts empty the separator remains, so the reason reads "; ". The loaded
    // "Appendectomy" gives way to the record's empty text, and the phrase of the row above does
    // not appear.
    QTest::newRow("nothing found") << QStringList { "", "Appendectomy", "" }
                                   << QStringList { "", "", "", "", "", "" } << QStringList { "; ", "", "" };
    QTest::newRow("brief history over a filled box")
        << QStringList { "Cough", "", "Old" } << QStringList { "", "", "Pneumonia", "Smoker", "", "" }
        << QStringList { "Cough", "", "Smoker" };
}

void TestResultEntry::clinicalHistory()
{
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, record);
    QFETCH(QStringList, shown);
    // The record is filled by position. Its fourth member is given an empty text here and has no
    // column in the table, so the table's fourth entry, the brief history, goes into the fifth
    // member. A member added to the struct has to be added here at the same place.
    const HistoryRecord r { record.at(0), record.at(1), record.at(2), QString(), record.at(3), record.at(4),
        record.at(5) };
    const ClinicalHistory h = completeHistory({ loaded.at(0), loaded.at(1), loaded.at(2) }, r);
    QCOMPARE((QStringList { h.reason, h.surgical, h.admDiagnosis }), shown);
}

// The header copies the holder page; a request without a reason of its own shows the nurse's
// remarks and the visit's chief complaint.
void TestResultEntry::headerAndHistoryOfTheOpenedRequest()
{
    // Without a middle name the blank before it stays at the end: "SANTOS, MARIA ". The comparison
    // is exact, so trimming the name in the function would need a change here as well.
    QCOMPARE(headerPatientName(QStringLiteral("SANTOS"), QStringLiteral("MARIA"), QString()),
        QStringLiteral("SANTOS, MARIA "));
    QCOMPARE(headerAgeSex(QStringLiteral("41"), false), QStringLiteral("41 / F"));
    QCOMPARE(headerAgeSex(QStringLiteral("41"), true), QStringLiteral("41 / M"));

    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    const Rows row
        = db.connection().query(QStringLiteral("SELECT IdNum, ItemID FROM RADIOLOGY.tbRadiologyRequests "
                                               "WHERE RequestNum = ?"),
            { request.toLongLong() });
    const QString idNum = row.text(0, u"IdNum");
    // The request's own reason is set to NULL because a request that has one shows it and looks no
    // further.
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET Reason = NULL, BriefHistory = "
                       "'Smoker for 20 years' WHERE RequestNum = ?"),
        { request.toLongLong() });
    // Earlier records of the visit are removed before the new one is added, here and for the
    // nurse's file below, so that the window finds just one of each and the expected text does not
    // depend on which one it reads.
    db.connection().execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbRadioBriefHistory WHERE IDNum = ?"), { idNum });
    db.connection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioBriefHistory (IDNum, ChiefComplaint, Reason, "
                       "SurgicalReason, AdmDiagnosis) VALUES (?, 'Chronic cough', 'Shortness of breath', '', "
                       "'Community-acquired pneumonia')"),
        { idNum });
    db.connection().execute(
        QStringLiteral("DELETE FROM STATION.tbNurseCommunicationFile WHERE IdNum = ? AND RevenueID = 'XR'"),
        { idNum });
    // The nurse's remark is stored for the same admission, department and exam as the request.
    // historyOfEachWardRequest shows that a remark for another exam is not taken.
    db.connection().execute(QStringLiteral("INSERT INTO STATION.tbNurseCommunicationFile (IdNum, RevenueID, "
                                           "ItemID, Status, Remarks) VALUES (?, 'XR', ?, 'X', "
                                           "'Patient on oxygen')"),
        { idNum, row.text(0, u"ItemID") });
    // A long name shows whole.
    db.connection().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET LastName = 'DELA CRUZ-SANTIAGO', FirstName = "
                       "'MARIA CONCEPCION', MiddleName = 'VILLANUEVA' WHERE HospNum = (SELECT HospNum FROM "
                       "RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?)"),
        { request.toLongLong() });
    const auto w = openWindow(request);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QLineEdit *name = box(*w, "txtPatientName");
    QVERIFY(name->text().startsWith(QLatin1String("DELA CRUZ-SANTIAGO, MARIA CONCEPCION")));
    // Measures the whole name in the box's own font and allows 8 pixels more for the edges. The
    // width means something only after the layout has run, which is why the test waits for the
    // window to be exposed.
    QVERIFY2(name->width() >= name->fontMetrics().horizontalAdvance(name->text()) + 8,
        qPrintable(QStringLiteral("%1 px for %2").arg(name->width()).arg(name->text())));
    // Remark and complaint are there, so the record's own reason, "Shortness of breath", is not
    // shown.
    QCOMPARE(headerText(*w, "txtReason")->text(), QStringLiteral("Patient on oxygen; Chronic cough"));
    // The brief history typed with the request stands for the surgical history the visit lacks.
    QCOMPARE(headerText(*w, "txtSurgical")->text(), QStringLiteral("Smoker for 20 years"));
    QCOMPARE(headerText(*w, "txtAdmDiagnosis")->text(), QStringLiteral("Community-acquired pneumonia"));
    QCOMPARE(box(*w, "txtIDNum")->text(), idNum);
    QCOMPARE(box(*w, "txtRoomNum")->text(), box(*w, "txtRoomNo")->text());
    QCOMPARE(box(*w, "txtRefPhysician")->text(), box(*w, "txtDoctor")->text());
    QCOMPARE(box(*w, "txtPatientName")->text(),
        headerPatientName(
            box(*w, "txtSname")->text(), box(*w, "txtFname")->text(), box(*w, "txtMname")->text()));
    QCOMPARE(box(*w, "txtDateVerified")->text(), QString()); // waiting for its result, not verified
}

// The note beside the exam date offers the procedure date handed over when the two differ.
void TestResultEntry::procedureDateNote()
{
    const QDateTime march5(QDate(2024, 3, 5), QTime(9, 30));
    // The arguments are the date handed over, the switch and the exam date. The exam is on 5 March
    // at 9:30: the same day gives no note whatever the time, 6 March gives one. The switch off or
    // an empty date gives none, and an exam date not yet set counts as different.
    QVERIFY(!procedureDateNoteShown(QStringLiteral("03/05/2024"), true, march5));
    QVERIFY(procedureDateNoteShown(QStringLiteral("03/06/2024"), true, march5));
    QVERIFY(!procedureDateNoteShown(QStringLiteral("03/06/2024"), false, march5));
    QVERIFY(!procedureDateNoteShown(QString(), true, march5));
    QVERIFY(procedureDateNoteShown(QStringLiteral("03/06/2024"), true, QDateTime()));

    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    G().gUseProcedureDate = false;
    QVERIFY(child<QPushButton>(*openWindow(request, QStringLiteral("XR"), QStringLiteral("03/06/2024")),
        QStringLiteral("imgNoteFromPacs"))
                ->isHidden());
    // The switch is read while the window opens, so it is on only for that call and is off again
    // before the first check that could end the test.
    G().gUseProcedureDate = true;
    const auto w = openWindow(request, QStringLiteral("XR"), QStringLiteral("03/06/2024"));
    G().gUseProcedureDate = false;
    QVERIFY(w);
    auto *note = child<QPushButton>(*w, QStringLiteral("imgNoteFromPacs"));
    QVERIFY(!note->isHidden()); // a new result has no exam date yet
    // Pressing the note takes the date over: the exam-date box is ticked and the text
    // "03/06/2024", month first, becomes 6 March.
    note->click();
    QVERIFY(child<QCheckBox>(*w, QStringLiteral("chkExamDate"))->isChecked());
    QCOMPARE(child<QDateTimeEdit>(*w, QStringLiteral("dtpExamDate"))->date(), QDate(2024, 3, 6));
}

// Man and woman, each with and without a civil status. The last column lists whole words that must
// stand on the page, separated by blanks; the test splits it and looks for each one.
void TestResultEntry::sexAndCivilStatusReachThePrintedPage_data()
{
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QVariant>("civil"); // the patient's civil status code; null: none
    QTest::addColumn<QString>("ageSex"); // the end of the header's age and sex
    QTest::addColumn<QString>("printed"); // sex, and civil status when there is one
    QTest::newRow("man, married") << "M" << QVariant(QStringLiteral("2")) << "/ M"
                                  << "MALE MARRIED";
    QTest::newRow("man, no civil status") << "M" << QVariant() << "/ M"
                                          << "MALE";
    QTest::newRow("woman, single") << "F" << QVariant(QStringLiteral("1")) << "/ F"
                                   << "FEMALE SINGLE";
    QTest::newRow("woman, no civil status") << "F" << QVariant() << "/ F"
                                            << "FEMALE";
}

// The patient's sex and civil status are two choices of their own: the civil status never
// turns a man into a woman, in the header or on the printed result.
void TestResultEntry::sexAndCivilStatusReachThePrintedPage()
{
    QFETCH(QString, sex);
    QFETCH(QVariant, civil);
    QFETCH(QString, ageSex);
    QFETCH(QString, printed);
    TestDb db;
    QVERIFY(radiologistsDesk(db));
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    db.connection().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET Sex = ?, CivilStatus = ? WHERE HospNum = (SELECT "
                       "HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?)"),
        { sex, civil, request.toLongLong() });
    const auto w = openWindow(request);
    QVERIFY(w);
    QVERIFY2(box(*w, "txtAgeSex")->text().endsWith(ageSex), qPrintable(box(*w, "txtAgeSex")->text()));

    QString page;
    ReportPrinter::setSink([&](const ReportDocument &doc, int) { page = doc.pageText(0).simplified(); });
    Ui::setModalResponder(viewerPrints);
    // Prints from a window on which nothing was saved, so the page shows what the window took from
    // the patient's record at opening.
    w->cmdPrint1_Click();
    QVERIFY(!page.isEmpty());
    // Matched as whole words because "MALE" is also the end of "FEMALE"; a plain search would find
    // a man on a woman's page. The check after the loop covers the other direction, that a man's
    // page has no "FEMALE" anywhere.
    for (const QString &word : printed.split(QLatin1Char(' ')))
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word))), qPrintable(page));
    if (sex == QLatin1String("M"))
        QVERIFY2(!page.contains(QStringLiteral("FEMALE")), qPrintable(page));
    // The address keeps the patient's town, ZIP code or not (the plain form prints no address).
    const QString town
        = db.connection()
              .scalar(QStringLiteral("SELECT Town FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"),
                  { box(*w, "txtHospNo")->text() })
              .toString();
    QVERIFY(!town.isEmpty());
    QVERIFY2(box(*w, "txtAddress")->text().contains(town), qPrintable(box(*w, "txtAddress")->text()));
}

// The technologist who did the exam stays with the result: picked for the draft, shown again
// when the draft is opened, and written with the verification. The radiologist's name reads the
// same when the draft is opened again, as the doctor-name look-up gives it.
void TestResultEntry::staffKeptFromDraftToVerification()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    setProofs(false, false, false);
    UserRights().gRightVerify = true;
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    QString picked;
    {
        const auto w = openWindow(request);
        QVERIFY(w);
        w->show();
        // Makes the next comparison worth something: two empty names would be equal as well.
        QVERIFY(!G().gUserDoctorName.isEmpty());
        QCOMPARE(box(*w, "txtRadiologist")->text(), G().gUserDoctorName);
        w->txtInterpretation()->setPlainText(QStringLiteral("Normal chest."));
        // The typed name narrows the list when the button is pressed. Of the technologists only
        // one matches, so row 0 is certain to be the right one and a single click takes it.
        box(*w, "txtRadTech")->setText(QStringLiteral("JAVIER"));
        child<QPushButton>(*w, QStringLiteral("cmdRadCode"))->click();
        auto *grid = child<QTableView>(*w, QStringLiteral("grdDoctors"));
        QCOMPARE(grid->model()->rowCount(), 1);
        const QModelIndex javier = grid->model()->index(0, 0);
        grid->setCurrentIndex(javier);
        emit grid->clicked(javier);
        QCOMPARE(box(*w, "txtRadTechID")->text(), QStringLiteral("T0002"));
        // Remembered as the list gave it, because the window must show the very same name when the
        // draft is opened again, and the first window is gone by then.
        picked = box(*w, "txtRadTech")->text();
        w->cmdSave_Click();
        QCOMPARE(w->state(), ResultState::Draft);
    }
    QCOMPARE(resultColumn(db, request, "TranscribedByID").toString(), QStringLiteral("T0002"));

    const auto w = openWindow(request);
    QVERIFY(w);
    QCOMPARE(box(*w, "txtRadTechID")->text(), QStringLiteral("T0002"));
    QCOMPARE(box(*w, "txtRadTech")->text(), picked);
    QCOMPARE(box(*w, "txtRadiologist")->text(), G().gUserDoctorName);
    QCOMPARE(box(*w, "txtRadio")->text(), G().gUserDoctorName);
    w->txtInterpretation()->setPlainText(QStringLiteral("Normal chest. No active disease."));
    w->cmdSaveVerify_Click();
    QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("The result has been saved as a draft.") });
    QCOMPARE(w->state(), ResultState::Verified);
    QCOMPARE(resultColumn(db, request, "TranscribedByID").toString(), QStringLiteral("T0002"));
    QVERIFY(!resultColumn(db, request, "VerifyByID").toString().isEmpty());
}

// The reasons end in "; " because only the nurse's remark is there and the complaint after the
// separator is empty.
void TestResultEntry::historyOfEachWardRequest_data()
{
    QTest::addColumn<int>("exam"); // 0 or 1: the first or second X-ray exam of the list
    QTest::addColumn<bool>("chargedFromLater"); // the request names the later ward request of its exam
    QTest::addColumn<QString>("reason");

    QTest::newRow("first exam") << 0 << false << "Fasting since midnight; ";
    QTest::newRow("second exam") << 1 << false << "Bring the portable unit; ";
    QTest::newRow("ward request it was charged from") << 0 << true << "Repeat after reduction; ";
}

// Two exams asked by the ward for one admission: each result shows the nurse's remarks of its own
// exam, and of the very ward request it was charged from; the admitting diagnosis is the visit's.
void TestResultEntry::historyOfEachWardRequest()
{
    QFETCH(int, exam);
    QFETCH(bool, chargedFromLater);
    QFETCH(QString, reason);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    const SqlConnection &c = db.connection();
    // Sorted and cut to two, so exams 0 and 1 of the table mean the same items in every row.
    const Rows exams = c.query(QStringLiteral(
        "SELECT ItemID FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = 'XR' ORDER BY ItemID LIMIT 2"));
    QCOMPARE(exams.count(), 2);
    const QString ward = QStringLiteral("INSERT INTO STATION.tbNurseCommunicationFile (IdNum, RevenueID, "
                                        "ItemID, Status, Remarks) VALUES ('240101', 'XR', ?, 'X', ?)");
    c.execute(ward, { exams.text(0, 0), QStringLiteral("Fasting since midnight") });
    c.execute(ward, { exams.text(1, 0), QStringLiteral("Bring the portable unit") });
    c.execute(ward, { exams.text(0, 0), QStringLiteral("Repeat after reduction") });
    // The highest number belongs to the ward request added last, "Repeat after reduction", which
    // is the second one for the first exam. That exam therefore has two candidates, and a result
    // that names neither shows the earlier one, as the first row expects.
    const QString later
        = c.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM STATION.tbNurseCommunicationFile")).toString();
    // Adds a request for the chosen exam and admission; its number is then read back as the
    // highest in the table, since it was added last.
    HospitalDb::loadWaitingRequest(
        c, QStringLiteral("XR"), exams.text(exam, 0), QStringLiteral("0000301"), QStringLiteral("240101"));
    const QString request
        = c.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests")).toString();
    // With the reference set, the result shows the remark of that ward request although an older
    // one for the same exam exists. Without it, the exam alone decides.
    if (chargedFromLater)
        c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET NurseRequestRef = ? "
                                 "WHERE RequestNum = ?"),
            { later, request.toLongLong() });

    const auto w = openWindow(request);
    QVERIFY(w);
    QCOMPARE(headerText(*w, "txtReason")->text(), reason);
    QCOMPARE(headerText(*w, "txtAdmDiagnosis")->text(), QStringLiteral("Fracture, left femur"));
    QCOMPARE(db.messageTexts(), QStringList());
}

// Either doctor named on the result can prove it: RAD01 as its radiologist or TECH01 as its
// resident. Anyone else who gives a correct password is told of the mismatch, and giving up the
// log-in has a message of its own.
void TestResultEntry::printDraftProvedByTheResultsDoctor_data()
{
    QTest::addColumn<QString>("prover"); // empty: the log-in is given up
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("the radiologist") << "RAD01" << QStringList();
    QTest::newRow("the resident") << "TECH01" << QStringList();
    QTest::newRow("another employee") << "ADMIN01" << QStringList { "ID Mismatched. Try Again?" };
    QTest::newRow("log-in given up") << "" << QStringList { "Access Denied!. Try Again?" };
}

// A typist has the desk: the result's radiologist or resident proves who he is with his own code
// and password, the draft is saved and printed, and the typist stays logged in.
void TestResultEntry::printDraftProvedByTheResultsDoctor()
{
    QFETCH(QString, prover);
    QFETCH(QStringList, messages);
    TestDb db;
    QVERIFY(draftPrintingDesk(db, QStringLiteral("CLERK01")));
    // Kept to show at the end that the proof is only a proof: the doctor's log-in in the dialog
    // must not change the user or the doctor code of the person at the desk.
    const QString doctorOfDesk = G().gUserDoctorID;
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    const auto w = openWindow(request);
    QVERIFY(w);
    writeResult(*w, QStringLiteral("Fracture line through the left femoral neck."));
    // The code is typed with Enter so that the radiologist is looked up and his name filled in;
    // the draft would be refused without it. The resident's code D0090 belongs to TECH01, the
    // second person who may prove this result.
    typeRadiologistCode(*w, QStringLiteral("D0001"));
    box(*w, "txtRadioID2")->setText(QStringLiteral("D0090"));
    QString printed;
    ReportPrinter::setSink([&](const ReportDocument &doc, int) { printed = pdfText(doc, db.folder()); });
    if (prover.isEmpty())
        Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    else
        db.answerLogIn(prover, viewerPrints);

    w->cmdPrint_Click();
    QCOMPARE(db.messageTexts(), messages);
    const bool saved = messages.isEmpty();
    // A failed proof leaves the window without a result and the radiologist's column empty, so the
    // draft is written only after the proof and not before it.
    QCOMPARE(w->state(), saved ? ResultState::Draft : ResultState::NoResult);
    QCOMPARE(resultColumn(db, request, "RadCode").toString(), saved ? QStringLiteral("D0001") : QString());
    QCOMPARE(printed.contains(QStringLiteral("Fracture line through the left femoral neck.")), saved);
    QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("CLERK01"));
    QCOMPARE(G().gUserDoctorID, doctorOfDesk);
}

// An unknown code gives two messages: the look-up reports it at Enter, and printing then finds no
// radiologist's name and asks for one. The second row uses lower case without Enter, so the
// look-up has to happen at the save.
void TestResultEntry::typedRadiologistCodeSignsThePrintedDraft_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("printed");

    const QStringList unsigned_ { QStringLiteral("Please fill up the entry for the RADIOLOGIST.") };
    QTest::newRow("code and Enter: named and signed") << "D0001" << true << QStringList() << true;
    QTest::newRow("code without Enter: looked up at the save, signed")
        << "d0001" << false << QStringList() << true;
    QTest::newRow("unknown code: told, nothing printed")
        << "D9999" << true << (QStringList { QStringLiteral("Item does not exists.") } + unsigned_) << false;
}

// The radiologist's code typed in his box names him as the picker does, with Enter or at the
// save, and the printed draft is signed with that name; a draft without a radiologist's name is
// neither saved nor printed.
void TestResultEntry::typedRadiologistCodeSignsThePrintedDraft()
{
    QFETCH(QString, code);
    QFETCH(bool, enter);
    QFETCH(QStringList, messages);
    QFETCH(bool, printed);
    TestDb db;
    QVERIFY(draftPrintingDesk(db, QStringLiteral("TECH01")));
    const Rows radiologist = db.connection().query(
        QStringLiteral("SELECT FirstName, LastName FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = 'D0001'"));
    const QString name
        = radiologist.text(0, u"FirstName") + QLatin1Char(' ') + radiologist.text(0, u"LastName");
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    const auto w = openWindow(request);
    QVERIFY(w);
    writeResult(*w, QStringLiteral("No acute cardiopulmonary findings."));
    box(*w, "txtRadioID2")->setText(QStringLiteral("D0090"));
    typeRadiologistCode(*w, code, enter);
    // Typing empties the name box, since the old name no longer belongs to the code. After Enter a
    // known code shows its name at once; without Enter, or with an unknown code, the box is still
    // empty at this point.
    QCOMPARE(box(*w, "txtRadiologist")->text(), enter && printed ? name : QString());
    QString page;
    ReportPrinter::setSink([&](const ReportDocument &doc, int) { page = pdfText(doc, db.folder()); });
    // TECH01 proves the draft as its resident, D0090. The radiologist himself does not log in, and
    // yet it is his name that must be signed on the page.
    db.answerLogIn(QStringLiteral("TECH01"), viewerPrints);

    w->cmdPrint_Click();
    QCOMPARE(db.messageTexts(), messages);
    QCOMPARE(w->state(), printed ? ResultState::Draft : ResultState::NoResult);
    QCOMPARE(page.isEmpty(), !printed);
    if (printed) {
        QVERIFY2(page.contains(name + QStringLiteral(", M.D.")), qPrintable(page));
        // The stored code is in capitals even where "d0001" was typed, because the look-up puts
        // the doctor's own code in place of the typed one.
        QCOMPARE(resultColumn(db, request, "RadCode").toString(), code.toUpper());
    }
}

// The three ways out have to behave alike: a changed text is asked about, and only Yes closes. In
// the rows with nothing typed the answer is No, so a question asked there by mistake would keep
// the window open and fail.
void TestResultEntry::closingAsksBeforeTypedTextIsLost_data()
{
    QTest::addColumn<QString>("way"); // Close, Esc or the close box
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");

    QTest::newRow("Close, nothing typed") << "Close" << false << int(Ui::No) << true;
    QTest::newRow("Close, typed, kept") << "Close" << true << int(Ui::No) << false;
    QTest::newRow("Close, typed, abandoned") << "Close" << true << int(Ui::Yes) << true;
    QTest::newRow("Esc, typed, kept") << "Esc" << true << int(Ui::No) << false;
    QTest::newRow("Esc, typed, abandoned") << "Esc" << true << int(Ui::Yes) << true;
    QTest::newRow("close box, typed, kept") << "box" << true << int(Ui::No) << false;
    QTest::newRow("close box, nothing typed") << "box" << false << int(Ui::No) << true;
}

void TestResultEntry::closingAsksBeforeTypedTextIsLost()
{
    QFETCH(QString, way);
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    db.recordMessages([answer](const Ui::MsgBoxCall &) { return answer; });
    const auto w = openWindow(waitingRequest(db, QStringLiteral("XR")));
    QVERIFY(w);
    w->show();
    // Where nothing is typed, the window's own text is set once more. The question must therefore
    // depend on the text being different and not on its having been set.
    const QString text
        = typed ? QStringLiteral("Typed but not saved.") : w->txtInterpretation()->toPlainText();
    w->txtInterpretation()->setPlainText(text);
    if (way == QLatin1String("Esc"))
        QTest::keyClick(w.get(), Qt::Key_Escape);
    else if (way == QLatin1String("Close"))
        child<QPushButton>(*w, QStringLiteral("cmdClose"))->click();
    else
        w->close();
    QCOMPARE(db.messageTexts(),
        typed ? QStringList { "Data is not saved. Abandon current entry?" } : QStringList());
    // The style is compared as a whole: a question with Yes and No, and no other option set, so no
    // different default button either.
    if (typed)
        QCOMPARE(db.messages().first().style, int(Ui::Question | Ui::YesNo));
    QCOMPARE(w->isHidden(), closed);
    QCOMPARE(w->txtInterpretation()->toPlainText(), text);
}

// A verified result of a patient without an earlier one, opened again: the previous
// interpretation is empty, and the reason for editing floats over the result, so that the window
// keeps its size within the smallest screen in use (1366 by 768, less the title bar).
void TestResultEntry::verifiedResultOpenedAgainOnASmallScreen()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    saveResult(request, QStringLiteral("First reading."), true);
    setRule(&Globals::gReasonEdit, "ReasonEdit", true);
    setRule(&Globals::gResultEdit, "ResultEdit", QStringLiteral("2"));
    const auto w = openWindow(request);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *previous = child<QPushButton>(*w, QStringLiteral("cmdPrevious"));
    QVERIFY(!previous->isHidden());
    previous->click();
    QVERIFY(!child<QWidget>(*w, QStringLiteral("fraPrevious"))->isHidden());
    QCOMPARE(child<QTextEdit>(*w, QStringLiteral("txtPreInterpret"))->toPlainText(), QString());
    previous->click();

    // The size is taken before the reason panel opens and compared after the events were
    // processed, because a layout that made room for the panel would act only then.
    const QSize before = w->size();
    w->txtInterpretation()->setPlainText(QStringLiteral("Second reading."));
    w->cmdSaveVerify_Click();
    QCoreApplication::processEvents();
    auto *panel = child<QFrame>(*w, QStringLiteral("pctReasonEdit"));
    QVERIFY(panel->isVisible());
    QCOMPARE(w->size(), before);
    QVERIFY2(w->frameGeometry().height() <= 768 && w->frameGeometry().width() <= 1366,
        qPrintable(
            QStringLiteral("%1 x %2").arg(w->frameGeometry().width()).arg(w->frameGeometry().height())));
    // 768 less 30 for the title bar leaves 738. The minimum height must fit into that too;
    // otherwise the window could not be made small enough for the screen, whatever its present
    // size.
    QVERIFY(w->minimumSizeHint().height() <= 768 - 30);
    QVERIFY(w->rect().contains(panel->geometry()));
    // A floating panel is not stretched by a layout, so its size is checked by hand: at least what
    // its contents ask for in both directions, and all of it inside the window.
    QVERIFY(panel->width() >= panel->sizeHint().width());
    QVERIFY(panel->height() >= panel->sizeHint().height());
}

// A double-click on Save Verify/Prt lands its second click on the page of the result's preview:
// the page keeps the whole width of the preview, as before the click.
void TestResultEntry::resultPreviewStaysWholeWhenClicked()
{
    TestDb db;
    QVERIFY(radiologistsDesk(db));
    UserRights().gRightVerify = true;
    const auto w = openWindow(waitingRequest(db, QStringLiteral("XR")));
    QVERIFY(w);
    writeResult(*w, QStringLiteral("CHEST PA\n\nBoth lung fields are clear."));
    PreviewClick::Widths before, after;
    // Plays the second click of the double-click: while the preview is open its page is clicked
    // and the widths are taken again. The dialog is answered without printing, and the result must
    // be verified all the same.
    Ui::setModalResponder([&](QDialog *dialog) {
        if (!qobject_cast<frmReport *>(dialog))
            return int(QDialog::Rejected);
        before = PreviewClick::clickPage(dialog);
        after = PreviewClick::widths(dialog);
        return int(QDialog::Accepted);
    });
    child<QPushButton>(*w, QStringLiteral("cmdPrintVerify"))->click();
    QVERIFY2(w->state() == ResultState::Verified, qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    // A lower bound first: two equal widths would also be found on a preview that had already
    // collapsed before the click.
    QVERIFY2(before.view >= 300, qPrintable(QString::number(before.view)));
    QCOMPARE(after.view, before.view);
    QCOMPARE(after.page, before.page);
}

// A text of about 500 characters, as a clerk types two to four sentences, ending in `end`.
QString longText(const QString &start, const QString &end)
{
    QString text = start;
    while (text.size() < 500 - end.size())
        text += QStringLiteral(" Complains of chest pain on exertion, relieved by rest, with dyspnoea.");
    // The cut leaves room for a blank and the ending, so the length is always 500. With "febrile
    // since Monday", 20 characters, the first 479 are kept: 479 + 1 + 20 = 500. The loop above
    // went on until at least 480 were there, so the cut never falls short.
    return text.left(500 - end.size() - 1) + QLatin1Char(' ') + end;
}

// Two fonts by two lengths make four rows. The size 0 stands for leaving the application's font
// untouched, and the row name says so.
void TestResultEntry::typedHeaderTextsReadWholeAndLeaveTheResultItsLines_data()
{
    QTest::addColumn<int>("points"); // the application's font, 0: the default one
    QTest::addColumn<bool>("longTexts"); // about 500 characters each, else a sentence
    for (const int points : { 0, 12 }) {
        const QString font = points == 0 ? QStringLiteral("default font") : QStringLiteral("12-point font");
        QTest::newRow(qPrintable(font + QStringLiteral(", a sentence"))) << points << false;
        QTest::newRow(qPrintable(font + QStringLiteral(", 500 characters"))) << points << true;
    }
}

// What the clerk typed for the radiologist (the reason, the history, the diagnosis) reads whole
// in the header, a long text by scrolling its box of a few lines, at the default and at a
// desktop's larger font; however long the texts, the result keeps eight lines at least on the
// smallest screen (1366 by 768, less the title bar), and a taller window gives it more.
void TestResultEntry::typedHeaderTextsReadWholeAndLeaveTheResultItsLines()
{
    QFETCH(int, points);
    QFETCH(bool, longTexts);
    const QFont was = QApplication::font();
    // The font belongs to the whole application. The guard puts it back however the test ends,
    // also when a QVERIFY returns early, so a failure here does not enlarge the windows of later
    // tests.
    const auto restore = qScopeGuard([&was] { QApplication::setFont(was); });
    if (points > 0) {
        QFont larger = was;
        larger.setPointSize(points);
        QApplication::setFont(larger);
    }
    const auto typed = [longTexts](const char *sentence, const char *end) {
        return longTexts ? longText(QLatin1String(sentence), QLatin1String(end))
                         : QLatin1String(sentence) + QLatin1Char(' ') + QLatin1String(end);
    };
    const QString reason
        = typed("Persistent cough, rule out pneumonia or tuberculosis;", "febrile since Monday");
    const QString history
        = typed("Two weeks of dry cough, worse at night, with chest tightness;", "on warfarin since 2019");
    const QString diagnosis
        = typed("Community-acquired pneumonia, right lower lobe,", "with pleural effusion");
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    const QString idNum
        = db.connection()
              .scalar(QStringLiteral("SELECT IdNum FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
                  { request.toLongLong() })
              .toString();
    // The request's brief history stands for the surgical history; the visit's diagnosis is the
    // admitting one.
    db.connection().execute(
        QStringLiteral(
            "UPDATE RADIOLOGY.tbRadiologyRequests SET Reason = ?, BriefHistory = ? WHERE RequestNum = ?"),
        { reason, history, request.toLongLong() });
    // The visit's record is replaced by one without a surgical text, so that the brief history
    // typed with the request is what the header shows in that place.
    db.connection().execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbRadioBriefHistory WHERE IDNum = ?"), { idNum });
    db.connection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioBriefHistory (IDNum, ChiefComplaint, Reason, "
                       "SurgicalReason, AdmDiagnosis) VALUES (?, 'Cough', '', '', ?)"),
        { idNum, diagnosis });
    const auto w = openWindow(request);
    QVERIFY(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();
    QVERIFY2(w->width() <= 1366 && w->height() <= 768 - 30,
        qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));

    const std::pair<const char *, QString> texts[]
        = { { "txtReason", reason }, { "txtSurgical", history }, { "txtAdmDiagnosis", diagnosis } };
    for (const auto &[name, text] : texts) {
        QLabel *shown = headerText(*w, name);
        QCOMPARE(shown->text(), text);
        // Laid out whole in its box, which scrolls to its last line where it does not show it all.
        QVERIFY2(wrappedTextWhole(shown), name);
        // A widget inside a scroll area is a child of its viewport, and the viewport is a child of
        // the area; hence two steps up. If the label were moved out of its scroll box, the cast
        // would give null and the next line would stop the test.
        auto *box = qobject_cast<QScrollArea *>(shown->parentWidget()->parentWidget());
        QVERIFY2(box, name);
        QScrollBar *scroll = box->verticalScrollBar();
        if (longTexts)
            QVERIFY2(scroll->maximum() > 0, name); // a few lines show, the rest scrolls
        scroll->setValue(scroll->maximum());
        // Scrolled to the end, the lower edge of the text must meet the lower edge of the view.
        // For a text 120 pixels high in a view of 48, its top is at -72 and -72 + 120 = 48. A text
        // that fits is not scrolled and fills the view.
        QCOMPARE(shown->y() + shown->height(), box->viewport()->height());
    }

    QTextEdit *result = w->txtInterpretation();
    // Counts the whole lines the result box can show: the height of its view without the margins
    // above and below the text, divided by the line spacing. With 200 pixels, margins of 4 and a
    // spacing of 17 this is 192 / 17 = 11; part of a line does not count.
    const auto lines = [result] {
        const int room = result->viewport()->height() - 2 * int(result->document()->documentMargin());
        return room / result->fontMetrics().lineSpacing();
    };
    QVERIFY2(lines() >= 8, qPrintable(QString::number(lines())));
    const int before = lines();
    w->resize(w->width(), w->height() + 200);
    QCoreApplication::processEvents();
    // Almost all of the 200 pixels added must go to the result. At a spacing of 17 they are worth
    // 11 lines, and one is let off for the rounding in both counts, so at least 10 more are
    // required.
    QVERIFY2(lines() >= before + 200 / result->fontMetrics().lineSpacing() - 1,
        qPrintable(QStringLiteral("%1 then %2").arg(before).arg(lines())));
}

void TestResultEntry::staffCodeThatNamesNobodyIsRefused_data()
{
    QTest::addColumn<QString>("box"); // the code box the junk is typed in
    QTest::addColumn<QString>("caption"); // the box as the message names it
    QTest::addColumn<QString>("button");

    const std::pair<const char *, const char *> boxes[] = { { "txtRadioID", "Radiologist" },
        { "txtRadioID2", "Resident" }, { "txtRadioID3", "Co-Radiologist" },
        { "txtRadioID4", "Co-Radiologist" }, { "txtRadTechID", "Rad. Technologist" } };
    // Five boxes by two buttons make ten rows, and the two added below make twelve. The printing
    // buttons are tried with one box only. Both co-radiologist boxes share one caption, so the
    // message names them alike.
    for (const auto &[code, caption] : boxes) {
        for (const char *button : { "cmdSave", "cmdSaveVerify" })
            QTest::newRow(
                qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(code), QLatin1String(button))))
                << code << caption << button;
    }
    QTest::newRow("txtRadioID, cmdPrint") << "txtRadioID"
                                          << "Radiologist"
                                          << "cmdPrint";
    QTest::newRow("txtRadioID, cmdPrintVerify") << "txtRadioID"
                                                << "Radiologist"
                                                << "cmdPrintVerify";
}

// A code typed into a staff box without its look-up names nobody: every save refuses it, names
// the box and writes nothing; the same boxes left empty save.
void TestResultEntry::staffCodeThatNamesNobodyIsRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, caption);
    QFETCH(QString, button);
    TestDb db;
    QString request;
    const auto w = resultWrittenToSave(db, request);
    QVERIFY(w);
    QLineEdit *code = child<QLineEdit>(*w, box);
    // Keys are typed only into a box the user could reach. A box this department hides can still
    // hold a code, so there the text is set directly and the save must refuse it all the same.
    if (code->isVisibleTo(w.get())) {
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("zz junk"));
    } else {
        code->setText(QStringLiteral("zz junk"));
    }
    Ui::setModalResponder(viewerPrints);

    child<QPushButton>(*w, button)->click();
    QCOMPARE(db.messageTexts(),
        QStringList {
            QStringLiteral("The %1 box holds the code \"zz junk\", which names nobody. Choose the %1 "
                           "from the list or empty the box. The result was not saved.")
                .arg(caption) });
    QCOMPARE(w->state(), ResultState::NoResult);
    // Counts the rows instead of reading a column, because an empty column could also belong to a
    // result that was written without a verifier.
    QCOMPARE(
        db.connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?"),
                { request.toLongLong() })
            .toInt(),
        0);

    // Emptied, the box lets the save go on where the result needs nobody there.
    if (box == u"txtRadioID" || box == u"txtRadTechID")
        return;
    code->clear();
    // Messages add up over the test and the refusal is already among them. Only those that come
    // after this point are searched for another one.
    const qsizetype told = db.messages().size();
    child<QPushButton>(*w, button)->click();
    QCOMPARE(db.messageTexts().mid(told).filter(QStringLiteral("names nobody")), QStringList());
    QCOMPARE(w->state(), button == u"cmdSave" ? ResultState::Draft : ResultState::Verified);
    // The boxes that get this far are the resident's and the co-radiologists', so the
    // radiologist's was never touched and still holds the code of the user who opened the window.
    QCOMPARE(resultColumn(db, request, "RadCode").toString(), G().gUserDoctorID);
}

// The word and the option belong together: option 2 prints "MARRIED" and option 1 "SINGLE".
// Without a stored status no option may be chosen, since one chosen by default would end up on the
// printed page.
void TestResultEntry::draftAndVerifiedPagesShowTheStoredCivilStatus_data()
{
    QTest::addColumn<QVariant>("civil"); // the patient's civil status code; null: none
    QTest::addColumn<QString>("word"); // as printed; empty: nothing
    QTest::addColumn<int>("option"); // the option chosen in the window; -1: none

    QTest::newRow("none stored") << QVariant() << "" << -1;
    QTest::newRow("married") << QVariant(QStringLiteral("2")) << "MARRIED" << 2;
    QTest::newRow("single") << QVariant(QStringLiteral("1")) << "SINGLE" << 1;
}

// The draft printed from a new result and its verified page printed after it was opened again
// show the civil status that is stored, and nothing where nothing is.
void TestResultEntry::draftAndVerifiedPagesShowTheStoredCivilStatus()
{
    QFETCH(QVariant, civil);
    QFETCH(QString, word);
    QFETCH(int, option);
    TestDb db;
    QVERIFY(draftPrintingDesk(db, QStringLiteral("RAD01")));
    // Overrides the password proof the desk set up, so that verifying asks for nothing. The log-in
    // is still answered below for the dialogs that come up while printing.
    setProofs(false, false, false);
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    db.connection().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET CivilStatus = ? WHERE HospNum = (SELECT "
                       "HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?)"),
        { civil, request.toLongLong() });
    // In the order of the window's six options, 0 to 5, so "SINGLE" is 1 and "MARRIED" is 2, as in
    // the table.
    const QStringList words { QStringLiteral("CHILD"), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"),
        QStringLiteral("WIDOW/ER"), QStringLiteral("SEPARATED"), QStringLiteral("DIVORCED") };
    // Gathers every status word found on the page, not just the expected one. A page with both
    // "SINGLE" and "MARRIED" would give "SINGLE MARRIED" and fail, and for a patient without a
    // status the result must be empty.
    const auto civilOn = [&words](const QString &page) {
        QStringList found;
        for (const QString &w : words) {
            if (page.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(w))))
                found << w;
        }
        return found.join(QLatin1Char(' '));
    };
    const auto chosen = [](frmResultEntry &w) {
        for (int i = 0; i < 6; ++i) {
            if (child<QRadioButton>(w, QStringLiteral("optCivil%1").arg(i))->isChecked())
                return i;
        }
        return -1;
    };
    QString page;
    ReportPrinter::setSink([&](const ReportDocument &doc, int) { page = doc.pageText(0).simplified(); });
    db.answerLogIn(QStringLiteral("RAD01"), viewerPrints);
    {
        const auto w = openWindow(request);
        QVERIFY(w);
        QCOMPARE(chosen(*w), option);
        writeResult(*w, QStringLiteral("No acute cardiopulmonary findings."));
        w->cmdPrint_Click();
        QCOMPARE(w->state(), ResultState::Draft);
    }
    QVERIFY2(page.contains(QStringLiteral("DRAFT")), qPrintable(page));
    QCOMPARE(civilOn(page), word);

    // Emptied between the two prints; otherwise a second print that never happened would be judged
    // by the page of the draft. The check for an empty page below depends on this.
    page.clear();
    const auto w = openWindow(request);
    QVERIFY(w);
    QCOMPARE(chosen(*w), option);
    w->cmdPrintVerify_Click();
    QCOMPARE(w->state(), ResultState::Verified);
    QVERIFY2(!page.isEmpty() && !page.contains(QStringLiteral("DRAFT")), qPrintable(page));
    QCOMPARE(civilOn(page), word);
}

namespace {

// What the other workstation saves while this window is open on the same result.
enum class Elsewhere { Nothing, Draft, Verification, Reverification };

// The first two save a draft and the other three verify. The table below tells them apart by name,
// so a button added here has to be given its place there too.
const char *const SaveButtons[]
    = { "cmdSave", "cmdPrint", "cmdSaveVerify", "cmdPrintVerify", "cmdDirectPrintVerify" };

} // namespace

// Builds the table from three openings, four deeds of the other workstation and five buttons, and
// works out the expected outcome of each. A question gets a row for No and one for Yes. This gives
// 24 rows for a window opened on nothing, 25 on a draft and 10 on a verified result, 59 in all.
void TestResultEntry::saveOverAResultSavedElsewhere_data()
{
    QTest::addColumn<int>("opened"); // the state this window opened on
    QTest::addColumn<int>("elsewhere");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("offered"); // the button is enabled
    QTest::addColumn<bool>("yes"); // the answer to the "already drafted" question
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("mine"); // this window's text is the result at the end

    const QString draftRefused
        = QStringLiteral("The result has already been verified. Unable to save it as a draft.");
    const QString verifyRefused = QStringLiteral(
        "The result has already been verified at another workstation. Unable to verify this window's "
        "text over it: close the window and open the verified result.");
    const QString drafted = QStringLiteral("Result has already been drafted.\n\nProceed on drafting?");
    const QString draftedElsewhere = QStringLiteral(
        "The result was saved as a draft at another workstation since this window opened it.\n\n%1 this "
        "window's text over it?");
    const QString savedAsDraft = QStringLiteral("The result has been saved as a draft.");
    // A draft holds no verifier for the fingerprint to prove.
    const QString fingerRefused
        = QStringLiteral("Fingerprint is not accepted. Unable to continue verifying the result.");

    const std::pair<ResultState, const char *> openings[] = { { ResultState::NoResult, "nothing" },
        { ResultState::Draft, "a draft" }, { ResultState::Verified, "a verified result" } };
    const std::pair<Elsewhere, const char *> others[] = { { Elsewhere::Nothing, "nobody saves" },
        { Elsewhere::Draft, "the other drafts" }, { Elsewhere::Verification, "the other verifies" },
        { Elsewhere::Reverification, "the other re-verifies" } };
    for (const auto &[opened, openedName] : openings) {
        for (const auto &[other, otherName] : others) {
            // A verified result is drafted nowhere; verifying it again is its re-verification.
            if (opened == ResultState::Verified
                && (other == Elsewhere::Draft || other == Elsewhere::Verification))
                continue;
            for (const char *b : SaveButtons) {
                const QString button = QString::fromLatin1(b);
                const bool draftButton = button == u"cmdSave" || button == u"cmdPrint";
                // The buttons the window offers: no draft of a verified result, no direct
                // verification of a result not saved yet.
                const bool offered = draftButton
                    ? opened != ResultState::Verified
                    : button != u"cmdDirectPrintVerify" || opened != ResultState::NoResult;
                // What the button does once nobody else's work stands in the way.
                QStringList done;
                bool saves = true;
                if (button == u"cmdSave")
                    done << savedAsDraft;
                // Direct verification compares the finger with the stored verifier, and a draft
                // has none. On a result opened as a draft it therefore ends in the refusal even
                // when nobody else has saved, and writes nothing.
                if (button == u"cmdDirectPrintVerify" && opened != ResultState::Verified) {
                    done << fingerRefused;
                    saves = false;
                }
                // The row's name is put together from its parts, for example "a draft, the other
                // drafts, cmdSave, Yes", so a failure tells the whole case. The answer is empty
                // where nothing is asked.
                const auto row = [&](const char *answer, bool yes, const QStringList &messages, bool mine) {
                    QTest::addRow("%s, %s, %s%s", openedName, otherName, b, answer)
                        << int(opened) << int(other) << button << offered << yes << messages << mine;
                };
                if (!offered)
                    row(" (not offered)", false, {}, false);
                else if (other == Elsewhere::Nothing)
                    row("", false, done, saves);
                else if (other != Elsewhere::Draft)
                    row("", false, { draftButton ? draftRefused : verifyRefused }, false);
                else {
                    // A draft of a window that holds no result is asked as ever; the others are told
                    // what happened and what Yes does.
                    const QString asked = !draftButton    ? draftedElsewhere.arg(QStringLiteral("Verify"))
                        : opened == ResultState::NoResult ? drafted
                                                          : draftedElsewhere.arg(QStringLiteral("Save"));
                    row(", No", false, { asked }, false);
                    // After Yes the button carries on as if nobody had saved, so its usual
                    // messages follow the question. Direct verification of a draft is asked, told
                    // Yes, and then refused for the finger, so even this row leaves the other's
                    // text in place.
                    row(", Yes", true, QStringList { asked } + done, saves);
                }
            }
        }
    }
}

// Two windows on one request: this one opens on nothing, a draft or a verified result; the other
// workstation saves a draft, verifies or verifies again before this window's button is pressed.
// This window's text never replaces the other's unseen: a verification is refused at once in
// words, before any proof; a draft is asked about, whichever button, and No writes nothing. The
// edit limit counts the stored edits. Where nobody else saved, each button does what it does.
void TestResultEntry::saveOverAResultSavedElsewhere()
{
    QFETCH(int, opened);
    QFETCH(int, elsewhere);
    QFETCH(QString, button);
    QFETCH(bool, offered);
    QFETCH(bool, yes);
    QFETCH(QStringList, messages);
    QFETCH(bool, mine);
    const ResultState openedOn = ResultState(opened);
    const Elsewhere other = Elsewhere(elsewhere);
    TestDb db;
    QVERIFY(radiologistsDesk(db));
    // A verified draft has been edited once (its count is 1); one edit more is allowed.
    const int limit = 1;
    setRule(&Globals::gResultEdit, "ResultEdit", QString::number(limit));
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    // The state to open on is reached by real saves: a draft, then its verification on top of it.
    // That verification already counts as one edit, so a result opened as verified starts with a
    // count of 1.
    if (openedOn != ResultState::NoResult)
        saveResult(request, QStringLiteral("First reading."), false);
    if (openedOn == ResultState::Verified)
        saveResult(request, QStringLiteral("First reading verified."), true);
    UserRights().gRightVerify = true;
    const auto w = openWindow(request);
    QVERIFY(w);
    QCOMPARE(w->state(), openedOn);

    const QString theirs = QStringLiteral("Reading of the other workstation.");
    if (other == Elsewhere::Draft)
        saveResult(request, theirs, false);
    // A re-verification needs a verified result to work on, so one is made first unless the window
    // was opened on one. From a draft the count goes to 1 and then 2, the limit of 1 plus one;
    // from nothing it goes to 0 and then 1.
    if (other == Elsewhere::Reverification && openedOn != ResultState::Verified)
        saveResult(request, QStringLiteral("Reading verified first."), true);
    if (other == Elsewhere::Verification || other == Elsewhere::Reverification)
        saveResult(request, theirs, true);

    const SqlConnection &c = db.connection();
    // Takes the stored row whole, with its dates and count, so that comparing it before and after
    // the press shows any write, even one that stores the same text again.
    const auto row = [&] {
        return c
            .query(QStringLiteral("SELECT Interpretation, VerifyByID, VerifyDate, EditCount, SavedDate FROM "
                                  "RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?"),
                { request.toLongLong() })
            .data();
    };
    const auto versions = [&] {
        return c
            .query(
                QStringLiteral("SELECT Interpretation FROM RADIOLOGY.tbXrResultHistory WHERE RequestNum = ? "
                               "ORDER BY Version"),
                { request.toLongLong() })
            .data();
    };
    const auto count = [&](const QString &table) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    };
    const auto rowBefore = row();
    const auto versionsBefore = versions();
    const int audits = count(QStringLiteral("BUILD_FILE.tbBuildUserUpdateLog"));
    const QString before = resultColumn(db, request, "Interpretation").toString();

    writeResult(*w, QStringLiteral("Reading of this window."));
    int fingers = 0;
    // The doctor of the result proves who he is for a printed draft; a verified result's verifier
    // by his finger; the report viewer is closed.
    db.answerLogIn(QStringLiteral("RAD01"), fingerprintAnswer(true, &fingers));
    int printed = 0;
    ReportPrinter::setSink([&](const ReportDocument &, int) { ++printed; });
    // The saves that prepared the case have left messages of their own. From here on only those
    // caused by the button are compared.
    const qsizetype told = db.messages().size();
    // Yes is given only to the expected question, and only in the rows that say so; any other
    // question gets No. The question is copied into the lambda, and value(0) gives an empty text
    // when the row expects no message at all.
    db.recordMessages([yes, asked = messages.value(0)](const Ui::MsgBoxCall &call) {
        return int(yes && call.text == asked ? Ui::Yes : Ui::No);
    });
    QPushButton *pressed = child<QPushButton>(*w, button);
    QCOMPARE(pressed->isEnabled(), offered);
    // A button that is not offered is pressed as well. click() does nothing on a disabled one, so
    // these rows expect no message and an unchanged result.
    pressed->click();

    QCOMPARE(db.messageTexts().mid(told), messages);
    if (other == Elsewhere::Draft && offered) {
        // A question whose No, the default, writes nothing.
        const Ui::MsgBoxCall asked = db.messages().at(told);
        QCOMPARE(asked.buttons(), int(Ui::YesNo));
        QVERIFY(asked.style & Ui::DefaultButton2);
    }
    const QString stored = resultColumn(db, request, "Interpretation").toString();
    QVERIFY2(stored.contains(QStringLiteral("Reading of this window.")) == mine, qPrintable(stored));
    // The edit limit holds from the stored count, whoever verified last.
    QVERIFY(resultColumn(db, request, "EditCount").toInt() <= limit + 1);
    // Where this window's text won, only the verifier and the state remain to be checked and the
    // test ends. Everything after this block is about the other's result standing untouched.
    if (mine) {
        const bool verifying = button != u"cmdSave" && button != u"cmdPrint";
        QCOMPARE(resultColumn(db, request, "VerifyByID").toString().isEmpty(), !verifying);
        QCOMPARE(w->state(), verifying ? ResultState::Verified : ResultState::Draft);
        return;
    }
    // The other's result stands whole: its text, verifier, count and versions; nothing audited,
    // no finger asked after a refusal, nothing printed.
    QCOMPARE(stored, before);
    QCOMPARE(row(), rowBefore);
    QCOMPARE(versions(), versionsBefore);
    QCOMPARE(count(QStringLiteral("BUILD_FILE.tbBuildUserUpdateLog")), audits);
    QCOMPARE(printed, 0);
    // A result verified elsewhere is refused before any proof, so no finger may have been asked
    // for. Where the other only saved a draft this is not checked, because after a Yes the button
    // goes on to its own proof.
    if (other == Elsewhere::Verification || other == Elsewhere::Reverification)
        QCOMPARE(fingers, 0);
    if (!yes)
        QCOMPARE(w->state(), openedOn);
}

// Unlike the table above, the other save comes while the finger dialog is open. The rows cover a
// draft and a verification by the other workstation, with both answers where a question is asked.
void TestResultEntry::saveRacedAtAnotherWorkstation_data()
{
    QTest::addColumn<int>("opened");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("elsewhereVerifies"); // else the other saves a draft
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("mine");

    const QString drafted = QStringLiteral(
        "The result was saved as a draft at another workstation since this window opened it.\n\nVerify this "
        "window's text over it?");
    const QString savedAsDraft = QStringLiteral("The result has been saved as a draft."); // the other's
    const QString verifyRefused = QStringLiteral(
        "The result has already been verified at another workstation. Unable to verify this window's "
        "text over it: close the window and open the verified result.");
    const int draft = int(ResultState::Draft);
    // The first message is the other workstation's own "saved as a draft", since its save happens
    // after counting has begun; the question to this window follows it. Where the other verifies,
    // that save is silent and only the refusal is left.
    QTest::newRow("Save and Verify, drafted elsewhere, No")
        << draft << "cmdSaveVerify" << false << false << QStringList { savedAsDraft, drafted } << false;
    QTest::newRow("Save and Verify, drafted elsewhere, Yes")
        << draft << "cmdSaveVerify" << false << true << QStringList { savedAsDraft, drafted } << true;
    QTest::newRow("Save and Verify, verified elsewhere")
        << draft << "cmdSaveVerify" << true << false << QStringList { verifyRefused } << false;
    QTest::newRow("Direct Print/Verify, verified again elsewhere")
        << int(ResultState::Verified) << "cmdDirectPrintVerify" << true << false
        << QStringList { verifyRefused } << false;
}

// The other workstation saves while this window's verifier lays his finger on the reader, after
// the window's own look at the stored result: the save itself finds it, asks or refuses as the
// buttons do, and writes nothing unless told Yes.
void TestResultEntry::saveRacedAtAnotherWorkstation()
{
    QFETCH(int, opened);
    QFETCH(QString, button);
    QFETCH(bool, elsewhereVerifies);
    QFETCH(bool, yes);
    QFETCH(QStringList, messages);
    QFETCH(bool, mine);
    TestDb db;
    QVERIFY(radiologistsDesk(db));
    setRule(&Globals::gResultEdit, "ResultEdit", QStringLiteral("1"));
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    saveResult(request, QStringLiteral("First reading."), false);
    if (ResultState(opened) == ResultState::Verified)
        saveResult(request, QStringLiteral("First reading verified."), true);
    UserRights().gRightVerify = true;
    // Must come after the saves above, because saveResult switches every proof off. Without the
    // finger dialog there would be no moment for the other workstation to step in.
    setProofs(true, false, false);
    const auto w = openWindow(request);
    QVERIFY(w);
    writeResult(*w, QStringLiteral("Reading of this window."));

    int fingers = 0;
    const auto finger = fingerprintAnswer(true, &fingers);
    // The first finger dialog is the gap being tested: the window has looked at the stored result
    // and not yet saved. The other save runs here, and only then is the finger given. The counter
    // is still 0 at that point and rises inside finger, so the other save happens once.
    Ui::setModalResponder([&](QDialog *dialog) {
        if (fingers == 0 && dialog->objectName() == QLatin1String("frmFingerPrintScan"))
            saveResult(request, QStringLiteral("Reading of the other workstation."), elsewhereVerifies);
        return finger(dialog);
    });
    const qsizetype told = db.messages().size();
    // Yes goes only to the question about the other's draft, recognised by its beginning. The
    // other workstation's own messages pass through this answer too and get No.
    db.recordMessages([yes](const Ui::MsgBoxCall &call) {
        return int(call.text.startsWith(QStringLiteral("The result was saved as a draft at another")) && yes
                ? Ui::Yes
                : Ui::No);
    });
    child<QPushButton>(*w, button)->click();

    QCOMPARE(fingers, 1);
    QCOMPARE(db.messageTexts().mid(told), messages);
    const QString stored = resultColumn(db, request, "Interpretation").toString();
    QVERIFY2(stored.contains(QStringLiteral("Reading of this window.")) == mine, qPrintable(stored));
    // Together with the check above this proves that exactly one of the two texts is stored, never
    // a mixture and never the reading from before.
    QVERIFY2(
        stored.contains(QStringLiteral("Reading of the other workstation.")) == !mine, qPrintable(stored));
    // The verifier is missing in one case only: the other saved a draft and this window was told
    // No. In the remaining rows either this window's verification or the other's has filled it.
    QCOMPARE(resultColumn(db, request, "VerifyByID").toString().isEmpty(), !mine && !elsewhereVerifies);
    QVERIFY(resultColumn(db, request, "EditCount").toInt() <= 2);
}

// All codes are typed in lower case and stored in capitals. Each row names the column its box is
// saved in; for the resident and the co-radiologists it carries the same number as the box.
void TestResultEntry::staffCodeTypedWithoutEnterIsLookedUpAtSave_data()
{
    QTest::addColumn<QString>("box"); // the code box typed in
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column"); // where the result keeps the code
    QTest::addColumn<QString>("code"); // as stored
    QTest::addColumn<QString>("button");

    QTest::newRow("radiologist, Save Draft") << "txtRadioID"
                                             << "d0202"
                                             << "RadCode"
                                             << "D0202"
                                             << "cmdSave";
    QTest::newRow("radiologist, Save and Verify") << "txtRadioID"
                                                  << "d0202"
                                                  << "RadCode"
                                                  << "D0202"
                                                  << "cmdSaveVerify";
    QTest::newRow("resident") << "txtRadioID2"
                              << "r0001"
                              << "RadCode2"
                              << "R0001"
                              << "cmdSave";
    QTest::newRow("co-radiologist") << "txtRadioID3"
                                    << "d0203"
                                    << "RadCode3"
                                    << "D0203"
                                    << "cmdSave";
    QTest::newRow("second co-radiologist") << "txtRadioID4"
                                           << "d0204"
                                           << "RadCode4"
                                           << "D0204"
                                           << "cmdSave";
}

// A doctor's code typed in lower case without Enter is looked up at the save as Enter looks it
// up: the box takes the doctor's code as stored and his name, and the result keeps that code.
void TestResultEntry::staffCodeTypedWithoutEnterIsLookedUpAtSave()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QString, code);
    QFETCH(QString, button);
    TestDb db;
    QString request;
    const auto w = resultWrittenToSave(db, request);
    QVERIFY(w);
    QLineEdit *codeBox = child<QLineEdit>(*w, box);
    codeBox->selectAll();
    QTest::keyClicks(codeBox, typed);
    // The expected name is read by the code as stored, not as typed. A test row whose doctor is
    // missing from the fixture would give just a blank here and fail against the name box.
    const Rows doctor = db.connection().query(
        QStringLiteral("SELECT FirstName, LastName FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = ?"), { code });
    const QString name = doctor.text(0, u"FirstName") + QLatin1Char(' ') + doctor.text(0, u"LastName");

    child<QPushButton>(*w, button)->click();
    QCOMPARE(db.messageTexts().filter(QStringLiteral("names nobody")), QStringList());
    QCOMPARE(w->state(), button == u"cmdSave" ? ResultState::Draft : ResultState::Verified);
    QCOMPARE(codeBox->text(), code);
    // The name box is called like the code box without "ID": txtRadioID3 becomes txtRadio3. The
    // radiologist is the exception, since txtRadio is the name to print and his own name stands in
    // txtRadiologist.
    const QString nameBox
        = box == u"txtRadioID" ? QStringLiteral("txtRadiologist") : QString(box).remove(QStringLiteral("ID"));
    QCOMPARE(child<QLineEdit>(*w, nameBox)->text(), name);
    QCOMPARE(resultColumn(db, request, qPrintable(column)).toString(), code);
}

// Creates the application object the windows need and runs the slots. The moc file has to be
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestResultEntry)
#include "tst_resultentry.moc"
