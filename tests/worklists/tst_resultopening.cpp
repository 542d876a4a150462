/*
 * Opens a result from the monitoring list in a data-driven test and checks the request's mark
 * afterwards. A row of data writes the earlier mark, searches the list until its model holds the
 * request, makes that row current and opens it. The failing rows rename one table between the
 * search and the opening, so the list still works and only the reading of the result fails. Result
 * windows are found among the application's top-level widgets, and cleanup deletes those still
 * open before the next row counts them.
 */
#include "WindowFixture.h"

#include "DemoMonitoring.h"
#include "MonitoringModel.h"
#include "ResultsWindows.h"
#include "RowsModel.h"
#include "UserRights.h"
#include "WorklistsWindows.h"
#include "frmStatusPatientList.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTableView>

using namespace WindowFixture;

namespace ResultOpening {

// A NULL mark is read as empty text, so a request never marked and one with an empty mark compare
// alike.
const QString Mark = QStringLiteral(
    "SELECT COALESCE(isResultOngoing, '') FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?");

// Matching by class name goes through the meta-object, so subclasses count too. The QPointers
// become null when a window is destroyed, which keeps the later delete harmless for one that has
// gone meanwhile.
QList<QPointer<QWidget>> openResultWindows()
{
    QList<QPointer<QWidget>> open;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("frmResultEntry") && w->isVisible())
            open << w;
    return open;
}

} // namespace ResultOpening

// Opening a result from the monitoring list, with the real result window, after the list made the
// request's section current: only a window that opened marks the request as being entered; one that
// cannot load says what failed and leaves the request's mark as it was.
class TestResultOpening : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerWorklistsWindows();
        registerResultsWindows();
    }
    // Runs even after a failed check has left the test early, so a window from one row cannot
    // raise the count in the next.
    void cleanup()
    {
        for (const QPointer<QWidget> &w : ResultOpening::openResultWindows())
            delete w.data();
        Ui::setMsgBoxResponder({});
    }
    void onlyAnOpenedResultIsMarked_data();
    void onlyAnOpenedResultIsMarked();
};

void TestResultOpening::onlyAnOpenedResultIsMarked_data()
{
    // The test signs in as RAD01, so that is the mark expected wherever the window opens; the
    // failing rows expect the earlier mark back unchanged.
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("markBefore");
    QTest::addColumn<QString>("markAfter");
    QTest::newRow("opens") << true << ""
                           << "RAD01";
    QTest::newRow("another user's mark taken over") << true << "TECH01"
                                                    << "RAD01";
    QTest::newRow("cannot load") << false << ""
                                 << "";
    QTest::newRow("cannot load, another user's mark stays") << false << "TECH01"
                                                            << "TECH01";
}

void TestResultOpening::onlyAnOpenedResultIsMarked()
{
    QFETCH(bool, loads);
    QFETCH(QString, markBefore);
    QFETCH(QString, markAfter);
    // Declared before the list, so the database is destroyed after it.
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    const SqlConnection &c = db.connection();
    HospitalDb::loadMonitoringRequests(c);
    UserRights().gRightPastResults = true;
    G().gTrackResultOngoing = true;
    G().gUnifiedSections = true;
    // The lowest number picks the same request on each run; its CT section is what gRevenueID must
    // hold after the opening.
    const qlonglong ct = c.scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                                 "WHERE Status = 'X' AND RevenueID = 'CT'"))
                             .toLongLong();
    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET isResultOngoing = ? WHERE RequestNum = ?"),
        { markBefore, ct });

    frmStatusPatientList list;
    list.Form_Load();
    child<QCheckBox>(list, QStringLiteral("chkAllDates"))->setChecked(true);
    for (QCheckBox *box : list.findChildren<QCheckBox *>()) {
        if (box->objectName().startsWith(QLatin1String("chkRevenues")) && !box->text().isEmpty())
            box->setChecked(true);
    }
    list.Search();
    // The search finishes through the event loop, which this macro keeps running for up to 20
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!list.isSearching(), 20000);
    int row = -1;
    // Stops at the first match; row stays -1 when the request is not listed.
    for (int r = 0; r < list.model()->rowCount() && row < 0; ++r) {
        if (list.model()->cell(r, MonitoringModel::Accession) == QString::number(ct))
            row = r;
    }
    QVERIFY(row >= 0);
    RowsView::setCurrentRow(child<QTableView>(list, QStringLiteral("grdRequest")), row);
    // A table the result's reading needs, and neither the list nor the switch, is gone.
    if (!loads)
        db.open().execute(
            QStringLiteral("ALTER TABLE RADIOLOGY.tbRadioBriefHistory RENAME TO tbBriefHistoryGone"));
    // Has to come before the click, because the checks below count what the opening said.
    db.recordMessages();

    list.cmdSelectPatient_Click();

    // Checked for the failing rows too: the section is made current whether or not the result can
    // be read.
    QCOMPARE(G().gRevenueID, QStringLiteral("CT"));
    QCOMPARE(ResultOpening::openResultWindows().size(), loads ? 1 : 0);
    QCOMPARE(c.scalar(ResultOpening::Mark, { ct }).toString(), markAfter);
    if (loads) {
        QCOMPARE(db.messageTexts(), QStringList());
        return;
    }
    QCOMPARE(db.messages().size(), 1);
    const QString told = db.messages().first().text;
    QVERIFY2(told.startsWith(QStringLiteral("The result of request %1 cannot be opened: reading it from the "
                                            "database failed. The database ")
                                 .arg(ct)),
        qPrintable(told));
    // The database's own message must name the table; the case is ignored because it may report
    // the name in lower case.
    QVERIFY2(told.contains(QLatin1String("tbradiobriefhistory"), Qt::CaseInsensitive), qPrintable(told));
}

QTEST_MAIN(TestResultOpening)
#include "tst_resultopening.moc"
