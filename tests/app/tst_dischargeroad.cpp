/*
 * Drives the main window through one continuous scenario and checks the outcome in dialogs,
 * database rows, the wizard's queue and the printed page. A single responder lambda stands in for
 * the clerk: it gets the modal dialogs as they open, logs their names in `passed` and presses
 * their buttons. The database, message recorder and print recorder are shared from start to end,
 * so later checks depend on what earlier steps left behind. Seeding and the responder have to be
 * in place before the main window loads, and the notice must be cleared before the second poll.
 */
#include "WindowFixture.h"

#include "../reports/ReportFixture.h"
#include "Agent.h"
#include "AppWindows.h"
#include "DemoAccounts.h"
#include "ReportState.h"
#include "Settings.h"
#include "frmClearPatient.h"
#include "frmDischargeNotice.h"
#include "frmLedger.h"
#include "frmMain.h"
#include "frmReport.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidget>

using namespace WindowFixture;

// A patient's discharge, on the demo database: the notice poll finds the X-ray department's
// notice and the wizard announces it; a double-click on the wizard opens the notices, the clerk
// clears the admission, then prints the patient's radiology ledger from the main window.
class TestDischargeRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    // Qt Test runs this after each test function, also when a failed QVERIFY or QCOMPARE returned
    // early. The report viewer is still open when the test body ends, so it is found among the
    // top-level widgets and deleted here.
    void cleanup()
    {
        Ui::setModalResponder({});
        resetReportState();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmReport *>(w))
                delete w;
    }
    void noticeClearedAndLedgerPrinted();
};

void TestDischargeRoad::noticeClearedAndLedgerPrinted()
{
    const QString admission = QStringLiteral("240101");
    TestDb db;
    const SqlConnection c = db.open();
    HospitalDb::loadAccountsDemo(c);
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|42|21' WHERE EmployeeID "
                       "= 'CLERK01'"));
    // The department lets the wizard speak, and so does this workstation.
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET Merlin = '1' WHERE RevenueID = 'XR'"));
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("DISABLENOTICEMERLINBONZI"),
        QStringLiteral("ISENABLED"), QStringLiteral("1"));
    ReportFixture::installShipped(QStringLiteral("RadioLedger.rpt"));
    // Held in a named local so that it lives until the print at the end of the test.
    const ReportFixture::PrintRecorder printer;

    QStringList passed;
    QStringList listed;
    db.recordMessages();
    // Names are logged before any button is pressed, so a dialog opened from inside another's
    // click re-enters the lambda and lands after its opener. The captures are references to
    // locals, so the lambda is usable only while this function runs.
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        passed << d->objectName();
        if (auto *notices = qobject_cast<frmDischargeNotice *>(d)) {
            QTreeWidget *list = notices->lvwRequest();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                listed << list->topLevelItem(i)->text(2);
            // Column 2 holds the admission number. Without a match, value(0) gives a null item and
            // nothing is current when cmdSelect is clicked.
            list->setCurrentItem(list->findItems(admission, Qt::MatchExactly, 2).value(0));
            child<QPushButton>(*d, QStringLiteral("cmdSelect"))->click();
            return d->result();
        }
        if (auto *clearance = qobject_cast<frmClearPatient *>(d)) {
            clearance->field(QStringLiteral("txtClearRemarks"))->setText(QStringLiteral("Films handed over"));
            child<QPushButton>(*d, QStringLiteral("cmdSave"))->click();
            return d->result();
        }
        if (d->objectName() == QLatin1String("frmPatientList")) {
            // The chosen patient is handed back through dynamic properties, with Accepted as the
            // result.
            d->setProperty("HospNumber", QStringLiteral("0000301"));
            d->setProperty("Idnumber", admission);
            return int(QDialog::Accepted);
        }
        if (auto *ledger = qobject_cast<frmLedger *>(d)) {
            ledger->cmdSearch_Click();
            ledger->cmdView_Click();
            return d->result();
        }
        // An unexpected dialog is turned down, yet its name is already in `passed`, so the exact
        // list comparisons below fail and show it.
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());

    // The poll announces the waiting notice.
    AgentCharacter *merlin = main.agent()->character(QStringLiteral("merlin"));
    QVERIFY(merlin);
    // Empties the queue first, so that what is read afterwards comes from this poll and not from
    // start-up.
    merlin->Stop();
    main.tmrNotice_Timer();
    QStringList said;
    for (const AgentAction &a : merlin->queue())
        said << a.toString();
    QVERIFY2(
        said.contains(QStringLiteral("Speak You have a discharge notice!")), qPrintable(said.join(u'|')));

    // The wizard's double-click: the notice chosen, the patient cleared.
    main.Agent1_DblClick(QStringLiteral("merlin"));
    // The whole list is compared, so order counts, and a missing or additional dialog fails too.
    QCOMPARE(passed, (QStringList { "frmDischargeNotice", "frmClearPatient" }));
    QVERIFY(listed.contains(admission));
    QCOMPARE(db.messageTexts(), QStringList { "Patient has been cleared for discharge." });
    const Rows notice
        = c.query(QStringLiteral("SELECT Cleared, ClearDate, UserID, ClearRemarks FROM "
                                 "STATION.tbNurseDischargeNotice WHERE IdNum = ? AND RevenueID = 'XR'"),
            { admission });
    QCOMPARE(notice.text(0, u"Cleared"), QStringLiteral("Y"));
    QVERIFY(!notice.isNull(0, u"ClearDate"));
    QCOMPARE(notice.text(0, u"UserID"), QStringLiteral("CLERK01"));
    QCOMPARE(notice.text(0, u"ClearRemarks"), QStringLiteral("Films handed over"));
    // Exactly one audit row: a clearance saved twice would fail here as well as one not logged.
    QCOMPARE(auditRows(db, QStringLiteral("SAVE CLEARANCE OF PATIENT; IDNUM:240101")), 1);
    // Nothing waits any more: the next poll keeps the wizard hidden.
    merlin->Stop();
    main.tmrNotice_Timer();
    // Hide must be the first queued action. On an empty queue value(0) returns a default action,
    // so the comparison fails instead of reading out of range.
    QCOMPARE(merlin->queue().value(0).toString(), QStringLiteral("Hide"));

    // Patient Ledger: the admission picked, its radiology ledger shown beside the program and
    // printed from the viewer.
    passed.clear();
    auto *ledger = main.findChild<QPushButton *>(QStringLiteral("cmdLedger"));
    QVERIFY(ledger->isEnabled());
    ledger->click();
    QCOMPARE(passed, (QStringList { "frmLedger", "frmPatientList" }));
    frmReport *viewer = shownWindow<frmReport>(QStringLiteral("frmReport"));
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("PATIENT'S LEDGER"));
    viewer->cmdPrint_Click();
    QCOMPARE(printer.printed().size(), 1);
    // The page's text pieces are joined into one string, so each expected text can be sought
    // wherever it was printed.
    const QString page = printer.printed().first().texts.join(QLatin1Char('\n'));
    for (const char *expected : { "PATIENT'S X-RAY SECTION LEDGER", "BALTAZAR", "0000301", "ACC-0101" })
        QVERIFY2(page.contains(QLatin1String(expected)), qPrintable(expected + (" in " + page)));
    // Messages have been recorded since before log-in, so a count still at 1 means the ledger and
    // its printing raised none beyond the clearance message.
    QCOMPARE(db.messageTexts().size(), 1);
}

// Supplies main() with a QApplication, which the widgets need. The .moc include follows because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDischargeRoad)
#include "tst_dischargeroad.moc"
