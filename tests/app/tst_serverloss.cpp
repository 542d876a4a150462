// What the user hears when the server ends every session without a word (an immediate restart, a
// crash of another server process that makes the server reset them all), when the server is down
// at the log-in, and when a save meets a row that another workstation's open transaction holds.
// These tests restart and crash a server: they run on one of their own (scripts/pg-test-server.sh),
// never on the one the other tests share.
#include "TestDb.h"

#include "../reports/ReportFixture.h"

#include "AppWindows.h"
#include "ChargeSlips.h"
#include "ChargingWindowFixture.h"
#include "CurrentUser.h"
#include "DemoResultEntry.h"
#include "Globals.h"
#include "HeldRow.h"
#include "SourcePaths.h"
#include "WaitLine.h"
#include "Windows.h"
#include "frmDaily.h"
#include "frmMain.h"
#include "frmPatientList.h"
#include "frmResultEntry.h"
#include "frmStandBy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QtTest>

#include <cstdlib>

#include <signal.h>

namespace {

const QString LostOnRead = QStringLiteral(
    "The connection to the database was lost, and nothing was read. Log Off and log in again to reconnect.");
const QString LostOnSave = QStringLiteral("The connection to the database was lost, and the unfinished save "
                                          "wrote nothing. Log Off and log in again to reconnect.");
// A typed result not yet saved is in the window alone, which the way to log in again closes.
const QString TextKept
    = QStringLiteral("\n\nThe text of the result is still in this window, and closing the window discards "
                     "it. To keep it, copy it "
                     "before you close the window: click in the text, press Ctrl+A, then Ctrl+C. Once you "
                     "have logged in again, "
                     "open the result, click in its text and press Ctrl+A, then Ctrl+V to put it back.");
const QString BusyOnSave = QStringLiteral(
    "Another program on this database is busy, and this save waited for it in vain: nothing of the save was "
    "written. Try again in a moment.");

// The server of these tests: started in a folder of its own, stopped and removed when the program ends.
QString &serverFolder()
{
    static QString folder;
    return folder;
}

bool serverScript(const QString &action, QString *out = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(SourcePaths::file(QStringLiteral("scripts/pg-test-server.sh")), { action, serverFolder() });
    const bool ran = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return ran;
}

void removeServer()
{
    if (serverFolder().isEmpty())
        return;
    serverScript(QStringLiteral("stop"));
    QDir(serverFolder()).removeRecursively();
}

// Every session of `db`'s server ended without a word, as the server does it: `way` is an immediate
// restart, or a server process killed, after which the server resets every other one.
bool endEverySession(const TestDb &db, const QString &way)
{
    // What was committed stays, as on a server that waits for its log at each commit (this one,
    // for speed, does not).
    db.open().execute(QStringLiteral("CHECKPOINT"));
    if (way == u"restart")
        return serverScript(QStringLiteral("restart"));
    // The victim is held open: a server process that ends of itself resets nothing. The witness's
    // session is gone once the server has begun to reset them all.
    const SqlConnection victim = db.open();
    const SqlConnection witness = db.open();
    const int pid = victim.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    if (pid <= 0 || ::kill(pid, SIGKILL) != 0)
        return false;
    // The server takes new sessions again once every old one has ended and it has recovered.
    bool reset = false;
    // Asked again every 20 ms, the pace of the questions, until the outcome or the limit.
    for (const QDeadlineTimer deadline(120000); !deadline.hasExpired(); QThread::msleep(20)) {
        try {
            if (!reset)
                witness.scalar(QStringLiteral("SELECT 1"));
            else if (db.open().scalar(QStringLiteral("SELECT 1")).toInt() == 1)
                return true;
        } catch (const RadError &) {
            reset = true;
        }
    }
    return false;
}

} // namespace

class TestServerLoss : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup()
    {
        Ui::setModalResponder({});
        SqlConnection::setLockWait(0);
    }
    void everyActionAfterTheServerEndedEverySessionIsToldInWords_data();
    void everyActionAfterTheServerEndedEverySessionIsToldInWords();
    void theOutPatientSaveAfterTheServerEndedEverySessionIsToldInWords_data();
    void theOutPatientSaveAfterTheServerEndedEverySessionIsToldInWords();
    void aLogInWithTheServerDownNamesIt();
    void aSaveBehindAnotherWorkstationsRowWaitsOrIsTold_data();
    void aSaveBehindAnotherWorkstationsRowWaitsOrIsTold();
};

void TestServerLoss::initTestCase()
{
    if (TestDb::engine() != SqlConnection::Engine::PostgreSQL)
        QSKIP("An embedded database has no server to restart.");
    if (!TestDb::serverIsSet())
        QSKIP("No test server is set.");
    registerProgramWindows();
    ChargingWindowFixture::registerFakes();
    // Beside the shared server's socket, when that is a folder: the server stops itself once the
    // shared one's folder is removed, even if this program did not get to stop it.
    const QString shared
        = SqlConnection::ServerSettings::fromAddress(qEnvironmentVariable("RIS_TEST_PG"))->host;
    const QString parent = QFileInfo(shared).isDir() ? shared : QDir::tempPath();
    QTemporaryDir folder(QDir(parent).filePath(QStringLiteral("own.XXXXXX")));
    folder.setAutoRemove(false);
    QVERIFY(folder.isValid());
    serverFolder() = folder.path();
    std::atexit(removeServer);
    QString exports;
    QVERIFY(serverScript(QStringLiteral("start"), &exports));
    static const QRegularExpression exported(QStringLiteral("export (RIS_TEST_PG\\w*)='([^']*)'"));
    for (const QRegularExpressionMatch &m : exported.globalMatch(exports))
        qputenv(m.captured(1).toLocal8Bit().constData(), m.captured(2).toLocal8Bit());
}

void TestServerLoss::everyActionAfterTheServerEndedEverySessionIsToldInWords_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("action");
    for (const char *way : { "restart", "crash" }) {
        for (const char *action : { "search", "report", "Save Draft", "Unlock" })
            QTest::addRow("%s, %s", way, action) << QString::fromLatin1(way) << QString::fromLatin1(action);
    }
}

// The first action after the server ended every session is told in the program's words, in the
// words of what met the loss: a search and a report that nothing was read, a result's draft that
// the save wrote nothing and how to keep its text, the lock that it cannot check the password. Log
// Off reconnects; the result's text, kept as the words say, is saved after it.
void TestServerLoss::everyActionAfterTheServerEndedEverySessionIsToldInWords()
{
    QFETCH(QString, way);
    QFETCH(QString, action);
    TestDb db;
    frmMain main;
    // The result's radiologist types it.
    const QString user = action == u"Save Draft" ? QStringLiteral("RAD01") : QStringLiteral("ADMIN01");
    db.recordMessages();
    db.answerLogIn(user);
    main.Form_Load();
    QVERIFY(!main.ended());
    ReportFixture::installShipped(QStringLiteral("RadioFilm.rpt"));
    ReportFixture::installShipped(QStringLiteral("shapes/Counts.rpt"));
    frmDaily daily(&main);
    daily.setDailyReportKind(QStringLiteral("24HOURS"));
    daily.Form_Load();
    frmPatientList patients(&main);
    patients.Form_Load();
    // A result typed, for its draft.
    QPointer<frmResultEntry> entry;
    const auto closed = qScopeGuard([&entry] { delete entry.data(); });
    const QString Typed = QStringLiteral("No active disease in the chest.");
    QString request;
    const auto openEntry = [&] {
        return qobject_cast<frmResultEntry *>(Windows::show(QStringLiteral("frmResultEntry"),
            { { QStringLiteral("Requestnum"), request },
                { QStringLiteral("RevenueID"), QStringLiteral("XR") } },
            &main));
    };
    if (action == u"Save Draft") {
        HospitalDb::loadResultEntryRequests(db.connection());
        request = db.connection()
                      .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                             "WHERE RevenueID = 'XR' AND Status = 'X'"))
                      .toString();
        entry = openEntry();
        QVERIFY(entry);
        entry->txtInterpretation()->setPlainText(Typed);
    }
    QCOMPARE(db.messageTexts(), QStringList());

    // The lock ends them once it shows.
    QVERIFY(action == u"Unlock" || endEverySession(db, way));
    QStringList told;
    if (action == u"search") {
        patients.findChild<QLineEdit *>(QStringLiteral("txtSearch"))->setText(QStringLiteral("SANTOS"));
        patients.findChild<QPushButton *>(QStringLiteral("cmdSearch"))->click();
        told << LostOnRead + QStringLiteral(" Patient Listing.");
    } else if (action == u"report") {
        daily.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        told << LostOnRead;
    } else if (action == u"Save Draft") {
        entry->cmdSave_Click();
        told << LostOnSave + TextKept;
        QCOMPARE(db.messages().constLast().icon(), int(Ui::Critical));
    } else {
        int unlocked = -1;
        db.answerLogIn(QStringLiteral("ADMIN01"), [&](QDialog *dialog) {
            auto *standBy = qobject_cast<frmStandBy *>(dialog);
            if (!standBy || !endEverySession(db, way))
                return int(QDialog::Rejected);
            standBy->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
            unlocked = standBy->result();
            standBy->findChild<QPushButton *>(QStringLiteral("cmdChangeUser"))->click();
            return standBy->result();
        });
        main.findChild<QPushButton *>(QStringLiteral("cmdLock"))->click();
        QCOMPARE(unlocked, 0);
        told << QStringLiteral(
            "The connection to the database was lost, so the password cannot be checked and "
            "the program stays locked. Log Out and log in again to reconnect, or Exit "
            "Program.");
    }
    QVERIFY2(db.messageTexts() == told, qPrintable(db.messageTexts().join(QLatin1Char('|'))));

    // The typed result is kept as the words say: copied, the window closed, and put back once logged in.
    if (action == u"Save Draft") {
        QTextEdit *text = entry->txtInterpretation();
        text->setFocus();
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); }); // abandoned, as copied
        const qsizetype beforeClose = db.messages().size();
        entry->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        QVERIFY(!entry || !entry->isVisible());
        // Asked once, and nothing the closing reads is told on top of it.
        QCOMPARE(db.messageTexts().mid(beforeClose), QStringList { Ui::unsavedEntryQuestion() });
    }
    // The lock's Log Out has logged in again; Log Off does it for the others.
    if (action != u"Unlock") {
        db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
        db.answerLogIn(user);
        main.cmdLogOff_Click();
    }
    QVERIFY2(
        G().gCurrentUser->SQLConnection().isOpen(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    QCOMPARE(G().gCurrentUser->SQLConnection().scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    if (action != u"Save Draft")
        return;
    delete entry.data();
    entry = openEntry();
    QVERIFY2(entry,
        qPrintable(db.messageTexts().join(QLatin1Char('|')).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    QTextEdit *text = entry->txtInterpretation();
    text->setFocus();
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text->toPlainText(), Typed);
    // The technologist, whom a draft names, as before the loss.
    entry->findChild<QLineEdit *>(QStringLiteral("txtRadTechID"))->setText(QStringLiteral("TECH01"));
    entry->findChild<QLineEdit *>(QStringLiteral("txtRadTech"))->setText(QStringLiteral("TECH ONE"));
    const qsizetype before = db.messages().size();
    entry->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    QCOMPARE(db.messageTexts().mid(before),
        QStringList { QStringLiteral("The result has been saved as a draft.") });
    QVERIFY2(G().gCurrentUser->SQLConnection()
                 .scalar(QStringLiteral(
                             "SELECT Interpretation FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?"),
                     { request.toLongLong() })
                 .toString()
                 .contains(Typed),
        "the kept text was not saved");
}

void TestServerLoss::theOutPatientSaveAfterTheServerEndedEverySessionIsToldInWords_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("restart") << QStringLiteral("restart");
    QTest::newRow("crash") << QStringLiteral("crash");
}

// The out-patient Save meets the loss at the check of the user's right it makes before it writes:
// told once as a save that wrote nothing, with what to do, and nothing is written.
void TestServerLoss::theOutPatientSaveAfterTheServerEndedEverySessionIsToldInWords()
{
    QFETCH(QString, way);
    ChargingWindowFixture fx;
    QVERIFY(fx.start());
    const auto stop = qScopeGuard([&fx] { fx.stop(); });
    const QString requests = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests");
    const int before = fx.db->open().scalar(requests).toInt();
    fx.openReadyToSave(QStringLiteral("frmOutPatient"), [&](ChargeRequestWindow &w) {
        fx.db->recordMessages();
        QVERIFY(endEverySession(*fx.db, way));
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    QCOMPARE(fx.db->messageTexts(), QStringList { LostOnSave });
    QCOMPARE(fx.db->open().scalar(requests).toInt(), before);
}

// With the server down the log-in names the server it could not reach, in the program's words.
void TestServerLoss::aLogInWithTheServerDownNamesIt()
{
    TestDb db;
    const auto started = qScopeGuard([] { serverScript(QStringLiteral("restart")); });
    QVERIFY(serverScript(QStringLiteral("stop")));
    CurrentUser user;
    QCOMPARE(user.LogIn(QStringLiteral("CLERK01"), TestDb::password()),
        QStringLiteral(
            "The database server %1:5432 cannot be reached: it is not running, or the network to it "
            "is down. Start the server (or ask the administrator to), then log in again.")
            .arg(serverFolder()));
    QVERIFY(!user.Connected);
}

void TestServerLoss::aSaveBehindAnotherWorkstationsRowWaitsOrIsTold_data()
{
    QTest::addColumn<int>("heldMs"); // let go at the latest when the save has returned
    QTest::addColumn<bool>("saved");
    QTest::newRow("the row let go within the wait") << 1200 << true;
    QTest::newRow("the row held past the wait") << 600000 << false;
}

// Another workstation has drawn a slip number and not yet committed: the out-patient save waits for
// the counter's row one budget, showing that it waits, and is then saved, or told in the program's
// words with nothing written.
void TestServerLoss::aSaveBehindAnotherWorkstationsRowWaitsOrIsTold()
{
    QFETCH(int, heldMs);
    QFETCH(bool, saved);
    constexpr int Budget = 2500;
    ChargingWindowFixture fx;
    QVERIFY(fx.start());
    const auto stop = qScopeGuard([&fx] { fx.stop(); });
    SqlConnection::setLockWait(Budget);
    const QString requests = QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests");
    const int before = fx.db->open().scalar(requests).toInt();
    const ChargeSlips::Department department = ChargeSlips::currentDepartment();
    WaitLineRecorder line;
    fx.openReadyToSave(QStringLiteral("frmOutPatient"), [&](ChargeRequestWindow &w) {
        fx.db->recordMessages();
        w.show();
        QCoreApplication::processEvents();
        HeldRow other(*fx.db, heldMs, [&](const SqlConnection &c) { ChargeSlips::next(c, department); });
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        other.release();
    });
    const QString counted = line.countsOneWait((Budget + 999) / 1000);
    QVERIFY2(counted.isEmpty(), qPrintable(counted));
    QCOMPARE(fx.db->open().scalar(requests).toInt(), before + (saved ? 1 : 0));
    if (saved)
        return;
    QCOMPARE(
        fx.db->messageTexts(), QStringList { QStringLiteral("The request was not saved.\n\n") + BusyOnSave });
}

QTEST_MAIN(TestServerLoss)
#include "tst_serverloss.moc"
