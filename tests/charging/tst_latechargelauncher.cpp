/*
 * Drives the main window's cmdReceivableEntry button as CLERK01 and watches what opens. letters()
 * sets the account's rights first; LauncherFixture::press() then presses the button and hands each
 * dialog to a callback, which notes its name, works it and returns its result. One test expects a
 * message and no dialog, the other goes on to printed forms and a stored charge.
 */
#include "TestDb.h"

#include "../reports/ReportFixture.h"
#include "AppWindows.h"
#include "ChargeGridEditor.h"
#include "ChargeGridModel.h"
#include "ChargingWindowFixture.h"
#include "Globals.h"
#include "LauncherFixture.h"
#include "ReportState.h"
#include "Ui.h"
#include "frmReceivableEntry.h"

#include <QLineEdit>
#include <QTableWidget>

// The main window's "Receivable Entry": refused without the "A" or "S" letter; with it, the road
// from the billed-patient search through the late-charge window to a printed charge slip.
class TestLateChargeLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup();
    void refusedWithoutTheLetters();
    void searchChargeAndPrint();

private:
    // Overwrites the stored letters, so an empty string takes every right away. Call it before the
    // press, which uses the same account.
    static void letters(TestDb &db, const QString &letters)
    {
        db.open().execute(
            QStringLiteral("UPDATE PASSWORD.tbUserAccount SET RightLetters = ? WHERE EmployeeID = "
                           "'CLERK01'"),
            { letters });
    }
};

// Qt Test runs this after a failed test too, so a check that returns early leaves no print sink or
// form switches to the next test.
void TestLateChargeLauncher::cleanup()
{
    ReportPrinter::setSink({});
    resetReportState();
    G().gAutoPrintForms = G().gOPDRequestForm = false;
}

void TestLateChargeLauncher::refusedWithoutTheLetters()
{
    TestDb db;
    letters(db, QString());
    QStringList shown;
    // The press itself succeeds even when access is refused; the refusal shows in the messages and
    // in the empty list of dialogs.
    QVERIFY(LauncherFixture::press(
        db, QStringLiteral("CLERK01"), 28, QStringLiteral("cmdReceivableEntry"), [&](QDialog *d) {
            shown << d->objectName();
            return int(QDialog::Rejected);
        }));
    QCOMPARE(shown, QStringList());
    QCOMPARE(db.messages().size(), 1);
    QCOMPARE(db.messages().at(0).text, QStringLiteral("Unauthorized Access."));
    QCOMPARE(db.messages().at(0).title, QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer"));
    QCOMPARE(db.messages().at(0).icon(), int(Ui::Critical));
}

void TestLateChargeLauncher::searchChargeAndPrint()
{
    TestDb db;
    // S alone is enough; the account has no A here.
    letters(db, QStringLiteral("S"));
    ReportFixture::installShipped(QStringLiteral("ChargeSlip_NewFormat.rpt"));
    ReportFixture::installShipped(QStringLiteral("RadioConsultationCharged.rpt"));
    ReportFixture::installShipped(QStringLiteral("PatientPhoto.rpt"));
    const ReportFixture::PrintRecorder printer;
    QStringList shown;
    QVERIFY(LauncherFixture::press(
        db, QStringLiteral("CLERK01"), 28, QStringLiteral("cmdReceivableEntry"), [&](QDialog *d) {
            // Noted before the patient is picked, so the search comes ahead of the entry window in
            // the list.
            shown << d->objectName();
            if (ChargingWindowFixture::pickBilledPatient(d))
                return int(QDialog::Rejected);
            auto *w = qobject_cast<frmReceivableEntry *>(d);
            if (!w)
                return int(QDialog::Rejected);
            G().gAutoPrintForms = G().gOPDRequestForm = true;
            // Activation reads the admission's rate class, so it has to come before the exam is
            // priced.
            w->Form_Activate();
            ChargeGridEditor &e = w->entry().editor();
            w->entry().model().setCell(1, OutPatientColumn::Department, QStringLiteral("XR"));
            // The order matters: place the cursor, open the cell's editor, give it the text, then
            // commit with Enter.
            e.setCurrent(1, OutPatientColumn::Code);
            e.enterCell();
            e.editorChanged(QStringLiteral("XR-CHEST-PA"));
            e.editorKeyPress(13);
            w->cmdPrint_Click();
            // Passes on the result that Save/Print left on the window.
            return w->result();
        }));
    QCOMPARE(shown, QStringList({ "frmReceivableSearch", "frmReceivableEntry" }));
    // The charge slip comes first and the request form second, so index 0 below is the slip.
    QCOMPARE(printer.printed().size(), 2);
    const QString slip = printer.printed().at(0).texts.join(QLatin1Char('\n'));
    QVERIFY(slip.contains(QLatin1String("CHEST PA")));
    QVERIFY(slip.contains(QLatin1String("LAUREL")));
    QCOMPARE(
        db.open()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE IdNum = '240111' AND "
                                   "PatientType = 'I'"))
            .toInt(),
        1);
}

QTEST_MAIN(TestLateChargeLauncher)
#include "tst_latechargelauncher.moc"
