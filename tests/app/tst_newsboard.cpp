#include "PrintService.h"
#include "TestDb.h"
#include "XDesktop.h"

#include "AppWindows.h"
#include "CurrentUser.h"
#include "DemoResultEntry.h"
#include "Departments.h"
#include "FreeMoment.h"
#include "Globals.h"
#include "LeavingWork.h"
#include "NewsBoard.h"
#include "PrintJobs.h"
#include "PrintedRelease.h"
#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "ResultPage.h"
#include "Settings.h"
#include "Ui.h"
#include "Windows.h"
#include "frmMain.h"
#include "frmResultEntry.h"
#include "frmStandBy.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

using PrintService::TestQueues;

namespace {

const QString Queue = QStringLiteral("WardLaser");
const QString NotPrinted = QStringLiteral("The printer WardLaser stopped before it printed the report");
// Set in the program a display test starts on a display of its own.
const char *const OnDisplay = "RIS_NEWS_ON_DISPLAY";

// The verified result 123 (hospital number 456), printed with its release, or a draft.
void printResult(bool verified)
{
    CurrentConnection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, VerifyByID, "
                       "Interpretation, isReleased) VALUES (123, 'XR', '456', ?, 'No acute findings', '0')"),
        { verified ? QVariant(QStringLiteral("RAD01")) : QVariant() });
    PrintedRelease::Release release { QStringLiteral("123"), QStringLiteral("456"),
        QStringLiteral("tbXRResult"), QStringLiteral("RAD01"), QStringLiteral("XRAY"), QStringLiteral("789"),
        {} };
    PrintedRelease::print(resultPage(), release);
}

QString released(TestDb &db)
{
    return db.open()
        .scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = 123"))
        .toString();
}

void setSpoolFolder(const TestDb &db)
{
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("SpoolFolder"), QDir(db.folder()).filePath(QStringLiteral("spool")));
}

QPointer<frmResultEntry> openResult(frmMain &main)
{
    HospitalDb::loadResultEntryRequests(CurrentConnection());
    const QString request
        = CurrentConnection()
              .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                     "WHERE RevenueID = 'XR' AND Status = 'X'"))
              .toString();
    return qobject_cast<frmResultEntry *>(Windows::show(QStringLiteral("frmResultEntry"),
        { { QStringLiteral("Requestnum"), request }, { QStringLiteral("RevenueID"), QStringLiteral("XR") } },
        &main));
}

// Words told meanwhile are heard in order: once `sentinel` is told, what waited before it was told
// too, or dropped.
void waitForWordsBefore(TestDb &db)
{
    const QString sentinel = QStringLiteral("sentinel");
    FreeMoment::when({}, [sentinel] { FreeMoment::tell(sentinel, Ui::Information); });
    QTRY_VERIFY_WITH_TIMEOUT(db.messageTexts().contains(sentinel), 30000);
}

// A page still printing, as the questions before leaving read it.
PrintJobs::Job pageInPrint(const QString &named, const QString &kept, const QString &marked)
{
    PrintJobs::Job job;
    job.title = named.section(u'"', 1, 1);
    job.named = named;
    job.kept = kept;
    job.marked = marked;
    return job;
}

using XDesktop::clickAt;
using XDesktop::xdotool;

// Where the X server has a window, as xdotool reads it there; null when it cannot.
QRect xGeometry(WId window)
{
    const std::optional<QByteArray> said = XDesktop::runTool(
        QStringLiteral("xdotool"), { QStringLiteral("getwindowgeometry"), QString::number(window) });
    if (!said)
        return {};
    static const QRegularExpression place(
        QStringLiteral("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = place.match(QString::fromLatin1(*said));
    return m.hasMatch()
        ? QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt())
        : QRect();
}

QString typedIn(const QWidget *box)
{
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(box))
        return rich->toPlainText();
    return qobject_cast<const QLineEdit *>(box)->text();
}

// A box the program opens would take the keys typed for the result and wait for an answer nobody
// gives: each is closed as soon as it shows, and what it said is kept for the test to fail with.
class BoxesShown : public QObject
{
public:
    BoxesShown()
    {
        m_look.setInterval(100);
        connect(&m_look, &QTimer::timeout, this, &BoxesShown::look);
        m_look.start();
    }
    QByteArray said() const { return m_said.join(u'\n').toUtf8(); }

private:
    void look()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (box && box->isVisible()) {
                m_said << box->text();
                box->reject();
            }
        }
    }

    QTimer m_look;
    QStringList m_said;
};

} // namespace

class TestNewsBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void typedKeysStayWhereTheyAreTyped_data();
    void typedKeysStayWhereTheyAreTyped();
    void theBoardNeverStandsOverTheLock();
    void theBoardGrowsWithItsNews();
    void theBoardGoesWithTheSession();
    void aNoticeReadsWholeStaysAndClosesOnEnter_data();
    void aNoticeReadsWholeStaysAndClosesOnEnter();
    void theBoardFirstStandsWhereItCoversLeast_data();
    void theBoardFirstStandsWhereItCoversLeast();
    void theQuestionSaysWhatBecomesOfEachPage_data();
    void theQuestionSaysWhatBecomesOfEachPage();
    void theStandBysQuestionSaysWhatBecomesOfThePages_data();
    void theStandBysQuestionSaysWhatBecomesOfThePages();
    void aPageLeftAtLogOutDoesWhatItsQuestionSaid_data();
    void aPageLeftAtLogOutDoesWhatItsQuestionSaid();

private:
    void typeOnDisplay();
    void readOnDisplay();
};

void TestNewsBoard::initTestCase()
{
    registerProgramWindows();
}

void TestNewsBoard::cleanup()
{
    FreeMoment::endSession();
    ReportPrinter::endSession();
}

void TestNewsBoard::typedKeysStayWhereTheyAreTyped_data()
{
    QTest::addColumn<bool>("modal"); // the result window is opened modally
    QTest::newRow("in a result window") << false;
    QTest::newRow("in a result window opened modally") << true;
}

// A page fails while the user types a result: the news shows on a board that does not take the
// keyboard, every key lands in the result, Space and Enter among them, and the board stays until
// the user closes it: with the mouse, or, once clicked, with its own Enter, over a modal window too.
// Qt's offscreen platform activates every window it shows: this runs on a display of its own with
// a window manager, as users work.
void TestNewsBoard::typedKeysStayWhereTheyAreTyped()
{
    REQUIRE_TEST_PRINT_SERVICE();
    if (XDesktop::onOwnDisplay(OnDisplay)) {
        typeOnDisplay();
        return;
    }
    RUN_ON_X_DESKTOP("TestNewsBoard", OnDisplay);
}

// How long a window of the program may take to show on its display and answer the keys typed there,
// on a machine busy with other tests.
constexpr int ShowsMs = 90000;

void TestNewsBoard::typeOnDisplay()
{
    QFETCH(bool, modal);
    TestDb db;
    setSpoolFolder(db);
    // The print service answers slowly on a machine busy with other tests.
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("PrintServiceWait"), QString::number(ShowsMs / 1000));
    TestQueues queues;
    QVERIFY(queues.add(Queue));
    QVERIFY(queues.breakPrinter(Queue));
    frmMain main;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("RAD01"));
    main.Form_Load();
    QVERIFY(!main.ended());
    main.show();
    // The window manager frames the windows it manages.
    QTRY_VERIFY_WITH_TIMEOUT(main.windowHandle() && main.windowHandle()->frameMargins().top() > 0, ShowsMs);
    const QPointer<frmResultEntry> result = openResult(main);
    QVERIFY(result);
    if (modal) {
        result->hide();
        result->setWindowModality(Qt::ApplicationModal);
        result->show();
    }
    QWidget *box = result->txtInterpretation();
    QTRY_VERIFY_WITH_TIMEOUT(result->windowHandle() && result->windowHandle()->isExposed(), ShowsMs);
    QTRY_VERIFY_WITH_TIMEOUT(clickAt(box) && QApplication::focusWidget() == box, ShowsMs);
    result->txtInterpretation()->clear();

    // Every box the program opens would take keys from the result: none may open.
    Ui::setMsgBoxResponder({});
    const BoxesShown boxes;
    ReportPrinter::PrintOut(resultPage(), 1);
    QVERIFY2(boxes.said().isEmpty(), boxes.said().constData());
    QString typed;
    const QString words = QStringLiteral("no acute findings ");
    const QDeadlineTimer noNews(ShowsMs);
    while (!NewsBoard::board() || !NewsBoard::board()->isVisible()) {
        QVERIFY(xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), words }));
        typed += words;
        QVERIFY2(!noNews.hasExpired(), "no news of the page");
    }
    QVERIFY2(boxes.said().isEmpty(), boxes.said().constData());
    const QPointer<NewsBoard> board = NewsBoard::board();
    // Space and Enter, which pressed a box's default button, go on into the result.
    QVERIFY(xdotool({ QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), words }));
    QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("space") }));
    typed += words + QStringLiteral("\n ");
    QTRY_COMPARE_WITH_TIMEOUT(typedIn(box), typed, ShowsMs);
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(board && board->isVisible());
    QCOMPARE(board->texts().size(), 1);
    QVERIFY2(board->texts().constFirst().startsWith(NotPrinted), qPrintable(board->texts().constFirst()));
    QCOMPARE(QApplication::activeModalWidget(), modal ? result.data() : nullptr);

    if (modal) {
        // Clicked, it has the keyboard: its Enter closes it.
        QVERIFY(clickAt(board));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), board.data(), ShowsMs);
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    } else {
        QVERIFY(clickAt(board->closeButton()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!board, ShowsMs);
    QVERIFY(result && result->isVisible());
    QCOMPARE(typedIn(box), typed);
    result->setWindowModality(Qt::NonModal);
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    delete result.data();
}

// News that comes while the workstation is locked waits under no cover: the board shows at the
// unlock, with everything it listed.
void TestNewsBoard::theBoardNeverStandsOverTheLock()
{
    const QString first = QStringLiteral("The first news.");
    const QString second = QStringLiteral("The second news.");
    NewsBoard::tell(first, Ui::Exclamation);
    QVERIFY(NewsBoard::board());
    QTRY_VERIFY(NewsBoard::board()->isVisible());
    {
        const LockCovers covers;
        QTRY_VERIFY(!NewsBoard::board()->isVisible());
        NewsBoard::tell(second, Ui::Information);
        QVERIFY(!NewsBoard::board()->isVisible());
    }
    QTRY_VERIFY(NewsBoard::board()->isVisible());
    QCOMPARE(NewsBoard::board()->texts(), (QStringList { first, second }));
}

// Each piece of news told while the board shows makes it as tall as its words at its width, so that
// the newest is read without scrolling and no blank space is left below it, until the list would
// take most of the screen: then the board keeps that height and scrolls.
void TestNewsBoard::theBoardGrowsWithItsNews()
{
    const QString words = QStringLiteral(
        "No print service answers on this workstation. It does not tell what became of the report "
        "\"Radiology Report\" of request 123, hospital number 456, job 3 on the printer WardLaser: the "
        "page may still print. It is looked for until the print service answers again. The report has "
        "been saved as /home/clerk/.config/RadiologyIS/spool/Radiology_Report_20261217_200412.pdf. The "
        "result is marked released once the page has printed, while this program runs.");
    NewsBoard::tell(words, Ui::Exclamation);
    QTRY_VERIFY(NewsBoard::board() && NewsBoard::board()->isVisible());
    NewsBoard *board = NewsBoard::board();
    auto *scroll = board->findChild<QScrollArea *>();
    QVERIFY(scroll);
    const int most = board->screen()->availableGeometry().height() * 6 / 10;
    for (int told = 1;; ++told) {
        const QList<QTextEdit *> rows
            = scroll->widget()->findChildren<QTextEdit *>(QStringLiteral("txtNews"));
        QCOMPARE(rows.size(), told);
        QCOMPARE(board->texts().size(), told);
        if (scroll->widget()->heightForWidth(scroll->width()) > most) {
            QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
            // The newest words show, not the oldest.
            QTRY_COMPARE(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum());
            QVERIFY(scroll->height() <= most);
            break;
        }
        const QByteArray at = "with " + QByteArray::number(told) + " pieces of news";
        QTRY_VERIFY2(scroll->verticalScrollBar()->maximum() == 0, at.constData());
        QTRY_VERIFY2(rows.last()->isVisible(), at.constData());
        const int below = scroll->viewport()->height() - rows.last()->geometry().bottom();
        QVERIFY2(below > 0 && below < 30, (at + ": " + QByteArray::number(below) + " px below").constData());
        QVERIFY(told < 20);
        const int before = board->height();
        NewsBoard::tell(words, Ui::Information);
        QTRY_VERIFY2(board->height() > before, at.constData());
    }
    // Each row's height is measured once a width, and anew in another font: as tall as its words.
    QTextEdit *row = scroll->widget()->findChildren<QTextEdit *>(QStringLiteral("txtNews")).first();
    const int width = row->width();
    const int before = row->heightForWidth(width);
    QFont larger = board->font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    board->setFont(larger);
    QTRY_VERIFY(row->heightForWidth(width) > before * 3 / 2);
}

void TestNewsBoard::aNoticeReadsWholeStaysAndClosesOnEnter_data()
{
    QTest::addColumn<QString>("platform");
    QTest::newRow("Xvfb with openbox") << "xcb";
    QTest::newRow("VNC, no window manager") << "vnc:size=1366x768:port=0";
}

// A page kept in the spool folder is told on the board while the user works in a window whose Enter
// presses its default button: the board shows all its words, every line of them and every part of
// a long path, with neither a sideways scroll bar nor words that scroll in their row; moved by the
// user, it stays there when the next news comes; clicked, it takes the keyboard even where no window
// manager activates a clicked window, and the Enter that follows closes it and presses nothing in the
// window behind.
void TestNewsBoard::aNoticeReadsWholeStaysAndClosesOnEnter()
{
    QFETCH(QString, platform);
    if (XDesktop::onOwnDisplay(OnDisplay)) {
        readOnDisplay();
        return;
    }
    if (platform == u"xcb") {
        RUN_ON_X_DESKTOP("TestNewsBoard", OnDisplay);
        return;
    }
    // Runs in a program of its own on that platform.
    const QByteArray said = XDesktop::runAgain("TestNewsBoard", OnDisplay, platform, QString());
    QVERIFY2(said.isEmpty(), said.constData());
}

void TestNewsBoard::readOnDisplay()
{
    // A window manager frames the windows, moves them and activates the one clicked.
    const bool managed = QGuiApplication::platformName() == u"xcb";
    QDialog work;
    work.setWindowTitle(QStringLiteral("Result"));
    auto *box = new QLineEdit;
    auto *preview = new QPushButton(QStringLiteral("Preview"));
    preview->setDefault(true);
    auto *layout = new QVBoxLayout(&work);
    layout->addWidget(box);
    layout->addWidget(preview);
    const QSignalSpy pressed(preview, &QPushButton::clicked);
    work.resize(900, 600);
    work.show();
    work.activateWindow();
    box->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), work.windowHandle(), ShowsMs);

    const QString news = QStringLiteral(
        "The printer WardLaser stopped before it printed the report \"Radiology Report\" of request 14, "
        "hospital number 0000202 (the printer in /var/spool/wardlaser stopped answering), and it was "
        "taken out of its queue. The report has been saved as "
        "/home/staff/radiology/.config/RadiologyIS/spool/Radiology_Report_20261218_025736.pdf. The "
        "result stays released, as it was before this print.");
    NewsBoard::tell(news, Ui::Exclamation);
    const QPointer<NewsBoard> board = NewsBoard::board();
    QVERIFY(board);
    QTRY_VERIFY_WITH_TIMEOUT(board->windowHandle() && board->windowHandle()->isExposed(), ShowsMs);
    QCOMPARE(QGuiApplication::focusWindow(), work.windowHandle());
    QScrollArea *area = board->newsArea();
    const auto *words = area->widget()->findChild<QTextEdit *>(QStringLiteral("txtNews"));
    QVERIFY(words);
    QCOMPARE(words->toPlainText(), news);
    // What of the board's words does not show: a line past its row's width or height (words that
    // scroll in their row), a row's foot under the board's, a board that scrolls; empty when none.
    const auto cut = [area] {
        QStringList cut;
        for (const QTextEdit *row : area->widget()->findChildren<QTextEdit *>(QStringLiteral("txtNews"))) {
            const QSize shown = row->viewport()->size();
            const int foot = row->mapTo(area->viewport(), QPoint(0, row->height())).y();
            if (row->document()->idealWidth() > shown.width()
                || row->document()->size().height() > shown.height()
                || row->verticalScrollBar()->maximum() > 0 || foot > area->viewport()->height())
                cut << QStringLiteral("words %1x%2 in %3x%4, their foot at %5 of %6")
                           .arg(row->document()->idealWidth())
                           .arg(row->document()->size().height())
                           .arg(shown.width())
                           .arg(shown.height())
                           .arg(foot)
                           .arg(area->viewport()->height());
        }
        if (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->maximum() > 0
            || area->widget()->width() > area->viewport()->width())
            cut << QStringLiteral("the board scrolls");
        return cut.join(u"; ").toUtf8();
    };
    // Laid out by the program alone, with no window manager to wait on; a failed wait (which QTest
    // tries again for twice as long) ends well within the run's limit, with what was cut.
    constexpr int LaidOutMs = 30000;
    QByteArray hidden;
    QTRY_VERIFY2_WITH_TIMEOUT((hidden = cut()).isEmpty(), hidden.constData(), LaidOutMs);

    // The user moves it aside: through the window manager where there is one.
    const QPoint was = board->frameGeometry().topLeft();
    const QPoint aside = was - QPoint(300, 200);
    if (managed)
        QVERIFY(xdotool({ QStringLiteral("windowmove"), QString::number(board->winId()),
            QString::number(aside.x()), QString::number(aside.y()) }));
    else
        board->move(aside);
    QTRY_VERIFY_WITH_TIMEOUT((board->frameGeometry().topLeft() - was).manhattanLength() > 100, ShowsMs);
    const QPoint moved = board->frameGeometry().topLeft();
    const QRect movedOnServer = managed ? xGeometry(board->winId()) : QRect();
    QVERIFY(!managed || movedOnServer.isValid());

    const int before = board->height();
    NewsBoard::tell(QStringLiteral("The next news."), Ui::Information);
    QTRY_VERIFY_WITH_TIMEOUT(board->height() > before, ShowsMs);
    QTRY_VERIFY2_WITH_TIMEOUT((hidden = cut()).isEmpty(), hidden.constData(), LaidOutMs);
    QCOMPARE(board->frameGeometry().topLeft(), moved);
    if (managed) {
        // The X server has the board at its new height, and where the user left it.
        QRect now;
        QTRY_VERIFY_WITH_TIMEOUT((now = xGeometry(board->winId())).height() == board->height(), ShowsMs);
        QCOMPARE(now.topLeft(), movedOnServer.topLeft());
    }
    QCOMPARE(QGuiApplication::focusWindow(), work.windowHandle());

    // Clicked on its words, it has the keyboard: the Enter typed next closes it.
    const QPoint on = words->mapTo(board.data(), words->rect().center());
    if (managed)
        QVERIFY(clickAt(words));
    else
        QTest::mouseClick(board->windowHandle(), Qt::LeftButton, {}, on);
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), board->windowHandle(), ShowsMs);
    if (managed)
        QVERIFY(xdotool({ QStringLiteral("key"), QStringLiteral("Return") }));
    else
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!board, ShowsMs);
    QVERIFY(work.isVisible());
    QCOMPARE(pressed.count(), 0);
    QCOMPARE(box->text(), QString());
}

void TestNewsBoard::theBoardFirstStandsWhereItCoversLeast_data()
{
    QTest::addColumn<QRect>("window"); // as parts of the screen's available area, in tenths
    QTest::addColumn<Qt::Alignment>("buttons"); // where the window keeps its buttons
    QTest::newRow("over the whole screen, buttons at the foot on the right")
        << QRect(0, 0, 10, 10) << Qt::Alignment(Qt::AlignBottom | Qt::AlignRight);
    QTest::newRow("over the whole screen, buttons at the foot on the left")
        << QRect(0, 0, 10, 10) << Qt::Alignment(Qt::AlignBottom | Qt::AlignLeft);
    QTest::newRow("over the whole screen, buttons on top on the right")
        << QRect(0, 0, 10, 10) << Qt::Alignment(Qt::AlignTop | Qt::AlignRight);
    QTest::newRow("in the screen's bottom right quarter")
        << QRect(5, 5, 5, 5) << Qt::Alignment(Qt::AlignBottom | Qt::AlignRight);
}

// The board first stands where it covers none of the buttons of the window the user works in, and
// as little of that window as the screen allows.
void TestNewsBoard::theBoardFirstStandsWhereItCoversLeast()
{
    QFETCH(QRect, window);
    QFETCH(Qt::Alignment, buttons);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget work;
    auto *layout = new QVBoxLayout(&work);
    auto *row = new QHBoxLayout;
    QList<QPushButton *> pressable;
    for (const QString &text : { QStringLiteral("Preview"), QStringLiteral("PACS"),
             QStringLiteral("Prev Results"), QStringLiteral("Close") }) {
        pressable << new QPushButton(text);
        row->addWidget(pressable.last());
    }
    if (buttons & Qt::AlignRight)
        row->insertStretch(0);
    else
        row->addStretch();
    if (buttons & Qt::AlignBottom) {
        layout->addStretch();
        layout->addLayout(row);
    } else {
        layout->addLayout(row);
        layout->addStretch();
    }
    work.setGeometry(area.x() + area.width() * window.x() / 10, area.y() + area.height() * window.y() / 10,
        area.width() * window.width() / 10, area.height() * window.height() / 10);
    work.show();
    work.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &work);
    NewsBoard::tell(
        QStringLiteral("The printer WardLaser stopped before it printed the report."), Ui::Exclamation);
    QTRY_VERIFY(NewsBoard::board() && NewsBoard::board()->isVisible());
    const QRect board = NewsBoard::board()->frameGeometry();
    QVERIFY(area.contains(board));
    for (const QPushButton *button : std::as_const(pressable))
        QVERIFY2(!board.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())),
            qPrintable(button->text()));
    if (window.width() < 10)
        QVERIFY(!board.intersects(work.frameGeometry()));
    NewsBoard::clear();
}

// Log Out ends the session from the main window's loop, then the log-in waits in a dialog of its
// own loop, which holds the closed board's deletion back: the board stays closed while the dialog
// shows and takes the keyboard, and the next user's first news starts a board of its own.
void TestNewsBoard::theBoardGoesWithTheSession()
{
    const QString first = QStringLiteral("The first user's page of request 123, hospital number 456.");
    const QString next = QStringLiteral("The next user's news.");
    NewsBoard::tell(first, Ui::Exclamation);
    QTRY_VERIFY(NewsBoard::board() && NewsBoard::board()->isVisible());
    const QPointer<NewsBoard> closed = NewsBoard::board();
    FreeMoment::endSession();
    QVERIFY(!closed || !closed->isVisible());

    QDialog logIn;
    QList<QByteArray> wrong;
    QTimer::singleShot(0, &logIn, [&] {
        if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == logIn.windowHandle(); }))
            wrong << "the log-in dialog never took the keyboard";
        // What the dialog's showing set off has run.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (closed && closed->isVisible())
            wrong << "the closed board came back over the log-in";
        NewsBoard::tell(next, Ui::Information);
        NewsBoard *board = NewsBoard::board();
        if (!board || board == closed)
            wrong << "the next user's news went to the closed board";
        if (board) {
            QStringList shown;
            for (const QTextEdit *row : board->findChildren<QTextEdit *>(QStringLiteral("txtNews")))
                shown << row->toPlainText();
            if (shown != QStringList { next } || board->texts() != QStringList { next })
                wrong << "the board lists " + shown.join(u" | ").toUtf8();
        }
        logIn.accept();
    });
    logIn.exec();
    QVERIFY2(wrong.isEmpty(), wrong.join("; ").constData());
}

void TestNewsBoard::theQuestionSaysWhatBecomesOfEachPage_data()
{
    QTest::addColumn<bool>("exit"); // Exit Program, else Log Out
    QTest::addColumn<bool>("others"); // another user's pages are owed too
    QTest::addColumn<QString>("question");
    const QString mine = QStringLiteral(
        "\"Radiology Report\" of request 123, hospital number 456: if it prints, its release is marked "
        "then; if it does not print, it is taken out of its queue and kept as /spool/Radiology_Report.pdf, "
        "and you are told at your next log-in.\n"
        "\"Draft\" of request 124, hospital number 457: if it does not print, it is taken out of its "
        "queue and kept as /spool/Draft.pdf, and you are told at your next log-in.\n");
    const QString unfollowed = QStringLiteral(
        "A page that has neither printed nor stopped by then is followed no further: nothing of it is "
        "marked, and its user is told at their next log-in.\n\n");
    QTest::newRow("Log Out") << false << false
                             << "Still printing, and followed for up to 15 minutes after Log Out:\n" + mine
            + unfollowed + "Log Out anyway?";
    QTest::newRow("Exit Program")
        << true << false
        << "Still printing, and followed for up to 15 minutes after the program ends:\n" + mine + unfollowed
            + "Want to Exit Program?";
    QTest::newRow("Exit Program, another user's pages too")
        << true << true
        << "Still printing, and followed for up to 15 minutes after the program ends:\n" + mine
            + "Still printing for Cruz, Ben (RAD02), and followed for up to 15 minutes after the program "
              "ends:\n\"Radiology Report\", 2 pages, each: if it prints, its release is marked then; if it "
              "does not print, it is taken out of its queue and kept in the spool folder, and its user is "
              "told at their next log-in.\n"
            + unfollowed + "Want to Exit Program?";
}

// Each page still printing is named with whose it is, and what becomes of it: only a page that
// carries a release says what its print marks. Another user's pages are counted by kind under their
// user's name, naming no patient. Before the program ends, the limit of the following is said.
void TestNewsBoard::theQuestionSaysWhatBecomesOfEachPage()
{
    QFETCH(bool, exit);
    QFETCH(bool, others);
    QFETCH(QString, question);
    LeavingWork::Pages pages {
        pageInPrint(QStringLiteral("\"Radiology Report\" of request 123, hospital number 456"),
            QStringLiteral("/spool/Radiology_Report.pdf"), QStringLiteral("its release")),
        pageInPrint(QStringLiteral("\"Draft\" of request 124, hospital number 457"),
            QStringLiteral("/spool/Draft.pdf"), QString()),
    };
    if (others) {
        PrintJobs::Job theirs
            = pageInPrint(QStringLiteral("\"Radiology Report\" of request 125, hospital number 458"),
                QStringLiteral("/spool/Radiology_Report_1.pdf"), QStringLiteral("its release"));
        theirs.userCode = QStringLiteral("RAD02");
        theirs.userName = QStringLiteral("Cruz, Ben (RAD02)");
        pages.insert(1, theirs);
        pages << theirs;
    }
    const QString asked = exit ? LeavingWork::exitQuestion(pages)
                               : LeavingWork::pagesQuestion(pages, QStringLiteral("Log Out"), false);
    QCOMPARE(asked, question);
    QVERIFY2(
        !asked.contains(u"125") && !asked.contains(u"458") && !asked.contains(u"_1.pdf"), qPrintable(asked));
}

void TestNewsBoard::theStandBysQuestionSaysWhatBecomesOfThePages_data()
{
    QTest::addColumn<int>("way"); // LeavingWork::Way
    QTest::addColumn<QString>("pages"); // the question's end, from the word on the pages
    const QString kept = QStringLiteral(
        "\"Radiology Report\", 2 pages, each: if it prints, its release is marked then; if it does not "
        "print, it is taken out of its queue and kept in the spool folder, and its user is told at their "
        "next log-in.\n");
    const QString unfollowed = QStringLiteral(
        "A page that has neither printed nor stopped by then is followed no further: nothing of it is "
        "marked, and its user is told at their next log-in.\n\n");
    const QString followed
        = ", and followed for up to 15 minutes after Log Out:\n" + kept + unfollowed + "Log Out anyway?";
    QTest::newRow("Log Out, afresh") << int(LeavingWork::Way::LogOutAfresh) << followed;
    QTest::newRow("Log Out, the program ends") << int(LeavingWork::Way::LogOutEnds) << followed;
    QTest::newRow("Exit Program") << int(LeavingWork::Way::ExitProgram)
                                  << ", and followed for up to 15 minutes after the program ends:\n" + kept
            + unfollowed + "Exit Program anyway?";
}

// The stand-by's question before it leaves a waiting press says once what becomes of the pages still
// printing, the question on a line of its own: after Log Out they are followed (the old process stays
// for them, whether the program starts afresh or ends), after Exit Program too, for up to the limit;
// counted by kind, never naming a patient. A waiting question that opens with the pages is quoted by
// what it asks.
void TestNewsBoard::theStandBysQuestionSaysWhatBecomesOfThePages()
{
    QFETCH(int, way);
    QFETCH(QString, pages);
    const PrintJobs::Job page
        = pageInPrint(QStringLiteral("\"Radiology Report\" of request 123, hospital number 456"),
            QStringLiteral("/spool/Radiology_Report.pdf"), QStringLiteral("its release"));
    Ui::AwaitedAnswer waiting;
    waiting.box = true;
    waiting.asked = QStringLiteral("Save the result?");
    const QString question = LeavingWork::waitingQuestion(waiting, LeavingWork::Way(way), { page, page });
    QVERIFY2(question.endsWith(pages), qPrintable(question));
    QVERIFY2(!question.contains(u"123") && !question.contains(u"456") && !question.contains(u"/spool"),
        qPrintable(question));
    waiting.asked = LeavingWork::exitQuestion({ page });
    const QString overExit = LeavingWork::waitingQuestion(waiting, LeavingWork::Way(way), { page });
    QVERIFY2(overExit.contains(u"waits for an answer to the question \"Want to Exit Program?\"."),
        qPrintable(overExit));
}

void TestNewsBoard::aPageLeftAtLogOutDoesWhatItsQuestionSaid_data()
{
    QTest::addColumn<bool>("prints"); // else it fails
    QTest::addColumn<QString>("when"); // "closing": while the windows close; "after": after Log Out
    QTest::addColumn<bool>("leaves"); // the question's answer
    QTest::newRow("fails while the windows close") << false << "closing" << true;
    QTest::newRow("prints while the windows close") << true << "closing" << true;
    QTest::newRow("fails after Log Out") << false << "after" << true;
    QTest::newRow("prints after Log Out") << true << "after" << true;
    QTest::newRow("fails, the user stays") << false << "closing" << false;
    QTest::newRow("prints, the user stays") << true << "closing" << false;
}

// The question before Log Out says what becomes of a verified result's page still printing, and
// so it goes, whoever works when the page ends: one that prints is released once, its audit row
// under the user who printed it; one that fails is taken out of its queue and kept, and only the
// user who printed it hears of it: at once while still logged in, else at their next log-in, never
// the next user.
void TestNewsBoard::aPageLeftAtLogOutDoesWhatItsQuestionSaid()
{
    REQUIRE_TEST_PRINT_SERVICE();
    QFETCH(bool, prints);
    QFETCH(QString, when);
    QFETCH(bool, leaves);
    TestDb db;
    setSpoolFolder(db);
    TestQueues queues;
    QVERIFY(queues.add(Queue));
    // Another program's page holds the printer: ours waits behind it until the test ends it.
    QVERIFY(queues.hold(Queue));
    QVERIFY(queues.printOther(Queue, QStringLiteral("Another program's page")));
    QTRY_COMPARE_WITH_TIMEOUT(queues.inHand(Queue), 1, 30000);
    frmMain main;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("RAD01"));
    main.Form_Load();
    QVERIFY(!main.ended());
    printResult(true);
    const LeavingWork::Pages pages = LeavingWork::pagesInPrint();
    QCOMPARE(pages.size(), 1);
    const QString kept = pages.first().kept;
    QVERIFY(QFile::exists(kept));
    const QString question
        = QStringLiteral("Still printing, and followed for up to 15 minutes after Log Out:\n"
                         "\"Radiology Report\" of request 123, hospital number 456: if it prints, its "
                         "release is marked then; if it does not print, it is taken out of its queue and "
                         "kept as %1, and you are told at your next log-in.\nA page that has neither "
                         "printed nor stopped by then is followed no further: nothing of it is marked, and "
                         "its user is told at their next log-in.\n\nLog Out anyway?")
              .arg(kept);
    // The page ends, and the program hears it: its printer prints it, or its queue stops and the
    // page is taken out of it.
    const QString printing = CurrentConnection().connectionName();
    const auto end = [&] {
        QVERIFY(prints ? queues.letGo(Queue) : queues.stop(Queue, QStringLiteral("toner empty")));
        QVERIFY(QTest::qWaitFor([&] { return PrintJobs::followed(printing).isEmpty(); }, 30000));
    };
    const QPointer<frmResultEntry> result = openResult(main);
    QVERIFY(result);
    result->txtInterpretation()->setPlainText(QStringLiteral("Typed, not saved"));
    db.answerLogIn(QStringLiteral("CLERK01"));
    db.recordMessages([&](const Ui::MsgBoxCall &call) {
        if (call.text == question)
            return int(leaves ? Ui::Yes : Ui::No);
        if (call.text == Ui::unsavedEntryQuestion() && when == u"closing")
            end();
        return int(Ui::Yes);
    });
    main.cmdLogOff_Click();
    if (!leaves) {
        QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("RAD01"));
        result->close();
    }
    if (when == u"after")
        end();
    if (prints)
        QTRY_COMPARE_WITH_TIMEOUT(released(db), QStringLiteral("1"), 30000);
    waitForWordsBefore(db);
    QCOMPARE(db.messageTexts().count(question), 1);
    const auto toldOfThePage = [&] {
        QStringList told;
        for (const QString &text : db.messageTexts()) {
            if (text.contains(QStringLiteral("\"Radiology Report\" of request 123, hospital number 456"))
                && text != question)
                told << text;
        }
        return told;
    };
    QCOMPARE(G().gCurrentUser->employeecode(), leaves ? QStringLiteral("CLERK01") : QStringLiteral("RAD01"));
    // Told only while its user is still logged in.
    QCOMPARE(toldOfThePage().size(), !prints && (!leaves || when == u"closing") ? 1 : 0);
    QCOMPARE(released(db), prints ? QStringLiteral("1") : QStringLiteral("0"));
    const auto audits = [&db] {
        const Rows rows = db.open().query(QStringLiteral(
            "SELECT EmployeeID FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity LIKE 'RELEASED VERIFIED "
            "RESULT{123}%'"));
        QStringList codes;
        for (int i = 0; i < rows.count(); ++i)
            codes << rows.text(i, u"EmployeeID");
        return codes;
    };
    QCOMPARE(audits(), prints ? QStringList { QStringLiteral("RAD01") } : QStringList());
    QCOMPARE(QFile::exists(kept), !prints);
    QVERIFY(LeavingWork::pagesInPrint().isEmpty());
    if (leaves) {
        // The user who printed logs in again: what they have not heard is told now, once.
        db.answerLogIn(QStringLiteral("RAD01"));
        main.cmdLogOff_Click();
        QCOMPARE(G().gCurrentUser->employeecode(), QStringLiteral("RAD01"));
        waitForWordsBefore(db);
        const QStringList told = toldOfThePage();
        QCOMPARE(told.size(), prints ? 0 : 1);
        if (!told.isEmpty())
            QVERIFY2(
                told.first().startsWith(QStringLiteral("The printer WardLaser stopped before it printed")),
                qPrintable(told.first()));
        QCOMPARE(audits().size(), prints ? 1 : 0);
    }
    if (!prints) {
        QVERIFY(queues.start(Queue));
        QVERIFY(queues.letGo(Queue));
        QTRY_COMPARE_WITH_TIMEOUT(queues.waiting(Queue), 0, 30000);
    }
    // Only the other program's page came out, or ours besides once it printed.
    QCOMPARE(queues.jobs(Queue, prints ? 2 : 1).size(), prints ? 2 : 1);
}

QTEST_MAIN(TestNewsBoard)
#include "tst_newsboard.moc"
