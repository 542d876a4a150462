/*
 * Tests the calls that open, fill, print and show a report, by running them against a test
 * database and looking at what came out. A typical test writes a small template, opens it through
 * ModFunc, then compares the pages taken by the print recorder, the recorded message boxes and the
 * report windows that appeared. The calls share gReportOpened and gCurrentReport, so an opener has
 * to come before ShowReport() or PrepareSubreport(). init() builds the database, the recorder and
 * the global values afresh before each test, and answers modal windows itself so that ShowReport()
 * returns; cleanup() takes it all down again.
 */
#include "PrintService.h"
#include "ReportFixture.h"
#include "TestDb.h"

#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "ReportProcedures.h"
#include "ReportViewer.h"
#include "frmReport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

using namespace ReportFixture;

namespace {

// The tail of the message for a template that is not found. It begins with a blank because the
// test puts the bare file name directly in front of it.
const QString Missing = QStringLiteral(" not exists. Please contact IT Department.");

QString path(const QString &name)
{
    return ReportFiles::templatePath(name);
}

// A template of two parameter fields, a text and a date, that prints them.
void writeTwoFields(const QString &name = QStringLiteral("Fields.rpt"))
{
    // The query names RADIOLOGY, yet the tests open the template on other databases. The database
    // handed to the opener takes the place of the one written here: opened on BILLING, the same
    // query is expected to fail over BILLING.tbHospitalInfo. The four printed parts are the
    // institution's heading, the company from the query and the two parameters, so a part without
    // a value shows as nothing between two bars.
    writeTemplate(name,
        simpleTemplate(QStringLiteral("Fields"),
            QStringLiteral("<parameter name=\"Slip\"/><parameter name=\"Day\" type=\"date\"/>"),
            QStringLiteral("SELECT Company FROM RADIOLOGY.tbHospitalInfo"),
            QStringLiteral("{@InstitutionName}|{Company}|{?Slip}|{?Day}")));
}

// The company is read from the database, not spelled out in the tests, so that the expected page
// texts follow whatever the test data holds. It is taken from PATIENT_DATA because the tests that
// compare printed text point their reports there.
QString company()
{
    return CurrentConnection()
        .scalar(QStringLiteral("SELECT Company FROM PATIENT_DATA.tbHospitalInfo"))
        .toString();
}

// The report window's room shows the page: its whole width (or 300 of it), 300 high at least.
bool whole(QSize room, QSize page)
{
    // A page 800 wide needs a room of 300 by 300, a page 200 wide one of 200 by 300. Sizes that
    // were never measured are -1 by -1 and fail on the height, so a window that did not appear
    // cannot pass.
    return room.width() >= qMin(page.width(), 300) && room.height() >= 300;
}

} // namespace

// Qt Test runs the private slots as tests in the order of their declaration, with init() before
// and cleanup() after each run. A slot whose name ends in _data fills the table for the slot of
// the same name, which then runs once for each row.
class TestReportProcedures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theCustomisedTemplateWinsUntilItIsRemoved();
    void aMissingTemplateIsReported_data();
    void aMissingTemplateIsReported();
    void parametersGoByPosition_data();
    void parametersGoByPosition();
    void datesTravelAsMonthDayYearText();
    void aFailedOneCallPrintShowsTheValueAtHand_data();
    void aFailedOneCallPrintShowsTheValueAtHand();
    void otherOpenFailuresAreTold();
    void directPrintingPrintsTheCopiesAndReleases();
    void aViewOnlyResultIsNeverPrintedDirectly();
    void thePreviewWindowGetsTheResultsValues();
    void theOneCallPreviewShowsTheHeadings();
    void subReportsAreFilled();
    void theViewerShowsThePageWhole_data();
    void theViewerShowsThePageWhole();
    void withoutAPrinterTheReportIsSpooled_data();
    void withoutAPrinterTheReportIsSpooled();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<PrintRecorder> m_printer;
    // The windows the responder met, not owned here. The tests use the list for counting; whatever
    // they want to know of a window they read in m_onWindow, while it is still up.
    QList<frmReport *> m_windows;
    // Called with a report window before the responder rejects it. It is empty unless a test sets
    // it.
    std::function<void(frmReport &)> m_onWindow;
};

void TestReportProcedures::init()
{
    m_db = std::make_unique<TestDb>();
    // A failed check in init() keeps Qt Test from running the test itself, so no test goes on
    // without a user logged in.
    QVERIFY(m_db->logIn(QStringLiteral("RAD01")));
    m_db->recordMessages();
    m_printer = std::make_unique<PrintRecorder>();
    resetReportState();
    // These values come back in the expectations: the name and address as the report's headings 0
    // and 1, the result table and the section form as fields of the preview window.
    G().gCompanyName = QStringLiteral("General Hospital");
    G().gCompanyAddress = QStringLiteral("1 Main Street");
    G().gResultTableName = QStringLiteral("tbXRResult");
    G().gSectionForm = QStringLiteral("XRAY");
    m_windows.clear();
    m_onWindow = {};
    // Modal windows are answered here instead of waiting for a user. A report window is noted and
    // handed to m_onWindow; any dialog is answered with Rejected, so ShowReport() comes back at
    // once and the test can go on.
    Ui::setModalResponder([this](QDialog *dialog) {
        auto *window = qobject_cast<frmReport *>(dialog);
        if (!window)
            return int(QDialog::Rejected);
        m_windows.append(window);
        // Calling an empty std::function throws, so the tests that set no callback depend on this
        // check.
        if (m_onWindow)
            m_onWindow(*window);
        return int(QDialog::Rejected);
    });
}

// Some tests end with a report still open, as OpenAndPrintReport() leaves gCurrentReport set. The
// report state is therefore reset first, while the printer and the database are still there.
void TestReportProcedures::cleanup()
{
    resetReportState();
    m_printer.reset();
    m_db.reset();
}

// Both templates differ in their title alone, which tells from the printed job which one was used.
// The name asked for, the standard file and the customised file are written in different cases, so
// the test also holds the rule that case does not matter. Which template wins is settled anew at
// each opening: once the customised file is gone, the next opening takes the standard one.
void TestReportProcedures::theCustomisedTemplateWinsUntilItIsRemoved()
{
    writeTemplate(QStringLiteral("ChargeSlip.rpt"), QStringLiteral("<report title=\"Standard slip\"/>"));
    const QString customised = writeTemplate(
        QStringLiteral("customised/CHARGESLIP.RPT"), QStringLiteral("<report title=\"Customised slip\"/>"));

    ModFunc::OpenReport(path(QStringLiteral("chargeslip.rpt")), QStringLiteral("RADIOLOGY"), {});
    QVERIFY(gReportOpened);
    // The arguments, as the tests below bear out: group tree shown, window caption, print at once
    // instead of showing, copies, kind of result request, a text without effect on direct
    // printing, request number, hospital number and IdNum.
    ModFunc::ShowReport(false, QString(), true, 1, QString(), QString(), QString(), QString(), QString());
    QVERIFY(QFile::remove(customised));
    ModFunc::OpenReport(path(QStringLiteral("ChargeSlip.rpt")), QStringLiteral("RADIOLOGY"), {});
    ModFunc::ShowReport(false, QString(), true, 1, QString(), QString(), QString(), QString(), QString());

    QCOMPARE(m_printer->printed().size(), 2);
    QCOMPARE(m_printer->printed().at(0).title, QStringLiteral("Customised slip"));
    QCOMPARE(m_printer->printed().at(1).title, QStringLiteral("Standard slip"));
    QVERIFY(m_db->messages().isEmpty());
}

void TestReportProcedures::aMissingTemplateIsReported_data()
{
    // The number picks the branch in the test. Anything other than 0 and 1 runs the preview, so a
    // further opener needs a branch of its own there.
    QTest::addColumn<int>("opener");
    QTest::newRow("OpenReport") << 0;
    QTest::newRow("OpenAndPrintReport") << 1;
    QTest::newRow("OpenAndPreviewReport") << 2;
}

void TestReportProcedures::aMissingTemplateIsReported()
{
    QFETCH(int, opener);
    // A copy in another folder under Reports does not count.
    writeTemplate(QStringLiteral("old/ChargeSlip.rpt"), QStringLiteral("<report/>"));
    const QString file = path(QStringLiteral("ChargeSlip.rpt"));
    if (opener == 0)
        ModFunc::OpenReport(file, QStringLiteral("RADIOLOGY"), {});
    else if (opener == 1)
        ModFunc::OpenAndPrintReport(file, QStringLiteral("RADIOLOGY"), { QStringLiteral("1") });
    else
        ModFunc::OpenAndPreviewReport(
            QStringLiteral("RADIOLOGY"), file, QStringLiteral("CHARGESLIP"), false, {});
    QVERIFY(!gReportOpened);
    // With nothing open, ShowReport() neither prints, nor shows a window, nor complains. That is
    // why a single message is expected after the three calls: the one from the opener.
    ModFunc::ShowReport(false, QString(), true, 1, QString(), QString(), QString(), QString(), QString());
    ModFunc::ShowReport(false, QString(), false, 1, QString(), QString(), QString(), QString(), QString());

    QCOMPARE(m_db->messages().size(), 1);
    QCOMPARE(m_db->messages().at(0).text, QStringLiteral("ChargeSlip.rpt") + Missing);
    QCOMPARE(m_db->messages().at(0).style, int(Ui::Critical));
    QCOMPARE(m_db->messages().at(0).title, Ui::appTitle());
    QVERIFY(m_printer->printed().isEmpty());
    QVERIFY(m_windows.isEmpty());
}

void TestReportProcedures::parametersGoByPosition_data()
{
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("printed");
    // The company is left as %1 and filled in by the test. Qt Test calls a _data function before
    // init(), when there is no database yet to read it from.
    QTest::newRow("surplus ignored") << QVariantList { "S-1", "03/05/2024", "surplus" }
                                     << "General Hospital|%1|S-1|03/05/2024";
    QTest::newRow("missing left empty") << QVariantList { "S-1" } << "General Hospital|%1|S-1|";
    QTest::newRow("none") << QVariantList {} << "General Hospital|%1||";
}

void TestReportProcedures::parametersGoByPosition()
{
    QFETCH(QVariantList, values);
    QFETCH(QString, printed);
    writeTwoFields();
    ModFunc::OpenAndPrintReport(path(QStringLiteral("Fields.rpt")), QStringLiteral("PATIENT_DATA"), values);
    QVERIFY(gReportOpened);
    QCOMPARE(m_printer->printed().size(), 1);
    // With "S-1" alone the page reads "General Hospital", the company, "S-1" and an empty last
    // part: a parameter without a value prints as nothing and does not stop the report.
    QCOMPARE(m_printer->printed().at(0).texts, QStringList { printed.arg(company()) });
    // The second field counts as set from two values on. The third value of the "surplus" row has
    // no field to go to and is dropped without an error.
    QCOMPARE(gCurrentReport->ParameterFields().at(1).hasValue(), values.size() > 1);
}

void TestReportProcedures::datesTravelAsMonthDayYearText()
{
    writeTwoFields();
    const QVariantList values { QStringLiteral("S-1"), QStringLiteral("03/05/2024") };
    ModFunc::OpenReport(path(QStringLiteral("Fields.rpt")), QStringLiteral("PATIENT_DATA"), values);
    // OpenReport() leaves the date as the text it was given, whereas the one-call print below
    // turns it into a date and time at midnight. The text is month first: 03/05/2024 becomes 5
    // March.
    QCOMPARE(gCurrentReport->ParameterFields().at(1).value(), QVariant(QStringLiteral("03/05/2024")));
    // OpenReport() sets no headings; the one-call openers fill them from the company name and
    // address. Texts expected after a plain OpenReport() therefore begin with an empty part before
    // the first bar.
    QCOMPARE(gCurrentReport->heading(0), QString());

    ModFunc::OpenAndPrintReport(path(QStringLiteral("Fields.rpt")), QStringLiteral("PATIENT_DATA"), values);
    QVERIFY(gReportOpened);
    QCOMPARE(
        gCurrentReport->ParameterFields().at(1).value(), QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
    QCOMPARE(gCurrentReport->ParameterFields().at(0).value(), QVariant(QStringLiteral("S-1")));
    QCOMPARE(gCurrentReport->heading(1), QStringLiteral("1 Main Street"));
    QCOMPARE(m_printer->printed().size(), 1);
    QCOMPARE(m_printer->printed().at(0).copies, 1);

    // The report stays open, so that it can be shown as well.
    ModFunc::ShowReport(
        false, QStringLiteral("User Logs"), false, 1, QString(), QString(), QString(), QString(), QString());
    QCOMPARE(m_windows.size(), 1);
    QVERIFY(!gCurrentReport);
}

// The message is the error followed by the value in hand when it struck. In the first row "S-1"
// has been taken and the date with month 13 fails, so that date is named. A bad database fails
// before any parameter, so the first value is named, or nothing when there is none. A failing
// query runs after the parameters, so the last value is named. The marker %1 is the database
// folder, known only once init() has run.
void TestReportProcedures::aFailedOneCallPrintShowsTheValueAtHand_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("message");
    QTest::newRow("a date that is none")
        << "PATIENT_DATA" << QVariantList { "S-1", "13/45/2024", "x" } << "Type mismatch 13/45/2024";
    QTest::newRow("failure before the parameters")
        << "MASTER" << QVariantList { "S-1", "03/05/2024" } << "MASTER is no database of the hospital. S-1";
    QTest::newRow("no parameters") << "MASTER" << QVariantList {} << "MASTER is no database of the hospital.";
    QTest::newRow("a query that fails")
        << "BILLING" << QVariantList { "S-1", "03/05/2024" }
        << "The database in the folder %1 lacks the table BILLING.tbHospitalInfo, "
           "which this program uses: it was probably upgraded while the program ran, "
           "and nothing was read. Close the program and start it again; if this comes "
           "back, ask the administrator to bring the program and the database to the "
           "same version. 03/05/2024";
}

void TestReportProcedures::aFailedOneCallPrintShowsTheValueAtHand()
{
    QFETCH(QString, database);
    QFETCH(QVariantList, values);
    QFETCH(QString, message);
    // The expected wording is the one for SQLite, so other engines skip this row alone. The tag is
    // a plain char pointer; wrapping the literal in QLatin1String makes the comparison one of
    // texts, not of addresses.
    if (TestDb::engine() != SqlConnection::Engine::SQLite
        && QTest::currentDataTag() == QLatin1String("a query that fails"))
        QSKIP("the engine words the error its own way");
    writeTwoFields();
    ModFunc::OpenAndPrintReport(path(QStringLiteral("Fields.rpt")), database, values);
    QVERIFY(!gReportOpened);
    QVERIFY(m_printer->printed().isEmpty());
    // Filled in just for the row that has the marker, since arg() on a text without one prints a
    // warning.
    if (message.contains(QLatin1String("%1")))
        message = message.arg(QDir::toNativeSeparators(QDir(m_db->folder()).absolutePath()));
    QCOMPARE(m_db->messageTexts(), QStringList { message });
    // The one-call print tells these failures in a plain box without icon or title. OpenReport()
    // and the preview use a critical box under the program's title, as the next test checks.
    QCOMPARE(m_db->messages().at(0).style, int(Ui::OKOnly));
    QCOMPARE(m_db->messages().at(0).title, QString());
}

// A template or a database that cannot be read is told as the error it is, and nothing opens.
void TestReportProcedures::otherOpenFailuresAreTold()
{
    writeTwoFields();
    writeTemplate(QStringLiteral("Broken.rpt"), QStringLiteral("<report><detial/></report>"));
    writeTemplate(QStringLiteral("Writes.rpt"),
        QStringLiteral("<report><data>DELETE FROM RADIOLOGY.tbXRResult</data></report>"));
    ModFunc::OpenReport(path(QStringLiteral("Fields.rpt")), QStringLiteral("MASTER"), {});
    QVERIFY(!gReportOpened);
    // OpenReport() checks a date as well, though it keeps it as text: "someday" is refused. Unlike
    // the one-call print it does not add the value to the message.
    ModFunc::OpenReport(path(QStringLiteral("Fields.rpt")), QStringLiteral("RADIOLOGY"),
        { QStringLiteral("S-1"), QStringLiteral("someday") });
    QVERIFY(!gReportOpened);
    ModFunc::OpenReport(path(QStringLiteral("Broken.rpt")), QStringLiteral("RADIOLOGY"), {});
    QVERIFY(!gReportOpened);
    ModFunc::OpenReport(path(QStringLiteral("Writes.rpt")), QStringLiteral("RADIOLOGY"), {});
    QVERIFY(!gReportOpened);
    // Nothing is open at this point, so these two calls must pass silently. The five messages
    // expected below come from the four openings above and the preview that follows, in that
    // order.
    ModFunc::ShowReport(false, QString(), true, 1, QString(), QString(), QString(), QString(), QString());
    ModFunc::PrepareSubreport(QStringLiteral("PatientPhoto"), QStringLiteral("Patient_data"), {});
    ModFunc::OpenAndPreviewReport(
        QStringLiteral("MASTER"), path(QStringLiteral("Fields.rpt")), QString(), false, {});
    const QString noDatabase = QStringLiteral("MASTER is no database of the hospital.");
    QCOMPARE(m_db->messageTexts(),
        (QStringList { noDatabase, QStringLiteral("Type mismatch"),
            QStringLiteral("Broken.rpt, Line 1: <detial> is not expected here."),
            QStringLiteral("Writes.rpt, Line 1: A report may only read: the statement must be a SELECT."),
            noDatabase }));
    for (const Ui::MsgBoxCall &m : m_db->messages()) {
        QCOMPARE(m.style, int(Ui::Critical));
        QCOMPARE(m.title, Ui::appTitle());
    }
    QVERIFY(m_printer->printed().isEmpty());
    QVERIFY(m_windows.isEmpty());
}

void TestReportProcedures::directPrintingPrintsTheCopiesAndReleases()
{
    writeTwoFields();
    ModFunc::OpenReport(
        path(QStringLiteral("Fields.rpt")), QStringLiteral("PATIENT_DATA"), { QStringLiteral("S-1") });
    ModFunc::ShowReport(false, QStringLiteral("Radiology Request Form"), true, 2, QString(),
        QStringLiteral("ignored"), QString(), QString(), QString());
    // Two copies are one job that carries the number 2, not two jobs. After direct printing
    // ShowReport() lets go of the report, so gCurrentReport is null without a window having been
    // shown.
    QCOMPARE(m_printer->printed().size(), 1);
    QCOMPARE(m_printer->printed().at(0).copies, 2);
    QCOMPARE(m_printer->printed().at(0).texts, QStringList { QStringLiteral("|%1|S-1|").arg(company()) });
    QVERIFY(!gCurrentReport);
    QVERIFY(m_windows.isEmpty());
}

void TestReportProcedures::aViewOnlyResultIsNeverPrintedDirectly()
{
    writeTwoFields();
    ModFunc::OpenReport(path(QStringLiteral("Fields.rpt")), QStringLiteral("PATIENT_DATA"), {});
    ModFunc::ShowReport(false, QString(), true, 1, QStringLiteral("VIEWRESULTONLY"), QString(),
        QStringLiteral("123"), QStringLiteral("456"), QStringLiteral("789"));
    QCOMPARE(m_db->messageTexts(), QStringList { "Direct Printing Cancelled. (No Access)" });
    QCOMPARE(m_db->messages().at(0).style, int(Ui::Information));
    QCOMPARE(m_db->messages().at(0).title, Ui::appTitle());
    QVERIFY(m_printer->printed().isEmpty());
    // The refusal keeps the report open, which lets the next call show it without opening it
    // again.
    QVERIFY(gCurrentReport);

    // The same request shown instead of printed opens the window with printing disabled.
    bool printEnabled = true;
    // The button has to be looked at while the window is up. printEnabled starts as true, so the
    // test also fails if no window ever comes.
    m_onWindow = [&](frmReport &w) {
        printEnabled = w.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->isEnabled();
    };
    ModFunc::ShowReport(false, QStringLiteral("Patient's Examination Result Viewing Only"), false, 1,
        QStringLiteral("VIEWRESULTONLY"), QString(), QStringLiteral("123"), QStringLiteral("456"),
        QStringLiteral("789"));
    QCOMPARE(m_windows.size(), 1);
    QVERIFY(!printEnabled);
    QVERIFY(!gCurrentReport);
}

void TestReportProcedures::thePreviewWindowGetsTheResultsValues()
{
    writeTwoFields();
    ModFunc::OpenReport(
        path(QStringLiteral("Fields.rpt")), QStringLiteral("PATIENT_DATA"), { QStringLiteral("S-9") });
    QStringList seen;
    // The values are gathered in the order of the expected list. The request number, hospital
    // number and IdNum are the arguments 123, 456 and 789; the result table, user and form come
    // from the global state set in init(). The last entry is the group tree switch, "1" for the
    // true passed first.
    m_onWindow = [&](frmReport &w) {
        seen << w.windowTitle() << w.TypeReport << w.Requestnum << w.HospNum << w.REsultTable << w.UserID
             << w.Form << w.IdNum << w.crvReport()->document().pageText(0)
             << QString::number(w.crvReport()->displayGroupTree());
    };
    ModFunc::ShowReport(true, QStringLiteral("Patient's Examination Result Viewing and Printing"), false, 1,
        QStringLiteral("PRINTRESULT"), QString(), QStringLiteral("123"), QStringLiteral("456"),
        QStringLiteral("789"));
    QCOMPARE(seen,
        (QStringList { "Patient's Examination Result Viewing and Printing", "PRINTRESULT", "123", "456",
            "tbXRResult", "RAD01", "XRAY", "789", QStringLiteral("|%1|S-9|").arg(company()), "1" }));
    QVERIFY(!gCurrentReport);
    QVERIFY(m_printer->printed().isEmpty());
}

void TestReportProcedures::theOneCallPreviewShowsTheHeadings()
{
    writeTwoFields();
    QStringList seen;
    m_onWindow = [&](frmReport &w) {
        seen << w.windowTitle() << w.TypeReport << w.REsultTable << w.crvReport()->document().pageText(0);
    };
    // Here the database comes before the template path, the other way round from the other
    // openers. The names are given in another case than the database and file have, and the date
    // without leading zeros still prints as 03/05/2024.
    ModFunc::OpenAndPreviewReport(QStringLiteral("patient_data"), path(QStringLiteral("FIELDS.rpt")),
        QStringLiteral("CHARGESLIP"), false, { QStringLiteral("S-2"), QStringLiteral("3/5/2024") });
    QCOMPARE(seen,
        (QStringList {
            "CHARGESLIP", "", "", QStringLiteral("General Hospital|%1|S-2|03/05/2024").arg(company()) }));
    QVERIFY(!gCurrentReport);
    // gReportOpened tells that the opening succeeded, not that a report is still open: it stays
    // true after the window has closed and gCurrentReport is null.
    QVERIFY(gReportOpened);
}

void TestReportProcedures::subReportsAreFilled()
{
    writeTemplate(QStringLiteral("Slip.rpt"), QStringLiteral(R"(<report>
      <subreport name="Items">
        <parameters><parameter name="Slip"/></parameters>
        <data>SELECT Company FROM RADIOLOGY.tbHospitalInfo</data>
        <detail height="5"><text>{@InstitutionName}: slip {?Slip} of {Company}</text></detail>
      </subreport>
      <reportheader height="10"><text>Charge slip</text><subreport name="Items" y="5"/></reportheader>
    </report>)"));
    ModFunc::OpenReport(path(QStringLiteral("Slip.rpt")), QStringLiteral("RADIOLOGY"), {});
    // A subreport is filled between the opening of its report and the showing. Its name is matched
    // without regard to case, its values go by position with surplus ones dropped, and it can read
    // from another database than the main report.
    ModFunc::PrepareSubreport(QStringLiteral("ITEMS"), QStringLiteral("Patient_data"),
        { QStringLiteral("S-3"), QStringLiteral("surplus") });
    // A name the open report does not contain is thrown to the caller instead of being told in a
    // message box. The report survives it and is printed next.
    QVERIFY_THROWS_EXCEPTION(
        RadError, ModFunc::PrepareSubreport(QStringLiteral("HospitalBill"), QStringLiteral("BILLING"), {}));
    ModFunc::ShowReport(false, QString(), true, 1, QString(), QString(), QString(), QString(), QString());
    QCOMPARE(m_printer->printed().size(), 1);
    QCOMPARE(m_printer->printed().at(0).texts,
        QStringList { QStringLiteral("Charge slip\nGeneral Hospital: slip S-3 of %1").arg(company()) });
}

void TestReportProcedures::theViewerShowsThePageWhole_data()
{
    QTest::addColumn<bool>("printedFirst");
    QTest::newRow("shown alone") << false;
    QTest::newRow("after a direct print") << true;
}

// The report window shows the page at its width, beside the program's other windows as alone,
// also when the report was printed at once before it is shown.
void TestReportProcedures::theViewerShowsThePageWhole()
{
    QFETCH(bool, printedFirst);
    writeTwoFields();
    const QVariantList values { QStringLiteral("S-1"), QStringLiteral("03/05/2024") };
    if (printedFirst)
        ModFunc::OpenAndPrintReport(
            path(QStringLiteral("Fields.rpt")), QStringLiteral("PATIENT_DATA"), values);
    else
        ModFunc::OpenReport(path(QStringLiteral("Fields.rpt")), QStringLiteral("PATIENT_DATA"), values);
    QSize room, page;
    // Shown as the program shows it, in its own event loop.
    Ui::setModalResponder({});
    // Measured once the window is shown with the page laid out in it, or at a limit only a window
    // that never gets there reaches.
    QTimer look;
    const QDeadlineTimer limit(30000);
    // Looks every 20 milliseconds. Until the window is active, exposed and laid out with enough
    // room, it leaves things as they are and tries again. After 30 seconds it closes the window
    // anyway, so a window that stays too small ends in a failed check with its last sizes, not in
    // a test that hangs.
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *window = qobject_cast<frmReport *>(QApplication::activeModalWidget());
        if (!window)
            return;
        const auto *scroll = window->crvReport()->findChild<QScrollArea *>();
        room = scroll->viewport()->size();
        page = scroll->widget()->size();
        const bool laidOut = window->windowHandle() && window->windowHandle()->isExposed() && !page.isEmpty();
        if (!(laidOut && whole(room, page)) && !limit.hasExpired())
            return;
        look.stop();
        window->reject();
    });
    look.start(20);
    ModFunc::ShowReport(
        false, QStringLiteral("User Logs"), false, 1, QString(), QString(), QString(), QString(), QString());
    QVERIFY2(whole(room, page),
        qPrintable(QStringLiteral("%1 x %2 for a page of %3 x %4")
                       .arg(room.width())
                       .arg(room.height())
                       .arg(page.width())
                       .arg(page.height())));
}

void TestReportProcedures::withoutAPrinterTheReportIsSpooled_data()
{
    QTest::addColumn<bool>("siteFolder");
    QTest::newRow("a folder made for it") << false;
    QTest::newRow("the site's folder, open to all") << true;
}

// No print service on the workstation is told as such, and the report is spooled. The spooled
// report names a patient: only its owner reads it, wherever it is spooled.
void TestReportProcedures::withoutAPrinterTheReportIsSpooled()
{
    QFETCH(bool, siteFolder);
    // Points the program at a socket in the test's folder under which no service is started, and
    // gives up the recorder, so that nothing is there to take the job.
    PrintService::pointAt(QDir(m_db->folder()).filePath(QStringLiteral("no-service.sock")));
    m_printer.reset();
    // Neither of the two folder levels exists in the first row, so the program has to make both,
    // and the blank in the name must survive the way through the settings.
    const QString spool = QDir(m_db->folder()).filePath(QStringLiteral("spool here/reports"));
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (siteFolder) {
        QVERIFY(QDir().mkpath(spool));
        // Set explicitly because the permissions of a new folder depend on the umask of the
        // process. The owner's own bits are kept by adding to what is there.
        QVERIFY(QFile::setPermissions(spool, QFileInfo(spool).permissions() | others));
    }
    Settings::SaveSetting(
        QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"), QStringLiteral("SpoolFolder"), spool);
    writeTwoFields();
    ModFunc::OpenAndPrintReport(
        path(QStringLiteral("Fields.rpt")), QStringLiteral("PATIENT_DATA"), { QStringLiteral("S-1") });
    // A report that had to be spooled still counts as opened.
    QVERIFY(gReportOpened);
    const QStringList files = QDir(spool).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString file = QDir(spool).filePath(files.first());
    QCOMPARE(m_db->messageTexts().size(), 1);
    QCOMPARE(m_db->messageTexts().first(),
        QStringLiteral("No print service answers on this workstation. The report has been saved as ")
            + QDir::toNativeSeparators(file) + QStringLiteral("."));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    // The file has no group or other bits in either case. A folder the program made has none
    // either, while the site's folder keeps the wide permissions it had: the program does not
    // change a folder it found.
    QCOMPARE((QFileInfo(file).permissions() & others).toInt(), 0);
    QCOMPARE((QFileInfo(spool).permissions() & others).toInt(), siteFolder ? others.toInt() : 0);
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestReportProcedures)
#include "tst_reportprocedures.moc"
