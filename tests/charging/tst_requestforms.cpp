/*
 * Checks which forms a saved request produces, what is filled into them and what text they carry.
 * Before each test or data row, init() builds a new database, templates, print recorder and dialog
 * responder, then stores one request; cleanup() takes them down again. Forms leave RequestForms by
 * two routes: the printer, caught by m_printer or by a sink the test sets itself, and the modal
 * viewer, caught in m_shown. Tests choose the route through the globals, which must be set before
 * the print call.
 */
#include "TestDb.h"

#include "../reports/PdfRecorder.h"
#include "../reports/ReportFixture.h"
#include "Clock.h"
#include "CurrentUser.h"
#include "Departments.h"
#include "Globals.h"
#include "PatientChecks.h"
#include "RadError.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "ReportState.h"
#include "RequestForms.h"
#include "RequestStatements.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "frmReport.h"

#include <poppler-qt6.h>

#include <QtTest>

namespace {

// Links the stored rows to the Request passed to RequestForms; init() saves the exam under this
// number, so both sides must use the same one.
const QString Slip = QStringLiteral("C501X");

// Built in memory, not read back from the database. The trailing blank in idNum matters:
// parameters() expects it trimmed off, while costCenterParameters() expects ADMNO to keep it.
RequestForms::Request savedRequest()
{
    RequestForms::Request r;
    r.slipNumber = Slip;
    r.idNum = QStringLiteral("O24-0011B ");
    r.hospNum = QStringLiteral("0000202");
    r.roomNo = QStringLiteral("OPD");
    r.doctor = QStringLiteral("Dr. Reyes");
    r.age = QStringLiteral("41");
    r.lastName = QStringLiteral("SANTOS");
    r.firstName = QStringLiteral("ANA");
    r.middleName = QStringLiteral("CRUZ");
    r.actingUser = QStringLiteral("CLERK01");
    return r;
}

// The text has to be taken while the dialog is up, because gCurrentReport is already empty once
// PrintCostCenterSlip() returns.
struct Shown
{
    QString caption;
    QString text; // the report as it renders at the moment it is shown
};

} // namespace

class TestRequestForms : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again before every data row, so no row sees
    // what an earlier one recorded.
    void init();
    void cleanup();
    void parameters();
    void costCenterParameters();
    void formsPrinted_data();
    void formsPrinted();
    void printedPdfText();
    void chargeSlipWithoutDoctor();
    void chargeSlipListsEachFeeOnce_data();
    void chargeSlipListsEachFeeOnce();
    void costCenterSlipUsesTheShippedTemplate();
    void checkChargeSlip();

private:
    // Dereferences m_db, so it may be called only between init() and the end of cleanup().
    const SqlConnection &c() const { return m_db->connection(); }
    void saveRequest();
    // The exam with its reader's fee under `slip`, and a professional fee of `feeDoctor` when
    // one is named.
    void writeRequest(const QString &slip, bool inPatient, const QString &feeDoctor);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<ReportFixture::PrintRecorder> m_printer;
    // Filled by the modal responder in the order the viewers open. A test that prints twice must
    // clear it before reading index 0 again.
    QList<Shown> m_shown;
};

void TestRequestForms::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("CLERK01")));
    // The expected parameter lists contain XR although savedRequest() carries no department, so
    // the current department has to be set here.
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
    m_db->recordMessages();
    resetReportState();
    Globals &g = G();
    g.gCompanyName = QStringLiteral("Saint Luke General Hospital");
    g.gCompanyAddress = QStringLiteral("1 Main Street, Quezon City");
    g.gCompanyLine3 = QString();
    // Installed afresh each time because costCenterSlipUsesTheShippedTemplate() overwrites and
    // then deletes ChargeSlip.rpt.
    for (const char *file : { "ChargeSlip_NewFormat.rpt", "RadioConsultationCharged.rpt",
             "RadioConsultation_Version2.rpt", "ChargeSlip.rpt", "PatientPhoto.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    m_printer = std::make_unique<ReportFixture::PrintRecorder>();
    m_shown.clear();
    // Answers modal dialogs in place of a user, so a preview cannot block the run. Dialogs other
    // than frmReport are rejected too but leave no entry in m_shown.
    Ui::setModalResponder([this](QDialog *dialog) {
        if (auto *window = qobject_cast<frmReport *>(dialog)) {
            Shown s { window->windowTitle(), {} };
            // Without a current report the caption is still recorded, with empty text.
            if (gCurrentReport) {
                const ReportDocument doc = gCurrentReport->render(c());
                for (int i = 0; i < doc.pageCount(); ++i)
                    s.text += doc.pageText(i);
            }
            m_shown.append(s);
        }
        return int(QDialog::Rejected);
    });
    saveRequest();
}

void TestRequestForms::cleanup()
{
    // The responder captures this and renders through c(), so it is removed before m_db is
    // released.
    Ui::setModalResponder({});
    // Done here and not at the end of costCenterParameters(), since a failed QCOMPARE returns
    // early and would leave the clock fixed for later tests.
    Clock::setFixed({});
    resetReportState();
    m_printer.reset();
    m_db.reset();
}

void TestRequestForms::saveRequest()
{
    // The description exists only in this price list entry; writeRequest() stores just the code
    // T-CHEST. A form that prints "Chest PA and lateral" must therefore have looked it up.
    c().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, Description, RateA) "
                       "VALUES ('XR', 'T-CHEST', 'Chest PA and lateral', 450)"));
    writeRequest(Slip, false, {});
}

// One call gives two charges, 450 for the exam and 150 for its reader, or 600 in total. With
// feeDoctor there is a third of 200, making 800. The price list is left alone, so a second slip
// can be written in the same test.
void TestRequestForms::writeRequest(const QString &slip, bool inPatient, const QString &feeDoctor)
{
    RequestStatements::Request r;
    r.revenueId = QStringLiteral("XR");
    r.sectionGType = QStringLiteral("XR");
    r.sectionForm = QStringLiteral("XRAY");
    r.slipNumber = slip;
    r.hospNum = QStringLiteral("0000202");
    r.idNum = QStringLiteral("O24-0011B");
    r.roomNo = QStringLiteral("OPD");
    r.doctorId = QStringLiteral("0");
    r.doctorName = QStringLiteral("Dr. Reyes");
    // Comes out on the request form; printedPdfText() looks for this text there.
    r.information[7] = QStringLiteral("Persistent cough");
    r.actingUser = QStringLiteral("CLERK01");
    r.loggedInUser = QStringLiteral("CLERK01");
    r.inPatient = inPatient;
    // One writer serves both lines, so the exam and the doctor's fee share the slip number, the
    // patient and the inPatient flag.
    const RequestStatements s(c(), r);
    RequestStatements::Line line;
    line.department = QStringLiteral("XR");
    line.code = QStringLiteral("T-CHEST");
    line.quantity = QStringLiteral("1");
    line.amount = QStringLiteral("450");
    line.reader = QStringLiteral("D0001");
    line.readerFee = QStringLiteral("150");
    line.stat = QStringLiteral("Routine");
    s.write(line);
    if (feeDoctor.isEmpty())
        return;
    // The doctor's code stands in the item code under department MD, and no reader is set, so this
    // line adds a single charge.
    RequestStatements::Line fee;
    fee.department = QStringLiteral("MD");
    fee.code = feeDoctor;
    fee.quantity = QStringLiteral("1");
    fee.amount = QStringLiteral("200");
    s.write(fee);
}

// The lists are compared by position, so this pins the order as well as the values. The charge
// slip takes the address before the company name, the two request forms the name before the
// address. Only requestFormParameters() gives the clerk's name in capitals.
void TestRequestForms::parameters()
{
    const RequestForms::Request r = savedRequest();
    const QString clerk = G().gCurrentUser->employeename();
    QCOMPARE(RequestForms::chargeSlipParameters(r),
        QVariantList({ Slip, QStringLiteral("O24-0011B"), QStringLiteral("XR"), G().gCompanyAddress,
            G().gCompanyName, clerk, QStringLiteral("0") }));
    QCOMPARE(RequestForms::requestFormParameters(r),
        QVariantList({ Slip, QStringLiteral("XR"), G().gCompanyName, G().gCompanyAddress, QString(),
            clerk.toUpper(), QStringLiteral("0000202"), QString() }));
    QCOMPARE(RequestForms::clientRequestFormParameters(r),
        QVariantList({ Slip, QStringLiteral("XR"), G().gCompanyName, G().gCompanyAddress, QString(), clerk,
            QStringLiteral("0000202") }));
}

void TestRequestForms::costCenterParameters()
{
    // Must be saved before costCenterParameters() runs; the number is expected back with "TIN NO.
    // " in front.
    Settings::SaveSetting(QStringLiteral("KORVANRADIOLOGY"), QStringLiteral("REPORTS"),
        QStringLiteral("TaxIdNumber"), QStringLiteral("000-123-456"));
    const QDateTime now(QDate(2026, 3, 4), QTime(9, 30));
    // With the clock held still, CHARGEDATE can be compared for equality.
    Clock::setFixed(now);
    // The NULL middle name is a case of its own: the nurse's name is expected as "GARCIA, LUZ "
    // with the separating blank left at the end.
    c().execute(
        QStringLiteral("INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, "
                       "OriginalDepartment) VALUES ('N-7', 'GARCIA', 'LUZ', NULL, 1)"));
    RequestForms::Request r = savedRequest();
    r.requestingNurse = QStringLiteral("N-7");
    r.nursingRequest = true;
    auto values = RequestForms::costCenterParameters(r);
    // Captures values by reference, so after the reassignment below it searches the second list.
    // An absent name gives "<missing>" rather than an invalid QVariant, which would turn into an
    // empty string and pass the checks that expect one, such as REMARKS.
    const auto value = [&](const char *name) {
        for (const auto &[key, v] : values) {
            if (key == QLatin1String(name))
                return v;
        }
        return QVariant(QStringLiteral("<missing>"));
    };
    QCOMPARE(values.size(), 19);
    QCOMPARE(value("TITLE").toString(), QStringLiteral(" COST CENTER SLIP"));
    QCOMPARE(value("PATIENT").toString(), QStringLiteral("SANTOS, ANA CRUZ"));
    QCOMPARE(value("ADMNO").toString(), QStringLiteral("O24-0011B "));
    QCOMPARE(value("REMARKS").toString(), QString());
    QCOMPARE(value("REMARKSTITLE").toString(), QStringLiteral("Remarks"));
    QCOMPARE(value("CHARGEDATE").toDateTime(), now);
    QCOMPARE(value("TIN").toString(), QStringLiteral("TIN NO. 000-123-456"));
    QCOMPARE(value("COSTCENTERNUM").toString(), Slip);
    QCOMPARE(value("REQUESTINGNURSE").toString(), QStringLiteral("GARCIA, LUZ "));
    QCOMPARE(value("USERID").toString(), QStringLiteral("CLERK01"));
    // No account: the hospital number; an unknown nurse keeps the code.
    QCOMPARE(value("COMPANY").toString(),
        StoredProcs::SearchAccount(QStringLiteral("O24-0011B")).trimmed().isEmpty()
            ? QStringLiteral("0000202")
            : StoredProcs::SearchAccount(QStringLiteral("O24-0011B")));
    // Second pass: N-99 has no row in tbPasswordMain, and with nursingRequest off the remarks
    // title is expected to be empty instead of "Remarks".
    r.requestingNurse = QStringLiteral("N-99");
    r.nursingRequest = false;
    values = RequestForms::costCenterParameters(r);
    QCOMPARE(value("REQUESTINGNURSE").toString(), QStringLiteral("N-99"));
    QCOMPARE(value("REMARKSTITLE").toString(), QString());
}

// The rows spell out the routing. Without gClientForm, gAutoPrintForms sends the forms to the
// printer or to the viewer. With it, the site code decides: at the client site the slip is shown
// whatever gAutoPrintForms says, and only the request form follows that flag; at another site
// nothing comes out.
void TestRequestForms::formsPrinted_data()
{
    QTest::addColumn<bool>("clientForm");
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("requestForm");
    QTest::addColumn<bool>("autoPrint");
    // Column names must match the QFETCH and QTEST names in formsPrinted(), which are looked up as
    // strings at run time.
    QTest::addColumn<QStringList>("printed"); // report titles sent to the printer
    QTest::addColumn<QStringList>("shown"); // viewer captions

    const QStringList none;
    QTest::newRow("auto-print, both")
        << false << "" << true << true << QStringList { "Charge Slip", "Radiology Request Form" } << none;
    QTest::newRow("auto-print, slip only")
        << false << "" << false << true << QStringList { "Charge Slip" } << none;
    // Viewer captions are not the report titles: the same slip is "Charge Slip" on the printer,
    // "CHARGESLIP" in this preview and "Charge Slip C501X" at the client site.
    QTest::newRow("preview, both") << false << "" << true << false << none
                                   << QStringList { "CHARGESLIP", "REQUESTFORM" };
    // Both forms and auto-print are switched on here, so the site code alone is what holds them
    // back.
    QTest::newRow("client form elsewhere prints nothing") << true << "OTHER" << true << true << none << none;
    QTest::newRow("client site, slip only")
        << true << "ZIRBEK" << false << true << none << QStringList { "Charge Slip C501X" };
    QTest::newRow("client site, form printed")
        << true << "ZIRBEK" << true << true << QStringList { "Radiology Request Form" }
        << QStringList { "Charge Slip C501X" };
    QTest::newRow("client site, form shown") << true << "ZIRBEK" << true << false << none
                                             << QStringList { "Charge Slip C501X", "Radiology Request Form" };
}

void TestRequestForms::formsPrinted()
{
    QFETCH(bool, clientForm);
    QFETCH(QString, site);
    QFETCH(bool, requestForm);
    QFETCH(bool, autoPrint);
    Globals &g = G();
    g.gClientForm = clientForm;
    g.gSiteCode = site;
    g.gOPDRequestForm = requestForm;
    g.gAutoPrintForms = autoPrint;
    RequestForms::Print(savedRequest());
    QStringList printed;
    for (const ReportFixture::Printed &p : m_printer->printed()) {
        printed << p.title;
        QCOMPARE(p.copies, 1);
    }
    // Compares with the current row's column, order included: the slip has to come before the
    // request form.
    QTEST(printed, "printed");
    QStringList shown;
    for (const Shown &s : m_shown)
        shown << s.caption;
    QTEST(shown, "shown");
    // No message may appear in any row, not even in the one where nothing is printed.
    QCOMPARE(m_db->messageTexts(), QStringList());
}

// Printed straight to the printer, each form as a PDF carries the hospital form's parts.
void TestRequestForms::printedPdfText()
{
    QStringList pdfTexts;
    int n = 0;
    // Writes every printed document to a numbered PDF and reads it back, so the checks see what
    // the exported file holds. The slip arrives first, as form1.pdf and index 0, the request form
    // second, as form2.pdf and index 1.
    ReportPrinter::setSink([&](const ReportDocument &doc, int copies) {
        const QString pdf = QDir(m_db->folder()).filePath(QStringLiteral("form%1.pdf").arg(++n));
        doc.exportPdf(pdf, copies);
        const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
        QString text;
        // A PDF that cannot be loaded leaves the text empty, so the checks below fail with a
        // message instead of a crash. simplified() folds line breaks and runs of blanks so that
        // phrases of several words match, and the added blank keeps the words of adjacent pages
        // apart.
        for (int i = 0; read && i < read->numPages(); ++i)
            text += read->page(i)->text(QRectF()).simplified() + QLatin1Char(' ');
        pdfTexts << text;
    });
    Globals &g = G();
    g.gClientForm = false;
    g.gOPDRequestForm = true;
    g.gAutoPrintForms = true;
    RequestForms::PrintRequestForms(savedRequest());
    // Guards the at(0) and at(1) calls below, since QCOMPARE leaves the function on failure.
    QCOMPARE(pdfTexts.size(), 2);
    // The expected name is read from the patient master, in capitals, not taken from
    // savedRequest().
    const QString patient
        = c().scalar(QStringLiteral("SELECT LastName FROM PATIENT_DATA.tbMaster WHERE HospNum = '0000202'"))
              .toString()
              .toUpper();
    // The total is the exam plus its reader's fee: 450.00 + 150.00 = 600.00.
    for (const char *expected : { "Saint Luke General Hospital", "CHARGE SLIP", "C501X", "0000202",
             "O24-0011B", "Chest PA and lateral", "450.00", "150.00", "TOTAL", "600.00", "Prepared by" })
        QVERIFY2(pdfTexts.at(0).contains(QLatin1String(expected)),
            qPrintable(expected + (" in " + pdfTexts.at(0))));
    QVERIFY2(pdfTexts.at(0).contains(patient), qPrintable(pdfTexts.at(0)));
    for (const char *expected : { "RADIOLOGY REQUEST FORM", "Persistent cough", "Chest PA and lateral",
             "Routine", "Dr. Reyes", "Requesting physician" })
        QVERIFY2(pdfTexts.at(1).contains(QLatin1String(expected)),
            qPrintable(expected + (" in " + pdfTexts.at(1))));
    // The reader's fee belongs on the charge slip and must not show on the request form.
    QVERIFY(!pdfTexts.at(1).contains(QLatin1String("150.00")));
}

// A request without a requesting doctor prints no lone comma after "Requested by:".
void TestRequestForms::chargeSlipWithoutDoctor()
{
    // Only the stored row loses its doctor; the Request passed below still names Dr. Reyes.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET RequestDoctorName = NULL, "
                               "RequestDoctorCode = '0' WHERE RefNum = ?"),
        { Slip });
    QString text;
    // Keeps the first document that has text; with gOPDRequestForm off, that is the charge slip.
    ReportPrinter::setSink([&](const ReportDocument &doc, int) {
        if (text.isEmpty())
            for (int i = 0; i < doc.pageCount(); ++i)
                text += doc.pageText(i);
    });
    Globals &g = G();
    g.gClientForm = false;
    g.gOPDRequestForm = false;
    g.gAutoPrintForms = true;
    RequestForms::PrintRequestForms(savedRequest());
    QVERIFY2(text.contains(QLatin1String("Requested by:")), qPrintable(text));
    // Blanks are folded first, so a comma set some distance after the label is found as well.
    QVERIFY2(!text.simplified().contains(QLatin1String("Requested by: ,")), qPrintable(text));
    QVERIFY(!text.contains(QLatin1String(" , ")));
}

void TestRequestForms::chargeSlipListsEachFeeOnce_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::newRow("an out-patient's request") << false;
    QTest::newRow("an admission's request") << true;
}

// The out-patient and in-patient windows write a request row beside each fee's doctor charge:
// the slip lists the fee once, by that row, and its total is the request's.
void TestRequestForms::chargeSlipListsEachFeeOnce()
{
    QFETCH(bool, inPatient);
    // A number of its own keeps the request saved by init() under C501X out of the count and off
    // the slip.
    const QString slip = QStringLiteral("C502X");
    writeRequest(slip, inPatient, QStringLiteral("D0100"));
    // Exam, reader's fee and doctor's fee. This proves that the doctor's charge exists before the
    // slip is checked for listing it once.
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE RefNum = ?"), { slip })
            .toInt(),
        3);
    Globals &g = G();
    g.gClientForm = false;
    g.gOPDRequestForm = false;
    g.gAutoPrintForms = true;
    RequestForms::Request printed = savedRequest();
    printed.slipNumber = slip;
    RequestForms::PrintRequestForms(printed);
    QCOMPARE(m_printer->printed().size(), 1);
    const QString text = m_printer->printed().at(0).texts.join(QLatin1Char('\n'));
    QString missing;
    // The order ties each amount to its code. The total is 450 + 150 + 200 = 800; a fee listed
    // twice would raise it to 1000 and the line count to 4.
    QVERIFY2(ReportFixture::containsInOrder(text,
                 { "T-CHEST", "450.00", "Chest PA and lateral", "D0001", "150.00", "D0100", "200.00",
                     "FERNANDEZ, ANTONIO (doctor's fee)", "TOTAL", "800.00", "3 line(s)" },
                 &missing),
        qPrintable(missing));
    // Counts the code itself, so a repeated fee row cannot hide behind the in-order match.
    QCOMPARE(text.count(QLatin1String("D0100")), 1);
}

// A customised copy does not replace the client site's slip; a parameter of another name keeps
// its own value.
void TestRequestForms::costCenterSlipUsesTheShippedTemplate()
{
    ReportFixture::writeTemplate(QStringLiteral("customised/ChargeSlip.rpt"),
        QStringLiteral(
            "<report title=\"Customised\"><detail height=\"5\"><text>customised</text></detail></report>"));
    RequestForms::PrintCostCenterSlip(savedRequest());
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.at(0).caption, QStringLiteral("Charge Slip C501X"));
    QVERIFY2(m_shown.at(0).text.contains(QLatin1String("COST CENTER SLIP")), qPrintable(m_shown.at(0).text));
    QVERIFY(m_shown.at(0).text.contains(QLatin1String("SANTOS, ANA CRUZ")));
    QVERIFY(m_shown.at(0).text.contains(QLatin1String("Chest PA and lateral")));
    QVERIFY(!m_shown.at(0).text.contains(QLatin1String("customised")));
    // The report is released once the viewer has closed, so nothing is left over for the next
    // form.
    QVERIFY(!gCurrentReport);

    // Replacing the file between two calls also shows that the template is read again for each
    // slip. Patient is filled from the value named PATIENT, so case does not matter in the match;
    // Extra has no counterpart and prints as empty brackets.
    ReportFixture::writeTemplate(QStringLiteral("ChargeSlip.rpt"),
        QStringLiteral(
            "<report title=\"Slip\"><parameters><parameter name=\"Patient\"/><parameter name=\"Extra\"/>"
            "</parameters><reportheader height=\"5\"><text>[{?Patient}] "
            "[{?Extra}]</text></reportheader></report>"));
    m_shown.clear();
    RequestForms::PrintCostCenterSlip(savedRequest());
    QVERIFY2(
        m_shown.at(0).text.contains(QLatin1String("[SANTOS, ANA CRUZ] []")), qPrintable(m_shown.at(0).text));

    // The customised copy written above is still there, so the exception also shows that it does
    // not serve as a fallback.
    QFile::remove(QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("ChargeSlip.rpt")));
    QVERIFY_THROWS_EXCEPTION(RadError, RequestForms::PrintCostCenterSlip(savedRequest()));
}

// False means the number is already taken. Blanks around it are ignored, but case and inner blanks
// count: "  C501X " matches the saved slip, while "c501x" and "C501 X" pass as unused.
void TestRequestForms::checkChargeSlip()
{
    QVERIFY(!RequestForms::CheckChargeSlip(Slip));
    QVERIFY(!RequestForms::CheckChargeSlip(QStringLiteral("  C501X ")));
    QVERIFY(RequestForms::CheckChargeSlip(QStringLiteral("c501x")));
    QVERIFY(RequestForms::CheckChargeSlip(QStringLiteral("C501 X")));
    QVERIFY(RequestForms::CheckChargeSlip(QStringLiteral("C999X")));
}

// Supplies main() with the application object that the report windows need. The moc include after
// it is required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestRequestForms)
#include "tst_requestforms.moc"
