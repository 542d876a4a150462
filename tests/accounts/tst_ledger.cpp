/*
 * Works the patient's ledger window against a demo database and checks the boxes it fills, the
 * messages it gives and the text of the reports it produces. Most window tests go through
 * `ledger`, whose single callback answers several dialogs: it is entered for the ledger window,
 * and entered again when a search or a view started there brings up the patient list or the report
 * viewer. Previews are collected in m_previews and compared once the window is done. Other tests
 * skip the window and check report templates, ledger parameters and statement parameters directly.
 * `cleanup` removes report state and viewers before the database they were made from.
 */
#include "AccountsFixture.h"

#include "../reports/ReportFixture.h"
#include "LookupsWindows.h"
#include "PatientStatement.h"
#include "RadError.h"
#include "RadioLedger.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportViewer.h"
#include "frmLedger.h"
#include "frmReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace WindowFixture;
using namespace AccountsFixture;

// The patient's ledger: the registration picked from the patient list, the statement of
// account by department with its two sub-reports, and the department's radiology ledger.
class TestLedger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerAccountsWindows();
        registerLookupsWindows();
    }
    void init();
    void cleanup();
    void templatesOpen_data();
    void templatesOpen();
    void pickFillsThePatient();
    void closedPickListChangesNothing();
    void viewNeedsBothNumbers_data();
    void viewNeedsBothNumbers();
    void statementOfAccountByDepartment();
    void radiologyLedgerBeside_data();
    void radiologyLedgerBeside();
    void ledgerParameters_data();
    void ledgerParameters();
    void statementAddress_data();
    void statementAddress();

private:
    const SqlConnection &c() const { return m_db->connection(); }
    // Opens the ledger; the pick list answers with the registration (empty: closed without a
    // choice); `act` drives the ledger after the pick; previews are rendered into `previews`.
    void ledger(const QString &pickedIdNum, const std::function<void(frmLedger &)> &act);
    // The registration may be an admission or an out-patient visit, so both tables are asked, and
    // the number is bound twice, once for each placeholder. For example, 230187 is used as an
    // admission and O23-0388B as a visit.
    QString hospNumOf(const QString &idNum) const
    {
        return c()
            .scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbPatient WHERE IDNum = ? UNION ALL "
                                   "SELECT HospNum FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
                { idNum, idNum })
            .toString();
    }
    std::unique_ptr<TestDb> m_db;
    QStringList m_previews; // caption, then page text
};

void TestLedger::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(logIn(*m_db, QStringLiteral("CLERK01")));
    // The accounts rows used below, such as the registrations and their charges, are loaded again
    // for each test because `cleanup` drops the database.
    HospitalDb::loadAccountsDemo(c());
    G().gCompanyName = QStringLiteral("Saint Luke General Hospital");
    G().gCompanyAddress = QStringLiteral("1 Main Street, Quezon City");
    // Both templates must be in place before a test asks for a view. PatientLedger.rpt is not
    // among them, since only `templatesOpen` uses it and installs it itself.
    for (const char *file : { "StatementOfAccountPatientsLedgerByDepartment.rpt", "RadioLedger.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    // QtTest runs all tests on one object, so previews of an earlier test would otherwise still be
    // in the list and upset the counts.
    m_previews.clear();
}

void TestLedger::cleanup()
{
    Ui::setModalResponder({});
    resetReportState();
    // `radiologyLedgerBeside` leaves its viewer open on purpose, so viewers are deleted here, at
    // once and before the database goes. topLevelWidgets() returns its own list, so deleting a
    // window does not disturb the loop.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<frmReport *>(w))
            delete w;
    m_db.reset();
}

void TestLedger::ledger(const QString &pickedIdNum, const std::function<void(frmLedger &)> &act)
{
    open(QStringLiteral("frmLedger"), {}, [&](QDialog *d) {
        // The patient list is recognised by object name and answered through properties, so its
        // class need not be known here. Both properties must be set before Accepted is returned,
        // as the ledger takes the choice from them.
        if (d->objectName() == QLatin1String("frmPatientList")) {
            if (pickedIdNum.isEmpty())
                return int(QDialog::Rejected);
            d->setProperty("HospNumber", hospNumOf(pickedIdNum));
            d->setProperty("Idnumber", pickedIdNum);
            return int(QDialog::Accepted);
        }
        if (auto *viewer = qobject_cast<frmReport *>(d)) {
            QString text;
            // The report is rendered while the viewer is still being answered, because
            // gCurrentReport need not outlast it. The text of all pages is joined, so a test need
            // not know on which page a line falls.
            const ReportDocument doc = gCurrentReport->render(c());
            for (int i = 0; i < doc.pageCount(); ++i)
                text += doc.pageText(i);
            m_previews << viewer->windowTitle() << text;
            return int(QDialog::Rejected);
        }
        if (auto *w = qobject_cast<frmLedger *>(d)) {
            act(*w);
            // Passes on the result the window's own code has set, so a view that closes the ledger
            // with Accepted is not turned into a rejection.
            return d->result();
        }
        // A dialog that is none of these three is declined, so an unexpected window does not wait
        // for input.
        return int(QDialog::Rejected);
    });
}

void TestLedger::templatesOpen_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("subreports");
    QTest::newRow("statement") << "StatementOfAccountPatientsLedgerByDepartment.rpt"
                               << QStringList { "HospitalBill", "MedicalFee" };
    QTest::newRow("radiology ledger") << "RadioLedger.rpt" << QStringList {};
    QTest::newRow("patient ledger") << "PatientLedger.rpt" << QStringList {};
}

void TestLedger::templatesOpen()
{
    QFETCH(QString, file);
    QFETCH(QStringList, subreports);
    ReportFixture::installShipped(file);
    // An error from opening, from a subreport or from rendering is caught here, so the row fails
    // with the error's description instead of an exception leaving the test.
    try {
        auto report = Report::open(ReportFiles::templatePath(file));
        // Opening by name is the check itself: the statement's template must contain both names,
        // while the other two rows list none.
        for (const QString &name : subreports)
            report->OpenSubreport(name);
        // Rendered without setting a parameter, so the template must also cope with its parameters
        // as they stand in the file.
        report->render(c());
    } catch (const RadError &e) {
        QFAIL(qPrintable(e.description()));
    }
}

void TestLedger::pickFillsThePatient()
{
    QStringList shown;
    ledger(QStringLiteral("240101"), [&](frmLedger &w) {
        w.box(QStringLiteral("txtSearch"))->setText(QStringLiteral("AQUINO"));
        // Enter in the search box searches.
        QTest::keyClick(w.box(QStringLiteral("txtSearch")), Qt::Key_Return);
        // The order of the names fixes the positions compared below: 0 is the hospital number, 1
        // the registration, 2 the last name, and 3 to 5 the company, room and rate.
        for (const char *name :
            { "txtHospNum", "txtIDNum", "txtLastName", "txtCompany", "txtRoom", "txtRoomRate" })
            shown << w.box(QLatin1String(name))->text();
    });
    QCOMPARE(shown.at(1), QStringLiteral("240101"));
    QCOMPARE(shown.at(0), hospNumOf(QStringLiteral("240101")));
    QVERIFY(!shown.at(2).isEmpty());
    QCOMPARE(shown.mid(3), (QStringList { "SELF PAY", "W-210", "1200.00" }));
}

void TestLedger::closedPickListChangesNothing()
{
    QStringList shown;
    // An empty registration makes `ledger` answer the patient list with Rejected.
    ledger(QString(), [&](frmLedger &w) {
        // The boxes are filled by hand before the search, so that clearing or overwriting them on
        // a closed list would show.
        w.box(QStringLiteral("txtHospNum"))->setText(QStringLiteral("0000301"));
        w.box(QStringLiteral("txtIDNum"))->setText(QStringLiteral("240101"));
        w.box(QStringLiteral("txtLastName"))->setText(QStringLiteral("shown before"));
        w.cmdSearch_Click();
        for (const char *name : { "txtHospNum", "txtIDNum", "txtLastName" })
            shown << w.box(QLatin1String(name))->text();
    });
    QCOMPARE(shown, (QStringList { "0000301", "240101", "shown before" }));
}

void TestLedger::viewNeedsBothNumbers_data()
{
    QTest::addColumn<QString>("hospNum");
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<QString>("message");
    QTest::newRow("no registration")
        << "0000301"
        << ""
        << "There was a problem retrieving patient's registration number. Unable to "
           "continue.";
    QTest::newRow("no hospital number")
        << ""
        << "240101"
        << "There was a problem retrieving patient's hospital number. Unable to "
           "continue.";
}

void TestLedger::viewNeedsBothNumbers()
{
    QFETCH(QString, hospNum);
    QFETCH(QString, idNum);
    QFETCH(QString, message);
    // The numbers are put straight into the boxes without a search, which is how one of them can
    // be missing while the other is present.
    ledger(QString(), [&](frmLedger &w) {
        w.box(QStringLiteral("txtHospNum"))->setText(hospNum);
        w.box(QStringLiteral("txtIDNum"))->setText(idNum);
        w.cmdView_Click();
    });
    // Exactly one message is expected, so the view must stop at the missing number and not go on
    // to complain about something else.
    QCOMPARE(m_db->messages().size(), 1);
    QCOMPARE(m_db->messages().at(0).text, message);
    QCOMPARE(m_db->messages().at(0).title, QStringLiteral("Vizivadur Erovidezevo zaz Iviroreviv Uvirer"));
    // An empty list shows that no viewer was opened after the message.
    QVERIFY(m_previews.isEmpty());
}

void TestLedger::statementOfAccountByDepartment()
{
    ledger(QStringLiteral("230187"), [&](frmLedger &w) {
        w.cmdSearch_Click();
        // The payment box must be ticked before the view. The same registration viewed without it
        // gives the radiology ledger in `radiologyLedgerBeside`.
        w.chkPayment()->setChecked(true);
        w.cmdView_Click();
    });
    // One preview adds two entries, caption and text, so a size of 2 means the statement was shown
    // once.
    QCOMPARE(m_previews.size(), 2);
    QCOMPARE(m_previews.at(0), QStringLiteral("Patient Ledger"));
    // The figures follow from the demo charges: 450.00 less 200.00 leaves 250.00, charges of
    // 450.00 and 300.00 make 750.00, and payments of 200.00 and 300.00 make 500.00.
    const QString text = m_previews.at(1);
    // The exam of 450.00 with 200.00 paid; the radiologist's 300.00 fee paid in full.
    for (const char *expected : { "STATEMENT OF ACCOUNT", "HOSPITAL BILL", "X-RAY", "450.00", "200.00",
             "250.00", "MEDICAL FEES", "Reyes, Ana", "300.00", "Total charges:", "750.00",
             "Total payments:", "500.00", "12 Mabini Street, San Roque" })
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + u'\n' + text));
}

void TestLedger::radiologyLedgerBeside_data()
{
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<QString>("type");
    QTest::newRow("admission") << "230187"
                               << "I";
    QTest::newRow("out-patient visit") << "O23-0388B"
                                       << "O";
}

void TestLedger::radiologyLedgerBeside()
{
    QFETCH(QString, idNum);
    QFETCH(QString, type);
    // -1 is neither Accepted nor Rejected, so the later check also fails if the ledger window was
    // never reached.
    int result = -1;
    // Uses its own callback because the result must be read after the view, and because the viewer
    // here stays open instead of being answered like the statement's preview.
    open(QStringLiteral("frmLedger"), {}, [&](QDialog *d) {
        if (d->objectName() == QLatin1String("frmPatientList")) {
            d->setProperty("HospNumber", hospNumOf(idNum));
            d->setProperty("Idnumber", idNum);
            return int(QDialog::Accepted);
        }
        auto *w = qobject_cast<frmLedger *>(d);
        w->cmdSearch_Click();
        w->cmdView_Click();
        result = d->result();
        return d->result();
    });
    // The ledger window closed and left the viewer open beside the program.
    QCOMPARE(result, int(QDialog::Accepted));
    // The viewer is looked up among the shown windows, since it outlives the `open` call that led
    // to it.
    frmReport *viewer = shownWindow<frmReport>(QStringLiteral("frmReport"));
    QVERIFY(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("PATIENT'S LEDGER"));
    // The global report must be empty by now while the viewer still has its pages. For that reason
    // the text below comes from the viewer's own document and not from gCurrentReport.
    QVERIFY(!gCurrentReport);
    const QString text = viewer->crvReport()->document().pageText(0);
    for (const char *expected : { "PATIENT'S X-RAY LEDGER", "XDEMO-090", "450.00", "CLERK01" })
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + u'\n' + text));
    // The view also writes rows to tbRadioLedger under the user who logged in, here CLERK01 from
    // `init`. DISTINCT folds the rows of one type into a single value to compare.
    QCOMPARE(c().scalar(QStringLiteral(
                            "SELECT DISTINCT PatientType FROM RADIOLOGY.tbRadioLedger WHERE EmployeeID = "
                            "'CLERK01'"))
                 .toString(),
        type);
}

void TestLedger::ledgerParameters_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("printed");
    QTest::newRow("company account") << "MEDICARD HMO"
                                     << "MEDICARD HMO";
    // The company here equals the HospNum given to the header in the test, and PERSONAL is
    // expected in its place. MEDICARD HMO differs from that number and is printed as it is.
    QTest::newRow("the patient pays") << "0000301"
                                      << "PERSONAL";
}

void TestLedger::ledgerParameters()
{
    QFETCH(QString, company);
    QFETCH(QString, printed);
    ReportFixture::installShipped(QStringLiteral("RadioLedger.rpt"));
    auto report = Report::open(ReportFiles::templatePath(QStringLiteral("RadioLedger.rpt")));
    PatientStatement header;
    header.company = company;
    header.HospNum = QStringLiteral("0000301");
    header.Address1 = QStringLiteral("12 Mabini Street, San Roque");
    header.Address2 = QStringLiteral("Pasig");
    header.DcrDate = QStringLiteral("03/09/2024");
    // Fills the report's parameters from the header alone, with no ledger window involved. The
    // registration is passed separately and must arrive as ADMISSION, while DcrDate must arrive as
    // DISCHARGED.
    RadioLedger::setParameters(*report, header, QStringLiteral("240101"));
    // Collected by name so that the order of the parameters in the template does not matter. A
    // missing name gives an empty string and fails its comparison.
    QHash<QString, QString> values;
    for (const ReportParameter &p : report->ParameterFields())
        values.insert(p.Name(), p.value().toString());
    QCOMPARE(values.value(QStringLiteral("COMPANY")), printed);
    QCOMPARE(values.value(QStringLiteral("TITLE")), QStringLiteral("PATIENT'S X-RAY LEDGER"));
    // The values at hand are printed, not left blank.
    QCOMPARE(values.value(QStringLiteral("ADDRESS1")), QStringLiteral("12 Mabini Street, San Roque"));
    QCOMPARE(values.value(QStringLiteral("ADDRESS2")), QStringLiteral("Pasig"));
    QCOMPARE(values.value(QStringLiteral("ADMISSION")), QStringLiteral("240101"));
    QCOMPARE(values.value(QStringLiteral("DISCHARGED")), QStringLiteral("03/09/2024"));
}

void TestLedger::statementAddress_data()
{
    QTest::addColumn<bool>("secondLine");
    QTest::addColumn<QString>("address");
    QTest::newRow("two lines") << true << "12 Mabini Street Pasig";
    // Without a second line, the joining blank must be left out too.
    QTest::newRow("first line only, no trailing blank") << false << "12 Mabini Street";
}

void TestLedger::statementAddress()
{
    QFETCH(bool, secondLine);
    QFETCH(QString, address);
    PatientStatement header;
    header.Address1 = QStringLiteral("12 Mabini Street");
    header.Address2 = secondLine ? QStringLiteral("Pasig") : QString();
    // The flag and the text are set together: a header with Pasig has it true, and one with a null
    // second line has it false.
    header.hasAddress2 = secondLine;
    // The registration ends in a blank on purpose; the first parameter must return it untrimmed.
    const QVariantList p = header.statementParameters(QStringLiteral("240101 "));
    // Parameters are found by position, so adding or moving one shifts the indexes below. The size
    // is checked first because at(16) is valid only with 17 entries.
    QCOMPARE(p.size(), 17);
    QCOMPARE(p.at(0).toString(), QStringLiteral("240101 "));
    QCOMPARE(p.at(4).toString(), address);
    QCOMPARE(p.at(16).toString(), QStringLiteral("XR"));
}

// Creates the QApplication that the windows need and that `cleanup` asks for its top-level
// widgets.
QTEST_MAIN(TestLedger)
#include "tst_ledger.moc"
