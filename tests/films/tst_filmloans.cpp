/*
 * Tests how radiology films are lent, returned, listed and reported, mostly by working the windows
 * themselves and then reading the loan table back with SQL. Before a test runs, init builds a new
 * test database, logs a clerk in and loads the film requests; cleanup then undoes what the test
 * hooked in. Windows open modally, so a test first installs a responder that fills in fields and
 * presses buttons while the dialog is up, and checks the stored rows and recorded messages once it
 * has closed. Tests that need exact times fix the server clock around their steps.
 */
#include "Vb.h"
#include "WindowFixture.h"

#include "../reports/ReportFixture.h"
#include "FilmLoans.h"
#include "FilmsFixture.h"
#include "FilmsWindows.h"
#include "HospitalDb.h"
#include "Pickers.h"
#include "ProcRegistry.h"
#include "RadError.h"
#include "SchemaWriter.h"
#include "SqlText.h"
#include "frmBorrow.h"
#include "frmBorrowReport.h"
#include "frmBorrowedFilmStatus.h"
#include "frmReport.h"
#include "frmReturnReport.h"
#include "procs/LookupQueries.h"
#include "schema/SchemaSteps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace WindowFixture;

// QtTest runs the private slots as tests in the order they are declared, and a slot whose name
// ends in _data supplies the rows for its namesake. The helpers stand under plain private so that
// they are not run as tests.
class TestFilmLoans : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, ahead of the first test: the lending and report windows are later opened by name
    // through Windows::showModal.
    void initTestCase() { registerFilmsWindows(); }
    // QtTest calls init and cleanup around each data row too, not just around each test function,
    // so no row sees the loans another one made.
    void init();
    void cleanup();
    void statusRule_data();
    void statusRule();
    void folderChoice_data();
    void folderChoice();
    void lendsThenTakesBack();
    void lendingByFolderAndItsReturn();
    void loanAndAuditRowTogether();
    void statusListDetailsFollowTheClickedLoan();
    void emptyListServesASearchThatFindsLoans();
    void longListsArriveInBatches();
    void statusListSortsDatesByDate();
    void nameSearchFindsTheLoansOfTheName();
    void loansMadeEarlierTakeTheirRequestsNames();
    void reportsListTheLoans_data();
    void reportsListTheLoans();
    void customisedReportIsFound();

private:
    // The reference belongs to m_db, so it must not be kept past cleanup, which destroys the
    // database.
    const SqlConnection &c() const { return m_db->connection(); }
    QString request(int n) const;
    // Opens the lending window for the request; `act` works it.
    void borrow(const QString &requestNum, const std::function<void(frmBorrow &)> &act);
    // Tests compare this count before and after a save, so they need not know how many loans the
    // demo data holds.
    int openLoans() const;
    std::unique_ptr<TestDb> m_db;
};

void TestFilmLoans::init()
{
    m_db = std::make_unique<TestDb>();
    // A failed check in init makes QtTest skip the test itself. The user logged in here is the one
    // the loans must later carry as BorrowedUser.
    QVERIFY(logIn(*m_db, QStringLiteral("CLERK01")));
    FilmsFixture::loadFilmRequests(c());
}

void TestFilmLoans::cleanup()
{
    // The responders capture locals of the test by reference, so one left installed would point at
    // dead variables when the next dialog opens.
    Ui::setModalResponder({});
    // Puts the standard procedures back, since loanAndAuditRowTogether replaces the audit one with
    // a version that throws.
    HospitalDb::registerProcedures();
    m_db.reset();
}

// n counts from zero in the order of RequestNum, so request(3) is the fourth lowest XR request.
// The ORDER BY is what makes the same n mean the same request each time.
QString TestFilmLoans::request(int n) const
{
    return c()
        .query(QStringLiteral("SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = 'XR' "
                              "ORDER BY RequestNum LIMIT 1 OFFSET ?"),
            { n })
        .first(u"RequestNum");
}

// Blocks until the window is closed. A QVERIFY or QCOMPARE that fails inside act leaves only the
// lambda: the failure is recorded, but the test goes on after this call.
void TestFilmLoans::borrow(const QString &requestNum, const std::function<void(frmBorrow &)> &act)
{
    Ui::setModalResponder([&](QDialog *d) {
        if (auto *w = qobject_cast<frmBorrow *>(d))
            act(*w);
        // Hands back the result the window set while act worked it; for a dialog of another type,
        // act is not run at all.
        return d->result();
    });
    Windows::showModal(QStringLiteral("frmBorrow"), { { QStringLiteral("Requestnum"), requestNum } });
    Ui::setModalResponder({});
}

int TestFilmLoans::openLoans() const
{
    // A loan is open as long as its ReturnedDate is null. Loans of other departments are left out.
    return c()
        .scalar(
            QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioBorrowedFilms WHERE ReturnedDate IS NULL "
                           "AND RevenueID = 'XR'"))
        .toInt();
}

// The due text is either R, for returned, or the days a film has been out. The limit lies above
// two days: 2 is still UnReturned while 2.5 is already Due. An empty text counts as UnReturned
// rather than as an error.
void TestFilmLoans::statusRule_data()
{
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("key");
    QTest::newRow("returned") << "R"
                              << "Returned";
    QTest::newRow("two days") << "2"
                              << "UnReturned";
    QTest::newRow("two and a half") << "2.5"
                                    << "Due";
    QTest::newRow("three") << "3"
                           << "Due";
    QTest::newRow("just lent") << "0.01"
                               << "UnReturned";
    QTest::newRow("no number") << ""
                               << "UnReturned";
}

void TestFilmLoans::statusRule()
{
    QFETCH(QString, due);
    // Goes through both steps, from text to status and from status to icon key, so a change in
    // either one shows up here.
    QTEST(FilmLoans::iconKey(FilmLoans::statusOf(due)), "key");
}

// The marks are row indexes from zero, while the rows are numbered from 101. Marks 1 and 4
// therefore mean requests 102 and 105: the folder list joins them with a bar, and the last one
// marked becomes the request. Without folder lending, or with nothing marked, the window's own
// request 100 is used and the folder list stays empty.
void TestFilmLoans::folderChoice_data()
{
    QTest::addColumn<bool>("byFolder");
    QTest::addColumn<QList<int>>("marked");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("folder");
    QTest::newRow("one exam, marks aside") << false << QList<int> { 1 } << "100"
                                           << "";
    QTest::newRow("folder, none marked") << true << QList<int>() << "100"
                                         << "";
    QTest::newRow("folder, second and fifth") << true << QList<int> { 1, 4 } << "105"
                                              << "102|105";
}

void TestFilmLoans::folderChoice()
{
    QFETCH(bool, byFolder);
    QFETCH(QList<int>, marked);
    QList<FilmLoans::FolderRow> rows;
    for (int i = 0; i < 5; ++i)
        rows.append({ QString::number(101 + i), marked.contains(i) });
    // The spaces around 100 are deliberate: the expected request has none, so the choice must trim
    // the number it is given.
    const FilmLoans::FolderChoice choice = FilmLoans::folderChoice(byFolder, rows, QStringLiteral(" 100 "));
    QTEST(choice.requestNum, "request");
    QTEST(choice.folderList, "folder");
}

// A request without an open loan opens to lend; once lent it opens to take the films back, and
// once returned it can be lent again.
void TestFilmLoans::lendsThenTakesBack()
{
    const QString req = request(3); // the demo lends none of its films
    // The borrowed date shown in the window and the time stored with the loan both come from the
    // server clock, so it is fixed to make them exact.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2025, 6, 2), QTime(9, 30)));
    borrow(req, [&](frmBorrow &w) {
        // With no open loan the return half of the window is disabled; on the second opening,
        // after lending, it is the borrowing half.
        QVERIFY(!w.onLoan());
        QVERIFY(!child<QGroupBox>(w, QStringLiteral("fraReturn"))->isEnabled());
        QCOMPARE(
            child<QLineEdit>(w, QStringLiteral("txtBorrowedDate"))->text(), QStringLiteral("06/02/2025"));
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtRequestNum"))->text(), req);
        // The apostrophe tests the round trip: it is stored as a backquote, as the row read below
        // shows, and must come back as an apostrophe when the window opens again.
        child<QLineEdit>(w, QStringLiteral("txtBorrowedBy"))->setText(QStringLiteral("Dr. O'Neil"));
        child<QLineEdit>(w, QStringLiteral("txtLocation"))->setText(QStringLiteral("Ward 3"));
        // The spaces must be gone from the stored code, which is expected as D0100.
        child<QLineEdit>(w, QStringLiteral("txtBorrowerCode"))->setText(QStringLiteral(" D0100 "));
        w.cmdSave_Click();
    });
    // Compares the whole list, so an additional message, such as an error before the success,
    // fails the test too.
    QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("SAVING BORROWED FILM COMPLETED.") });
    // The loan keeps the patient's name as the request gave it.
    QCOMPARE(c().query(QStringLiteral("SELECT BorrowedBy, BorrowerCode, BorrowedUser, BorrowedDate FROM "
                                      "RADIOLOGY.tbRadioBorrowedFilms WHERE RequestNum = ?"),
                    { req.toLongLong() })
                 .data(),
        (QList<QVariantList> { { QStringLiteral("Dr. O`Neil"), QStringLiteral("D0100"),
            QStringLiteral("CLERK01"), QStringLiteral("2025-06-02 09:30:00") } }));
    const QString patientNames = QStringLiteral("SELECT LastName, FirstName, MiddleName FROM RADIOLOGY.%1 "
                                                "WHERE RequestNum = ?");
    // Compares the loan's names with the request's instead of fixed texts, so the check holds
    // whatever patient the demo data gives this request.
    QCOMPARE(c().query(patientNames.arg(QStringLiteral("tbRadioBorrowedFilms")), { req.toLongLong() }).data(),
        c().query(patientNames.arg(QStringLiteral("tbRadiologyRequests")), { req.toLongLong() }).data());
    // The status list finds the borrower as typed, apostrophe and all.
    {
        frmBorrowedFilmStatus status;
        status.Form_Load();
        child<QLineEdit>(status, QStringLiteral("txtSearch"))->setText(QStringLiteral("Dr. O'Neil"));
        status.RefreshStatusList();
        QCOMPARE(status.lvwBorrowed()->topLevelItemCount(), 1);
        QCOMPARE(status.lvwBorrowed()->topLevelItem(0)->text(0), req);
    }
    // Three days later: the return date must come from the new time, while the borrowed time must
    // still be the 09:30 stored with the loan.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2025, 6, 5), QTime(8, 0)));
    borrow(req, [&](frmBorrow &w) {
        QVERIFY(w.onLoan());
        QVERIFY(!child<QGroupBox>(w, QStringLiteral("fraBorrow"))->isEnabled());
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtBorrowedBy"))->text(), QStringLiteral("Dr. O'Neil"));
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtBorrowedTime"))->text(), QStringLiteral("09:30 AM"));
        QCOMPARE(child<QLineEdit>(w, QStringLiteral("txtReturnDate"))->text(), QStringLiteral("06/05/2025"));
        child<QLineEdit>(w, QStringLiteral("txtReturnedBy"))->setText(QStringLiteral("Nurse Ana"));
        w.cmdSave_Click();
    });
    SqlConnection::setFixedServerNow({});
    QCOMPARE(m_db->messageTexts().last(), QStringLiteral("SAVING RETURNED FILM COMPLETED."));
    // Counted after both saves, so it also shows that taking the films back does not write the
    // lending text a second time.
    QCOMPARE(auditRows(*m_db,
                 QStringLiteral("SAVE BORROWED FILM; IDNUM:")
                     + c().query(QStringLiteral(
                                     "SELECT IdNum FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
                              { req.toLongLong() })
                           .first(u"IdNum")),
        1);
    // A third opening proves that the returned loan no longer counts as open. It is closed without
    // saving, so nothing more is lent.
    borrow(req, [](frmBorrow &w) {
        QVERIFY(!w.onLoan());
        w.cmdClose_Click();
    });
}

// Lent by folder, every lent exam of the folder opens marked; the return of one takes them all.
void TestFilmLoans::lendingByFolderAndItsReturn()
{
    const QString req = request(3);
    QStringList lent;
    borrow(req, [&](frmBorrow &w) {
        QTableWidget *g = w.grdExams();
        QVERIFY(g->rowCount() >= 1);
        // Marks every row, including exams whose films are already out. In this grid column 1
        // holds the request number, column 5 is empty unless the exam is out, and column 6 shows
        // the mark.
        child<QCheckBox>(w, QStringLiteral("chkAll"))->click();
        for (int r = 0; r < g->rowCount(); ++r) {
            QCOMPARE(g->item(r, 6)->text(), QStringLiteral("Y"));
            if (g->item(r, 5)->text().isEmpty())
                lent << g->item(r, 1)->text();
            else
                w.grdExams_Click(r); // a marked row's click unmarks it alone: films out stay out
        }
        child<QLineEdit>(w, QStringLiteral("txtBorrowedBy"))->setText(QStringLiteral("Dr. Reyes"));
        w.cmdSave_Click();
    });
    QCOMPARE(m_db->messageTexts().last(), QStringLiteral("SAVING BORROWED FILM COMPLETED."));
    // Taken after lending, so the difference measured below comes from the return alone.
    const int before = openLoans();
    // Any lent exam would do to open the folder's loan. The list cannot be empty here, because the
    // request the folder was opened from had no open loan.
    borrow(lent.first(), [&](frmBorrow &w) {
        QVERIFY(w.onLoan());
        QVERIFY(child<QCheckBox>(w, QStringLiteral("chkAll"))->isChecked());
        child<QLineEdit>(w, QStringLiteral("txtReturnedBy"))->setText(QStringLiteral("Dr. Reyes"));
        w.cmdSave_Click();
    });
    // Each exam has a loan row of its own: had three been lent, one save must close three.
    QCOMPARE(openLoans(), before - lent.size());
}

// The loan and its audit row are one: a failing audit row takes the loan back.
void TestFilmLoans::loanAndAuditRowTogether()
{
    // Takes the place of the standard audit procedure until cleanup registers that one again. The
    // exception's text is what the user must see.
    ProcRegistry::add(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), 3,
        [](const SqlConnection &, const QStringList &) -> Rows {
            throw DbError(QStringLiteral("Audit log is full."));
        });
    const int before = openLoans();
    bool stayedOpen = false;
    borrow(request(3), [&](frmBorrow &w) {
        child<QLineEdit>(w, QStringLiteral("txtBorrowedBy"))->setText(QStringLiteral("Dr. Reyes"));
        w.cmdSave_Click();
        // QDialog keeps the result 0 until it is finished with another code, so 0 right after the
        // save means that the failed save did not accept the window. It is read before
        // cmdClose_Click, which would blur the difference.
        stayedOpen = w.result() == 0;
        w.cmdClose_Click();
    });
    QVERIFY(stayedOpen);
    // Exactly one message: the error is shown and no success message follows it.
    QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("Audit log is full.") });
    QCOMPARE(openLoans(), before);
}

// A request lent twice lists two loans; each double-click shows the loan clicked.
void TestFilmLoans::statusListDetailsFollowTheClickedLoan()
{
    const QString req = request(2); // its demo loan was returned
    borrow(req, [](frmBorrow &w) {
        child<QLineEdit>(w, QStringLiteral("txtBorrowedBy"))->setText(QStringLiteral("Dr. Second"));
        w.cmdSave_Click();
    });
    frmBorrowedFilmStatus w;
    w.Form_Load();
    QTreeWidget *list = w.lvwBorrowed();
    QList<QTreeWidgetItem *> loans;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        // Both loans show the same request number in column 0, so the number cannot tell them
        // apart. The test keeps the items themselves and passes each one to the double-click.
        if (list->topLevelItem(i)->text(0) == req)
            loans << list->topLevelItem(i);
    }
    QCOMPARE(loans.size(), 2);
    QStringList shown;
    for (QTreeWidgetItem *item : loans) {
        w.lvwBorrowed_DblClick(item);
        shown << child<QLineEdit>(w, QStringLiteral("txtBorrowedBy"))->text();
    }
    // A set drops duplicates, so two entries mean the two clicks showed different borrowers. Had
    // the details been looked up by request number, both clicks would have shown the same loan.
    QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), 2);
    QVERIFY(shown.contains(QStringLiteral("Dr. Second")));
    QVERIFY(w.folderShown());
    QVERIFY(w.grdFolder()->rowCount() >= 1);
    w.cmdBack_Click();
    QVERIFY(!w.folderShown());
}

void TestFilmLoans::emptyListServesASearchThatFindsLoans()
{
    // Moves the loans to another department rather than deleting them, so that they can be brought
    // back while the window is open.
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioBorrowedFilms SET RevenueID = 'US' WHERE RevenueID = 'XR'"));
    frmBorrowedFilmStatus w;
    w.Form_Load();
    QCOMPARE(w.lvwBorrowed()->topLevelItemCount(), 0);
    // Only the list's group is disabled when there is nothing to show; the search must go on
    // working, or the user could never get out of the empty state.
    QVERIFY(!child<QGroupBox>(w, QStringLiteral("frmList"))->isEnabled());
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioBorrowedFilms SET RevenueID = 'XR' WHERE RevenueID = 'US'"));
    // The list opens searching by borrower.
    QCOMPARE(child<QComboBox>(w, QStringLiteral("cmbSearch"))->currentText(), QStringLiteral("Borrower"));
    // The spaces are trimmed and the rest is matched from the start of the name, so DR. FERN finds
    // DR. FERNANDEZ, ANTONIO.
    child<QLineEdit>(w, QStringLiteral("txtSearch"))->setText(QStringLiteral(" DR. FERN "));
    w.RefreshStatusList();
    QCOMPARE(w.lvwBorrowed()->topLevelItemCount(), 1);
    QVERIFY(child<QGroupBox>(w, QStringLiteral("frmList"))->isEnabled());
    // Out for a week: due.
    QCOMPARE(w.lvwBorrowed()->topLevelItem(0)->text(5), QStringLiteral("DR. FERNANDEZ, ANTONIO"));
}

// A folder and a list of loans longer than a batch: the first batch comes at once, the rest
// follow it in the list's order with none missing or repeated (the loans of one moment by their
// number), and lending by folder takes every exam, also those not scrolled to.
void TestFilmLoans::longListsArriveInBatches()
{
    const QString first = request(3); // the demo lends none of its films
    // Copies one request so that its patient's folder spans more than two batches. With batches of
    // 50 this makes 110 copies beside the original. RequestNum is not among the inserted columns,
    // so the database gives each copy its own.
    for (int i = 0; i < 2 * PickList::BatchRows + 10; ++i)
        c().execute(
            QStringLiteral(
                "INSERT INTO RADIOLOGY.tbRadiologyRequests (RefNum, TransDate, ItemID, Description, "
                "RevenueID, "
                "HospNum, IdNum, LastName, FirstName, MiddleName, GType, Status) SELECT RefNum, TransDate, "
                "ItemID, "
                "Description, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, GType, Status FROM "
                "RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
            { first.toLongLong() });
    const auto column = [](const Rows &rows) {
        QStringList texts;
        for (int r = 0; r < rows.count(); ++r)
            texts << rows.text(r, 0);
        return texts;
    };
    // The order the grid must keep: the patient's XR requests, newest number first.
    const QStringList folder = column(c().query(
        QStringLiteral(
            "SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = 'XR' AND HospNum = "
            "(SELECT HospNum FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?) "
            "ORDER BY RequestNum DESC"),
        { first.toLongLong() }));
    const int before = openLoans();
    int lent = 0;
    // One fixed moment for all these loans gives them equal BorrowedDates, so the status list
    // further down can only keep a steady order by falling back on LoanID.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2025, 6, 2), QTime(9, 30)));
    borrow(first, [&](frmBorrow &w) {
        QTableWidget *g = w.grdExams();
        QCOMPARE(g->rowCount(), PickList::BatchRows);
        // Marking all must first read the batches not yet shown. The row count is one batch before
        // this click, and the whole folder is compared after it.
        child<QCheckBox>(w, QStringLiteral("chkAll"))->click();
        QStringList shown;
        for (int r = 0; r < g->rowCount(); ++r) {
            shown << g->item(r, 1)->text();
            QCOMPARE(g->item(r, 6)->text(), QStringLiteral("Y"));
        }
        QCOMPARE(shown, folder);
        for (int r = g->rowCount() - 1; r >= 0; --r) {
            if (g->item(r, 5)->text().isEmpty())
                ++lent;
            else
                w.grdExams_Click(r);
        }
        child<QLineEdit>(w, QStringLiteral("txtBorrowedBy"))->setText(QStringLiteral("Dr. Reyes"));
        w.cmdSave_Click();
    });
    SqlConnection::setFixedServerNow({});
    // Guards the test itself: at least the original and its copies, 2 * BatchRows + 11 exams, must
    // have been free to lend.
    QVERIFY(lent > 2 * PickList::BatchRows);
    QCOMPARE(openLoans(), before + lent);

    frmBorrowedFilmStatus w;
    w.Form_Load();
    QTreeWidget *list = w.lvwBorrowed();
    QCOMPARE(list->topLevelItemCount(), PickList::BatchRows);
    // Reads on as scrolling to the end would, so that the whole list can be compared.
    PickList::readRemainingBatches(list);
    QStringList shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        shown << list->topLevelItem(i)->text(0);
    // Comparing the full sequence catches a row lost or repeated where two batches meet, as well
    // as a wrong order.
    QCOMPARE(shown,
        column(c().query(
            QStringLiteral("SELECT RequestNum FROM RADIOLOGY.tbRadioBorrowedFilms WHERE RevenueID = "
                           "'XR' ORDER BY BorrowedDate DESC, LoanID DESC"))));
}

// The list shows dates month first; a click on the date's heading still sorts by the date, across
// the turn of a year.
void TestFilmLoans::statusListSortsDatesByDate()
{
    // Lends one more request so that there are at least two loans to sort.
    borrow(request(2), [](frmBorrow &w) {
        child<QLineEdit>(w, QStringLiteral("txtBorrowedBy"))->setText(QStringLiteral("Dr. Second"));
        w.cmdSave_Click();
    });
    const Rows loans
        = c().query(QStringLiteral("SELECT LoanID FROM RADIOLOGY.tbRadioBorrowedFilms ORDER BY LoanID"));
    // Spaces the loans 13 days apart from 20 December 2024, so the second falls on 2 January 2025.
    // Sorted as text, 01/02/2025 would come before 12/20/2024; sorted by date it comes after.
    for (int r = 0; r < loans.count(); ++r)
        c().execute(
            QStringLiteral("UPDATE RADIOLOGY.tbRadioBorrowedFilms SET BorrowedDate = ? WHERE LoanID = ?"),
            { QDateTime(QDate(2024, 12, 20).addDays(13 * r), QTime(0, 0)), loans.data().at(r).value(0) });
    frmBorrowedFilmStatus w;
    w.Form_Load();
    QTreeWidget *list = w.lvwBorrowed();
    const int borrowedDate = 6;
    // Emits the header's signal directly in place of a mouse click. The first click on a heading
    // is expected to sort upwards.
    emit list->header()->sectionClicked(borrowedDate);
    QList<QDate> shown;
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        texts << list->topLevelItem(i)->text(borrowedDate);
        // The first ten characters are the date, as in 12/20/2024; whatever follows them is cut
        // off before parsing.
        shown << Vb::ParseMDY(texts.last().left(10));
    }
    // Makes sure the list really spans the turn of the year; without that, a text sort could pass
    // the check below as well.
    QVERIFY2(shown.size() >= 2 && shown.first().year() == 2024 && shown.last().year() == 2025,
        qPrintable(texts.join(QLatin1Char(','))));
    QVERIFY(std::is_sorted(shown.begin(), shown.end()));
}

// A search by the patient's name finds the department's loans whose name, as each loan keeps it,
// starts with the text: whole, in batches and through the procedure, the loans the plain query
// finds, in its order (the loans of one moment by their number).
void TestFilmLoans::nameSearchFindsTheLoansOfTheName()
{
    const QString first = request(3);
    // Names chosen for their edges: mixed case, one name that starts another, a comma inside a
    // last name, an apostrophe, a percent sign, and last names that are empty or null.
    const char *const names[][2] = { { "SMITH", "JOHN" }, { "Smith", "Jane" }, { "SMITHSON", "ANA" },
        { "SMITH, JR.", "PAUL" }, { "DELA CRUZ", "JOSE" }, { "O'BRIEN", "MARY" }, { "100%", "X" },
        { "", "NOLAST" }, { nullptr, "NULLLAST" } };
    // Three loans to each moment, some in another department.
    for (int i = 0; i < 60; ++i) {
        const auto *name = names[i % std::size(names)];
        // i * 7 % 20 runs through twenty days, so loans 0, 20 and 40 all fall on 1 May and must be
        // ordered by LoanID. Each eleventh loan, starting with the first, goes to CT and must not
        // be found.
        c().execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadioBorrowedFilms (LoanNum, RevenueID, RequestNum, "
                           "BorrowedBy, BorrowedDate, LastName, FirstName) VALUES (?, ?, ?, "
                           "'Dr. Reyes', ?, ?, ?)"),
            { 1000 + i, i % 11 == 0 ? QStringLiteral("CT") : QStringLiteral("XR"), first.toLongLong(),
                QStringLiteral("2025-05-%1 10:00:00").arg(1 + i * 7 % 20, 2, 10, QLatin1Char('0')),
                name[0] ? QVariant(QLatin1String(name[0])) : QVariant(), QLatin1String(name[1]) });
    }
    // The request's own name no longer matters once its films are lent.
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET LastName = 'SMITH' WHERE RequestNum = ?"),
        { first.toLongLong() });
    const auto loanIds = [](const Rows &rows) {
        QStringList ids;
        for (int r = 0; r < rows.count(); ++r)
            ids << rows.text(r, u"LoanID");
        return ids;
    };
    // % and _ are characters of the name, not wildcards.
    const QStringList findNothing { ", JANE", "ZZZ", "S_ITH", "%", "_" };
    for (const char *search : { "SMITH", "smith", "SMITH, J", "SMITH,", "Smi", "S_ITH", "DELA CRUZ, JOSE",
             "O'B", "100%", "%", "_", ", JANE", ", NO", ", NULL", "ZZZ" }) {
        const QString text = QLatin1String(search);
        // The plain query the others are measured against. It matches the start of last name,
        // comma, first name, with nulls read as empty. SMITH, J thus finds SMITH, JOHN and Smith,
        // Jane, but also SMITH, JR., PAUL, and a search for a comma followed by NO finds the loan
        // with an empty last name.
        const QStringList expected = loanIds(c().query(
            QStringLiteral("SELECT LoanID FROM RADIOLOGY.tbRadioBorrowedFilms WHERE RevenueID = 'XR' AND "
                           "(COALESCE(LastName, '') || ', ' || COALESCE(FirstName, '')) LIKE ? ORDER BY "
                           "BorrowedDate DESC, LoanID DESC"),
            { SqlText::likeLiteral(text) + QLatin1Char('%') }));
        // Keeps the comparison from passing on empty lists: a search must find something unless it
        // is listed in findNothing.
        QCOMPARE(expected.isEmpty(), findNothing.contains(text));
        // Runs the built query directly, with or without a batch, while the loop below also goes
        // through the procedure. A difference thus shows which of the two is wrong.
        const auto run = [&](const std::optional<HospitalDb::Procs::Batch> &batch) {
            const HospitalDb::Procs::Query q = HospitalDb::Procs::borrowedFilmsQuery(
                QStringLiteral("XR"), QStringLiteral("3"), text, QString(), batch);
            return loanIds(c().query(q.sql, q.binds, q.plan));
        };
        QStringList batched;
        QStringList listed;
        // The <= asks for one batch past the end when the count is a multiple of 7: 21 loans are
        // read at 0, 7, 14 and 21, and the last must add nothing. It also runs once when nothing
        // is expected.
        for (int offset = 0; offset <= expected.size(); offset += 7) {
            batched << run(HospitalDb::Procs::Batch { 7, offset });
            listed << loanIds(c().callProc(QStringLiteral("RADIOLOGY..spRadio_BorrowedFilmStatus"),
                { QStringLiteral("XR"), QStringLiteral("3"), text, QStringLiteral("7"),
                    QString::number(offset) }));
        }
        QCOMPARE(run(std::nullopt), expected);
        QCOMPARE(batched, expected);
        QCOMPARE(listed, expected);
    }
    // The borrower search must take the wildcards as plain characters too: read as a wildcard, the
    // underscore in Dr_ R would match the dot in Dr. R.
    const auto byBorrower = [&](const QString &text) {
        return c()
            .callProc(QStringLiteral("RADIOLOGY..spRadio_BorrowedFilmStatus"),
                { QStringLiteral("XR"), QStringLiteral("2"), text })
            .count();
    };
    QVERIFY(byBorrower(QStringLiteral("Dr. R")) > 0);
    QCOMPARE(byBorrower(QStringLiteral("%")), 0);
    QCOMPARE(byBorrower(QStringLiteral("Dr_ R")), 0);
}

// The loans made before loans kept their patient's name take their requests' names.
void TestFilmLoans::loansMadeEarlierTakeTheirRequestsNames()
{
    // Uses a bare database of its own, not the one from init, whose schema is already complete.
    // The local c hides the member function of that name.
    TestDb db(TestDb::Bare);
    const SqlConnection c = db.open();
    SchemaWriter(c).createDatabases();
    const auto &steps = HospitalDb::SchemaSteps::all();
    const auto names = std::find_if(steps.cbegin(), steps.cend(),
        [](const HospitalDb::SchemaSteps::Step &s) { return qstrcmp(s.name, "loannames") == 0; });
    QVERIFY(names != steps.cend());
    // Runs the steps up to, but not including, loannames, which leaves the schema as it was when
    // loans had no names. The order matters: the loans must be inserted before that step for it to
    // have something to fill.
    for (auto step = steps.cbegin(); step != names; ++step)
        step->run(c);
    for (const char *last : { "SANTOS", "REYES" })
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RevenueID, LastName, FirstName, "
                                 "MiddleName) VALUES ('XR', ?, 'ANA', 'CRUZ')"),
            { QLatin1String(last) });
    // The loans are inserted with no names; each takes its request's number, by which the step can
    // find the names.
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioBorrowedFilms (LoanNum, RevenueID, RequestNum) "
                             "SELECT RequestNum, RevenueID, RequestNum FROM RADIOLOGY.tbRadiologyRequests"));
    names->run(c);
    QCOMPARE(
        c.query(QStringLiteral("SELECT LastName, FirstName, MiddleName FROM RADIOLOGY.tbRadioBorrowedFilms "
                               "ORDER BY LoanID"))
            .data(),
        (QList<QVariantList> { { QStringLiteral("SANTOS"), QStringLiteral("ANA"), QStringLiteral("CRUZ") },
            { QStringLiteral("REYES"), QStringLiteral("ANA"), QStringLiteral("CRUZ") } }));
}

// The texts must appear in the printed report in the order given, and the absent text nowhere in
// it. The option is the number of the radio button that chooses the report.
void TestFilmLoans::reportsListTheLoans_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("inOrder");
    QTest::addColumn<QString>("absent");
    QTest::newRow("borrowed, by borrower")
        << "frmBorrowReport" << 3 << QStringList { "DR. FERNANDEZ, ANTONIO", "Ramos, Liza C." }
        << "Films returned";
    QTest::newRow("returned, by returner")
        << "frmReturnReport" << 7 << QStringList { "Returned Films", "Ramos, Liza C.", "Films returned: 1" }
        << "Ward 3B";
}

void TestFilmLoans::reportsListTheLoans()
{
    QFETCH(QString, window);
    QFETCH(int, option);
    QFETCH(QStringList, inOrder);
    QFETCH(QString, absent);
    ReportFixture::installShipped(QStringLiteral("BorrowedFilms.rpt"));
    ReportFixture::installShipped(QStringLiteral("ReturnedFilms.rpt"));
    const ReportFixture::PrintRecorder printer;
    // Called again while the first call is still running: viewing the report from the window opens
    // the viewer, which is printed at once. Any dialog that is not the viewer is cast to the
    // report window unchecked, so no other type may open in this test.
    Ui::setModalResponder([&](QDialog *d) {
        if (auto *viewer = qobject_cast<frmReport *>(d)) {
            viewer->cmdPrint_Click();
            return 0;
        }
        auto *w = static_cast<FilmLoanReportWindow *>(d);
        w->option(option)->setChecked(true);
        w->cmdView_Click();
        return 0;
    });
    Windows::showModal(window);
    QVERIFY2(m_db->messageTexts().isEmpty(), qPrintable(m_db->messageTexts().join(QLatin1Char('|'))));
    QCOMPARE(printer.printed().size(), 1);
    const QString text = printer.printed().first().texts.join(QLatin1Char('\n'));
    qsizetype at = 0;
    for (const QString &expected : inOrder) {
        // Each search starts where the last text was found, so a text that occurs only earlier in
        // the report does not count.
        const qsizetype found = text.indexOf(expected, at);
        QVERIFY2(found >= 0, qPrintable(expected + QStringLiteral(" in ") + text));
        at = found;
    }
    QVERIFY(!text.contains(absent));
}

// A customised template wins, also when the standard one is missing; with neither the window
// names the standard path.
void TestFilmLoans::customisedReportIsFound()
{
    // Takes the standard template away first, so that a printed report can only have come from the
    // customised one.
    QFile::remove(QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("BorrowedFilms.rpt")));
    // The template prints an x followed by S and T. With option 3 both are D, so the xDD expected
    // below shows that the window's parameters reach a customised template.
    ReportFixture::writeTemplate(QStringLiteral("customised/BorrowedFilms.rpt"),
        ReportFixture::simpleTemplate(QStringLiteral("Site loans"),
            QStringLiteral("<parameter name=\"R\"/><parameter name=\"S\"/><parameter name=\"T\"/>"),
            QStringLiteral("SELECT 'x' || :S || :T AS Letters"), QStringLiteral("{Letters}")));
    const ReportFixture::PrintRecorder printer;
    Ui::setModalResponder([&](QDialog *d) {
        if (auto *viewer = qobject_cast<frmReport *>(d)) {
            viewer->cmdPrint_Click();
            return 0;
        }
        auto *w = static_cast<FilmLoanReportWindow *>(d);
        w->option(3)->setChecked(true);
        w->cmdView_Click();
        // With the customised template gone as well, the second view must give the message instead
        // of a report. That is why one printed report and one message are expected.
        QFile::remove(QDir(ReportFiles::customisedFolder()).filePath(QStringLiteral("BorrowedFilms.rpt")));
        w->cmdView_Click();
        return 0;
    });
    Windows::showModal(QStringLiteral("frmBorrowReport"));
    QCOMPARE(printer.printed().size(), 1);
    QCOMPARE(printer.printed().first().title, QStringLiteral("Site loans"));
    QVERIFY(printer.printed().first().texts.first().contains(QStringLiteral("xDD")));
    QCOMPARE(m_db->messageTexts().size(), 1);
    // Only the start and the end of the message are compared, because the folder between them
    // depends on where the test runs.
    QVERIFY(m_db->messageTexts().first().startsWith(QStringLiteral("The file ")));
    QVERIFY(m_db->messageTexts().first().endsWith(
        QStringLiteral("BorrowedFilms.rpt does not exists. Please inform Technical Support.")));
}

// Supplies main with the application object the windows need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFilmLoans)
#include "tst_filmloans.moc"
