/*
 * Tests the user log viewer from the search list to the text of the printed report. Each test
 * makes its own TestDb and passes it to prepare(), which signs in ADMIN01, fixes the clock, enters
 * four known log-ins and diverts printing into PDF files. The paths of those files and the titles
 * of the report windows collect in two members, and pdfPages() turns a PDF back into text that the
 * tests can search. The clock, the print sink and the modal responder are shared by the whole
 * program, so cleanup() resets them after each test.
 */
#include "WindowFixture.h"

#include "../reports/ReportFixture.h"

#include "Clock.h"
#include "ReportPrinter.h"
#include "ReportState.h"
#include "RowsModel.h"
#include "frmReport.h"
#include "frmUserLogs.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>
#include <poppler-qt6.h>

using namespace WindowFixture;

namespace {

QLineEdit *box(frmUserLogs &w, const char *name)
{
    return child<QLineEdit>(w, QLatin1String(name));
}
QRadioButton *option(frmUserLogs &w, const char *name)
{
    return child<QRadioButton>(w, QLatin1String(name));
}
QTableView *grid(frmUserLogs &w)
{
    return child<QTableView>(w, QStringLiteral("gridLog"));
}

int rowCount(frmUserLogs &w)
{
    return grid(w)->model()->rowCount();
}

// Hidden columns are skipped, so this is what the user sees. The tests address cells by model
// column with the hidden ones counted: User ID is column 1 and Login Date column 3.
QStringList headings(QTableView *g)
{
    QStringList texts;
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        if (!g->isColumnHidden(c))
            texts.append(g->model()->headerData(c, Qt::Horizontal).toString());
    }
    return texts;
}

// The times are given in the form the database stores, such as 2026-12-01 17:00:00. The window and
// the report must turn them into 12/01/2026 05:00 PM.
void addLogIn(
    TestDb &db, const QString &employee, const QString &in, const QString &out, const QString &trail)
{
    db.connection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiology_UserLogin (EmployeeID, LogInDate, "
                       "LogOutDate, Remarks) VALUES (?, ?, ?, ?)"),
        { employee, in, out, trail });
}

// Reads through the view's own model, so the texts come in the order the rows have after a search
// or a sort.
QStringList column(QTableView *g, int col)
{
    QStringList texts;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        texts.append(g->model()->index(r, col).data().toString());
    return texts;
}

// The text of every page of a PDF file.
QStringList pdfPages(const QString &path)
{
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(path);
    QStringList pages;
    // A file that cannot be loaded gives a null document and so an empty list. simplified() turns
    // line breaks and runs of blanks into single spaces, so a phrase can be found even where the
    // layout broke it.
    for (int i = 0; read && i < read->numPages(); ++i)
        pages.append(read->page(i)->text(QRectF()).simplified());
    return pages;
}

} // namespace

class TestUserLogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void searchAndDetails();
    void typingSearchesAndTheHeadingSorts();
    void unifiedSectionsOfferTheDepartments();
    void departmentChoice_data();
    void departmentChoice();
    void printAllRendersThePdf();
    void printUserWithDates();
    void printSelectedRow();
    void datesThatDoNotExist_data();
    void datesThatDoNotExist();

private:
    void prepare(TestDb &db);
    // One path for each printed document, in printing order. The length of the list also numbers
    // the next file, so two prints in one test do not overwrite each other.
    QStringList m_printedPdfs;
    // Titles of the report windows that were opened. An empty list shows that printing stopped
    // before a report came up.
    QStringList m_viewerTitles;
};

void TestUserLogs::init()
{
    m_printedPdfs.clear();
    m_viewerTitles.clear();
}

void TestUserLogs::cleanup()
{
    Clock::setFixed({});
    // The sink holds a reference to the TestDb of the test that has just ended, which is already
    // destroyed, so it must be gone before anything prints again.
    ReportPrinter::setSink({});
    Ui::setModalResponder({});
    resetReportState();
}

void TestUserLogs::prepare(TestDb &db)
{
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    // The window fills both date boxes with today's date, so the tests need a fixed day to know
    // which log-ins are in range.
    Clock::setFixed(QDateTime(QDate(2026, 12, 3), QTime(10, 0)));
    // Clears whatever log-ins exist, so the four entered below are the only ones: two of TECH01
    // and one each of CLERK01 and RAD01.
    db.connection().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadiology_UserLogin"));
    addLogIn(db, QStringLiteral("TECH01"), QStringLiteral("2026-12-01 08:00:00"),
        QStringLiteral("2026-12-01 17:00:00"), QStringLiteral("LogIn:Open User Rights Form; "));
    // This log-in has no log-out time, as for a user who is still at work. It falls on the fixed
    // day, together with the one of CLERK01.
    addLogIn(db, QStringLiteral("TECH01"), QStringLiteral("2026-12-03 08:00:00"), QString(),
        QStringLiteral("LogIn:Open User Logs;"));
    addLogIn(db, QStringLiteral("CLERK01"), QStringLiteral("2026-12-03 07:30:00"),
        QStringLiteral("2026-12-03 12:00:00"), QStringLiteral("LogIn:Chargeslipnumber A-1; "));
    addLogIn(db, QStringLiteral("RAD01"), QStringLiteral("2026-11-20 09:00:00"),
        QStringLiteral("2026-11-20 10:00:00"), QStringLiteral("LogIn:"));
    G().gCompanyName = QStringLiteral("General Hospital");
    G().gCompanyAddress = QStringLiteral("1 Main Street");
    ReportFixture::installShipped(QStringLiteral("listuserlogs.rpt"));
    // Receives the finished document in place of a printer. The files go into the folder of the
    // test database.
    ReportPrinter::setSink([this, &db](const ReportDocument &doc, int) {
        const QString path
            = QDir(db.folder()).filePath(QStringLiteral("printed%1.pdf").arg(m_printedPdfs.size()));
        doc.exportPdf(path);
        m_printedPdfs.append(path);
    });
    // Notes the title when the dialog is the report viewer and answers any dialog with Rejected,
    // so no test waits for a user.
    Ui::setModalResponder([this](QDialog *dialog) {
        if (auto *viewer = qobject_cast<frmReport *>(dialog))
            m_viewerTitles.append(viewer->windowTitle());
        return int(QDialog::Rejected);
    });
}

void TestUserLogs::searchAndDetails()
{
    TestDb db;
    prepare(db);
    frmUserLogs w;
    w.Form_Load();
    QCOMPARE(w.windowTitle(), QStringLiteral("User Logs Viewer"));
    QCOMPARE(box(w, "txtStartDate")->text(), QStringLiteral("12/03/2026"));
    QCOMPARE(box(w, "txtEndDate")->text(), QStringLiteral("12/03/2026"));
    // By default the list is limited to the current department, which can leave CLERK01 out, as
    // departmentChoice() shows.
    option(w, "optAllDept")->setChecked(true);

    w.cmdSearch_Click();
    // Both boxes hold 3 December, so two of the four log-ins are in range. The newest comes first:
    // 08:00 before 07:30.
    QCOMPARE(column(grid(w), 1), (QStringList { "TECH01", "CLERK01" }));

    box(w, "txtStartDate")->setText(QStringLiteral("11/01/2026"));
    // From 1 November the range takes in all four log-ins and the text cuts them to two.
    // Lower-case "tech" still finds TECH01.
    box(w, "txtSearch")->setText(QStringLiteral("tech"));
    w.cmdSearch_Click();
    QCOMPARE(column(grid(w), 1), (QStringList { "TECH01", "TECH01" }));
    QCOMPARE(column(grid(w), 3), (QStringList { "12/03/2026 08:00 AM", "12/01/2026 08:00 AM" }));

    // With the newest first, row 1 is the log-in of 1 December, and the boxes must show that one
    // and not the user's later one.
    w.gridLog_Click(1);
    QCOMPARE(box(w, "txtUserID")->text(), QStringLiteral("TECH01"));
    QCOMPARE(box(w, "txtName")->text(), QStringLiteral("Dela Cruz, Tomas B."));
    QCOMPARE(box(w, "txtLogin")->text(), QStringLiteral("12/01/2026 08:00 AM"));
    QCOMPARE(box(w, "txtLogout")->text(), QStringLiteral("12/01/2026 05:00 PM"));
    QCOMPARE(box(w, "txtActivities")->text(), QStringLiteral("LogIn:Open User Rights Form; "));

    // A row the database no longer has shows nothing.
    db.connection().execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = 'TECH01'"));
    w.gridLog_Click(0);
    QVERIFY(box(w, "txtUserID")->text().isEmpty());

    box(w, "txtSearch")->setText(QStringLiteral("NOBODY"));
    w.cmdSearch_Click();
    QCOMPARE(rowCount(w), 0);
    // An empty list keeps its headings.
    QCOMPARE(headings(grid(w)),
        (QStringList { "User ID", "User Name", "Login Date", "Logout Date", "Activities" }));
    QVERIFY(db.messages().isEmpty());
}

void TestUserLogs::typingSearchesAndTheHeadingSorts()
{
    TestDb db;
    prepare(db);
    frmUserLogs w;
    w.Form_Load();
    w.show();
    // setFocus() gives the box the keyboard focus only once its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    box(w, "txtStartDate")->setText(QStringLiteral("11/01/2026"));
    option(w, "optAllDept")->setChecked(true);
    QLineEdit *search = box(w, "txtSearch");
    search->setFocus();
    // The entry is tidied as it is typed: letters are raised, the blank and the star are dropped,
    // and so is a comma at the start or right after another. Of ", c*l,," that leaves "CL,".
    QTest::keyClicks(search, QStringLiteral(", c*l,,"));
    QCOMPARE(search->text(), QStringLiteral("CL,"));
    // The key leaves "CL" and starts the search by itself; nothing here calls cmdSearch_Click().
    QTest::keyClick(search, Qt::Key_Backspace);
    QCOMPARE(column(grid(w), 1), QStringList { QStringLiteral("CLERK01") });
    QCOMPARE(grid(w)->currentIndex().row(), 0);

    // Emptying the box is not a key press. The T that follows is what starts the new search.
    search->clear();
    QTest::keyClick(search, Qt::Key_T);
    QCOMPARE(column(grid(w), 1), (QStringList { "TECH01", "TECH01" }));
    // Sorted by log-in date through the heading, the details still follow the row shown.
    grid(w)->horizontalHeader()->sectionClicked(3);
    // The list came with the newest first, so the click turns it round and row 0 is now the log-in
    // of 1 December.
    QCOMPARE(column(grid(w), 3), (QStringList { "12/01/2026 08:00 AM", "12/03/2026 08:00 AM" }));
    w.gridLog_Click(0);
    QCOMPARE(box(w, "txtLogin")->text(), QStringLiteral("12/01/2026 08:00 AM"));
    QCOMPARE(box(w, "txtActivities")->text(), QStringLiteral("LogIn:Open User Rights Form; "));
}

void TestUserLogs::unifiedSectionsOfferTheDepartments()
{
    TestDb db;
    prepare(db);
    G().gUnifiedSections = true;
    // Done before the window loads, so that CT is the department it finds as current and checks.
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("CT")));
    frmUserLogs w;
    w.Form_Load();
    QStringList offered;
    QString chosen;
    // There are ten numbered buttons, and those without a department are hidden. Seven remain, and
    // their texts are collected in button order.
    for (int i = 1; i <= 10; ++i) {
        QRadioButton *o = option(w, QStringLiteral("optDepartment%1").arg(i).toLatin1().constData());
        if (!o->isHidden())
            offered.append(o->text());
        if (o->isChecked())
            chosen = o->text();
    }
    QCOMPARE(offered.size(), 7);
    QCOMPARE(chosen, QStringLiteral("CT"));
    // The list counts from 0 and the buttons from 1, so index 2 would mean optDepartment3. This
    // holds as long as no hidden button stands before the one wanted.
    const int us = int(offered.indexOf(QStringLiteral("US"))) + 1;
    // Uses click() and not setChecked(), because setChecked() does not emit clicked(). Choosing a
    // department here switches the current one for the program, not just for this list.
    option(w, QStringLiteral("optDepartment%1").arg(us).toLatin1().constData())->click();
    QCOMPARE(G().gRevenueID, QStringLiteral("US"));
}

// The dates stay at 3 December in these rows, so the choices differ only in which of TECH01 and
// CLERK01 they let through.
void TestUserLogs::departmentChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("revenueId");
    QTest::addColumn<QStringList>("users");
    QTest::newRow("all") << "optAllDept"
                         << "CT" << QStringList { "TECH01", "CLERK01" };
    // An empty choice leaves the window's own default in force, which lists the users of the
    // current department.
    QTest::newRow("current department") << ""
                                        << "CT" << QStringList { "TECH01" };
    QTest::newRow("communication") << "optCommu"
                                   << "XR" << QStringList {};
}

void TestUserLogs::departmentChoice()
{
    QFETCH(QString, choice);
    QFETCH(QString, revenueId);
    QFETCH(QStringList, users);
    TestDb db;
    prepare(db);
    G().gRevenueID = revenueId;
    frmUserLogs w;
    w.Form_Load();
    if (!choice.isEmpty())
        option(w, choice.toLatin1().constData())->setChecked(true);
    w.cmdSearch_Click();
    QCOMPARE(column(grid(w), 1), users);
}

void TestUserLogs::printAllRendersThePdf()
{
    TestDb db;
    prepare(db);
    frmUserLogs w;
    w.Form_Load();
    box(w, "txtSearch")->setText(QStringLiteral("TECH01"));
    // This only opens the print options. cmdPrint1_Click() does the printing and puts them away
    // again.
    w.cmdPrint_Click();
    QVERIFY(!child<QGroupBox>(w, QStringLiteral("frPrint"))->isHidden());
    option(w, "optAll")->setChecked(true);
    w.cmdPrint1_Click();

    QVERIFY2(db.messages().isEmpty(), qPrintable(db.messageTexts().join(QLatin1Char('|'))));
    QVERIFY(child<QGroupBox>(w, QStringLiteral("frPrint"))->isHidden());
    QCOMPARE(m_viewerTitles, QStringList { QStringLiteral("User Logs") });
    // Checked before first() is called, which needs a list with something in it; a failed QCOMPARE
    // leaves the test here.
    QCOMPARE(m_printedPdfs.size(), 1);
    const QStringList pages = pdfPages(m_printedPdfs.first());
    QCOMPARE(pages.size(), 1);
    const QString page = pages.first();
    // Every user's logs, whatever the search box holds, with the institution's heading.
    QVERIFY2(page.contains(QLatin1String("General Hospital")), qPrintable(page));
    QVERIFY(page.contains(QLatin1String("1 Main Street")));
    QVERIFY(page.contains(QLatin1String("User Logs")));
    QVERIFY(page.contains(QLatin1String("CLERK01")) && page.contains(QLatin1String("RAD01")));
    QVERIFY(page.contains(QLatin1String("Chargeslipnumber A-1;")));
    // The totals follow from the rows of prepare(): two for TECH01, and four when the one of
    // CLERK01 and the one of RAD01 are added.
    QVERIFY(page.contains(QLatin1String("2 log-in(s) of TECH01")));
    QVERIFY(page.contains(QLatin1String("Log-ins in all: 4")));
    // The times as the program shows dates, not as the database stores them.
    QVERIFY(page.contains(QLatin1String("12/01/2026 08:00 AM"))
        && page.contains(QLatin1String("12/01/2026 05:00 PM")));
    QVERIFY(!page.contains(QLatin1String("2026-12-01")));
    QVERIFY(page.contains(QLatin1String("Page 1 of 1")));
    // The report of all users takes no notice of the date boxes. They hold 3 December, yet RAD01's
    // log-in of November is printed, so no range may appear in the heading.
    QVERIFY(!page.contains(QLatin1String("From ")));
}

void TestUserLogs::printUserWithDates()
{
    TestDb db;
    prepare(db);
    frmUserLogs w;
    w.Form_Load();
    option(w, "optUser")->setChecked(true);
    // The search box doubles as the user ID for this report. While it is blank, printing stops
    // with a message.
    w.cmdPrint1_Click();
    QCOMPARE(db.messageTexts(),
        QStringList { QStringLiteral("Cannot Print Your Request because the User ID is blank.") });
    QCOMPARE(db.messages().first().title, QStringLiteral("Message"));
    QVERIFY(m_printedPdfs.isEmpty());

    // The range of 1 to 2 December takes in the first of TECH01's two log-ins and leaves out the
    // one of 3 December, which is the one with "Open User Logs;".
    box(w, "txtSearch")->setText(QStringLiteral("TECH01"));
    box(w, "txtStartDate")->setText(QStringLiteral("12/01/2026"));
    box(w, "txtEndDate")->setText(QStringLiteral("12/02/2026"));
    w.cmdPrint1_Click();
    QCOMPARE(m_printedPdfs.size(), 1);
    // value(0) gives an empty text when the PDF has no readable page, so the check below fails
    // with a message instead of reading past the end.
    const QString page = pdfPages(m_printedPdfs.first()).value(0);
    QVERIFY2(page.contains(QLatin1String("From 12/01/2026 to 12/02/2026")), qPrintable(page));
    QVERIFY(page.contains(QLatin1String("Open User Rights Form;")));
    QVERIFY(!page.contains(QLatin1String("Open User Logs;")));
    QVERIFY(!page.contains(QLatin1String("CLERK01")));
    QVERIFY(page.contains(QLatin1String("Log-ins in all: 1")));
}

// The selected row's employee over the dates shown, whatever the search box holds.
void TestUserLogs::printSelectedRow()
{
    TestDb db;
    prepare(db);
    frmUserLogs w;
    w.Form_Load();
    option(w, "optAllDept")->setChecked(true);
    option(w, "optSelect")->setChecked(true);
    w.cmdPrint_Click();
    // No search has been made yet, so there is no row to print and the user is asked to select
    // one.
    w.cmdPrint1_Click();
    QCOMPARE(db.messageTexts(), QStringList { QStringLiteral("Please select the user log to print.") });
    QCOMPARE(db.messages().first().title, QStringLiteral("Message"));
    QVERIFY(m_printedPdfs.isEmpty());

    box(w, "txtStartDate")->setText(QStringLiteral("12/01/2026"));
    w.cmdSearch_Click();
    // Three log-ins lie between 1 and 3 December, newest first, which puts CLERK01 in row 1.
    QCOMPARE(column(grid(w), 1), (QStringList { "TECH01", "CLERK01", "TECH01" }));
    RowsView::setCurrentRow(grid(w), 1, 1);
    // Set after the search, so the list keeps its rows while the box now points to another user
    // than the selected row. The page must follow the row.
    box(w, "txtSearch")->setText(QStringLiteral("TECH"));
    w.cmdPrint_Click();
    w.cmdPrint1_Click();
    // Still just the one message from the first attempt.
    QCOMPARE(db.messages().size(), 1);
    QVERIFY(child<QGroupBox>(w, QStringLiteral("frPrint"))->isHidden());
    QCOMPARE(m_viewerTitles, QStringList { QStringLiteral("User Logs") });
    QCOMPARE(m_printedPdfs.size(), 1);
    const QString page = pdfPages(m_printedPdfs.first()).value(0);
    QVERIFY2(page.contains(QLatin1String("From 12/01/2026 to 12/03/2026")), qPrintable(page));
    QVERIFY(page.contains(QLatin1String("Chargeslipnumber A-1;")));
    QVERIFY(!page.contains(QLatin1String("TECH01")));
    QVERIFY(page.contains(QLatin1String("Log-ins in all: 1")));
}

void TestUserLogs::datesThatDoNotExist_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    // The bad date is in the start box here and in the end box in the next row, so both boxes are
    // shown to be checked.
    QTest::newRow("no 30th of February")
        << "02/30/2019"
        << "12/03/2026"
        << "02/30/2019 is not a valid date. Please enter a date as mm/dd/yyyy.";
    QTest::newRow("no 13th month") << "11/01/2026"
                                   << "13/01/2026"
                                   << "13/01/2026 is not a valid date. Please enter a date as mm/dd/yyyy.";
    // With nothing typed there is no date to quote, so the message is only the request for one.
    QTest::newRow("empty") << ""
                           << "12/03/2026"
                           << "Please enter a date as mm/dd/yyyy.";
    // The message quotes the half-typed date with one more slash than was set: "12/0" comes back
    // as "12/0/".
    QTest::newRow("half typed") << "12/0"
                                << "12/03/2026"
                                << "12/0/ is not a valid date. Please enter a date as mm/dd/yyyy.";
}

// A date that does not exist lists nothing and says why; so does printing with it.
void TestUserLogs::datesThatDoNotExist()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    TestDb db;
    prepare(db);
    frmUserLogs w;
    w.Form_Load();
    option(w, "optAllDept")->setChecked(true);
    // A good search first, so that the list has rows to lose. The bad date must then empty it and
    // not leave old results standing beside the message.
    w.cmdSearch_Click();
    QVERIFY(rowCount(w) > 0);
    box(w, "txtStartDate")->setText(start);
    box(w, "txtEndDate")->setText(end);
    w.cmdSearch_Click();
    QCOMPARE(rowCount(w), 0);
    QCOMPARE(db.messageTexts(), QStringList { message });

    // The user ID is filled in so that the date, and not a blank ID, is what stops the printing.
    box(w, "txtSearch")->setText(QStringLiteral("TECH01"));
    w.cmdPrint_Click();
    option(w, "optUser")->setChecked(true);
    w.cmdPrint1_Click();
    // The same text a second time, now from the print button, and no report window was opened.
    QCOMPARE(db.messageTexts(), (QStringList { message, message }));
    QVERIFY(m_viewerTitles.isEmpty());
}

QTEST_MAIN(TestUserLogs)
#include "tst_userlogs.moc"
