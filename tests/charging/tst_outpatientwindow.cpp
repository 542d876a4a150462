/*
 * Drives the out-patient request window from opening to the stored rows: a fixture opens it by
 * name, a lambda works its grid and buttons, and the test then compares database rows, messages,
 * log remarks and printed PDFs. init starts the fixture and sets the globals the tests rely on; a
 * test may change the patient, the pick or the settings before it calls open(). Values needed
 * after the window has closed are copied into locals inside the lambda. unifiedSaveWithSupplies
 * leaves the window out and calls the save class directly.
 */
#include "TestDb.h"

#include "../reports/ReportFixture.h"
#include "ChargeGridWidget.h"
#include "ChargeSave.h"
#include "ChargingWindowFixture.h"
#include "ChargingWindows.h"
#include "Components.h"
#include "OutPatientSave.h"
#include "ProcRegistry.h"
#include "RadioSearchDb.h"
#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "ReportState.h"
#include "ReportViewer.h"
#include "Vb.h"
#include "clsRadioSearch.h"
#include "frmOutPatient.h"
#include "frmReport.h"

#include <poppler-qt6.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QtTest>

namespace C = OutPatientColumn;

namespace {

// The visit init gives the fixture to pick; the fund tests put another one in its place before
// they open the window.
const QString OutPatientRegistration = QStringLiteral("O24-0011B");

} // namespace

// The out-patient request window: opened by name as the main window's F5 opens it, the lines
// entered through its grid's rules, saved and printed; its messages and refusals.
class TestOutPatientWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pickEnterSaveAndPrint();
    void opensWholeOnTheSmallestScreen();
    void panelsOpenOverTheWindow_data();
    void panelsOpenOverTheWindow();
    void cancelAsksEveryTime_data();
    void cancelAsksEveryTime();
    void saveRefusals_data();
    void saveRefusals();
    void counterBehindTheSlipsOnFile_data();
    void counterBehindTheSlipsOnFile();
    void emailPanel();
    void pickCancelledShowsNoWindow();
    void requestTakesTheVisitsDoctor_data();
    void requestTakesTheVisitsDoctor();
    void unifiedSaveWithSupplies();
    void anExamsSuppliesBesideAHeldReadAnswerAtOnce();
    void lineOfAnotherSectionIsNeverDropped_data();
    void lineOfAnotherSectionIsNeverDropped();
    void slipPreviewIsReadable();
    void civilStatusShown_data();
    void civilStatusShown();
    void fundCheckAndPayment_data();
    void fundCheckAndPayment();
    void aFundReadFailingInTheSaveEndsIt();
    void statCellsShowWhatWasStored_data();
    void statCellsShowWhatWasStored();

private:
    // Goes through the fixture's database, which is there between start() in init and stop() in
    // cleanup.
    const SqlConnection &c() const { return m_fx.db->connection(); }
    // Opens the window for the demo out-patient and hands it to `drive`.
    int open(const std::function<void(frmOutPatient &)> &drive)
    {
        return m_fx.open<frmOutPatient>(QStringLiteral("frmOutPatient"), drive);
    }
    // Types a code into line `row`'s code cell of the department and presses Enter.
    static void enterExam(frmOutPatient &w, int row, const QString &department, const QString &code)
    {
        ChargingWindowFixture::enterExam(w, row, department, code);
    }
    // Serves for a single numeric column as well as for COUNT(*), as with the slip counter. A NULL
    // would come back as 0.
    qint64 count(const QString &sql) const { return c().scalar(sql).toLongLong(); }

    // One object for the whole run; start() and stop() enclose each data row.
    ChargingWindowFixture m_fx;
};

void TestOutPatientWindow::initTestCase()
{
    registerChargingWindows();
    ChargingWindowFixture::registerFakes();
}

void TestOutPatientWindow::init()
{
    QVERIFY(m_fx.start());
    // Set after start(), so that a test can still replace it before it calls open().
    m_fx.patient = OutPatientRegistration;
    G().gCompanyName = QStringLiteral("Saint Luke General Hospital");
    G().gCompanyAddress = QStringLiteral("1 Main Street, Quezon City");
    // The report state is shared by the process, so it is reset before a test as well as after it.
    resetReportState();
}

void TestOutPatientWindow::cleanup()
{
    m_fx.stop();
    // The print test's sink refers to that test's local variables, so it must be gone before
    // another test prints.
    ReportPrinter::setSink({});
    resetReportState();
    // The fund tests set this global to "True"; left so, it would turn on the fund's check in the
    // windows of later tests. The value is text, not a bool.
    G().gPDAF = QStringLiteral("False");
}

// F5's window: the picked patient's boxes, an exam priced by the rate chain, a STAT line, films,
// then Save/Print: the rows written under one new slip and the printed forms.
void TestOutPatientWindow::pickEnterSaveAndPrint()
{
    // The report files have to be in place before the save prints from them.
    for (const char *file :
        { "ChargeSlip_NewFormat.rpt", "RadioConsultationCharged.rpt", "PatientPhoto.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    Globals &g = G();
    QStringList pdfTexts;
    // Takes the place of the printer: a printed document is exported as form0.pdf, form1.pdf and
    // so on, and its text is read back with Poppler. Runs of white space are collapsed, so the
    // searches below do not depend on the layout's spacing.
    ReportPrinter::setSink([&](const ReportDocument &doc, int copies) {
        const QString pdf
            = QDir(m_fx.db->folder()).filePath(QStringLiteral("form%1.pdf").arg(pdfTexts.size()));
        doc.exportPdf(pdf, copies);
        const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
        QString text;
        // A PDF that cannot be loaded adds an empty text instead of stopping here: the number of
        // prints stays right and the content checks report the fault.
        for (int i = 0; read && i < read->numPages(); ++i)
            text += read->page(i)->text(QRectF()).simplified() + QLatin1Char(' ');
        pdfTexts << text;
    });
    // Read before the save, which takes this number and moves the counter on.
    const QString counter = c().scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString();
    m_fx.filmCount = 2;
    QString total;
    const int result = open([&](frmOutPatient &w) {
        // These switches are set once the window is open, so nothing read while it opens can
        // replace them before the print.
        g.gAutoPrintForms = true;
        g.gOPDRequestForm = true;
        g.gClientForm = false;
        QCOMPARE(w.text(QStringLiteral("txtOPDNo")), OutPatientRegistration);
        QCOMPARE(w.text(QStringLiteral("txtHospNo")), QStringLiteral("0000202"));
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        QCOMPARE(w.entry().model().cell(1, C::Price), QStringLiteral("350.00"));
        w.entry().editor().setCurrent(1, C::Quantity);
        w.cmdFilm_Click();
        enterExam(w, 2, QStringLiteral("XR"), QStringLiteral("XR-SKULL-AP"));
        w.entry().StatChosen(2, QStringLiteral("Stat"));
        w.setText(QStringLiteral("txtReason"), QStringLiteral("Persistent cough"));
        // Read before the click, because a successful save closes the window.
        total = w.text(QStringLiteral("txtTotal"));
        w.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // 350 for the chest, 520 for the skull with a quarter more for STAT.
    QCOMPARE(total, QStringLiteral("1000.00"));
    const Rows requests
        = c().query(QStringLiteral("SELECT RefNum, ItemID, Film1, StatFlag, Amount FROM "
                                   "RADIOLOGY.tbRadiologyRequests WHERE IdNum = ? ORDER BY RequestNum"),
            { OutPatientRegistration });
    QCOMPARE(requests.count(), 2);
    const QString slip = requests.text(0, u"RefNum");
    // The slip is the letter C, the counter as it stood before the save, and the section's X: a
    // counter of 900 gives C900X.
    QCOMPARE(slip, QStringLiteral("C") + counter + QStringLiteral("X"));
    // The save that closed the window said what it saved.
    QCOMPARE(m_fx.db->messageTexts(),
        QStringList { QStringLiteral("The request was saved under charge slip number %1.").arg(slip) });
    // Both lines share the one number; a second slip would show here.
    QCOMPARE(requests.text(1, u"RefNum"), slip);
    QCOMPARE(requests.text(0, u"ItemID"), QStringLiteral("XR-CHEST-PA"));
    QCOMPARE(requests.text(0, u"StatFlag"), QStringLiteral("0"));
    QCOMPARE(requests.text(1, u"StatFlag"), QStringLiteral("1"));
    // 520 and a quarter of it, 130, make 650: the STAT surcharge is part of the request's amount
    // and not a line of its own.
    QCOMPARE(requests.value(1, u"Amount").toDouble(), 650.0);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE RefNum = '%1'").arg(slip)), 2);
    // Exactly one audit row is expected for the save, although it wrote two exams.
    QCOMPARE(WindowFixture::auditRows(*m_fx.db,
                 QStringLiteral("SAVE/PRINT OPD REQUEST; HOSPNUM:0000202; IDNUM:") + OutPatientRegistration),
        1);
    QVERIFY(m_fx.logRemarks().contains(QLatin1String("Click Save and Print; ")));
    // The charge slip is printed first and the request form second; the indexes below rely on that
    // order.
    QCOMPARE(pdfTexts.size(), 2);
    for (const QString &expected :
        { QStringLiteral("CHARGE SLIP"), slip, QStringLiteral("0000202"), OutPatientRegistration })
        QVERIFY2(pdfTexts.at(0).contains(expected),
            qPrintable(expected + QStringLiteral(" in ") + pdfTexts.at(0)));
    QVERIFY2(pdfTexts.at(1).contains(QLatin1String("RADIOLOGY REQUEST FORM")), qPrintable(pdfTexts.at(1)));
    QVERIFY2(pdfTexts.at(1).contains(QLatin1String("Persistent cough")), qPrintable(pdfTexts.at(1)));
}

// result is what the window holds after the click on cmdClose, and exitTexts how often the exit is
// found in the log.
void TestOutPatientWindow::cancelAsksEveryTime_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("exitTexts");
    QTest::newRow("No keeps the window") << int(Ui::No) << -1 << 0;
    QTest::newRow("Yes closes it, the exit logged once") << int(Ui::Yes) << int(QDialog::Rejected) << 1;
}

void TestOutPatientWindow::cancelAsksEveryTime()
{
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(int, exitTexts);
    // Whatever message comes up gets the same answer; the list checked below shows that it was the
    // abandon question, asked once.
    m_fx.db->recordMessages([answer](const Ui::MsgBoxCall &) { return answer; });
    // No data row expects -2, so the comparison fails if the lambda did not run.
    int shown = -2;
    open([&](frmOutPatient &w) {
        // Neither Accepted (1) nor Rejected (0), so a -1 that is still there after the click shows
        // that the window was not closed.
        w.setResult(-1);
        w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        shown = w.result();
    });
    QCOMPARE(shown, result);
    QCOMPARE(m_fx.db->messageTexts(), QStringList { frmOutPatient::abandonText() });
    QCOMPARE(m_fx.db->messages().at(0).style, int(Ui::Question | Ui::YesNo));
    QVERIFY(m_fx.logRemarks().contains(QLatin1String("Open Out-Patient Request Entry Form; ")));
    // Counted instead of searched for, so an exit logged twice fails as well.
    QCOMPARE(int(m_fx.logRemarks().count(QLatin1String("Exit Out-Patient Request Entry Form; "))), exitTexts);
}

// setup names the one thing that is wrong in a row. The test fills in the rest, so the message can
// be put down to that one cause.
void TestOutPatientWindow::saveRefusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("no entries") << "empty"
                                << "There are no entries to be saved."
                                << "Vizivadur Erovidezevo zaz Iviroreviv Uvirer";
    QTest::newRow("zero amount on line 2") << "zero"
                                           << "Please indicate the quantity for the exam 'CHEST PA'."
                                           << "Outpatient Charges";
    QTest::newRow("unknown requesting doctor") << "doctor"
                                               << "Pls verify the doctor code."
                                               << "Message";
    QTest::newRow("no reason while the department asks for one")
        << "reason"
        << "No chief complaint or purpose of request is indicated. Interpretations can be entered only after "
           "this information is provided in the request."
        << "MESSAGE";
    QTest::newRow("the department's slip counter is empty")
        << "counter"
        << "No charge slip number could be issued for this department. The request was not saved; please "
           "contact IT Department."
        << "Vizivadur Erovidezevo zaz Iviroreviv Uvirer";
}

// A refused save shows its message, writes nothing and takes no slip number.
void TestOutPatientWindow::saveRefusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(QString, title);
    // Kept for the check that a refused save did not use up a number.
    const QString counter = c().scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString();
    int row = 0, col = 0;
    open([&](frmOutPatient &w) {
        // The other setups get a valid first line, so they are not refused for an empty grid
        // before their own rule is reached.
        if (setup != QLatin1String("empty"))
            enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-SKULL-AP"));
        if (setup == QLatin1String("zero")) {
            enterExam(w, 2, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
            w.entry().model().setCell(2, C::Amount, QStringLiteral("0"));
            w.entry().editor().setCurrent(1, C::Code);
        }
        if (setup == QLatin1String("counter"))
            c().execute(QStringLiteral("UPDATE RADIOLOGY.tbXROpd SET CSlip = NULL"));
        if (setup == QLatin1String("doctor"))
            w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("NOSUCH"));
        // Switched on for one row and off for the others, which also get a reason typed in.
        G().gImagingReason = setup == QLatin1String("reason");
        w.setText(QStringLiteral("txtReason"),
            setup == QLatin1String("reason") ? QString() : QStringLiteral("cough"));
        m_fx.db->recordMessages();
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        // The cursor is read inside the lambda, while the window and its grid still exist.
        row = w.entry().editor().row();
        col = w.entry().editor().col();
    });
    QCOMPARE(m_fx.db->messageTexts(), QStringList { message });
    // A box without a title of its own is compared under the program's title.
    QCOMPARE(
        m_fx.db->messages().at(0).title.isEmpty() ? Ui::appTitle() : m_fx.db->messages().at(0).title, title);
    if (setup == QLatin1String("zero")) {
        QCOMPARE(row, 2);
        QCOMPARE(col, int(C::Quantity));
    }
    // The "counter" row is left out because the test itself has set that counter to NULL.
    if (setup != QLatin1String("counter"))
        QCOMPARE(c().scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString(), counter);
    // The audit log must stay clean too, or it would tell of a save for which no request row
    // exists.
    QCOMPARE(count(QStringLiteral(
                 "SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity LIKE 'SAVE%'")),
        0);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = 'O24-0011B'")),
        0);
}

// With run = 2 the numbers 900 and 901 are taken, the save should get 902, and the counter should
// end at 903. With run = 20000 the last taken number is 20899, the save gets 20900 and the counter
// ends at 20901.
void TestOutPatientWindow::counterBehindTheSlipsOnFile_data()
{
    QTest::addColumn<bool>("departmentCounter");
    QTest::addColumn<int>("run"); // the slips on file from the counter's number on
    QTest::addColumn<int>("typedByHand"); // longer slips of the series, not plain ones
    QTest::newRow("the section's counter") << false << 2 << 0;
    QTest::newRow("the department's counter") << true << 2 << 0;
    // Longer than the counter's walk over numbers in use, which it passes in one step.
    QTest::newRow("the section's counter, 20 000 behind") << false << 20000 << 0;
    QTest::newRow("the department's counter, 20 000 behind") << true << 20000 << 0;
    // More than the look for the highest slip reads at a time.
    QTest::newRow("the section's counter, 25 slips typed by hand") << false << 20000 << 25;
    QTest::newRow("the department's counter, 25 slips typed by hand") << true << 20000 << 25;
}

// A counter left behind the slips on file (a restored copy, rows loaded from elsewhere) passes
// over every number a request or a charge already carries: the save goes under the first free
// number, and the slips on file keep their own rows.
void TestOutPatientWindow::counterBehindTheSlipsOnFile()
{
    QFETCH(bool, departmentCounter);
    QFETCH(int, run);
    // 0 must add no slips: the recursive query yields its first number, 1, in any case, and its
    // closing WHERE i <= ? takes that one out again.
    QFETCH(int, typedByHand);
    // Chooses between the two counters: ChargeSlipNum in the department's revenue row, or CSlip of
    // the X-ray out-patient section.
    G().gDeptChargeSlipCounter = departmentCounter;
    // The two series differ in their closing letter: the department's comes from its revenue row,
    // the section's is X. The slips put on file must carry the same letter, or they would not
    // stand in the way of the new one.
    const QString letter = departmentCounter
        ? c().scalar(QStringLiteral(
                         "SELECT RefNumSuffix FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = 'XR'"))
              .toString()
        : QStringLiteral("X");
    // Sets the chosen counter to 900, the first of the numbers that are about to be taken.
    c().execute(departmentCounter ? QStringLiteral(
                    "UPDATE RADIOLOGY.tbRadiologyRevenues SET ChargeSlipNum = 900 WHERE RevenueID = 'XR'")
                                  : QStringLiteral("UPDATE RADIOLOGY.tbXROpd SET CSlip = 900"));
    const auto slip = [&letter](int number) { return QStringLiteral("C%1").arg(number) + letter; };
    // For run = 2 this is 901: the requests go from 900 to last - 1, here just 900, and the charge
    // takes 901. run has to be at least 2, because the recursive query writes number 900 whatever
    // its upper bound.
    const int last = 900 + run - 1;
    // Exams' requests up to the last but one, the last a doctor's fee charged alone, without a
    // request.
    c().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, IdNum, RevenueID, ItemID) "
                       "WITH RECURSIVE n(i) AS (SELECT 900 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "SELECT 'C' || CAST(i AS TEXT) || ?, 'O24-0099B', 'XR', 'XR-CHEST-PA' FROM n"),
        { last - 1, letter });
    // This number is on file in the charges and not in the requests, so a look through the
    // requests alone would take it for free.
    c().execute(QStringLiteral("INSERT INTO BILLING.tbBillCharges (RefNum, IdNum, RevenueID, ItemID, Amount) "
                               "VALUES (?, 'O24-0099B', 'MD', 'D0001', 500)"),
        { slip(last) });
    // Slips typed by hand, "C1-HAND1" and on with the series' letter, above the plain ones in the
    // index of the slips by series and length.
    for (const QString &table :
        { QStringLiteral("RADIOLOGY.tbRadiologyRequests"), QStringLiteral("BILLING.tbBillCharges") })
        c().execute(QStringLiteral(
                        "INSERT INTO %1 (RefNum, IdNum, RevenueID, ItemID) WITH RECURSIVE n(i) AS "
                        "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                        "SELECT 'C1-HAND' || CAST(i AS TEXT) || ?, 'O24-0099C', 'XR', 'XR-CHEST-PA' FROM n "
                        "WHERE i <= ?")
                        .arg(table),
            { typedByHand, letter, typedByHand });
    m_fx.db->recordMessages();
    open([&](frmOutPatient &w) {
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        w.setText(QStringLiteral("txtReason"), QStringLiteral("cough"));
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    QCOMPARE(m_fx.db->messageTexts(),
        QStringList {
            QStringLiteral("The request was saved under charge slip number %1.").arg(slip(last + 1)) });
    // Filled with the table, the slip and the registration by one arg() call, which replaces the
    // three places in a single pass.
    const QString onSlip = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RefNum = '%2' AND IdNum = '%3'");
    const QString requests = QStringLiteral("RADIOLOGY.tbRadiologyRequests");
    const QString charges = QStringLiteral("BILLING.tbBillCharges");
    QCOMPARE(count(onSlip.arg(requests, slip(last + 1), OutPatientRegistration)), 1);
    QCOMPARE(count(onSlip.arg(charges, slip(last + 1), OutPatientRegistration)), 1);
    // One request in total for this patient, so nothing was written under one of the numbers
    // passed over.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IdNum = '%2'")
                       .arg(requests, OutPatientRegistration)),
        1);
    // The rows that were there before are still complete: 1 request for run = 2, and 19999 for run
    // = 20000.
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IdNum = 'O24-0099B'").arg(requests)), run - 1);
    QCOMPARE(count(onSlip.arg(requests, slip(900), QStringLiteral("O24-0099B"))), 1);
    // Of the first and the last taken number just the last has a charge; the first is carried by a
    // request, and the save must not have added a charge to it.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RefNum IN ('%2', '%3')")
                       .arg(charges, slip(900), slip(last))),
        1);
    // The counter holds the next number to give out, one past the slip just used: after 902 it
    // stands at 903.
    QCOMPARE(count(departmentCounter ? QStringLiteral(
                       "SELECT ChargeSlipNum FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = 'XR'")
                                     : QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")),
        last + 2);
}

// Takes the e-mail panel through one round of OK and one of Cancel, then looks up a charge slip
// that does not exist. The three mistakes made on the way give the three messages compared at the
// end, in that order.
void TestOutPatientWindow::emailPanel()
{
    open([&](frmOutPatient &w) {
        auto *panel = w.findChild<QWidget *>(QStringLiteral("fraEmail"));
        w.cmdEmailDetails_Click();
        QVERIFY(!panel->isHidden());
        // Nothing has been typed into the first box yet, and leaving it like that is refused.
        QVERIFY(!w.txtEmailAdd_Leave(0));
        w.txtEmailAdd(0)->setText(QStringLiteral("ana@example.com"));
        // The plus sign sets this address apart from the accepted one above it. OK empties the box
        // and still closes the panel.
        w.txtEmailAdd(1)->setText(QStringLiteral("ana+ris@example.com"));
        w.txtEmailAdd(2)->setText(QStringLiteral("b@example.org"));
        w.cmdOkEmailAdds_Click();
        QVERIFY(panel->isHidden());
        QCOMPARE(w.txtEmailAdd(1)->text(), QString());
        // Typed after OK, so Cancel has something to take back.
        w.txtEmailAdd(1)->setText(QStringLiteral("c@example.net"));
        w.cmdCancelOK_Click();
        // Just the first address survives Cancel. The one typed after OK is gone, and so is the
        // third, which was entered in the same round as the refused one.
        QCOMPARE(w.txtEmailAdd(0)->text(), QStringLiteral("ana@example.com"));
        QCOMPARE(w.txtEmailAdd(1)->text(), QString());
        QCOMPARE(w.txtEmailAdd(2)->text(), QString());
        // No such slip is on file; the check empties the box and gives the last of the three
        // messages.
        w.setText(QStringLiteral("txtEmailChargeSlip"), QStringLiteral("C999999X"));
        w.txtEmailChargeSlip_Validate();
        QCOMPARE(w.text(QStringLiteral("txtEmailChargeSlip")), QString());
        // Sets the result directly, because pressing cmdClose would ask the abandon question and
        // add a fourth message.
        w.setResult(QDialog::Rejected);
    });
    // The first two texts differ in the case of their last word, so they are compared letter for
    // letter.
    QCOMPARE(m_fx.db->messageTexts(),
        (QStringList { "Invalid Email address", "Invalid Email Address", "Chargeslip not found!" }));
}

// The window opens whole on the smallest screen it is used on, 1366 x 768, placed under the main
// window's title bar and less its own.
void TestOutPatientWindow::opensWholeOnTheSmallestScreen()
{
    QSize size;
    open([&](frmOutPatient &w) { size = w.size(); });
    // Two title bars of 30 pixels each come off the height: 768 - 60 leaves 708. The width may use
    // the full 1366.
    QVERIFY2(size.width() <= 1366 && size.height() <= 768 - 2 * 30,
        qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void TestOutPatientWindow::panelsOpenOverTheWindow_data()
{
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("panel");
    QTest::newRow("supplies") << "cmdSupplies"
                              << "fraSupplies";
    QTest::newRow("additional diagnosis") << "lblOpenAddInfo"
                                          << "frmAddInfo";
    QTest::newRow("e-mail") << "cmdEmailDetails"
                            << "fraEmail";
}

// A panel opens over the window: the window and its exam grid keep their size while it shows and
// after it closes, the panel lies whole within it, and Save, Save/Print and Cancel stay uncovered.
void TestOutPatientWindow::panelsOpenOverTheWindow()
{
    QFETCH(QString, opener);
    QFETCH(QString, panel);
    open([&](frmOutPatient &w) {
        // Sizes and visibility can be relied on once the window is really on screen and its layout
        // has run, so the test shows it and waits for that.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Shown before the size is taken: a button that appears later could move the layout itself
        // and be mistaken for the panel's doing.
        w.findChild<QWidget *>(QStringLiteral("cmdEmailDetails"))->show();
        const QSize before = w.size();
        const QWidget *exams = w.findChild<QWidget *>(QStringLiteral("grdTable"));
        const int examRoom = exams->height();
        QWidget *opens = w.findChild<QWidget *>(opener);
        // The additional diagnosis is opened by a label with a link and not by a button. A label
        // has no click(), so its signal is emitted by hand.
        if (auto *button = qobject_cast<QPushButton *>(opens))
            button->click();
        else
            emit static_cast<QLabel *>(opens)->linkActivated(QString());
        auto *part = w.findChild<QWidget *>(panel);
        // Keeps checking while events are processed, so the panel need not be visible the moment
        // the click returns.
        QTRY_VERIFY(part->isVisible());
        // Gives pending layout changes a chance to take effect before the sizes are compared;
        // without it a late resize would go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), before);
        QCOMPARE(exams->height(), examRoom);
        // The panel's geometry is given in its parent's coordinates, so this comparison takes the
        // window to be the panel's direct parent.
        QVERIFY2(w.rect().contains(part->geometry()),
            qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                           .arg(part->width())
                           .arg(part->height())
                           .arg(part->x())
                           .arg(part->y())));
        for (const char *name : { "cmdSave", "cmdPrint", "cmdClose" }) {
            auto *b = w.findChild<QWidget *>(QLatin1String(name));
            // The button may sit inside a nested container, so its corner is first translated into
            // the window's coordinates.
            QVERIFY2(!part->geometry().intersects(QRect(b->mapTo(&w, QPoint()), b->size())), name);
        }
        part->hide();
        QCoreApplication::processEvents();
        QCOMPARE(w.size(), before);
        w.setResult(QDialog::Rejected);
    });
}

void TestOutPatientWindow::pickCancelledShowsNoWindow()
{
    // Makes the fixture's patient list answer as cancelled; it has to be set before the window is
    // asked for.
    m_fx.pick = false;
    bool shown = false;
    // Uses show() and not open(), because its outcome tells whether the window came up at all.
    const Windows::Outcome o
        = m_fx.show<frmOutPatient>(QStringLiteral("frmOutPatient"), [&](frmOutPatient &) { shown = true; });
    QVERIFY(!o.shown);
    // A second proof beside the outcome: the lambda, which would have been handed the window, did
    // not run.
    QVERIFY(!shown);
    QCOMPARE(m_fx.db->messageTexts(), QStringList());
}

void TestOutPatientWindow::requestTakesTheVisitsDoctor_data()
{
    QTest::addColumn<QString>("chosen"); // empty: the box as the window opens, "0"
    QTest::addColumn<QString>("doctorId");
    QTest::addColumn<QString>("doctor");
    QTest::newRow("no doctor chosen: the visit's") << ""
                                                   << "D0100"
                                                   << "FERNANDEZ, ANTONIO G.";
    // The visit has D0100 in this row too, so D0101 on the request shows that a choice made
    // earlier wins over the visit's doctor.
    QTest::newRow("a doctor chosen first is kept") << "D0101"
                                                   << "D0101"
                                                   << "GARCIA, ELENA S.";
}

// F5's pick fills the requesting doctor from the visit where the box still holds none, and the
// request is saved under that doctor.
void TestOutPatientWindow::requestTakesTheVisitsDoctor()
{
    QFETCH(QString, chosen);
    QFETCH(QString, doctorId);
    QFETCH(QString, doctor);
    c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbOutPatient SET DoctorID1 = 'D0100' WHERE IDNum = ?"),
        { OutPatientRegistration });
    Windows::Properties handOver;
    // The choice travels in the Header property, which is there before the pick runs. Without a
    // choice the property is left out entirely, so the window starts from its own "0".
    if (!chosen.isEmpty())
        handOver.insert(QStringLiteral("Header"), QVariantMap { { QStringLiteral("txtDoctorID"), chosen } });
    // Calls the fixture directly, since this class's open() has no way to pass properties.
    const int result = m_fx.open<frmOutPatient>(
        QStringLiteral("frmOutPatient"),
        [&](frmOutPatient &w) {
            QCOMPARE(w.text(QStringLiteral("txtDoctorID")), doctorId);
            QCOMPARE(w.text(QStringLiteral("txtDoctor")), doctor);
            enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
            w.setText(QStringLiteral("txtReason"), QStringLiteral("Cough"));
            w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        },
        handOver);
    QCOMPARE(result, int(QDialog::Accepted));
    const Rows saved = c().query(QStringLiteral("SELECT RequestDoctorCode, RequestDoctorName FROM "
                                                "RADIOLOGY.tbRadiologyRequests WHERE IdNum = ?"),
        { OutPatientRegistration });
    // A single request is expected, so row 0 below speaks for the whole save.
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.text(0, u"RequestDoctorCode"), doctorId);
    QCOMPARE(saved.text(0, u"RequestDoctorName"), doctor);
}

// One client for every section: the lines of two departments under one slip, a blank line
// between them switching nothing and saying nothing; the supplies of an exam whose line has a
// reader of "0" are posted by the exam's code, once for each line of that exam.
void TestOutPatientWindow::unifiedSaveWithSupplies()
{
    G().gUnifiedSections = true;
    // These lines do not pass through the grid, so no lookup fills them in: the columns are set by
    // hand, and the exam's name simply repeats its code.
    const auto line = [](const char *department, const char *code, const char *amount) {
        ChargeLine l(C::Count);
        l.set(C::Department, QLatin1String(department));
        l.set(C::Code, QLatin1String(code));
        l.set(C::Exam, QLatin1String(code));
        l.set(C::Quantity, QStringLiteral("1"));
        l.set(C::Amount, QLatin1String(amount));
        l.set(C::Reader, QStringLiteral("0"));
        l.set(C::PF, QStringLiteral("0"));
        return l;
    };
    // Two equal X-ray lines, one line with nothing set, and one ultrasound line: the blank stands
    // exactly where the department changes.
    const QList<ChargeLine> lines { line("XR", "XR-ABD-UPR", "600"), line("XR", "XR-ABD-UPR", "600"),
        ChargeLine(C::Count), line("US", "US-WHOLE-AB", "900") };
    ExamSupplies supplies;
    // The supplies are loaded for these lines beforehand, as the save is handed them ready-made
    // together with the lines.
    supplies.ReloadAllSupplies(c(), lines);
    OutPatientSave::Form f;
    f.opdNo = OutPatientRegistration;
    f.hospNo = QStringLiteral("0000202");
    f.roomNo = QStringLiteral("OPD");
    f.doctorId = QStringLiteral("0");
    const OutPatientSave::Outcome o = OutPatientSave(f, lines, supplies).save();
    QVERIFY(o.saved);
    QCOMPARE(m_fx.db->messageTexts(), QStringList());
    const Rows charges = c().query(
        QStringLiteral("SELECT RevenueID FROM BILLING.tbBillCharges WHERE RefNum = ? ORDER BY ChargeID"),
        { o.slipNumber });
    // Four lines less the blank one. Ordered by ChargeID the charges follow the lines: XR, XR, US.
    QCOMPARE(charges.count(), 3);
    QCOMPARE(charges.text(0, u"RevenueID"), QStringLiteral("XR"));
    QCOMPARE(charges.text(2, u"RevenueID"), QStringLiteral("US"));
    const Rows stock
        = c().query(QStringLiteral("SELECT ItemID, Quantity FROM INVENTORY.tbInvStockCard WHERE RefNum = ?"),
            { o.slipNumber });
    // The two X-ray lines post one row each with quantity 1, not one shared row with quantity 2,
    // and the ultrasound line adds none.
    QCOMPARE(stock.count(), 2);
    for (int i = 0; i < stock.count(); ++i) {
        QCOMPARE(stock.text(i, u"ItemID"), QStringLiteral("20002"));
        QCOMPARE(stock.value(i, u"Quantity").toDouble(), 1.0);
    }
}

// Entering an exam reads its price and the supplies built into it, and writes nothing: beside
// another program's read (a lock wait of a millisecond would tell any wait as the database busy)
// the line is priced and its supplies are there, without a message.
void TestOutPatientWindow::anExamsSuppliesBesideAHeldReadAnswerAtOnce()
{
    G().gFilmStockCard = true;
    SqlConnection::setLockWait(1);
    // A failed check leaves the function early, so the wait is put back by a guard; the setting is
    // static and would otherwise reach later tests.
    const auto waitBack = qScopeGuard([] { SqlConnection::setLockWait(0); });
    const SqlConnection other = m_fx.db->open();
    other.beginReadOnly();
    // The count itself is not used. The query makes the open transaction really read the supplies
    // table, and that read stays open until the rollback below.
    other.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioExamSupplies"));
    open([&](frmOutPatient &w) {
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-ABD-UPR"));
        // The same item that the unified save above posts to the stock card for this exam.
        QCOMPARE(w.entry().supplies().cell(1, ExamSupplies::Code), QStringLiteral("20002"));
        QCOMPARE(w.entry().model().cell(1, C::Amount).isEmpty(), false);
    });
    // Released after the window is done, so the whole entry took place beside the held read.
    other.rollback();
    QCOMPARE(m_fx.db->messageTexts(), QStringList());
}

void TestOutPatientWindow::lineOfAnotherSectionIsNeverDropped_data()
{
    QTest::addColumn<bool>("unified");
    QTest::newRow("sections apart: refused before anything is written") << false;
    QTest::newRow("one client for every section: both lines under one slip") << true;
}

// An X-ray window with a chest line and an ultrasound line typed under Department US: committing
// the ultrasound code makes US current. The save writes both lines or refuses with a message and
// writes nothing; either way the next window opens in X-ray again.
void TestOutPatientWindow::lineOfAnotherSectionIsNeverDropped()
{
    QFETCH(bool, unified);
    Globals &g = G();
    // Each department's settings say whether one client serves every section.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET UnifiedSections = ?"),
        { unified ? QStringLiteral("1") : QStringLiteral("0") });
    // Set together with the stored rows, so the department that is current now and the one
    // switched to later follow the same rule.
    g.gUnifiedSections = unified;
    QString total, exam;
    open([&](frmOutPatient &w) {
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        enterExam(w, 2, QStringLiteral("US"), QStringLiteral("US-WHOLE-AB"));
        QCOMPARE(g.gRevenueID, QStringLiteral("US"));
        // The total and the exam's name are copied before the click, since the unified save closes
        // the window.
        total = w.text(QStringLiteral("txtTotal"));
        exam = w.entry().model().cell(2, C::Exam);
        w.setText(QStringLiteral("txtReason"), QStringLiteral("cough"));
        // Yes is meant for the abandon question that follows a refused save; the notice of a
        // successful one gets the same answer.
        m_fx.db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        // After a refusal the window is still open, so it is closed through its own button, which
        // adds the abandon question to the messages.
        if (w.result() != QDialog::Accepted)
            w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    });
    QCOMPARE(g.gRevenueID, QStringLiteral("XR"));
    const Rows charges = c().query(QStringLiteral("SELECT RevenueID, Amount FROM BILLING.tbBillCharges "
                                                  "WHERE IdNum = ? ORDER BY ChargeID"),
        { OutPatientRegistration });
    if (!unified) {
        // The order counts: first the refusal naming the ultrasound exam, then the question asked
        // on closing.
        QCOMPARE(m_fx.db->messageTexts(),
            (QStringList { ChargeSave::unsavedLineText(exam), frmOutPatient::abandonText() }));
        QCOMPARE(charges.count(), 0);
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = 'O24-0011B'")),
            0);
        return;
    }
    QCOMPARE(charges.count(), 2);
    QCOMPARE(charges.text(0, u"RevenueID"), QStringLiteral("XR"));
    QCOMPARE(charges.text(1, u"RevenueID"), QStringLiteral("US"));
    // The two charges together must make the total the window showed. That total is text from a
    // box, so Vb::Val turns it into a number.
    QCOMPARE(charges.value(0, u"Amount").toDouble() + charges.value(1, u"Amount").toDouble(), Vb::Val(total));
}

// Save/Print without printing straight away shows the charge slip in the report window, where
// the clerk reads it before printing: the page has the room of a page.
void TestOutPatientWindow::slipPreviewIsReadable()
{
    ReportFixture::installShipped(QStringLiteral("ChargeSlip_NewFormat.rpt"));
    // A default QSize has sides of -1, so the checks at the end fail if the report window did not
    // come up.
    QSize page, room;
    // Handles dialogs that open beside the request window. A report window is really shown and
    // waited for, because its sizes mean little before that; the others are just accepted.
    m_fx.answerOther = [&](QDialog &d) -> int {
        if (auto *r = qobject_cast<frmReport *>(&d)) {
            r->show();
            (void)QTest::qWaitForWindowExposed(r);
            // room is the part of the scroll area the clerk can see, while page is the whole
            // widget scrolled inside it.
            room = r->crvReport()->findChild<QScrollArea *>()->viewport()->size();
            page = r->crvReport()->findChild<QScrollArea *>()->widget()->size();
        }
        return int(QDialog::Accepted);
    };
    open([&](frmOutPatient &w) {
        // Without automatic printing the slip goes to the report window. The other two forms are
        // switched off, so the slip is what gets measured.
        G().gAutoPrintForms = false;
        G().gOPDRequestForm = false;
        G().gClientForm = false;
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        w.setText(QStringLiteral("txtReason"), QStringLiteral("cough"));
        w.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
    });
    // At least 300 by 300 pixels must be visible, which a report area squeezed to a strip would
    // not reach.
    QVERIFY2(room.width() >= 300 && room.height() >= 300,
        qPrintable(QStringLiteral("%1 x %2 pixels").arg(room.width()).arg(room.height())));
    QVERIFY(page.width() >= 300);
}

void TestOutPatientWindow::civilStatusShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("married, by its code") << "2"
                                          << "Married";
    QTest::newRow("child, code 0") << "0"
                                   << "Child";
    QTest::newRow("none stored: single, as the other windows show it") << ""
                                                                       << "Single";
}

// The picked patient's civil status, as the patient master keeps it, is shown in the header.
void TestOutPatientWindow::civilStatusShown()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // An empty text in the data row is stored as NULL. The pick's own tests store an empty text
    // instead, and there too the status falls back to single.
    c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET CivilStatus = ? WHERE HospNum = '0000202'"),
        { stored.isEmpty() ? QVariant() : QVariant(stored) });
    QString civil;
    open([&](frmOutPatient &w) { civil = w.text(QStringLiteral("txtCivil")); });
    QCOMPARE(civil, shown);
}

void TestOutPatientWindow::fundCheckAndPayment_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<bool>("saves");
    QTest::newRow("balance left: CDF Viewing, the charge paid from the fund") << 5000.0 << true;
    QTest::newRow("nothing left: refused at load") << 0.0 << false;
}

// O24-0014B's company pays through the patient's fund (demo): its X-ray allocation.
void TestOutPatientWindow::fundCheckAndPayment()
{
    QFETCH(double, balance);
    QFETCH(bool, saves);
    // Must be set before the window opens, because the fund is checked while it loads: with
    // nothing left, the message comes without a key being pressed.
    G().gPDAF = QStringLiteral("True");
    c().execute(QStringLiteral("UPDATE BILLING.tbPDAFAllocation SET Balance = ? WHERE RevenueID = 'XR'"),
        { balance });
    m_fx.patient = QStringLiteral("O24-0014B");
    bool cdfShown = false, saveShown = false;
    open([&](frmOutPatient &w) {
        // isHidden() tells whether the button itself was hidden; isVisible() would also be false
        // if the window were not on screen.
        cdfShown = !w.findChild<QPushButton *>(QStringLiteral("cmdCDF"))->isHidden();
        saveShown = !w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->isHidden();
        // With no balance there is no Save button to press, so the test stops once it has noted
        // the two buttons.
        if (!saves)
            return;
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-HAND-AP"));
        w.setText(QStringLiteral("txtReason"), QStringLiteral("fall"));
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    // The fund's button is there with and without a balance; it is Save that depends on the money
    // left.
    QVERIFY(cdfShown);
    QCOMPARE(saveShown, saves);
    if (!saves) {
        QCOMPARE(m_fx.db->messageTexts(),
            QStringList { "Cannot post charges, CDF Balance is 0.00 or Cost Center is not applicable for the "
                          "Fund.Contact Credit and Collection for Information" });
        return;
    }
    QCOMPARE(m_fx.db->messageTexts().size(), 1);
    QVERIFY(
        m_fx.db->messageTexts().at(0).startsWith(QLatin1String("The request was saved under charge slip")));
    const QString hospNum
        = c().scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbOutPatient WHERE IDNum = "
                                    "'O24-0014B'"))
              .toString();
    // One more dialog came up, the fund's window. Its recorded text starts with the window's name
    // and ends with the patient's hospital number.
    QCOMPARE(m_fx.otherDialogs.size(), 1);
    QVERIFY2(m_fx.otherDialogs.at(0).startsWith(QLatin1String("frmPDAF "))
            && m_fx.otherDialogs.at(0).endsWith(hospNum + " ]"),
        qPrintable(m_fx.otherDialogs.at(0)));
    const double amount
        = c().scalar(QStringLiteral("SELECT Amount FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = "
                                    "'O24-0014B'"))
              .toDouble();
    // Without this, an amount of 0 and no payment at all would agree below.
    QVERIFY(amount > 0);
    QCOMPARE(c().scalar(QStringLiteral(
                            "SELECT SUM(Amount) FROM BILLING.tbPDAFPayment WHERE ItemID = 'XR-HAND-AP'"))
                 .toDouble(),
        amount);
    // The payment is taken off the allocation as well as recorded. The 5000 here repeats the
    // balance of the data row that saves, so the two have to be changed together.
    QCOMPARE(c().scalar(QStringLiteral("SELECT Balance FROM BILLING.tbPDAFAllocation WHERE RevenueID = 'XR'"))
                 .toDouble(),
        5000.0 - amount);
}

// The fund's allocations, read again inside the save, cannot be read: the save ends whole and says
// so once its transaction is over, never in a box inside it while the charge goes on unpaid.
void TestOutPatientWindow::aFundReadFailingInTheSaveEndsIt()
{
    G().gPDAF = QStringLiteral("True");
    c().execute(QStringLiteral("UPDATE BILLING.tbPDAFAllocation SET Balance = 5000 WHERE RevenueID = 'XR'"));
    m_fx.patient = QStringLiteral("O24-0014B");
    qint64 before = -1;
    open([&](frmOutPatient &w) {
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-HAND-AP"));
        w.setText(QStringLiteral("txtReason"), QStringLiteral("fall"));
        // Replaces the procedure with one that throws, after the window has loaded and the exam
        // has been entered. Those steps use the working one, so the failure strikes during the
        // save.
        ProcRegistry::add(
            QStringLiteral("BILLING..sp_PDAF_GetAllocation"), 2,
            [](const SqlConnection &, const QStringList &) -> Rows {
                throw DbError(QStringLiteral("The fund's allocations cannot be read."));
            },
            ProcRegistry::Access::ReadOnly);
        // Taken right before the click, so the comparison at the end covers the save alone and not
        // the entry of the line.
        before = m_fx.rowsWritten();
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    // Puts the working procedures back over the failing one; the registry is shared, and later
    // tests would run into the error.
    HospitalDb::registerProcedures();
    // One box carries both parts, the sentence that nothing was written and the text of the
    // DbError.
    QCOMPARE(m_fx.db->messageTexts(),
        QStringList {
            "The request was not saved. Nothing of it was written.\n\nThe fund's allocations cannot "
            "be read." });
    // The figure is the same as before the click: a charge written ahead of the failed read must
    // have gone with its transaction.
    QCOMPARE(m_fx.rowsWritten(), before);
}

void TestOutPatientWindow::statCellsShowWhatWasStored_data()
{
    // How each of the two lines is left before Save: its Routine/Stat choice passed through with
    // Enter, "Stat" chosen with Enter, or never entered (Save pressed with its quantity open).
    QTest::addColumn<QStringList>("left");
    // An empty text stands for a line whose Stat cell is not visited; the other texts are picked
    // in the choice box and confirmed with Enter.
    QTest::newRow("routine by Enter, routine untouched")
        << QStringList { QStringLiteral("Routine"), QString() };
    QTest::newRow("untouched, stat") << QStringList { QString(), QStringLiteral("Stat") };
    QTest::newRow("stat, untouched") << QStringList { QStringLiteral("Stat"), QString() };
    QTest::newRow("both untouched") << QStringList { QString(), QString() };
}

// Two exam lines through the window's grid, saved: while the saved notice is read, each line's
// Stat cell on screen says what its request row holds, "Routine" for a routine row.
void TestOutPatientWindow::statCellsShowWhatWasStored()
{
    QFETCH(QStringList, left);
    QStringList shown;
    const int result = open([&](frmOutPatient &w) {
        const QStringList codes { QStringLiteral("XR-CHEST-PA"), QStringLiteral("XR-SKULL-AP") };
        for (int row = 1; row <= 2; ++row) {
            enterExam(w, row, QStringLiteral("XR"), codes.at(row - 1));
            // Entering a code leaves the cursor on the quantity, and the keys sent below count on
            // starting there.
            QCOMPARE(w.entry().editor().col(), int(C::Quantity));
            if (left.at(row - 1).isEmpty())
                continue;
            // The first Enter confirms the quantity and moves on to the Stat cell; the second goes
            // to the choice box and confirms the text selected there.
            QTest::keyClick(w.grid()->entry(), Qt::Key_Return);
            QComboBox *choice = w.grid()->statChoice();
            QCOMPARE(w.entry().editor().col(), int(C::Stat));
            choice->setCurrentText(left.at(row - 1));
            QTest::keyClick(choice, Qt::Key_Return);
        }
        w.setText(QStringLiteral("txtReason"), QStringLiteral("Persistent cough"));
        // The cells are read from inside the message's answer, because the grid is still on screen
        // then and the window closes when the save is done.
        m_fx.db->recordMessages([&](const Ui::MsgBoxCall &) {
            // The grid's first row is line 1.
            const QAbstractItemModel *cells = w.grid()->grid()->model();
            for (int row = 0; row < 2; ++row)
                shown << cells->index(row, C::Stat).data().toString();
            return int(Ui::OK);
        });
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    const Rows stored = c().query(QStringLiteral("SELECT ItemID, StatFlag, StatValue FROM "
                                                 "RADIOLOGY.tbRadiologyRequests WHERE IdNum = ? ORDER BY "
                                                 "RequestNum"),
        { OutPatientRegistration });
    QCOMPARE(stored.count(), 2);
    // Two cells mean that the notice came up once; a second message would have added two more.
    QCOMPARE(shown.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const bool routine = stored.text(i, u"StatFlag") == QLatin1String("0");
        // A line that was not visited has an empty text here, which is not "Stat", so its request
        // must be stored as routine.
        QCOMPARE(routine, left.at(i) != QLatin1String("Stat"));
        // For a STAT line the cell is compared with the StatValue in its own row, so the screen
        // and the table must agree whatever the text is.
        QCOMPARE(shown.at(i), routine ? QStringLiteral("Routine") : stored.text(i, u"StatValue"));
    }
}

QTEST_MAIN(TestOutPatientWindow)
#include "tst_outpatientwindow.moc"
