// The assessment window and the assessment status list, headless: opened by name as the main
// window opens them, driven through their controls, with the messages and the rows written.
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "../reports/ReportFixture.h"
#include "AssessmentEntry.h"
#include "ChargingWindowFixture.h"
#include "ChargingWindows.h"
#include "Clock.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "ReportState.h"
#include "RowsModel.h"
#include "frmAssess.h"
#include "frmAssessStatus.h"
#include "frmReport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace A = AssessmentColumn;

// The fixture types codes by the out-patient grid's column numbers: the assessment grid has the
// same department and code columns.
static_assert(
    int(A::Department) == int(OutPatientColumn::Department) && int(A::Code) == int(OutPatientColumn::Code));

namespace {

// The patient list the assessment window searches with (frmPatientList), answered by each test.
class FakePatientSearch : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int ListOption MEMBER ListOption)
    Q_PROPERTY(bool ComboBoxEnable MEMBER ComboBoxEnable)
    Q_PROPERTY(QString SearchString MEMBER SearchString)
    Q_PROPERTY(int SearchField MEMBER SearchField)
    Q_PROPERTY(bool isCancel MEMBER isCancel)
    Q_PROPERTY(QString SearchOption1 MEMBER SearchOption1)
    Q_PROPERTY(QString Idnumber MEMBER Idnumber)
public:
    using QDialog::QDialog;
    // The properties are bound straight to these members, so code that sees the dialog as a plain
    // QObject can set the search by name and read the pick back. The tests read ListOption,
    // SearchField and SearchString as the window left them, and write isCancel, SearchOption1 and
    // Idnumber as the user's answer.
    int ListOption = 0;
    bool ComboBoxEnable = true;
    QString SearchString;
    int SearchField = 0;
    bool isCancel = false;
    QString SearchOption1;
    QString Idnumber;
};

// Every page's text of a report, one after the other.
QString textOf(const ReportDocument &doc)
{
    // A document without pages gives an empty string, so a search for a text in it fails rather
    // than crashes.
    QStringList pages;
    for (int i = 0; i < doc.pageCount(); ++i)
        pages << doc.pageText(i);
    return pages.join(QLatin1Char('\n'));
}

} // namespace

// Each test runs between init() and cleanup() on a newly started fixture. It opens a window
// through open(), drives it in a callback, and checks messages, rows and prints after the window
// has gone. Dialogs the window itself brings up are answered by the handler init() installs: the
// patient list through m_list, a report preview by storing it in m_shown.
class TestAssessmentWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void findEnterSaveAndPrint();
    void fileNumberProposedAndSaved();
    void patientListPickAndCancel();
    void closingAsksWhileUnsaved();
    void refusedWithoutMarkupSetup();
    void statusListRevokeAndReprint();
    void assessmentSlipAndClientForms_data();
    void assessmentSlipAndClientForms();
    void dumpedSlips();
    void requestingDoctorCodeTypedAsItIs_data();
    void requestingDoctorCodeTypedAsItIs();
    void examQuantityKeptToItsMaster_data();
    void examQuantityKeptToItsMaster();
    void pastedQuantityIsACount_data();
    void pastedQuantityIsACount();
    void feeLineSaysNothingWhenNothingFailed_data();
    void feeLineSaysNothingWhenNothingFailed();
    void savedAssessmentLeavesNoAgeBehind();
    void examOfAnotherSectionPricedOnlyWhereGranted_data();
    void examOfAnotherSectionPricedOnlyWhereGranted();

private:
    // The out-patient of the demo found by the registration number, the exams frame open.
    static void findOutPatient(frmAssess &w)
    {
        // The registration number goes into the last name box, which the search reads numbers from
        // too. A failed QVERIFY returns from this helper alone: the test is marked failed, but the
        // caller's callback carries on.
        w.setText(QStringLiteral("txtSname"), QStringLiteral("O24-0011B"));
        w.cmdFind_Click();
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("fraExams"))->isEnabled());
    }
    // Fetched through m_fx.db at each call, so it follows the database when a test stops the
    // fixture and starts it again, as examOfAnotherSectionPricedOnlyWhereGranted does. It needs a
    // started fixture.
    const SqlConnection &c() const { return m_fx.db->connection(); }
    // Opens the window by name and hands it to `drive`; -1 when it was not shown.
    template <class W> int open(const QString &window, const std::function<void(W &)> &drive)
    {
        // QDialog's Rejected is 0 and Accepted is 1, so -1 cannot be mistaken for a window that
        // was shown and closed. A failed check inside `drive` leaves that callback only, and the
        // lines after open() still run.
        const Windows::Outcome o = m_fx.show<W>(window, drive);
        return o.shown ? o.result : -1;
    }
    static void enterCode(frmAssess &w, int row, const QString &department, const QString &code)
    {
        // The fixture writes to out-patient column numbers; the static_assert near the top is what
        // lets it type into this grid.
        ChargingWindowFixture::enterExam(w, row, department, code);
    }

    ChargingWindowFixture m_fx;
    // How the patient list is answered. Empty means the list is left with Rejected; init() empties
    // it, so an answer does not carry over to the next test.
    std::function<int(FakePatientSearch &)> m_list;
    // A preview's window title and its report's text, taken while the preview was up, because the
    // report state does not stay for the checks at the end.
    struct Shown
    {
        QString title, text;
    };
    QList<Shown> m_shown; // the reports previewed
};

void TestAssessmentWindow::initTestCase()
{
    // The fake is registered under the name the assessment window asks for, so a search that finds
    // nobody reaches m_list and not a dialog that waits for a user.
    registerChargingWindows();
    Windows::add<FakePatientSearch>(QStringLiteral("frmPatientList"));
}

void TestAssessmentWindow::init()
{
    // When the fixture does not start, this returns before anything touches the connection, and Qt
    // Test then skips the test function itself.
    QVERIFY(m_fx.start());
    Globals &g = G();
    g.gCompanyName = QStringLiteral("Saint Luke General Hospital");
    g.gCompanyAddress = QStringLiteral("1 Main Street, Quezon City");
    resetReportState();
    // X-ray is the section the tests start in. Those that need another section, or another user,
    // switch and load the settings again themselves.
    StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"));
    m_list = {};
    m_shown.clear();
    // Told apart by type: the fake list gets the test's answer, a preview is recorded and then
    // dismissed, and any other dialog is dismissed with Rejected, so no test waits for input.
    m_fx.answerOther = [this](QDialog &d) {
        if (auto *list = qobject_cast<FakePatientSearch *>(&d))
            return m_list ? m_list(*list) : int(QDialog::Rejected);
        // The report is rendered here, through the test's own connection, because gCurrentReport
        // is the report being previewed at this moment. Without a current report the title is
        // still kept, with an empty text.
        if (auto *preview = qobject_cast<frmReport *>(&d))
            m_shown.append(
                { preview->windowTitle(), gCurrentReport ? textOf(gCurrentReport->render(c())) : QString() });
        return int(QDialog::Rejected);
    };
}

void TestAssessmentWindow::cleanup()
{
    // Runs after a failed test as well, so what a test left switched on is taken back even when it
    // stopped halfway.
    m_fx.stop();
    Clock::setFixed({});
    ReportPrinter::setSink({});
    resetReportState();
    // The globals belong to the process and outlive the fixture. Left on, automatic printing or
    // file numbers would change what the next test's window shows and prints.
    G().gAutoPrintForms = G().gCashRequestForm = G().gImagingReason = G().gFileNumbersEnabled = false;
    G().gCashFileNum.clear();
    G().gLoginIDRequired = false;
    G().gSiteCode.clear();
    G().gOutsideDoctors = false;
}

// The out-patient found by the registration number, an exam priced at its A rate, a duplicate
// refused, a reader named; Save/Print writes the lines under a new number and prints the slip.
void TestAssessmentWindow::findEnterSaveAndPrint()
{
    // One report for the charge slip and one for the request form, the two prints checked at the
    // end.
    ReportFixture::installShipped(QStringLiteral("ChargeSlip_NewFormat.rpt"));
    ReportFixture::installShipped(QStringLiteral("RadioConsultationChargedCash.rpt"));
    // The recorder has to outlive open(): its prints are made while the window saves, but are read
    // after it has closed.
    const ReportFixture::PrintRecorder printer;
    G().gAutoPrintForms = G().gCashRequestForm = true;
    // Read before the window opens, because the save takes the counter's present value as its
    // number: a counter of 1001 has to give XR1001, in the message as well as in the row.
    const int counter
        = c().scalar(QStringLiteral("SELECT AssessmentNum FROM BILLING.tbAssessmentNum")).toInt();
    QString total;
    const int result = open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        // Before a patient is found no exam can be entered, so the frame starts disabled.
        QCOMPARE(w.findChild<QWidget *>(QStringLiteral("fraExams"))->isEnabled(), false);
        // isVisibleTo() asks whether the frame would show if the window did, which holds whether
        // or not the window is on a screen. The frame is hidden here because file numbers are off.
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("fraFileNumber"))->isVisibleTo(&w));
        w.setText(QStringLiteral("txtSname"), QStringLiteral("O24-0011B"));
        w.cmdFind_Click();
        // The search turns the registration number into hospital number 0000202, the key by which
        // the rows are looked up after the save.
        QCOMPARE(w.text(QStringLiteral("txtHospNum")), QStringLiteral("0000202"));
        QCOMPARE(w.text(QStringLiteral("txtIDNum")), QStringLiteral("O24-0011B"));
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("fraExams"))->isEnabled());
        enterCode(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        const ChargeGridModel &m = w.entry().model();
        // The price is taken from the exam's own list and the quantity starts at 1, so the amount
        // is 350.00 x 1 = 350.00. The regular price is the same, as no other rate applies to this
        // patient.
        QCOMPARE(m.cell(1, A::Price), QStringLiteral("350.00"));
        QCOMPARE(m.cell(1, A::RegularPrice), QStringLiteral("350.00"));
        QCOMPARE(m.cell(1, A::Quantity), QStringLiteral("1"));
        QCOMPARE(m.cell(1, A::Amount), QStringLiteral("350.00"));
        // The same exam on the second line is refused with a message and its code cell is emptied,
        // so the gross stays 350.00 and the save writes one row, not two.
        enterCode(w, 2, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        QCOMPARE(m_fx.db->messageTexts(), QStringList { QStringLiteral("Exam already selected.") });
        QCOMPARE(m.cell(2, A::Code), QString());
        // Copied out while the entry is open, since the save clears the header and closes the
        // window.
        total = w.text(QStringLiteral("txtGross"));
        w.setText(QStringLiteral("txtReason"), QStringLiteral("Cough"));
        // Put in as text with no Enter, so the answer that typing 0 and Enter gets in
        // requestingDoctorCodeTypedAsItIs is not raised here.
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        w.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
    });
    // Accepted means the save itself closed the window; one that was refused leaves it open with
    // result 0.
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(total, QStringLiteral("350.00"));
    // The save that closed the window said what it saved.
    QCOMPARE(m_fx.db->messageTexts(),
        (QStringList { QStringLiteral("Exam already selected."),
            QStringLiteral("The assessment was saved under number XR%1.").arg(counter) }));
    const Rows lines = c().query(QStringLiteral("SELECT refnum, ItemID, Amount, IDNum, HospNum, Reason FROM "
                                                "BILLING.tbCashAssessment WHERE HospNum = '0000202'"));
    // The demo holds no assessment for this hospital number, so the count is exactly what this
    // save wrote.
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.text(0, u"refnum"), QStringLiteral("XR%1").arg(counter));
    QCOMPARE(lines.value(0, u"Amount").toDouble(), 350.0);
    QCOMPARE(lines.text(0, u"Reason"), QStringLiteral("Cough"));
    // The charge slip, then the request form of the assessment's exams, one copy each.
    QCOMPARE(printer.printed().size(), 2);
    QCOMPARE(printer.printed().at(0).title, QStringLiteral("Charge Slip"));
    const QString slip = printer.printed().at(0).texts.join(QLatin1Char('\n'));
    // The text is passed on as the failure message, so a failed run names the one that was
    // missing.
    for (const char *text : { "CHEST PA", "350.00", "VILLANUEVA, CARMEN LIM" })
        QVERIFY2(slip.contains(QLatin1String(text)), text);
    const ReportFixture::Printed &form = printer.printed().at(1);
    QCOMPARE(form.copies, 1);
    QVERIFY(form.texts.join(QLatin1Char('\n')).contains(QLatin1String("CHEST PA")));
    QVERIFY(form.texts.join(QLatin1Char('\n')).contains(QLatin1String("Cough")));
    // The save leaves one audit entry for the patient, not one per line or per print.
    QCOMPARE(WindowFixture::auditRows(*m_fx.db, QStringLiteral("ASSESSMENT ENTRY; HOSPNUM:0000202")), 1);
}

// With file numbers kept, a found patient without a number is offered the department's next one
// behind the cash tag at once; only the frame's Save stores it and moves the counter.
void TestAssessmentWindow::fileNumberProposedAndSaved()
{
    // Sets the last number used to 123 and takes the patient's own number away, so that the search
    // has something to propose.
    c().execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioSetup SET FileNumber = 123, FileNoPrefix = 'XR-' WHERE RevenueID = 'XR'"));
    c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET XRayNum = NULL WHERE HospNum = '0000202'"));
    Globals &g = G();
    g.gFileNumbersEnabled = true;
    g.gCashFileNum = QStringLiteral("C");
    // Reads the database afresh at each call, so the same question can be put before and after the
    // Save. A NULL number reads as an empty string.
    const auto stored = [this] {
        return c()
            .scalar(QStringLiteral("SELECT XRayNum FROM PATIENT_DATA.tbMaster WHERE HospNum = '0000202'"))
            .toString();
    };
    const auto counter = [this] {
        return c()
            .scalar(QStringLiteral("SELECT FileNumber FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'XR'"))
            .toInt();
    };
    open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("fraFileNumber"))->isVisibleTo(&w));
        w.setText(QStringLiteral("txtSname"), QStringLiteral("O24-0011B"));
        w.cmdFind_Click();
        // Built from the cash tag C, the department's prefix XR- and the counter plus one: 123 + 1
        // gives CXR-124.
        QCOMPARE(w.text(QStringLiteral("txtFileNumber")), QStringLiteral("CXR-124"));
        // Checked before the Save button is pressed: the number stands in the box while the
        // patient's row is still empty and the counter still 123, so a proposal that is dropped
        // uses up no number.
        QCOMPARE(stored(), QString());
        QCOMPARE(counter(), 123);
        w.findChild<QPushButton *>(QStringLiteral("cmdSaveFileNum"))->click();
        QCOMPARE(w.text(QStringLiteral("txtFileNumber")), QStringLiteral("CXR-124"));
        // The next search shows the stored number and proposes none.
        w.setText(QStringLiteral("txtSname"), QStringLiteral("O24-0011B"));
        w.cmdFind_Click();
        // The counter now stands at 124, so a new proposal would read CXR-125. Seeing CXR-124
        // again shows that the number came from the patient's row.
        QCOMPARE(w.text(QStringLiteral("txtFileNumber")), QStringLiteral("CXR-124"));
        // With a last name left in the box the window asks before closing, and that question would
        // join the messages compared below. The other tests empty the box before reject() for the
        // same reason.
        w.setText(QStringLiteral("txtSname"), QString());
        w.reject();
    });
    QCOMPARE(m_fx.db->messageTexts(), QStringList { QStringLiteral("File Number Saved!") });
    QCOMPARE(stored(), QStringLiteral("CXR-124"));
    // One step for one saved number, although the patient was searched for twice.
    QCOMPARE(counter(), 124);
}

// A patient the search does not find opens the patient list; its pick fills the patient, and a
// list left without a choice changes nothing.
void TestAssessmentWindow::patientListPickAndCancel()
{
    QString searched;
    // The answer runs inside cmdFind_Click(), while this function is still on the stack, so it may
    // write to the local `searched`.
    m_list = [&](FakePatientSearch &list) {
        searched
            = QStringLiteral("%1 %2 %3").arg(list.ListOption).arg(list.SearchField).arg(list.SearchString);
        // A pick needs isCancel off, an Idnumber and an Accepted result. The values are set before
        // the dialog returns, because the window reads them from it afterwards.
        list.isCancel = false;
        list.SearchOption1 = QStringLiteral("4");
        list.Idnumber = QStringLiteral("O24-0011B");
        return int(QDialog::Accepted);
    };
    open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        w.setText(QStringLiteral("txtSname"), QStringLiteral("NOBODY"));
        w.cmdFind_Click();
        // In the order they were joined: ListOption 4, SearchField 3, then the name as it was
        // typed. The window has to set these before it shows the list.
        QCOMPARE(searched, QStringLiteral("4 3 NOBODY"));
        // The list handed over a registration number alone; the window looked the patient up by it
        // to get the hospital number.
        QCOMPARE(w.text(QStringLiteral("txtHospNum")), QStringLiteral("0000202"));
        // Can be replaced while the window is open, because the handler from init() looks m_list
        // up at each dialog. Idnumber is filled on purpose: a window that read it without minding
        // the cancel would load the patient again.
        m_list = [](FakePatientSearch &list) {
            list.isCancel = true;
            list.Idnumber = QStringLiteral("O24-0011B");
            return int(QDialog::Rejected);
        };
        w.setText(QStringLiteral("txtSname"), QStringLiteral("NOBODY"));
        w.cmdFind_Click();
        // The patient of the first search is gone as well: the hospital number is empty and the
        // exams frame closed, so exams cannot be entered for somebody who is no longer shown.
        QCOMPARE(w.text(QStringLiteral("txtHospNum")), QString());
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("fraExams"))->isEnabled());
        w.setText(QStringLiteral("txtSname"), QString());
        w.reject();
    });
}

// Saves an assessment in one window, then types just a last name in a second and closes it twice:
// once with the name there, answered No, and once with the box emptied.
void TestAssessmentWindow::closingAsksWhileUnsaved()
{
    // No goes to the closing question alone. Other messages, such as the one that reports the
    // save, get OK, so the first window can finish.
    m_fx.db->recordMessages([](const Ui::MsgBoxCall &call) {
        return call.text == QLatin1String("Abandon current entry?") ? int(Ui::No) : int(Ui::OK);
    });
    // An assessment saved in an earlier window leaves the next window's entry unsaved.
    QCOMPARE(open<frmAssess>(QStringLiteral("frmAssess"),
                 [](frmAssess &w) {
                     w.setText(QStringLiteral("txtSname"), QStringLiteral("O24-0011B"));
                     w.cmdFind_Click();
                     enterCode(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
                     w.setText(QStringLiteral("txtReason"), QStringLiteral("Cough"));
                     w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
                     w.cmdSave_Click();
                 }),
        int(QDialog::Accepted));
    // Messages pile up over both windows. Their number at this point lets mid() below leave out
    // what the first one said.
    const qsizetype saved = m_fx.db->messageTexts().size();
    bool stayed = false;
    open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        w.setText(QStringLiteral("txtSname"), QStringLiteral("SANTOS"));
        int finished = 0;
        // The signal is counted because result() cannot tell the two cases apart: it is 0 for a
        // window still open and 0 for one that was rejected.
        connect(&w, &QDialog::finished, &w, [&finished] { ++finished; });
        w.cmdClose_Click();
        // Taken between the two closes: after No the window must not have finished yet.
        stayed = finished == 0;
        // An empty last name closes without asking.
        w.setText(QStringLiteral("txtSname"), QString());
        w.cmdClose_Click();
    });
    QVERIFY(stayed);
    // Two closes and one question, so the second close asked nothing.
    QCOMPARE(m_fx.db->messageTexts().mid(saved), QStringList { QStringLiteral("Abandon current entry?") });
}

// The row is deleted after init() has loaded the department's settings, so the refusal shows that
// the markup is looked up again when the window opens. The window is never shown, hence -1 and the
// empty callback.
void TestAssessmentWindow::refusedWithoutMarkupSetup()
{
    c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'XR'"));
    QCOMPARE(open<frmAssess>(QStringLiteral("frmAssess"), {}), -1);
    QCOMPARE(m_fx.db->messageTexts(),
        QStringList {
            QStringLiteral("There was a problem loading markup values under revenue 'XR' .Please contact "
                           "IT Department for setting assistance.") });
}

// The demo's day of assessments: the paid one shows its receipt and cannot be revoked; the
// unpaid one is revoked after the question and shows in red.
void TestAssessmentWindow::statusListRevokeAndReprint()
{
    SqlConnection::setFixedServerNow({});
    // Yes confirms the revoke question. The paid assessment has to be refused even so, which shows
    // that the refusal does not hang on the answer.
    m_fx.db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    for (const char *file : { "ChargeSlip_NewFormat.rpt", "AssessSlip.rpt", "ReportAssessmentAll.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    // The slip's heading is made with this: "XRAY ASSESSMENT NO. XR998".
    G().gSectionForm = QStringLiteral("XRAY");
    // The list is printed for the workstation's day: the day the demo's lines were saved.
    const QString saved
        = c().scalar(QStringLiteral("SELECT TransDate FROM BILLING.tbCashAssessment WHERE refnum = 'XR999'"))
              .toString();
    // The first ten characters of the saved time are its ISO date. The clock is set to 23:00 of
    // that day, so that lines saved earlier in the day lie behind it.
    Clock::setFixed(QDateTime(QDate::fromString(saved.left(10), Qt::ISODate), QTime(23, 0)));
    open<frmAssessStatus>(QStringLiteral("frmAssessStatus"), [&](frmAssessStatus &w) {
        // Choosing the department at opening leaves the search by last name chosen.
        QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("optLastName"))->isChecked());
        w.showPrevious()->setChecked(true);
        // Enter on an empty box gives the first expected message and leaves the list empty; it
        // does not fall back to listing all patients.
        w.searchBox()->clear();
        w.txtLastname_Enter();
        QCOMPARE(w.list()->rowCount(), 0);
        // Matches FERNANDEZ by the start of the last name. The status column then shows the
        // receipt, OR-5501, which marks the assessment as paid.
        w.searchBox()->setText(QStringLiteral("FER"));
        w.LoadList();
        QCOMPARE(w.list()->rowCount(), 1);
        // The column is found by its name, so moving columns about in the list does not break the
        // check.
        QCOMPARE(w.list()->data(w.list()->index(0, w.list()->columnOf(u"Status"))).toString(),
            QStringLiteral("OR-5501"));
        // Revoke and Reprint work on the grid's current row, so one has to be chosen again after
        // each LoadList().
        RowsView::setCurrentRow(w.grid(), 0);
        // Refused at once: the message list has the refusal with no question before it.
        w.cmdRevoke_Click();
        w.searchBox()->setText(QStringLiteral("RAM"));
        w.LoadList();
        RowsView::setCurrentRow(w.grid(), 0);
        // The slip of the row last reprinted: its patient, and the number and doctor it was
        // saved with.
        w.cmdReprint_Click();
        w.PrintAssessmentSlip(QStringLiteral("XR998"));
        // Has to come before the revoke: the printed list is checked below for RAMOS as UNPAID,
        // which she no longer is afterwards.
        w.MnuPrintList_Click();
        w.cmdRevoke_Click();
        // The index is made after the revoke, because a model index must not be kept across a
        // refill of the list.
        const QModelIndex status = w.list()->index(0, w.list()->columnOf(u"Status"));
        QCOMPARE(w.list()->data(status).toString(), QStringLiteral("REVOKED"));
        QCOMPARE(w.list()->data(status, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        w.cmdClose_Click();
    });
    // The order tells the story: the empty search, the paid assessment refused, then the question
    // and the notice for the unpaid one.
    QCOMPARE(m_fx.db->messageTexts(),
        (QStringList { QStringLiteral("Please enter a search text."),
            QStringLiteral("You cannot revoke this Assessment."),
            QStringLiteral("Are you sure to revoke assessment?"),
            QStringLiteral("Assessment has been revoked.") }));
    // Three previews in the order they were asked for: the reprint, the slip by number, the list.
    // They are previewed because automatic printing is off.
    QCOMPARE(m_shown.size(), 3);
    QCOMPARE(m_shown.at(0).title, QStringLiteral("Assessment Slip"));
    QCOMPARE(m_shown.at(1).title, QStringLiteral("Assessment Slip XR998"));
    for (const char *text : { "XRAY ASSESSMENT NO. XR998", "RAMOS, LEA", "W24-0001", "CLERK01", "350.00" })
        QVERIFY2(m_shown.at(1).text.contains(QLatin1String(text)), text);
    QCOMPARE(m_shown.at(2).title, QStringLiteral("LIST OF ASSESSMENTS"));
    for (const char *text : { "FERNANDEZ, JOEL", "OR OR-5501", "RAMOS, LEA", "UNPAID" })
        QVERIFY2(m_shown.at(2).text.contains(QLatin1String(text)), text);
    // A revoked assessment stays in the table with its status set to R; the row is not deleted.
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT RecordStatus FROM BILLING.tbCashAssessment WHERE refnum = 'XR998'"))
            .toString(),
        QStringLiteral("R"));
}

// Printed and previewed reports are expected in separate lists, so a report that went the wrong
// way fails both comparisons.
void TestAssessmentWindow::assessmentSlipAndClientForms_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("autoPrint");
    QTest::addColumn<bool>("requestForm");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<bool>("adminLogIn");
    QTest::addColumn<QStringList>("printed"); // straight to the printer
    QTest::addColumn<QStringList>("shown"); // previewed

    // With automatic printing on, the slip goes to the printer first and the request form second.
    // A printed slip's title carries no number.
    QTest::newRow("client site prints the slip and the request form")
        << "ZIRBEK" << true << true << true << false
        << QStringList { "Assessment Slip", "Radiology Request Form" } << QStringList();
    // Both form switches are off, so the slip is previewed, its number in the title, and no
    // request form follows. The portable and login settings are the reverse of the first row's, so
    // both outcomes of those checks are met.
    QTest::newRow("client site previews the slip alone")
        << "ZIRBEK" << false << false << false << true << QStringList()
        << QStringList { "Assessment Slip XR998" };
    // The print switches are on, as in the first row, so the site code alone accounts for nothing
    // coming out.
    QTest::newRow("other sites print nothing")
        << "OTHER" << true << true << false << false << QStringList() << QStringList();
}

// The assessment slip of the window's patient, its parameters set by name, and the client site's
// request form after it.
void TestAssessmentWindow::assessmentSlipAndClientForms()
{
    QFETCH(QString, site);
    QFETCH(bool, autoPrint);
    QFETCH(bool, requestForm);
    QFETCH(bool, portable);
    QFETCH(bool, adminLogIn);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, shown);
    // The slip prints this as 12/10/2026 02:05 PM: 14:05 on the twelve-hour clock, the 59 seconds
    // dropped and not rounded up to 02:06.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 59)));
    Globals &g = G();
    // Set in all rows, though the slip may show it only where a login is required; elsewhere it
    // has to name the current user, CLERK01.
    g.gVerifiedEmployeeCode = QStringLiteral("ADMIN09");
    g.gSectionForm = QStringLiteral("XRAY");
    for (const char *file : { "AssessSlip.rpt", "RadioConsultation_Version2.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    const ReportFixture::PrintRecorder printer;
    g.gSiteCode = site;
    g.gAutoPrintForms = autoPrint;
    g.gCashRequestForm = requestForm;
    g.gLoginIDRequired = adminLogIn;
    open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        // Filled in by hand with no search, so the patient on the slip comes from these boxes,
        // while the exam and its price come from the demo's assessment XR998. Nothing is saved.
        w.setText(QStringLiteral("txtSname"), QStringLiteral("RAMOS"));
        w.setText(QStringLiteral("txtFname"), QStringLiteral("LEA"));
        w.setText(QStringLiteral("txtHospNum"), QStringLiteral("W24-0001"));
        w.findChild<QCheckBox *>(QStringLiteral("chkPortable"))->setChecked(portable);
        w.PrintClientForms(QStringLiteral("XR998"));
        w.setText(QStringLiteral("txtSname"), QString());
        w.reject();
    });
    QStringList printedTitles, shownTitles;
    QString slip;
    // The slip is the first document out, so the first text met is kept and the request form after
    // it does not replace it.
    for (const ReportFixture::Printed &p : printer.printed()) {
        printedTitles << p.title;
        QCOMPARE(p.copies, 1);
        if (slip.isEmpty())
            slip = p.texts.join(QLatin1Char('\n'));
    }
    // std::as_const keeps the loop from detaching, and so copying, the shared list.
    for (const Shown &s : std::as_const(m_shown)) {
        shownTitles << s.title;
        if (slip.isEmpty())
            slip = s.text;
    }
    QCOMPARE(printedTitles, printed);
    QCOMPARE(shownTitles, shown);
    // For a site that prints nothing, the two empty lists above were the whole check; there is no
    // slip to look into.
    if (printed.isEmpty() && shown.isEmpty())
        return;
    for (const char *text : { "XRAY ASSESSMENT NO. XR998", "RAMOS, LEA", "W24-0001", "12/10/2026 02:05 PM",
             "CHEST PA", "350.00", "OPD" })
        QVERIFY2(slip.contains(QLatin1String(text)), text);
    // Compared with the flag itself, so the word must be there when the box was checked and must
    // be missing when it was not.
    QCOMPARE(slip.contains(QLatin1String("PORTABLE")), portable);
    QVERIFY(slip.contains(adminLogIn ? QLatin1String("ADMIN09") : QLatin1String("CLERK01")));
}

// The charge slips a user left for a registration print in the order they were left, each with
// its request form; another user's, or another registration's, print nothing.
void TestAssessmentWindow::dumpedSlips()
{
    for (const char *file : { "ChargeSlip_NewFormat.rpt", "RadioConsultationChargedCash.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    const ReportFixture::PrintRecorder printer;
    G().gAutoPrintForms = G().gCashRequestForm = true;
    // XR999 is left before XR998, so printing by number would give the wrong order. The last two
    // differ in one thing each from what is asked for: the first in its user, the second in its
    // registration.
    const char *const left[][3] = { { "XR999", "CASH", "CLERK01" }, { "XR998", "CASH", "CLERK01" },
        { "XR1000", "CASH", "CLERK02" }, { "XR1000", "O24-0011B", "CLERK01" } };
    for (const auto &row : left)
        c().execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbDumpPrintSlipDetails (requestNum, Idnum, Revenueid, "
                           "userid) VALUES (?, ?, 'XR', ?)"),
            { QLatin1String(row[0]), QLatin1String(row[1]), QLatin1String(row[2]) });
    open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        // A registration with no slips prints nothing, and without a message, so the four prints
        // counted later all belong to the next call.
        w.PrintDumpedSlips(QStringLiteral("NOBODY"));
        QCOMPARE(printer.printed().size(), 0);
        w.PrintDumpedSlips(QStringLiteral("CASH"));
        // No last name was typed in this window, so it closes without asking.
        w.reject();
    });
    QCOMPARE(m_fx.db->messageTexts(), QStringList());
    QStringList titles, patients;
    for (const ReportFixture::Printed &p : printer.printed()) {
        titles << p.title;
        // The request form's text tells whose slip it belongs to. FERNANDEZ, the patient of XR999,
        // has to come first, which shows the order in which the slips were left.
        if (p.title == QLatin1String("Radiology Request Form"))
            patients << (p.texts.join(QLatin1Char('\n')).contains(QLatin1String("FERNANDEZ")) ? "FERNANDEZ"
                                                                                              : "RAMOS");
    }
    QCOMPARE(titles,
        (QStringList { "Charge Slip", "Radiology Request Form", "Charge Slip", "Radiology Request Form" }));
    QCOMPARE(patients, (QStringList { "FERNANDEZ", "RAMOS" }));
}

// An empty doctor or message stands for no change and no message, so a row has to spell out just
// what the code brings about.
void TestAssessmentWindow::requestingDoctorCodeTypedAsItIs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("outsideDoctors");
    QTest::addColumn<QString>("doctor"); // the name box afterwards; empty: as it was
    QTest::addColumn<QString>("message"); // empty: none
    const QString verify = QStringLiteral("Pls verify the doctor code.");
    // The zeros are part of the code: D0101 has to reach the lookup whole to find its doctor.
    QTest::newRow("a code with zeros finds its doctor") << "D0101" << false << "DR. GARCIA,ELENA SY"
                                                        << "";
    QTest::newRow("a code of no doctor is said") << "D0999" << false << "" << verify;
    QTest::newRow("outside doctor without outside doctors")
        << "0" << false << ""
        << "The department does not accept doctors from outside (code 0). Please enter the code of the "
           "requesting doctor.";
    // The same 0 as in the row above, with outside doctors allowed: it is taken in silence and the
    // name box stays as it was.
    QTest::newRow("outside doctor with outside doctors") << "0" << true << ""
                                                         << "";
}

// The requesting doctor's code is typed key by key as it is, Enter takes it; a code that is not
// taken says so and stays in the box to be mended.
void TestAssessmentWindow::requestingDoctorCodeTypedAsItIs()
{
    QFETCH(QString, typed);
    QFETCH(bool, outsideDoctors);
    QFETCH(QString, doctor);
    QFETCH(QString, message);
    open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        findOutPatient(w);
        // Set after the window has opened and before Enter, since the code is judged when Enter
        // takes it.
        G().gOutsideDoctors = outsideDoctors;
        // The search may have filled in a doctor already, so rows that expect no change compare
        // with this and not with an empty box.
        const QString before = w.text(QStringLiteral("txtDoctor"));
        QLineEdit *code = w.findChild<QLineEdit *>(QStringLiteral("txtDoctorID"));
        code->clear();
        // Real key events, one for each character, so handling that runs on a key press has its
        // chance to drop or change one. Setting the text would go past it.
        QTest::keyClicks(code, typed);
        QCOMPARE(code->text(), typed);
        QTest::keyClick(code, Qt::Key_Return);
        // The typed code is still there after Enter, also where it was refused.
        QCOMPARE(code->text(), typed);
        QCOMPARE(w.text(QStringLiteral("txtDoctor")), doctor.isEmpty() ? before : doctor);
        w.setText(QStringLiteral("txtSname"), QString());
        w.reject();
    });
    QCOMPARE(m_fx.db->messageTexts(), message.isEmpty() ? QStringList() : QStringList { message });
}

// `kept` is the quantity the cell must hold after Enter: the typed one up to the exam's limit,
// else the limit itself. A message is expected just where the two differ.
void TestAssessmentWindow::examQuantityKeptToItsMaster_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("a quantity of 1 only, 3 typed")
        << "XR"
        << "XR-SKULL-AP"
        << "3"
        << "1"
        << "The quantity of SKULL AP/LAT cannot be more than 1: its exam master allows no more.";
    QTest::newRow("up to 5, 3 typed") << "XR"
                                      << "XR-CHEST-PA"
                                      << "3"
                                      << "3"
                                      << "";
    // 7 is brought down to the limit of 5, not back to the 1 the line started with.
    QTest::newRow("up to 5, 7 typed")
        << "XR"
        << "XR-CHEST-PA"
        << "7"
        << "5"
        << "The quantity of CHEST PA cannot be more than 5: its exam master allows no more.";
    // Ultrasound counts its views as X-ray does: its price list and its exam master both say so.
    QTest::newRow("ultrasound, 2 typed") << "US"
                                         << "US-WHOLE-AB"
                                         << "2"
                                         << "2"
                                         << "";
}

// The quantity of an exam is what its exam master allows: more, typed and entered, is said and
// brought down; more left in the cell without Enter is refused by the save, which writes nothing.
void TestAssessmentWindow::examQuantityKeptToItsMaster()
{
    QFETCH(QString, section);
    QFETCH(QString, exam);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, message);
    const auto written = [this] {
        return c()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbCashAssessment WHERE HospNum = '0000202'"))
            .toInt();
    };
    // The skull's exam master closes its quantity.
    c().execute(QStringLiteral(
        "UPDATE BUILD_FILE.tbCoXRayExam SET OpenQuantity = '0' WHERE XRayExamID = 'XR-SKULL-AP'"));
    // The section is switched before its settings are loaded, so that the window opens in the
    // section the exam belongs to. For the X-ray rows this repeats the load in init().
    QVERIFY(StoredProcs::SwitchDepartment(section));
    QVERIFY(StoredProcs::LoadDepartmentSettings(section));
    open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        findOutPatient(w);
        enterCode(w, 1, section, exam);
        ChargeGridEditor &e = w.entry().editor();
        // Once the code is taken, the editor moves on to the quantity by itself. The typing below
        // goes to the current cell, so it depends on this.
        QCOMPARE(e.col(), int(A::Quantity));
        e.editorChanged(typed);
        e.editorKeyPress(13);
        w.grid()->sync();
        const ChargeGridModel &m = w.entry().model();
        QCOMPARE(m.cell(1, A::Quantity), kept);
        // The amount follows the quantity that was kept and not the typed one: with 7 typed for
        // CHEST PA it is 350.00 x 5 = 1750.00.
        QCOMPARE(m.line(1).number(A::Amount), m.line(1).number(A::Price) * kept.toDouble());
        // A quantity within the limit has nothing to refuse, so its entry is left unsaved. The
        // return leaves the callback, and the checks after open() still run.
        if (message.isEmpty()) {
            w.setText(QStringLiteral("txtSname"), QString());
            w.reject();
            return;
        }
        // The same quantity typed and left without Enter.
        w.entry().model().setCell(1, A::Quantity, typed);
        // The reason and the doctor are filled in so that the quantity is the one thing left for
        // the save to refuse.
        w.setText(QStringLiteral("txtReason"), QStringLiteral("Fall"));
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        w.cmdSave_Click();
        // Still 0: the save was refused and the window stayed open with its entry.
        QCOMPARE(w.result(), 0);
        w.setText(QStringLiteral("txtSname"), QString());
        w.reject();
    });
    // The same message twice, once from Enter and once from the save.
    QCOMPARE(m_fx.db->messageTexts(), (message.isEmpty() ? QStringList() : QStringList { message, message }));
    // Holds for all rows: the accepted quantities were never saved and the others were refused.
    QCOMPARE(written(), 0);
}

void TestAssessmentWindow::pastedQuantityIsACount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: saved
    // The save names the exam and the range it takes, 0 to 32767.
    const QString notCount
        = QStringLiteral("The quantity of the exam 'CHEST PA' must be a whole number from 0 to 32767.");
    // Texts a lenient number reader might let through. nan and inf are floating-point values,
    // 1e309 is too large for a double, and 2,5 has a comma. 1e3 would be 1000 and inside the
    // range, but it is not written as a plain whole number.
    for (const char *typed : { "nan", "inf", "1e309", "1e3", "2,5" })
        QTest::newRow(typed) << QString::fromLatin1(typed) << notCount;
    // Far more digits than an integer type holds, so the range has to be judged without the value
    // wrapping round into it.
    QTest::newRow("500 digits") << QString(500, u'9') << notCount;
    QTest::newRow("a plain quantity") << "2"
                                      << "";
}

// A quantity pasted into the cell is read as a count the save can hold before anything is
// written: one that is not is refused, the entry kept.
void TestAssessmentWindow::pastedQuantityIsACount()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    int result = -1;
    open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        findOutPatient(w);
        enterCode(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        // Written straight into the model, as a paste would leave it, so none of the editor's own
        // checks on typing or Enter come before the save.
        w.entry().model().setCell(1, A::Quantity, typed);
        w.setText(QStringLiteral("txtReason"), QStringLiteral("Fall"));
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        w.cmdSave_Click();
        // Read before reject() below. A 0 here means that the window is still open because the
        // save was refused.
        result = w.result();
        if (result == 0) {
            // The refused text is left in the cell for the user to mend; it is neither cleared nor
            // cut down.
            QCOMPARE(w.entry().model().cell(1, A::Quantity), typed);
            w.setText(QStringLiteral("txtSname"), QString());
            w.reject();
        }
    });
    const Rows written = c().query(
        QStringLiteral("SELECT Quantity FROM BILLING.tbCashAssessment WHERE HospNum = '0000202'"));
    // For the row that saves, the messages are not compared, because the save reports its own
    // number there.
    if (message.isEmpty()) {
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(written.count(), 1);
        QCOMPARE(written.text(0, u"Quantity"), typed);
        return;
    }
    QCOMPARE(m_fx.db->messageTexts(), QStringList { message });
    // The quantity is judged before the first row is written, so a refusal leaves no part of an
    // assessment behind.
    QCOMPARE(written.count(), 0);
}

// The two fee rows differ only in whether the revenue is active and expect the same line, so that
// flag must make no difference to a doctor's fee.
void TestAssessmentWindow::feeLineSaysNothingWhenNothingFailed_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("active"); // the revenue's department row
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("particular");
    QTest::addColumn<QString>("message"); // empty: none
    QTest::newRow("reader's fee, its revenue row inactive") << "RD"
                                                            << "0"
                                                            << "D0101"
                                                            << "PROF. FEE: DR. GARCIA, ELENA"
                                                            << "";
    QTest::newRow("reader's fee, its revenue row active") << "RD"
                                                          << "1"
                                                          << "D0101"
                                                          << "PROF. FEE: DR. GARCIA, ELENA"
                                                          << "";
    // The message comes with an empty particular: the line is not filled for a supply whose
    // revenue has no department.
    QTest::newRow("a supply revenue without a department")
        << "CS"
        << "0"
        << "10003"
        << ""
        << "There is no assigned DepartmentCode for revenue 'CS' at build.";
}

// A doctor's fee needs no department of its own: its line is filled without a word. A supply
// revenue that has no department still says so.
void TestAssessmentWindow::feeLineSaysNothingWhenNothingFailed()
{
    QFETCH(QString, department);
    QFETCH(QString, active);
    QFETCH(QString, code);
    QFETCH(QString, particular);
    QFETCH(QString, message);
    // Set before the window opens, so the lookup made when the code is entered meets the row in
    // the state under test.
    c().execute(QStringLiteral("UPDATE BUILD_FILE.tbCoRevenueCode SET risactive = ? WHERE RevenueID = ?"),
        { active, department });
    open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        findOutPatient(w);
        enterCode(w, 1, department, code);
        QCOMPARE(w.entry().model().cell(1, A::Particular), particular);
        // A line of another revenue must leave the window's own section alone. Were the global
        // left at RD or CS, later steps would work for the wrong department.
        QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
        w.setText(QStringLiteral("txtSname"), QString());
        w.reject();
    });
    QCOMPARE(m_fx.db->messageTexts(), message.isEmpty() ? QStringList() : QStringList { message });
}

// Save/Print empties the patient's name and says what it saved: the header keeps no age of the
// patient who has gone.
void TestAssessmentWindow::savedAssessmentLeavesNoAgeBehind()
{
    for (const char *file : { "ChargeSlip_NewFormat.rpt", "RadioConsultationChargedCash.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    const ReportFixture::PrintRecorder printer;
    G().gAutoPrintForms = true;
    // Stays null until the window is open, because the message handler is installed earlier and
    // may be called without one.
    frmAssess *window = nullptr;
    // A marker that is not empty: if the save never gave its message, the last comparison fails
    // instead of passing on an empty string.
    QString ageAtTheMessage = QStringLiteral("not asked");
    m_fx.db->recordMessages([&](const Ui::MsgBoxCall &call) {
        // The age is read at the moment the message is up, when the user would still see the
        // header behind it. A check after the save alone would miss an age cleared too late.
        if (window && call.text.startsWith(QLatin1String("The assessment was saved")))
            ageAtTheMessage = window->text(QStringLiteral("txtAge"));
        return int(Ui::OK);
    });
    const int result = open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        window = &w;
        findOutPatient(w);
        // The age has to be there first, or finding it empty later would prove nothing.
        QVERIFY(!w.text(QStringLiteral("txtAge")).isEmpty());
        enterCode(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        w.setText(QStringLiteral("txtReason"), QStringLiteral("Cough"));
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        w.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
        QCOMPARE(w.text(QStringLiteral("txtAge")), QString());
    });
    // The window is gone once open() has returned while the handler is still installed, so the
    // pointer must not be left for it to follow.
    window = nullptr;
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(ageAtTheMessage, QString());
}

// The same exam is entered by two users, and what they may do depends on the departments each has
// been granted.
void TestAssessmentWindow::examOfAnotherSectionPricedOnlyWhereGranted_data()
{
    QTest::addColumn<QString>("employee");
    QTest::addColumn<QString>("price"); // empty: not priced
    QTest::addColumn<QStringList>("messages");
    // Mammography is among the administrator's departments: its exam is priced from its own list.
    QTest::newRow("granted") << "ADMIN01"
                             << "2100.00" << QStringList();
    // The clerk has X-ray and ultrasound only: the line cannot be made an exam of mammography, so
    // Enter takes nothing, and the save asks for what the line lacks rather than charge it at 0.
    QTest::newRow("not granted") << "CLERK01"
                                 << ""
                                 << QStringList { QStringLiteral(
                                        "Please enter the quantity for the exam MAMMOGRAPHY.") };
}

// An exam typed under a section of the hospital other than the current one: the line is priced
// only when the user may work in that section, and a line that was not priced is never saved.
void TestAssessmentWindow::examOfAnotherSectionPricedOnlyWhereGranted()
{
    QFETCH(QString, employee);
    QFETCH(QString, price);
    QFETCH(QStringList, messages);
    // The user is chosen when the fixture starts, so the one started by init() is stopped and
    // another started as this employee. The section and its settings are then loaded again for
    // that user.
    m_fx.stop();
    QVERIFY(m_fx.start(employee));
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
    QVERIFY(StoredProcs::LoadDepartmentSettings(QStringLiteral("XR")));
    int result = -1;
    open<frmAssess>(QStringLiteral("frmAssess"), [&](frmAssess &w) {
        findOutPatient(w);
        ChargeGridEditor &e = w.entry().editor();
        const ChargeGridModel &m = w.entry().model();
        // The line is entered step by step, not through enterCode(), so that the state between
        // department and code can be checked. The old cell is left before the position changes and
        // the new one entered after it.
        e.leaveCell();
        e.setCurrent(1, A::Department);
        e.enterCell();
        e.editorChanged(QStringLiteral("MM"));
        e.editorKeyPress(13);
        // For both users the section's name fills the line and the editor moves on to the code.
        // What the user may do counts only when the exam is priced.
        QCOMPARE(m.cell(1, A::Particular), QStringLiteral("MAMMOGRAPHY"));
        QCOMPARE(e.col(), int(A::Code));
        e.editorChanged(QStringLiteral("MM-BILATERAL"));
        e.editorKeyPress(13);
        w.grid()->sync();
        // 2100.00 for the administrator. For the clerk the price stays empty and the amount reads
        // 0.00, an amount the save must not take as a charge.
        QCOMPARE(m.cell(1, A::Price), price);
        QCOMPARE(m.cell(1, A::Amount), price.isEmpty() ? QStringLiteral("0.00") : price);
        // No message for either user up to here: an exam that is not granted is passed over by
        // Enter in silence, and the save is what speaks.
        QCOMPARE(m_fx.db->messageTexts(), QStringList());
        // The clerk leaves the cell and saves.
        e.leaveCell();
        w.grid()->sync();
        w.setText(QStringLiteral("txtReason"), QStringLiteral("Screening"));
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        w.cmdSave_Click();
        // Read before the window is closed by hand below; 0 means that the save was refused.
        result = w.result();
        if (result != int(QDialog::Accepted)) {
            w.setText(QStringLiteral("txtSname"), QString());
            w.reject();
        }
    });
    // Compares as many messages as the row lists. The granted row lists none, which leaves out the
    // message that reports its saved number.
    QCOMPARE(m_fx.db->messageTexts().mid(0, messages.size()), messages);
    const Rows written = c().query(QStringLiteral(
        "SELECT RevenueID, ItemID, Amount FROM BILLING.tbCashAssessment WHERE HospNum = '0000202'"));
    // An empty price marks the user without the section: the save must have left the window open
    // and the table untouched.
    if (price.isEmpty()) {
        QCOMPARE(result, 0);
        QCOMPARE(written.count(), 0);
        return;
    }
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(written.count(), 1);
    // Saved under the exam's own section, MM, although the window was opened in X-ray, and at that
    // section's price.
    QCOMPARE(written.text(0, u"RevenueID"), QStringLiteral("MM"));
    QCOMPARE(written.text(0, u"ItemID"), QStringLiteral("MM-BILATERAL"));
    QCOMPARE(written.value(0, u"Amount").toDouble(), price.toDouble());
}

QTEST_MAIN(TestAssessmentWindow)
#include "tst_assessmentwindow.moc"
