#include "HeldRow.h"
#include "PrintService.h"
#include "TestDb.h"
#include "WindowFixture.h"

#include "../reports/ReportFixture.h"
#include "AppWindows.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "FreeMoment.h"
#include "Globals.h"
#include "LeavingWork.h"
#include "PrintJobs.h"
#include "PrintedRelease.h"
#include "ReportDocument.h"
#include "ResultPage.h"
#include "Settings.h"
#include "Ui.h"
#include "frmMain.h"
#include "frmReport.h"
#include "frmRequestPrinting.h"
#include "frmStandBy.h"

#include <QElapsedTimer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using PrintService::TestQueues;

namespace PrintFollowing {

const QString Queue = QStringLiteral("WardLaser");
const QString Slip = QStringLiteral("OR-24001");

void setSpoolFolder(const TestDb &db)
{
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("SpoolFolder"), QDir(db.folder()).filePath(QStringLiteral("spool")));
}

// The queue's printer has another program's page in hand: ours waits behind it until letGo.
bool behindAnotherPage(TestQueues &queues)
{
    return queues.add(Queue) && queues.hold(Queue)
        && queues.printOther(Queue, QStringLiteral("Another program's page"))
        && QTest::qWaitFor([&] { return queues.inHand(Queue) == 1; }, 30000);
}

// The user at work since the program's start, the spool folder the test's own, and the queue's
// printer busy with another program's page: the user's pages wait behind it until letGo.
bool atWorkBehindAnotherPage(TestDb &db, TestQueues &queues, frmMain &main, const QString &user)
{
    setSpoolFolder(db);
    if (!behindAnotherPage(queues))
        return false;
    db.recordMessages();
    db.answerLogIn(user);
    main.Form_Load();
    return !main.ended();
}

// Words told meanwhile are heard in order: once `sentinel` is told, what waited before it was told
// too, or kept.
void waitForWordsBefore(TestDb &db)
{
    const QString sentinel = QStringLiteral("sentinel %1").arg(db.messages().size());
    FreeMoment::when({}, [sentinel] { FreeMoment::tell(sentinel, Ui::Information); });
    QTRY_VERIFY_WITH_TIMEOUT(db.messageTexts().contains(sentinel), 30000);
}

// The words told so far that name the page of request 123, hospital number 456.
QStringList toldOfTheResult(const TestDb &db)
{
    QStringList told;
    for (const QString &text : db.messageTexts()) {
        if (text.contains(QStringLiteral("hospital number 456")))
            told << text;
    }
    return told;
}

// The verified result 123 (hospital number 456), printed with its release.
void printResult()
{
    CurrentConnection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, VerifyByID, "
                       "Interpretation, isReleased) VALUES (123, 'XR', '456', 'RAD01', 'No acute findings', "
                       "'0')"));
    PrintedRelease::print(resultPage(),
        { QStringLiteral("123"), QStringLiteral("456"), QStringLiteral("tbXRResult"), QStringLiteral("RAD01"),
            QStringLiteral("XRAY"), QStringLiteral("789"), {} });
}

// The slip's form; the X-ray department's slip of request OR-24001 waits in the demo's list of
// requests to print.
void installSlipForm()
{
    ReportFixture::installShipped(QStringLiteral("OPDRequestPrinting.rpt"));
}

QString slipPrinted(const TestDb &db)
{
    return db.open()
        .scalar(QStringLiteral("SELECT COALESCE(Printed, '-') FROM PATIENT_DATA.tbOPDCommunicationFile WHERE "
                               "RevenueID = 'XR' AND RequestNum = ?"),
            { Slip })
        .toString();
}

// The slip's Print in the list of requests to print, printed from its preview.
void printSlip(frmRequestPrinting &w)
{
    Ui::setModalResponder([](QDialog *d) {
        if (auto *preview = qobject_cast<frmReport *>(d))
            preview->cmdPrint_Click();
        return 0;
    });
    QTableWidget *grid = w.grdRequest();
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->item(r, 10) && grid->item(r, 10)->text() == Slip)
            grid->setCurrentCell(r, 1);
    }
    w.cmdPrint_Click();
    Ui::setModalResponder({});
}

// The longest time the program's thread stood still while it lives: the gap between two ticks of
// a timer of its event loop.
class StandStill
{
public:
    StandStill()
    {
        m_since.start();
        QObject::connect(
            &m_timer, &QTimer::timeout, [this] { m_longest = qMax(m_longest, m_since.restart()); });
        m_timer.start(20);
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

} // namespace PrintFollowing

class TestPrintFollowing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void aSlipPrintedAfterLogOutIsMarked();
    void aPageFailingWhileLockedIsToldToItsUserAlone();
    void aSlipRowHeldElsewhereLeavesItsMarkToTheNextPrint();
};

void TestPrintFollowing::initTestCase()
{
    registerProgramWindows();
}

void TestPrintFollowing::cleanup()
{
    Ui::setModalResponder({});
    FreeMoment::endSession();
    ReportPrinter::endSession();
}

// A request slip printed, then Log Out: its page prints under the next log-in, and the slip leaves
// the list of requests to print all the same; nobody is told anything of it.
void TestPrintFollowing::aSlipPrintedAfterLogOutIsMarked()
{
    REQUIRE_TEST_PRINT_SERVICE();
    TestDb db;
    TestQueues queues;
    frmMain main;
    QVERIFY(PrintFollowing::atWorkBehindAnotherPage(db, queues, main, QStringLiteral("CLERK01")));
    PrintFollowing::installSlipForm();
    {
        frmRequestPrinting w;
        w.Form_Load();
        PrintFollowing::printSlip(w);
    }
    const LeavingWork::Pages pages = LeavingWork::pagesInPrint();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().named,
        QStringLiteral("\"Radiology Request Form\" of request OR-24001, hospital number 0000205"));
    db.answerLogIn(QStringLiteral("RAD01"));
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    main.cmdLogOff_Click();
    QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("RAD01"));
    QCOMPARE(PrintFollowing::slipPrinted(db), QStringLiteral("-"));

    QVERIFY(queues.letGo(PrintFollowing::Queue));
    QTRY_COMPARE_WITH_TIMEOUT(PrintFollowing::slipPrinted(db), QStringLiteral("Y"), 30000);
    PrintFollowing::waitForWordsBefore(db);
    QStringList told;
    for (const QString &text : db.messageTexts()) {
        if (text.contains(PrintFollowing::Slip))
            told << text;
    }
    // Only the question before Log Out named it.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().endsWith(QStringLiteral("Log Out anyway?")), qPrintable(told.first()));
    QCOMPARE(queues.jobs(PrintFollowing::Queue, 2).size(), 2);
}

// The printer fails while the workstation is locked: nothing of it is shown at the cover, and the
// colleague who logs out there and the next user hear nothing of it. The user who printed hears it
// at their next log-in, once; meanwhile it is kept in a file of the workstation's account alone.
void TestPrintFollowing::aPageFailingWhileLockedIsToldToItsUserAlone()
{
    REQUIRE_TEST_PRINT_SERVICE();
    TestDb db;
    TestQueues queues;
    frmMain main;
    QVERIFY(PrintFollowing::atWorkBehindAnotherPage(db, queues, main, QStringLiteral("RAD01")));
    PrintFollowing::printResult();
    QCOMPARE(LeavingWork::pagesInPrint().size(), 1);
    const QString printing = CurrentConnection().connectionName();

    QStringList shownAtTheCover;
    int standBys = 0;
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        if (!qobject_cast<frmStandBy *>(d))
            return int(QDialog::Rejected);
        ++standBys;
        // The printer's queue stops under the page while the cover stands; what waited before a
        // free moment's call has had its chance to be told once the call ran.
        bool ended = queues.stop(PrintFollowing::Queue, QStringLiteral("toner empty"))
            && QTest::qWaitFor([&] { return PrintJobs::followed(printing).isEmpty(); }, 30000);
        bool freeMoment = false;
        FreeMoment::when({}, [&freeMoment] { freeMoment = true; });
        ended = ended && QTest::qWaitFor([&] { return freeMoment; }, 30000);
        shownAtTheCover = db.messageTexts();
        return int(ended ? frmStandBy::LogOut : frmStandBy::Unlocked);
    });
    main.AutoLock();
    QCOMPARE(standBys, 1);
    QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("CLERK01"));
    for (const QString &text : std::as_const(shownAtTheCover))
        QVERIFY2(!text.contains(u"123") && !text.contains(u"456"), qPrintable(text));
    PrintFollowing::waitForWordsBefore(db);
    QCOMPARE(PrintFollowing::toldOfTheResult(db), QStringList());
    const QDir news(QDir(Settings::storeFolder()).filePath(QStringLiteral("news")));
    const QFileInfoList kept = news.entryInfoList(QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().permissions()
            & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
        QFile::Permissions());

    // The colleague logs off; the user who printed logs in again.
    db.answerLogIn(QStringLiteral("RAD01"));
    main.cmdLogOff_Click();
    QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("RAD01"));
    PrintFollowing::waitForWordsBefore(db);
    const QStringList told = PrintFollowing::toldOfTheResult(db);
    QCOMPARE(told.size(), 1);
    QVERIFY2(
        told.first().startsWith(QStringLiteral("The printer WardLaser stopped before it printed the report "
                                               "\"Radiology Report\" of request 123, hospital number 456 "
                                               "(")),
        qPrintable(told.first()));
    QVERIFY(news.entryList(QDir::Files).isEmpty());
    QVERIFY(queues.start(PrintFollowing::Queue));
    QVERIFY(queues.letGo(PrintFollowing::Queue));
    QTRY_COMPARE_WITH_TIMEOUT(queues.waiting(PrintFollowing::Queue), 0, 30000);
    QCOMPARE(queues.jobs(PrintFollowing::Queue, 1).size(), 1);
}

// The slip's row is held by another workstation as its page prints: the mark waits for it a moment
// only, while the program goes on, and the user hears that the slip printed but was not marked,
// and stays in the list to print; the next print marks it.
void TestPrintFollowing::aSlipRowHeldElsewhereLeavesItsMarkToTheNextPrint()
{
    REQUIRE_TEST_PRINT_SERVICE();
    TestDb db;
    PrintFollowing::setSpoolFolder(db);
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("CLERK01")));
    TestQueues queues;
    QVERIFY(queues.add(PrintFollowing::Queue));
    QVERIFY(queues.hold(PrintFollowing::Queue));
    PrintFollowing::installSlipForm();
    frmRequestPrinting w;
    w.Form_Load();
    PrintFollowing::printSlip(w);
    QCOMPARE(LeavingWork::pagesInPrint().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(queues.inHand(PrintFollowing::Queue), 1, 30000);
    HeldRow other(db, 3 * SqlConnection::LockWaitMs, [](const SqlConnection &holder) {
        holder.execute(
            QStringLiteral("UPDATE PATIENT_DATA.tbOPDCommunicationFile SET Printed = Printed WHERE "
                           "RequestNum = ?"),
            { PrintFollowing::Slip });
    });
    {
        const PrintFollowing::StandStill program;
        QVERIFY(queues.letGo(PrintFollowing::Queue));
        QTRY_COMPARE_WITH_TIMEOUT(db.messages().size(), 1, 30000);
        QVERIFY2(program.longestMs() < 1000, qPrintable(QString::number(program.longestMs())));
    }
    other.release();
    other.join();
    QCOMPARE(db.messageTexts(),
        QStringList { QStringLiteral(
            "The request slip of request OR-24001, hospital number 0000205 was printed, but it was not "
            "marked "
            "printed: it stays in the list of requests to print.\n\nWhat stopped the mark: another "
            "workstation held the same rows for longer than the mark waits for them (half a second).") });
    QCOMPARE(db.messages().first().style, int(Ui::Exclamation));
    QCOMPARE(PrintFollowing::slipPrinted(db), QStringLiteral("-"));

    PrintFollowing::printSlip(w);
    QTRY_COMPARE_WITH_TIMEOUT(PrintFollowing::slipPrinted(db), QStringLiteral("Y"), 30000);
    QCOMPARE(db.messages().size(), 1);
    QCOMPARE(queues.jobs(PrintFollowing::Queue, 2).size(), 2);
}

QTEST_MAIN(TestPrintFollowing)
#include "tst_printfollowing.moc"
