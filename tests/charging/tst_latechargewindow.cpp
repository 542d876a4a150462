// The billed-patient search and the late-charge window, headless on the demo database: the
// search's list and gate, an exam priced by the rate class and saved as an in-patient or
// out-patient charge with its receivable row, the save's refusals, an O.R. number's save, a
// failure part-way leaving nothing, the header's account checks, the mark-ups of the day and of
// the boxes, the file number, and Save/Print's forms.
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "../reports/PdfRecorder.h"
#include "../reports/ReportFixture.h"
#include "ChargeGridWidget.h"
#include "ChargeSave.h"
#include "ChargingWindowFixture.h"
#include "ChargingWindows.h"
#include "FileNumberFrame.h"
#include "LateChargeGate.h"
#include "LateChargeSave.h"
#include "Pickers.h"
#include "ProcRegistry.h"
#include "RadError.h"
#include "ReportState.h"
#include "Vb.h"
#include "frmReceivableEntry.h"
#include "frmReceivableSearch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

namespace C = OutPatientColumn;

class TestLateChargeWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void searchListsAndGates();
    void searchListsEveryBilledPatientInBatches();
    void enterAndSave_data();
    void enterAndSave();
    void feeAndSupplyLinesWritten();
    void typedAmountIsTheAmountWritten_data();
    void typedAmountIsTheAmountWritten();
    void typingReplacesTheCellsText();
    void doubleClickedAmountIsTypedWhole_data();
    void doubleClickedAmountIsTypedWhole();
    void zeroAmountIsThePriceTimesTheQuantity_data();
    void zeroAmountIsThePriceTimesTheQuantity();
    void refusalsNameTheLinesKind_data();
    void refusalsNameTheLinesKind();
    void saveRefusals_data();
    void saveRefusals();
    void creditRefused_data();
    void creditRefused();
    void quantityIsACountTheSaveCanHold_data();
    void quantityIsACountTheSaveCanHold();
    void alreadyChargedSaysTheShownDate();
    void amountTypedWithoutEnterCommittedBySave_data();
    void amountTypedWithoutEnterCommittedBySave();
    void orNumberSave();
    void failurePartWayLeavesNothing();
    void headerChecks();
    void closeAsksEveryTime();
    void markupsOfTheDayAndBoxes();
    void emptySettingsPriceWithoutError();
    void fileNumberCounter();
    void savePrintForms();
    void feeAloneSlipNamesThePatient();

private:
    const SqlConnection &c() const { return m_fx.db->connection(); }
    qint64 count(const QString &sql) const { return c().scalar(sql).toLongLong(); }
    QString slipCounter() const
    {
        return c().scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString();
    }
    // The window opened for a listed patient as the search hands it over.
    int open(const QString &idNum, const std::function<void(frmReceivableEntry &)> &drive);
    static void enterExam(frmReceivableEntry &w, int row, const QString &department, const QString &code)
    {
        ChargingWindowFixture::enterExam(w, row, department, code);
    }
    // The fixed-rate chest exam on line 1, and Enter walking it on to its Amount's editor.
    static void enterAmountOfChestExam(frmReceivableEntry &w)
    {
        ChargeGridEditor &e = w.entry().editor();
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        for (int i = 0; i < 3 && !(e.row() == 1 && e.col() == C::Amount); ++i)
            e.editorKeyPress(13);
        w.grid()->sync();
    }
    // The chest exam at a fixed rate of classification B: Enter walks on to its Quantity, where
    // the quantity is typed, then to its Amount.
    void makeChestFixedRateTyped() const
    {
        c().execute(
            QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET FixRate = 'Y', Classification = 'B' "
                           "WHERE ItemID = 'XR-CHEST-PA'"));
        c().execute(
            QStringLiteral("UPDATE BUILD_FILE.tbCoXRayExam SET FixRate = 'Y', Classification = 'B' WHERE "
                           "XRayExamID = 'XR-CHEST-PA'"));
    }
    // A supply of the central supply room on `row`: its department typed and entered, then its
    // number; the editor stands on its Price.
    static void enterSupply(frmReceivableEntry &w, int row, const QString &code)
    {
        ChargeGridEditor &e = w.entry().editor();
        ChargeGridModel &m = w.entry().model();
        while (m.lineCount() < row)
            m.appendLine();
        e.leaveCell();
        e.setCurrent(row, C::Department);
        e.enterCell();
        e.editorChanged(QStringLiteral("CS"));
        e.editorKeyPress(13);
        QCOMPARE(e.col(), int(C::Code));
        e.editorChanged(code);
        e.editorKeyPress(13);
        w.grid()->sync();
    }
    // A doctor's fee of D0100 on `row`; the editor stands on its Price.
    static void enterFee(frmReceivableEntry &w, int row)
    {
        enterExam(w, row, QStringLiteral("MD"), QStringLiteral("D0100"));
    }
    // Types `text` over the whole of the editor's text and presses Enter, as the clerk does.
    static void typeAndEnter(frmReceivableEntry &w, const QString &text)
    {
        w.grid()->sync();
        auto *entry = w.findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        entry->setFocus();
        entry->selectAll();
        if (!text.isEmpty())
            QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
    }
    static void press(frmReceivableEntry &w, const char *button)
    {
        w.findChild<QPushButton *>(QLatin1String(button))->click();
    }
    QString rate(const QString &column) const
    {
        return QString::number(
            c().scalar(
                   QStringLiteral("SELECT %1 FROM BUILD_FILE.tbCoXRayExam WHERE XRayExamID = 'XR-CHEST-PA'")
                       .arg(column))
                .toDouble(),
            'f', 2);
    }

    ChargingWindowFixture m_fx;
};

void TestLateChargeWindow::initTestCase()
{
    registerChargingWindows();
    ChargingWindowFixture::registerFakes();
}

void TestLateChargeWindow::init()
{
    QVERIFY(m_fx.start());
}

void TestLateChargeWindow::cleanup()
{
    m_fx.stop();
    HospitalDb::registerProcedures();
    ReportPrinter::setSink({});
    resetReportState();
    Globals &g = G();
    g.gAutoPrintForms = g.gOPDRequestForm = g.gImagingReason = g.gFileNumbersEnabled = false;
    g.gSelectedRequestNums.clear();
}

int TestLateChargeWindow::open(const QString &idNum, const std::function<void(frmReceivableEntry &)> &drive)
{
    const Rows rows = c().callProc(QStringLiteral("RADIOLOGY..spGlobal_BilledPatients"), { idNum });
    QStringList cells;
    for (int col = 0; col < rows.columns().size(); ++col)
        cells << rows.text(0, col);
    return m_fx.open<frmReceivableEntry>(QStringLiteral("frmReceivableEntry"), drive,
        { { QStringLiteral("Header"), LateChargeGate::handOver(c(), cells) } });
}

// Billed patients listed by the start of the name; a refused account says why and opens nothing;
// an account that takes late charges opens the window with the patient's boxes; afterwards the
// list stands as it was.
void TestLateChargeWindow::searchListsAndGates()
{
    QStringList opened;
    m_fx.answerOther = [&](QDialog &d) {
        auto *w = qobject_cast<frmReceivableEntry *>(&d);
        if (!w)
            return int(QDialog::Rejected);
        opened << w->text(QStringLiteral("txtOPDNo")) + QLatin1Char(' ') + w->text(QStringLiteral("txtSname"))
                + QLatin1Char(' ') + w->text(QStringLiteral("txtTown"));
        return int(QDialog::Rejected);
    };
    m_fx.open<frmReceivableSearch>(QStringLiteral("frmReceivableSearch"), [&](frmReceivableSearch &s) {
        auto *search = s.findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        QTest::keyClicks(search, QStringLiteral("la"));
        QCOMPARE(search->text(), QStringLiteral("LA"));
        QTest::keyClick(search, Qt::Key_Return);
        QTableWidget *list = s.list();
        QStringList names;
        for (int r = 0; r < list->rowCount(); ++r)
            names << list->item(r, 2)->text() + QLatin1Char(' ') + list->item(r, 3)->text();
        QCOMPARE(names, QStringList({ "240112 LACSON", "240111 LAUREL", "O24-0111B LAZARO" }));
        QVERIFY(s.findChild<QPushButton *>(QStringLiteral("cmdSelect"))->isEnabled());
        s.OpenReceivableEntry(1);
        QCOMPARE(m_fx.db->messageTexts(), QStringList { LateChargeGate::closedText() });
        QVERIFY(opened.isEmpty());
        s.OpenReceivableEntry(2);
        s.OpenReceivableEntry(3);
        QCOMPARE(list->rowCount(), 3);
        QCOMPARE(list->item(1, 3)->text(), QStringLiteral("LAUREL"));
        // A quote is searched for as typed, never part of the statement.
        search->setText(QStringLiteral("D'ANGELO"));
        s.LoadList();
        QVERIFY(!s.findChild<QPushButton *>(QStringLiteral("cmdSelect"))->isEnabled());
    });
    QCOMPARE(opened,
        QStringList({ "240111 LAUREL Makati, Metro Manila", "O24-0111B LAZARO Makati, Metro Manila" }));
}

// A name of more billed visits than a batch: the first batch at once, the rest as the list is
// scrolled, in the list's order, and the list's 500 at most.
void TestLateChargeWindow::searchListsEveryBilledPatientInBatches()
{
    c().execute(QStringLiteral("INSERT INTO PATIENT_DATA.tbMaster (HospNum, LastName, FirstName) VALUES "
                               "('BT1', 'BATCHTEST', 'ANA')"));
    for (int i = 0; i < 530; ++i)
        c().execute(
            QStringLiteral("INSERT INTO PATIENT_DATA.tbOutPatient (IDNum, HospNum, BillingDate) VALUES "
                           "(?, 'BT1', '2024-03-08')"),
            { QStringLiteral("BT-%1").arg(i, 3, 10, QLatin1Char('0')) });
    m_fx.open<frmReceivableSearch>(QStringLiteral("frmReceivableSearch"), [&](frmReceivableSearch &s) {
        s.findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(QStringLiteral("batchtest"));
        s.LoadList();
        QTableWidget *list = s.list();
        QCOMPARE(list->rowCount(), PickList::BatchRows);
        PickList::readRemainingBatches(list);
        QCOMPARE(list->rowCount(), 500);
        for (int r = 0; r < list->rowCount(); ++r)
            QCOMPARE(list->item(r, 2)->text(), QStringLiteral("BT-%1").arg(r, 3, 10, QLatin1Char('0')));
    });
}

void TestLateChargeWindow::enterAndSave_data()
{
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("patientType");
    QTest::addColumn<QString>("chargeType");
    QTest::newRow("admission in a class B room: in-patient charge") << "240111"
                                                                    << "RateB"
                                                                    << "I"
                                                                    << " CHARGE RATE";
    QTest::newRow("out-patient registration: rate A, out-patient charge") << "O24-0111B"
                                                                          << "RateA"
                                                                          << "O"
                                                                          << " CASH RATE";
}

// An exam priced by the patient's rate class and saved: one slip, the charge of the patient's
// kind, the receivable row, the audit row and the log; the window closes after its message.
void TestLateChargeWindow::enterAndSave()
{
    QFETCH(QString, idNum);
    QFETCH(QString, rate);
    QFETCH(QString, patientType);
    QFETCH(QString, chargeType);
    const QString price = this->rate(rate);
    const QString counter = slipCounter();
    const int result = open(idNum, [&](frmReceivableEntry &w) {
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblChargeType"))->text(), chargeType);
        if (patientType == QLatin1String("O"))
            w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        QCOMPARE(w.entry().model().cell(1, C::Price), price);
        QCOMPARE(w.entry().model().cell(1, C::Quantity), QStringLiteral("1"));
        QCOMPARE(w.text(QStringLiteral("txtTotal")), price);
        press(w, "cmdSave");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(slipCounter().toInt(), counter.toInt() + 1);
    const Rows charges = c().query(
        QStringLiteral(
            "SELECT PatientType, ItemID, Amount, RefNum FROM BILLING.tbBillCharges WHERE IdNum = ?"),
        { idNum });
    QCOMPARE(charges.count(), 1);
    // The message names the slip the charges were written under.
    QCOMPARE(m_fx.db->messageTexts(),
        QStringList { QStringLiteral("Requests have been saved under charge slip number %1.")
                          .arg(charges.text(0, u"RefNum")) });
    QCOMPARE(charges.text(0, u"PatientType"), patientType);
    QCOMPARE(charges.value(0, u"Amount").toDouble(), price.toDouble());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = '%1' AND "
                                  "RevenueID = 'XR'")
                       .arg(idNum)),
        1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbParsReceivableOtherInfo WHERE IDNum = '%1'")
                       .arg(idNum)),
        1);
    const QString hospNum
        = c().scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbMaster m WHERE EXISTS "
                                    "(SELECT 1 FROM BILLING.tbBillCharges b WHERE b.IdNum = ? "
                                    "AND b.HospNum = m.HospNum)"),
                 { idNum })
              .toString();
    QCOMPARE(WindowFixture::auditRows(
                 *m_fx.db, QStringLiteral("SAVE OPD REQUEST; HOSPNUM:%1; IDNUM:%2").arg(hospNum, idNum)),
        1);
    const QString log = m_fx.logRemarks();
    QVERIFY(log.contains(QLatin1String("Open Out-Patient Request Entry Form; Click Save; ")));
    QCOMPARE(log.count(QLatin1String("Exit Receivable Request Entry Form; ")), 1);
}

// Doctors' fees of the fee departments and a supply are written, not dropped: the fee as a doctor
// charge of the patient's kind, the supply issued from its location with its request row.
void TestLateChargeWindow::feeAndSupplyLinesWritten()
{
    const int result = open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        ChargeGridModel &m = w.entry().model();
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        for (int row : { 2, 3 }) {
            const QString fee = row == 2 ? QStringLiteral("RD") : QStringLiteral("MD");
            enterExam(w, row, fee, QStringLiteral("D0100"));
            QVERIFY(m.cell(row, C::Exam).startsWith(QLatin1String("PROF. FEE: DR. ")));
            ChargeGridEditor &e = w.entry().editor();
            QCOMPARE(e.col(), int(C::Price));
            // A fee is money to the cent as well, refused in words that call it a fee.
            m_fx.db->recordMessages();
            const QString amount = m.cell(row, C::Amount);
            for (const char *typed : { "400.005", "0.005" }) {
                const qsizetype told = m_fx.db->messageTexts().size();
                e.editorChanged(QLatin1String(typed));
                e.editorKeyPress(13);
                QCOMPARE(m_fx.db->messageTexts().mid(told),
                    QStringList {
                        QStringLiteral("The price of the doctor's fee '%1' must be given to the cent: "
                                       "\"%2\" has more than two decimals.")
                            .arg(m.cell(row, C::Exam).trimmed(), QLatin1String(typed)) });
                QCOMPARE(e.col(), int(C::Price));
                QCOMPARE(m.cell(row, C::Amount), amount);
            }
            e.editorChanged(QStringLiteral("400"));
            e.editorKeyPress(13);
            QCOMPARE(m.cell(row, C::Amount), QStringLiteral("400.00"));
        }
        // A supply of the central supply room, found by its number.
        m.appendLine();
        for (const auto &[col, text] :
            { std::pair { C::Department, "CS" }, std::pair { C::Exam, "CENTRAL SUPPLY" },
                std::pair { C::LocationID, "CSR" }, std::pair { C::InventoryCode, "CSR-INV" } })
            m.setCell(4, col, QLatin1String(text));
        enterExam(w, 4, QStringLiteral("CS"), QStringLiteral("10001"));
        QCOMPARE(m.cell(4, C::Exam), QStringLiteral("SYRINGE 10CC"));
        ChargeGridEditor &e = w.entry().editor();
        QCOMPARE(e.col(), int(C::Price));
        const qsizetype told = m_fx.db->messageTexts().size();
        e.editorChanged(QStringLiteral("18.505"));
        e.editorKeyPress(13);
        QCOMPARE(m_fx.db->messageTexts().mid(told),
            QStringList { QStringLiteral("The price of the supply 'SYRINGE 10CC' must be given to the cent: "
                                         "\"18.505\" has more than two decimals.") });
        QCOMPARE(e.col(), int(C::Price));
        w.entry().editor().editorKeyPress(13);
        QCOMPARE(m.cell(4, C::Amount), QStringLiteral("18.50"));
        press(w, "cmdSave");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // The supply's request row is named as the inventory names it, as the exam's row is.
    const Rows supply = c().query(QStringLiteral("SELECT Description FROM RADIOLOGY.tbRadiologyRequests "
                                                 "WHERE IdNum = 'O24-0111B' AND ItemID = '10001'"));
    QCOMPARE(supply.count(), 1);
    QCOMPARE(supply.text(0, 0), QStringLiteral("SYRINGE 10CC"));
    const Rows fees
        = c().query(QStringLiteral("SELECT PatientType, RevenueID, Amount FROM BILLING.tbBillCharges "
                                   "WHERE IdNum = 'O24-0111B' AND ChargeKind = 'D' ORDER BY RevenueID"));
    QCOMPARE(fees.count(), 2);
    QCOMPARE(fees.text(0, u"RevenueID"), QStringLiteral("MD"));
    QCOMPARE(fees.text(1, u"RevenueID"), QStringLiteral("RD"));
    QCOMPARE(fees.text(0, u"PatientType"), QStringLiteral("O"));
    QCOMPARE(fees.value(1, u"Amount").toDouble(), 400.0);
}

void TestLateChargeWindow::typedAmountIsTheAmountWritten_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("price"); // shown per unit
    QTest::addColumn<double>("amount");
    QTest::newRow("one") << "1"
                         << "75"
                         << "75.00" << 75.0;
    QTest::newRow("a quantity that does not divide it") << "3"
                                                        << "100"
                                                        << "33.33" << 100.0;
}

// On a fixed-rate line the clerk types the amount: another line entered after it (which prices
// every line again) and the save keep it, whatever the quantity, and the total shown is the sum
// written.
void TestLateChargeWindow::typedAmountIsTheAmountWritten()
{
    QFETCH(QString, quantity);
    QFETCH(QString, typed);
    QFETCH(QString, price);
    QFETCH(double, amount);
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET FixRate = 'Y' WHERE ItemID = 'XR-CHEST-PA'"));
    c().execute(
        QStringLiteral("UPDATE BUILD_FILE.tbCoXRayExam SET FixRate = 'Y' WHERE XRayExamID = 'XR-CHEST-PA'"));
    QString total;
    QStringList shown;
    const int result = open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        ChargeGridModel &m = w.entry().model();
        ChargeGridEditor &e = w.entry().editor();
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        QCOMPARE(m.cell(1, C::CanEdit), QStringLiteral("Y"));
        QCOMPARE(m.cell(1, C::Amount), QStringLiteral("350.00"));
        // Enter walks the fixed-rate line on to its Amount (the quantity of this classification
        // is taken as it opens); the quantity is the clerk's.
        for (int i = 0; i < 3 && !(e.row() == 1 && e.col() == C::Amount); ++i)
            e.editorKeyPress(13);
        QCOMPARE(e.col(), int(C::Amount));
        m.setCell(1, C::Quantity, quantity);
        e.editorChanged(typed);
        e.editorKeyPress(13);
        enterExam(w, 2, QStringLiteral("XR"), QStringLiteral("XR-SKULL-AP"));
        shown = QStringList { m.cell(1, C::Price), m.cell(1, C::Amount) };
        total = w.text(QStringLiteral("txtTotal"));
        press(w, "cmdSave");
    });
    QCOMPARE(shown, (QStringList { price, Vb::FormatMoney(amount) }));
    QCOMPARE(result, int(QDialog::Accepted));
    const Rows charges
        = c().query(QStringLiteral("SELECT ItemID, Quantity, Amount FROM BILLING.tbBillCharges "
                                   "WHERE IdNum = 'O24-0111B' ORDER BY ChargeID"));
    QCOMPARE(charges.count(), 2);
    QCOMPARE(charges.text(0, u"ItemID"), QStringLiteral("XR-CHEST-PA"));
    QCOMPARE(charges.value(0, u"Quantity").toDouble(), quantity.toDouble());
    QCOMPARE(charges.value(0, u"Amount").toDouble(), amount);
    QCOMPARE(
        charges.value(0, u"Amount").toDouble() + charges.value(1, u"Amount").toDouble(), total.toDouble());
}

// Typing into the grid's editor replaces what the cell shows: the department filled in for a new
// line, and a code the look-up refused.
void TestLateChargeWindow::typingReplacesTheCellsText()
{
    QStringList departments;
    open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        ChargeGridEditor &e = w.entry().editor();
        auto *entry = w.findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        e.leaveCell();
        e.setCurrent(1, C::Department);
        e.enterCell();
        w.grid()->sync();
        QCOMPARE(entry->text(), QStringLiteral("XR"));
        m_fx.db->recordMessages();
        QTest::keyClicks(entry, QStringLiteral("ZZ"));
        QTest::keyClick(entry, Qt::Key_Return);
        departments << w.entry().model().cell(1, C::Department);
        QTest::keyClicks(entry, QStringLiteral("XR"));
        QTest::keyClick(entry, Qt::Key_Return);
        departments << w.entry().model().cell(1, C::Department);
        QCOMPARE(e.col(), int(C::Code));
        w.setResult(QDialog::Rejected);
    });
    QCOMPARE(departments.last(), QStringLiteral("XR"));
    QCOMPARE(m_fx.db->messageTexts().size(), 1);
}

void TestLateChargeWindow::doubleClickedAmountIsTypedWhole_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: taken
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("written");
    QTest::newRow("a number") << "75"
                              << ""
                              << "75.00" << 75.0;
    QTest::newRow("letters among the digits")
        << "4x50"
        << "The amount of the exam 'CHEST PA': \"4x50\" is not a number. Please enter a number."
        << "350.00" << 350.0;
    // Commas between groups of three digits are read as the Price cells read them.
    QTest::newRow("a thousands comma") << "1,000.00"
                                       << ""
                                       << "1000.00" << 1000.0;
    QTest::newRow("two thousands commas") << "1,234,567.5"
                                          << ""
                                          << "1234567.50" << 1234567.5;
    QTest::newRow("a decimal comma")
        << "1.000,50"
        << "The amount of the exam 'CHEST PA': \"1.000,50\" is not a number. Please enter a number."
        << "350.00" << 350.0;
    QTest::newRow("a comma within a group")
        << "10,00"
        << "The amount of the exam 'CHEST PA': \"10,00\" is not a number. Please enter a number."
        << "350.00" << 350.0;
    // Money is typed to the cent: a digit beyond it is refused, never rounded away.
    QTest::newRow("more decimals than cents") << "0.005"
                                              << "The amount of the exam 'CHEST PA' must be given to the "
                                                 "cent: \"0.005\" has more than two decimals."
                                              << "350.00" << 350.0;
    // A refusal quotes the amount as it was typed, thousands commas and all.
    QTest::newRow("a thousands comma, more decimals than cents")
        << "1,000.005"
        << "The amount of the exam 'CHEST PA' must be given to the cent: \"1,000.005\" has more than two "
           "decimals."
        << "350.00" << 350.0;
    QTest::newRow("zeros beyond the cents") << "1.500"
                                            << ""
                                            << "1.50" << 1.5;
    // An amount near the largest a stored amount keeps once read (read as ...999.875), and the
    // least beyond what it keeps.
    QTest::newRow("near the largest amount") << "999999999999999.88"
                                             << ""
                                             << "999999999999999.88" << 999999999999999.875;
    QTest::newRow("rounding to one digit too many")
        << "999999999999999.9999"
        << "The amount of the exam 'CHEST PA': \"999999999999999.9999\" would be stored as 1000000000000000, "
           "which "
           "is too large. Please enter a "
           "number with at most 15 digits before the decimal point."
        << "350.00" << 350.0;
}

// A double-click on a fixed-rate line's amount in its editor takes the whole amount, so that what
// is typed replaces it; a typed text that is no amount is refused in words and the line
// keeps its amount, which the save writes.
void TestLateChargeWindow::doubleClickedAmountIsTypedWhole()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QFETCH(double, written);
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET FixRate = 'Y' WHERE ItemID = 'XR-CHEST-PA'"));
    c().execute(
        QStringLiteral("UPDATE BUILD_FILE.tbCoXRayExam SET FixRate = 'Y' WHERE XRayExamID = 'XR-CHEST-PA'"));
    QStringList messages;
    const int result = open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        ChargeGridEditor &e = w.entry().editor();
        enterAmountOfChestExam(w);
        QCOMPARE(e.col(), int(C::Amount));
        auto *entry = w.findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->text(), QStringLiteral("350.00"));
        // The double-click lands on the "00" after the point.
        QTest::mouseDClick(entry, Qt::LeftButton, {},
            QPoint(4 + entry->fontMetrics().horizontalAdvance(QStringLiteral("350.0")), entry->height() / 2));
        QCOMPARE(entry->selectedText(), QStringLiteral("350.00"));
        m_fx.db->recordMessages();
        QTest::keyClicks(entry, typed);
        QTest::keyClick(entry, Qt::Key_Return);
        messages = m_fx.db->messageTexts();
        QCOMPARE(w.entry().model().cell(1, C::Amount), shown);
        if (!message.isEmpty()) {
            QCOMPARE(e.col(), int(C::Amount));
            QCOMPARE(entry->text(), shown);
        }
        press(w, "cmdSave");
    });
    QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(c().scalar(QStringLiteral("SELECT Amount FROM BILLING.tbBillCharges WHERE IdNum = 'O24-0111B'"))
                 .toDouble(),
        written);
}

void TestLateChargeWindow::zeroAmountIsThePriceTimesTheQuantity_data()
{
    QTest::addColumn<QString>("line"); // supply or fee
    QTest::addColumn<QString>("price"); // typed on Price; empty: the supply's price kept
    QTest::addColumn<QString>("typed"); // typed on Amount; empty: Enter on what the program wrote
    QTest::addColumn<QString>("shown"); // the amount after Enter
    // Two syringes of 18.50.
    for (const char *zero : { "0", "0.00", "0.000", "-0", "0.", ".0", "0,000.00" })
        QTest::addRow("a supply, %s typed", zero) << "supply"
                                                  << "" << zero << "37.00";
    QTest::newRow("a supply, an amount typed") << "supply"
                                               << ""
                                               << "40"
                                               << "40.00";
    // The program's own zero: a supply priced 0 in the catalogue, a fee typed 0.
    QTest::newRow("a supply priced 0, Enter on its 0.00") << "supply"
                                                          << "0"
                                                          << ""
                                                          << "0.00";
    QTest::newRow("a fee typed 0, Enter on its 0.00") << "fee"
                                                      << "0"
                                                      << ""
                                                      << "0.00";
    QTest::newRow("a fee, 0.00 typed") << "fee"
                                       << "350"
                                       << "0.00"
                                       << "700.00";
}

// Any zero on Amount, typed or as the program wrote it, is the line's price times its quantity:
// Enter takes it without a word, the cell shows the amount it became and the cursor moves on; the
// save writes that amount.
void TestLateChargeWindow::zeroAmountIsThePriceTimesTheQuantity()
{
    QFETCH(QString, line);
    QFETCH(QString, price);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    if (line == QLatin1String("supply") && price == QLatin1String("0"))
        c().execute(
            QStringLiteral("UPDATE INVENTORY.tbInvMaster SET SellingPrice = 0 WHERE ItemID = '10001'"));
    QString amount;
    QStringList messages;
    int movedTo = -1;
    int result = -2;
    open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        ChargeGridEditor &e = w.entry().editor();
        if (line == QLatin1String("supply"))
            enterSupply(w, 1, QStringLiteral("10001"));
        else
            enterFee(w, 1);
        QCOMPARE(e.col(), int(C::Price));
        m_fx.db->recordMessages();
        typeAndEnter(w, line == QLatin1String("fee") || price.isEmpty() ? price : QString());
        QCOMPARE(e.col(), int(C::Quantity));
        typeAndEnter(w, price == QLatin1String("0") ? QString() : QStringLiteral("2"));
        QCOMPARE(e.col(), int(C::Amount));
        typeAndEnter(w, typed);
        amount = w.entry().model().cell(1, C::Amount);
        movedTo = e.row() * 100 + e.col();
        messages = m_fx.db->messageTexts();
        if (amount != QLatin1String("0.00"))
            press(w, "cmdSave");
        result = w.result();
        w.setResult(QDialog::Rejected);
    });
    QCOMPARE(messages, QStringList());
    QCOMPARE(amount, shown);
    QCOMPARE(movedTo, 2 * 100 + int(C::Department));
    if (shown == QLatin1String("0.00"))
        return;
    QCOMPARE(result, int(QDialog::Accepted));
    const QString written = line == QLatin1String("supply")
        ? QStringLiteral("SELECT Amount FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = 'O24-0111B'")
        : QStringLiteral("SELECT Amount FROM BILLING.tbBillCharges WHERE IdNum = 'O24-0111B'");
    QCOMPARE(c().scalar(written).toDouble(), shown.toDouble());
}

void TestLateChargeWindow::refusalsNameTheLinesKind_data()
{
    QTest::addColumn<QString>("line"); // exam, supply or fee
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // at Enter, and by the save of a line holding it
    const QString fee = QStringLiteral("the doctor's fee 'PROF. FEE: DR. FERNANDEZ, ANTONIO'");
    const QString credit
        = QStringLiteral("The amount of %1 cannot be below zero. A credit is given through a "
                         "credit memo.");
    QTest::newRow("below zero, the exam")
        << "exam" << int(C::Amount) << "-5" << credit.arg(QStringLiteral("the exam 'CHEST PA'"));
    QTest::newRow("below zero, the supply")
        << "supply" << int(C::Amount) << "-5" << credit.arg(QStringLiteral("the supply 'SYRINGE 10CC'"));
    QTest::newRow("below zero, the doctor's fee") << "fee" << int(C::Amount) << "-5" << credit.arg(fee);
    QTest::newRow("a quantity of no count, the supply")
        << "supply" << int(C::Quantity) << "2.5"
        << "The quantity of the supply 'SYRINGE 10CC' must be a whole number from 0 to 32767.";
    QTest::newRow("a quantity of no count, the doctor's fee")
        << "fee" << int(C::Quantity) << "2.5"
        << QStringLiteral("The quantity of %1 must be a whole number from 0 to 32767.").arg(fee);
    QTest::newRow("no number, the supply")
        << "supply" << int(C::Amount) << "10,00"
        << "The amount of the supply 'SYRINGE 10CC': \"10,00\" is not a number. Please enter a number.";
    QTest::newRow("no number, the doctor's fee")
        << "fee" << int(C::Amount) << "1.000,50"
        << QStringLiteral("The amount of %1: \"1.000,50\" is not a number. Please enter a number.").arg(fee);
    QTest::newRow("more decimals than cents, the supply, as typed")
        << "supply" << int(C::Amount) << "1,000.005"
        << "The amount of the supply 'SYRINGE 10CC' must be given to the cent: \"1,000.005\" has more "
           "than two decimals.";
}

// Every rule of a Price, Quantity or Amount cell names the line by its own kind, at Enter (the
// cell keeps what it held) and by the save of a line that holds the text all the same (nothing
// written); a refusal quotes the text as typed.
void TestLateChargeWindow::refusalsNameTheLinesKind()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    makeChestFixedRateTyped();
    const QString counter = slipCounter();
    QString kept;
    bool stayed = false;
    open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        ChargeGridModel &m = w.entry().model();
        ChargeGridEditor &e = w.entry().editor();
        if (line == QLatin1String("exam"))
            enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        else if (line == QLatin1String("supply"))
            enterSupply(w, 1, QStringLiteral("10001"));
        else
            enterFee(w, 1);
        if (line == QLatin1String("fee"))
            typeAndEnter(w, QStringLiteral("350"));
        for (int i = 0; i < 4 && !(e.row() == 1 && e.col() == column); ++i)
            typeAndEnter(w, QString());
        QCOMPARE(e.col(), column);
        const QString before = m.cell(1, column);
        m_fx.db->recordMessages();
        typeAndEnter(w, typed);
        QCOMPARE(e.col(), column);
        kept = m.cell(1, column) == before ? QStringLiteral("kept") : m.cell(1, column);
        e.leaveCell();
        if (typed.contains(QLatin1Char(',')))
            return;
        m.setCell(1, column, typed);
        if (column == C::Amount)
            m.setCell(1, C::TypedAmount, typed);
        press(w, "cmdSave");
        stayed = w.result() == 0;
        w.setResult(QDialog::Rejected);
    });
    QCOMPARE(kept, QStringLiteral("kept"));
    if (typed.contains(QLatin1Char(','))) {
        QCOMPARE(m_fx.db->messageTexts(), QStringList { message });
        return;
    }
    QCOMPARE(m_fx.db->messageTexts(), (QStringList { message, message }));
    QVERIFY(stayed);
    QCOMPARE(slipCounter(), counter);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE IdNum = 'O24-0111B'")), 0);
}

void TestLateChargeWindow::saveRefusals_data()
{
    QTest::addColumn<QString>("lines"); // exam, zero, fee, or nothing
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QString>("orNo");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing entered") << ""
                                     << "0"
                                     << "" << LateChargeSave::noEntriesText();
    QTest::newRow("only a department: no exam") << "department"
                                                << "0"
                                                << "" << LateChargeSave::noEntriesText();
    QTest::newRow("a line of amount 0") << "zero"
                                        << "0"
                                        << "" << LateChargeSave::quantityText(QStringLiteral("CHEST PA"));
    QTest::newRow("no doctor") << "exam"
                               << ""
                               << "" << QStringLiteral("Pls verify the doctor code.");
    QTest::newRow("an O.R. number the cashier did not issue to the patient")
        << "exam"
        << "0"
        << "OR9999999" << LateChargeSave::orNumberText(QStringLiteral("OR9999999"));
    QTest::newRow("a fee under an O.R. number")
        << "fee"
        << "0"
        << "OR0012345" << LateChargeSave::orLineText(QStringLiteral("X"));
    QTest::newRow("a line of a department without location")
        << "other"
        << "0"
        << "" << ChargeSave::unsavedLineText(QStringLiteral("OTHER ITEM"));
}

// Each refusal: its message, nothing written, no slip number taken, the window still open.
void TestLateChargeWindow::saveRefusals()
{
    QFETCH(QString, lines);
    QFETCH(QString, doctor);
    QFETCH(QString, orNo);
    QFETCH(QString, message);
    const QString counter = slipCounter();
    bool stayed = false;
    open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        w.setText(QStringLiteral("txtDoctorID"), doctor);
        w.setText(QStringLiteral("txtORNo"), orNo);
        ChargeGridModel &m = w.entry().model();
        if (lines == QLatin1String("department")) {
            m.setCell(1, C::Department, QStringLiteral("XR"));
            m.setCell(1, C::Exam, QStringLiteral("X-RAY"));
        } else if (!lines.isEmpty()) {
            enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        }
        if (lines == QLatin1String("zero")) {
            m.setCell(1, C::Price, QStringLiteral("0"));
            m.setCell(1, C::Amount, QStringLiteral("0"));
        } else if (lines == QLatin1String("fee")) {
            m.appendLine();
            for (const auto &[col, text] :
                { std::pair { C::Department, "MD" }, std::pair { C::Code, "D0100" },
                    std::pair { C::Exam, "X" }, std::pair { C::Price, "100" }, std::pair { C::Quantity, "1" },
                    std::pair { C::Amount, "100" } })
                m.setCell(2, col, QLatin1String(text));
        } else if (lines == QLatin1String("other")) {
            m.appendLine();
            for (const auto &[col, text] : { std::pair { C::Department, "ZZ" }, std::pair { C::Code, "Z1" },
                     std::pair { C::Exam, "OTHER ITEM" }, std::pair { C::Price, "100" },
                     std::pair { C::Quantity, "1" }, std::pair { C::Amount, "100" } })
                m.setCell(2, col, QLatin1String(text));
        }
        press(w, "cmdSave");
        stayed = w.result() == 0;
    });
    QVERIFY(stayed);
    QCOMPARE(m_fx.db->messageTexts(), QStringList { message });
    QCOMPARE(slipCounter(), counter);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE IdNum = 'O24-0111B'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbParsReceivableOtherInfo")), 0);
}

void TestLateChargeWindow::creditRefused_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // as typed, and by the save of a line holding it
    QTest::addColumn<QString>("saved"); // the save's, where it differs
    const QString credit = QStringLiteral(
        "The amount of the exam 'CHEST PA' cannot be below zero. A credit is given through a credit memo.");
    QTest::newRow("an amount below zero") << int(C::Amount) << "-1" << credit << "";
    QTest::newRow("an amount just below zero") << int(C::Amount) << "-0.01" << credit << "";
    QTest::newRow("a quantity below zero")
        << int(C::Quantity) << "-1"
        << "The quantity of the exam 'CHEST PA' must be a whole number from 0 to 32767."
        << "";
}

void TestLateChargeWindow::creditRefused()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, saved);
    makeChestFixedRateTyped();
    const QString counter = slipCounter();
    QString kept;
    QString held;
    bool stayed = false;
    open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        ChargeGridModel &m = w.entry().model();
        ChargeGridEditor &e = w.entry().editor();
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        for (int i = 0; i < 4 && !(e.row() == 1 && e.col() == column); ++i)
            e.editorKeyPress(13);
        QCOMPARE(e.col(), column);
        const QString before = m.cell(1, column);
        m_fx.db->recordMessages();
        e.editorChanged(typed);
        e.editorKeyPress(13);
        QCOMPARE(e.col(), column);
        kept = m.cell(1, column) == before ? QStringLiteral("kept") : m.cell(1, column);
        m.setCell(1, column, typed);
        if (column == C::Amount)
            m.setCell(1, C::TypedAmount, typed);
        press(w, "cmdSave");
        held = m.cell(1, column);
        stayed = w.result() == 0;
    });
    QCOMPARE(kept, QStringLiteral("kept"));
    QCOMPARE(m_fx.db->messageTexts(), (QStringList { message, saved.isEmpty() ? message : saved }));
    QVERIFY2(stayed, qPrintable(held));
    QCOMPARE(slipCounter(), counter);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE IdNum = 'O24-0111B'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbParsReceivableOtherInfo")), 0);
}

void TestLateChargeWindow::quantityIsACountTheSaveCanHold_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("entered"); // Enter pressed in the cell, else Save without Enter
    QTest::addColumn<QString>("orNo");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("written"); // the quantity the cell and the charge hold
    const QString refused
        = QStringLiteral("The quantity of the exam 'CHEST PA' must be a whole number from 0 to 32767.");
    for (const char *typed : { "2.5", "100000002", "40000", "10^15" }) {
        QTest::addRow("%s, Enter", typed) << typed << true << "" << refused << "";
        QTest::addRow("%s, Save without Enter", typed) << typed << false << "" << refused << "";
    }
    for (const auto &[typed, count] : { std::pair { "3", "3" }, std::pair { "2.0", "2" } }) {
        QTest::addRow("%s, Enter", typed) << typed << true << ""
                                          << "" << count;
        QTest::addRow("%s, Save without Enter", typed) << typed << false << ""
                                                       << "" << count;
    }
    // A line of amount 0 is asked for its quantity, except under an O.R. number.
    QTest::newRow("0") << "0" << true << "" << LateChargeSave::quantityText(QStringLiteral("CHEST PA")) << "";
    QTest::newRow("0 under an O.R. number") << "0" << true << "OR0012345"
                                            << ""
                                            << "0";
}

// A quantity is a whole count the save can hold: any other is refused in words at Enter (the
// cell keeps what it held) and by a Save that commits it unentered, and nothing is written; a
// count is written as the count ("2.0" is 2).
void TestLateChargeWindow::quantityIsACountTheSaveCanHold()
{
    QFETCH(QString, typed);
    QFETCH(bool, entered);
    QFETCH(QString, orNo);
    QFETCH(QString, message);
    QFETCH(QString, written);
    makeChestFixedRateTyped();
    const QString counter = slipCounter();
    QString cell;
    double price = 0;
    int result = -2;
    int col = -1;
    open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        w.setText(QStringLiteral("txtORNo"), orNo);
        ChargeGridEditor &e = w.entry().editor();
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        for (int i = 0; i < 4 && !(e.row() == 1 && e.col() == C::Quantity); ++i)
            e.editorKeyPress(13);
        QCOMPARE(e.col(), int(C::Quantity));
        m_fx.db->recordMessages();
        e.editorChanged(typed);
        if (entered)
            e.editorKeyPress(13);
        price = w.entry().model().line(1).number(C::Price);
        w.setResult(-1);
        // Enter refused it: the cell holds what it held and the editor stays.
        if (!(entered && e.col() == C::Quantity))
            press(w, "cmdSave");
        cell = w.entry().model().cell(1, C::Quantity);
        result = w.result();
        col = e.col();
    });
    const Rows charges = c().query(
        QStringLiteral("SELECT Quantity, Amount FROM BILLING.tbBillCharges WHERE IdNum = 'O24-0111B'"));
    if (message.isEmpty()) {
        QCOMPARE(m_fx.db->messageTexts().size(), 1);
        QVERIFY(m_fx.db->messageTexts().at(0).startsWith(QLatin1String("Requests have been saved under")));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(cell, written);
        QCOMPARE(charges.count(), 1);
        QCOMPARE(charges.value(0, u"Quantity").toDouble(), written.toDouble());
        QCOMPARE(charges.value(0, u"Amount").toDouble(), written.toDouble() * price);
        return;
    }
    QCOMPARE(m_fx.db->messageTexts(), QStringList { message });
    QCOMPARE(result, -1);
    QCOMPARE(col, int(C::Quantity));
    if (entered && message != LateChargeSave::quantityText(QStringLiteral("CHEST PA")))
        QCOMPARE(cell, QStringLiteral("1"));
    QCOMPARE(charges.count(), 0);
    QCOMPARE(slipCounter(), counter);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbParsReceivableOtherInfo")), 0);
}

// An exam the patient was already charged with is told with the date of that charge in the
// program's date form, never as the engine stores it.
void TestLateChargeWindow::alreadyChargedSaysTheShownDate()
{
    c().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (IdNum, RevenueID, ItemID, TransDate) "
                       "VALUES ('O24-0111B', 'XR', 'XR-CHEST-PA', '2026-12-16 06:16:40')"));
    open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        m_fx.db->recordMessages();
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
    });
    QCOMPARE(m_fx.db->messageTexts(),
        QStringList { QStringLiteral(
            "Patient was already charged with (XR-CHEST-PA) CHEST PA at 12/16/2026 06:16 AM") });
}

void TestLateChargeWindow::amountTypedWithoutEnterCommittedBySave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byKey"); // Alt+S, else a click on Save
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<double>("written"); // 0: nothing; below 0: the line's price x quantity
    const QString credit = QStringLiteral(
        "The amount of the exam 'CHEST PA' cannot be below zero. A credit is given through a credit memo.");
    QTest::newRow("below zero, Save clicked") << "-1" << false << credit << 0.0;
    QTest::newRow("below zero, Save's key") << "-1" << true << credit << 0.0;
    QTest::newRow("no amount, Save clicked")
        << "4x50" << false
        << "The amount of the exam 'CHEST PA': \"4x50\" is not a number. Please enter a number." << 0.0;
    QTest::newRow("more decimals than cents, Save clicked")
        << "0.005" << false
        << "The amount of the exam 'CHEST PA' must be given to the cent: \"0.005\" has more than two "
           "decimals."
        << 0.0;
    // Any zero stands for the price times the quantity.
    QTest::newRow("zero with three decimals, Save clicked") << "0.000" << false << "" << -1.0;
    QTest::newRow("minus zero, Save's key") << "-0" << true << "" << -1.0;
    QTest::newRow("an amount, Save clicked") << "450" << false << "" << 450.0;
    QTest::newRow("an amount, Save's key") << "450" << true << "" << 450.0;
}

// An amount typed into a fixed-rate line's editor and saved without Enter is committed by the
// save as Enter commits it: one Enter refuses is refused in words, nothing is written and the
// window stays with the line's amount; one Enter takes is the amount written, never price x
// quantity.
void TestLateChargeWindow::amountTypedWithoutEnterCommittedBySave()
{
    QFETCH(QString, typed);
    QFETCH(bool, byKey);
    QFETCH(QString, message);
    QFETCH(double, written);
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET FixRate = 'Y' WHERE ItemID = 'XR-CHEST-PA'"));
    c().execute(
        QStringLiteral("UPDATE BUILD_FILE.tbCoXRayExam SET FixRate = 'Y' WHERE XRayExamID = 'XR-CHEST-PA'"));
    const QString counter = slipCounter();
    QString before, shown, editorShows;
    bool stayed = false;
    open(QStringLiteral("240111"), [&](frmReceivableEntry &w) {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        enterAmountOfChestExam(w);
        QCOMPARE(w.entry().editor().col(), int(C::Amount));
        before = w.entry().model().cell(1, C::Amount);
        auto *entry = w.findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        QVERIFY(entry->hasFocus());
        m_fx.db->recordMessages();
        QTest::keyClicks(entry, typed);
        if (byKey) {
            // The button's key presses it as a click does, a moment later.
            QTest::keyClick(entry, Qt::Key_S, Qt::AltModifier);
            QTRY_VERIFY(!m_fx.db->messageTexts().isEmpty());
        } else {
            press(w, "cmdSave");
        }
        shown = w.entry().model().cell(1, C::Amount);
        editorShows = entry->text();
        stayed = w.result() == 0;
        w.setResult(QDialog::Rejected);
    });
    if (message.isEmpty()) {
        const QString slip
            = c().scalar(QStringLiteral("SELECT RefNum FROM BILLING.tbBillCharges")).toString();
        QCOMPARE(m_fx.db->messageTexts(),
            QStringList {
                QStringLiteral("Requests have been saved under charge slip number %1.").arg(slip) });
        QVERIFY(!stayed);
        QCOMPARE(c().scalar(QStringLiteral("SELECT Amount FROM BILLING.tbBillCharges WHERE IdNum = '240111'"))
                     .toDouble(),
            written < 0 ? before.toDouble() : written);
        return;
    }
    QCOMPARE(m_fx.db->messageTexts(), QStringList { message });
    QVERIFY(stayed);
    // What the cell shows is what it held, and what a later save would write.
    QCOMPARE(shown, before);
    QCOMPARE(editorShows, before);
    QCOMPARE(slipCounter(), counter);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE IdNum = '240111'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbParsReceivableOtherInfo")), 0);
}

// An O.R. number the cashier issued for the registration is the slip number: no number is
// drawn, the paid line is marked charged before its charge.
void TestLateChargeWindow::orNumberSave()
{
    const QString counter = slipCounter();
    const int result = open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        w.setText(QStringLiteral("txtORNo"), QStringLiteral("OR0012345  "));
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        press(w, "cmdSave");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(slipCounter(), counter);
    QCOMPARE(m_fx.db->messageTexts(),
        QStringList { QStringLiteral("Requests have been saved under O.R. number OR0012345.") });
    QCOMPARE(c().scalar(QStringLiteral("SELECT RefNum FROM BILLING.tbBillCharges WHERE IdNum = 'O24-0111B'"))
                 .toString(),
        QStringLiteral("OR0012345"));
    QVERIFY(!c().scalar(QStringLiteral("SELECT ChargedDate FROM BILLING.tbCashAssessment WHERE ORNumber = "
                                       "'OR0012345'"))
                 .isNull());
}

// A statement failing part-way rolls the whole save back: no line, no receivable row, no audit
// row, the slip counter where it was.
void TestLateChargeWindow::failurePartWayLeavesNothing()
{
    const QString counter = slipCounter();
    LateChargeSave::Form f;
    f.opdNo = QStringLiteral("240111");
    f.hospNo = QStringLiteral("0000311");
    f.roomNo = QStringLiteral("W-210");
    f.doctorId = QStringLiteral("0");
    // The receivable row, written after the lines, fails.
    ProcRegistry::add(QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo"), 2,
        [](const SqlConnection &, const QStringList &) -> Rows {
            throw DbError(QStringLiteral("the receivable cannot be written"));
        });
    QList<ChargeLine> lines;
    for (const char *quantity : { "1", "2" }) {
        ChargeLine l(34);
        l.set(C::Department, QStringLiteral("XR"));
        l.set(C::Code, QStringLiteral("XR-CHEST-PA"));
        l.set(C::Exam, QStringLiteral("CHEST PA"));
        l.set(C::Price, QStringLiteral("385.00"));
        l.set(C::Quantity, QLatin1String(quantity));
        l.set(C::Amount, QStringLiteral("385.00"));
        lines << l;
    }
    QVERIFY_THROWS_EXCEPTION(RadError, LateChargeSave(f, lines).save(false));
    QCOMPARE(slipCounter(), counter);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE IdNum = '240111'")), 0);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = '240111'")),
        0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbParsReceivableOtherInfo")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity LIKE "
                                  "'SAVE OPD REQUEST%'")),
        0);
}

// The admission's header at the activation: its rate class and attending doctor; an account
// billed today closes the window; cash basis warns and lets the charge go on.
void TestLateChargeWindow::headerChecks()
{
    open(QStringLiteral("240111"), [&](frmReceivableEntry &w) {
        QCOMPARE(w.rateClass(), QStringLiteral("B"));
        QCOMPARE(w.text(QStringLiteral("txtDoctorID")), QStringLiteral("D0100"));
        QCOMPARE(w.text(QStringLiteral("txtHospNo")), QStringLiteral("0000311"));
        QVERIFY(w.findChild<QRadioButton *>(QStringLiteral("optCivil2"))->isChecked());
    });
    QCOMPARE(m_fx.db->messageTexts(), QStringList());

    c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbPatient2 SET OkeyXray = '0' WHERE IDNum = '240111'"));
    bool open = false;
    this->open(QStringLiteral("240111"), [&](frmReceivableEntry &w) { open = w.result() == 0; });
    QVERIFY(open);
    QCOMPARE(m_fx.db->messageTexts(), QStringList { frmReceivableEntry::cashBasisText() });

    c().execute(QStringLiteral(
        "UPDATE PATIENT_DATA.tbPatient SET BillingDate = '2026-12-10 08:00:00' WHERE IDNum = '240111'"));
    const int result = this->open(QStringLiteral("240111"), {});
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(m_fx.db->messageTexts().contains(
        QStringLiteral("Cannot post charges. The patient's account has been already closed. Please contact "
                       "billing for further instructions.")));
}

// Close asks every time, even with nothing entered: No keeps the window, Yes closes it and the
// exit is logged once.
void TestLateChargeWindow::closeAsksEveryTime()
{
    int answer = Ui::No;
    m_fx.db->recordMessages([&answer](const Ui::MsgBoxCall &) { return answer; });
    const int result = open(QStringLiteral("O24-0111B"), [&](frmReceivableEntry &w) {
        press(w, "cmdClose");
        QCOMPARE(w.result(), 0);
        answer = Ui::Yes;
        press(w, "cmdClose");
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(
        m_fx.db->messageTexts(), QStringList(2, QStringLiteral("Data is not saved. Abandon current entry?")));
    QCOMPARE(m_fx.logRemarks().count(QLatin1String("Exit Receivable Request Entry Form; ")), 1);
}

// A fixed holiday of today's month and day ticks Holiday/Sunday whatever its year; a STAT ward
// request selected earlier does not tick STAT; a box ticked before a line is typed reaches it.
void TestLateChargeWindow::markupsOfTheDayAndBoxes()
{
    c().execute(QStringLiteral("DELETE FROM BUILD_FILE.tbcoHolidays"));
    c().execute(
        QStringLiteral("INSERT INTO BUILD_FILE.tbcoHolidays (HolidayDate, HolidayName, isFixed) VALUES "
                       "('2019-03-01 00:00:00', 'Another day', '1'), "
                       "('2001-12-10 00:00:00', 'Founding day', '1')"));
    const QString request
        = c().scalar(QStringLiteral("SELECT RequestNum FROM STATION.tbNurseCommunicationFile LIMIT 1"))
              .toString();
    c().execute(QStringLiteral("UPDATE STATION.tbNurseCommunicationFile SET Stat = 'Y'"));
    G().gSelectedRequestNums = request;
    const double price = rate(QStringLiteral("RateB")).toDouble();
    QString amount;
    open(QStringLiteral("240111"), [&](frmReceivableEntry &w) {
        QVERIFY(w.findChild<QCheckBox *>(QStringLiteral("chkHoliday"))->isChecked());
        QVERIFY(!w.findChild<QCheckBox *>(QStringLiteral("chkStat"))->isChecked());
        w.findChild<QCheckBox *>(QStringLiteral("chkHoliday"))->click();
        w.findChild<QCheckBox *>(QStringLiteral("chkPortable"))->click();
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        amount = w.entry().model().cell(1, C::Amount);
    });
    // The department's portable mark-up: 500 a unit.
    QCOMPARE(amount, QString::number(price + 500, 'f', 2));
}

// Empty company and regular-hours settings: the window opens and prices without an error box.
void TestLateChargeWindow::emptySettingsPriceWithoutError()
{
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET company = '', CompanyMarkup = NULL, "
                               "BeyondRegHrsFrom = '', BeyondRegHrsTo = NULL WHERE RevenueID = 'XR'"));
    QString price;
    open(QStringLiteral("240111"), [&](frmReceivableEntry &w) {
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        price = w.entry().model().cell(1, C::Amount);
    });
    QCOMPARE(price, rate(QStringLiteral("RateB")));
    QCOMPARE(m_fx.db->messageTexts(), QStringList());
}

// The department's file-number counter moves for a new number saved, not for a typed one.
void TestLateChargeWindow::fileNumberCounter()
{
    G().gFileNumbersEnabled = true;
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET FileNumber = 500, FileNoPrefix = 'XR-' WHERE "
                       "RevenueID = 'XR'"));
    const auto counter = [this] {
        return c()
            .scalar(QStringLiteral("SELECT FileNumber FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'XR'"))
            .toInt();
    };
    open(QStringLiteral("240111"), [&](frmReceivableEntry &w) {
        auto *frame = w.findChild<FileNumberFrame *>(QStringLiteral("fraFileNumber"));
        frame->setNumber(QStringLiteral("TYPED-7"));
        frame->cmdSaveFileNum_Click();
        QCOMPARE(counter(), 500);
        frame->setNumber(QString());
        m_fx.db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
        frame->CmdNewFileNo_Click();
        QCOMPARE(frame->number(), QStringLiteral("XR-501"));
        frame->cmdSaveFileNum_Click();
    });
    QCOMPARE(counter(), 501);
}

// Save/Print of an exam, a supply and a doctor's fee: the late charge is saved, audited as
// printed, and its charge slip, read back from the printed PDF, lists every line by its name
// with the window's total; the request form carries the exam.
void TestLateChargeWindow::savePrintForms()
{
    ReportFixture::installShipped(QStringLiteral("ChargeSlip_NewFormat.rpt"));
    ReportFixture::installShipped(QStringLiteral("RadioConsultationCharged.rpt"));
    ReportFixture::installShipped(QStringLiteral("PatientPhoto.rpt"));
    const ReportFixture::PdfRecorder printer(m_fx.db->folder());
    G().gAutoPrintForms = G().gOPDRequestForm = true;
    QStringList lines;
    QString total;
    const int result = open(QStringLiteral("240111"), [&](frmReceivableEntry &w) {
        ChargeGridModel &m = w.entry().model();
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        enterSupply(w, 2, QStringLiteral("10001"));
        for (int i = 0; i < 3 && w.entry().editor().row() == 2; ++i)
            w.entry().editor().editorKeyPress(13);
        enterFee(w, 3);
        w.entry().editor().editorChanged(QStringLiteral("350"));
        w.entry().editor().editorKeyPress(13);
        for (int row = 1; row <= m.lineCount(); ++row)
            if (m.line(row).hasCode(C::Code))
                lines << m.cell(row, C::Code) + QLatin1Char(' ') + m.cell(row, C::Amount);
        total = w.text(QStringLiteral("txtTotal"));
        press(w, "cmdPrint");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    const QString chest = rate(QStringLiteral("RateB"));
    QCOMPARE(lines,
        (QStringList { QStringLiteral("XR-CHEST-PA ") + chest, QStringLiteral("10001 18.50"),
            QStringLiteral("D0100 350.00") }));
    QCOMPARE(total, Vb::FormatMoney(chest.toDouble() + 18.5 + 350));
    QCOMPARE(printer.texts().size(), 2);
    const QString slip = c().scalar(QStringLiteral("SELECT RefNum FROM BILLING.tbBillCharges WHERE IdNum = "
                                                   "'240111' AND ChargeKind = 'D'"))
                             .toString();
    QString missing;
    QVERIFY2(ReportFixture::containsInOrder(printer.texts().at(0),
                 { "CHARGE SLIP", slip, "LAUREL", "XR-CHEST-PA", "CHEST PA", chest, "10001", "SYRINGE 10CC",
                     "18.50", "D0100", "FERNANDEZ, ANTONIO (doctor's fee)", "350.00", "TOTAL",
                     Vb::FormatMoney(chest.toDouble() + 18.5 + 350), "3 line(s)" },
                 &missing),
        qPrintable(missing));
    QVERIFY(printer.texts().at(1).contains(QLatin1String("CHEST PA")));
    QCOMPARE(WindowFixture::auditRows(
                 *m_fx.db, QStringLiteral("SAVE/PRINT OPD REQUEST; HOSPNUM:0000311; IDNUM:240111")),
        1);
    QVERIFY(m_fx.logRemarks().contains(QLatin1String("Click Save and Print; ")));
}

// A late charge of a doctor's fee alone: its slip heads with the patient and lists the fee.
void TestLateChargeWindow::feeAloneSlipNamesThePatient()
{
    ReportFixture::installShipped(QStringLiteral("ChargeSlip_NewFormat.rpt"));
    const ReportFixture::PdfRecorder printer(m_fx.db->folder());
    G().gAutoPrintForms = true;
    const int result = open(QStringLiteral("240111"), [&](frmReceivableEntry &w) {
        enterFee(w, 1);
        w.entry().editor().editorChanged(QStringLiteral("350"));
        w.entry().editor().editorKeyPress(13);
        press(w, "cmdPrint");
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(printer.texts().size(), 1);
    const QString slip
        = c().scalar(QStringLiteral("SELECT RefNum FROM BILLING.tbBillCharges WHERE IdNum = '240111'"))
              .toString();
    QString missing;
    QVERIFY2(ReportFixture::containsInOrder(printer.texts().at(0),
                 { "CHARGE SLIP", slip, "LAUREL, HERMINIO SISON", "0000311", "240111", "W-210", "D0100",
                     "FERNANDEZ, ANTONIO (doctor's fee)", "350.00", "TOTAL", "350.00", "1 line(s)" },
                 &missing),
        qPrintable(missing));
}

QTEST_MAIN(TestLateChargeWindow)
#include "tst_latechargewindow.moc"
