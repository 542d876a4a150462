/*
 * Plays one charging session through the program's own windows and then checks the database and
 * the printed text. The main window's button leads to the search, the search to the entry window,
 * and Save/Print there stores and prints the charges. One callback answers these dialogs and notes
 * what it saw in local variables, which are compared after the click has returned. The fixed
 * clocks, the table edits, the report files and the PDF recorder all have to be in place before
 * the main window loads.
 */
#include "WindowFixture.h"

#include "../reports/PdfRecorder.h"
#include "../reports/ReportFixture.h"
#include "AppWindows.h"
#include "ChargingWindowFixture.h"
#include "Clock.h"
#include "ReportState.h"
#include "Vb.h"
#include "frmMain.h"
#include "frmReceivableEntry.h"
#include "frmReceivableSearch.h"

#include <QPushButton>
#include <QTableWidget>

using namespace WindowFixture;

// A late charge to a billed patient, on the demo database: Receivable Entry, the billed
// patients listed by name, the admission that still takes late charges picked, a chest X-ray
// priced by the patient's rate class, a syringe and a doctor's fee, saved with Save/Print, and
// its charge slip (every line by its name, the window's total) and request form printed.
class TestLateChargeRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    // Qt Test runs this even when a failed check has left the test early, so the process-wide
    // responder, print flags and fixed clocks do not reach whatever runs next.
    void cleanup()
    {
        Ui::setModalResponder({});
        resetReportState();
        G().gAutoPrintForms = G().gOPDRequestForm = false;
        SqlConnection::setFixedServerNow({});
        Clock::setFixed({});
    }
    void billedPatientChargedAndPrinted();
};

void TestLateChargeRoad::billedPatientChargedAndPrinted()
{
    // A weekday morning within regular hours, on the server and the workstation: no mark-up of
    // the day or the hour.
    const QDateTime morning(QDate(2026, 12, 10), QTime(10, 0));
    SqlConnection::setFixedServerNow(morning);
    Clock::setFixed(morning);
    TestDb db;
    const SqlConnection c = db.open();
    // The expected price is read straight from the price table, so a holiday mark-up on XR would
    // make the price and total comparisons fail.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET HolidayMarkUp = '0' WHERE RevenueID = 'XR'"));
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|28' WHERE EmployeeID = "
                       "'CLERK01'"));
    c.execute(
        QStringLiteral("UPDATE PASSWORD.tbUserAccount SET RightLetters = 'S' WHERE EmployeeID = 'CLERK01'"));
    for (const char *file :
        { "ChargeSlip_NewFormat.rpt", "RadioConsultationCharged.rpt", "PatientPhoto.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    const ReportFixture::PdfRecorder printer(db.folder());
    // The admission's rate class prices the exam.
    const QString price = QString::number(
        c.scalar(QStringLiteral("SELECT RateB FROM BUILD_FILE.tbCoXRayExam WHERE XRayExamID = 'XR-CHEST-PA'"))
            .toDouble(),
        'f', 2);

    QStringList passed;
    QStringList listed;
    QString priced;
    db.recordMessages();
    // Dialogs are told apart by their type. The name is noted before that, so an unexpected dialog
    // is turned away but still breaks the later comparison of the names.
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        passed << d->objectName();
        if (auto *search = qobject_cast<frmReceivableSearch *>(d)) {
            search->findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(QStringLiteral("LAUREL"));
            search->LoadList();
            QTableWidget *list = search->list();
            for (int r = 0; r < list->rowCount(); ++r)
                listed << list->item(r, 2)->text() + QLatin1Char(' ') + list->item(r, 3)->text();
            // The search lists a single admission, which the table widget numbers 0, so this 1 is
            // not a widget row index.
            search->OpenReceivableEntry(1);
            return int(QDialog::Rejected);
        }
        auto *w = qobject_cast<frmReceivableEntry *>(d);
        if (!w)
            return int(QDialog::Rejected);
        G().gAutoPrintForms = G().gOPDRequestForm = true;
        w->Form_Activate();
        ChargingWindowFixture::enterExam(*w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        // Compared as text with the price at two decimals, so 350 would have to read "350.00" in
        // the cell.
        priced = w->entry().model().cell(1, OutPatientColumn::Price);
        // A syringe of the central supply room: its department, its number, then Enter through
        // its price, quantity and amount.
        ChargeGridEditor &e = w->entry().editor();
        // The line has to exist in the model before the editor can be placed on it. The editor
        // also leaves its old cell before the position changes and enters the new one afterwards.
        w->entry().model().appendLine();
        e.leaveCell();
        e.setCurrent(2, OutPatientColumn::Department);
        e.enterCell();
        // Each text is typed and confirmed with Enter, key 13. That moves the editor on, so "CS"
        // lands in the department and "10001" in the cell after it.
        for (const char *typed : { "CS", "10001" }) {
            e.editorChanged(QLatin1String(typed));
            e.editorKeyPress(13);
        }
        for (int i = 0; i < 3 && e.row() == 2; ++i)
            e.editorKeyPress(13);
        // The attending doctor's fee, its price typed.
        ChargingWindowFixture::enterExam(*w, 3, QStringLiteral("MD"), QStringLiteral("D0100"));
        e.editorChanged(QStringLiteral("350"));
        e.editorKeyPress(13);
        priced += QLatin1Char(' ') + w->text(QStringLiteral("txtTotal"));
        // The click saves and prints before it returns, and the dialog then ends with whatever
        // result the window has set for itself.
        child<QPushButton>(*w, QStringLiteral("cmdPrint"))->click();
        return w->result();
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    auto *entry = main.findChild<QPushButton *>(QStringLiteral("cmdReceivableEntry"));
    QVERIFY(entry->isEnabled());
    entry->click();

    QCOMPARE(passed, (QStringList { "frmReceivableSearch", "frmReceivableEntry" }));
    QCOMPARE(listed, QStringList { "240111 LAUREL" });
    // The syringe's 18.50 and the doctor's 350 add 368.50 to the exam price.
    const QString total = Vb::FormatMoney(price.toDouble() + 18.5 + 350);
    QCOMPARE(priced, price + QLatin1Char(' ') + total);
    const Rows charges
        = c.query(QStringLiteral("SELECT PatientType, ItemID, Amount, RefNum FROM BILLING.tbBillCharges "
                                 "WHERE IdNum = '240111' ORDER BY ChargeID"));
    // Three lines were entered but two rows are expected: the exam and the doctor's fee. The
    // syringe does not appear in this table, though it does appear on the slip and in its total.
    QCOMPARE(charges.count(), 2);
    QCOMPARE(charges.text(0, u"PatientType"), QStringLiteral("I"));
    QCOMPARE(charges.value(0, u"Amount").toDouble(), price.toDouble());
    QCOMPARE(charges.text(1, u"ItemID"), QStringLiteral("D0100"));
    QCOMPARE(charges.value(1, u"Amount").toDouble(), 350.0);
    // This reference number ties the charge to its radiology request and has to be printed on the
    // slip as well.
    const QString slip = charges.text(0, u"RefNum");
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ? AND "
                                "ItemID = 'XR-CHEST-PA'"),
             { slip })
            .toInt(),
        1);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbParsReceivableOtherInfo WHERE IDNum = "
                                     "'240111'"))
                 .toInt(),
        1);
    QCOMPARE(auditRows(db, QStringLiteral("SAVE/PRINT OPD REQUEST; HOSPNUM:0000311; IDNUM:240111")), 1);

    QCOMPARE(printer.texts().size(), 2);
    QString missing;
    // The texts have to appear in this order, so a line printed out of place fails just as a
    // missing one does.
    QVERIFY2(ReportFixture::containsInOrder(printer.texts().at(0),
                 { "CHARGE SLIP", slip, "LAUREL", "CHEST PA", price, "SYRINGE 10CC", "18.50",
                     "FERNANDEZ, ANTONIO (doctor's fee)", "350.00", "TOTAL", total, "3 line(s)" },
                 &missing),
        qPrintable(missing));
    QVERIFY(printer.texts().at(1).contains(QLatin1String("CHEST PA")));
}

QTEST_MAIN(TestLateChargeRoad)
#include "tst_latechargeroad.moc"
