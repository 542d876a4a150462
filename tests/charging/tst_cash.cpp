/*
 * Follows a cash assessment from rows in BILLING.tbCashAssessment through the listing windows to
 * the window that takes over its lines, an out-patient request or an assessment. assess() writes
 * the rows, and the windows' own slots are then called as a user's clicks would call them. Windows
 * opened modally on the way are answered by a hook that init() sets on the fixture: it records
 * what the window was given and rejects it, so no test waits for a user. The tests read those
 * records from members that init() empties each time. Tests that check a whole assessment listing
 * delete the table's rows first, so that rows already there cannot change the counts.
 */
#include "TestDb.h"

#include "ChargeGridModel.h"
#include "ChargingWindowFixture.h"
#include "ChargingWindows.h"
#include "Pickers.h"
#include "frmAssess.h"
#include "frmCashCommunication.h"
#include "frmCashList.h"
#include "frmCashPatient.h"
#include "frmOutPatient.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace C = OutPatientColumn;

// The cash list and the cash-patient window: the assessments listed, the patient found, and the
// hand-over of the assessment's lines to the out-patient request window.
class TestCash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void searchText_data();
    void searchText();
    void cashListChoosesAssessment();
    void cashListReadsInBatches();
    void walkInHandOver();
    void walkInWithoutLinesStays();
    void displayNeedsARow();
    void apostropheBecomesBackQuote();
    void paidAssessmentHandsOverTheReceipt();
    void paidAssessmentNeedsTheAdministrator();

private:
    // Looks the connection up at each call instead of keeping a reference, so it is that of the
    // database the fixture holds at that moment.
    const SqlConnection &c() const { return m_fx.db->connection(); }
    void assess(const QString &orNumber, const QString &revenueId, const QString &item, int quantity,
        double price, const QString &name = QStringLiteral("DELA CRUZ, JUAN"));

    ChargingWindowFixture m_fx;
    QStringList m_shown; // windows shown modally, by name
    // Called from the hook while the request window is open. A test copies the values it wants out
    // of the window here and compares them after the modal call has returned.
    std::function<void(frmOutPatient &)> m_inspect;
    // What the cash list gave the patient window, copied as plain values while that window was
    // open. It stays empty in a test where the window is not shown.
    QVariantMap m_cashPatientHandOver;
};

void TestCash::initTestCase()
{
    // Done once for the whole run; init() is the part that runs again before each test.
    registerChargingWindows();
}

void TestCash::init()
{
    // A failed QVERIFY returns from init() at once, so the lines below do not run on a fixture
    // that did not start.
    QVERIFY(m_fx.start());
    // QtTest runs all the slots on one TestCash object, so what one test records or installs would
    // still be there in the next. This matters most for m_inspect: walkInHandOver() sets a lambda
    // that holds references to its own locals, and calling it in a later test would use dead
    // variables.
    m_shown.clear();
    m_inspect = {};
    m_cashPatientHandOver.clear();
    // Answers the modal windows the fixture passes on. A test may put its own hook in its place,
    // as paidAssessmentHandsOverTheReceipt() does; m_shown is then no longer filled.
    m_fx.answerOther = [this](QDialog &d) {
        m_shown << d.objectName();
        if (auto *w = qobject_cast<frmOutPatient *>(&d)) {
            // Activation is run by hand before m_inspect, so that a test sees the boxes and lines
            // as they stand after it.
            w->Form_Activate();
            if (m_inspect)
                m_inspect(*w);
        }
        if (auto *p = qobject_cast<frmCashPatient *>(&d)) {
            m_cashPatientHandOver = { { QStringLiteral("PatientName"), p->PatientName },
                { QStringLiteral("AssessNum"), p->assessNum() },
                { QStringLiteral("txtName"), p->findChild<QLineEdit *>(QStringLiteral("txtName"))->text() } };
        }
        // Each window gets the same answer, so the tests check what is handed to a window and not
        // what follows from accepting it.
        return int(QDialog::Rejected);
    };
    // The walk-in that the patient window finds by surname. The assessments written by assess()
    // carry the same hospital number.
    c().execute(
        QStringLiteral("INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
                       "Sex, BirthDate) VALUES ('W-100', 'DELA CRUZ', 'JUAN', 'P', 'M', '1980-03-05')"));
}

void TestCash::cleanup()
{
    m_fx.stop();
}

// Writes one assessment line. The receipt number goes into both refnum and ORNumber, so calls with
// the same number build one receipt of several lines. Amount is worked out here: 2 at 350.5 gives
// 701. The hospital number is W-100 even when another name is passed, and ChargedDate is not set,
// which leaves the line uncharged.
void TestCash::assess(const QString &orNumber, const QString &revenueId, const QString &item, int quantity,
    double price, const QString &name)
{
    c().execute(
        QStringLiteral("INSERT INTO BILLING.tbCashAssessment (refnum, HospNum, Name, TransDate, RevenueID, "
                       "ItemID, ORNumber, Quantity, Price, Amount) VALUES (?, 'W-100', ?, '2026-12-10', ?, "
                       "?, ?, ?, ?, ?)"),
        { orNumber, name, revenueId, item, orNumber, quantity, price, price * quantity });
}

// A comma takes precedence over a blank: "DELA CRUZ, JUAN" gives "DELA CRUZ" and not "DELA". Only
// a name without a comma is cut at its first blank.
void TestCash::searchText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("searched");
    QTest::newRow("surname before the comma") << "DELA CRUZ, JUAN"
                                              << "DELA CRUZ";
    QTest::newRow("first word without a comma") << "REYES ANA"
                                                << "REYES";
    QTest::newRow("one word") << "REYES"
                              << "REYES";
    // A separator in first place gives an empty text. The name is not trimmed beforehand, and no
    // later word is taken instead.
    QTest::newRow("leading comma") << ", ANA"
                                   << "";
    QTest::newRow("leading blank") << " ANA"
                                   << "";
}

void TestCash::searchText()
{
    QFETCH(QString, name);
    QFETCH(QString, searched);
    QCOMPARE(frmCashPatient::searchTextOf(name), searched);
}

// Writes four assessments of which two may be listed, narrows the list to one by a search, and
// opens the patient window from that row.
void TestCash::cashListChoosesAssessment()
{
    // The list holds only this test's assessments.
    c().execute(QStringLiteral("DELETE FROM BILLING.tbCashAssessment"));
    assess(QStringLiteral("OR-1"), QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"), 1, 350);
    assess(QStringLiteral("OR-2"), QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"), 1, 350,
        QStringLiteral("REYES, ANA"));
    // Kept out of the list by its department alone. It shares the surname REYES with OR-2, so the
    // search further down also shows that the department still counts there.
    assess(QStringLiteral("OR-3"), QStringLiteral("CT"), QStringLiteral("CT-HEAD"), 1, 350,
        QStringLiteral("REYES, BEN"));
    // Written directly because assess() does not set ChargedDate, the column that keeps this X-ray
    // line out of the list.
    c().execute(QStringLiteral(
        "INSERT INTO BILLING.tbCashAssessment (refnum, Name, RevenueID, ItemID, ORNumber, "
        "ChargedDate) VALUES ('OR-4', 'RAMOS, CARL', 'XR', 'XR-CHEST-PA', 'OR-4', '2026-12-09')"));
    frmCashList list;
    list.Form_Load();
    QTableWidget *grid = list.grdResult();
    // The X-ray kind's assessments not yet charged, assessment number first and name second.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("OR-1"));
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("DELA CRUZ, JUAN"));
    // No key is pressed here: the box turns text into upper case even when it is set from code.
    list.txtSearch()->setText(QStringLiteral("re"));
    QCOMPARE(list.txtSearch()->text(), QStringLiteral("RE"));
    // "RE" begins both REYES names, but OR-3 is a CT line, so OR-2 is the only row left.
    list.cmdSearch_Click();
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("OR-2"));
    // The slot is called without a mouse event, so the current row has to be set by hand first.
    grid->setCurrentCell(0, 0);
    list.grdResult_DblClick();
    QCOMPARE(m_shown, QStringList { "frmCashPatient" });
    QCOMPARE(
        m_cashPatientHandOver.value(QStringLiteral("PatientName")).toString(), QStringLiteral("REYES, ANA"));
    QCOMPARE(m_cashPatientHandOver.value(QStringLiteral("AssessNum")).toString(), QStringLiteral("OR-2"));
    // The search box gets only the part before the comma, as searchTextOf() cuts it, while
    // PatientName above keeps the full name.
    QCOMPARE(m_cashPatientHandOver.value(QStringLiteral("txtName")).toString(), QStringLiteral("REYES"));
    QVERIFY(m_fx.logRemarks().contains(QLatin1String("Open Cash List Form;")));
    // The list object is still in scope here, so this remark was written on the way through the
    // double click and not by a destructor.
    QVERIFY(m_fx.logRemarks().contains(QLatin1String("Exit Cash List Form;")));
}

void TestCash::cashListReadsInBatches()
{
    // More assessments than a batch, written out of the list's order.
    c().execute(QStringLiteral("DELETE FROM BILLING.tbCashAssessment"));
    // Two full batches and a part of a third, so that the last scroll has to bring a batch that is
    // not full.
    const int count = 2 * PickList::BatchRows + 30;
    QStringList names;
    for (int i = 0; i < count; ++i) {
        // Visits the numbers below count in mixed order: with 230 rows it gives 0, 37, 74, 111,
        // 148, 185, 222, 29 and so on. Each number comes up once as long as count is not a
        // multiple of 37, so a changed batch size has to keep to that.
        const int n = (i * 37) % count;
        // Padding to three digits makes text order the same as number order, "PATIENT 029" before
        // "PATIENT 100". That holds for numbers up to 999.
        names << QStringLiteral("PATIENT %1, ANA").arg(n, 3, 10, QLatin1Char('0'));
        assess(QStringLiteral("OR-%1").arg(n), QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"), 1, 350,
            names.last());
    }
    names.sort();
    frmCashList list;
    // The later batches are fetched by scrolling, so the grid needs a real size and scroll range
    // before its rows are loaded.
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.Form_Load();
    QTableWidget *grid = list.grdResult();
    QCOMPARE(grid->rowCount(), PickList::BatchRows);
    // Each batch follows the one before as the user scrolls, in name order, none twice.
    grid->scrollToBottom();
    QCOMPARE(grid->rowCount(), 2 * PickList::BatchRows);
    grid->scrollToBottom();
    QCOMPARE(grid->rowCount(), count);
    QCOMPARE(WindowFixture::columnTexts(grid, 1), names);
    // A search starts its own list.
    list.txtSearch()->setText(QStringLiteral("PATIENT 1"));
    // With batches of 100, for example, the names run from 000 to 229 and this search finds 100 to
    // 199, exactly one full batch. The scroll below must then add nothing, although the batch
    // before it was full.
    list.cmdSearch_Click();
    QCOMPARE(grid->rowCount(), PickList::BatchRows);
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("PATIENT 100, ANA"));
    grid->scrollToBottom();
    QCOMPARE(grid->rowCount(), PickList::BatchRows);
}

// Takes a receipt of two lines from the patient window to the request window and compares the
// patient's boxes, the lines and the cash mark there.
void TestCash::walkInHandOver()
{
    assess(QStringLiteral("OR-1"), QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"), 2, 350.5);
    // An item that the price list does not hold. It must still arrive as a second line.
    assess(QStringLiteral("OR-1"), QStringLiteral("XR"), QStringLiteral("XR-NOT-LISTED"), 1, 100);
    // The update comes first and the insert only runs if the count finds no row, so the test works
    // whether or not the master table already has W-100.
    c().execute(
        QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET HouseStreet = '1 Rizal St', Barangay = 'San Roque', "
                       "Town = 'Pasig', CivilStatus = '2' WHERE HospNum = 'W-100'"));
    if (c().scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbMaster WHERE HospNum = 'W-100'"))
            .toInt()
        == 0)
        c().execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName, HouseStreet, "
                           "Barangay, Town, CivilStatus) VALUES ('W-100', 'DELA CRUZ', 'JUAN', '1 Rizal St', "
                           "'San Roque', 'Pasig', '2')"));
    frmCashPatient w;
    w.PatientName = QStringLiteral("DELA CRUZ, JUAN");
    // The blanks around the number must not matter: the receipt's lines are still found, and
    // txtORNo reads "OR-1" below.
    w.setAssessNum(QStringLiteral(" OR-1 "));
    w.Form_Load();
    QCOMPARE(w.cboSearchBy()->currentText(), QStringLiteral("Walk In"));
    QVERIFY(w.findChild<QPushButton *>(QStringLiteral("cmdAddNew"))->isEnabled());
    QCOMPARE(
        w.findChild<QLabel *>(QStringLiteral("lblPatientName"))->text(), QStringLiteral("DELA CRUZ, JUAN"));
    // One row although the receipt has two lines, since this grid lists patients.
    QCOMPARE(w.grdOutPatient()->rowCount(), 1);

    QMap<QString, QString> boxes;
    QList<ChargeLine> lines;
    bool cashRequest = false;
    m_inspect = [&](frmOutPatient &o) {
        for (const char *name : { "txtHospNo", "txtOPDNo", "txtSname", "txtFname", "txtMname", "txtRoomNo",
                 "txtBirth", "txtAge", "txtGender", "txtCivil", "txtAddress", "txtORNo", "txtFileNumber" })
            boxes.insert(QLatin1String(name), o.text(QLatin1String(name)));
        lines = o.entry().model().lines();
        cashRequest = o.CashRequest;
        boxes.insert(QStringLiteral("print enabled"),
            o.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->isEnabled() ? "yes" : "no");
    };
    w.grdOutPatient()->setCurrentCell(0, 0);
    // True means that the lines were handed over. walkInWithoutLinesStays() and displayNeedsARow()
    // cover the two ways to get false.
    QVERIFY(w.cmdDisplay_Click());
    QCOMPARE(m_shown, QStringList { "frmOutPatient" });
    QCOMPARE(boxes.value("txtHospNo"), QStringLiteral("W-100"));
    QCOMPARE(boxes.value("txtOPDNo"), QStringLiteral("CASH"));
    QCOMPARE(boxes.value("txtSname"), QStringLiteral("DELA CRUZ"));
    QCOMPARE(boxes.value("txtRoomNo"), QStringLiteral("OPD"));
    // Stored values arrive as the user reads them: 1980-03-05 with the month first, M as Male,
    // civil status 2 as Married, and street, barangay and town joined by single blanks.
    QCOMPARE(boxes.value("txtBirth"), QStringLiteral("03/05/1980"));
    QCOMPARE(boxes.value("txtGender"), QStringLiteral("Male"));
    QCOMPARE(boxes.value("txtCivil"), QStringLiteral("Married"));
    QCOMPARE(boxes.value("txtAddress"), QStringLiteral("1 Rizal St San Roque Pasig"));
    QCOMPARE(boxes.value("txtORNo"), QStringLiteral("OR-1"));
    QCOMPARE(boxes.value("txtFileNumber"), QString());
    QCOMPARE(boxes.value("print enabled"), QStringLiteral("no"));
    QVERIFY(cashRequest);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).cell(C::Department), QStringLiteral("XR"));
    QCOMPARE(lines.at(0).cell(C::Code), QStringLiteral("XR-CHEST-PA"));
    // The assessment row holds only the item's code, so the exam's name has to be looked up on the
    // way, as does the rate class checked below.
    QVERIFY(!lines.at(0).cell(C::Exam).isEmpty());
    // Money is written with two decimals: 350.5 becomes 350.50, and two of them make 701.00.
    QCOMPARE(lines.at(0).cell(C::Price), QStringLiteral("350.50"));
    QCOMPARE(lines.at(0).cell(C::Quantity), QStringLiteral("2"));
    QCOMPARE(lines.at(0).cell(C::Amount), QStringLiteral("701.00"));
    QVERIFY(!lines.at(0).cell(C::Classification).isEmpty());
    // An exam the price list lacks carries no rate class of another line.
    QCOMPARE(lines.at(1).cell(C::Classification), QString());
    QVERIFY(m_fx.logRemarks().contains(QLatin1String("Open Cash Patient Listing; ")));
    QVERIFY(m_fx.logRemarks().contains(QLatin1String("Exit Cash Patient Listing; ")));
}

// The patient is found and a row is current, but the receipt's only line belongs to CT.
void TestCash::walkInWithoutLinesStays()
{
    assess(QStringLiteral("OR-9"), QStringLiteral("CT"), QStringLiteral("CT-HEAD"), 1, 100);
    frmCashPatient w;
    w.PatientName = QStringLiteral("DELA CRUZ, JUAN");
    w.setAssessNum(QStringLiteral("OR-9"));
    w.Form_Load();
    w.grdOutPatient()->setCurrentCell(0, 0);
    // No line in the X-ray kind: the window stays, nothing is shown.
    QVERIFY(!w.cmdDisplay_Click());
    QVERIFY(m_shown.isEmpty());
    // A dialog starts with result 0, which is also the value of Rejected, so this shows that the
    // window was not accepted, not that it was closed.
    QCOMPARE(w.result(), 0);
}

// The name matches nobody, so the grid is empty and has no current row. Display must then answer
// with exactly one message and return false.
void TestCash::displayNeedsARow()
{
    frmCashPatient w;
    w.PatientName = QStringLiteral("NOBODY, AT ALL");
    w.Form_Load();
    QCOMPARE(w.grdOutPatient()->rowCount(), 0);
    QVERIFY(!w.cmdDisplay_Click());
    QCOMPARE(m_fx.db->messageTexts(), QStringList { frmCashPatient::selectFirstText() });
    QCOMPARE(m_fx.db->messages().first().title, QStringLiteral("Outpatient Listing"));
    QCOMPARE(m_fx.db->messages().first().style, int(Ui::Exclamation));
}

// The request window the cash requests end in keeps apostrophes out of every box, typed or pasted.
void TestCash::apostropheBecomesBackQuote()
{
    frmOutPatient w;
    for (const char *name : { "txtReason", "txtBriefHistory", "txtFileNumber" }) {
        QLineEdit *box = w.box(QLatin1String(name));
        // Ends the test here, before a null pointer could be used below.
        QVERIFY(box);
        QTest::keyClicks(box, QStringLiteral("O'Neil's"));
        QCOMPARE(box->text(), QStringLiteral("O`Neil`s"));
        box->clear();
        // insert() puts the whole text in at once without key events, as a paste does. A filter on
        // key presses alone would pass the check above and fail this one.
        box->insert(QStringLiteral("it's"));
        QCOMPARE(box->text(), QStringLiteral("it`s"));
    }
    // Text the program writes is its own.
    w.setText(QStringLiteral("txtReason"), QStringLiteral("O'Neil"));
    QCOMPARE(w.text(QStringLiteral("txtReason")), QStringLiteral("O'Neil"));
}

// The paid-assessment window: a search fills the listing and one without rows leaves it; Process
// hands the current row's receipt to the assessment window (every item of the receipt, in listing
// order, with the paid mark and the patient's name), again on a second Process; Close logs its exit
// twice.
void TestCash::paidAssessmentHandsOverTheReceipt()
{
    c().execute(QStringLiteral("DELETE FROM BILLING.tbCashAssessment"));
    assess(QStringLiteral("OR-1"), QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"), 1, 350);
    // Written between the lines of OR-1, so the items of that receipt have to be gathered by its
    // number and not by the order of writing.
    assess(QStringLiteral("OR-2"), QStringLiteral("XR"), QStringLiteral("XR-SKULL-AP"), 1, 400);
    assess(QStringLiteral("OR-1"), QStringLiteral("XR"), QStringLiteral("XR-HAND"), 1, 300);
    assess(QStringLiteral("OR-1"), QStringLiteral("XR"), QStringLiteral("XR-FOOT"), 1, 300);
    assess(QStringLiteral("OR-1"), QStringLiteral("XR"), QStringLiteral("XR-KNEE"), 1, 300);
    assess(QStringLiteral("OR-9"), QStringLiteral("US"), QStringLiteral("US-ABD"), 1, 900);
    // assess() leaves RecordStatus alone, so the rows are marked as paid here in one go.
    c().execute(QStringLiteral("UPDATE BILLING.tbCashAssessment SET RecordStatus = '1'"));
    QList<QVariantMap> handedOver;
    // Replaces the hook from init() and keeps one entry for each assessment window opened, so a
    // second hand-over shows as a second entry.
    m_fx.answerOther = [&handedOver](QDialog &d) {
        if (auto *a = qobject_cast<frmAssess *>(&d))
            handedOver << QVariantMap { { QStringLiteral("ItemID"), a->itemId() },
                { QStringLiteral("Paid"), a->paid() }, { QStringLiteral("OrNumber"), a->orNumber() },
                { QStringLiteral("LastName"), a->lastName() } };
        return int(QDialog::Rejected);
    };
    QString orNumber;
    m_fx.open<frmCashCommunication>(QStringLiteral("frmCashCommunication"), [&](frmCashCommunication &w) {
        w.searchBox()->setText(QStringLiteral("DELA"));
        QTest::keyClick(w.searchBox(), Qt::Key_Return);
        QCOMPARE(w.grid()->model()->rowCount(), 5); // the department's lines only
        w.SearchPaid(QStringLiteral("NOBODY"));
        QCOMPARE(w.grid()->model()->rowCount(), 5);
        int row = 0;
        // Column 2 holds the receipt number. The loop has no limit of its own and relies on an
        // OR-1 row being listed.
        while (w.grid()->model()->index(row, 2).data().toString() != QLatin1String("OR-1"))
            ++row;
        // Picks the second row of the receipt. This needs the listing to keep OR-1's rows
        // together, and it shows that Process also takes the item above the current row:
        // XR-CHEST-PA is still first in the expected text.
        w.grid()->setCurrentIndex(w.grid()->model()->index(row + 1, 0));
        w.cmdProcess_Click();
        w.cmdProcess_Click();
        orNumber = w.property("OrNumber").toString();
        w.cmdClose_Click();
    });
    // Each item has a bar in front of it, the first one too. LastName carries the whole name as it
    // is stored, not just the surname.
    const QVariantMap expected { { QStringLiteral("ItemID"),
                                     QStringLiteral("|XR-CHEST-PA|XR-HAND|XR-FOOT|XR-KNEE") },
        { QStringLiteral("Paid"), true }, { QStringLiteral("OrNumber"), QStringLiteral("OR-1") },
        { QStringLiteral("LastName"), QStringLiteral("DELA CRUZ, JUAN") } };
    QCOMPARE(handedOver, (QList<QVariantMap> { expected, expected }));
    QCOMPARE(orNumber, QStringLiteral("OR-1"));
    const QString remarks = m_fx.logRemarks();
    QVERIFY2(remarks.contains(QStringLiteral("Open Cash Communication Form;")), qPrintable(remarks));
    QCOMPARE(remarks.count(QStringLiteral("Click Process; ")), 2);
    QCOMPARE(remarks.count(QStringLiteral("Exit Cash Communication Form;")), 2);
}

// With administrator log-ins required and refused, nothing is handed over; the receipt is kept.
void TestCash::paidAssessmentNeedsTheAdministrator()
{
    c().execute(QStringLiteral("DELETE FROM BILLING.tbCashAssessment"));
    assess(QStringLiteral("OR-1"), QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"), 1, 350);
    c().execute(QStringLiteral("UPDATE BILLING.tbCashAssessment SET RecordStatus = '1'"));
    // A global setting that outlives the window, so the test has to put it back itself.
    G().gLoginIDRequired = true;
    QString orNumber;
    m_fx.open<frmCashCommunication>(QStringLiteral("frmCashCommunication"), [&](frmCashCommunication &w) {
        w.SearchPaid(QStringLiteral("DELA"));
        w.grid()->setCurrentIndex(w.grid()->model()->index(0, 0));
        w.cmdProcess_Click();
        orNumber = w.property("OrNumber").toString();
    });
    // Reset before the checks, because a failed QVERIFY returns at once and would leave the
    // setting on for whatever runs next.
    G().gLoginIDRequired = false;
    // The hook from init() is in place in this test, so an assessment window would have left its
    // name in m_shown.
    QVERIFY(!m_shown.contains(QStringLiteral("frmAssess")));
    QVERIFY(!m_fx.logRemarks().contains(QStringLiteral("Click Process; ")));
    QCOMPARE(orNumber, QStringLiteral("OR-1"));
}

// The windows need a full QApplication, which this macro creates. The moc output is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestCash)
#include "tst_cash.moc"
