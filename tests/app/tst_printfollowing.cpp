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
#include "PagesOwed.h"
#include "PrintJobs.h"
#include "PrintedRelease.h"
#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "ResultPage.h"
#include "Rows.h"
#include "Settings.h"
#include "Ui.h"
#include "frmMain.h"
#include "frmReport.h"
#include "frmRequestPrinting.h"
#include "frmStandBy.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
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

// The words told so far (from the `from`th on) that name the page of request 123, hospital number 456.
QStringList toldOfTheResult(const TestDb &db, qsizetype from = 0)
{
    QStringList told;
    for (const QString &text : db.messageTexts().mid(from)) {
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

// The radiologist at work prints the verified result 123, whose page waits behind another program's
// page; `page` is it, as the print follower has it.
bool resultPrintedBehindAnotherPage(TestDb &db, TestQueues &queues, frmMain &main, PrintJobs::Job &page)
{
    if (!atWorkBehindAnotherPage(db, queues, main, QStringLiteral("RAD01")))
        return false;
    printResult();
    const QList<PrintJobs::Job> pages = LeavingWork::pagesInPrint();
    if (pages.size() != 1)
        return false;
    page = pages.first();
    return true;
}

QString released(const TestDb &db)
{
    return db.open()
        .scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = 123"))
        .toString()
        .trimmed();
}

// The users under whom the result's release was written in the audit log.
QStringList releasedBy(const TestDb &db)
{
    const Rows rows
        = db.open().query(QStringLiteral("SELECT EmployeeID FROM BUILD_FILE.tbBuildUserUpdateLog WHERE "
                                         "Activity LIKE 'RELEASED VERIFIED RESULT{123}%'"));
    QStringList codes;
    for (int i = 0; i < rows.count(); ++i)
        codes << rows.text(i, u"EmployeeID").trimmed();
    return codes;
}

// The queue's jobs are held, each until it is released at the printer.
const QStringList HoldEveryJob { QStringLiteral("job-hold-until-default=indefinite") };

// The job, waiting in its queue, is held there until it is released at the printer.
bool holdJob(int job)
{
    return QProcess::execute(QStringLiteral("lp"),
               { QStringLiteral("-i"), QString::number(job), QStringLiteral("-H"),
                   QStringLiteral("indefinite") })
        == 0;
}

bool releaseJob(int job)
{
    return QProcess::execute(QStringLiteral("lp"),
               { QStringLiteral("-i"), QString::number(job), QStringLiteral("-H"), QStringLiteral("resume") })
        == 0;
}

bool cancelJob(int job)
{
    return QProcess::execute(QStringLiteral("cancel"), { QString::number(job) }) == 0;
}

// The user at work logs out and the next logs in; the user who printed is told at their next log-in.
void logOutTo(TestDb &db, frmMain &main, const QString &next)
{
    db.answerLogIn(next);
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    main.cmdLogOff_Click();
    QCOMPARE(G().gCurrentUser->employeecode(), next);
}

// The records of copies left unfollowed in the spool folder.
QFileInfoList copiesLeft()
{
    return QDir(ReportPrinter::spoolFolder()).entryInfoList({ QStringLiteral("*.left") }, QDir::Files);
}

// One look at the jobs has ended since `looks`, and what it found has been heard.
void waitForALookAfter(TestDb &db, int looks)
{
    QTRY_VERIFY_WITH_TIMEOUT(PrintJobs::looksSoFar() > looks, 30000);
    waitForWordsBefore(db);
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
    void aPageHeldPastTheLimitIsLeftWithItsCopy_data();
    void aPageHeldPastTheLimitIsLeftWithItsCopy();
    void aHeldPageThatPrintsAfterLogOutIsToldPrinted();
    void aPageHeldWhileLockedThenPrintedIsToldPrintedOnly();
    void aLostKeptConnectionIsToldAsNotMarked();
    void aWrongLimitIsToldToAUserAtWork();
    void aPageOwedAsItsUserEndsTheProgramIsMarked_data();
    void aPageOwedAsItsUserEndsTheProgramIsMarked();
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
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("PrintFollowLimit"), QString());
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
    PrintJobs::Job page;
    QVERIFY(PrintFollowing::resultPrintedBehindAnotherPage(db, queues, main, page));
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

void TestPrintFollowing::aPageHeldPastTheLimitIsLeftWithItsCopy_data()
{
    QTest::addColumn<bool>("desktopEnds"); // else the limit after Log Out is reached
    QTest::addColumn<bool>("prints"); // once nobody follows it; else it is cancelled in its queue
    QTest::newRow("the limit, then it prints") << false << true;
    QTest::newRow("the desktop ends, then it is cancelled") << true << false;
}

// A verified result's page held at the printer after Log Out is followed for the limit at most, or
// until the desktop ends the program: then nothing is marked, the log-in's kept connection closes,
// the page stays in its queue and its copy in the spool folder, recorded, and its user hears the
// truth at their next log-in. The next start looks at the copies left: kept while the job waits,
// removed once it printed, kept once it ended unprinted, and its user told each time.
void TestPrintFollowing::aPageHeldPastTheLimitIsLeftWithItsCopy()
{
    QFETCH(bool, desktopEnds);
    QFETCH(bool, prints);
    REQUIRE_TEST_PRINT_SERVICE();
    TestDb db;
    TestQueues queues;
    frmMain main;
    PrintFollowing::setSpoolFolder(db);
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("PrintFollowLimit"), desktopEnds ? QStringLiteral("600") : QStringLiteral("2"));
    QVERIFY(queues.add(PrintFollowing::Queue, true, {}, PrintFollowing::HoldEveryJob));
    db.recordMessages();
    db.answerLogIn(QStringLiteral("RAD01"));
    main.Form_Load();
    PrintFollowing::printResult();
    const QString printing = CurrentConnection().connectionName();
    QTRY_VERIFY_WITH_TIMEOUT(
        db.messageTexts().join(u'\n').contains(u"until it is released at the printer"), 30000);
    const QList<PrintJobs::Job> pages = LeavingWork::pagesInPrint();
    QCOMPARE(pages.size(), 1);
    const PrintJobs::Job page = pages.first();

    PrintFollowing::logOutTo(db, main, QStringLiteral("CLERK01"));
    QVERIFY(PagesOwed::any());
    QVERIFY(QSqlDatabase::contains(printing));
    // A link where the record of its copy will go is replaced, never written through.
    const QString elsewhere = QDir(db.folder()).filePath(QStringLiteral("elsewhere"));
    QFile outside(elsewhere);
    QVERIFY(outside.open(QIODevice::WriteOnly) && outside.write("another file") > 0);
    outside.close();
    QVERIFY(QFile::link(elsewhere, page.kept + QStringLiteral(".left")));
    if (desktopEnds)
        PagesOwed::stopFollowing(PagesOwed::Why::DesktopEnds);
    QTRY_VERIFY_WITH_TIMEOUT(!PagesOwed::any(), 30000);
    QVERIFY(PagesOwed::all().isEmpty());
    QVERIFY(!QSqlDatabase::contains(printing));
    QCOMPARE(PrintFollowing::released(db), QStringLiteral("0"));
    QCOMPARE(queues.waiting(PrintFollowing::Queue), 1);
    QVERIFY(QFile::exists(page.kept));
    QFileInfoList records = PrintFollowing::copiesLeft();
    QCOMPARE(records.size(), 1);
    QVERIFY(!records.first().isSymLink());
    QVERIFY(outside.open(QIODevice::ReadOnly));
    QCOMPARE(outside.readAll(), QByteArray("another file"));
    QCOMPARE(records.first().permissions()
            & ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
        QFile::Permissions());
    QFile recordFile(records.first().filePath());
    QVERIFY(recordFile.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(recordFile.readAll()).object();
    QCOMPARE(record.value(u"job").toInt(), page.id);
    QCOMPARE(record.value(u"printer").toString(), PrintFollowing::Queue);
    QCOMPARE(record.value(u"user").toString(), QStringLiteral("RAD01"));
    QCOMPARE(record.value(u"copy").toString(), QFileInfo(page.kept).fileName());

    // The user who printed logs in again and hears it once, in words true now.
    qsizetype from = db.messages().size();
    PrintFollowing::logOutTo(db, main, QStringLiteral("RAD01"));
    PrintFollowing::waitForWordsBefore(db);
    const QString stopped
        = QStringLiteral("The report \"Radiology Report\" of request 123, hospital number 456 "
                         "(job %1 on the printer WardLaser) had not printed when this "
                         "workstation stopped following it")
              .arg(page.id)
        + (desktopEnds
                ? QStringLiteral(", as the desktop ended the program.")
                : QStringLiteral(": a page is followed for at most 2 seconds after its log-in has ended."))
        + QStringLiteral(
            " It may still print, followed by nobody. Its copy is kept as %1. Its release is not "
            "marked: open the result and print it again.")
              .arg(page.kept);
    QCOMPARE(PrintFollowing::toldOfTheResult(db, from), QStringList { stopped });
    for (const QString &text : db.messageTexts())
        QVERIFY2(!text.contains(u"while this program runs"), qPrintable(text));
    from = db.messages().size();

    // A start while the job still waits in its queue leaves its record for a later one.
    int looks = PrintJobs::looksSoFar();
    PagesOwed::lookAtCopiesLeft();
    PrintFollowing::waitForALookAfter(db, looks);
    QCOMPARE(PrintFollowing::copiesLeft().size(), 1);
    QVERIFY(QFile::exists(page.kept));
    QCOMPARE(PrintFollowing::toldOfTheResult(db, from), QStringList());

    if (prints) {
        QVERIFY(queues.releaseAll(PrintFollowing::Queue));
        QCOMPARE(queues.jobs(PrintFollowing::Queue, 1).size(), 1);
    } else {
        QVERIFY(PrintFollowing::cancelJob(page.id));
    }
    QTRY_COMPARE_WITH_TIMEOUT(queues.waiting(PrintFollowing::Queue), 0, 30000);
    looks = PrintJobs::looksSoFar();
    PagesOwed::lookAtCopiesLeft();
    PrintFollowing::waitForALookAfter(db, looks);
    QCOMPARE(PrintFollowing::copiesLeft().size(), 0);
    QCOMPARE(QFile::exists(page.kept), !prints);
    const QString named
        = QStringLiteral("The report \"Radiology Report\" of request 123, hospital number 456 "
                         "(job %1 on the printer WardLaser)")
              .arg(page.id);
    QCOMPARE(PrintFollowing::toldOfTheResult(db, from),
        QStringList { prints ? named
                    + QStringLiteral(
                        " was printed after this workstation had stopped following it. Its copy, kept as "
                        "%1, was removed. Its release is not marked: open the result and print it again.")
                          .arg(page.kept)
                             : named
                    + QStringLiteral(
                        " was not printed: its job ended unprinted after this workstation had stopped "
                        "following it. Its copy is kept as %1. Its release is not marked: open the "
                        "result and print it again.")
                          .arg(page.kept) });
    QCOMPARE(PrintFollowing::released(db), QStringLiteral("0"));
    QCOMPARE(PrintFollowing::releasedBy(db), QStringList());
}

// A page held at the printer after Log Out, its notice kept for its user, then released there: the
// result is released once under the user who printed it, the copy goes, the kept connection closes,
// and the user's next log-in hears that it printed, in place of the notice that it waited.
void TestPrintFollowing::aHeldPageThatPrintsAfterLogOutIsToldPrinted()
{
    REQUIRE_TEST_PRINT_SERVICE();
    TestDb db;
    TestQueues queues;
    frmMain main;
    PrintJobs::Job page;
    QVERIFY(PrintFollowing::resultPrintedBehindAnotherPage(db, queues, main, page));
    const QString printing = CurrentConnection().connectionName();
    PrintFollowing::logOutTo(db, main, QStringLiteral("CLERK01"));

    // Held once its log-in has ended: the notice is kept for its user.
    QVERIFY(PrintFollowing::holdJob(page.id));
    const QDir news(QDir(Settings::storeFolder()).filePath(QStringLiteral("news")));
    QTRY_VERIFY_WITH_TIMEOUT(!news.entryList(QDir::Files).isEmpty(), 30000);
    QVERIFY(queues.letGo(PrintFollowing::Queue));
    QVERIFY(PrintFollowing::releaseJob(page.id));
    QTRY_COMPARE_WITH_TIMEOUT(PrintFollowing::released(db), QStringLiteral("1"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!PagesOwed::any(), 30000);
    QVERIFY(!QSqlDatabase::contains(printing));
    QCOMPARE(PrintFollowing::releasedBy(db), QStringList { QStringLiteral("RAD01") });
    QVERIFY(!QFile::exists(page.kept));
    QCOMPARE(PrintFollowing::copiesLeft().size(), 0);

    const qsizetype from = db.messages().size();
    PrintFollowing::logOutTo(db, main, QStringLiteral("RAD01"));
    PrintFollowing::waitForWordsBefore(db);
    QCOMPARE(PrintFollowing::toldOfTheResult(db, from),
        QStringList {
            QStringLiteral("The report \"Radiology Report\" of request 123, hospital number 456 was printed "
                           "on the printer WardLaser after your log-in had ended, and its release was "
                           "marked.") });
}

// A page is held at the printer while the workstation is locked: its notice waits behind the cover,
// and the colleague's Log Out keeps it for its user. Released at the printer, the page prints and the
// result is released under its user, whose next log-in hears that it printed, in place of the notice
// that it waited, which is no longer true.
void TestPrintFollowing::aPageHeldWhileLockedThenPrintedIsToldPrintedOnly()
{
    REQUIRE_TEST_PRINT_SERVICE();
    TestDb db;
    TestQueues queues;
    frmMain main;
    PrintJobs::Job page;
    QVERIFY(PrintFollowing::resultPrintedBehindAnotherPage(db, queues, main, page));

    int standBys = 0;
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        if (!qobject_cast<frmStandBy *>(d))
            return int(QDialog::Rejected);
        ++standBys;
        // Held while the cover stands: what the follower heard of it has come to a free moment.
        const int looks = PrintJobs::looksSoFar();
        bool held = PrintFollowing::holdJob(page.id)
            && QTest::qWaitFor([&] { return PrintJobs::looksSoFar() > looks + 1; }, 30000);
        bool freeMoment = false;
        FreeMoment::when({}, [&freeMoment] { freeMoment = true; });
        held = held && QTest::qWaitFor([&] { return freeMoment; }, 30000);
        return int(held ? frmStandBy::LogOut : frmStandBy::Unlocked);
    });
    main.AutoLock();
    QCOMPARE(standBys, 1);
    QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("CLERK01"));
    QCOMPARE(PrintFollowing::toldOfTheResult(db), QStringList());
    const QDir news(QDir(Settings::storeFolder()).filePath(QStringLiteral("news")));
    QCOMPARE(news.entryList(QDir::Files).size(), 1);

    QVERIFY(queues.letGo(PrintFollowing::Queue));
    QVERIFY(PrintFollowing::releaseJob(page.id));
    QTRY_COMPARE_WITH_TIMEOUT(PrintFollowing::released(db), QStringLiteral("1"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!PagesOwed::any(), 30000);
    QCOMPARE(PrintFollowing::releasedBy(db), QStringList { QStringLiteral("RAD01") });

    const qsizetype from = db.messages().size();
    PrintFollowing::logOutTo(db, main, QStringLiteral("RAD01"));
    PrintFollowing::waitForWordsBefore(db);
    QCOMPARE(PrintFollowing::toldOfTheResult(db, from),
        QStringList {
            QStringLiteral("The report \"Radiology Report\" of request 123, hospital number 456 was printed "
                           "on the printer WardLaser after your log-in had ended, and its release was "
                           "marked.") });
}

// The connection kept after Log Out for a page's mark is lost (the server restarted, the session
// ended): the user, who reads it at a later log-in, is told that the result is not marked and what to
// do, not to log off; a slip's mark says the same in its words.
void TestPrintFollowing::aLostKeptConnectionIsToldAsNotMarked()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("RAD01")));
    CurrentConnection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, VerifyByID, "
                       "Interpretation, isReleased) VALUES (123, 'XR', '456', 'RAD01', 'No acute findings', "
                       "'0')"));
    PrintedRelease::Release release { QStringLiteral("123"), QStringLiteral("456"),
        QStringLiteral("tbXRResult"), QStringLiteral("RAD01"), QStringLiteral("XRAY"), QStringLiteral("789"),
        {} };
    release.carried = *PrintedRelease::read(
        CurrentConnection(), release.requestNum, release.hospNum, release.resultTable);
    QVERIFY(db.loseConnection(CurrentConnection()));
    QStringList told;
    PrintedRelease::markPrinted(
        release, { CurrentConnection(), [&told](const QString &text, int) { told << text; }, false });
    QCOMPARE(told,
        QStringList { QStringLiteral("The page of the result of request 123 (hospital number 456) was "
                                     "printed after your log-in had ended, "
                                     "but the connection to the database was lost before the result was "
                                     "known to be marked released. The "
                                     "result stays stored as it was saved (a verification included), and its "
                                     "release is not marked: open "
                                     "the result and print it again.") });
    try {
        CurrentConnection().execute(QStringLiteral("UPDATE RADIOLOGY.tbXRResult SET isReleased = '1'"));
        QFAIL("the lost connection wrote");
    } catch (const RadError &e) {
        QCOMPARE(ReportPrinter::whatStoppedTheMark(e),
            QStringLiteral(
                "the connection to the database was lost before the mark was known to be written."));
    }
    QCOMPARE(PrintFollowing::released(db), QStringLiteral("0"));
}

// A limit that is no whole number is told to a user at work, once: read after the last log-in has
// ended (the program staying for its pages, unseen), it is not told, since nobody could answer the
// box, and 900 seconds are used.
void TestPrintFollowing::aWrongLimitIsToldToAUserAtWork()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("RAD01")));
    db.recordMessages();
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("PrintFollowLimit"), QStringLiteral("a while"));
    PagesOwed::endLogIn();
    QCOMPARE(PagesOwed::limitSeconds(), 900);
    QCOMPARE(PagesOwed::limitText(), QStringLiteral("15 minutes"));
    QCOMPARE(db.messageTexts(), QStringList());

    QVERIFY(WindowFixture::logIn(db, QStringLiteral("CLERK01")));
    db.recordMessages();
    QCOMPARE(PagesOwed::limitSeconds(), 900);
    QCOMPARE(PagesOwed::limitSeconds(), 900);
    const QStringList told = db.messageTexts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(QStringLiteral("The setting PrintFollowLimit in section [REPORTS]")),
        qPrintable(told.first()));
}

void TestPrintFollowing::aPageOwedAsItsUserEndsTheProgramIsMarked_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Exit button") << "Exit button";
    QTest::newRow("File > Exit") << "File Exit";
    QTest::newRow("main window closed") << "main window closed";
}

// The user who printed a verified result ends the program while its page still waits at the printer,
// without logging off first: the question names the page and says that it is followed, and Yes does
// that. The page then prints: the result is released once under that user, on the connection the
// log-in kept for it, and its copy goes.
void TestPrintFollowing::aPageOwedAsItsUserEndsTheProgramIsMarked()
{
    QFETCH(QString, way);
    REQUIRE_TEST_PRINT_SERVICE();
    TestDb db;
    TestQueues queues;
    frmMain main;
    PrintJobs::Job page;
    QVERIFY(PrintFollowing::resultPrintedBehindAnotherPage(db, queues, main, page));

    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    if (way == u"Exit button")
        main.cmdExit_Click();
    else if (way == u"File Exit")
        main.mnuExit_Click();
    else
        main.close();
    QVERIFY(main.ended());
    const QStringList asked = PrintFollowing::toldOfTheResult(db);
    QCOMPARE(asked.size(), 1);
    QVERIFY2(
        asked.first().startsWith(QStringLiteral("Still printing, and followed for up to 15 minutes after "
                                                "the program ends:\n\"Radiology Report\" of request 123")),
        qPrintable(asked.first()));
    QVERIFY(PagesOwed::any());
    QCOMPARE(PrintFollowing::released(db), QStringLiteral("0"));

    QVERIFY(queues.letGo(PrintFollowing::Queue));
    QTRY_COMPARE_WITH_TIMEOUT(PrintFollowing::released(db), QStringLiteral("1"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!PagesOwed::any(), 30000);
    QCOMPARE(PrintFollowing::releasedBy(db), QStringList { QStringLiteral("RAD01") });
    QVERIFY(!QFile::exists(page.kept));
    PrintFollowing::waitForWordsBefore(db);
    QCOMPARE(PrintFollowing::toldOfTheResult(db).size(), 1);
}

QTEST_MAIN(TestPrintFollowing)
#include "tst_printfollowing.moc"
