/*
 * Exercises the worklist windows against a real database: retrieving and cancelling results, the
 * request status list, the request search with its pick list, and the address window. A test gets
 * a fresh TestDb from init, and logIn then empties the request and result tables, so addRequest
 * decides what the lists hold. Windows are driven through their own handlers and child widgets,
 * and the outcome is read from the widgets, the recorded messages and the tables. Modal dialogs go
 * to a responder function that plays the user; logIn installs a plain one, and a test that needs
 * another must set it after logging in. Cleanup removes the responder and resets shared state
 * before the database goes.
 */
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "../reports/PdfRecorder.h"
#include "../reports/ReportFixture.h"
#include "Globals.h"
#include "HeldRow.h"
#include "ListWindows.h"
#include "Pickers.h"
#include "ReportState.h"
#include "ServerDate.h"
#include "SqlConnection.h"
#include "WaitLine.h"
#include "WorklistFixture.h"
#include "WorklistsWindows.h"
#include "clsRequestSearch.h"
#include "frmCancelResult.h"
#include "frmEMAIL.h"
#include "frmReport.h"
#include "frmRequestNumEntry.h"
#include "frmRequestStatus.h"
#include "frmSearchRequest.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimeEdit>
#include <QtTest>

using namespace WorklistFixture;
using WindowFixture::child;

class TestWorklistWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void retrieveAsksForBothNumbers_data();
    void retrieveAsksForBothNumbers();
    void doctorCancelsOnlyOwnResults_data();
    void doctorCancelsOnlyOwnResults();
    void cancellationActsOnTheRetrievedRequest();
    void administratorAskedBeforeTheAnswer();
    void savedResultCancellation_data();
    void savedResultCancellation();
    void aCancellationBehindAnotherWorkstationsRowWaitsAndIsTold();
    void addressWindowRefusesSeparators();
    void statusListRowsAndColours();
    void statusListWithoutRows();
    void statusListReadsInBatches();
    void statusRowActions();
    void statusRequestFormAtBqaListsTheChargedItems();
    void statusNamesFeeAndSupplyLines();
    void procedureTimesStayWithTheirRow();
    void reasonForAnExamWithoutResult();
    void requestSearchTakesEveryRow();
    void requestSearchPicksWhenNothingFound();
    void pickListMarksOneSlip();
    void pickListReadsInBatches();
    void requestListsSortTheirDatesByDate_data();
    void requestListsSortTheirDatesByDate();

private:
    // Usable only between init and cleanup, since it dereferences m_db.
    const SqlConnection &c() const { return m_db->connection(); }
    // Hides the fixture's function of the same name, which it calls first.
    bool logIn(const QString &employee);
    // Replaced in init and dropped in cleanup, so no row of one test is seen by the next.
    std::unique_ptr<TestDb> m_db;
    // Filled by the responder that logIn installs; it stays empty in a test that sets its own.
    QStringList m_shown; // captions of the report windows shown
};

// The selection globals live as long as the process, so what an earlier test selected would
// otherwise still be there for the next one.
void TestWorklistWindows::init()
{
    m_db = std::make_unique<TestDb>();
    registerWorklistsWindows();
    G().gSelectedRequestNums.clear();
    G().gSelectedExamIDs.clear();
    G().gSelectedExams.clear();
    m_shown.clear();
}

void TestWorklistWindows::cleanup()
{
    // Responders capture this or local variables of a test by reference. Once the test has
    // returned those references are dead, so the responder is taken away before anything else can
    // open a dialog.
    Ui::setModalResponder({});
    resetReportState();
    // The BQA test clears the code itself, but a failed check returns before it gets there;
    // clearing it here keeps later tests off that site's path.
    G().gSiteCode.clear();
    m_db.reset();
}

// Returns false, with the tables and the responder untouched, when the fixture's log-in fails;
// callers wrap it in QVERIFY. Anything a test adds or any responder it sets must come after this
// call, which would otherwise delete or replace it.
bool TestWorklistWindows::logIn(const QString &employee)
{
    if (!WindowFixture::logIn(*m_db, employee))
        return false;
    // The lists hold the requests of each test alone.
    c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadiologyRequests"));
    // With the results gone too, a test can count the whole table without a WHERE, as the checks
    // for 2 and 1 remaining results do.
    c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadiologyResults"));
    // Answers each dialog with Rejected, so no test stops to wait for a user. Report windows leave
    // their caption in m_shown, in the order in which they were opened.
    Ui::setModalResponder([this](QDialog *dialog) {
        if (qobject_cast<frmReport *>(dialog))
            m_shown.append(dialog->windowTitle());
        return int(QDialog::Rejected);
    });
    return true;
}

void TestWorklistWindows::retrieveAsksForBothNumbers_data()
{
    // The focus column names the box the cursor must land in, which is the first empty one: with
    // both empty it is the request number, and with "12" given it is the hospital number.
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("hospNum");
    QTest::addColumn<QString>("focus");
    QTest::newRow("both empty") << ""
                                << ""
                                << "txtRequestNum";
    QTest::newRow("no hospital number") << "12"
                                        << ""
                                        << "txtHospNum";
    QTest::newRow("no request number") << ""
                                       << "0000202"
                                       << "txtRequestNum";
}

void TestWorklistWindows::retrieveAsksForBothNumbers()
{
    QFETCH(QString, request);
    QFETCH(QString, hospNum);
    QFETCH(QString, focus);
    QVERIFY(logIn(QStringLiteral("RAD01")));
    frmRequestNumEntry w;
    w.show();
    // Qt reports a focus widget only for an active window, so the focus check below would find
    // none without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.Form_Load();
    child<QLineEdit>(w, QStringLiteral("txtRequestNum"))->setText(request);
    child<QLineEdit>(w, QStringLiteral("txtHospNum"))->setText(hospNum);
    w.cmdRetrieve_Click();
    // A single message is expected even when both boxes are empty.
    QCOMPARE(m_db->messageTexts(),
        QStringList { "Please provide Patient request's ACCESSION and HOSPITAL number." });
    // Without a focus widget the name is empty, which fails the comparison instead of crashing on
    // a null pointer.
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdDelete"))->isEnabled());
}

// A doctor cancels only a result the doctor verified; a user who is no doctor cancels any. The
// cancellation withdraws the result, keeps it in the history, and writes the trail and audit row.
void TestWorklistWindows::doctorCancelsOnlyOwnResults_data()
{
    // The verifier is written to the request's result; the last column says whether Retrieve must
    // enable the Cancel button.
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("verifier");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("doctor, own result") << "RAD01"
                                        << "RAD01" << true;
    QTest::newRow("doctor, another's result") << "RAD01"
                                              << "RAD02" << false;
    QTest::newRow("no doctor") << "ADMIN01"
                               << "RAD02" << true;
}

void TestWorklistWindows::doctorCancelsOnlyOwnResults()
{
    QFETCH(QString, user);
    QFETCH(QString, verifier);
    QFETCH(bool, cancelled);
    QVERIFY(logIn(user));
    // Line carries default values for a request and with() replaces one of them, so only the
    // verifier differs from the standard request. The number comes back as text, ready for the
    // box.
    const QString request = addRequest(c(), Line().with(&Line::verifier, verifier));
    // Answers Yes to each question and records its text, title and style for the checks below.
    m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    frmRequestNumEntry w;
    w.Form_Load();
    child<QLineEdit>(w, QStringLiteral("txtRequestNum"))->setText(request);
    child<QLineEdit>(w, QStringLiteral("txtHospNum"))->setText(HospNum);
    w.cmdRetrieve_Click();
    auto *cmdDelete = child<QPushButton>(w, QStringLiteral("cmdDelete"));
    // The decision falls at Retrieve, before any click on the button: for a refused result the
    // button stays disabled.
    QCOMPARE(cmdDelete->isEnabled(), cancelled);
    if (!cancelled) {
        // RAD02 can stand in the expected text because the one refused row has that verifier.
        QCOMPARE(m_db->messageTexts(),
            QStringList { "This result is verified by : RAD02\r\nUnable to continue on cancellation.\r\n\r\n"
                          "Please contact IT department for details." });
        return;
    }
    QCOMPARE(
        child<QLineEdit>(w, QStringLiteral("txtPatientName"))->text(), QStringLiteral("CARMEN VILLANUEVA"));
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtExam"))->text(), QStringLiteral("Chest PA"));
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtDateVerified"))->text(),
        QStringLiteral("12/11/2026 10:15:00"));
    cmdDelete->click();
    QCOMPARE(m_db->messageTexts(),
        QStringList(
            { "Proceed on Result Cancellation?", "Request already updated. You can now enter new result." }));
    // The mask keeps only bits 256 and 512 of the style, so the buttons and the icon, held in
    // other bits, do not affect the comparison.
    QCOMPARE(m_db->messages().first().style & 0x300, 256); // No the default
    const qlonglong n = request.toLongLong();
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?"),
               { n })
            .toInt(),
        0);
    // The result is kept in two tables, and it has to be gone from both; a row left in either
    // would contradict the other.
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"), { n })
            .toInt(),
        0);
    // The interpretation must have been copied to the history, since the rows it came from are
    // deleted.
    QCOMPARE(c().scalar(QStringLiteral(
                            "SELECT Interpretation FROM RADIOLOGY.tbXrResultHistory WHERE RequestNum = ?"),
                    { n })
                 .toString(),
        QStringLiteral("No acute cardiopulmonary findings."));
    // Both request tables must return to X together, in step with the message that a new result
    // can be entered.
    QCOMPARE(
        c().scalar(
               QStringLiteral("SELECT Status FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"), { n })
            .toString(),
        QStringLiteral("X"));
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT Status FROM RADIOLOGY.tbXRRequest WHERE RequestNum = ?"), { n })
            .toString(),
        QStringLiteral("X"));
    QCOMPARE(WindowFixture::auditRows(*m_db, QStringLiteral("CANCEL RESULT (%1)").arg(request)), 1);
    // Searched with contains, so other text in the remarks does not matter. The expected wording
    // is the same for the doctor and for the administrator.
    QVERIFY(
        c().scalar(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = ?"),
               { user })
            .toString()
            .contains(QStringLiteral("Cancelled Result with administrator right,%1-CARMEN VILLANUEVA; ")
                          .arg(request)));
}

// Another number typed after Retrieve takes the Cancel button away: only a retrieved and checked
// result can be cancelled.
void TestWorklistWindows::cancellationActsOnTheRetrievedRequest()
{
    QVERIFY(logIn(QStringLiteral("RAD01")));
    const QString own = addRequest(c());
    // RAD01 may not cancel this one, so cancelling it on the strength of the check made for the
    // first request would break the doctor's rule.
    const QString others = addRequest(c(), Line().with(&Line::verifier, QStringLiteral("RAD02")));
    frmRequestNumEntry w;
    w.Form_Load();
    child<QLineEdit>(w, QStringLiteral("txtRequestNum"))->setText(own);
    child<QLineEdit>(w, QStringLiteral("txtHospNum"))->setText(HospNum);
    w.cmdRetrieve_Click();
    auto *cmdDelete = child<QPushButton>(w, QStringLiteral("cmdDelete"));
    QVERIFY(cmdDelete->isEnabled());
    // Changes the number without a new Retrieve; the change of text alone must disable the button.
    child<QLineEdit>(w, QStringLiteral("txtRequestNum"))->setText(others);
    QVERIFY(!cmdDelete->isEnabled());
    // Calling the handler directly goes past the disabled button, which shows that the handler
    // itself also declines.
    w.cmdDelete_Click();
    QVERIFY(m_db->messageTexts().isEmpty());
    // Both results are still there, the retrieved one as well as the one typed afterwards.
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults")).toInt(), 2);
}

void TestWorklistWindows::savedResultCancellation_data()
{
    // Decides whether the responder presses F12 before Delete; the cancellation must come out the
    // same either way.
    QTest::addColumn<bool>("details");
    QTest::newRow("after F12") << true;
    QTest::newRow("without F12") << false;
}

// The saved-result cancellation, opened by name: F12 shows the request, Delete cancels its result
// with an audit row, whether or not F12 came first; a number without result is told and kept.
void TestWorklistWindows::savedResultCancellation()
{
    QFETCH(bool, details);
    QVERIFY(logIn(QStringLiteral("RAD01")));
    const QString request = addRequest(c());
    const qlonglong n = request.toLongLong();
    // The responder only collects values, and the checks follow after showModal. The QtTest check
    // macros leave a function with a plain return, which does not compile in a lambda that has to
    // return an int.
    QStringList texts;
    // -1 is neither Accepted nor Rejected, so it would show that the responder never reached its
    // end.
    int accepted = -1;
    bool f12 = false;
    bool otherKey = true;
    Ui::setModalResponder([&](QDialog *dialog) {
        // The cast is unchecked and relies on showModal being called with this window's name only.
        auto &w = static_cast<frmCancelResult &>(*dialog);
        auto *number = child<QLineEdit>(w, QStringLiteral("txtRequestNum"));
        // The number without a result is tried first in the same window, which must stay usable
        // for the real number afterwards.
        number->setText(QStringLiteral("999999"));
        w.cmdDelete_Click();
        number->setText(request);
        if (details) {
            // The handler's answer tells whether it took the key: true for F12, false for F11
            // below.
            f12 = w.txtRequestNum_KeyDown(Qt::Key_F12);
            texts << child<QLineEdit>(w, QStringLiteral("txtRefnum"))->text()
                  << child<QLineEdit>(w, QStringLiteral("txtPatientname"))->text()
                  << child<QLineEdit>(w, QStringLiteral("txtExam"))->text();
        }
        otherKey = w.txtRequestNum_KeyDown(Qt::Key_F11);
        // In the row without F12 no details have been loaded at this point, so Delete has to work
        // from the typed number alone.
        w.cmdDelete_Click();
        accepted = w.result();
        return w.result();
    });
    QVERIFY(Windows::showModal(QStringLiteral("frmCancelResult")).shown);
    QCOMPARE(accepted, int(QDialog::Accepted));
    // f12 keeps its initial false when the key was not pressed, so one comparison serves both
    // rows.
    QCOMPARE(f12, details);
    QVERIFY(!otherKey);
    if (details) {
        QCOMPARE(texts.size(), 3);
        QVERIFY(!texts.at(0).isEmpty());
        QVERIFY2(texts.at(1).startsWith(QStringLiteral("VILLANUEVA, CARMEN")), qPrintable(texts.at(1)));
        QCOMPARE(texts.at(2), QStringLiteral("Chest PA"));
    }
    // The order matters: first the refusal of 999999, then the success for the real request, with
    // no question in between.
    QCOMPARE(m_db->messageTexts(),
        (QStringList { "Request 999999 has no result to cancel.",
            "Record Successfully Updated. \r\nYou can now enter new results." }));
    QCOMPARE(m_db->messages().last().title, QStringLiteral("Notification"));
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?"),
               { n })
            .toInt(),
        0);
    QCOMPARE(WindowFixture::auditRows(*m_db, QStringLiteral("CANCEL RESULT (%1)").arg(request)), 1);
    // A refused number must not leave an audit row for a cancellation that did not happen.
    QCOMPARE(WindowFixture::auditRows(*m_db, QStringLiteral("CANCEL RESULT (999999)")), 0);
}

// The address window keeps a comma or a semicolon out of every address box, telling why.
// On the server another workstation's open transaction holds the result being cancelled: the
// cancellation waits for it one budget, showing that it waits, and is then told in the program's
// words, with nothing written and the window left open.
void TestWorklistWindows::aCancellationBehindAnotherWorkstationsRowWaitsAndIsTold()
{
    if (TestDb::engine() != SqlConnection::Engine::PostgreSQL)
        QSKIP("The embedded engine's writers wait for the database, not for a row.");
    // In milliseconds, to match the clock below.
    constexpr int Budget = 2500;
    QVERIFY(logIn(QStringLiteral("RAD01")));
    const QString request = addRequest(c());
    const QString results
        = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?");
    SqlConnection::setLockWait(Budget);
    // Puts the wait back to 0 on each way out, including a failed check, because the setting is
    // static and would carry over to the following tests.
    const auto waitAsBefore = qScopeGuard([] { SqlConnection::setLockWait(0); });
    // Held until the cancellation was told: only a broken test waits the minute out.
    HeldRow other(*m_db, 60000, [&](const SqlConnection &holder) {
        holder.execute(
            QStringLiteral("UPDATE RADIOLOGY.tbRadiologyResults SET EditCount = 1 WHERE RequestNum = ?"),
            { request.toLongLong() });
    });
    // Has to exist before the cancellation starts, or the wait would go unrecorded.
    const WaitLineRecorder line;
    qint64 took = 0;
    // -2 is no dialog result. Should the responder not run, the comparison with 0 further down
    // fails instead of passing by chance.
    int result = -2;
    Ui::setModalResponder([&](QDialog *dialog) {
        // The window is shown and its events are handled first, so it is on screen when the wait
        // begins.
        dialog->show();
        QCoreApplication::processEvents();
        child<QLineEdit>(*dialog, QStringLiteral("txtRequestNum"))->setText(request);
        QElapsedTimer clock;
        clock.start();
        static_cast<frmCancelResult &>(*dialog).cmdDelete_Click();
        took = clock.elapsed();
        // Read straight after the click: 0 here means that the handler did not accept the dialog.
        result = dialog->result();
        return int(QDialog::Rejected);
    });
    QVERIFY(Windows::showModal(QStringLiteral("frmCancelResult")).shown);
    // The order counts: joining without the release would sit out the holder's full minute.
    other.release();
    other.join();
    // The budget is rounded up to whole seconds: (2500 + 999) / 1000 gives 3. An empty answer
    // means that the wait line was as expected; otherwise the text says what was wrong and is
    // printed.
    const QString counted = line.countsOneWait((Budget + 999) / 1000);
    QVERIFY2(counted.isEmpty(), qPrintable(counted));
    // Told only once the whole budget was waited.
    QVERIFY2(took >= Budget, qPrintable(QString::number(took)));
    QCOMPARE(m_db->messageTexts(),
        QStringList {
            QStringLiteral("Another program on this database is busy, and this save waited for it in "
                           "vain: nothing of the save was written. Try again in a moment.") });
    QCOMPARE(result, 0);
    // The result row is still present and the next check finds no audit row, so neither half of
    // the cancellation was written.
    QCOMPARE(c().scalar(results, { request.toLongLong() }).toInt(), 1);
    QCOMPARE(WindowFixture::auditRows(*m_db, QStringLiteral("CANCEL RESULT (%1)").arg(request)), 0);
}

// The window's four address boxes share one rule, so the same text is typed into each of them and
// must lose both separators.
void TestWorklistWindows::addressWindowRefusesSeparators()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    QStringList typed;
    Ui::setModalResponder([&typed](QDialog *dialog) {
        auto &w = static_cast<frmEMAIL &>(*dialog);
        for (int i = 0; i < 4; ++i) {
            QTest::keyClicks(w.txtEmailAdd(i), QStringLiteral("a,b;c@x.org"));
            typed << w.txtEmailAdd(i)->text();
        }
        w.closeWindow();
        return w.result();
    });
    QVERIFY(Windows::showModal(QStringLiteral("frmEMAIL")).shown);
    QCOMPARE(typed, QStringList(4, QStringLiteral("abc@x.org")));
    // Four boxes with one comma and one semicolon each give 4 x 2 = 8 messages, one for each
    // refused key.
    QCOMPARE(m_db->messages().size(), 8);
    QCOMPARE(m_db->messages().first().text,
        QStringLiteral("Comma (,) and semecolon (;) are not allowed in email addresses."));
    QCOMPARE(m_db->messages().first().style, int(Ui::Critical));
    QCOMPARE(m_db->messages().first().title, QStringLiteral("Validate Email Address"));
}

// With administrator log-ins required, the administrator is asked for even when the answer is
// No; then nothing is cancelled.
void TestWorklistWindows::administratorAskedBeforeTheAnswer()
{
    QVERIFY(logIn(QStringLiteral("RAD01")));
    const QString request = addRequest(c());
    // Counts any dialog that opens, so the expected 1 also rules out a second prompt between
    // Retrieve and Delete.
    int asked = 0;
    WindowFixture::requireAdministrator(*m_db, true);
    // Plays the administrator: fills in the log-in and accepts it. It replaces the responder from
    // logIn, which would have rejected the prompt.
    Ui::setModalResponder([&asked](QDialog *dialog) {
        ++asked;
        dialog->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(QStringLiteral("ADMIN01"));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
        return int(QDialog::Accepted);
    });
    // Declines the question, so what follows shows a granted administrator log-in together with a
    // refused cancellation.
    m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    frmRequestNumEntry w;
    w.Form_Load();
    child<QLineEdit>(w, QStringLiteral("txtRequestNum"))->setText(request);
    child<QLineEdit>(w, QStringLiteral("txtHospNum"))->setText(HospNum);
    w.cmdRetrieve_Click();
    w.cmdDelete_Click();
    QCOMPARE(asked, 1);
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyResults")).toInt(), 1);
    QCOMPARE(WindowFixture::auditRows(*m_db, QStringLiteral("CANCEL RESULT (%1)").arg(request)), 0);
}

void TestWorklistWindows::statusListRowsAndColours()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    // Taken from the server's date rather than the workstation's clock, so the two need not agree
    // on the day.
    const QString yesterday
        = StoredProcs::GetServerDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The blanks around V are deliberate: the state must get its colour even when it is stored
    // padded.
    for (const char *state : { "X", "Y", " V ", "R" })
        addRequest(c(), Line().with(&Line::state, QLatin1String(state)));
    addRequest(c(), Line().with(&Line::transDate, yesterday));
    frmRequestStatus w;
    w.Form_Load();
    auto *grid = child<QTableWidget>(w, QStringLiteral("grdRequest"));
    // Five requests exist, but the list opens on today's, so yesterday's is left out.
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(G().gFromPendingList, QStringLiteral("1"));
    // In the order of the states added above: X blue, Y magenta, V green, R red. The loop relies
    // on the list keeping that order.
    const QList<QColor> colours { QColor(0, 0, 255), QColor(255, 0, 255), QColor(0, 0xC0, 0),
        QColor(255, 0, 0) };
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(
            grid->item(r, frmRequestStatus::PatientName)->text(), QStringLiteral("VILLANUEVA, CARMEN LIM"));
        QCOMPARE(grid->item(r, frmRequestStatus::HospNum)->foreground().color(), colours.at(r));
    }
    // The state column is hidden yet still present in the grid.
    QVERIFY(grid->isColumnHidden(frmRequestStatus::State));
    QVERIFY(!grid->isColumnHidden(frmRequestStatus::RequestNum));
    QCOMPARE(grid->item(0, frmRequestStatus::Age)->text().isEmpty(), false);
    // Yesterday's line with the date moved, and the search text narrows by name.
    w.cmdYesterday_Click();
    QCOMPARE(grid->rowCount(), 1);
    // Lower case on purpose: the stored name is in capitals and must still be found.
    child<QLineEdit>(w, QStringLiteral("txtSearch"))->setText(QStringLiteral("villanueva, carmen"));
    w.CmdToday_Click();
    QCOMPARE(grid->rowCount(), 4);
    // No patient of that name was added, so a search that ignored the text would show rows here.
    child<QLineEdit>(w, QStringLiteral("txtSearch"))->setText(QStringLiteral("SANTOS"));
    w.LoadRequestStatus();
    QCOMPARE(grid->rowCount(), 0);
}

void TestWorklistWindows::statusListWithoutRows()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    frmRequestStatus w;
    w.Form_Load();
    // With no line to act on, the grid, the print button and both ways to the procedure times are
    // switched off.
    QVERIFY(!child<QTableWidget>(w, QStringLiteral("grdRequest"))->isEnabled());
    QVERIFY(!child<QPushButton>(w, QStringLiteral("cmdPrint"))->isEnabled());
    QVERIFY(!child<QPushButton>(w, QStringLiteral("CmdTime"))->isEnabled());
    QVERIFY(!w.findChild<QAction *>(QStringLiteral("mnuDateandTime"))->isEnabled());
    // An apostrophe in the search text is only a character.
    child<QLineEdit>(w, QStringLiteral("txtSearch"))->setText(QStringLiteral("O'BRIEN"));
    w.LoadRequestStatus();
    // A search text that broke the statement would show up here as a message.
    QVERIFY(m_db->messageTexts().isEmpty());
}

// The first batch at once, the next as the user scrolls to the list's end, every request for a
// sort by a heading.
void TestWorklistWindows::statusListReadsInBatches()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    // Starting at the server's midnight and adding seconds keeps the requests within one day:
    // number 449 falls at 00:07:29. It also gives each its own time, so the order of the list is
    // fixed.
    const QDateTime midnight(c().serverNow().date(), QTime(0, 0));
    const auto at
        = [&midnight](int i) { return midnight.addSecs(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    {
        // One transaction for the 450 inserts saves a commit for each. It must be committed before
        // the window loads.
        Transaction t(c());
        for (int i = 0; i < 450; ++i)
            addRequest(c(), Line().with(&Line::state, QStringLiteral("R")).with(&Line::transDate, at(i)));
        t.commit();
    }
    frmRequestStatus w;
    w.show();
    // The grid needs a laid-out window for scrolling to its end to mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Form_Load();
    auto *grid = child<QTableWidget>(w, QStringLiteral("grdRequest"));
    QCOMPARE(grid->rowCount(), PickList::BatchRows);
    grid->scrollToBottom();
    // The test needs more than two batches among its 450 requests; otherwise this count could not
    // be told from a list read to its end.
    const int read = 2 * PickList::BatchRows;
    QCOMPARE(grid->rowCount(), read);
    // The requests read later are in their state's colour, in the list's order.
    QCOMPARE(grid->item(read - 1, frmRequestStatus::HospNum)->foreground().color(), QColor(255, 0, 0));
    // The sort key holds the date as year, month, day and time, which can be compared directly
    // with the text the request was added with.
    QCOMPARE(grid->item(read - 1, frmRequestStatus::TransDate)->data(ModFunc::SortKeyRole).toString(),
        at(read - 1));

    // Sorted by date, newest first on the second click: the last request leads.
    for (int click = 0; click < 2; ++click)
        emit grid->horizontalHeader()->sectionClicked(frmRequestStatus::TransDate);
    // Sorting only the rows read so far would give a wrong first line, so the rest must have been
    // fetched as well.
    QCOMPARE(grid->rowCount(), 450);
    QCOMPARE(grid->item(0, frmRequestStatus::TransDate)->data(ModFunc::SortKeyRole).toString(), at(449));
    QVERIFY(m_db->messageTexts().isEmpty());
}

// A cancelled row prints nothing; a cash row offers its charge slip only where the institution
// allows it; the request form is shown in the viewer.
void TestWorklistWindows::statusRowActions()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    // The report files have to be in place before a print is asked for.
    for (const char *file :
        { "ChargeSlip_NewFormat.rpt", "RadioConsultationCharged.rpt", "PatientPhoto.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    // Sets up the three rows used by number below: row 0 can be printed, row 1 is cancelled, and
    // row 2 has a slip number beginning with OR, which is treated as cash. The blanks before OR
    // must not hide that.
    addRequest(c(), Line().with(&Line::state, QStringLiteral("X")));
    addRequest(c(), Line().with(&Line::state, QStringLiteral("R")));
    addRequest(
        c(), Line().with(&Line::state, QStringLiteral("X")).with(&Line::refNum, QStringLiteral("  OR5501")));
    frmRequestStatus w;
    w.Form_Load();
    auto *print = child<QPushButton>(w, QStringLiteral("cmdPrint"));
    auto *chargeslip = w.findChild<QAction *>(QStringLiteral("mnuChargeslipPrinting"));

    w.grdRequest_Click(1);
    QVERIFY(!print->isEnabled());
    QVERIFY(!w.grdRequest_MouseDown(1));
    // Called directly, past the disabled button, the print must still refuse and say why.
    w.PrintChargeSlip();
    QCOMPARE(m_db->messageTexts(), QStringList { "Can't print cancelled transaction!" });

    w.grdRequest_Click(2);
    // The row itself is accepted here; only the charge slip entry is withheld from it.
    QVERIFY(w.grdRequest_MouseDown(2));
    QVERIFY(!chargeslip->isVisible());
    w.PrintChargeSlip();
    QCOMPARE(m_db->messageTexts().last(), QStringLiteral("Can't print chargeslip for cash basis!"));
    G().gPrintCSlipCashOnRequest = true;
    // Called again because the entry's visibility is worked out on each call, so the changed
    // setting shows only now.
    QVERIFY(w.grdRequest_MouseDown(2));
    QVERIFY(chargeslip->isVisible());

    w.grdRequest_Click(0);
    QVERIFY(print->isEnabled());
    // The details beside the list follow the clicked row.
    QCOMPARE(child<QLabel>(w, QStringLiteral("lblDoctor"))->text(), QStringLiteral("DR. Ana Mendoza Reyes"));
    w.cmdPrint_Click();
    w.PrintChargeSlip();
    // Only row 0 opened report windows; the refused prints on rows 1 and 2 would have added
    // captions ahead of these.
    QCOMPARE(m_shown, QStringList({ "Exam Request Form", "Exam Charge Slip" }));
}

// At BQA "Print Request Form" prints the form with the slip's charged items: the department's
// examinations with their quantities and amounts, then the slip's other lines.
void TestWorklistWindows::statusRequestFormAtBqaListsTheChargedItems()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    for (const char *file : { "RadioConsultationCharged.rpt", "PatientPhoto.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    // Takes the default slip number, C100X, which the supply line below repeats so that both
    // belong to one slip.
    const QString request = addRequest(c(), Line().with(&Line::state, QStringLiteral("X")));
    // The amount covers the whole line: quantity 2 with amount 700 must print as 700.00, not
    // 1400.00. The supply line does the same with 3 and 90.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET RequestKind = 'C', Quantity = 2, "
                               "Amount = 700 WHERE RequestNum = ?"),
        { request.toLongLong() });
    c().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RefNum, TransDate, ItemID, "
                       "Description, RevenueID, DepartmentID, HospNum, IdNum, Quantity, Amount) VALUES "
                       "('S', 'C100X', '2026-12-11 09:00:00', 'SUP-7', 'CONTRAST SYRINGE', 'XR', 'CS', "
                       "?, ?, 3, 90)"),
        { WorklistFixture::HospNum, WorklistFixture::IdNum });
    // Presses Print inside the viewer and then closes it. This replaces the responder from logIn,
    // so no captions are collected in this test.
    Ui::setModalResponder([](QDialog *dialog) {
        if (auto *viewer = qobject_cast<frmReport *>(dialog))
            viewer->cmdPrint_Click();
        return int(QDialog::Rejected);
    });
    // Must be in place before the print, whose text it captures for the checks.
    const ReportFixture::PdfRecorder printer(m_db->folder());
    G().gSiteCode = QStringLiteral("BQA");
    frmRequestStatus w;
    w.Form_Load();
    w.grdRequest_Click(0);
    w.cmdPrint_Click();
    G().gSiteCode.clear();
    QCOMPARE(m_db->messageTexts(), QStringList());
    QCOMPARE(printer.texts().size(), 1);
    QString missing;
    // The texts must appear in this sequence, which checks the order of the two sections and their
    // totals as well as the contents. The first text not found is reported through missing.
    QVERIFY2(ReportFixture::containsInOrder(printer.texts().first(),
                 { "VILLANUEVA", "C100X", "CHARGED EXAMINATIONS", "XR001", "Chest PA", "2", "700.00",
                     "Examinations charged 700.00", "OTHER CHARGES", "CS", "CONTRAST SYRINGE", "3", "90.00",
                     "Other charges 90.00" },
                 &missing),
        qPrintable(missing));
}

// A slip's doctor's fee and supply lines are listed by the names the charge windows give them.
void TestWorklistWindows::statusNamesFeeAndSupplyLines()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    const QString exam = addRequest(c(), Line().with(&Line::state, QStringLiteral("X")));
    // The supply's name is stored only here and not in its request line, so the list has to look
    // it up by item number.
    c().execute(QStringLiteral("INSERT INTO INVENTORY.tbInvMaster (ItemID, LocationID, ItemName) VALUES "
                               "('SUP-7', '165', 'CONTRAST SYRINGE')"));
    c().execute(QStringLiteral("INSERT INTO INVENTORY.tbInvStockCard (RefNum, ItemID, Quantity, LocationID) "
                               "VALUES ('C100X', 'SUP-7', 1, '165')"));
    // Copies the examination's slip, date and patient into two more lines with an empty
    // description: MD with a doctor's number and CS with a supply's. A name shown for them can
    // therefore only come from a lookup.
    for (const auto &[department, item] : { std::pair { "MD", "D0001" }, std::pair { "CS", "SUP-7" } })
        c().execute(QStringLiteral(
                        "INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RefNum, TransDate, ItemID, "
                        "Description, RevenueID, DepartmentID, HospNum, IdNum, LastName, FirstName, "
                        "MiddleName) SELECT 'R', RefNum, TransDate, ?, '', RevenueID, ?, HospNum, IdNum, "
                        "LastName, FirstName, MiddleName FROM RADIOLOGY.tbRadiologyRequests "
                        "WHERE RequestNum = ?"),
            { QLatin1String(item), QLatin1String(department), exam.toLongLong() });
    // The doctor's name is read from the table, so the expected text follows whatever the test
    // database holds.
    const Rows doctor = c().query(
        QStringLiteral("SELECT LastName, FirstName FROM BUILD_FILE.tbCoDoctor WHERE DoctorID = 'D0001'"));
    frmRequestStatus w;
    w.Form_Load();
    QStringList names;
    for (int r = 0; r < child<QTableWidget>(w, QStringLiteral("grdRequest"))->rowCount(); ++r)
        names << w.cell(r, frmRequestStatus::Procedure);
    // The order of the rows is not the point here, so the names are sorted. Capitals sort before
    // small letters, which puts CONTRAST ahead of Chest.
    names.sort();
    QCOMPARE(names,
        (QStringList { QStringLiteral("CONTRAST SYRINGE"), QStringLiteral("Chest PA"),
            QStringLiteral("PROF. FEE: DR. ") + doctor.text(0, u"LastName") + QStringLiteral(", ")
                + doctor.text(0, u"FirstName") }));
}

// The times go to the request the panel was opened for, even when another row is current at Save.
void TestWorklistWindows::procedureTimesStayWithTheirRow()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    const QString first = addRequest(c(), Line().with(&Line::state, QStringLiteral("X")));
    addRequest(c(), Line().with(&Line::state, QStringLiteral("X")));
    frmRequestStatus w;
    w.Form_Load();
    // Row 0 is the first request; opening the panel ties the times to it.
    w.grdRequest_Click(0);
    w.mnuDateandTime_Click();
    child<QDateEdit>(w, QStringLiteral("dtReportDate"))->setDate(QDate(2026, 12, 11));
    child<QTimeEdit>(w, QStringLiteral("dtReportTime"))->setTime(QTime(16, 30));
    child<QDateEdit>(w, QStringLiteral("dtBeginDate"))->setDate(QDate(2026, 12, 11));
    child<QTimeEdit>(w, QStringLiteral("dtBeginTime"))->setTime(QTime(16, 5));
    // Makes the second request current while the panel is still open, which is the situation under
    // test.
    w.grdRequest_Click(1);
    w.cmdOk_Click();
    const Rows stored = c().query(QStringLiteral("SELECT RequestNum, HospNum, DateandTime, StartDate FROM "
                                                 "RADIOLOGY.tbRadioDateofProcedureDone"));
    // One stored row, under the first number, shows that the times were neither moved to the
    // second request nor written for both.
    QCOMPARE(stored.count(), 1);
    QCOMPARE(stored.text(0, u"RequestNum"), first);
    // The date box and the time box are joined into one value: the report time goes to DateandTime
    // and the begin time to StartDate.
    QCOMPARE(stored.text(0, u"DateandTime"), QStringLiteral("2026-12-11 16:30:00"));
    QCOMPARE(stored.text(0, u"StartDate"), QStringLiteral("2026-12-11 16:05:00"));
    // Opened again, the panel shows the stored times.
    w.grdRequest_Click(0);
    // Puts a different time in the box first. Without that, the 16:30 typed earlier would still be
    // there and the check would pass even if nothing were read back.
    child<QTimeEdit>(w, QStringLiteral("dtReportTime"))->setTime(QTime(8, 0));
    w.mnuDateandTime_Click();
    QCOMPARE(child<QTimeEdit>(w, QStringLiteral("dtReportTime"))->time(), QTime(16, 30));
}

void TestWorklistWindows::reasonForAnExamWithoutResult()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    // The Y request becomes row 0, for which the panel must stay closed; the X request becomes row
    // 1, for which it opens.
    addRequest(c(), Line().with(&Line::state, QStringLiteral("Y")));
    const QString waiting = addRequest(
        c(), Line().with(&Line::state, QStringLiteral("X")).with(&Line::refNum, QStringLiteral("C200X")));
    frmRequestStatus w;
    w.Form_Load();
    // The checks use isHidden because the window is never shown: isVisible would be false for the
    // panel in either case.
    auto *panel = w.findChild<QFrame *>(QStringLiteral("fraNoResult"));
    w.grdRequest_Click(0);
    w.lblNoResult_Click();
    QVERIFY(panel->isHidden());
    w.grdRequest_Click(1);
    w.lblNoResult_Click();
    QVERIFY(!panel->isHidden());
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtRefNum"))->text(), QStringLiteral("C200X"));
    // The apostrophe checks that the reason is stored as typed and does not end the SQL text
    // early.
    child<QPlainTextEdit>(w, QStringLiteral("txtCancelReason"))
        ->setPlainText(QStringLiteral("Patient's refusal"));
    w.lblUpdateWoResult_Click();
    QVERIFY(panel->isHidden());
    const qlonglong n = waiting.toLongLong();
    QCOMPARE(c().scalar(QStringLiteral("SELECT CancelReason FROM RADIOLOGY.tbXRRequest WHERE RequestNum = ?"),
                    { n })
                 .toString(),
        QStringLiteral("Patient's refusal"));
    // Row 1 is still the clicked one, so the panel opens for the same request and shows its saved
    // reason.
    w.lblNoResult_Click();
    QCOMPARE(child<QPlainTextEdit>(w, QStringLiteral("txtCancelReason"))->toPlainText(),
        QStringLiteral("Patient's refusal"));
}

// Every row the procedure returns is taken: the first row's values, every row's numbers, codes
// and names in the globals; a null date gives empty date and time.
void TestWorklistWindows::requestSearchTakesEveryRow()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    // The afternoon time makes the twelve-hour form visible: 14:05 must come back as 02:05 PM,
    // apart from its date.
    const QString a = addRequest(c(),
        Line()
            .with(&Line::state, QStringLiteral("X"))
            .with(&Line::transDate, QStringLiteral("2014-02-03 14:05:00")));
    const QString b = addRequest(c(),
        Line()
            .with(&Line::state, QStringLiteral("X"))
            .with(&Line::itemId, QStringLiteral("XR002"))
            .with(&Line::exam, QStringLiteral("Skull AP")));
    clsRequestSearch s;
    // The section has to be set before Validate, which does the search.
    s.RevenueID = QStringLiteral("XR");
    QVERIFY(s.Validate(a + QLatin1Char('|') + b));
    QCOMPARE(s.Requestnum(), a + QLatin1Char('|') + b);
    // The separators differ by field: a bare bar between the numbers, a bar with blanks between
    // the codes, and a slash with blanks between the names.
    QCOMPARE(s.ExamID(), QStringLiteral("XR001 | XR002"));
    QCOMPARE(s.Exam(), QStringLiteral("Chest PA / Skull AP"));
    QCOMPARE(s.HospNum(), HospNum);
    QCOMPARE(s.RefNum(), QStringLiteral("C100X"));
    QCOMPARE(s.TransDate(), QStringLiteral("02/03/2014"));
    QCOMPARE(s.TransTime(), QStringLiteral("02:05 PM"));
    QCOMPARE(s.Status(), QStringLiteral("X"));
}

// Nothing found: the pick list opens; closed without a choice the answer is false and the
// globals stay; a choice is fetched by its numbers.
void TestWorklistWindows::requestSearchPicksWhenNothingFound()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    const QString a = addRequest(c(), Line().with(&Line::state, QStringLiteral("X")));
    // A recognisable value, so that a cancelled choice which overwrote or emptied the global would
    // be noticed.
    G().gSelectedRequestNums = QStringLiteral("earlier");
    QString title;
    bool choose = false;
    // The variables are captured by reference, so setting choose later changes the answer without
    // installing a new responder. Any dialog other than the pick list is rejected.
    Ui::setModalResponder([&](QDialog *dialog) {
        auto *pick = qobject_cast<frmSearchRequest *>(dialog);
        if (!pick)
            return int(QDialog::Rejected);
        title = pick->FormTitle;
        if (!choose)
            return int(QDialog::Rejected);
        // Fills in the two fields by which the pick list hands over a choice, standing in for the
        // user's marks and the Select button.
        pick->Valid = true;
        pick->ResultCode = a;
        return int(QDialog::Accepted);
    });
    clsRequestSearch s;
    s.RevenueID = QStringLiteral("XR");
    s.CancelMode = true;
    QVERIFY(!s.Validate(QString()));
    // CancelMode is what gives the pick list this title.
    QCOMPARE(title, QStringLiteral("Request Cancellation"));
    QCOMPARE(G().gSelectedRequestNums, QStringLiteral("earlier"));
    choose = true;
    // A blank counts as nothing entered, just as the null text did above.
    QVERIFY(s.Validate(QStringLiteral(" ")));
    QCOMPARE(s.Requestnum(), a);
}

void TestWorklistWindows::pickListMarksOneSlip()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    // Slip OR7001 gets two requests with one of slip C300X added between them, so the marks made
    // below have to step over a foreign slip.
    const QString a1 = addRequest(
        c(), Line().with(&Line::state, QStringLiteral("X")).with(&Line::refNum, QStringLiteral("OR7001")));
    addRequest(
        c(), Line().with(&Line::state, QStringLiteral("X")).with(&Line::refNum, QStringLiteral("C300X")));
    const QString a2 = addRequest(
        c(), Line().with(&Line::state, QStringLiteral("X")).with(&Line::refNum, QStringLiteral("OR7001")));
    frmSearchRequest w;
    // The fields are the window's input and must be set before Form_Load, which picks the search
    // mode from Criteria.
    w.FormTitle = QStringLiteral("Request Cancellation");
    w.Criteria = QStringLiteral("OR7001");
    w.SP = QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel");
    w.CancelMode = true;
    w.RevenueID = QStringLiteral("XR");
    w.Form_Load();
    auto *grid = child<QTableWidget>(w, QStringLiteral("grdTable"));
    // Loading only prepares the search; no rows are read yet.
    QCOMPARE(grid->rowCount(), 0);
    // A slip number as the starting text searches by slip.
    auto *mode = child<QComboBox>(w, QStringLiteral("cmbSearch"));
    QCOMPARE(mode->currentText(), QStringLiteral("ChargeSlip #"));
    // Switches to searching by name, where "villa" finds the three requests of VILLANUEVA whatever
    // their slip.
    mode->setCurrentIndex(0);
    child<QLineEdit>(w, QStringLiteral("txtSearch"))->setText(QStringLiteral("villa"));
    w.SearchRequests();
    QCOMPARE(grid->rowCount(), 3);
    // Nothing is marked yet, so Select must refuse.
    w.cmdSelect_Click();
    QCOMPARE(m_db->messageTexts(), QStringList { "There was a problem loading Item/Exam RequestNumber." });
    // Newest first, the grid holds a2, the C300X request and a1. Row 2 is marked, row 1 is refused
    // because its slip differs, and row 0 then joins row 2.
    w.grdTable_Click(2);
    w.grdTable_Click(1);
    QCOMPARE(m_db->messageTexts().last(), QStringLiteral("Cannot Process with different Chargeslip Number."));
    w.grdTable_Click(0);
    w.cmdSelect_Click();
    QCOMPARE(m_db->messageTexts().last(),
        QStringLiteral(
            "You are not allowed to cancel paid transactions. Please coordinate to cashier for the "
            "cancellation/adjustment of OR."));
    QVERIFY(!w.Valid);
    // The same marks are now accepted, so the refusal came from the cancel mode alone and did not
    // clear them.
    w.CancelMode = false;
    w.cmdSelect_Click();
    QVERIFY(w.Valid);
    // A name lists its newest requests first; the marked ones are handed over in grid order.
    QCOMPARE(w.ResultCode, a2 + QLatin1Char('|') + a1);
    QCOMPARE(w.chargeslip, QStringLiteral("OR7001"));
}

// The pick list reads a name's requests a batch at a time as the user scrolls, newest first; a
// sort by a heading first reads the rest.
void TestWorklistWindows::pickListReadsInBatches()
{
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    // One full batch and 50 more, so a single scroll reaches the end.
    const int count = PickList::BatchRows + 50;
    QStringList numbers;
    {
        Transaction t(c());
        // Prepending keeps the newest number first, as the list is expected to show them.
        for (int i = 0; i < count; ++i)
            numbers.prepend(addRequest(c(), Line().with(&Line::state, QStringLiteral("X"))));
        t.commit();
    }
    frmSearchRequest w;
    w.SP = QStringLiteral("RADIOLOGY..spRadio_SearchRequest");
    w.RevenueID = QStringLiteral("XR");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.Form_Load();
    child<QLineEdit>(w, QStringLiteral("txtSearch"))->setText(QStringLiteral("villa"));
    w.SearchRequests();
    auto *grid = child<QTableWidget>(w, QStringLiteral("grdTable"));
    QCOMPARE(grid->rowCount(), PickList::BatchRows);
    grid->scrollToBottom();
    QCOMPARE(grid->rowCount(), count);
    // Comparing the whole column also catches a request repeated or skipped where the two batches
    // meet.
    QCOMPARE(WindowFixture::columnTexts(grid, 1), numbers);

    // A new search starts again from one batch, which leaves unread rows for the sort below.
    w.SearchRequests();
    QCOMPARE(grid->rowCount(), PickList::BatchRows);
    // The grid has not been scrolled since the search, so the added rows can only come from the
    // click on the heading.
    emit grid->horizontalHeader()->sectionClicked(1);
    QCOMPARE(grid->rowCount(), count);
    QVERIFY(m_db->messageTexts().isEmpty());
}

void TestWorklistWindows::requestListsSortTheirDatesByDate_data()
{
    QTest::addColumn<QString>("window");
    // The name decides which of the two windows the test loads and searches.
    QTest::newRow("request status") << QStringLiteral("frmRequestStatus");
    QTest::newRow("request pick list") << QStringLiteral("frmSearchRequest");
}

// The request lists show a request's date as every other list does; a click on the heading sorts
// by the date across months and years, not by the text shown.
void TestWorklistWindows::requestListsSortTheirDatesByDate()
{
    QFETCH(QString, window);
    QVERIFY(logIn(QStringLiteral("CLERK01")));
    // Neither added in date order nor in the same order by date and by text, so a sort that does
    // nothing or sorts by the shown text is found out.
    for (const char *when : { "2025-12-01 00:00:00", "2026-01-05 14:05:00", "2025-02-03 08:30:00" })
        addRequest(
            c(), Line().with(&Line::state, QStringLiteral("X")).with(&Line::transDate, QLatin1String(when)));
    frmRequestStatus status;
    frmSearchRequest pick;
    QTableWidget *grid = nullptr;
    int column = 0;
    if (window == u"frmRequestStatus") {
        status.Form_Load();
        // The status list opens on today's requests only, so its range is widened to cover these
        // dates; the pick list is searched by name instead.
        child<QDateEdit>(status, QStringLiteral("dtStartDate"))->setDate(QDate(2025, 1, 1));
        child<QDateEdit>(status, QStringLiteral("DTEndDate"))->setDate(QDate(2026, 12, 31));
        status.LoadRequestStatus();
        grid = child<QTableWidget>(status, QStringLiteral("grdRequest"));
        column = frmRequestStatus::TransDate;
    } else {
        pick.SP = QStringLiteral("RADIOLOGY..spRadio_SearchRequest");
        pick.RevenueID = QStringLiteral("XR");
        pick.Form_Load();
        child<QLineEdit>(pick, QStringLiteral("txtSearch"))->setText(QStringLiteral("villa"));
        pick.SearchRequests();
        grid = child<QTableWidget>(pick, QStringLiteral("grdTable"));
        column = frmSearchRequest::DateColumn;
    }
    // Oldest first. A request at midnight is shown without a time, as "12/01/2025".
    const QStringList byDate { "02/03/2025 08:30 AM", "12/01/2025", "01/05/2026 02:05 PM" };
    QStringList shown = WindowFixture::columnTexts(grid, column);
    // Sorting the shown texts makes the check independent of the list's starting order. By text,
    // 01/05/2026 comes before 02/03/2025 and 12/01/2025, which is not the order of the dates.
    shown.sort();
    QCOMPARE(shown, (QStringList { byDate.at(2), byDate.at(0), byDate.at(1) }));
    emit grid->horizontalHeader()->sectionClicked(column);
    QCOMPARE(WindowFixture::columnTexts(grid, column), byDate);
    emit grid->horizontalHeader()->sectionClicked(column);
    QCOMPARE(
        WindowFixture::columnTexts(grid, column), (QStringList { byDate.at(2), byDate.at(1), byDate.at(0) }));
    if (window == u"frmRequestStatus") {
        // The line's birth date and the clicked line's, in the same form.
        QCOMPARE(grid->item(0, frmRequestStatus::BirthDate)->text(), QStringLiteral("04/02/1983"));
        // The label is filled from the clicked row, so the click must come first.
        status.grdRequest_Click(0);
        QCOMPARE(child<QLabel>(status, QStringLiteral("txtBdate"))->text(), QStringLiteral("04/02/1983"));
    }
}

// Supplies main with an application object and runs the private slots in the order of their
// declaration. The moc file is included below because a class with Q_OBJECT is defined in this
// source file itself.
QTEST_MAIN(TestWorklistWindows)
#include "tst_worklistwindows.moc"
