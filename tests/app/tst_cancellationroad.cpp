/*
 * Takes two charge slips through cancellation from the main window down to the tables and the
 * printed page, in one long test. A single modal responder plays the clerk: it recognises each
 * window by class or name, fills it in and returns its result. It reads the variable slip anew at
 * each call, so the test changes that variable between the two halves to send the same responder
 * after another slip. Messages also run on from the first half into the second.
 */
#include "WindowFixture.h"

#include "../reports/ReportFixture.h"
#include "AppWindows.h"
#include "DemoCorrections.h"
#include "ReportState.h"
#include "frmCreditMemo.h"
#include "frmMain.h"
#include "frmReport.h"
#include "frmSearchRequest.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

using namespace WindowFixture;

// The department's road back from a charge, on the demo's slips: with F8 a clerk finds an
// out-patient's slip in the request pick list, gives a reason and cancels it, every line
// reversed; with Request > Credit Memo she credits one line of an admission's slip and prints
// the memo.
class TestCancellationRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    // Printing the memo goes through report state that outlives the test, so it is reset along
    // with the responder.
    void cleanup()
    {
        Ui::setModalResponder({});
        resetReportState();
    }
    void cancelASlipAndCreditALine();
};

namespace {

// Finds the slip by its number in the request pick list and marks its lines.
int pickSlip(frmSearchRequest &pick, const QString &slip)
{
    // The kind of search is chosen before the text is entered and the search run; entry 1 searches
    // by slip number.
    pick.findChild<QComboBox *>(QStringLiteral("cmbSearch"))->setCurrentIndex(1);
    pick.findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(slip);
    pick.SearchRequests();
    auto *grid = pick.findChild<QTableWidget *>(QStringLiteral("grdTable"));
    // A slip takes one row for each of its lines, so the loop does not stop at the first match:
    // every row with the number in column 2 is clicked.
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, 2)->text().trimmed() == slip)
            pick.grdTable_Click(r);
    }
    pick.cmdSelect_Click();
    return pick.result();
}

// Looks through all columns, so the caller need not know where the code stands. The first matching
// row wins, and -1 means none.
int rowOf(QTableWidget *grid, const QString &code)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            // A cell that was never filled has no item, hence the test before its text is read.
            if (grid->item(r, c) && grid->item(r, c)->text().trimmed() == code)
                return r;
        }
    }
    return -1;
}

} // namespace

void TestCancellationRoad::cancelASlipAndCreditALine()
{
    TestDb db;
    const SqlConnection c = db.open();
    HospitalDb::loadCorrectionsDemo(c);
    // Right 15 alone has to open both the F8 button and the Credit Memo item.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|15' WHERE EmployeeID = "
                       "'CLERK01'"));
    // The department cancels a whole charge slip at a time.
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET cancelRequestby = '1' WHERE RevenueID = 'XR'"));
    ReportFixture::installShipped(QStringLiteral("CreditMemo.rpt"));
    // Must live until the end of the test, as it collects the pages that are checked last.
    const ReportFixture::PrintRecorder printer;
    // COALESCE turns the sum over no rows into 0, so the result is always a number.
    const auto slipSum = [&c](const char *sql, const QString &slip) {
        return c.scalar(QLatin1String(sql), { slip }).toDouble();
    };
    const double stockBefore
        = slipSum("SELECT COALESCE(SUM(Quantity), 0) FROM INVENTORY.tbInvStockCard WHERE RefNum = ?",
            QStringLiteral("DC0001X"));
    // Without stock issued at the start, the zero sum after the cancellation would prove nothing.
    QVERIFY(stockBefore > 0);

    QString slip = QStringLiteral("DC0001X");
    QStringList passed;
    int cancelLines = 0;
    db.recordMessages();
    // The function given here answers the windows that follow the log-in, so the log-in itself
    // does not appear in passed.
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        passed << d->objectName();
        if (auto *pick = qobject_cast<frmSearchRequest *>(d))
            return pickSlip(*pick, slip);
        if (d->objectName() == QLatin1String("frmCancellation")) {
            // Counted before Save is pressed, while the window still lists the slip's lines.
            cancelLines = child<QTableWidget>(*d, QStringLiteral("grdExams"))->rowCount();
            child<QLineEdit>(*d, QStringLiteral("txtReason"))
                ->setText(QStringLiteral("exam moved to another day"));
            child<QPushButton>(*d, QStringLiteral("cmdSave"))->click();
            return d->result();
        }
        if (auto *memo = qobject_cast<frmCreditMemo *>(d)) {
            auto *grid = child<QTableWidget>(*memo, QStringLiteral("grdExams"));
            const int exam = rowOf(grid, QStringLiteral("XR-CHEST-PA"));
            // Turning the window down leaves frmReport out of passed, and the comparison there
            // fails instead of a wrong line being credited.
            if (exam < 0)
                return int(QDialog::Rejected);
            // The memo credits the line of the current cell, so this choice has to precede the
            // save.
            grid->setCurrentCell(exam, 2);
            memo->cmdSave_Click();
            // The remark is entered after the save and before the print, and is looked for on the
            // page.
            child<QLineEdit>(*memo, QStringLiteral("txtRemarks"))->setText(QStringLiteral("exam not done"));
            // The report viewer opens while the memo is still open, so this responder is entered a
            // second time from within this call.
            memo->cmdPrint_Click();
            memo->cmdClose_Click();
            return memo->result();
        }
        // The viewer prints and is then closed with Rejected, the answer given to any window that
        // needs nothing more.
        if (auto *viewer = qobject_cast<frmReport *>(d))
            viewer->cmdPrint_Click();
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());

    // F8: the slip found, every line reversed.
    auto *f8 = main.findChild<QPushButton *>(QStringLiteral("btnCancellation"));
    QVERIFY(f8->isEnabled());
    f8->click();
    QCOMPARE(passed, (QStringList { "frmSearchRequest", "frmCancellation" }));
    QCOMPARE(db.messageTexts(), QStringList { "Record Successfully Cancelled." });
    const int lines
        = c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = "
                                  "'DC0001X'"))
              .toInt();
    // The window offered as many lines as the slip has, and the next check finds that same number
    // cancelled.
    QCOMPARE(cancelLines, lines);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = "
                                     "'DC0001X' AND Status = 'C'"))
                 .toInt(),
        lines);
    // What counts is the net amount: charges and their reversals have to add up to 0.
    QCOMPARE(
        slipSum("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbBillCharges WHERE RefNum = ?", slip), 0.0);
    // The stock sum was above 0 before, so the quantity issued has been put back.
    QCOMPARE(
        slipSum("SELECT COALESCE(SUM(Quantity), 0) FROM INVENTORY.tbInvStockCard WHERE RefNum = ?", slip),
        0.0);
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbXRRequest WHERE RefNum = 'DC0001X' AND "
                                "swfin = 'C'"))
            .toInt(),
        1);
    QVERIFY(auditRows(db, QStringLiteral("CANCEL OPD REQUEST; IDNUM:O24-0011BCSNO.:DC0001X")) >= 1);
    QVERIFY(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioRevokeCharges WHERE Reason = "
                                    "'exam moved to another day'"))
                .toInt()
        >= 1);

    // Request > Credit Memo: the admission's exam credited, its sonologist's fee left, the memo
    // printed.
    slip = QStringLiteral("DC0002X");
    passed.clear();
    // Read before the memo is made, since the check below is on the difference.
    const double admissionCharged
        = slipSum("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbBillCharges WHERE RefNum = ?", slip);
    main.findChild<QAction *>(QStringLiteral("mnuCreditMemo"))->trigger();
    QCOMPARE(passed, (QStringList { "frmSearchRequest", "frmCreditMemo", "frmReport" }));
    // The first message belongs to the F8 cancellation and is skipped.
    QCOMPARE(db.messageTexts().mid(1), QStringList { "Charge slip cancellation completed." });
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT Status FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = 'DC0002X' "
                                "AND ItemID = 'XR-CHEST-PA'"))
            .toString(),
        QStringLiteral("C"));
    // Just one line is cancelled; the count would show it if the fee had gone too.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = "
                                     "'DC0002X' AND Status = 'C'"))
                 .toInt(),
        1);
    // The slip's net charge falls by the exam's 500.50 and by nothing else.
    QCOMPARE(slipSum("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbBillCharges WHERE RefNum = ?", slip),
        admissionCharged - 500.50);
    QCOMPARE(
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity LIKE "
                                "'CREDIT MEMO; IDNUM:240102CSNO.:DC0002X%'"))
            .toInt(),
        1);
    QCOMPARE(printer.printed().size(), 1);
    const QString page = printer.printed().first().texts.join(QLatin1Char('\n'));
    // The page must show the credited exam, its amount, the slip and the remark entered after the
    // save.
    for (const char *expected :
        { "CREDIT MEMO", "XR-CHEST-PA", "500.50", "DC0002X", "Remarks: exam not done" })
        QVERIFY2(page.contains(QLatin1String(expected)), qPrintable(expected + (" in " + page)));
}

QTEST_MAIN(TestCancellationRoad)
#include "tst_cancellationroad.moc"
