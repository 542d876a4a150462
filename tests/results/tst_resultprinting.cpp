/*
 * Runs the result window from log-in to printed page: it verifies a result with direct printing
 * on, then reads the outcome from the window's state, the recorded messages, the spool folder and
 * the jobs of a test queue. The three data rows share the same steps and differ in the queue they
 * set up. The desk's rights and options are set after the log-in, so they replace whatever it set,
 * and settings, queue and requests are in place before the window loads.
 */
#include "PrintService.h"
#include "WindowFixture.h"

#include "DemoResultEntry.h"
#include "ReportFiles.h"
#include "ResultsWindows.h"
#include "SecurityWindows.h"
#include "Settings.h"
#include "SourcePaths.h"
#include "UserRights.h"
#include "frmResultEntry.h"

#include <QTextEdit>

using namespace WindowFixture;
using PrintService::KeptJob;
using PrintService::TestQueues;

namespace {

// The administrator's desk: results go straight to the printer, and verifying asks no proof.
void directPrintingDesk()
{
    // QFile::copy makes no folders and does not overwrite, so the folder is created and an older
    // form removed first.
    QDir().mkpath(ReportFiles::reportsFolder());
    const QString form = QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("RadioResult.rpt"));
    QFile::remove(form);
    // QVERIFY returns without a value on failure, so this helper has to stay void.
    QVERIFY(QFile::copy(SourcePaths::file(QStringLiteral("Reports/RadioResult.rpt")), form));
    Globals &g = G();
    g.gVerifyByFingerPrint = false;
    g.gVerifyByPassword = false;
    g.gLoginIDRequired = false;
    g.gReasonEdit = false;
    g.gResultFormatted = false;
    // The test fills in no exam date.
    g.gRequireExamDate = false;
    g.gResultUpdateOnlyByRadiologist = false;
    UserRights().gRightVerify = true;
    UserRights().gRightPrintResult = true;
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("RESULTENTRY"),
        QStringLiteral("DIRECTRESULTPRINTING"), QStringLiteral("1"));
}

} // namespace

class TestResultPrinting : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, before the first data row.
    void initTestCase()
    {
        registerResultsWindows();
        registerSecurityWindows();
    }

    void anAdministratorsDirectPrintReachesTheQueueOrIsTold_data();
    void anAdministratorsDirectPrintReachesTheQueueOrIsTold();
};

void TestResultPrinting::anAdministratorsDirectPrintReachesTheQueueOrIsTold_data()
{
    QTest::addColumn<QString>("queue"); // "default", "another" (no default), "refusing"
    QTest::newRow("the workstation's default printer") << "default";
    QTest::newRow("no default printer, another one") << "another";
    QTest::newRow("the queue refuses jobs") << "refusing";
}

// ADMIN01 with direct result printing: Save Verify/Prt verifies the result and prints it on A4 at
// once, through a real queue, or says where the page went or why it did not.
void TestResultPrinting::anAdministratorsDirectPrintReachesTheQueueOrIsTold()
{
    QFETCH(QString, queue);
    REQUIRE_TEST_PRINT_SERVICE();
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    directPrintingDesk();
    const QString spool = QDir(db.folder()).filePath(QStringLiteral("spool"));
    Settings::SaveSetting(
        QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"), QStringLiteral("SpoolFolder"), spool);
    // Destroyed in reverse order: first the window, then the queues, then the database with its
    // folder.
    TestQueues queues;
    // The rows "default" and "refusing" use RadLaser as the default printer; "another" adds
    // FrontDesk without making it the default.
    const QString printer
        = queue == QLatin1String("another") ? QStringLiteral("FrontDesk") : QStringLiteral("RadLaser");
    QVERIFY(queues.add(printer, queue != QLatin1String("another")));
    if (queue == QLatin1String("refusing"))
        QVERIFY(queues.reject(printer, QStringLiteral("Out of toner")));

    HospitalDb::loadResultEntryRequests(db.connection());
    const QString request
        = db.connection()
              .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                     "WHERE RevenueID = 'XR' AND Status = 'X'"))
              .toString();
    frmResultEntry w;
    // Request and section must be set before Form_Load(), which is called directly here.
    w.Requestnum = request;
    w.RevenueID = QStringLiteral("XR");
    QVERIFY(w.Form_Load());
    w.txtInterpretation()->setPlainText(QStringLiteral("No acute cardiopulmonary findings."));
    child<QLineEdit>(w, QStringLiteral("txtRadTechID"))->setText(QStringLiteral("TECH01"));
    child<QLineEdit>(w, QStringLiteral("txtRadTech"))->setText(QStringLiteral("Tech One"));
    // The radiologist's ID is typed and confirmed with Return, so the window's own key handling
    // takes part; setText() would send no key events.
    QLineEdit *radiologist = child<QLineEdit>(w, QStringLiteral("txtRadioID"));
    QTest::keyClicks(radiologist, QStringLiteral("D0001"));
    QTest::keyClick(radiologist, Qt::Key_Return);
    db.recordMessages();
    w.cmdPrintVerify_Click();

    // Holds for the refusing queue too: a page that cannot be printed does not undo the
    // verification.
    QCOMPARE(w.state(), ResultEntry::ResultState::Verified);
    const auto spoolFiles
        = [&spool] { return QDir(spool).entryList({ QStringLiteral("*.pdf") }, QDir::Files); };
    const QStringList spooled = spoolFiles();
    if (queue == QLatin1String("refusing")) {
        // The one copy stays in the spool folder, and the message gives the queue's reason and
        // that copy's path.
        QCOMPARE(spooled.size(), 1);
        QCOMPARE(db.messageTexts(),
            QStringList {
                QStringLiteral("The printer RadLaser takes no jobs now (Out of toner): the report was not "
                               "printed. The report has been saved as ")
                + QDir::toNativeSeparators(QDir(spool).filePath(spooled.first())) + QLatin1Char('.') });
        QVERIFY(queues.jobs(printer, 0).isEmpty());
        return;
    }
    QCOMPARE(db.messageTexts(),
        queue == QLatin1String("another")
            ? QStringList { "This workstation has no default printer: the report was printed on FrontDesk." }
            : QStringList());
    // The spool copy goes once the printer has the page whole.
    QTRY_VERIFY_WITH_TIMEOUT(spoolFiles().isEmpty(), 30000);
    const QList<KeptJob> jobs = queues.jobs(printer);
    QCOMPARE(jobs.size(), 1);
    // The options come one to a line; splitting them compares the whole media line.
    QVERIFY2(jobs.at(0).options.split(QLatin1Char('\n')).contains(QStringLiteral("media=iso_a4_210x297mm")),
        qPrintable(jobs.at(0).options));
    QVERIFY(jobs.at(0).pdf);
    // simplified() turns line breaks into single blanks, so a phrase wrapped on the page is still
    // found.
    const QString page = jobs.at(0).pdf->page(0)->text(QRectF()).simplified();
    QVERIFY2(page.contains(QStringLiteral("No acute cardiopulmonary")), qPrintable(page));
    QVERIFY2(page.contains(QStringLiteral("Page 1 of 1")), qPrintable(page));
}

QTEST_MAIN(TestResultPrinting)
#include "tst_resultprinting.moc"
