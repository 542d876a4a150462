/*
 * Drives the report window through its button handlers and the viewer's print signal, then checks
 * what is left behind: the release mark, the audit rows, the log-in remark, the messages and the
 * recorded pages. Before a test, a database with one verified result and one draft is set up, and
 * a recorder takes the pages in place of a printer. Tests of an unreachable print service drop
 * that recorder first, so that the print takes the way to the service. Two tests look at layout
 * alone: the viewer's place in the window, and its page turning and zoom.
 */
#include "PrintService.h"
#include "ReportFixture.h"
#include "TestDb.h"
#include "WaitLine.h"

#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "PagesOwed.h"
#include "ReportViewer.h"
#include "frmReport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTcpServer>
#include <QToolButton>
#include <QTreeWidget>
#include <atomic>
#include <thread>

using namespace ReportFixture;

namespace {

// What closing the window appends to the remarks of the user's log-in row. The tests compare the
// whole text, so a second append would show.
const QString Remark = QStringLiteral("Exit Verification of Result; ");

// Pages that say which page they are.
ReportDocument pages(int count)
{
    ReportDocument doc;
    doc.title = QStringLiteral("Result");
    // The zoom test's pixel sizes rest on this paper: A5 upright, 148 x 210 mm, without margins.
    doc.layout = QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF());
    for (int i = 1; i <= count; ++i) {
        ReportOp op;
        op.rect = QRectF(1000, 1000, 3000, 400);
        op.font.setPixelSize(150);
        op.text = QStringLiteral("Page %1").arg(i);
        doc.pages.append(ReportPage { { op } });
    }
    return doc;
}

// One row of the update log, without its number. The comparison lets QCOMPARE check whole lists of
// rows.
struct Audit
{
    QString employee, form, activity;
    bool operator==(const Audit &o) const
    {
        return employee == o.employee && form == o.form && activity == o.activity;
    }
};

// Reads the whole log in the order it was written, so that a comparison also finds a row too many
// or in the wrong place. It needs the log table to exist, which one test drops.
QList<Audit> audits()
{
    const Rows rows = CurrentConnection().query(QStringLiteral(
        "SELECT EmployeeID, Form, Activity FROM BUILD_FILE.tbBuildUserUpdateLog ORDER BY LogID"));
    QList<Audit> out;
    for (int i = 0; i < rows.count(); ++i)
        out.append({ rows.text(i, u"EmployeeID"), rows.text(i, u"Form"), rows.text(i, u"Activity") });
    return out;
}

// The release mark as text, "1" or "0". Tests with a local variable of the same name call it as
// ::released.
QString released(const QString &requestNum)
{
    return CurrentConnection()
        .scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
            { requestNum.toInt() })
        .toString();
}

// Whether the waiting line has been painted: the press waits for someone outside.
class WaitLineSeen : public QObject
{
public:
    // Installed on the application, the filter sees the events of each object in the GUI thread,
    // so the waiting label need not exist yet.
    WaitLineSeen() { qApp->installEventFilter(this); }
    ~WaitLineSeen() override { qApp->removeEventFilter(this); }
    WaitLineSeen(const WaitLineSeen &) = delete;
    WaitLineSeen &operator=(const WaitLineSeen &) = delete;
    // Set in the GUI thread while another thread polls it, hence atomic.
    std::atomic<bool> seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("lblDatabaseWait"))
            seen = true;
        // False passes the event on: the label is still painted.
        return false;
    }
};

// The remarks of the log-in row that init() writes with "LogIn:" in it, so a window closed once
// leaves "LogIn:" followed by Remark.
QString remarks()
{
    return CurrentConnection()
        .scalar(
            QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = 'RAD01'"))
        .toString();
}

} // namespace

// Qt Test runs the private slots as tests, with init() before and cleanup() after each data row; a
// slot ending in _data supplies the rows of the test it is named after.
class TestFrmReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void onlyAPrintedVerifiedResultIsReleased_data();
    void onlyAPrintedVerifiedResultIsReleased();
    void otherReportsOnlyPrint_data();
    void otherReportsOnlyPrint();
    void aViewOnlyResultCannotBePrinted();
    void aFailedReleaseMarkIsShownAndPrintingGoesOn();
    void theReleaseMarkAndItsAuditRowFailTogether_data();
    void theReleaseMarkAndItsAuditRowFailTogether();
    void aLostConnectionPrintsNothingAndSaysWhatIsMissing();
    void aSilentPrintServiceHoldsNeitherTheDatabaseNorTheWindow_data();
    void aSilentPrintServiceHoldsNeitherTheDatabaseNorTheWindow();
    void anUnreadableServiceWaitNamesWhereItIsSet();
    void closingWritesTheRemarkOnce();
    void theViewerFollowsTheWindowsSize();
    void pagesAreTurnedAndZoomed();

private:
    // Kept out of the slots, or Qt Test would take it for a test.
    std::unique_ptr<frmReport> window(const QString &type);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<PrintRecorder> m_printer;
};

// The log-in has to come before CurrentConnection() is used for the rows below. A failing QVERIFY
// leaves init() at once, and Qt Test then skips the test itself.
void TestFrmReport::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("RAD01")));
    m_db->recordMessages();
    // From here on a print ends in the recorder's sink. A test that wants the real way to the
    // print service resets this pointer.
    m_printer = std::make_unique<PrintRecorder>();
    const SqlConnection &c = CurrentConnection();
    G().gLogUserCode = QStringLiteral("RAD01");
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiology_UserLogin (EmployeeID, LogInDate, Remarks) "
                             "VALUES ('RAD01', '2024-03-05 08:00:00', 'LogIn:')"));
    // 123 verified, 124 a draft.
    for (const auto &[requestNum, hospNum, verifier] :
        { std::tuple { 123, "456", "RAD01" }, { 124, "457", "" } })
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, VerifyByID, "
                           "isReleased) VALUES (?, 'XR', ?, ?, '0')"),
            { requestNum, QString::fromLatin1(hospNum), QString::fromLatin1(verifier) });
}

void TestFrmReport::cleanup()
{
    // The recorder goes before the database: its destructor clears the sink and drops an onPrint
    // callback that still refers to the finished test's variables. Where a test has already reset
    // it, this does nothing.
    m_printer.reset();
    m_db.reset();
}

// A window on request 123, the verified result, with two pages. Tests change its public fields
// before they print, to name another request or table.
std::unique_ptr<frmReport> TestFrmReport::window(const QString &type)
{
    auto w = xrayResultWindow(type, pages(2));
    w->setWindowTitle(QStringLiteral("Patient's Examination Result Viewing and Printing"));
    return w;
}

// Both ways to print are tried on a verified result and on a draft. The last two rows change the
// verified result during the print, once its verification and once its text, and expect a message
// and no release.
void TestFrmReport::onlyAPrintedVerifiedResultIsReleased_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("viewersPrint");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QString>("meanwhile"); // another workstation's write as the page prints
    QTest::addColumn<QString>("told");
    QTest::newRow("verified, Print") << "123" << false << true << ""
                                     << "";
    QTest::newRow("verified, the viewer's print") << "123" << true << true << ""
                                                  << "";
    QTest::newRow("a draft, Print") << "124" << false << false << ""
                                    << "";
    QTest::newRow("a draft, the viewer's print") << "124" << true << false << ""
                                                 << "";
    QTest::newRow("verified, undone as it prints")
        << "123" << false << false << "UPDATE RADIOLOGY.tbXRResult SET VerifyByID = '' WHERE RequestNum = ?"
        << "The page of the result of request 123 (hospital number 456) was printed, but its verification "
           "was "
           "cancelled on another workstation while the page printed: the page is no verified result, and the "
           "result is not released.";
    QTest::newRow("verified, verified again with a new text as it prints")
        << "123" << false << false
        << "UPDATE RADIOLOGY.tbXRResult SET Interpretation = 'Another text' WHERE RequestNum = ?"
        << "The page of the result of request 123 (hospital number 456) was printed, but the result was "
           "verified "
           "again on another workstation while the page printed: the page does not carry what the result now "
           "holds, and the result is not released. Print the result again to release it.";
}

// A printed draft is no release. A verified result is marked released, with its audit row, after
// its page, at every print, if it still holds the verification and the text the page carries.
void TestFrmReport::onlyAPrintedVerifiedResultIsReleased()
{
    QFETCH(QString, request);
    QFETCH(bool, viewersPrint);
    QFETCH(bool, released);
    QFETCH(QString, meanwhile);
    QFETCH(QString, told);
    auto w = window(QStringLiteral("PRINTRESULT"));
    w->Requestnum = request;
    // The hospital number has to belong to the request, as init() stores them: 123 with 456, 124
    // with 457.
    w->HospNum = request == QLatin1String("123") ? QStringLiteral("456") : QStringLiteral("457");
    // A connection beside the window's session, so its write arrives as one from another
    // workstation would.
    const SqlConnection elsewhere = m_db->open();
    QStringList atPrint;
    // Runs inside the sink, while the page is being handed over: late enough that the window has
    // begun the print, early enough that the mark is still to come.
    m_printer->onPrint = [&] {
        // Three values in one text: release mark, number of audit rows, transaction depth. "000"
        // means nothing was marked, logged or open at that moment; a mark and audit row stored
        // before the page would give "110", an open transaction a last digit of 1.
        atPrint << ::released(request) + QString::number(audits().size())
                + QString::number(CurrentConnection().transactionDepth());
        if (!meanwhile.isEmpty())
            elsewhere.execute(meanwhile, { request.toLongLong() });
    };
    if (viewersPrint)
        emit w->crvReport()->printRequested();
    else
        w->cmdPrint_Click();

    // For request 123 the activity reads "RELEASED VERIFIED RESULT{123}; HOSPNUM:456 ;IDNUM:789",
    // the space before the second semicolon included.
    const Audit row { QStringLiteral("RAD01"), QStringLiteral("XRAY"),
        QStringLiteral("RELEASED VERIFIED RESULT{") + request + QStringLiteral("}; HOSPNUM:") + w->HospNum
            + QStringLiteral(" ;IDNUM:789") };
    QCOMPARE(audits(), released ? QList<Audit> { row } : QList<Audit>());
    QCOMPARE(::released(request), released ? QStringLiteral("1") : QStringLiteral("0"));
    // The page is handed over outside every unit of work; the mark and its audit row follow it.
    QCOMPARE(atPrint, QStringList { QStringLiteral("000") });
    QCOMPARE(m_printer->printed().size(), 1);
    QCOMPARE(m_printer->printed().at(0).pages, 2);
    QCOMPARE(m_printer->printed().at(0).copies, 1);
    QCOMPARE(m_db->messageTexts(), told.isEmpty() ? QStringList() : QStringList { told });
    // The rows with a write from elsewhere end here, since a further print would run that write
    // again.
    if (!told.isEmpty())
        return;
    // The viewer's print also ends the window: the remark is written without a call to
    // cmdClose_Click(). So there is no second print to try on this way.
    if (viewersPrint) {
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QCOMPARE(remarks(), QStringLiteral("LogIn:") + Remark);
        return;
    }
    // The Print button leaves the window usable. Two more prints make three in all, and a verified
    // result gets an audit row for each of them, though it is already marked.
    w->cmdPrint_Click();
    w->cmdPrint_Click();
    QCOMPARE(audits(), released ? (QList<Audit> { row, row, row }) : QList<Audit>());
    QCOMPARE(m_printer->printed().size(), 3);
    // The request that was not printed keeps its "0", which shows that the mark's update reaches
    // no more than its own row.
    const QString other = request == QLatin1String("123") ? QStringLiteral("124") : QStringLiteral("123");
    QCOMPARE(::released(other), QStringLiteral("0"));
}

void TestFrmReport::otherReportsOnlyPrint_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("no type") << "";
    QTest::newRow("lower case is another type") << "printresult";
}

// Request 123 is verified, so the type alone keeps it from being released here. The type is
// compared with its case: "printresult" does not count as "PRINTRESULT".
void TestFrmReport::otherReportsOnlyPrint()
{
    QFETCH(QString, type);
    auto w = window(type);
    QVERIFY(w->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->isEnabled());
    w->cmdPrint_Click();
    QCOMPARE(m_printer->printed().size(), 1);
    QVERIFY(audits().isEmpty());
    QCOMPARE(released(QStringLiteral("123")), QStringLiteral("0"));
}

void TestFrmReport::aViewOnlyResultCannotBePrinted()
{
    auto w = window(QStringLiteral("VIEWRESULTONLY"));
    QVERIFY(!w->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->isEnabled());
    // A direct call passes by the disabled button, and the viewer's signal does not depend on that
    // button at all. Both ways have to refuse the print themselves; the window still closes with
    // its remark.
    w->cmdPrint_Click();
    emit w->crvReport()->printRequested();
    QVERIFY(m_printer->printed().isEmpty());
    QVERIFY(audits().isEmpty());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QCOMPARE(remarks(), QStringLiteral("LogIn:") + Remark);
}

// A result table that is none: the failure in its own words; the page prints, unreleased.
void TestFrmReport::aFailedReleaseMarkIsShownAndPrintingGoesOn()
{
    auto w = window(QStringLiteral("PRINTRESULT"));
    // The table's name comes from a field of the window and here carries a second statement. It
    // has to be turned down as a name; the "0" read from request 123 at the end of this block
    // shows that its row is still there.
    w->REsultTable = QStringLiteral("tbXRRequest; DELETE FROM RADIOLOGY.tbXRResult");
    w->cmdPrint_Click();
    QCOMPARE(m_db->messageTexts(),
        QStringList {
            "unable to update as isReleased.\n\ntbXRRequest; DELETE FROM RADIOLOGY.tbXRResult is no "
            "result table." });
    QCOMPARE(m_db->messages().at(0).style, int(Ui::Information));
    QCOMPARE(m_db->messages().at(0).title, Ui::appTitle());
    QVERIFY(audits().isEmpty());
    QCOMPARE(m_printer->printed().size(), 1);
    QCOMPARE(released(QStringLiteral("123")), QStringLiteral("0"));

    // Empty numbers name no verified result: the page prints unreleased.
    w->REsultTable = QStringLiteral("TBXRRESULT");
    // The count of messages stays at 1 below: a result without numbers is passed over in silence,
    // unlike a wrong table name.
    w->Requestnum.clear();
    w->HospNum.clear();
    w->cmdPrint_Click();
    QVERIFY(audits().isEmpty());
    QCOMPARE(m_db->messages().size(), 1);
    QCOMPARE(m_printer->printed().size(), 2);
}

// No window sets the print service's wait: a text there that is no count names the file and the
// section it is written in, once, and the print waits the usual 20 seconds.
void TestFrmReport::anUnreadableServiceWaitNamesWhereItIsSet()
{
    // With the recorder's sink gone, the page takes the way to the print service, where the
    // setting is read.
    m_printer.reset();
    PrintService::pointAt(QStringLiteral("/nonexistent/cups.sock"));
    // A failing QCOMPARE returns from the test at once; the guard still points the program back at
    // the test's own service for the tests after it.
    const auto pointBack = qScopeGuard([] { PrintService::pointAt(PrintService::testService()); });
    // Pages that find no service are saved as files, so their folder is put inside the test's own.
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("SpoolFolder"), QDir(m_db->folder()).filePath(QStringLiteral("spool")));
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("PrintServiceWait"), QStringLiteral("twenty"));
    auto w = window(QString());
    w->cmdPrint_Click();
    w->cmdPrint_Click();
    const QStringList told = m_db->messageTexts();
    // Two prints give three messages: one about the setting, told the first time only, and one
    // about the missing service for each print.
    QCOMPARE(told.size(), 3);
    QCOMPARE(told.at(0),
        QStringLiteral(
            "The setting PrintServiceWait in section [REPORTS] of this workstation's settings file %1 "
            "reads \"twenty\", which is not a whole number of seconds from 1 to 32767; 20 seconds are "
            "used instead. Correct it in that file.")
            .arg(QDir::toNativeSeparators(
                QDir(Settings::storeFolder()).filePath(QStringLiteral("KORVANRADIOLOGY.ini")))));
    QVERIFY2(told.at(1).startsWith(QStringLiteral("No print service answers on this workstation.")),
        qPrintable(told.at(1)));

    // So is the limit of following pages after their log-in.
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("PrintFollowLimit"), QStringLiteral("a quarter hour"));
    // Asked twice, told once. 900 seconds is the quarter hour used when the setting cannot be
    // read.
    QCOMPARE(PagesOwed::limitSeconds(), 900);
    QCOMPARE(PagesOwed::limitSeconds(), 900);
    // Skips the three messages checked above and leaves those of the two calls.
    QCOMPARE(m_db->messageTexts().mid(3),
        QStringList {
            QStringLiteral(
                "The setting PrintFollowLimit in section [REPORTS] of this workstation's settings file %1 "
                "reads \"a quarter hour\", which is not a whole number of seconds from 1 to 32767; 900 "
                "seconds are "
                "used instead. Correct it in that file.")
                .arg(QDir::toNativeSeparators(
                    QDir(Settings::storeFolder()).filePath(QStringLiteral("KORVANRADIOLOGY.ini")))) });
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("PrintFollowLimit"), QString());
}

// Escape and the Close button both end the window. Using one after the other has to append the
// remark a single time, and print nothing.
void TestFrmReport::closingWritesTheRemarkOnce()
{
    auto w = window(QString());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    w->cmdClose_Click();
    QCOMPARE(remarks(), QStringLiteral("LogIn:") + Remark);
    QVERIFY(m_printer->printed().isEmpty());
}

void TestFrmReport::theViewerFollowsTheWindowsSize()
{
    auto w = window(QString());
    QCOMPARE(w->windowState() & Qt::WindowMaximized, Qt::WindowMaximized);
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    // Where the desktop does not maximise it, it still opens as wide as the screen.
    QCOMPARE(w->width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    w->resize(800, 600);
    // Qt holds back the resize event of a window that is not shown, so the handler is called
    // directly.
    w->Form_Resize();
    // 800 x 600 pixels are 12000 x 9000 twips: the viewer starts under the buttons (180 + 1080
    // + 100 twips), 210 twips from the left, and leaves 300 twips below.
    QCOMPARE(w->crvReport()->geometry(), QRect(14, 90, (12000 - 210) / 15, (9000 - 1080 - 300) / 15));
    // 100 x 80 pixels are 1500 x 1200 twips. The height left would be 1200 - 1080 - 300 = -180
    // twips, so the viewer has to keep the geometry it had.
    const QRect before = w->crvReport()->geometry();
    w->resize(100, 80);
    w->Form_Resize();
    QCOMPARE(w->crvReport()->geometry(), before);
}

void TestFrmReport::pagesAreTurnedAndZoomed()
{
    ReportViewer viewer;
    viewer.resize(800, 600);
    ReportDocument doc = pages(3);
    // The last value of a group is its page counted from 0, while currentPage() counts from 1: the
    // group XR at 2 opens page 3.
    doc.groups = { { 0, QStringLiteral("CT"), 0 }, { 0, QStringLiteral("XR"), 2 } };
    viewer.setDocument(doc);
    auto *box = viewer.findChild<QSpinBox *>(QStringLiteral("txtPageNumber"));
    QCOMPARE(viewer.currentPage(), 1);
    QCOMPARE(viewer.findChild<QLabel *>(QStringLiteral("lblPageCount"))->text(), QStringLiteral("of 3"));
    viewer.ShowNextPage();
    QCOMPARE(viewer.currentPage(), 2);
    QCOMPARE(box->value(), 2);
    viewer.ShowLastPage();
    // A step past the last page, like one before the first page further down, leaves the page as
    // it is.
    viewer.ShowNextPage();
    QCOMPARE(viewer.currentPage(), 3);
    QVERIFY(!viewer.findChild<QToolButton *>(QStringLiteral("cmdNextPage"))->isEnabled());
    // The box works both ways: it follows the page shown, and a value set in it turns the page.
    box->setValue(1);
    QCOMPARE(viewer.currentPage(), 1);
    viewer.ShowPreviousPage();
    QCOMPARE(viewer.currentPage(), 1);

    auto *page = viewer.findChild<QLabel *>(QStringLiteral("pctPage"));
    viewer.Zoom(100);
    const QSize normal = page->pixmap().size();
    // A5 (148 x 210 mm) at 96 and at 192 dots per inch.
    QCOMPARE(normal, QSize(559, 794));
    // Each size is rounded from the millimetres, not doubled from the one before: 210 mm are 793.7
    // dots at 96 per inch, giving 794, but 1587.4 at 192, giving 1587 and not 1588.
    viewer.Zoom(200);
    QCOMPARE(page->pixmap().size(), QSize(1119, 1587));
    viewer.Zoom(ReportViewer::WholePage);
    QCOMPARE(viewer.findChild<QComboBox *>(QStringLiteral("cboZoom"))->currentData().toInt(),
        int(ReportViewer::WholePage));
    // The viewer is 600 pixels high and the page 794 at 100 percent, so fitting the whole page has
    // to shrink it.
    QVERIFY(page->pixmap().height() < normal.height());

    auto *tree = viewer.findChild<QTreeWidget *>(QStringLiteral("lstGroupTree"));
    // The viewer itself is never shown here, so isVisible() would be false either way; isHidden()
    // tells whether the tree was hidden by itself.
    QVERIFY(tree->isHidden());
    viewer.setDisplayGroupTree(true);
    QVERIFY(!tree->isHidden());
    QCOMPARE(tree->topLevelItemCount(), 2);
    // Stands for a click on the second group, which has to turn to that group's page.
    emit tree->itemClicked(tree->topLevelItem(1), 0);
    QCOMPARE(viewer.currentPage(), 3);
}

void TestFrmReport::theReleaseMarkAndItsAuditRowFailTogether_data()
{
    QTest::addColumn<QString>("failing");
    QTest::newRow("the release mark") << "mark";
    QTest::newRow("the audit row") << "audit";
}

// The release mark's update stopped by the server's statement time-out (a full disk on the
// embedded engine), or its audit row refused: neither is stored, the page is printed, and the
// words say what is stored, what is missing and how to mark it, then what stopped the mark.
void TestFrmReport::theReleaseMarkAndItsAuditRowFailTogether()
{
    QFETCH(QString, failing);
    auto w = window(QStringLiteral("PRINTRESULT"));
    const SqlConnection &c = CurrentConnection();
    // The two engines need different ways to stop an update: a time-out on the server, a file that
    // may not grow on the embedded one.
    const bool server = c.engine() == SqlConnection::Engine::PostgreSQL;
    if (failing == QLatin1String("audit")) {
        c.execute(QStringLiteral("DROP TABLE BUILD_FILE.tbBuildUserUpdateLog"));
    } else if (server) {
        // The trigger makes the update take 3 seconds, and the next line allows the session 1. It
        // is created over another connection, so the session's time-out has no part in setting it
        // up.
        ReportFixture::slowReleaseMarkOnServer(m_db->open());
        G().gCurrentUser->SQLConnection().setCommandTimeout(1);
    } else {
        // The mark's update writes a page more, which the file may not grow by.
        c.execute(QStringLiteral("CREATE TABLE RADIOLOGY.tbFiller (Data BLOB)"));
        c.execute(QStringLiteral("CREATE TRIGGER RADIOLOGY.fill AFTER UPDATE ON tbXRResult BEGIN "
                                 "INSERT INTO tbFiller VALUES (randomblob(100000)); END"));
        // Counted after the table and the trigger are created, so that both still fit. The limit
        // holds for the RADIOLOGY file alone; the log in BUILD_FILE is not held back by it.
        const int pages = c.scalar(QStringLiteral("PRAGMA RADIOLOGY.page_count")).toInt();
        c.query(QStringLiteral("PRAGMA RADIOLOGY.max_page_count = %1").arg(pages));
    }
    w->cmdPrint_Click();
    QCOMPARE(m_db->messages().size(), 1);
    const QString told = m_db->messageTexts().at(0);
    const QString headline = QStringLiteral(
        "The page was printed, but the result could not be marked released. The result stays stored as "
        "it was saved (a verification included): only its release mark is missing. To mark it, print the "
        "result again once the database answers: that print marks it released.\n\nWhat stopped the mark: ");
    // Only the start is compared, because the text goes on with the cause, which differs by engine
    // and by failing step.
    QVERIFY2(told.startsWith(headline), qPrintable(told));
    if (failing == QLatin1String("mark"))
        QVERIFY2(told.contains(server ? QStringLiteral("stopped this save") : QStringLiteral("full")),
            qPrintable(told));
    QCOMPARE(m_db->messages().at(0).style, int(Ui::Exclamation));
    QCOMPARE(m_printer->printed().size(), 1);
    // The limit of 1 second set above must not apply to the reads that follow.
    G().gCurrentUser->SQLConnection().setCommandTimeout(0);
    QCOMPARE(released(QStringLiteral("123")), QStringLiteral("0"));
    // In the other case the log table was dropped, and audits() would have nothing to read.
    if (failing == QLatin1String("mark"))
        QVERIFY(audits().isEmpty());
}

// The connection lost before the print: nothing prints, and the words say what is missing and how
// to print it once logged in again. Lost on the server as the page was handed over, the words say
// the page came out.
void TestFrmReport::aLostConnectionPrintsNothingAndSaysWhatIsMissing()
{
    auto w = window(QStringLiteral("PRINTRESULT"));
    SqlConnection &session = G().gCurrentUser->SQLConnection();
    QStringList told;
    if (session.engine() == SqlConnection::Engine::PostgreSQL) {
        // The connection goes while the sink has the page, which puts the loss between the print
        // and the mark. QVERIFY returns from the callback only, but still records a failure for
        // the test.
        m_printer->onPrint = [&] { QVERIFY(m_db->loseConnection(session)); };
        w->cmdPrint_Click();
        QCOMPARE(m_printer->printed().size(), 1);
        told << QStringLiteral(
            "The page was printed, but the connection to the database was lost before the result "
            "was marked released. The result stays stored as it was saved (a verification "
            "included): only its release mark is missing. Log Off and log in again, then open "
            "the result and print it from there: that print marks it released.");
        QCOMPARE(m_db->messageTexts(), told);
    } else {
        // On the embedded engine the connection goes before the first print, so the case of a
        // printed but unmarked page is checked on the server alone.
        QVERIFY(m_db->loseConnection(session));
    }

    // On both engines the connection is gone by now, so this print has to stop before a page is
    // handed over.
    w->cmdPrint_Click();
    told << QStringLiteral(
        "The connection to the database was lost before this result was printed. The result "
        "stays stored as it was saved (a verification included): only its print and its "
        "release mark are missing. Log Off and log in again, then open the result and print "
        "it from there: that print marks it released.");
    QCOMPARE(m_db->messageTexts(), told);
    QCOMPARE(m_db->messages().last().style, int(Ui::Critical));
    // On the server there are two messages and one page, from the first print; on the embedded
    // engine one message and no page. Either way the pages are one fewer than the messages.
    QCOMPARE(m_printer->printed().size(), told.size() - 1);
}

void TestFrmReport::aSilentPrintServiceHoldsNeitherTheDatabaseNorTheWindow_data()
{
    QTest::addColumn<QString>("service"); // "silent": one that takes the connection and never answers
    QTest::addColumn<QString>("told"); // before the spool file's words; %1 the silent one's port
    QTest::newRow("a service that never answers")
        << "silent"
        << "The print service at 127.0.0.1:%1 did not answer within 2 seconds.";
    QTest::newRow("no service on this workstation") << "/nonexistent/cups.sock"
                                                    << "No print service answers on this workstation.";
    QTest::newRow("no service at the address set") << "127.0.0.2:1"
                                                   << "No print service answers at 127.0.0.2:1.";
}

// The page of a verified result goes to a print service that does not answer: it waits for the
// service only as long as the setting says, painting the wait meanwhile, holds no lock of the
// database (another workstation saves the same result's row at once), tells the service's state in
// the program's words, keeps the page in the spool folder and marks nothing.
void TestFrmReport::aSilentPrintServiceHoldsNeitherTheDatabaseNorTheWindow()
{
    QFETCH(QString, service);
    QFETCH(QString, told);
    QTcpServer silent; // listens, and is never asked to take a connection: the system takes it
    // No port is given, so the system picks a free one, which the service's address and the
    // expected message take from serverPort().
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    if (service == QLatin1String("silent"))
        service = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    PrintService::pointAt(service);
    m_printer.reset();
    const QString spool = QDir(m_db->folder()).filePath(QStringLiteral("spool"));
    Settings::SaveSetting(
        QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"), QStringLiteral("SpoolFolder"), spool);
    // The same 2 seconds appear in the expected message and in the text of the waiting line.
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("PrintServiceWait"), QStringLiteral("2"));
    auto w = window(QStringLiteral("PRINTRESULT"));
    w->show();
    // The other thread waits for the label to be painted, and a window gets paint events only once
    // it is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const WaitLineRecorder line;
    const WaitLineSeen waiting;

    // The other workstation saves once the waiting line shows the print under way.
    std::atomic<bool> done = false;
    // This text and the flag below are plain variables: the other thread writes them, and the test
    // reads them only after join().
    QString otherSave;
    bool savedDuringThePrint = false;
    std::thread other([&] {
        try {
            const SqlConnection c = m_db->open();
            // The second condition ends the loop when the print is over without a waiting line
            // having been painted; join() would otherwise wait for good.
            while (!waiting.seen && !done)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Writes the verifier the row already has, so the result does not change, but the
            // update still needs the row's lock.
            c.execute(QStringLiteral(
                "UPDATE RADIOLOGY.tbXRResult SET VerifyByID = 'RAD01' WHERE RequestNum = 123"));
            // True when the update came back before cmdPrint_Click() did. A lock held through the
            // print would have kept the update waiting until after it.
            savedDuringThePrint = !done;
        } catch (const RadError &e) {
            // An exception that left the thread's function would end the whole program, so its
            // words are kept and compared after the join.
            otherSave = e.description();
        }
    });
    w->cmdPrint_Click();
    done = true;
    other.join();
    PrintService::pointAt(PrintService::testService());

    const QStringList files = QDir(spool).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    // Has to hold before files.first() is used below: an empty list has no first entry.
    QCOMPARE(files.size(), 1);
    // The port replaces %1 in the silent service's text; the other two texts have no such place
    // and stay as they are.
    QCOMPARE(m_db->messageTexts(),
        QStringList { told.arg(silent.serverPort()) + QStringLiteral(" The report has been saved as ")
            + QDir::toNativeSeparators(QDir(spool).filePath(files.first()))
            + QStringLiteral(". The result is not released.") });
    QCOMPARE(m_db->messages().at(0).style, int(Ui::Exclamation));
    QCOMPARE(released(QStringLiteral("123")), QStringLiteral("0"));
    QVERIFY(audits().isEmpty());
    QCOMPARE(otherSave, QString());
    // True for the silent service alone. The other two addresses can fail at once, so nothing is
    // expected there of the waiting line or of a save during the print.
    if (service.endsWith(QString::number(silent.serverPort()))) {
        QVERIFY(savedDuringThePrint);
        // value(0) gives an empty text when no line was recorded, so the check then fails with its
        // message.
        QVERIFY2(line.texts().value(0).startsWith(QStringLiteral(
                     "Handing the report to the print service at %1: waiting for its answers (0 of "
                     "2 seconds).")
                                                      .arg(service)),
            qPrintable(line.texts().join(QLatin1Char('|'))));
    }
}

// The test class is declared in this source file, so the code moc generates for it is included at
// the end, below the class.
QTEST_MAIN(TestFrmReport)
#include "tst_frmreport.moc"
