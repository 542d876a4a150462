/*
 * Drives real windows through a Qt Test table: each data row names the buttons to click, the
 * windows that should come up and the text the print should hold, and one test body plays it.
 * Dialogs are answered by a callback that presses OK or Print and notes what it met. Printing is
 * diverted to a sink that writes a PDF, whose text is read back with Poppler. The callback and the
 * sink must be in place before the first click, because the clicks run the whole road.
 */
#include "WindowFixture.h"

#include "../reports/ReportFixture.h"
#include "AppWindows.h"
#include "DemoCorrections.h"
#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "ReportSelection.h"
#include "ReportState.h"
#include "SourcePaths.h"
#include "frmDaily.h"
#include "frmDateRange.h"
#include "frmMain.h"
#include "frmReport.h"
#include "frmReportBrowser.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>

using namespace WindowFixture;

// The department's reports, on the demo database: from the main window's Reports button the
// report browser; in it one report of each way a report is opened (opened then shown, opened
// and previewed, a daily report with its server preparation) picked from its panel, given the
// month (or the day), shown in the viewer and printed, the printed pages read back from a PDF.
class TestReportsRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    // Qt Test runs this after every data row, including one that stopped at a failed check, so the
    // next row starts without the last one's windows or report state.
    void cleanup()
    {
        Ui::setModalResponder({});
        // The test's sink holds references to locals of the test body, which are gone by now, so
        // it must not outlive the row.
        ReportPrinter::setSink({});
        resetReportState();
        resetReportSelection();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmReport *>(w) || qobject_cast<frmReportBrowser *>(w))
                delete w;
    }
    void eachWayFromTheBrowserToAPdf_data();
    void eachWayFromTheBrowserToAPdf();
};

namespace {

QString pdfText(const QString &pdf)
{
    // A PDF that can't be loaded gives a null document; the loop is then skipped and the empty
    // result fails the text checks.
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
    QString text;
    for (int i = 0; read && i < read->numPages(); ++i)
        text += read->page(i)->text(QRectF()) + QLatin1Char(' ');
    // Runs of spaces and line breaks become single spaces, so an expected phrase matches however
    // the page laid it out.
    return text.simplified();
}

} // namespace

void TestReportsRoad::eachWayFromTheBrowserToAPdf_data()
{
    // Each row must stream its values in this column order and with these types.
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("opened then shown")
        << "btnMenu13" << QStringList { "cmdRadReport13" } << "frmDateRange"
        << "RadioAudit.rpt"
        << "Audit Report"
        << QStringList { "Audit Report", "DC0001X", "VILLANUEVA, CARMEN LIM", "In all: 9 exam(s) 6,228.00" };
    // The slips' doctors' fee and supply lines are charges, not exams: five exams of nine lines.
    QTest::newRow("opened and previewed")
        << "btnMenu12" << QStringList { "cmdStatisticalReports", "cmdConsultant" } << "frmDateRange"
        << "Radiology_OtherStatiscalReports.rpt"
        << "STATISCAL REPORT"
        << QStringList { "Statistical Report", "X-RAY SECTION", "IPD 2 OPD 3 Grand total 5" };
    QTest::newRow("daily report") << "btnMenu11" << QStringList { "cmdInDaily" } << "frmDaily"
                                  << "DailyReportUngroup.rpt"
                                  << "Audit Report"
                                  << QStringList { "Daily Report", "DC0002X", "DC0003X",
                                         "In all: 2 exam(s)" };
}

void TestReportsRoad::eachWayFromTheBrowserToAPdf()
{
    QFETCH(QString, category);
    QFETCH(QStringList, buttons);
    QFETCH(QString, selection);
    QFETCH(QString, templateName);
    QFETCH(QString, caption);
    QFETCH(QStringList, expected);
    TestDb db;
    // Done before the main window loads, for the same employee the log-in below uses.
    db.open().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|9|10|31' WHERE "
                       "EmployeeID = 'RAD01'"));
    // The month's charges: the demo's slips to correct, charged today.
    HospitalDb::loadCorrectionsDemo(db.open());
    ReportFixture::installShipped(templateName);
    // The templates' shared parts.
    QDir().mkpath(QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("shapes")));
    // entryList gives bare file names, hence the folder prefix put back on each.
    for (const QString &shape :
        QDir(SourcePaths::file(QStringLiteral("Reports/shapes"))).entryList(QDir::Files))
        ReportFixture::installShipped(QStringLiteral("shapes/") + shape);
    const QString pdf = QDir(db.folder()).filePath(QStringLiteral("report.pdf"));
    int printed = 0;
    // Every print writes to the same path, so the counter is what reveals a second one.
    ReportPrinter::setSink([&](const ReportDocument &doc, int) {
        ++printed;
        doc.exportPdf(pdf);
    });
    QStringList passed;
    db.recordMessages();
    // Each dialog's name is noted in order, and the viewer adds its title: the first row gives
    // frmDateRange, frmReport, Audit Report. An unforeseen dialog is rejected but stays in the
    // list, which then fails the comparison.
    db.answerLogIn(QStringLiteral("RAD01"), [&](QDialog *d) {
        passed << d->objectName();
        if (auto *range = qobject_cast<frmDateRange *>(d)) {
            range->cmdOK_Click();
            return d->result();
        }
        if (auto *daily = qobject_cast<frmDaily *>(d)) {
            daily->cmdOK_Click();
            return d->result();
        }
        if (auto *viewer = qobject_cast<frmReport *>(d)) {
            passed << viewer->windowTitle();
            viewer->cmdPrint_Click();
        }
        // The cast keeps every return an int, as the lambda's deduced return type requires.
        return int(QDialog::Rejected);
    });
    // Declared after the database and the recorded locals, so it is destroyed before them.
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    G().gCompanyName = QStringLiteral("Saint Luke General Hospital");

    main.findChild<QPushButton *>(QStringLiteral("cmdMain3"))->click();
    auto *browser = shownWindow<frmReportBrowser>(QStringLiteral("frmReportBrowser"));
    QVERIFY(browser);
    auto *panel = child<QPushButton>(*browser, category);
    QVERIFY(panel->isEnabled());
    panel->click();
    for (const QString &name : buttons) {
        auto *b = child<QPushButton>(*browser, name);
        // Checked inside the loop because a button may appear only after the one before it is
        // clicked. isVisibleTo disregards whether the browser itself is still showing.
        QVERIFY2(b->isVisibleTo(browser) && b->isEnabled(), qPrintable(name));
        b->click();
    }
    // Compared first, so a message raised on the way is reported by its text rather than as a
    // missing print.
    QCOMPARE(db.messageTexts(), QStringList {});
    QCOMPARE(passed, (QStringList { selection, "frmReport", caption }));
    QCOMPARE(printed, 1);
    const QString text = pdfText(pdf);
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" in ") + text));
}

QTEST_MAIN(TestReportsRoad)
#include "tst_reportsroad.moc"
