/*
 * Walks the program's windows as their users would, on a demo database that each test makes for
 * itself, and checks the outcome in database rows, recorded messages, printed text and mail files.
 * Modal dialogs run inside the call that opens them, so their answers are installed beforehand as
 * callbacks, and so is the sink that stands in for the printer. Log-in, settings, rights and
 * window loading follow in that order, because the windows work from program-wide state reached
 * through G() and UserRights(). The helpers at the top prepare that state and find windows by
 * request number; cleanup() drops the callbacks, the fixed server time and the report state after
 * every test.
 */
#include "WindowFixture.h"

#include "../reports/ReportFixture.h"
#include "AppWindows.h"
#include "ChargingWindowFixture.h"
#include "DemoResultEntry.h"
#include "DemoRoads.h"
#include "Installation.h"
#include "Mailer.h"
#include "MonitoringModel.h"
#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "ReportState.h"
#include "ResultEditor.h"
#include "RoadFixture.h"
#include "RowsModel.h"
#include "Settings.h"
#include "UserRights.h"
#include "frmMain.h"
#include "frmOutPatient.h"
#include "frmPatientList.h"
#include "frmReport.h"
#include "frmResultEntry.h"
#include "frmStatusPatientList.h"

#include <poppler-qt6.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>

using namespace RoadFixture;
using namespace WindowFixture;

namespace {

// The demo patient the clerk picks. Both numbers must belong to the same patient, since the audit
// texts checked below join them.
const QString Registration = QStringLiteral("O24-0011B");
const QString HospNum = QStringLiteral("0000202");

// Gives the text of all pages as one line. A file that cannot be loaded gives an empty text, so
// the caller's contains() check fails instead of a null document being read.
QString pdfText(const QString &pdf)
{
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
    QString text;
    for (int i = 0; read && i < read->numPages(); ++i)
        text += read->page(i)->text(QRectF()) + QLatin1Char(' ');
    // Line breaks and runs of spaces become single spaces, so a sentence the report wrapped over
    // two lines is still found as one phrase.
    return text.simplified();
}

// The result entry window open on the request, if any.
frmResultEntry *openEntry(const QString &request)
{
    // A window closed with deletion on close stays among the top-level widgets until its deferred
    // delete is delivered, and no event loop runs between the steps of a test. Delivering the
    // deletes first leaves no dying window in the search.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *entry = qobject_cast<frmResultEntry *>(w);
        // Both conditions count: a hidden entry window or one open on another request is passed
        // over. The null returned otherwise also serves as proof that Select opened nothing.
        if (entry && entry->isVisible() && entry->Requestnum == request)
            return entry;
    }
    return nullptr;
}

// The radiologist's settings of these walks: the plain result form, no reason, exam date or
// log-in asked; verification proven by the password or by nothing.
void radiologistSettings(bool password)
{
    // These values are program-wide and stay until written again, so both callers set them after
    // the log-in and before the windows that use them load.
    Globals &g = G();
    g.gVerifyByFingerPrint = false;
    g.gVerifyByPassword = password;
    g.gLoginIDRequired = false;
    g.gReasonEdit = false;
    g.gResultFormatted = false;
    g.gRequireExamDate = false;
}

// The radiologist's monitoring list of every date, on a fresh demo database with requests
// waiting for their results; verification asks for no proof.
void openListAsRadiologist(TestDb &db, frmStatusPatientList &list)
{
    // The waiting requests go in before the list loads, and the log-in comes before the settings
    // and the right, so that the values set by hand are the last ones written.
    HospitalDb::loadResultEntryRequests(db.open());
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    radiologistSettings(false);
    UserRights().gRightVerify = true;
    list.Form_Load();
    child<QCheckBox>(list, QStringLiteral("chkAllDates"))->setChecked(true);
}

// Select on the listed request.
void select(frmStatusPatientList &list, const QString &request)
{
    const int row = listedRow(list, request);
    // listedRow() answers -1 for a request that is not listed. A failed QVERIFY returns from this
    // helper alone: the test is marked as failed, but its caller runs on.
    QVERIFY(row >= 0);
    // Select works on the grid's current row, so the row is set first.
    RowsView::setCurrentRow(child<QTableView>(list, QStringLiteral("grdRequest")), row);
    list.cmdSelectPatient_Click();
}

} // namespace

// The department's main road on a fresh demo database: a clerk takes an out-patient request with
// F5; a radiologist finds it in the monitoring list, writes its result, verifies and prints it,
// and e-mails it to the patient.
class TestMainRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    // Qt Test runs this after every test, failed ones included. The responder and the sink capture
    // locals of the finished test by reference, so they must be gone before another dialog or
    // print can call them.
    void cleanup()
    {
        Ui::setModalResponder({});
        ReportPrinter::setSink({});
        // Without this the date fixed by one test would hold for the tests after it.
        SqlConnection::setFixedServerNow({});
        resetReportState();
    }
    void requestToEmailedResult();
    void demoShowsTheOptionalRoads();
    void selectOpensEveryExamsResult();
    void closingTheListAsksForTypedResults_data();
    void closingTheListAsksForTypedResults();
};

// The demo database the program starts with turns on e-mailing results, verification by
// password (ultrasound) and the walk-in registration of the assessment's patient search (X-ray).
void TestMainRoad::demoShowsTheOptionalRoads()
{
    TestDb db;
    HospitalDb::loadDemoRoads(db.open());
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    // No main window is opened in this test, so the rights and the installation's settings are
    // loaded by direct calls.
    ModFunc::ApplyUserRights(nullptr);
    Installation::LoadDAVSettings();
    QVERIFY(G().gEmailResults);
    QVERIFY(!G().gEmailSender.isEmpty());
    {
        frmStatusPatientList list;
        list.Form_Load();
        QVERIFY(child<QPushButton>(list, QStringLiteral("cmdESend"))->isEnabled());
    }
    // Checked before and after the ultrasound settings are loaded: the change from false to true
    // shows that the flag comes from that department and was not already on.
    QVERIFY(!G().gVerifyByPassword);
    StoredProcs::LoadDepartmentSettings(QStringLiteral("US"));
    QVERIFY(G().gVerifyByPassword);

    StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"));
    QVERIFY(G().gWalkIn);
    frmPatientList patients;
    // Set before Form_Load(), so that the window loads already knowing which search it serves.
    patients.ListOption = 1; // the assessment window's search
    patients.Form_Load();
    auto *addWalkIn = child<QPushButton>(patients, QStringLiteral("cmdAddWalkIn"));
    // The window is never shown, so isVisible() would be false whatever happened to the button.
    // isHidden() tells whether the button itself was hidden.
    QVERIFY(!addWalkIn->isHidden());
    QVERIFY(addWalkIn->isEnabled());
}

// Two users work one after the other on one database. The clerk's part yields the request number
// that the radiologist's part looks up, and the clerk's single message stays in the record as the
// base against which later messages are compared.
void TestMainRoad::requestToEmailedResult()
{
    // A weekday morning within regular hours: no mark-up of the day or the hour.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    TestDb db;
    const SqlConnection &c = db.open();
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|2' WHERE "
                             "EmployeeID = 'CLERK01'"));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET HolidayMarkUp = '0' WHERE RevenueID = 'XR'"));
    // The address that the To line of the mail is checked against at the end of the walk.
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbDAVPatientEmailAddresses (HospNum, EmailAddress, "
                             "SortOrder) VALUES (?, 'ana.santos@example.com', 0)"),
        { HospNum });
    // The highest request number before the clerk starts, or 0 in an empty table. Looking above it
    // finds the new request without mistaking an older one of the same registration for it.
    const qint64 before
        = c.scalar(QStringLiteral("SELECT COALESCE(MAX(RequestNum), 0) FROM RADIOLOGY.tbRadiologyRequests"))
              .toLongLong();

    // The clerk: F5, the registration picked, a chest X-ray entered and saved.
    db.recordMessages();
    // Installed before the main window loads, as the log-in, the patient list and the charge
    // window are answered inside Form_Load() and click(). The callback accepts the patient list
    // once the registration is picked, fills and saves the out-patient window, and rejects any
    // other dialog.
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        if (pickFromPatientList(d, Registration))
            return int(QDialog::Accepted);
        auto *w = qobject_cast<frmOutPatient *>(d);
        if (!w)
            return int(QDialog::Rejected);
        w->Form_Activate();
        ChargingWindowFixture::enterExam(*w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        w->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        // The window's own result is handed back, so a save that did not accept the window is not
        // reported as accepted.
        return w->result();
    });
    {
        // The block ends the clerk's main window before the radiologist logs in.
        frmMain main;
        main.Form_Load();
        QVERIFY(!main.ended());
        G().gRightCharging = true;
        auto *f5 = main.findChild<QPushButton *>(QStringLiteral("cmdCharge"));
        // click() does nothing on a disabled button, so the button is enabled by hand, as the
        // right was.
        f5->setEnabled(true);
        f5->click();
    }
    const Rows saved
        = c.query(QStringLiteral("SELECT RequestNum, RefNum, Status FROM RADIOLOGY.tbRadiologyRequests "
                                 "WHERE RequestNum > ? AND IdNum = ?"),
            { before, Registration });
    QCOMPARE(saved.count(), 1);
    // Kept for later: verifying must add nothing to this list, and the e-mail step skips as many
    // messages as it holds.
    const QStringList saveNote {
        QStringLiteral("The request was saved under charge slip number %1.").arg(saved.text(0, u"RefNum"))
    };
    QCOMPARE(db.messageTexts(), saveNote);
    const QString request = saved.text(0, u"RequestNum");
    QCOMPARE(saved.text(0, u"Status").trimmed(), QStringLiteral("X"));
    // The charge slip number ties the request to its bill: exactly one charge may stand under it.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE RefNum = ?"),
                  { saved.text(0, u"RefNum") })
                 .toInt(),
        1);
    // The text looked up is "SAVE OPD REQUEST; HOSPNUM:0000202; IDNUM:O24-0011B".
    QCOMPARE(auditRows(db,
                 QStringLiteral("SAVE OPD REQUEST; HOSPNUM:") + HospNum + QStringLiteral("; IDNUM:")
                     + Registration),
        1);

    // The radiologist: the request in the monitoring list, opened in result entry.
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    radiologistSettings(true);
    Globals &g = G();
    g.gEmailResults = true;
    // Together with a request for which no e-mail charge was entered, this leads to the notice and
    // the release value "2" checked at the end.
    g.gRequireEmailCharge = true;
    g.gEmailSender = QStringLiteral("radiology@example.org");
    g.gCompanyName = QStringLiteral("Saint Luke General Hospital");
    g.gCompanyAddress = QStringLiteral("1 Main Street, Quezon City");
    UserRights().gRightEmailResult = true;
    for (const char *name : { "RadioResult.rpt", "RadioResult_Formatted.rpt" })
        ReportFixture::installShipped(QLatin1String(name));
    // mkpath() also succeeds when the folder is already there, so a repeated run passes.
    QVERIFY(QDir().mkpath(QDir(Settings::programFolder()).filePath(QStringLiteral("Results_PDF"))));

    frmStatusPatientList list;
    list.Form_Load();
    child<QCheckBox>(list, QStringLiteral("chkAllDates"))->setChecked(true);
    auto *grid = child<QTableView>(list, QStringLiteral("grdRequest"));
    int row = listedRow(list, request);
    QVERIFY(row >= 0);
    RowsView::setCurrentRow(grid, row);
    list.cmdSelectPatient_Click();
    auto *entry = shownWindow<frmResultEntry>(QStringLiteral("frmResultEntry"));
    QVERIFY(entry);
    QCOMPARE(entry->Requestnum, request);

    // Written, verified with the password and printed from the viewer, which releases it.
    entry->txtInterpretation()->setPlainText(
        QStringLiteral("CHEST PA\n\nBoth lung fields are clear. The heart's size is normal."));
    child<QLineEdit>(*entry, QStringLiteral("txtRadTechID"))->setText(QStringLiteral("TECH01"));
    child<QLineEdit>(*entry, QStringLiteral("txtRadTech"))->setText(QStringLiteral("Tech One"));
    QString printed;
    // Takes the place of the printer: the document is exported to a PDF and read back, so the
    // checks below see the text as it stands in the finished file. The callback writes to a local,
    // which must outlive the print.
    ReportPrinter::setSink([&](const ReportDocument &doc, int) {
        const QString pdf = QDir(db.folder()).filePath(QStringLiteral("printed.pdf"));
        doc.exportPdf(pdf, 1);
        printed = pdfText(pdf);
    });
    // Answers the password that verification now asks for, as RAD01, and prints from the report
    // viewer. Without the print the result would be verified but not released.
    db.answerLogIn(QStringLiteral("RAD01"), [](QDialog *d) {
        auto *viewer = qobject_cast<frmReport *>(d);
        if (!viewer)
            return int(QDialog::Rejected);
        viewer->cmdPrint_Click();
        return int(QDialog::Accepted);
    });
    // The password, the viewer and the sink all run inside this call, so the printed text is
    // complete when it returns.
    entry->cmdPrintVerify_Click();
    QCOMPARE(db.messageTexts(), saveNote);
    const Rows result = c.query(QStringLiteral("SELECT VerifyByID, IdNum FROM RADIOLOGY.tbRadiologyResults "
                                               "WHERE RequestNum = ?"),
        { request.toLongLong() });
    QCOMPARE(result.text(0, u"VerifyByID"), QStringLiteral("RAD01"));
    // The result's audit texts join the numbers differently from the request's: "0000202
    // ;IDNUM:O24-0011B", with the space before the semicolon and none after it.
    const QString patientLine = HospNum + QStringLiteral(" ;IDNUM:") + Registration;
    QCOMPARE(auditRows(db, QStringLiteral("SAVE/PRINT EDITED RESULT; HOSPNUM:") + patientLine), 1);
    QCOMPARE(auditRows(db,
                 QStringLiteral("RELEASED VERIFIED RESULT{") + request + QStringLiteral("}; HOSPNUM:")
                     + patientLine),
        1);
    // On a failure the message gives the missing phrase and the whole printed text.
    for (const QString &expected : { QStringLiteral("DEPARTMENT OF RADIOLOGY"), HospNum, request,
             QStringLiteral("The heart's size is normal.") })
        QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" in ") + printed));
    entry->close();

    // The printed result shows as released, and the list of released results holds it.
    row = listedRow(list, request);
    // The row is looked up again after the release, since a row number kept from before need not
    // point at the same request in a list that was read anew.
    QVERIFY(row >= 0);
    QCOMPARE(list.model()->cell(row, MonitoringModel::State), QStringLiteral("V"));
    QCOMPARE(list.model()->cell(row, MonitoringModel::StatusText), QStringLiteral("Released"));
    auto *chkAllExams = child<QCheckBox>(list, QStringLiteral("chkAllExams"));
    chkAllExams->click();
    child<QRadioButton>(list, QStringLiteral("optReleased"))->click();
    QVERIFY(listedRow(list, request) >= 0);
    // A released result must leave the list of verified ones, where -1 means not listed.
    child<QRadioButton>(list, QStringLiteral("optVerified"))->click();
    QCOMPARE(listedRow(list, request), -1);
    // The second click puts the box back as it was before the two filters were tried.
    chkAllExams->click();

    // E-mailed from the list: no e-mail charge was taken, so the user is told, and the result
    // goes out released without one ("2").
    row = listedRow(list, request);
    QVERIFY(row >= 0);
    RowsView::setCurrentRow(grid, row);
    db.recordMessages();
    child<QPushButton>(list, QStringLiteral("cmdESend"))->click();
    // The record still begins with the clerk's save note, so mid(1) leaves just what the e-mail
    // step said.
    const QStringList told = db.messageTexts().mid(saveNote.size());
    QCOMPARE(told.size(), 1);
    QVERIFY2(
        told.at(0).startsWith(QStringLiteral("This request has no E-mail charge. No mail server is set: ")),
        qPrintable(told.at(0)));
    // With no mail server set, the mail is written to the outbox folder as a file, and one send
    // must leave exactly one.
    const QDir outbox(Mailer::outboxFolder());
    const QStringList mails = outbox.entryList({ QStringLiteral("*.eml") }, QDir::Files);
    QCOMPARE(mails.size(), 1);
    QFile eml(outbox.filePath(mails.first()));
    QVERIFY(eml.open(QIODevice::ReadOnly));
    const QByteArray mail = eml.readAll();
    // The line end belongs to the match, so nothing may follow the address on that line.
    QVERIFY(mail.contains("To: ana.santos@example.com\r\n"));
    // For a request numbered 57 the name would be "0000202_XR57.pdf".
    const QString pdfName = HospNum + QStringLiteral("_XR") + request + QStringLiteral(".pdf");
    // The failure message is cut to 2000 bytes, enough for the headers without pouring out the
    // encoded attachment.
    QVERIFY2(mail.contains("Content-Disposition: attachment; filename=\"" + pdfName.toLatin1() + "\""),
        mail.left(2000).constData());
    QCOMPARE(c.scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
                  { request.toLongLong() })
                 .toString(),
        QStringLiteral("2"));
}

// Select opens the result of every exam: one with a result form of its own through the result
// entry of result forms, under the form's name, where it is written, verified and printed; one
// without a form and one the exam master lacks in result entry, each decided by its own exam.
// Where the workstation switches result forms off, Select says so.
void TestMainRoad::selectOpensEveryExamsResult()
{
    TestDb db;
    frmStatusPatientList list;
    openListAsRadiologist(db, list);
    const SqlConnection &c = db.connection();
    ReportFixture::installShipped(QStringLiteral("RadioResult.rpt"));
    // Requests of the waiting patient for each exam.
    const auto requestFor = [&c](const QString &exam) {
        // Copies the lowest-numbered waiting X-ray request, replacing the exam and its description
        // and resetting the status fields. The request number is left out, so the database assigns
        // it. At least one waiting X-ray request must exist, or nothing is inserted.
        c.execute(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.tbRadiologyRequests (TransDate, ItemID, Description, RevenueID, "
                "HospNum, IdNum, LastName, FirstName, MiddleName, RequestDoctorCode, Status, isReleased, "
                "isResultOngoing, Stat) SELECT TransDate, ?, ?, RevenueID, HospNum, IdNum, LastName, "
                "FirstName, MiddleName, RequestDoctorCode, 'X', '0', '0', 'N' FROM "
                "RADIOLOGY.tbRadiologyRequests WHERE RequestNum = (SELECT MIN(RequestNum) FROM "
                "RADIOLOGY.tbRadiologyRequests WHERE RevenueID = 'XR' AND Status = 'X')"),
            { exam, exam });
        // The new row has the highest number, as nothing else adds requests between the two
        // statements.
        return c.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests"))
            .toString();
    };
    // The order matters: the first exam has a result form, while the loop further down starts at
    // the second and expects no form for the rest.
    const QStringList exams { QStringLiteral("XR-ABD-UPR"), QStringLiteral("XR-CHEST-PA"),
        QStringLiteral("XR-NOT-IN-MASTER") };
    QStringList requests;
    for (const QString &exam : exams)
        requests << requestFor(exam);
    // Checks the demo data first: were the form type empty, the result form checks below would
    // fail for a reason outside the windows.
    QVERIFY(
        !c.scalar(QStringLiteral("SELECT FORMTYPE FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = 'XR' "
                                 "AND ItemID = 'XR-ABD-UPR'"))
             .toString()
             .isEmpty());

    select(list, requests.at(0));
    frmResultEntry *entry = openEntry(requests.at(0));
    QVERIFY(entry);
    auto *form = child<QLabel>(*entry, QStringLiteral("lblResultForm"));
    QVERIFY(form->isVisibleTo(entry));
    QCOMPARE(form->text(), QStringLiteral("Result Form : STANDARD RADIOGRAPH REPORT"));
    entry->txtInterpretation()->setPlainText(
        QStringLiteral("ABDOMEN UPRIGHT\n\nNo free air under the diaphragm."));
    child<QLineEdit>(*entry, QStringLiteral("txtRadTechID"))->setText(QStringLiteral("T0002"));
    child<QLineEdit>(*entry, QStringLiteral("txtRadTech"))->setText(QStringLiteral("JAVIER, ROSALIE"));
    QString printed;
    // The text of the first page is taken straight from the document here, without the detour
    // through a PDF.
    ReportPrinter::setSink([&](const ReportDocument &doc, int) { printed = doc.pageText(0).simplified(); });
    // Just the report viewer is answered. Verification is set to ask for no proof, so any other
    // dialog is unexpected and gets rejected.
    Ui::setModalResponder([](QDialog *d) {
        auto *viewer = qobject_cast<frmReport *>(d);
        if (!viewer)
            return int(QDialog::Rejected);
        viewer->cmdPrint_Click();
        return int(QDialog::Accepted);
    });
    entry->cmdPrintVerify_Click();
    QCOMPARE(db.messageTexts(), QStringList());
    QVERIFY2(printed.contains(QStringLiteral("No free air under the diaphragm.")), qPrintable(printed));
    QVERIFY(
        !c.scalar(QStringLiteral("SELECT VerifyByID FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?"),
              { requests.at(0).toLongLong() })
             .toString()
             .isEmpty());

    for (int i = 1; i < requests.size(); ++i) {
        select(list, requests.at(i));
        entry = openEntry(requests.at(i));
        QVERIFY2(entry, qPrintable(exams.at(i)));
        QVERIFY(!child<QLabel>(*entry, QStringLiteral("lblResultForm"))->isVisibleTo(entry));
        // Closed before the next Select, so that no earlier entry window is left open beside the
        // one being tested.
        entry->close();
    }
    QCOMPARE(db.messageTexts(), QStringList());

    // Stored under the workstation's settings and read when Select opens the exam, the value
    // "none" switches the entry of result forms off.
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("RESULTENTRY"),
        QStringLiteral("Component"), QStringLiteral("none"));
    // A fresh request of the exam with a form, since the first one already has its verified
    // result.
    const QString again = requestFor(exams.first());
    select(list, again);
    // Removed right after Select and before any check: a failing QVERIFY returns at once and would
    // leave the setting behind for whatever runs next.
    Settings::DeleteSetting(
        QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("RESULTENTRY"), QStringLiteral("Component"));
    QVERIFY(!openEntry(again));
    QCOMPARE(db.messageTexts(),
        QStringList {
            "The result of this exam is written on its result form (XRSTD), and the result entry of "
            "result forms is switched off on this workstation." });
}

void TestMainRoad::closingTheListAsksForTypedResults_data()
{
    QTest::addColumn<bool>("abandon");
    QTest::newRow("the text kept") << false;
    QTest::newRow("the text let go") << true;
}

// Closing the monitoring list while a result window opened from it holds typed text asks first:
// No keeps the list and the text, Yes closes the result window with the list, unasked again.
void TestMainRoad::closingTheListAsksForTypedResults()
{
    QFETCH(bool, abandon);
    TestDb db;
    // Created on the heap because closing deletes it; a list on the stack would be destroyed
    // twice.
    auto *list = new frmStatusPatientList;
    list->setAttribute(Qt::WA_DeleteOnClose);
    openListAsRadiologist(db, *list);
    list->show();
    const QString request
        = db.connection()
              .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                     "WHERE RevenueID = 'XR' AND Status = 'X'"))
              .toString();
    select(*list, request);
    // A QPointer turns null when its window is deleted, which is how the test sees that the window
    // is really gone.
    QPointer<frmResultEntry> entry = openEntry(request);
    QVERIFY(entry);
    const QString typed = QStringLiteral("CHEST PA\n\nThe lungs are clear.");
    entry->txtInterpretation()->setPlainText(typed);

    QPointer<frmStatusPatientList> shown = list;
    int asked = 0;
    // Counts the question about unsaved data alone. Any other message is answered OK and leaves
    // the count as it is.
    Ui::setMsgBoxResponder([&asked, abandon](const Ui::MsgBoxCall &call) {
        if (call.text != QLatin1String("Data is not saved. Abandon current entry?"))
            return int(Ui::OK);
        ++asked;
        return int(abandon ? Ui::Yes : Ui::No);
    });
    // close() returns whether the window accepted it, so it must match the answer: true for Yes,
    // false for No.
    QCOMPARE(list->close(), abandon);
    QCOMPARE(asked, 1);
    if (abandon) {
        // Windows deleted on close go when the event loop next runs, so these checks keep running
        // it until the pointers are null or the time is up.
        QTRY_VERIFY(!entry);
        QTRY_VERIFY(!shown);
        // The responder refers to the local counter, and cleanup() does not clear message box
        // responders, so both ways out of this test do it themselves.
        Ui::setMsgBoxResponder({});
        return;
    }
    QVERIFY(shown && shown->isVisible());
    QVERIFY(entry && entry->isVisible());
    QCOMPARE(entry->txtInterpretation()->toPlainText(), typed);

    // Closed by itself, the result window asks as well; with its text let go, the list closes
    // without a question.
    Ui::setMsgBoxResponder([&asked](const Ui::MsgBoxCall &) {
        ++asked;
        return int(Ui::Yes);
    });
    entry->close();
    QCOMPARE(asked, 2);
    // Delivers the result window's deletion before the list closes, so the list has no window left
    // to ask about. The count therefore stays at 2: one question from the refused close and one
    // from the result window itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(list->close());
    QCOMPARE(asked, 2);
    Ui::setMsgBoxResponder({});
}

// Supplies main() with a QApplication. The class is declared in this source file, so its generated
// meta-object code has to be included after it.
QTEST_MAIN(TestMainRoad)
#include "tst_mainroad.moc"
