/*
 * Drives the patient list of requests through its real window and checks what it shows, opens,
 * stores and prints. A test normally gets its window from open(), which logs in to a fresh test
 * database and loads the demo requests; it then sets filters, calls Search() and waits, because
 * rows arrive while the event loop runs. Opening a request ends in a stub registered under the
 * result entry window's name, which records the values it was given in a shared list. That list,
 * the message and dialog responders and the form handler outlive a single test, so cleanup()
 * resets them before the next one.
 */
#include "WindowFixture.h"

#include "../reports/ReportFixture.h"
#include "DemoMonitoring.h"
#include "ListedSection.h"
#include "MonitoringFill.h"
#include "MonitoringModel.h"
#include "MonitoringOpen.h"
#include "MonitoringPreferences.h"
#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "RowsModel.h"
#include "ServerDate.h"
#include "Settings.h"
#include "UserRights.h"
#include "WorklistFixture.h"
#include "WorklistsWindows.h"
#include "frmReport.h"
#include "frmStatusPatientList.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace WindowFixture;
using WorklistFixture::Refusal;
using WorklistFixture::refuseSwitchTo;

namespace {
// Stands in for result entry: keeps what the list handed over and shows nothing.
class ResultEntryStub : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Requestnum MEMBER Requestnum)
    Q_PROPERTY(QString RevenueID MEMBER RevenueID)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString RequestStatus MEMBER RequestStatus)
    Q_PROPERTY(QString ProcedureDate MEMBER ProcedureDate)
public:
    using QDialog::QDialog;
    // The fields are writable Qt properties, so a caller can fill them by name through
    // setProperty() without knowing this type. They must be filled before the load callback runs,
    // because that is when they are copied.
    QString Requestnum, RevenueID, HospNum, RequestStatus, ProcedureDate;
};

// One list for the whole program, kept in a function-local static. Tests count its entries to tell
// how often result entry was asked for, so it must be empty when a test starts; cleanup() sees to
// that.
QList<QVariantMap> &handedOver()
{
    static QList<QVariantMap> h;
    return h;
}

// Whether the stub's loading succeeds (and the window opens).
bool &stubOpens()
{
    // False by default: a test then records the handover without a window staying open. A test
    // that needs a successful opening sets it to true, and cleanup() sets it back.
    static bool opens = false;
    return opens;
}

// Registers how the stub is made and how it is loaded. The cast in the load callback relies on
// make returning a ResultEntryStub for the same registration.
void registerResultEntryStub()
{
    Windows::Registration r;
    r.make = [](QWidget *parent) -> QWidget * { return new ResultEntryStub(parent); };
    r.load = [](QWidget *w) {
        auto *e = static_cast<ResultEntryStub *>(w);
        // The values are recorded before the answer is given, so a refused opening counts as a
        // handover too. openRules() depends on this: it expects one entry although stubOpens() is
        // false.
        handedOver().append({ { QStringLiteral("Requestnum"), e->Requestnum },
            { QStringLiteral("RevenueID"), e->RevenueID }, { QStringLiteral("HospNum"), e->HospNum },
            { QStringLiteral("RequestStatus"), e->RequestStatus },
            { QStringLiteral("ProcedureDate"), e->ProcedureDate } });
        return stubOpens();
    };
    Windows::add(QStringLiteral("frmResultEntry"), r);
}

// Collects the stubs first and leaves deleting to the caller, so the widget list is not changed
// while it is walked. A dialog is a top-level widget even when it has a parent, so parented stubs
// are found as well.
QList<ResultEntryStub *> findStubs()
{
    QList<ResultEntryStub *> stubs;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *stub = qobject_cast<ResultEntryStub *>(w))
            stubs << stub;
    return stubs;
}

// Keeps the event loop running until the fill ends, for at most 20 seconds. The macro returns from
// this helper only, so after a timeout the failure is recorded and the calling test goes on to its
// next line.
void waitForFill(frmStatusPatientList &list)
{
    QTRY_VERIFY_WITH_TIMEOUT(!list.isSearching(), 20000);
}

// The row of a request by its request number; -1 when not listed.
int rowOf(const MonitoringModel *m, const QString &requestNum)
{
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->cell(r, MonitoringModel::Accession) == requestNum)
            return r;
    }
    return -1;
}

// The accession numbers of a printed monitoring list: the first of every detail's nine texts,
// between the column headings and the count.
QStringList printedRequests(const ReportDocument &doc)
{
    // Works on the page's plain text, one printed text per line. "Verified By" is taken as the
    // last column heading, so the first detail starts on the line after it.
    QStringList requests;
    for (int page = 0; page < doc.pageCount(); ++page) {
        const QStringList lines = doc.pageText(page).split(QLatin1Char('\n'));
        qsizetype at = lines.indexOf(QStringLiteral("Verified By"));
        // A page without the column headings has no details to read.
        if (at < 0)
            continue;
        for (++at; at < lines.size() && !lines.at(at).startsWith(QLatin1String("Requests listed")); at += 9)
            requests << lines.at(at);
    }
    return requests;
}

// Takes the lowest request number with this status in this section, so repeated calls in a test
// name the same request as long as the data stays the same. Without a match MIN gives NULL, which
// becomes an empty string.
QString requestOf(TestDb &db, const char *status, const char *revenueId = "XR")
{
    return db.connection()
        .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE Status = ? "
                               "AND RevenueID = ?"),
            { QLatin1String(status), QLatin1String(revenueId) })
        .toString();
}
// Lists the requests of every section and selects the first waiting CT request; answers its
// number, or nothing when it is not listed.
QString selectWaitingCt(TestDb &db, frmStatusPatientList &list)
{
    // Set before the search, together with the section boxes, so that requests outside the X-ray
    // section are listed too. Boxes without a text are left alone.
    G().gUnifiedSections = true;
    for (QCheckBox *c : list.findChildren<QCheckBox *>()) {
        if (c->objectName().startsWith(QLatin1String("chkRevenues")) && !c->text().isEmpty())
            c->setChecked(true);
    }
    list.Search();
    waitForFill(list);
    const QString ct = requestOf(db, "X", "CT");
    const int row = rowOf(list.model(), ct);
    RowsView::setCurrentRow(child<QTableView>(list, QStringLiteral("grdRequest")), row);
    // An empty answer lets the caller stop with a QVERIFY before it opens anything.
    return row >= 0 ? ct : QString();
}
} // namespace

// The tests of the list window. The database and the window live from open(), or from the test's
// own setup, until cleanup().
class TestMonitoringList : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // Becomes null by itself when the window is destroyed elsewhere, so the delete in cleanup()
    // cannot hit a window that is already gone.
    QPointer<frmStatusPatientList> m_list;

    // Builds the common starting point: database, log-in, demo requests, rights, then the window.
    // The order matters, since the window is created and loaded with the user and the data already
    // in place.
    frmStatusPatientList &open()
    {
        m_db = std::make_unique<TestDb>();
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // reference; a failed log-in ends the run instead.
        if (!logIn(*m_db, QStringLiteral("RAD01")))
            qFatal("log-in failed");
        HospitalDb::loadMonitoringRequests(m_db->connection());
        // With this right the list includes earlier work. printGridPrintsTheListedRequests()
        // changes it after open() and before its search.
        UserRights().gRightPastResults = true;
        auto *list = new frmStatusPatientList;
        list->Form_Load();
        // Searching all dates makes the tests independent of the days on which the demo requests
        // were taken.
        child<QCheckBox>(*list, QStringLiteral("chkAllDates"))->setChecked(true);
        m_list = list;
        return *list;
    }

private slots:
    // Runs once, before the first test. The registrations hold for the whole run and are therefore
    // not repeated in open().
    void initTestCase()
    {
        registerWorklistsWindows();
        registerResultEntryStub();
    }
    // Qt Test calls this after each test function and each data row, also when the test failed.
    void cleanup()
    {
        // The window goes before the database, as it may still be filling from it.
        delete m_list;
        m_db.reset();
        handedOver().clear();
        stubOpens() = false;
        // Stubs that were destroyed with their parent are no longer among the top-level widgets,
        // so none is deleted twice.
        qDeleteAll(findStubs());
        // The handler and the responders can hold references to a test's local variables, so they
        // must not survive the test.
        MonitoringOpen::setResultFormHandler({});
        Ui::setMsgBoxResponder({});
        Ui::setModalResponder({});
    }

    // The list is one of exams: a slip's doctor's fee and supply lines wait for no result and are
    // not listed.
    void feeAndSupplyLinesAreNotListed()
    {
        frmStatusPatientList &list = open();
        list.Search();
        waitForFill(list);
        // The count before the two lines are added is the yardstick: the same search afterwards
        // must give the same number.
        const int exams = list.model()->rowCount();
        // The added lines copy the slip, date, section and patient of a listed pending exam and
        // are pending themselves. What sets them apart is their item and department, so only these
        // can keep them off the list.
        const QString exam = requestOf(*m_db, "X");
        for (const char *item : { "D0001", "SUP-GLOVES" })
            m_db->connection().execute(
                QStringLiteral(
                    "INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RefNum, TransDate, ItemID, "
                    "RevenueID, DepartmentID, HospNum, IdNum, LastName, FirstName, Status) SELECT 'R', "
                    "RefNum, TransDate, ?, RevenueID, 'MD', HospNum, IdNum, LastName, FirstName, 'X' FROM "
                    "RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
                { QLatin1String(item), exam.toLongLong() });
        list.Search();
        waitForFill(list);
        QCOMPARE(list.model()->rowCount(), exams);
    }

    // The request's date shows in the form of every other list.
    void transDateInTheProgramsForm()
    {
        frmStatusPatientList &list = open();
        const QString request = requestOf(*m_db, "X");
        // An afternoon time on the 14th shows the whole conversion: 20:13:25 becomes 08:13 PM
        // without its seconds, and a day above 12 cannot be mistaken for the month.
        m_db->connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET TransDate = "
                                                  "'2026-12-14 20:13:25' WHERE RequestNum = ?"),
            { request.toLongLong() });
        list.Search();
        waitForFill(list);
        const int row = rowOf(list.model(), request);
        QVERIFY(row >= 0);
        QCOMPARE(list.model()->cell(row, MonitoringModel::TransDate), QStringLiteral("12/14/2026 08:13 PM"));
    }

    // The list shows every state with its text and colour; the limit of 200 rows holds.
    void searchShowsStatesAndColours()
    {
        frmStatusPatientList &list = open();
        list.Search();
        waitForFill(list);
        const MonitoringModel *m = list.model();
        QCOMPARE(m->rowCount(), 10); // the X-ray section
        const int released = rowOf(m, requestOf(*m_db, "V"));
        QVERIFY(released >= 0);
        QStringList texts;
        for (int r = 0; r < m->rowCount(); ++r)
            texts << m->cell(r, MonitoringModel::StatusText);
        // Sorted so that the comparison does not depend on the list's order. The joined text
        // accounts for the ten rows: one C, one cancelled, one draft, three pending, two released
        // and two verified.
        texts.sort();
        QCOMPARE(texts.join(QLatin1Char('|')),
            QStringLiteral("C|Cancelled|Draft|Pending|Pending|Pending|Released|Released|Verified|Verified"));
        // Checks the background of three states. State C has no text of its own, so its letter is
        // shown, and it must have no colour at all rather than a default one.
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString text = m->cell(r, MonitoringModel::StatusText);
            const QVariant colour = m->index(r, MonitoringModel::StatusText).data(Qt::BackgroundRole);
            if (text == QLatin1String("Released"))
                QCOMPARE(colour.value<QColor>(), QColor(0x00, 0xFF, 0xFF));
            if (text == QLatin1String("Pending"))
                QCOMPARE(colour.value<QColor>(), QColor(0xC0, 0xC0, 0xFF));
            if (text == QLatin1String("C"))
                QVERIFY(!colour.isValid());
        }
    }

    // F5 searches and F6 opens the selected request from the grid, where the focus is when the
    // list opens, as from the filters, whatever text the screen's keyboard gives the key (the VNC
    // screen gives F5 one character).
    void f5SearchesFromTheGrid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no text") << QString();
        // A null character makes a string of length one, which is not empty. A key handler that
        // looks at the text instead of the key code would treat the two rows differently.
        QTest::newRow("a character") << QString(QChar(0));
    }
    void f5SearchesFromTheGrid()
    {
        QFETCH(QString, text);
        frmStatusPatientList &list = open();
        list.show();
        // Focus is only given to widgets of the active window, so the focus check below needs this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&list));
        auto *grid = child<QTableView>(list, QStringLiteral("grdRequest"));
        QCOMPARE(QApplication::focusWidget(), grid);
        // sendKeyEvent() takes the key's text as an argument, which is what lets the two data rows
        // differ for the same key.
        QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_F5, text, Qt::NoModifier);
        waitForFill(list);
        QCOMPARE(list.model()->rowCount(), 10);
        QCOMPARE(QApplication::focusWidget(), grid);
        QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_F5, text, Qt::NoModifier);
        // Checked before the event loop runs again. The row count is 10 before and after, so only
        // the running search shows that the second F5 did something.
        QVERIFY(list.isSearching());
        waitForFill(list);
        const QString request = requestOf(*m_db, "X");
        RowsView::setCurrentRow(grid, rowOf(list.model(), request));
        // F6 must hand over the row selected in the grid, not merely some row, so the request
        // number is compared as well.
        QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_F6, text, Qt::NoModifier);
        QCOMPARE(handedOver().size(), 1);
        QCOMPARE(handedOver().first().value(QStringLiteral("Requestnum")).toString(), request);
    }

    // A result saved in result entry lists again: a draft keeps the search text, a verification
    // forgets it.
    void resultSavedListsAgain()
    {
        frmStatusPatientList &list = open();
        auto *search = child<QLineEdit>(list, QStringLiteral("txtSearch"));
        // A name that matches nobody gives zero rows, so a kept text and a forgotten one lead to
        // clearly different lists.
        search->setText(QStringLiteral("NOBODY"));
        list.Search();
        waitForFill(list);
        QCOMPARE(list.model()->rowCount(), 0);
        // The signal goes through the program's event hub, as the list has no direct link to
        // result entry here. The second argument is false for a draft and true for a verification.
        emit ProgramEvents::hub().resultSaved(requestOf(*m_db, "V"), false);
        waitForFill(list);
        QCOMPARE(search->text(), QStringLiteral("NOBODY"));
        emit ProgramEvents::hub().resultSaved(requestOf(*m_db, "V"), true);
        waitForFill(list);
        // With the text forgotten, the search that follows finds the ten X-ray requests again.
        QCOMPARE(search->text(), QString());
        QCOMPARE(list.model()->rowCount(), 10);
    }

    // A second search replaces the one filling; Stop keeps what is listed.
    void newSearchReplacesTheRunningOne()
    {
        frmStatusPatientList &list = open();
        // Stored as "A", the preference lifts the row limit. It takes effect when regSettings()
        // reads it, so it must be stored first; with the default limit of 200 the 1536 rows
        // expected below could not be listed.
        Settings::SaveSetting(MonitoringPreferences::App, MonitoringPreferences::Section,
            QStringLiteral("SELECTALL"), QStringLiteral("A"));
        list.regSettings();
        // Enough rows for several batches.
        for (int i = 0; i < 9; ++i)
            m_db->connection().execute(
                QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (TransDate, ItemID, RevenueID, "
                               "HospNum, IdNum, LastName, "
                               "FirstName, Status) SELECT TransDate, ItemID, RevenueID, HospNum, IdNum, "
                               "LastName, FirstName, Status "
                               "FROM RADIOLOGY.tbRadiologyRequests"));
        // Each insert copies the whole table into itself, so nine of them multiply it by 512: the
        // 11 demo requests become 5632.
        const int all = m_db->connection()
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests"))
                            .toInt();
        // A table that fitted into one batch would leave no time between batches for a second
        // search or a stop.
        QVERIFY(all > MonitoringFill::BatchRows);

        list.Search();
        QVERIFY(list.isSearching());
        child<QLineEdit>(list, QStringLiteral("txtSearch"))->setText(QStringLiteral("TORRES"));
        // Started while the first search is still filling and without stopping it, which is the
        // case under test.
        list.Search();
        waitForFill(list);
        const MonitoringModel *m = list.model();
        // Three demo requests belong to this name, so 3 * 512 = 1536 rows are due. Rows left over
        // from the first search would raise the count or fail the name check below.
        QCOMPARE(m->rowCount(), 3 * 512);
        for (int r = 0; r < m->rowCount(); ++r)
            QVERIFY(m->cell(r, MonitoringModel::PatientName).startsWith(QLatin1String("TORRES, ")));

        child<QLineEdit>(list, QStringLiteral("txtSearch"))->clear();
        list.Search();
        // Waits for one full batch, so there are listed rows for Stop to keep.
        QTRY_VERIFY(list.model()->rowCount() >= MonitoringFill::BatchRows);
        list.cmdStop_Click();
        QVERIFY(!list.isSearching());
        QVERIFY(list.model()->rowCount() < all);
        // After Stop the user can open a request from the rows that are listed.
        QVERIFY(child<QPushButton>(list, QStringLiteral("cmdSelectPatient"))->isEnabled());
    }

    // An empty status stands for no selected row, and an empty message means that no message box
    // may appear. "R" is the only state here that refuses to open; "C" opens like the pending and
    // verified ones.
    void openRules_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("opens");
        QTest::newRow("no row") << QString() << QStringLiteral("No data selected.") << false;
        QTest::newRow("cancelled") << QStringLiteral("R") << QStringLiteral("This Request is Cancelled.")
                                   << false;
        QTest::newRow("state C") << QStringLiteral("C") << QString() << true;
        QTest::newRow("pending") << QStringLiteral("X") << QString() << true;
        QTest::newRow("verified") << QStringLiteral("V") << QString() << true;
    }

    void openRules()
    {
        QFETCH(QString, status);
        QFETCH(QString, message);
        QFETCH(bool, opens);
        frmStatusPatientList &list = open();
        list.Search();
        waitForFill(list);
        auto *grid = child<QTableView>(list, QStringLiteral("grdRequest"));
        QString request;
        if (status.isEmpty()) {
            // An invalid index takes the current row away from the grid.
            grid->setCurrentIndex({});
        } else {
            // The temporary byte array lives until the end of the whole statement, so the pointer
            // stays valid during the call.
            request = requestOf(*m_db, status.toLatin1().constData());
            RowsView::setCurrentRow(grid, rowOf(list.model(), request));
        }
        list.cmdSelectPatient_Click();
        // Compares the full list of messages, so an extra message fails the test just as a missing
        // one does.
        QCOMPARE(m_db->messageTexts(), message.isEmpty() ? QStringList() : QStringList { message });
        QCOMPARE(handedOver().size(), opens ? 1 : 0);
        if (!opens)
            return;
        const QVariantMap h = handedOver().first();
        QCOMPARE(h.value(QStringLiteral("Requestnum")).toString(), request);
        // The opened request is passed on twice, in the window's field and in the program's global
        // state, and both must name the same one.
        QCOMPARE(G().gSelectedRequestNums, request);
        QCOMPARE(h.value(QStringLiteral("RevenueID")).toString(), QStringLiteral("XR"));
        // The status goes over as the stored letter, such as "X", and not as the text shown in the
        // list.
        QCOMPARE(h.value(QStringLiteral("RequestStatus")).toString(), status);
        QCOMPARE(h.value(QStringLiteral("HospNum")).toString(),
            m_db->connection()
                .scalar(
                    QStringLiteral("SELECT HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
                    { request.toLongLong() })
                .toString());
        // Without procedure dates the server's date of the list goes over.
        QCOMPARE(h.value(QStringLiteral("ProcedureDate")).toString(), StoredProcs::GetServerDateText());
    }

    // The ongoing mark of an opened result: taken over from another user without a question; one's
    // own asks first.
    void ongoingMark()
    {
        frmStatusPatientList &list = open();
        // Set before the search, because the listed state reads "ONGOING" only while marks are
        // tracked.
        G().gTrackResultOngoing = true;
        stubOpens() = true;
        // One demo request is marked by TECH01, someone other than RAD01, who is logged in.
        const QString ongoing
            = m_db->connection()
                  .scalar(QStringLiteral("SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests "
                                         "WHERE isResultOngoing = 'TECH01'"))
                  .toString();
        // The mark is kept in two tables. The request gets a row in the section's own table too,
        // so that the takeover can be checked in both.
        m_db->connection().execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbXRRequest (RequestNum, HospNum, "
                           "isResultOngoing) SELECT RequestNum, HospNum, isResultOngoing "
                           "FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
            { ongoing.toLongLong() });
        list.Search();
        waitForFill(list);
        auto *grid = child<QTableView>(list, QStringLiteral("grdRequest"));
        const int row = rowOf(list.model(), ongoing);
        QCOMPARE(list.model()->cell(row, MonitoringModel::State), QStringLiteral("ONGOING"));
        RowsView::setCurrentRow(grid, row);
        list.cmdSelectPatient_Click();
        QCOMPARE(m_db->messageTexts(), QStringList());
        QCOMPARE(handedOver().size(), 1);
        QCOMPARE(handedOver().first().value(QStringLiteral("RequestStatus")).toString(),
            QStringLiteral("ONGOING"));
        // A table name cannot be bound as a value, so it is put in with arg(), while the request
        // number stays bound.
        const QString mark = QStringLiteral("SELECT isResultOngoing FROM RADIOLOGY.%1 WHERE RequestNum = ?");
        for (const char *table : { "tbXRRequest", "tbRadiologyRequests" })
            QCOMPARE(m_db->connection()
                         .scalar(mark.arg(QLatin1String(table)), { ongoing.toLongLong() })
                         .toString(),
                QStringLiteral("RAD01"));

        // Now the user's own mark: No leaves everything as it was.
        m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
        // The same row is opened again without a new search. The mark is now RAD01's own, so the
        // question comes, and after No the number of handovers stays at one.
        list.cmdSelectPatient_Click();
        QCOMPARE(m_db->messageTexts(),
            QStringList { QStringLiteral("There was a current result entry ongoing.\nYou want to update?") });
        QCOMPARE(m_db->messages().first().style, int(Ui::YesNo | Ui::Information));
        QCOMPARE(handedOver().size(), 1);
    }

    // A request of another section makes that section current; an exam with a form of its own
    // goes to that form's component.
    void departmentAndResultForms()
    {
        frmStatusPatientList &list = open();
        // The program starts in the X-ray section, so opening a CT request forces a change of
        // section.
        const QString ct = selectWaitingCt(*m_db, list);
        QVERIFY(!ct.isEmpty());
        list.cmdSelectPatient_Click();
        QCOMPARE(G().gRevenueID, QStringLiteral("CT"));
        QCOMPARE(handedOver().size(), 1);
        QCOMPARE(handedOver().first().value(QStringLiteral("RevenueID")).toString(), QStringLiteral("CT"));

        QStringList forms;
        // The handler writes to a local list through a reference; cleanup() removes it once the
        // test is over. It joins its three arguments into one text so that a single comparison
        // covers them.
        MonitoringOpen::setResultFormHandler(
            [&forms](const QString &form, const QString &dept, const QString &req) -> QWidget * {
                forms << form + QLatin1Char('/') + dept + QLatin1Char('/') + req;
                return nullptr;
            });
        // execute() gives the number of rows changed. Zero means that the exam has no listing yet,
        // so one is inserted; either way it ends up with form type F1.
        if (m_db->connection().execute(
                QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET FORMTYPE = 'F1' "
                               "WHERE RevenueID = 'CT' AND ItemID = 'CT-BRAIN-PL'"))
            == 0)
            m_db->connection().execute(
                QStringLiteral("INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, "
                               "FORMTYPE) VALUES ('CT', 'CT-BRAIN-PL', 'F1')"));
        list.cmdSelectPatient_Click();
        // Still the one handover from before the form type was set: the second opening went to the
        // handler instead of result entry.
        QCOMPARE(handedOver().size(), 1);
        QCOMPARE(forms, QStringList { QStringLiteral("F1/CT/") + ct });
    }

    void aFailedSwitchOpensNothing_data()
    {
        // The kind of refusal travels through the test table as an int and is cast back to Refusal
        // in the test.
        QTest::addColumn<int>("how");
        QTest::addColumn<QStringList>("told"); // empty: the database's own words, one message
        QTest::newRow("no settings row")
            << int(Refusal::NoSettingsRow)
            << QStringList { QStringLiteral("Settings for Revenue Code has not yet been set.") };
        QTest::newRow("not the user's")
            << int(Refusal::NotTheUsers)
            << QStringList { ListedSection::notYoursText(QStringLiteral("CT"), QStringLiteral("opened")) };
        QTest::newRow("the database fails") << int(Refusal::DatabaseFails) << QStringList();
    }

    // A request whose department cannot be made current is not opened under the current one's
    // rules, nor marked as being entered: the user is told why, and the program stays as it was.
    void aFailedSwitchOpensNothing()
    {
        QFETCH(int, how);
        QFETCH(QStringList, told);
        frmStatusPatientList &list = open();
        G().gTrackResultOngoing = true;
        const QString ct = selectWaitingCt(*m_db, list);
        QVERIFY(!ct.isEmpty());
        // Reads the mark afresh at each call. COALESCE turns a missing mark into an empty text, so
        // no mark and an empty one compare as equal.
        const auto mark = [this, &ct] {
            return m_db->connection()
                .scalar(
                    QStringLiteral("SELECT COALESCE(isResultOngoing, '') FROM RADIOLOGY.tbRadiologyRequests "
                                   "WHERE RequestNum = ?"),
                    { ct.toLongLong() })
                .toString();
        };
        const QString markBefore = mark();
        // The refusal is set up only after the request has been listed and selected, so that it
        // meets the opening and not the search.
        refuseSwitchTo(m_db->connection(), QStringLiteral("CT"), QStringLiteral("RAD01"), Refusal(how));
        // Remembered to show that a refused switch leaves no setting of the other department
        // behind, beyond the section itself.
        const bool verifyByPassword = G().gVerifyByPassword;
        // Goes through the button, which does nothing when disabled, so this also needs the button
        // to be enabled for the selected row.
        child<QPushButton>(list, QStringLiteral("cmdSelectPatient"))->click();
        if (told.isEmpty()) {
            QCOMPARE(m_db->messages().size(), 1);
            QCOMPARE(m_db->messages().first().icon(), int(Ui::Critical));
        } else {
            QCOMPARE(m_db->messageTexts(), told);
        }
        QVERIFY(handedOver().isEmpty());
        QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
        QCOMPARE(G().gVerifyByPassword, verifyByPassword);
        QCOMPARE(mark(), markBefore);
        // If the request had carried RAD01's mark from the start, an unchanged mark would not show
        // that none was written.
        QVERIFY(markBefore != QLatin1String("RAD01"));
    }

    // The Results launcher opens the list once; launched again, the same list comes forward.
    void oneListAtATime()
    {
        // Does without open(), because here the window must be created by the window registry and
        // not by the test.
        m_db = std::make_unique<TestDb>();
        QVERIFY(logIn(*m_db, QStringLiteral("RAD01")));
        QWidget *first = Windows::show(QStringLiteral("frmStatusPatientList"));
        QVERIFY(first);
        // Handing the window to m_list lets cleanup() delete it before the database.
        m_list = qobject_cast<frmStatusPatientList *>(first);
        QVERIFY(m_list->isLoaded());
        QCOMPARE(Windows::show(QStringLiteral("frmStatusPatientList")), first);
        QCOMPARE(frmStatusPatientList::instance(), first);
        // QCOMPARE wants the same type on both sides, hence the qint16.
        QCOMPARE(G().gSortColumn, qint16(-1));
    }

    // Print Grid prints what the list shows for the same filters, under the title typed.
    void printGridPrintsTheListedRequests_data()
    {
        QTest::addColumn<QString>("state"); // the state option, or empty for every state
        QTest::addColumn<bool>("pastResults"); // the right to see earlier work
        QTest::addColumn<QString>("patient"); // the patient box
        QTest::newRow("every state") << QString() << true << QString();
        QTest::newRow("pending") << QStringLiteral("optPending") << true << QString();
        QTest::newRow("drafts") << QStringLiteral("optDrafts") << true << QString();
        QTest::newRow("verified") << QStringLiteral("optVerified") << true << QString();
        QTest::newRow("released") << QStringLiteral("optReleased") << true << QString();
        QTest::newRow("current work only") << QString() << false << QString();
        QTest::newRow("current verified only") << QStringLiteral("optVerified") << false << QString();
        // The name's % and _ are letters to match, not wildcards.
        QTest::newRow("name with a percent sign") << QString() << true << QStringLiteral("%");
        // Read as wildcards, these texts would match names in the list. Read as letters they match
        // none, so these two rows expect an empty list and an empty print.
        QTest::newRow("name with an underscore") << QString() << true << QStringLiteral("_, _");
    }

    // Runs the same filters through the screen and the printer and compares the request numbers
    // from both. Modal dialogs and the printer are replaced by callbacks, so the whole print runs
    // inside one call.
    void printGridPrintsTheListedRequests()
    {
        QFETCH(QString, state);
        QFETCH(bool, pastResults);
        QFETCH(QString, patient);
        frmStatusPatientList &list = open();
        // A doctor's fee and a supply charged on a pending exam's slip wait for no result: the
        // list shows neither, and neither does its print.
        m_db->connection().execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RevenueID, DepartmentID, "
                           "IdNum, HospNum, LastName, FirstName, ItemID, TransDate, Status, Amount, RefNum) "
                           "SELECT 'R', RevenueID, d.Kind, IdNum, HospNum, LastName, FirstName, d.Item, "
                           "TransDate, 'X', 250, RefNum FROM RADIOLOGY.tbRadiologyRequests, (SELECT 'MD' AS "
                           "Kind, 'D0001' AS Item UNION ALL SELECT 'CS', 'MED1') d WHERE RequestNum = ?"),
            { requestOf(*m_db, "X").toLongLong() });
        UserRights().gRightPastResults = pastResults;
        ReportFixture::installShipped(QStringLiteral("DAVPatientsMonitoringList.rpt"));
        if (!state.isEmpty()) {
            // The state option counts only while the box for every state is off, so the box is
            // cleared first.
            child<QCheckBox>(list, QStringLiteral("chkAllExams"))->setChecked(false);
            child<QRadioButton>(list, state)->setChecked(true);
        }
        child<QLineEdit>(list, QStringLiteral("txtSearch"))->setText(patient);
        list.Search();
        waitForFill(list);
        QStringList listed;
        for (int r = 0; r < list.model()->rowCount(); ++r)
            listed << list.model()->cell(r, MonitoringModel::Accession);
        // Rows without a request number have nothing to compare with the print.
        listed.removeAll(QString());
        // Keeps the final comparison from passing on two empty lists: rows without a patient text
        // must list something, and those with one must list nothing.
        QCOMPARE(listed.isEmpty(), !patient.isEmpty());

        QStringList printed;
        QString title;
        // The sink receives the finished document in place of a printer. It writes to local
        // variables through references.
        ReportPrinter::setSink([&](const ReportDocument &doc, int) {
            printed = printedRequests(doc);
            title = doc.pageText(0);
        });
        // Two dialogs come up in turn. The input box gets the title and is accepted; the report
        // viewer is told to print and is then closed.
        Ui::setModalResponder([](QDialog *d) {
            if (d->objectName() == QLatin1String("InputBox")) {
                static_cast<QInputDialog *>(d)->setTextValue(QStringLiteral("Morning list"));
                return int(QDialog::Accepted);
            }
            if (auto *viewer = qobject_cast<frmReport *>(d))
                viewer->cmdPrint_Click();
            return int(QDialog::Rejected);
        });
        list.mnuPrintGrid_Click();
        // Removed here because cleanup() does not reset the sink, and it refers to variables of
        // this test.
        ReportPrinter::setSink({});
        QCOMPARE(m_db->messageTexts(), QStringList());
        // The line breaks on both sides make sure that the title stands on a line of its own.
        QVERIFY2(title.contains(QStringLiteral("\nMorning list\n")), qPrintable(title));
        // Both lists are sorted, so this test compares which requests are printed and not their
        // order.
        listed.sort();
        printed.sort();
        QCOMPARE(printed, listed);
    }

    // No stored preferences: defaults; the panel's "x" writes them and clears hidden fields.
    void preferences()
    {
        frmStatusPatientList &list = open();
        QVERIFY(child<QRadioButton>(list, QStringLiteral("mnuTop100"))->isChecked());
        // The option named mnuTop100 goes with a limit of 200 rows.
        QCOMPARE(list.query().limit, 200);
        QVERIFY(child<QRadioButton>(list, QStringLiteral("optOrderByFieldName1"))->isChecked());
        QVERIFY(child<QRadioButton>(list, QStringLiteral("optOrderBy1"))->isChecked());
        // The window is not shown in this test, so isVisible() would be false for every field.
        // isVisibleTo() tells whether the field would show once the window does.
        QVERIFY(!child<QLineEdit>(list, QStringLiteral("txtHospNum"))->isVisibleTo(&list));

        list.cmdSettings_Click();
        child<QCheckBox>(list, QStringLiteral("mnuHospNum"))->setChecked(true);
        child<QRadioButton>(list, QStringLiteral("mnuSelectAll"))->setChecked(true);
        child<QCheckBox>(list, QStringLiteral("chkRadtech"))->setChecked(false);
        // Closing the panel stores the choices and searches again, hence the wait.
        list.cmdOKSettings_Click();
        waitForFill(list);
        const auto stored = [](const char *key) {
            return Settings::GetSetting(
                MonitoringPreferences::App, MonitoringPreferences::Section, QLatin1String(key));
        };
        // Check boxes of the search fields are stored as the words vbChecked and vbUnchecked,
        // while the column boxes below are stored as digits.
        QCOMPARE(stored("SEARCHBYHOSPNUM3"), QStringLiteral("vbChecked"));
        QCOMPARE(stored("SELECTALL"), QStringLiteral("A"));
        QCOMPARE(stored("ORDERBY"), QStringLiteral("1"));
        QCOMPARE(Settings::GetSetting(MonitoringPreferences::ColumnsApp,
                     MonitoringPreferences::ColumnsSection, QStringLiteral("chkRadtech")),
            QStringLiteral("0"));
        // A limit of 0 means all rows; it comes from the stored "A".
        QCOMPARE(list.query().limit, 0);
        auto *grid = child<QTableView>(list, QStringLiteral("grdRequest"));
        // The one box chkRadtech governs two columns, so both have to be checked.
        QVERIFY(grid->isColumnHidden(MonitoringModel::EncodedBy));
        QVERIFY(grid->isColumnHidden(MonitoringModel::EditedBy));

        auto *hosp = child<QLineEdit>(list, QStringLiteral("txtHospNum"));
        QVERIFY(hosp->isVisibleTo(&list));
        // The field is filled before it is hidden. A text left in a hidden field would go on
        // narrowing the list without the user seeing why.
        hosp->setText(QStringLiteral("0000205"));
        list.cmdSettings_Click();
        child<QCheckBox>(list, QStringLiteral("mnuHospNum"))->setChecked(false);
        list.cmdOKSettings_Click();
        QCOMPARE(hosp->text(), QString());
        QCOMPARE(stored("SEARCHBYHOSPNUM3"), QStringLiteral("vbUnchecked"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file has to be included
// after the classes because their Q_OBJECT macros are in a source file.
QTEST_MAIN(TestMonitoringList)
#include "tst_monitoringlist.moc"
