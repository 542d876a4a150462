#include "ReportFixture.h"
#include "TestDb.h"

#include "Departments.h"
#include "Globals.h"
#include "ReportViewer.h"
#include "frmReport.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

using namespace ReportFixture;

namespace {

const QString Remark = QStringLiteral("Exit Verification of Result; ");

// Pages that say which page they are.
ReportDocument pages(int count)
{
    ReportDocument doc;
    doc.title = QStringLiteral("Result");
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

struct Audit
{
    QString employee, form, activity;
    bool operator==(const Audit &o) const
    {
        return employee == o.employee && form == o.form && activity == o.activity;
    }
};

QList<Audit> audits()
{
    const Rows rows = CurrentConnection().query(QStringLiteral(
        "SELECT EmployeeID, Form, Activity FROM BUILD_FILE.tbBuildUserUpdateLog ORDER BY LogID"));
    QList<Audit> out;
    for (int i = 0; i < rows.count(); ++i)
        out.append({ rows.text(i, u"EmployeeID"), rows.text(i, u"Form"), rows.text(i, u"Activity") });
    return out;
}

QString released(const QString &requestNum)
{
    return CurrentConnection()
        .scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
            { requestNum.toInt() })
        .toString();
}

QString remarks()
{
    return CurrentConnection()
        .scalar(
            QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = 'RAD01'"))
        .toString();
}

} // namespace

class TestFrmReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void printingAResultReleasesAndRecordsItFirst();
    void otherReportsOnlyPrint_data();
    void otherReportsOnlyPrint();
    void aViewOnlyResultCannotBePrinted();
    void aFailedReleaseMarkIsShownAndPrintingGoesOn();
    void aFailedAuditRowUndoesTheReleaseAndPrintsNothing();
    void theViewersPrintIsThePrintButtonsPrint();
    void closingWritesTheRemarkOnce();
    void theViewerFollowsTheWindowsSize();
    void pagesAreTurnedAndZoomed();

private:
    std::unique_ptr<frmReport> window(const QString &type);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<PrintRecorder> m_printer;
};

void TestFrmReport::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("RAD01")));
    m_db->recordMessages();
    m_printer = std::make_unique<PrintRecorder>();
    const SqlConnection &c = CurrentConnection();
    G().gLogUserCode = QStringLiteral("RAD01");
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiology_UserLogin (EmployeeID, LogInDate, Remarks) "
                             "VALUES ('RAD01', '2024-03-05 08:00:00', 'LogIn:')"));
    for (const auto &[requestNum, hospNum] : { std::pair { 123, "456" }, { 124, "457" } })
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, isReleased) "
                           "VALUES (?, 'XR', ?, '0')"),
            { requestNum, QString::fromLatin1(hospNum) });
}

void TestFrmReport::cleanup()
{
    m_printer.reset();
    m_db.reset();
}

std::unique_ptr<frmReport> TestFrmReport::window(const QString &type)
{
    auto w = std::make_unique<frmReport>();
    w->TypeReport = type;
    w->Form_Load();
    w->setWindowTitle(QStringLiteral("Patient's Examination Result Viewing and Printing"));
    w->crvReport()->setDocument(pages(2));
    w->Requestnum = QStringLiteral("123");
    w->HospNum = QStringLiteral("456");
    w->REsultTable = QStringLiteral("tbXRResult");
    w->UserID = QStringLiteral("RAD01");
    w->Form = QStringLiteral("XRAY");
    w->IdNum = QStringLiteral("789");
    return w;
}

void TestFrmReport::printingAResultReleasesAndRecordsItFirst()
{
    auto w = window(QStringLiteral("PRINTRESULT"));
    QStringList atPrint;
    m_printer->onPrint
        = [&] { atPrint << released(QStringLiteral("123")) + QString::number(audits().size()); };
    w->cmdPrint_Click();

    const Audit row { QStringLiteral("RAD01"), QStringLiteral("XRAY"),
        QStringLiteral("RELEASED VERIFIED RESULT{123}; HOSPNUM:456 ;IDNUM:789") };
    QCOMPARE(audits(), QList<Audit> { row });
    QCOMPARE(released(QStringLiteral("123")), QStringLiteral("1"));
    QCOMPARE(released(QStringLiteral("124")), QStringLiteral("0"));
    QCOMPARE(atPrint, QStringList { "11" });
    QCOMPARE(m_printer->printed().at(0).pages, 2);
    QCOMPARE(m_printer->printed().at(0).copies, 1);

    w->cmdPrint_Click();
    w->cmdPrint_Click();
    QCOMPARE(audits(), (QList<Audit> { row, row, row }));
    QCOMPARE(m_printer->printed().size(), 3);
    QVERIFY(m_db->messages().isEmpty());
}

void TestFrmReport::otherReportsOnlyPrint_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("no type") << "";
    QTest::newRow("lower case is another type") << "printresult";
}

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
    w->cmdPrint_Click();
    emit w->crvReport()->printRequested();
    QVERIFY(m_printer->printed().isEmpty());
    QVERIFY(audits().isEmpty());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QCOMPARE(remarks(), QStringLiteral("LogIn:") + Remark);
}

void TestFrmReport::aFailedReleaseMarkIsShownAndPrintingGoesOn()
{
    auto w = window(QStringLiteral("PRINTRESULT"));
    w->REsultTable = QStringLiteral("tbXRRequest; DELETE FROM RADIOLOGY.tbXRResult");
    w->cmdPrint_Click();
    QCOMPARE(m_db->messageTexts(), QStringList { "unable to update as isReleased." });
    QCOMPARE(m_db->messages().at(0).style, int(Ui::Information));
    QCOMPARE(m_db->messages().at(0).title, Ui::appTitle());
    QCOMPARE(audits().size(), 1);
    QCOMPARE(m_printer->printed().size(), 1);
    QCOMPARE(released(QStringLiteral("123")), QStringLiteral("0"));

    // Empty numbers run the same update and record them empty.
    w->REsultTable = QStringLiteral("TBXRRESULT");
    w->Requestnum.clear();
    w->HospNum.clear();
    w->cmdPrint_Click();
    QCOMPARE(audits().last().activity, QStringLiteral("RELEASED VERIFIED RESULT{}; HOSPNUM: ;IDNUM:789"));
    QCOMPARE(m_db->messages().size(), 1);
    QCOMPARE(m_printer->printed().size(), 2);
}

void TestFrmReport::theViewersPrintIsThePrintButtonsPrint()
{
    auto w = window(QStringLiteral("PRINTRESULT"));
    emit w->crvReport()->printRequested();
    QCOMPARE(m_printer->printed().size(), 1);
    QCOMPARE(audits().size(), 1);
    QCOMPARE(released(QStringLiteral("123")), QStringLiteral("1"));
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QCOMPARE(remarks(), QStringLiteral("LogIn:") + Remark);
}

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
    w->Form_Resize();
    // 800 x 600 pixels are 12000 x 9000 twips: the viewer starts under the buttons (180 + 1080
    // + 100 twips), 210 twips from the left, and leaves 300 twips below.
    QCOMPARE(w->crvReport()->geometry(), QRect(14, 90, (12000 - 210) / 15, (9000 - 1080 - 300) / 15));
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
    doc.groups = { { 0, QStringLiteral("CT"), 0 }, { 0, QStringLiteral("XR"), 2 } };
    viewer.setDocument(doc);
    auto *box = viewer.findChild<QSpinBox *>(QStringLiteral("txtPageNumber"));
    QCOMPARE(viewer.currentPage(), 1);
    QCOMPARE(viewer.findChild<QLabel *>(QStringLiteral("lblPageCount"))->text(), QStringLiteral("of 3"));
    viewer.ShowNextPage();
    QCOMPARE(viewer.currentPage(), 2);
    QCOMPARE(box->value(), 2);
    viewer.ShowLastPage();
    viewer.ShowNextPage();
    QCOMPARE(viewer.currentPage(), 3);
    QVERIFY(!viewer.findChild<QToolButton *>(QStringLiteral("cmdNextPage"))->isEnabled());
    box->setValue(1);
    QCOMPARE(viewer.currentPage(), 1);
    viewer.ShowPreviousPage();
    QCOMPARE(viewer.currentPage(), 1);

    auto *page = viewer.findChild<QLabel *>(QStringLiteral("pctPage"));
    viewer.Zoom(100);
    const QSize normal = page->pixmap().size();
    // A5 (148 x 210 mm) at 96 and at 192 dots per inch.
    QCOMPARE(normal, QSize(559, 794));
    viewer.Zoom(200);
    QCOMPARE(page->pixmap().size(), QSize(1119, 1587));
    viewer.Zoom(ReportViewer::WholePage);
    QCOMPARE(viewer.findChild<QComboBox *>(QStringLiteral("cboZoom"))->currentData().toInt(),
        int(ReportViewer::WholePage));
    QVERIFY(page->pixmap().height() < normal.height());

    auto *tree = viewer.findChild<QTreeWidget *>(QStringLiteral("lstGroupTree"));
    QVERIFY(tree->isHidden());
    viewer.setDisplayGroupTree(true);
    QVERIFY(!tree->isHidden());
    QCOMPARE(tree->topLevelItemCount(), 2);
    emit tree->itemClicked(tree->topLevelItem(1), 0);
    QCOMPARE(viewer.currentPage(), 3);
}

void TestFrmReport::aFailedAuditRowUndoesTheReleaseAndPrintsNothing()
{
    auto w = window(QStringLiteral("PRINTRESULT"));
    CurrentConnection().execute(QStringLiteral("DROP TABLE BUILD_FILE.tbBuildUserUpdateLog"));
    w->cmdPrint_Click();
    QCOMPARE(m_db->messages().size(), 1);
    QCOMPARE(m_db->messages().at(0).style, int(Ui::OKOnly) | int(Ui::Critical));
    QCOMPARE(released(QStringLiteral("123")), QStringLiteral("0"));
    QVERIFY(m_printer->printed().isEmpty());
}

QTEST_MAIN(TestFrmReport)
#include "tst_frmreport.moc"
