/*
 * Tests the windows from which a user picks a report and its period: the date range, daily and
 * census windows, the radiologic menu and the report browser. A test usually writes a template
 * that prints its parameters, sets the report code, fills in the dates, presses OK and searches
 * the text of the report shown. init() installs a responder for modal windows that copies reports
 * into m_shown, answers the doctor search and notes other windows by name in m_modals. The choices
 * travel through shared state such as dateRangeState(), gDailyReportKind() and ReportRights(),
 * which must be set before a window that reads it while loading.
 */
#include "ReportFixture.h"
#include "TestDb.h"
#include "WindowFixture.h"

#include "ActivityLog.h"
#include "Clock.h"
#include "Components.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "HospitalDb.h"
#include "LookupsWindows.h"
#include "ProcRegistry.h"
#include "ReportDispatch.h"
#include "ReportRights.h"
#include "ReportSelection.h"
#include "ReportState.h"
#include "ReportViewer.h"
#include "ReportsWindows.h"
#include "ServerDate.h"
#include "UserRights.h"
#include "frmCensus.h"
#include "frmDaily.h"
#include "frmDateRange.h"
#include "frmMammoRep.h"
#include "frmReport.h"
#include "frmReportBrowser.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <poppler-qt6.h>

using namespace ReportFixture;
using WindowFixture::child;

namespace {

// A template that prints its parameters by position, one line each, with a count read from the
// database it is pointed at.
QString listing(const QStringList &fields, const QString &types = {})
{
    QString parameters;
    QString detail;
    // Field number i is printed at height 5 * i. Six fields thus stand at 0 to 25, the count of
    // sections follows at 30, and the header is 40 high. When types are given there should be one
    // per field, as a missing one becomes an empty type.
    for (int i = 0; i < fields.size(); ++i) {
        const QString type
            = types.isEmpty() ? QStringLiteral("text") : types.split(QLatin1Char(',')).value(i);
        // The names go into an XML attribute and are escaped for it.
        parameters
            += QStringLiteral("<parameter name=\"%1\" type=\"%2\"/>").arg(fields.at(i).toHtmlEscaped(), type);
        detail += QStringLiteral("<text y=\"%1\" height=\"5\">%2={?%2}</text>").arg(i * 5).arg(fields.at(i));
    }
    return QStringLiteral(
        "<report title=\"Listing\"><parameters>%1</parameters>"
        "<data keep=\"RADIOLOGY.tbRadiologyRevenues\">"
        "SELECT COUNT(*) AS Sections FROM RADIOLOGY.tbRadiologyRevenues</data>"
        "<reportheader height=\"%2\">%3<text y=\"%4\" height=\"5\">Sections {Sections}</text>"
        "</reportheader></report>")
        .arg(parameters)
        .arg(fields.size() * 5 + 10)
        .arg(detail)
        .arg(fields.size() * 5);
}

// numbered(3) gives P0, P1 and P2. As values go by position, a text such as "P6=" in a report
// marks the seventh value the program passed.
QStringList numbered(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("P%1").arg(i);
    return names;
}

// The controls the window shows cut (narrower or lower than their text) or beyond its edges.
QStringList cutOrOutside(QWidget *window)
{
    QStringList found;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Hidden controls are passed over, and so are the inner parts Qt itself makes, whose names
        // begin with qt_. isVisibleTo() goes by the controls' own state, so it gives an answer for
        // a panel within a window as well.
        if (!w->isVisibleTo(window) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString name
            = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (!window->rect().contains(QRect(w->mapTo(window, QPoint()), w->size())))
            found << name + QStringLiteral(" lies outside the window");
        // The width the control needs for its text; it stays 0 for other kinds of controls, which
        // are then checked for their position only. A label that needs 120 in a width of 100 is
        // reported as cut, and so is one lower than a line of its font. For buttons the & that
        // marks the shortcut is taken out, as it is not drawn.
        int needed = 0;
        if (qobject_cast<QLabel *>(w) || qobject_cast<QRadioButton *>(w))
            needed = w->minimumSizeHint().width();
        else if (auto *button = qobject_cast<QPushButton *>(w))
            needed = w->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
        else if (auto *box = qobject_cast<QLineEdit *>(w))
            needed = w->fontMetrics().horizontalAdvance(box->text()) + 8;
        if (needed > w->width() || (needed > 0 && w->height() < w->fontMetrics().height()))
            found << name + QStringLiteral(" is cut");
    }
    return found;
}

// What a report window showed, copied while it was up, so that a test can search the text or
// export the pages after the window has gone.
struct Shown
{
    QString caption;
    QString text;
    ReportDocument document;
};

} // namespace

// The date range window is kept in m_window for the length of one test, so several presses of OK
// work on the same window. Tests that need other windows make them themselves or open them by name
// through Windows.
class TestReportSelection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void thePeriodIsTheWorkstationsMonth_data();
    void thePeriodIsTheWorkstationsMonth();
    void datesAreChecked_data();
    void datesAreChecked();
    void cancelFromAWrongDateStays();
    void incomeTotalsWhatWasCharged();
    void patientListsKeepTheDateOffTheReference_data();
    void patientListsKeepTheDateOffTheReference();
    void aMissingTemplateIsSaid();
    void aCustomisedTemplateIsAccepted();
    void theDoctorIsPicked_data();
    void theDoctorIsPicked();
    void theRadiologistListMayBeClosed();
    void professionalFeesNeedARadiologistAndAnAnswer_data();
    void professionalFeesNeedARadiologistAndAnAnswer();
    void theWorkingTableIsPreparedFirst();
    void namedReportsCloseTheWindowAndStayOpen();
    void staffRolesPrintOneAfterAnother();
    void propertiesOutliveTheWindow();
    void eachFamilyPrintsToPdf_data();
    void eachFamilyPrintsToPdf();

    void dailyReportsRunTheirPreparation_data();
    void dailyReportsRunTheirPreparation();
    void theFeeQuestionComesBeforeTheTemplateCheck();
    void theDailySummaryAsksForTheAccounts();

    void theCensusIsForTheServersDate_data();
    void theCensusIsForTheServersDate();
    void everyPartShowsWholeAtEachFont_data();
    void everyPartShowsWholeAtEachFont();

    void theBrowserFollowsTheRights_data();
    void theBrowserFollowsTheRights();
    void aReloadedBrowserKeepsTheRights();
    void browserButtonsOpenTheirReports();
    void hoverTextsAndSubPanels();
    void theOldModuleIsForOneSite();
    void theRadiologicMenuHandsItsCodes_data();
    void theRadiologicMenuHandsItsCodes();
    void theBrowserPrintsTheDepartmentItShows_data();
    void theBrowserPrintsTheDepartmentItShows();

private:
    frmDateRange &dateRange();
    // Calls the handler directly instead of clicking, so the window need not be shown. The first
    // use creates the window.
    void ok() { dateRange().cmdOK_Click(); }
    QStringList messages() const { return m_db->messageTexts(); }
    void recordProcedure(const QString &name, int arguments);

    std::unique_ptr<TestDb> m_db;
    // Declared after the database, so that it is also destroyed before it. Use dateRange() to
    // reach it, as it is null until then.
    std::unique_ptr<frmDateRange> m_window;
    QList<Shown> m_shown;
    QStringList m_modals; // the names of windows shown modally, with their report code or kind
    QStringList m_modalSections; // the program's current department while each was shown
    // Tells the responder whether to press Select in the search window or to close the list
    // without a choice.
    bool m_pickDoctor = true;
    // One entry for each recorded procedure call: the procedure's name followed by its arguments.
    QList<QStringList> m_calls;
};

void TestReportSelection::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(WindowFixture::logIn(*m_db, QStringLiteral("RAD01")));
    resetReportState();
    resetReportSelection();
    // No rights to begin with; the browser tests grant the ones they need.
    ReportRights() = ReportRightFlags {};
    // Windows are opened by their names, so they have to be registered before a button or
    // Windows::show() can find them.
    registerLookupsWindows();
    registerReportsWindows();
    Globals &g = G();
    g.gCompanyName = QStringLiteral("General Hospital");
    g.gCompanyAddress = QStringLiteral("1 Main Street");
    // Some tests set the site code to see what one site gets, so it is cleared before the next
    // test.
    g.gSiteCode.clear();
    // The search works on a connection, and each test has a new database. It is therefore made
    // anew and joined to the present one.
    g.gCodeSearch = std::make_unique<CodeSearch>();
    g.gCodeSearch->setConnection(&m_db->connection());
    m_shown.clear();
    m_modals.clear();
    m_modalSections.clear();
    m_calls.clear();
    m_pickDoctor = true;
    // Sorts the modal windows a test brings up. Report windows are copied to m_shown with the
    // texts of their pages strung together. The search window is answered by m_pickDoctor, and its
    // own result is passed on after the click. Any other window is noted, closed and answered with
    // Rejected, so a test can press one button after another without being held up.
    Ui::setModalResponder([this](QDialog *dialog) {
        if (auto *viewer = qobject_cast<frmReport *>(dialog)) {
            const ReportDocument &doc = viewer->crvReport()->document();
            QString text;
            for (int i = 0; i < doc.pageCount(); ++i)
                text += doc.pageText(i);
            m_shown.append({ viewer->windowTitle(), text, doc });
            return int(QDialog::Rejected);
        }
        if (dialog->objectName() == QLatin1String("frmSearch")) {
            if (!m_pickDoctor)
                return int(QDialog::Rejected);
            dialog->findChild<QPushButton *>(QStringLiteral("cmdSelect"))->click();
            return dialog->result();
        }
        // The name gets the report code or kind that is set while the window is up, for example
        // "frmDaily IN". This shows what a button handed over, and not merely which window it
        // opened.
        QString name = dialog->objectName();
        if (name == QLatin1String("frmDateRange"))
            name += QLatin1Char(' ') + dateRangeState().ReportCode;
        if (name == QLatin1String("frmDaily"))
            name += QLatin1Char(' ') + gDailyReportKind();
        m_modals << name;
        // Read while the window is up, since the browser may switch the department just for the
        // length of the call.
        m_modalSections << G().gRevenueID;
        dialog->reject();
        return int(QDialog::Rejected);
    });
    m_window.reset();
}

// Report windows shown without blocking and the browser outlive the test that opened them. They
// are deleted here, before the shared state is reset and the database they were filled from goes
// away.
void TestReportSelection::cleanup()
{
    m_window.reset();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmReport *>(w) || qobject_cast<frmReportBrowser *>(w))
            delete w;
    }
    resetReportSelection();
    resetReportState();
    m_db.reset();
}

// Creates the window at first use. Form_Load() is called by hand because the window is not opened
// through Windows here. What the loading reads, such as the fixed clock or the code that uncovers
// the radiologist row, must be set before the first call.
frmDateRange &TestReportSelection::dateRange()
{
    if (!m_window) {
        m_window = std::make_unique<frmDateRange>();
        m_window->Form_Load();
    }
    return *m_window;
}

// Records the calls of a server procedure instead of running it.
void TestReportSelection::recordProcedure(const QString &name, int arguments)
{
    // The lambda keeps its own copy of the name, as it is called long after this method has
    // returned. It answers with no rows. The number of arguments is part of the registration, so a
    // test must give the count the program really passes.
    ProcRegistry::add(
        name, arguments,
        [this, name](const SqlConnection &, const QStringList &args) {
            m_calls << (QStringList { name } + args);
            return Rows();
        },
        ProcRegistry::Access::ReadOnly);
}

// The last day must follow the month and the year: 29 for February 2024, a leap year, and 31 for
// December, where the next month lies in another year.
void TestReportSelection::thePeriodIsTheWorkstationsMonth_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("leap February") << QDate(2024, 2, 15) << "02/01/2024"
                                   << "02/29/2024";
    QTest::newRow("year's end") << QDate(2024, 12, 31) << "12/01/2024"
                                << "12/31/2024";
}

void TestReportSelection::thePeriodIsTheWorkstationsMonth()
{
    QFETCH(QDate, today);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // The clock is set before the window exists, since the first call of dateRange() loads it and
    // fills in the period.
    Clock::setFixed(QDateTime(today, QTime(10, 0)));
    QCOMPARE(child<QLineEdit>(dateRange(), QStringLiteral("mskRange1"))->text(), first);
    QCOMPARE(child<QLineEdit>(dateRange(), QStringLiteral("mskRange2"))->text(), last);
    QVERIFY(child<QRadioButton>(dateRange(), QStringLiteral("optPxType2"))->isChecked());
    // The patient type panel and the radiologist row start hidden; the reports that need them
    // uncover them.
    QVERIFY(child<QFrame>(dateRange(), QStringLiteral("pctPatientType"))->isHidden());
    QVERIFY(child<QFrame>(dateRange(), QStringLiteral("fraRadiologist"))->isHidden());
}

void TestReportSelection::datesAreChecked_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("reports");
    QTest::newRow("no such day") << "02/30/2024"
                                 << "03/31/2024"
                                 << "Invalid date 02/30/2024." << int(Ui::Critical) << 0;
    QTest::newRow("end before start")
        << "03/01/2024"
        << "02/29/2024"
        << "The ending date must be equal or greater than ending date." << int(Ui::Exclamation) << 0;
    // Start and end on the same day are a valid period, so this row expects one report and no
    // message.
    QTest::newRow("one day") << "02/29/2024"
                             << "02/29/2024"
                             << "" << 0 << 1;
}

void TestReportSelection::datesAreChecked()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(int, style);
    QFETCH(int, reports);
    writeTemplate(QStringLiteral("Report_inventory.rpt"), listing(numbered(5)));
    recordProcedure(QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep_Waste"), 3);
    dateRangeState().ReportCode = QStringLiteral("STAT");
    child<QLineEdit>(dateRange(), QStringLiteral("mskRange1"))->setText(start);
    child<QLineEdit>(dateRange(), QStringLiteral("mskRange2"))->setText(end);
    ok();
    QCOMPARE(messages(), message.isEmpty() ? QStringList() : QStringList { message });
    if (!message.isEmpty())
        QCOMPARE(m_db->messages().first().icon(), style);
    // The column "reports" serves twice: as the number of reports shown for STAT and, below, as
    // the number of calls of the preparing procedure. A refused period gives 0 for both, the
    // single day 1 for both. The second round checks the calls only, since no template for it has
    // been written.
    QCOMPARE(m_shown.size(), reports);
    // A refused period prepares nothing on the server.
    dateRangeState().ReportCode = QStringLiteral("XRAY-WASTE");
    m_db->recordMessages();
    ok();
    QCOMPARE(m_calls.size(), reports);
}

// A click on Cancel from a box holding an impossible date shows the date message and keeps the
// window open; Esc leaves all the same.
void TestReportSelection::cancelFromAWrongDateStays()
{
    frmDateRange &w = dateRange();
    w.show();
    // The focus can move only in an active window, and it is the move from the box to the button
    // that brings the date message.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto *start = child<QLineEdit>(w, QStringLiteral("mskRange1"));
    start->setText(QStringLiteral("02/30/2024"));
    start->setFocus();
    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cmdCancel")), Qt::LeftButton);
    QCOMPARE(messages(), QStringList { "Invalid date 02/30/2024." });
    QVERIFY(w.isVisible());
    // The focus is back in the box with the wrong date, ready to be corrected. Esc moves no focus,
    // so the window closes and the count of messages stays at one.
    QCOMPARE(QApplication::focusWidget(), start);
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(messages().size(), 1);
}

// The income report totals what was charged: each line under its own name (an exam, a doctor's
// fee, a pharmacy item). Its "Exams" column counts the exams charged, not one per line, and a
// fee's or a supply's line counts none, however many were charged.
void TestReportSelection::incomeTotalsWhatWasCharged()
{
    const SqlConnection &c = m_db->connection();
    // This test uses the shipped templates instead of a listing, because the layout and the totals
    // themselves are in question. The folder for the shared shapes is made before the template is
    // put there.
    ReportFixture::installShipped(QStringLiteral("IncomeReport_Newer.rpt"));
    QDir().mkpath(QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("shapes")));
    ReportFixture::installShipped(QStringLiteral("shapes/Money.rpt"));
    // Any doctor and any item of the test data will do; their names are read along with the codes
    // and looked for in the report.
    const Rows doctor = c.query(
        QStringLiteral("SELECT DoctorID, LastName FROM BUILD_FILE.tbCoDoctor ORDER BY DoctorID LIMIT 1"));
    const Rows drug = c.query(
        QStringLiteral("SELECT ItemID, ItemName FROM INVENTORY.tbInvMaster ORDER BY ItemID LIMIT 1"));
    QVERIFY(!doctor.isEmpty() && !drug.isEmpty());
    const QString revenue = G().gRevenueID;
    // Requests already in the test data would add to the totals, so those of this department are
    // removed first.
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ?"), { revenue });
    // Each line holds the request kind, item, description, department, quantity and amount. The
    // amounts add up to 1050 + 500 + 80 = 1,630 and are not multiplied by the quantity. The exams
    // come to 3, the quantity of the first line; counting lines would also give 3, but the fee's 1
    // and the item's 2 added in would give 6.
    const QVariantList lines[] = {
        { QStringLiteral("C"), QStringLiteral("XR-CHEST-PA"), QStringLiteral("CHEST PA"), revenue, 3, 1050 },
        { QStringLiteral("R"), doctor.value(0, 0), QVariant(), QStringLiteral("MD"), 1, 500 },
        { QStringLiteral("R"), drug.value(0, 0), QVariant(), QStringLiteral("PH"), 2, 80 },
    };
    for (const QVariantList &line : lines)
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RefNum, TransDate, "
                                 "ItemID, Description, RevenueID, DepartmentID, HospNum, IdNum, Quantity, "
                                 "Amount) VALUES (?, 'C900X', '2024-03-10 10:00:00', ?, ?, ?, ?, '0000202', "
                                 "'O24-0011B', ?, ?)"),
            QVariantList { line.at(0), line.at(1), line.at(2), revenue, line.at(3), line.at(4), line.at(5) });
    // Report codes are matched without regard to case: "income" here and "INCOME" in a later test
    // open the same report.
    dateRangeState().ReportCode = QStringLiteral("income");
    child<QLineEdit>(dateRange(), QStringLiteral("mskRange1"))->setText(QStringLiteral("03/01/2024"));
    child<QLineEdit>(dateRange(), QStringLiteral("mskRange2"))->setText(QStringLiteral("03/31/2024"));
    ok();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(m_shown.size(), 1);
    const QString text = m_shown.first().text.split(QLatin1Char('\n')).join(QLatin1Char(' '));
    // The page's texts joined by blanks: a line without exams leaves its "Exams" cell empty.
    for (const QString &expected : { QStringLiteral("CHEST PA 3 1,050.00"),
             drug.text(0, u"ItemName") + QStringLiteral("  80.00"), doctor.text(0, u"LastName"),
             QStringLiteral("(doctor's fee)  500.00"), QStringLiteral("Grand total 3 1,630.00") })
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
}

// The status is the one the inserted request must have to come up in that report: V for the
// logbook, C for the adjustments.
void TestReportSelection::patientListsKeepTheDateOffTheReference_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("status");
    QTest::newRow("logbook") << "LOGBOOK"
                             << "LogbookReport.rpt"
                             << "V";
    QTest::newRow("adjustments") << "ADJUSTMENT"
                                 << "CancellationReport.rpt"
                                 << "C";
}

// The printed date and time of a line stand apart from its reference number, read back from
// the PDF as two words.
void TestReportSelection::patientListsKeepTheDateOffTheReference()
{
    QFETCH(QString, code);
    QFETCH(QString, file);
    QFETCH(QString, status);
    const SqlConnection &c = m_db->connection();
    QDir().mkpath(QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("shapes")));
    for (const QString &name : { file, QStringLiteral("shapes/Patients.rpt") })
        ReportFixture::installShipped(name);
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RefNum, TransDate, ItemID, "
                       "Description, RevenueID, HospNum, IdNum, LastName, FirstName, Status, Amount) "
                       "VALUES ('C', 'XDEMO-0901', '2024-03-04 10:00:00', 'XR-CHEST-PA', 'CHEST PA', ?, "
                       "'0000202', 'O24-0011B', 'REYES', 'ANA', ?, 350)"),
        { G().gRevenueID, status });
    dateRangeState().ReportCode = code;
    child<QLineEdit>(dateRange(), QStringLiteral("mskRange1"))->setText(QStringLiteral("03/01/2024"));
    child<QLineEdit>(dateRange(), QStringLiteral("mskRange2"))->setText(QStringLiteral("03/31/2024"));
    ok();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(m_shown.size(), 1);
    const QString pdf = QDir(m_db->folder()).filePath(QStringLiteral("list.pdf"));
    // The text is read back from an exported PDF, since the gap between the two cells shows only
    // there. simplified() turns any run of blanks into one, so the width of the gap does not
    // matter, but a time that ran into the reference would no longer match.
    m_shown.first().document.exportPdf(pdf);
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
    QVERIFY(read && read->numPages() > 0);
    const QString text = read->page(0)->text(QRectF()).simplified();
    QVERIFY2(text.contains(QStringLiteral("03/04/2024 10:00 AM XDEMO-0901")), qPrintable(text));
}

// No template is written here. Two wordings are checked: the check before the opening names the
// full path and Technical Support, while the opener names just the file and the IT Department.
void TestReportSelection::aMissingTemplateIsSaid()
{
    dateRangeState().ReportCode = QStringLiteral("stat");
    ok();
    QCOMPARE(messages(),
        QStringList { QStringLiteral("The file ")
            + ReportFiles::templatePath(QStringLiteral("Report_inventory.rpt"))
            + QStringLiteral(" does not exists. Please inform Technical Support.") });
    QCOMPARE(m_db->messages().first().title, ReportDispatch::missingTemplateTitle());
    QCOMPARE(m_db->messages().first().icon(), int(Ui::Critical));

    // One site's variant ends without a word; the gross income is told by its opener.
    m_db->recordMessages();
    G().gSiteCode = QStringLiteral("ZIRBEK");
    dateRangeState().ReportCode = QStringLiteral("STATREPORTPERCLASS");
    ok();
    dateRangeState().ReportCode = QStringLiteral("GROSSINCOME");
    ok();
    QCOMPARE(messages().size(), 2);
    QCOMPARE(messages().last(),
        QStringLiteral("RadioGrossIncomeROFA.rpt not exists. Please contact IT Department."));
    // A code the table does not hold does nothing.
    dateRangeState().ReportCode = QStringLiteral("STATISTICALPAYCHARITY");
    ok();
    QCOMPARE(messages().size(), 2);
    QVERIFY(m_shown.isEmpty());
}

// The program opens a template of Reports/customised wherever it opens templates; the check
// before the opening accepts it too.
void TestReportSelection::aCustomisedTemplateIsAccepted()
{
    writeTemplate(QStringLiteral("customised/IncomeReport_Newer.rpt"), listing(numbered(6)));
    writeTemplate(QStringLiteral("customised/ListExams.rpt"), listing(numbered(5)));
    dateRangeState().ReportCode = QStringLiteral("INCOME");
    ok();
    // The list of exams does not go through the date range window; the browser prints it itself.
    // Neither template has a standard copy, so the reports can come only from the customised
    // folder.
    auto browser = std::make_unique<frmReportBrowser>();
    browser->Form_Load();
    browser->PrintListOfExams();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown.at(0).caption, QStringLiteral("Income  Report"));
    QVERIFY(m_shown.at(0).text.contains(QStringLiteral("P2=") + G().gSectionName.toUpper()));
    QCOMPARE(m_shown.at(1).caption, QStringLiteral("LIST OF ASSESSMENTS"));
    QVERIFY(m_shown.at(1).text.contains(QStringLiteral("P3=0")));
}

void TestReportSelection::theDoctorIsPicked_data()
{
    QTest::addColumn<bool>("pick");
    QTest::newRow("a doctor chosen") << true;
    QTest::newRow("the list closed") << false;
}

// Picking and closing the list are told apart by m_pickDoctor in the responder. This report needs
// a doctor: without one it ends in a message and nothing is shown. With one, the code goes from
// the search through SelectedCode to the seventh value of the report.
void TestReportSelection::theDoctorIsPicked()
{
    QFETCH(bool, pick);
    m_pickDoctor = pick;
    writeTemplate(QStringLiteral("PendingReaderReport.rpt"), listing(numbered(7)));
    dateRangeState().ReportCode = QStringLiteral("PENDINGRESULTS");
    ok();
    if (!pick) {
        QCOMPARE(messages(), QStringList { "Invalid Doctor Code." });
        QCOMPARE(m_db->messages().first().icon(), int(Ui::Information));
        QVERIFY(m_shown.isEmpty());
        return;
    }
    const QString doctor = dateRangeState().SelectedCode;
    QVERIFY(!doctor.isEmpty());
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown.first().text.contains(QStringLiteral("P6=") + doctor));
    QCOMPARE(m_shown.first().caption, QStringLiteral("RESULTS"));
}

void TestReportSelection::theRadiologistListMayBeClosed()
{
    m_pickDoctor = false;
    writeTemplate(QStringLiteral("RadiologistPatientList.rpt"), listing(numbered(6)));
    // A code as an earlier choice would leave it. Closing the list must clear it, or the report
    // would silently be for the earlier radiologist. Unlike the pending results, this report is
    // printed without a code too, and its first value is then empty.
    dateRangeState().SelectedCode = QStringLiteral("LEFT");
    dateRangeState().ReportCode = QStringLiteral("RadiologistPatientList");
    ok();
    QCOMPARE(dateRangeState().SelectedCode, QString());
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown.first().text.contains(QStringLiteral("P0=")));
    QVERIFY(!m_shown.first().text.contains(QStringLiteral("LEFT")));
}

// The rows fix the order of the checks. A radiologist of blanks counts as none and stops before
// the question. The question comes before the look for the template, so a missing template gives
// two messages. The answer ends up in the eighth value, 1 for yes and 0 for no; an empty last
// value means that no report is expected. The word "missing" is replaced by the real message in
// the test, when the folder is known.
void TestReportSelection::professionalFeesNeedARadiologistAndAnAnswer_data()
{
    QTest::addColumn<QString>("radiologist");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("templatePresent");
    QTest::addColumn<QStringList>("expectedMessages");
    QTest::addColumn<QString>("lastValue");
    const QString question = QStringLiteral("Do you want to include patients exam requests?");
    QTest::newRow("no radiologist") << "   " << true << true
                                    << QStringList { "Provide criteria for Radiologist field." } << "";
    QTest::newRow("yes") << "DR1" << true << true << QStringList { question } << "P7=1";
    QTest::newRow("no") << "DR1" << false << true << QStringList { question } << "P7=0";
    QTest::newRow("template missing")
        << "DR1" << false << false << QStringList { question, QStringLiteral("missing") } << "";
}

void TestReportSelection::professionalFeesNeedARadiologistAndAnAnswer()
{
    QFETCH(QString, radiologist);
    QFETCH(bool, yes);
    QFETCH(bool, templatePresent);
    QFETCH(QStringList, expectedMessages);
    QFETCH(QString, lastValue);
    // The sixth and seventh values are declared as dates, so they have to arrive as something the
    // report can read as one.
    if (templatePresent)
        writeTemplate(QStringLiteral("DailyProfessionalFeesRevenuePatient.rpt"),
            listing(numbered(8), QStringLiteral("text,text,text,text,text,date,date,text")));
    m_db->recordMessages([yes](const Ui::MsgBoxCall &) { return yes ? int(Ui::Yes) : int(Ui::No); });
    // Set before the first call of dateRange(), so that the window finds the code while it loads
    // and uncovers the radiologist row. isVisibleTo() is asked because the window itself is not
    // shown in this test.
    dateRangeState().ReportCode = QStringLiteral("PROFFEES");
    QVERIFY(child<QFrame>(dateRange(), QStringLiteral("fraRadiologist"))->isVisibleTo(&dateRange()));
    child<QLineEdit>(dateRange(), QStringLiteral("txtRadioID"))->setText(radiologist);
    ok();
    expectedMessages.replaceInStrings(QStringLiteral("missing"),
        QStringLiteral("The file ")
            + ReportFiles::templatePath(QStringLiteral("DailyProfessionalFeesRevenuePatient.rpt"))
            + QStringLiteral(" does not exists. Please inform Technical Support."));
    QCOMPARE(messages(), expectedMessages);
    QCOMPARE(m_shown.size(), lastValue.isEmpty() ? 0 : 1);
    if (!lastValue.isEmpty()) {
        QVERIFY(m_shown.first().text.contains(lastValue));
        QVERIFY(m_shown.first().text.contains(QStringLiteral("P3=DR1")));
        QCOMPARE(m_shown.first().caption, QStringLiteral("Daily Summary of Professional Fees"));
    }
}

// The server fills a working table from which the report is then printed, so the procedure must
// run first. The first press of OK proves the order: the call is recorded although the template is
// missing. The arguments are the start, the user and the end, in that order.
void TestReportSelection::theWorkingTableIsPreparedFirst()
{
    recordProcedure(QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep_Waste"), 3);
    dateRangeState().ReportCode = QStringLiteral("XRAY-WASTE");
    child<QLineEdit>(dateRange(), QStringLiteral("mskRange1"))->setText(QStringLiteral("10/01/2014"));
    child<QLineEdit>(dateRange(), QStringLiteral("mskRange2"))->setText(QStringLiteral("10/31/2014"));
    ok();
    QCOMPARE(m_calls,
        QList<QStringList>(
            { { "RADIOLOGY..spRadio_InOutDailyRep_Waste", "10/01/2014", "RAD01", "10/31/2014" } }));
    QCOMPARE(messages().size(), 1); // the template is missing, the preparation ran before
    writeTemplate(QStringLiteral("RadioDaily.rpt"), listing(numbered(6)));
    ok();
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown.first().text.contains(QStringLiteral("P1=As of October 01, 2014")));
    QCOMPARE(m_shown.first().caption, QStringLiteral("Daily Report"));

    // The real preparation refuses a period that ends before it begins.
    HospitalDb::registerProcedures();
    QVERIFY_THROWS_EXCEPTION(DbError,
        CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep_Waste"),
            { QStringLiteral("10/31/2014"), QStringLiteral("RAD01"), QStringLiteral("10/01/2014") }));
    QVERIFY_THROWS_EXCEPTION(DbError,
        CurrentConnection().callProc(QStringLiteral("RADIOLOGY..spRadio_DailyIn"),
            { QStringLiteral("1"), QStringLiteral("02/30/2024"), "RAD01" }));
}

void TestReportSelection::namedReportsCloseTheWindowAndStayOpen()
{
    // Values for this report go by field name. "Hospital" and the two @ fields get theirs; "TITLE"
    // must stay empty, as a value reaches a field only when the case matches too.
    writeTemplate(QStringLiteral("RadioAudit_MM.rpt"),
        listing({ "Hospital", "@FirstDay", "@RevenueID", "TITLE", "Unnamed" }));
    dateRangeState().ReportCode = QStringLiteral("AUDIT_MAMMO");
    dateRange().show();
    ok();
    QVERIFY(!dateRange().isVisible());
    QVERIFY(m_shown.isEmpty());
    // The report window is not modal, so the responder never sees it and m_shown stays empty. It
    // is looked for among the program's top-level windows instead.
    frmReport *viewer = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *r = qobject_cast<frmReport *>(w); r && r->isVisible())
            viewer = r;
    }
    QVERIFY(viewer);
    QVERIFY(!viewer->isModal());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Audit Report"));
    const QString text = viewer->crvReport()->document().pageText(0);
    QVERIFY(text.contains(QStringLiteral("Hospital=General Hospital")));
    QVERIFY(text.contains(QStringLiteral("@RevenueID=XR")));
    // Names are matched exactly: a field that differs in case stays unset.
    QVERIFY(text.contains(QStringLiteral("TITLE=")));
    QVERIFY(!text.contains(QStringLiteral("Audit Report")));
    // The global report is let go although the window is still open: the window shows a document
    // of its own.
    QVERIFY(!gCurrentReport);
    // The closing of the date-range window is logged.
    const QString remarks
        = CurrentConnection()
              .scalar(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_Userlogin WHERE "
                                     "EmployeeID = 'RAD01' AND LogOutDate IS NULL"))
              .toString();
    QVERIFY(remarks.contains(QStringLiteral("Exit Verification of Result; ")));
}

// OK does not print this report but uncovers the staff roles, and each click on a role prints one.
// The first click on the typist gives a report with "D". Form_Activate(), which runs when the
// window becomes active again, clears the choice, so the same role can be clicked once more. The
// third click, on another role, gives "C".
void TestReportSelection::staffRolesPrintOneAfterAnother()
{
    writeTemplate(QStringLiteral("StatisticalSummaryPerUser.rpt"), listing(numbered(6)));
    dateRangeState().ReportCode = QStringLiteral("STATISTICALPERUSER");
    ok();
    QVERIFY(child<QFrame>(dateRange(), QStringLiteral("pctPatientType"))->isVisibleTo(&dateRange()));
    QVERIFY(m_shown.isEmpty());
    auto *typist = child<QRadioButton>(dateRange(), QStringLiteral("optPatientType3"));
    typist->click();
    dateRange().Form_Activate();
    QVERIFY(!typist->isChecked());
    typist->click();
    child<QRadioButton>(dateRange(), QStringLiteral("optPatientType1"))->click();
    QCOMPARE(m_shown.size(), 3);
    QVERIFY(m_shown.at(0).text.contains(QStringLiteral("P5=D")));
    QVERIFY(m_shown.at(1).text.contains(QStringLiteral("P5=D")));
    QVERIFY(m_shown.at(2).text.contains(QStringLiteral("P5=C")));
    QCOMPARE(m_shown.at(0).caption, QStringLiteral("RESULTS"));
    child<QPushButton>(dateRange(), QStringLiteral("Image2"))->click();
    QVERIFY(!child<QFrame>(dateRange(), QStringLiteral("pctPatientType"))->isVisibleTo(&dateRange()));
}

void TestReportSelection::propertiesOutliveTheWindow()
{
    // This responder replaces the one from init(). It notes only whether the company box shows, as
    // "1" or "0", and closes the window as Esc would.
    Ui::setModalResponder([this](QDialog *d) {
        m_modals << QString::number(child<QLineEdit>(*d, QStringLiteral("txtCompName"))->isVisibleTo(d));
        d->reject();
        return int(QDialog::Rejected);
    });
    Windows::showModal(QStringLiteral("frmDateRange"),
        { { QStringLiteral("ReportCode"), QStringLiteral("TURN AROUND TIME - SUMMARY") },
            { QStringLiteral("Revid"), QStringLiteral("XR") },
            { QStringLiteral("PatientType"), QStringLiteral("I") } });
    Windows::showModal(QStringLiteral("frmDateRange"),
        { { QStringLiteral("ReportCode"), QStringLiteral("RADLOGBOOK") },
            { QStringLiteral("enableSearchingByCompany"), true } });
    Windows::showModal(
        QStringLiteral("frmDateRange"), { { QStringLiteral("ReportCode"), QStringLiteral("LOGBOOK") } });
    // The company row shows for the logbook only; the unload clears the switch, nothing else.
    QCOMPARE(m_modals, QStringList({ "0", "1", "0" }));
    const DateRangeState &s = dateRangeState();
    QCOMPARE(s.ReportCode, QStringLiteral("LOGBOOK"));
    QCOMPARE(s.Revid, QStringLiteral("XR"));
    QCOMPARE(s.PatientType, QStringLiteral("I"));
    QVERIFY(!s.enableSearchingByCompany);
}

// One row for each way a report gets from its code to the screen. The expected text is a value
// passed by the program, so it proves that the values reach the page on that way. The "daily"
// prefix is no report code; it makes the test use the daily window.
void TestReportSelection::eachFamilyPrintsToPdf_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("open then show") << "STAT"
                                    << "Report_inventory.rpt"
                                    << "P2=XR";
    QTest::newRow("open and preview") << "OTHERSTATISCALREPORTS"
                                      << "Radiology_OtherStatiscalReports.rpt"
                                      << "P6=02/29/2024";
    QTest::newRow("named") << "MAMMO"
                           << "MammographyReport.rpt"
                           << "@LastDay=02/29/2024";
    QTest::newRow("daily") << "daily OUT"
                           << "DailyReportUngroup.rpt"
                           << "P3=O";
}

void TestReportSelection::eachFamilyPrintsToPdf()
{
    QFETCH(QString, code);
    QFETCH(QString, templateName);
    QFETCH(QString, expected);
    const bool named = code == QLatin1String("MAMMO");
    writeTemplate(
        templateName, named ? listing({ "Hospital", "@FirstDay", "@LastDay" }) : listing(numbered(7)));
    // Counted apart from the report and compared with the "Sections" line on the page, which shows
    // that the report's own query ran as well.
    const int sections = CurrentConnection()
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRevenues"))
                             .toInt();
    ReportDocument document;
    if (code.startsWith(QLatin1String("daily"))) {
        gDailyReportKind() = QStringLiteral("OUT");
        frmDaily daily;
        daily.Form_Load();
        child<QLineEdit>(daily, QStringLiteral("mskRange1"))->setText(QStringLiteral("02/29/2024"));
        daily.cmdOK_Click();
        QCOMPARE(m_shown.size(), 1);
        document = m_shown.first().document;
    } else {
        dateRangeState().ReportCode = code;
        child<QLineEdit>(dateRange(), QStringLiteral("mskRange1"))->setText(QStringLiteral("02/01/2024"));
        child<QLineEdit>(dateRange(), QStringLiteral("mskRange2"))->setText(QStringLiteral("02/29/2024"));
        ok();
        // The named report stands in a window that does not block, so its document is taken from
        // there and not from m_shown.
        if (named) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *r = qobject_cast<frmReport *>(w); r && r->isVisible())
                    document = r->crvReport()->document();
            }
        } else {
            QCOMPARE(m_shown.size(), 1);
            document = m_shown.first().document;
        }
    }
    QCOMPARE(messages(), QStringList());
    const QString pdf = QDir(m_db->folder()).filePath(QStringLiteral("report.pdf"));
    document.exportPdf(pdf);
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
    QVERIFY(read);
    // Reading the file back with Poppler checks the export as a whole: a valid PDF of a single
    // page with the values as text.
    QCOMPARE(read->numPages(), 1);
    const QString text = read->page(0)->text(QRectF());
    QVERIFY2(text.contains(expected), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Sections %1").arg(sections)));
}

void TestReportSelection::dailyReportsRunTheirPreparation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("call");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    // The preparing procedure for patients in and out, followed by the arguments expected: the
    // section type the test sets to "1", the day and the user.
    const QStringList in { "RADIOLOGY..spRadio_DailyIn", "1", "02/29/2024", "RAD01" };
    const QStringList out { "RADIOLOGY..spRadio_DailyOut", "1", "02/29/2024", "RAD01" };
    QTest::newRow("in") << "IN" << in << "DailyReportUngroup.rpt"
                        << "Audit Report"
                        << "P3=I";
    QTest::newRow("out") << "OUT" << out << "DailyReportUngroup.rpt"
                         << "Audit Report"
                         << "P3=O";
    // The kind is compared exactly, unlike the report codes of the date range window. "in" is not
    // "IN" and is treated like any unknown kind: it runs the procedure for patients out and prints
    // "O". The empty kind takes the same way.
    QTest::newRow("lower case") << "in" << out << "DailyReportUngroup.rpt"
                                << "Audit Report"
                                << "P3=O";
    QTest::newRow("empty") << "" << out << "DailyReportUngroup.rpt"
                           << "Audit Report"
                           << "P1=02/29/2024";
    QTest::newRow("film consumption")
        << "XRAY-FILM" << QStringList { "RADIOLOGY..spRadio_InOutDailyRep", "02/29/2024", "RAD01" }
        << "RadioDaily.rpt"
        << "DAILY CENSUS REPORT ( 02/29/2024)"
        << "STRASOF=As of February 29, 2024";
    // An empty list here means that the report has no preparation, so no procedure at all may be
    // called.
    QTest::newRow("dips") << "DIPS-REPORT" << QStringList() << "RadioDailyDIPSReport.rpt"
                          << "DIPS REPORT"
                          << "@STARTDATE=02/29/2024";
    QTest::newRow("discharges") << "DAILYDISCHARGE"
                                << QStringList { "patient_data..sp_Adm_DailyDischarges", "02/29/2024" }
                                << "DailyDischargeList.rpt"
                                << "Daily Discharge List"
                                << "P0=02/29/2024";
    QTest::newRow("notices") << "DISCHARGENOTICE" << QStringList() << "DischargeNoticeMonitoring.rpt"
                             << "List of Discharge Notices"
                             << "P0=02/29/2024";
}

void TestReportSelection::dailyReportsRunTheirPreparation()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, call);
    QFETCH(QString, templateName);
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    G().gSectionGType = QStringLiteral("1");
    // All four procedures are recorded for each row, not just the expected one, so a call of the
    // wrong one shows up in m_calls too.
    for (const auto &[name, count] : QList<std::pair<QString, int>> { { "RADIOLOGY..spRadio_DailyIn", 3 },
             { "RADIOLOGY..spRadio_DailyOut", 3 }, { "RADIOLOGY..spRadio_InOutDailyRep", 2 },
             { "patient_data..sp_Adm_DailyDischarges", 1 } })
        recordProcedure(name, count);
    const bool byName = kind == QLatin1String("XRAY-FILM") || kind == QLatin1String("DIPS-REPORT");
    // Film consumption and the DIPS report pass their values by name, each with its own set of
    // names, so their templates must declare just these. The other kinds go by position.
    writeTemplate(templateName,
        kind == QLatin1String("XRAY-FILM")
            ? listing({ "strcensus", "STRASOF", "HOSPITAL" })
            : (byName ? listing({ "@STARTDATE", "@ENDDATE", "@REVENUEID" }) : listing(numbered(6))));
    frmDaily daily;
    // The kind is set before Form_Load(), the order in which the program hands it over.
    daily.setDailyReportKind(kind);
    daily.Form_Load();
    child<QLineEdit>(daily, QStringLiteral("mskRange1"))->setText(QStringLiteral("02/29/2024"));
    daily.cmdOK_Click();
    QCOMPARE(messages(), QStringList());
    QCOMPARE(m_calls, call.isEmpty() ? QList<QStringList>() : QList<QStringList> { call });
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().caption, caption);
    QVERIFY2(m_shown.first().text.contains(expected), qPrintable(m_shown.first().text));
}

void TestReportSelection::theFeeQuestionComesBeforeTheTemplateCheck()
{
    gDailyReportKind() = QStringLiteral("DAILYPROFFEES");
    m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    frmDaily daily;
    daily.Form_Load();
    // The question is asked first and answered with yes, and only then is the template found
    // missing. The second OK, with the template in place, prints the answer as the fifth value,
    // "P4=1".
    daily.cmdOK_Click();
    QCOMPARE(messages(),
        QStringList({ "Do you want to include patients exam requests?",
            QStringLiteral("The file ") + ReportFiles::templatePath(QStringLiteral("DailyCensusProfFee.rpt"))
                + QStringLiteral(" does not exists. Please inform Technical Support.") }));
    writeTemplate(QStringLiteral("DailyCensusProfFee.rpt"), listing(numbered(5), "text,text,text,date,text"));
    daily.cmdOK_Click();
    QCOMPARE(m_shown.size(), 1);
    QVERIFY(m_shown.first().text.contains(QStringLiteral("P4=1")));
}

// As with the staff roles, OK only uncovers a panel, and a click on an account prints.
// Form_Activate() between the clicks makes the same account available again, so two reports are
// expected from the one button.
void TestReportSelection::theDailySummaryAsksForTheAccounts()
{
    writeTemplate(QStringLiteral("DailySummaryPerPatientType.rpt"), listing(numbered(6)));
    gDailyReportKind() = QStringLiteral("DailySummaryPatientType");
    frmDaily daily;
    daily.Form_Load();
    daily.cmdOK_Click();
    QVERIFY(m_shown.isEmpty());
    QVERIFY(child<QFrame>(daily, QStringLiteral("pctPatientType"))->isVisibleTo(&daily));
    child<QRadioButton>(daily, QStringLiteral("optPatientType1"))->click();
    daily.Form_Activate();
    child<QRadioButton>(daily, QStringLiteral("optPatientType1"))->click();
    QCOMPARE(m_shown.size(), 2);
    QVERIFY(m_shown.at(1).text.contains(QStringLiteral("P4=B")));
    QCOMPARE(m_shown.at(1).caption, QStringLiteral("DAILY SUMMARY OF PATIENTS"));
}

void TestReportSelection::theCensusIsForTheServersDate_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("caption");
    QTest::newRow("alphabetical") << 0 << "Patient_Data..sp_adm_censusallpatient"
                                  << "GrandCensus_GYF.RPT"
                                  << "InPatient Census";
    QTest::newRow("by station") << 1 << "Patient_Data..sp_adm_censusbystation"
                                << "CensusStation.RPT"
                                << "Census Report";
}

void TestReportSelection::theCensusIsForTheServersDate()
{
    QFETCH(int, option);
    QFETCH(QString, procedure);
    QFETCH(QString, templateName);
    QFETCH(QString, caption);
    // The day is asked of the server in the same way as the program does it, and not taken from
    // the workstation's clock.
    const QString day = StoredProcs::GetServerDate().toString(QStringLiteral("yyyy/MM/dd"));
    recordProcedure(procedure, 2);
    frmCensus census;
    census.Form_Load();
    child<QRadioButton>(census, QStringLiteral("optCensus%1").arg(option))->setChecked(true);
    // The census is prepared before the template is looked for. The first view ends in the message
    // yet has already called the procedure, which is why two equal calls are expected after the
    // second view.
    census.cmdView_Click();
    QCOMPARE(messages(),
        QStringList { templateName + QStringLiteral(" not exists. Please contact IT Department.") });
    // The file is written in lower case and asked for in mixed case, so it must be found on a file
    // system that tells the two apart.
    writeTemplate(templateName.toLower(), listing({ "Day" }));
    census.cmdView_Click();
    QCOMPARE(m_calls, QList<QStringList>({ { procedure, day, QString() }, { procedure, day, QString() } }));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().caption, caption);
    QVERIFY(m_shown.first().text.contains(QStringLiteral("Day=") + day));
}

void TestReportSelection::everyPartShowsWholeAtEachFont_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("largeFont");
    QTest::addColumn<bool>("fontAfterMade");
    // Each of the six parts gives three rows: the platform's font, 12 points set before the window
    // is made, and 12 points set after it.
    for (const char *part :
        { "census", "daily accounts", "date range", "company search", "radiologist row", "staff roles" }) {
        QTest::newRow(part) << QString::fromLatin1(part) << false << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 at 12 pt").arg(QLatin1String(part))))
            << QString::fromLatin1(part) << true << false;
        // As on a screen whose font is settled only once the window is made.
        QTest::newRow(
            qPrintable(QStringLiteral("%1 at 12 pt set after it was made").arg(QLatin1String(part))))
            << QString::fromLatin1(part) << true << true;
    }
}

// Each report dialog, with each row or panel it uncovers, shows every caption and value whole and
// within the window on the smallest screen, at the platform's font and at a desktop's 12 points.
void TestReportSelection::everyPartShowsWholeAtEachFont()
{
    QFETCH(QString, part);
    QFETCH(bool, largeFont);
    QFETCH(bool, fontAfterMade);
    // Puts the application's font back however the test ends. A failed check returns from the
    // function early, and the large font would otherwise stay for the tests that follow.
    const auto restore = qScopeGuard([was = QApplication::font()] { QApplication::setFont(was); });
    const auto enlarge = [] {
        QFont font = QApplication::font();
        font.setPointSize(12);
        QApplication::setFont(font);
    };
    if (largeFont && !fontAfterMade)
        enlarge();
    std::unique_ptr<QDialog> owned;
    if (part == u"census") {
        owned = std::make_unique<frmCensus>();
    } else if (part == u"daily accounts") {
        gDailyReportKind() = QStringLiteral("DailySummaryPatientType");
        auto daily = std::make_unique<frmDaily>();
        daily->Form_Load();
        // OK uncovers the accounts panel, which is the part to be measured here.
        daily->cmdOK_Click();
        owned = std::move(daily);
    }
    // The switch and the code are set before dateRange() is first called, so the window loads with
    // the row in question uncovered. For "date range" neither applies, and the plain window is
    // measured.
    dateRangeState().enableSearchingByCompany = part == u"company search";
    if (part == u"radiologist row")
        dateRangeState().ReportCode = QStringLiteral("PROFFEES");
    if (part == u"staff roles") {
        dateRangeState().ReportCode = QStringLiteral("STATISTICALPERUSER");
        ok();
    }
    QDialog *window = owned ? owned.get() : &dateRange();
    if (fontAfterMade)
        enlarge();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The limit is a screen of 1366 by 768 with 30 lines of its height left free, so the window
    // may be at most 738 high.
    QVERIFY(window->width() <= 1366 && window->height() <= 768 - 30);
    // A font set after the window was made reaches it through the event loop.
    QTRY_COMPARE(cutOrOutside(window), QStringList());
}

// The four digits stand for the category buttons btnMenu10 to btnMenu13, 1 for enabled. The
// radiology right opens the first and the third category, census the second and financial the
// fourth, so "1010" is radiology alone. The numbers in the first column are mapped to the flags in
// the test.
void TestReportSelection::theBrowserFollowsTheRights_data()
{
    QTest::addColumn<QList<int>>("rights");
    QTest::addColumn<QString>("categories");
    QTest::addColumn<bool>("radiologyButtons");
    QTest::addColumn<bool>("censusReport");
    QTest::newRow("none") << QList<int>() << "0000" << false << false;
    QTest::newRow("radiology") << QList<int> { 10 } << "1010" << true << false;
    QTest::newRow("financial") << QList<int> { 31 } << "0001" << false << false;
    QTest::newRow("census") << QList<int> { 9 } << "0100" << false << true;
    QTest::newRow("all") << QList<int> { 9, 10, 31 } << "1111" << true << true;
}

void TestReportSelection::theBrowserFollowsTheRights()
{
    QFETCH(QList<int>, rights);
    QFETCH(QString, categories);
    QFETCH(bool, radiologyButtons);
    QFETCH(bool, censusReport);
    ReportRightFlags &r = ReportRights();
    r.census = rights.contains(9);
    r.radiology = rights.contains(10);
    r.financial = rights.contains(31);
    auto browser = std::make_unique<frmReportBrowser>();
    // Loading applies the rights, so the flags have to be set before it.
    browser->Form_Load();
    QString enabled;
    for (int i = 0; i < 4; ++i)
        enabled
            += child<QPushButton>(*browser, QStringLiteral("btnMenu1%1").arg(i))->isEnabled() ? u'1' : u'0';
    QCOMPARE(enabled, categories);
    for (int i : { 0, 2, 3, 5, 7 })
        QCOMPARE(child<QPushButton>(*browser, QStringLiteral("cmdRadReport%1").arg(i))->isEnabled(),
            radiologyButtons);
    QCOMPARE(child<QPushButton>(*browser, QStringLiteral("mnuCen"))->isEnabled(), censusReport);
    // The census panel's daily reports and the financial reports need no right of their own.
    QVERIFY(child<QPushButton>(*browser, QStringLiteral("cmdInDaily"))->isEnabled());
    QVERIFY(child<QPushButton>(*browser, QStringLiteral("cmdRadReport13"))->isEnabled());
}

// Closing the browser with its close box and opening it again gives no report the rights do not.
void TestReportSelection::aReloadedBrowserKeepsTheRights()
{
    ReportRights().financial = true;
    QWidget *first = Windows::show(QStringLiteral("frmReportBrowser"));
    QVERIFY(first);
    QVERIFY(child<QPushButton>(*first, QStringLiteral("btnMenu13"))->isEnabled());
    QVERIFY(first->close());
    // A window deleted on closing goes only when its deferred delete event is handled. Sending
    // that event here makes sure that the next opening builds a new browser instead of meeting the
    // old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmReportBrowser::instance());
    // The new browser must go by the rights as they are now: all four categories are disabled,
    // although the financial one was open before.
    ModFunc::DisableAllRights(nullptr);
    QWidget *second = Windows::show(QStringLiteral("frmReportBrowser"));
    for (int i = 0; i < 4; ++i)
        QVERIFY(!child<QPushButton>(*second, QStringLiteral("btnMenu1%1").arg(i))->isEnabled());
    // Close hides the one browser; the next opening shows it as it was left.
    ReportRights().financial = true;
    auto *browser = static_cast<frmReportBrowser *>(second);
    // The browser is already loaded, so a right granted later takes effect only after this call.
    browser->ApplyRights();
    browser->ShowCategory(3);
    child<QPushButton>(*browser, QStringLiteral("cmdClose"))->click();
    QVERIFY(!browser->isVisible());
    // The Close button merely hides the browser, in contrast to the close box above, which
    // destroys it. The same object comes back with its category still chosen.
    QCOMPARE(Windows::show(QStringLiteral("frmReportBrowser")), second);
    QCOMPARE(browser->CurrentCategory, 3);
    QVERIFY(child<QFrame>(*browser, QStringLiteral("pctFinancialReport"))->isVisibleTo(browser));
    QVERIFY(browser->windowTitle().endsWith(QStringLiteral(" -  Report Browser")));
}

void TestReportSelection::browserButtonsOpenTheirReports()
{
    ReportRights().radiology = true;
    ReportRights().census = true;
    frmReportBrowser browser;
    browser.Form_Load();
    // The responder closes each window as it opens, so the buttons can be clicked in a row. The
    // expected names stand in the order of the clicks, each with the code its button handed over.
    for (const char *name : { "cmdRadReport2", "mnuTatSummary", "cmdInDaily", "Command2", "cmdConsultant",
             "cmdRadReport7", "cmdPaid", "cmdRadReport17" })
        child<QPushButton>(browser, QLatin1String(name))->click();
    QCOMPARE(m_modals,
        QStringList({ "frmDateRange RADLOGBOOK", "frmDateRange TURN AROUND TIME - SUMMARY", "frmDaily IN",
            "frmDateRange STATISCALREPORTS", "frmDateRange OTHERSTATISCALREPORTS",
            "frmDateRange RadiologistPatientList", "frmDateRange PAIDASSESSMENT",
            "frmDateRange efficiency" }));
    // What the buttons leave behind in the shared state after the whole row of clicks. These
    // values stay set beyond the window they were meant for.
    const DateRangeState &s = dateRangeState();
    QCOMPARE(s.Revid, QStringLiteral("XR"));
    QCOMPARE(s.PatientType, QStringLiteral("I"));
    QCOMPARE(s.ReportSubCode, QStringLiteral("4"));
    QVERIFY(!s.enableSearchingByCompany); // the logbook's company search ended with its window
    // The list of exams says when its template is missing.
    child<QPushButton>(browser, QStringLiteral("cmdRadReport0"))->click();
    QCOMPARE(messages(),
        QStringList { QStringLiteral("The file ") + ReportFiles::templatePath(QStringLiteral("ListExams.rpt"))
            + QStringLiteral(" does not exists. Please inform Technical Support.") });
}

void TestReportSelection::hoverTextsAndSubPanels()
{
    ReportRights().radiology = true;
    frmReportBrowser browser;
    browser.Form_Load();
    auto *tat = child<QFrame>(browser, QStringLiteral("pctTAT"));
    auto *description = child<QPlainTextEdit>(browser, QStringLiteral("txtDescription"));
    browser.ShowCategory(0);
    // The hover handler is called with the button's number, without moving the mouse. Number 5
    // uncovers the turn around panel, 7 changes the text but leaves the panel, and 17 hides it
    // again.
    browser.cmdRadReport_MouseMove(5);
    QVERIFY(tat->isVisibleTo(&browser));
    QVERIFY(description->toPlainText().startsWith(QStringLiteral("Turn Around Time...")));
    QVERIFY(description->toPlainText().contains(QStringLiteral("Number of 'On time' and 'Late' requests")));
    browser.cmdRadReport_MouseMove(7);
    QVERIFY(tat->isVisibleTo(&browser));
    QVERIFY(description->toPlainText().startsWith(QStringLiteral("Radiologist Patient List")));
    QVERIFY(
        description->toPlainText().contains(QStringLiteral("Generate results are filtered by radiologists")));
    browser.ShowCategory(0); // the category already shown changes nothing
    QVERIFY(tat->isVisibleTo(&browser));
    browser.cmdRadReport_MouseMove(17);
    QVERIFY(!tat->isVisibleTo(&browser));
    QCOMPARE(description->toPlainText().trimmed(), QStringLiteral("Efficiency Report"));
    // Going to another category empties the description, so no text of a button out of sight
    // remains.
    browser.ShowCategory(2);
    QVERIFY(description->toPlainText().isEmpty());
    auto *others = child<QFrame>(browser, QStringLiteral("pctStatisticalReports"));
    // The button works as a switch: the first click uncovers the panel, the second hides it.
    child<QPushButton>(browser, QStringLiteral("cmdStatisticalReports"))->click();
    QVERIFY(others->isVisibleTo(&browser));
    child<QPushButton>(browser, QStringLiteral("cmdStatisticalReports"))->click();
    QVERIFY(!others->isVisibleTo(&browser));
}

void TestReportSelection::theOldModuleIsForOneSite()
{
    frmReportBrowser browser;
    browser.Form_Load();
    browser.Form_Activate();
    // isHidden() asks for the button's own state. isVisible() would be false in any case, because
    // the browser is never shown here.
    QVERIFY(child<QPushButton>(browser, QStringLiteral("cmdRadReport10"))->isHidden());
    G().gSiteCode = QStringLiteral("ROFA");
    // A second browser is made after the site code has changed, as the button is decided while a
    // browser loads and becomes active.
    frmReportBrowser rofa;
    rofa.Form_Load();
    rofa.Form_Activate();
    auto *old = child<QPushButton>(rofa, QStringLiteral("cmdRadReport10"));
    QVERIFY(!old->isHidden());
    old->click();
    QCOMPARE(m_modals, QStringList { "frmMammoRep" });
}

void TestReportSelection::theRadiologicMenuHandsItsCodes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("opened");
    QTest::newRow("daily summary") << "cmdROFADailySummary"
                                   << "frmDaily DailySummaryPatientType";
    QTest::newRow("census") << "cmdPCensus"
                            << "frmDateRange PATIENTCENSUS";
    QTest::newRow("pending") << "Command15"
                             << "frmDateRange PENDINGRESULTS";
    QTest::newRow("per user") << "Command16"
                              << "frmDateRange STATISTICALPERUSER";
    QTest::newRow("per modality") << "Command14"
                                  << "frmDateRange STATISTICALMODALITY";
    QTest::newRow("readings") << "Command18"
                              << "frmDateRange RESULTSCLASSIFICATION";
    QTest::newRow("pay and charity") << "Command17"
                                     << "frmDateRange STATISTICALPAYCHARITY";
}

void TestReportSelection::theRadiologicMenuHandsItsCodes()
{
    QFETCH(QString, button);
    QFETCH(QString, opened);
    // A value left from an earlier report. The menu hands over just the report code or the daily
    // kind, so this must still be "3" after the click.
    dateRangeState().ReportSubCode = QStringLiteral("3");
    frmMammoRep menu;
    child<QPushButton>(menu, button)->click();
    QCOMPARE(m_modals, QStringList { opened });
    QCOMPARE(dateRangeState().ReportSubCode, QStringLiteral("3"));
    QCOMPARE(child<QLabel>(menu, QStringLiteral("Command17Caption"))->text(),
        QStringLiteral("Statistical Report (Pay & Charity)"));
}

// Followed through the test: in the first row the browser shows XR while the program is at CT. In
// the second the click takes both to CT, then the other window takes the program alone to US. In
// the third the switch to CT is refused, and both stay at XR.
void TestReportSelection::theBrowserPrintsTheDepartmentItShows_data()
{
    QTest::addColumn<QString>("option"); // the browser's own option clicked, if any
    QTest::addColumn<bool>("refused"); // that department has no settings row
    QTest::addColumn<QString>("elsewhere"); // what another window then switches the program to
    QTest::addColumn<QString>("shown");
    QTest::newRow("another window switches")
        << QString() << false << QStringLiteral("CT") << QStringLiteral("XR");
    QTest::newRow("own option, then another window")
        << QStringLiteral("CT") << false << QStringLiteral("US") << QStringLiteral("CT");
    QTest::newRow("own option refused") << QStringLiteral("CT") << true << QString() << QStringLiteral("XR");
}

// The list of exams and the report windows are of the department the browser checks, whatever
// another window switched the program to since; that switch stands for what the user opens next.
// Opened again, the browser takes the program's department.
void TestReportSelection::theBrowserPrintsTheDepartmentItShows()
{
    QFETCH(QString, option);
    QFETCH(bool, refused);
    QFETCH(QString, elsewhere);
    QFETCH(QString, shown);
    writeTemplate(QStringLiteral("ListExams.rpt"), listing(numbered(5)));
    // Without its settings row the department cannot be switched to. The click then brings the
    // message, and the browser has to go back to the option it had.
    if (refused)
        m_db->connection().execute(
            QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = ?"), { option });
    ReportRights().radiology = true;
    ReportRights().census = true;
    // The departments are joined in the table for the switches made below, and in the global state
    // for the program as it already runs.
    m_db->connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET UnifiedSections = '1'"));
    G().gUnifiedSections = true;
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
    auto *browser = static_cast<frmReportBrowser *>(Windows::show(QStringLiteral("frmReportBrowser")));
    // Gives the department code on the option that is checked at the moment of the call, so it can
    // be asked again after each step.
    const auto checked = [browser] {
        for (QRadioButton *o : browser->findChildren<QRadioButton *>()) {
            if (o->isChecked())
                return o->text();
        }
        return QString();
    };
    QCOMPARE(checked(), QStringLiteral("XR"));
    if (!option.isEmpty()) {
        for (QRadioButton *o : browser->findChildren<QRadioButton *>()) {
            if (o->text() == option)
                o->click();
        }
        QCOMPARE(messages(),
            refused ? QStringList { QStringLiteral("Settings for Revenue Code has not yet been set.") }
                    : QStringList());
    }
    // Does what another window does when its user changes the department: it switches the program
    // and loads that department's settings, without telling the browser.
    if (!elsewhere.isEmpty()) {
        QVERIFY(StoredProcs::SwitchDepartment(elsewhere));
        StoredProcs::LoadDepartmentSettings(G().gRevenueID);
    }
    const QString program = G().gRevenueID;
    const QString section
        = m_db->connection()
              .scalar(QStringLiteral("SELECT SectionName FROM RADIOLOGY.tbRadiologyRevenues "
                                     "WHERE RevenueID = ?"),
                  { shown })
              .toString();
    QCOMPARE(checked(), shown);
    // The first button prints the list of exams directly; the other two open windows. This covers
    // both ways in which the browser hands on its department.
    for (const char *name : { "cmdRadReport0", "cmdRadReport13", "cmdInDaily" })
        child<QPushButton>(*browser, QLatin1String(name))->click();
    QCOMPARE(m_shown.size(), 1);
    QVERIFY2(m_shown.first().text.contains(QStringLiteral("P0=") + section)
            && m_shown.first().text.contains(QStringLiteral("P2=") + shown),
        qPrintable(m_shown.first().text));
    QCOMPARE(m_modals, QStringList({ "frmDateRange audit", "frmDaily IN" }));
    // While its windows are up the program is at the browser's department. Once they are closed it
    // is back where the other window had put it, which the next line checks.
    QCOMPARE(m_modalSections, QStringList({ shown, shown }));
    QCOMPARE(G().gRevenueID, program);

    child<QPushButton>(*browser, QStringLiteral("cmdClose"))->click();
    // The same browser comes back from hiding, but its checked option now follows the program, and
    // so does the list printed after that. In the first row it goes from XR to CT.
    QCOMPARE(Windows::show(QStringLiteral("frmReportBrowser")), browser);
    QCOMPARE(checked(), program);
    child<QPushButton>(*browser, QStringLiteral("cmdRadReport0"))->click();
    QVERIFY(m_shown.last().text.contains(QStringLiteral("P2=") + program));
}

QTEST_MAIN(TestReportSelection)
#include "tst_reportselection.moc"
