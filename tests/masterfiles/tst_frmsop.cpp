/*
 * Runs the modal SOP list and its details window without a user, against a test database.
 * Windows::showModal() opens the list, and the responder installed in init() receives each dialog
 * in place of a person. It hands the dialog to m_list or m_details, whose lambdas type, click and
 * check. A test therefore sets its handlers before it opens the window, then reads the outcome,
 * gSOPCloseList and the print recorder once the window has closed.
 */
#include "TestDb.h"

#include "../reports/ReportFixture.h"
#include "Departments.h"
#include "Globals.h"
#include "MasterfilesWindows.h"
#include "ReportState.h"
#include "Windows.h"
#include "frmSOP.h"
#include "frmSOPDetails.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {
// Expects an item in column 1 of every row, since the item pointer is used directly.
QStringList titles(QTableWidget *grid)
{
    QStringList t;
    for (int row = 0; row < grid->rowCount(); ++row)
        t << grid->item(row, 1)->text();
    return t;
}
} // namespace

class TestSOP : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerMasterfilesWindows(); }
    void init();
    void cleanup();
    void listFollowsTheSearch();
    void detailsBackPrintAndClose();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<ReportFixture::PrintRecorder> m_printer;
    // Answers the details window; null: the list itself.
    std::function<void(frmSOPDetails &)> m_details;
    std::function<void(frmSOP &)> m_list;
};

void TestSOP::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("CLERK01")));
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
    m_db->recordMessages();
    resetReportState();
    G().gCompanyName = QStringLiteral("Saint Luke General Hospital");
    ReportFixture::installShipped(QStringLiteral("SOP.rpt"));
    m_printer = std::make_unique<ReportFixture::PrintRecorder>();
    // The handlers are looked up at the time of the call, so a test can set them after init(). A
    // dialog without a matching handler falls through both branches.
    Ui::setModalResponder([this](QDialog *d) {
        if (auto *details = qobject_cast<frmSOPDetails *>(d); details && m_details)
            m_details(*details);
        else if (auto *list = qobject_cast<frmSOP *>(d); list && m_list)
            m_list(*list);
        // The clicks made by a handler have already set the result, so it is passed on as it
        // stands.
        return d->result();
    });
}

void TestSOP::cleanup()
{
    // The handlers outlive the test that set them and may refer to its local variables, so the
    // responder that calls them goes first.
    Ui::setModalResponder({});
    resetReportState();
    m_printer.reset();
    m_db.reset();
}

void TestSOP::listFollowsTheSearch()
{
    m_list = [](frmSOP &w) {
        QTableWidget *g = w.grdSOP();
        QCOMPARE(titles(g),
            QStringList({ "Contrast media administration", "Patient identification before the examination",
                "Pregnancy screening of female patients" }));
        QCOMPARE(g->currentRow(), 2); // the last row loaded is current
        QCOMPARE(g->item(0, 2)->text(), QStringLiteral("XR-SOP-03"));
        QVERIFY(g->isColumnHidden(4));
        w.txtSearch()->setText(QStringLiteral("preg"));
        QCOMPARE(titles(g), QStringList { "Pregnancy screening of female patients" });
        // A search without a match leaves the previous rows in the grid instead of emptying it.
        w.txtSearch()->setText(QStringLiteral("nothing like it"));
        QCOMPARE(titles(g), QStringList { "Pregnancy screening of female patients" });
        // The percent sign does not act as a match-all pattern, which would have brought back
        // three rows.
        w.txtSearch()->setText(QStringLiteral("%"));
        QCOMPARE(titles(g), QStringList { "Pregnancy screening of female patients" });
        w.txtSearch()->setText(QString());
        QCOMPARE(g->rowCount(), 3);
        w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    };
    const Windows::Outcome out = Windows::showModal(QStringLiteral("frmSOP"));
    QVERIFY(out.shown);
    QCOMPARE(m_db->messageTexts(), QStringList());
}

void TestSOP::detailsBackPrintAndClose()
{
    QStringList seen;
    m_details = [&](frmSOPDetails &d) {
        seen << d.txtSOPCode()->text() + QLatin1Char('|') + d.txtSOPNumber()->text() + QLatin1Char('|')
                + d.txtTitle()->text();
        QVERIFY(!d.txtTitle()->isEnabled());
        QVERIFY(d.txtDescription()->isReadOnly());
        // The text was appended just above, so the size is 1 on the first visit, which goes back,
        // and 2 on the second, which prints.
        d.findChild<QPushButton *>(QLatin1String(seen.size() == 1 ? "cmdBack" : "cmdPrint"))->click();
    };
    bool stayedAfterBack = false;
    m_list = [&](frmSOP &w) {
        w.findChild<QPushButton *>(QStringLiteral("cmdSelect"))->click(); // the last row
        // Read between the two visits: Back must neither end the list's own dialog nor ask it to
        // close.
        stayedAfterBack = w.result() == 0 && !gSOPCloseList;
        w.grdSOP()->setCurrentCell(0, 1);
        w.findChild<QPushButton *>(QStringLiteral("cmdSelect"))->click();
    };
    const Windows::Outcome out = Windows::showModal(QStringLiteral("frmSOP"));
    QVERIFY(stayedAfterBack);
    QCOMPARE(seen,
        QStringList({ "XR-SOP-02|QP-RAD-XR-02|Pregnancy screening of female patients",
            "XR-SOP-03|QP-RAD-XR-03|Contrast media administration" }));
    QVERIFY(gSOPCloseList);
    QCOMPARE(out.result, int(QDialog::Accepted));
    QCOMPARE(m_printer->printed().size(), 1);
    const QString page = m_printer->printed().at(0).texts.join(QLatin1Char('\n'));
    // A missing text fails with the whole page as its message.
    for (const char *expected : { "Saint Luke General Hospital", "STANDARD OPERATING PROCEDURE", "XR-SOP-03",
             "QP-RAD-XR-03", "Contrast media administration", "Check the creatinine result" })
        QVERIFY2(page.contains(QLatin1String(expected)), qPrintable(page));
    QCOMPARE(m_printer->printed().at(0).copies, 1);
}

QTEST_MAIN(TestSOP)
#include "tst_frmsop.moc"
