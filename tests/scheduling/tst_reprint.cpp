/*
 * Drives frmReprint, which finds an admission, lists its charges and prints duplicates of the
 * selected one. A search opens the dialog registered as frmPatientList; the responder set in init
 * fills it from the m_pick fields, and when a print opens frmReport the same responder clicks its
 * Print. What is printed ends up in a recorder, whose texts the tests compare. A test installs the
 * report templates and creates the recorder before it prints, and selects a grid line after
 * listing the charges, since a search or a change of department empties the list.
 */
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "../reports/PdfRecorder.h"
#include "../reports/ReportFixture.h"
#include "DepartmentSettings.h"
#include "Departments.h"
#include "Globals.h"
#include "ReportState.h"
#include "SchedulingWindows.h"
#include "SqlConnection.h"
#include "frmReport.h"
#include "frmReprint.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace WindowFixture;

// A stand-in for the patient pick list: hands over the admission the test chose, or is cancelled.
class PickedAdmission : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Idnumber MEMBER Idnumber)
    Q_PROPERTY(QString HospNumber MEMBER HospNumber)
    Q_PROPERTY(bool isCancel MEMBER isCancel)
    Q_PROPERTY(int ListOption MEMBER ListOption)
    Q_PROPERTY(int SearchField MEMBER SearchField)
    Q_PROPERTY(QString SearchString MEMBER SearchString)
    Q_PROPERTY(bool ComboBoxEnable MEMBER ComboBoxEnable)
public:
    using QDialog::QDialog;
    // Declared above as properties, so code that knows the dialog only as a QObject can set and
    // read them by name. The responder in init fills Idnumber, HospNumber and isCancel; the others
    // keep their defaults unless the opener sets them.
    QString Idnumber, HospNumber, SearchString;
    bool isCancel = false, ComboBoxEnable = false;
    int ListOption = 0, SearchField = 0;
};

class TestReprint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsTheAdmissionsCharges();
    void duplicatesCarryTheirParameters_data();
    void duplicatesCarryTheirParameters();
    void requestFormNamesItsPhysicianOrNone_data();
    void requestFormNamesItsPhysicianOrNone();
    void requestFormAtBqaListsTheChargedItems();
    void newSearchEmptiesTheList();
    void costCenterSlipOfTheSelectedLine();
    void copiesAreOfTheDepartmentShown_data();
    void copiesAreOfTheDepartmentShown();

private:
    const SqlConnection &c() const { return m_db->connection(); }
    // Picks the admission in the search and lists its charges.
    void findAndList(frmReprint &w, const QString &idNum, const QString &hospNum);
    std::unique_ptr<TestDb> m_db;
    // Read by the responder when the pick list opens, so a test can change them between two
    // searches. They keep their values from test to test: init does not reset them, findAndList
    // sets all three.
    QString m_pickId, m_pickHosp;
    bool m_pickCancel = false;
};

void TestReprint::initTestCase()
{
    registerSchedulingWindows();
    // Under this name the window's search opens PickedAdmission in place of a list that would need
    // a user.
    Windows::add<PickedAdmission>(QStringLiteral("frmPatientList"));
}

void TestReprint::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(logIn(*m_db, QStringLiteral("CLERK01")));
    // A plain start for each test: separate sections, no site code. Tests that need other values
    // set them before they create their window or print. The company name and address are expected
    // at the head of the duplicates.
    G().gUnifiedSections = false;
    G().gSiteCode.clear();
    G().gCompanyName = QStringLiteral("DEMO GENERAL HOSPITAL");
    G().gCompanyAddress = QStringLiteral("1 Demo Street");
    // The admission's charges are the two lines below.
    c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = '240011'"));
    // Each line holds slip, item, description and amount. "CS-9001|XR-CHEST-PA|CHEST PA|350" is
    // split into four parts, and the last is stored as the number 350, which the grid then shows
    // as 350.00.
    for (const char *line : { "CS-9001|XR-CHEST-PA|CHEST PA|350", "CS-9002|XR-SKULL-AP|SKULL AP/LAT|520" }) {
        const QStringList v = QString::fromLatin1(line).split(QLatin1Char('|'));
        c().execute(QStringLiteral(
                        "INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RefNum, TransDate, ItemID, "
                        "Description, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, "
                        "Quantity, Amount, UserID) VALUES ('C', ?, '2026-12-09 10:15:00', ?, ?, 'XR', "
                        "'0000201', '240011', 'BAUTISTA', 'ROMEO', 'CRUZ', 1, ?, 'CLERK01')"),
            { v.at(0), v.at(1), v.at(2), v.at(3).toDouble() });
    }
    // The pick list is accepted even for a cancelled pick: the window has to learn of that from
    // isCancel and not from the dialog's result. A report viewer prints and is then closed as
    // rejected, as is any other dialog.
    Ui::setModalResponder([this](QDialog *d) {
        if (auto *pick = qobject_cast<PickedAdmission *>(d)) {
            pick->Idnumber = m_pickId;
            pick->HospNumber = m_pickHosp;
            pick->isCancel = m_pickCancel;
            return int(QDialog::Accepted);
        }
        if (auto *viewer = qobject_cast<frmReport *>(d))
            viewer->cmdPrint_Click();
        return int(QDialog::Rejected);
    });
}

void TestReprint::cleanup()
{
    Ui::setModalResponder({});
    // The report state is global and would otherwise carry over into the next test.
    resetReportState();
    G().gSiteCode.clear();
    m_db.reset();
}

void TestReprint::findAndList(frmReprint &w, const QString &idNum, const QString &hospNum)
{
    // Set before the click, because cmdSearch_Click opens the pick list and the responder reads
    // these fields then. Clearing m_pickCancel keeps an earlier cancelled pick from spoiling this
    // one. The charges come second, as listing them needs an admission.
    m_pickId = idNum;
    m_pickHosp = hospNum;
    m_pickCancel = false;
    w.cmdSearch_Click();
    w.cmdViewCharges_Click();
}

void TestReprint::listsTheAdmissionsCharges()
{
    frmReprint w;
    w.Form_Load();
    // Without an admission the button gives a message and lists nothing.
    w.cmdViewCharges_Click();
    QCOMPARE(m_db->messageTexts(), QStringList { frmReprint::noAdmissionText() });
    findAndList(w, QStringLiteral("240011"), QStringLiteral("0000201"));
    QCOMPARE(w.box(QStringLiteral("txtLastName"))->text(), QStringLiteral("BAUTISTA, ROMEO CRUZ"));
    // The room is not among the inserted charges; it comes from the admission's own data in the
    // test database.
    QCOMPARE(w.box(QStringLiteral("txtRoom"))->text(), QStringLiteral("P-305"));
    QTableWidget *grid = w.grdTable();
    QCOMPARE(grid->rowCount(), 2);
    QStringList first;
    // Columns 1 to 7 are compared; column 0 is left out.
    for (int col = 1; col <= 7; ++col)
        first << grid->item(0, col)->text();
    // The stored 2026-12-09 10:15:00 is shown month first and with no blank before AM.
    QCOMPARE(first,
        (QStringList { QStringLiteral("CS-9001"), QStringLiteral("12/09/2026 10:15AM"),
            QStringLiteral("XR-CHEST-PA"), QStringLiteral("CHEST PA"), QStringLiteral("1"),
            QStringLiteral("350.00"), QStringLiteral("CLERK01") }));
    QVERIFY(child<QPushButton>(w, QStringLiteral("cmdPrint"))->isEnabled());
    QVERIFY(child<QPushButton>(w, QStringLiteral("cmdRequestForm"))->isEnabled());
    // A patient without a company account shows no company, never the hospital number.
    c().execute(QStringLiteral("DELETE FROM PATIENT_DATA.tbPatientAccount WHERE IDNum = '240011'"));
    // The pick fields still hold admission 240011, so this finds the same patient again and
    // reloads the company box, now without an account row.
    w.cmdSearch_Click();
    QCOMPARE(w.box(QStringLiteral("txtCompany"))->text(), QString());
}

void TestReprint::duplicatesCarryTheirParameters_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("chargeSlip");
    // The texts must appear on the print in this order, so two parameters handed over in the wrong
    // order are noticed even though both are printed.
    QTest::addColumn<QStringList>("inOrder");
    QTest::newRow("charge slip") << QString() << true
                                 << QStringList { "DEMO GENERAL HOSPITAL", "1 Demo Street", "REPRINT",
                                        "CS-9002", "240011", "SKULL AP/LAT" };
    QTest::newRow("request form") << QString() << false
                                  << QStringList { "DEMO GENERAL HOSPITAL", "1 Demo Street",
                                         "BAUTISTA, ROMEO CRUZ", "0000201", "CS-9002", "SKULL AP/LAT" };
    // This site gets a different form from the same button; only the slip and the item are looked
    // for on it.
    QTest::newRow("nurse request form at ROFA")
        << QStringLiteral("ROFA") << false << QStringList { "CS-9002", "SKULL AP/LAT" };
}

// The second line's duplicates: each template gets the parameters in its own order.
void TestReprint::duplicatesCarryTheirParameters()
{
    QFETCH(QString, site);
    QFETCH(bool, chargeSlip);
    QFETCH(QStringList, inOrder);
    // All four templates are installed for every row, so the choice between them is left to the
    // window.
    for (const char *file : { "ChargeSlip_NewFormat.rpt", "RadioConsultationCharged.rpt",
             "RadioNurseRequest.rpt", "PatientPhoto.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    const ReportFixture::PrintRecorder printer;
    G().gSiteCode = site;
    frmReprint w;
    w.Form_Load();
    findAndList(w, QStringLiteral("240011"), QStringLiteral("0000201"));
    // Rows count from 0, so this is the second line, slip CS-9002. The print buttons work on the
    // current line.
    w.grdTable()->setCurrentCell(1, 1);
    if (chargeSlip)
        w.cmdPrint_Click();
    else
        w.cmdRequestForm_Click();
    // Any message here means that the print did not go through as planned; its text is given as
    // the reason for the failure.
    QVERIFY2(m_db->messageTexts().isEmpty(), qPrintable(m_db->messageTexts().join(QLatin1Char('|'))));
    QCOMPARE(printer.printed().size(), 1);
    const QString text = printer.printed().first().texts.join(QLatin1Char('\n'));
    qsizetype at = 0;
    for (const QString &expected : inOrder) {
        const qsizetype found = text.indexOf(expected, at);
        QVERIFY2(found >= 0, qPrintable(expected + QStringLiteral(" in ") + text));
        // The next search begins where this match began, so the expected texts may overlap but may
        // not go backwards.
        at = found;
    }
    // CHEST PA belongs to the first line, slip CS-9001, and would show that the wrong line or the
    // whole list was printed.
    QVERIFY(!text.contains(QStringLiteral("CHEST PA")));
}

void TestReprint::requestFormNamesItsPhysicianOrNone_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("physician");
    QTest::newRow("none") << QString() << QString() << QString();
    // A code on file is turned into the doctor's name as last name, comma, first name. With code 0
    // in the next row the typed name is taken as it stands.
    QTest::newRow("on file") << QStringLiteral("D0001") << QString() << QStringLiteral("Reyes, Ana");
    QTest::newRow("typed") << QStringLiteral("0") << QStringLiteral("DR. JUAN LUNA")
                           << QStringLiteral("DR. JUAN LUNA");
}

// The duplicate request form's physician line names the requesting physician, or stays blank:
// never a lone comma.
void TestReprint::requestFormNamesItsPhysicianOrNone()
{
    QFETCH(QString, code);
    QFETCH(QString, typedName);
    QFETCH(QString, physician);
    // Empty test values are written as NULL, so the row "none" has neither a code nor a name.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET RequestDoctorCode = ?, "
                               "RequestDoctorName = ? WHERE RefNum = 'CS-9002'"),
        { code.isEmpty() ? QVariant() : QVariant(code),
            typedName.isEmpty() ? QVariant() : QVariant(typedName) });
    for (const char *file : { "RadioConsultationCharged.rpt", "PatientPhoto.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    const ReportFixture::PrintRecorder printer;
    frmReprint w;
    w.Form_Load();
    findAndList(w, QStringLiteral("240011"), QStringLiteral("0000201"));
    w.grdTable()->setCurrentCell(1, 1);
    w.cmdRequestForm_Click();
    QCOMPARE(printer.printed().size(), 1);
    const QString text = printer.printed().first().texts.join(QLatin1Char('\n'));
    // The physician is read at -1 from the label, the patient and the slip below at 1, since the
    // name stands on the other side of its label. For the row "none" the result must be empty, so
    // a comma left over from joining two empty names fails.
    QCOMPARE(ReportFixture::lineBeside(text, QStringLiteral("Requesting physician"), -1), physician);
    QCOMPARE(ReportFixture::lineBeside(text, QStringLiteral("Patient:"), 1),
        QStringLiteral("BAUTISTA, ROMEO CRUZ"));
    QCOMPARE(ReportFixture::lineBeside(text, QStringLiteral("Charge slip:"), 1), QStringLiteral("CS-9002"));
}

// At BQA the request form lists the slip's charged items under their own headings: the
// department's examinations, then the other lines of the slip (here a doctor's fee); the other
// slip of the admission stays off the form.
void TestReprint::requestFormAtBqaListsTheChargedItems()
{
    for (const char *file : { "RadioConsultationCharged.rpt", "PatientPhoto.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    // Any doctor on file will do, so the first is taken and the expected name is read from the
    // same row.
    const Rows doctor = c().query(
        QStringLiteral("SELECT DoctorID, LastName FROM BUILD_FILE.tbCoDoctor ORDER BY DoctorID LIMIT 1"));
    QVERIFY(!doctor.isEmpty());
    // A second line on the same slip, charged to MD with the doctor's ID as its item. It carries
    // no description, so the name on the form has to be looked up from that ID.
    c().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RefNum, TransDate, ItemID, "
                       "RevenueID, DepartmentID, HospNum, IdNum, Quantity, Amount, UserID) VALUES "
                       "('R', 'CS-9002', '2026-12-09 10:15:00', ?, 'XR', 'MD', '0000201', '240011', 1, "
                       "200, 'CLERK01')"),
        { doctor.value(0, 0) });
    // Records what this form prints as PDF, using the test database's folder.
    const ReportFixture::PdfRecorder printer(m_db->folder());
    G().gSiteCode = QStringLiteral("BQA");
    frmReprint w;
    w.Form_Load();
    findAndList(w, QStringLiteral("240011"), QStringLiteral("0000201"));
    w.grdTable()->setCurrentCell(1, 1);
    w.cmdRequestForm_Click();
    QCOMPARE(m_db->messageTexts(), QStringList());
    QCOMPARE(printer.texts().size(), 1);
    QString missing;
    // The two headings have separate totals: 520.00 for the one examination and 200.00 for the
    // fee. The first text not found in its place is put into missing and becomes the failure
    // message.
    QVERIFY2(ReportFixture::containsInOrder(printer.texts().first(),
                 { "BAUTISTA, ROMEO CRUZ", "CS-9002", "CHARGED EXAMINATIONS", "XR-SKULL-AP", "SKULL AP/LAT",
                     "520.00", "Examinations charged 520.00", "OTHER CHARGES", "MD",
                     doctor.text(0, u"LastName"), "(doctor's fee)", "200.00", "Other charges 200.00" },
                 &missing),
        qPrintable(missing));
    QVERIFY(!printer.texts().first().contains(QStringLiteral("CHEST PA")));
}

// A cancelled pick keeps the list; a new patient or another department empties it and disables
// both print buttons, so no earlier line is printed.
void TestReprint::newSearchEmptiesTheList()
{
    frmReprint w;
    w.Form_Load();
    findAndList(w, QStringLiteral("240011"), QStringLiteral("0000201"));
    auto *print = child<QPushButton>(w, QStringLiteral("cmdPrint"));
    auto *form = child<QPushButton>(w, QStringLiteral("cmdRequestForm"));
    // The pick fields still name 240011, but with the cancel flag the window must ignore them and
    // keep both the patient and the lines.
    m_pickCancel = true;
    w.cmdSearch_Click();
    QCOMPARE(w.box(QStringLiteral("txtIDNum"))->text(), QStringLiteral("240011"));
    QCOMPARE(w.grdTable()->item(0, 1)->text(), QStringLiteral("CS-9001"));
    m_pickCancel = false;
    m_pickId = QStringLiteral("240012");
    m_pickHosp = QStringLiteral("0000204");
    w.cmdSearch_Click();
    QCOMPARE(w.box(QStringLiteral("txtIDNum"))->text(), QStringLiteral("240012"));
    // An emptied cell may have no item at all or one without text. The null test comes first, so
    // text() is not called on a null pointer.
    QVERIFY(!w.grdTable()->item(0, 1) || w.grdTable()->item(0, 1)->text().isEmpty());
    QVERIFY(!print->isEnabled());
    QVERIFY(!form->isEnabled());
    const ReportFixture::PrintRecorder printer;
    // Calling the slot directly gets past the disabled button, so the slot itself must also refuse
    // to print when no line is listed.
    w.cmdPrint_Click();
    QCOMPARE(printer.printed().size(), 0);

    findAndList(w, QStringLiteral("240011"), QStringLiteral("0000201"));
    QVERIFY(print->isEnabled());
    // Set before the second window is created and loaded, so that it offers the departments as
    // options.
    G().gUnifiedSections = true;
    frmReprint unified;
    unified.Form_Load();
    findAndList(unified, QStringLiteral("240011"), QStringLiteral("0000201"));
    QRadioButton *other = nullptr;
    // The window is not shown, so isVisible would be false for every option; isVisibleTo asks
    // whether the option would appear if the window did. If several are unchecked, the last one
    // found is used.
    for (QRadioButton *o : unified.findChildren<QRadioButton *>())
        if (o->isVisibleTo(&unified) && !o->isChecked())
            other = o;
    QVERIFY(other);
    other->click();
    QVERIFY(!child<QPushButton>(unified, QStringLiteral("cmdPrint"))->isEnabled());
    QVERIFY(!unified.grdTable()->item(0, 1) || unified.grdTable()->item(0, 1)->text().isEmpty());
}

// The idle cost-centre copy: the selected slip's lines only, dated at midnight of the line's day,
// with the requesting doctor, the encoder as issuer, and an audit row of the reprint.
void TestReprint::costCenterSlipOfTheSelectedLine()
{
    ReportFixture::installShipped(QStringLiteral("ChargeSlip.rpt"));
    const ReportFixture::PrintRecorder printer;
    // Code 0 with a typed name makes a physician who is not on file, so the name on the slip can
    // come only from the line itself.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadiologyRequests SET RequestDoctorCode = '0', "
                               "RequestDoctorName = 'DR. OUTSIDE REFERRER' WHERE RefNum = 'CS-9002'"));
    // The issuer's name is read from the clerk's own record, so the test does not depend on what
    // the test database calls CLERK01.
    const Rows clerk = c().query(QStringLiteral(
        "SELECT LastName, FirstName FROM PASSWORD.tbPasswordMain WHERE EmployeeID = 'CLERK01' LIMIT 1"));
    QVERIFY(!clerk.isEmpty());
    frmReprint w;
    w.Form_Load();
    findAndList(w, QStringLiteral("240011"), QStringLiteral("0000201"));
    w.grdTable()->setCurrentCell(1, 1);
    w.PrintCostCenterSlip();
    QVERIFY2(m_db->messageTexts().isEmpty(), qPrintable(m_db->messageTexts().join(QLatin1Char('|'))));
    QCOMPARE(printer.printed().size(), 1);
    const QString text = printer.printed().first().texts.join(QLatin1Char('\n'));
    // The line was charged at 10:15, yet the slip must show 12:00 AM of the same day.
    for (const QString &expected : { QStringLiteral("COST CENTER SLIP"), QStringLiteral("CS-9002"),
             QStringLiteral("12/09/2026 12:00 AM"), QStringLiteral("SKULL AP/LAT"),
             QStringLiteral("DR. OUTSIDE REFERRER"),
             clerk.text(0, u"LastName") + QStringLiteral(", ") + clerk.text(0, u"FirstName") })
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
    QVERIFY(!text.contains(QStringLiteral("CHEST PA")));
    // Exactly one audit row: a reprint that goes unrecorded fails, and so does one recorded twice.
    QCOMPARE(auditRows(*m_db, QStringLiteral("REPRINT CHARGE SLIP; CSNUM:CS-9002")), 1);
}

void TestReprint::copiesAreOfTheDepartmentShown_data()
{
    QTest::addColumn<QString>("option"); // the window's own option clicked, if any
    QTest::addColumn<bool>("refused"); // that department has no settings row
    QTest::addColumn<QString>("elsewhere"); // what another window then switches the program to
    QTest::addColumn<QString>("slip");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("form");
    // The user clicks nothing in the window, so it stays with XR and its slip CS-9002 while the
    // program moves on to US.
    QTest::newRow("another window switches")
        << QString() << false << QStringLiteral("US") << QStringLiteral("CS-9002") << QStringLiteral("X-RAY")
        << QStringLiteral("XRAY");
    // The click on US fails for want of settings, so the window must go on with XR in its list,
    // its options and its copies.
    QTest::newRow("own option refused")
        << QStringLiteral("US") << true << QString() << QStringLiteral("CS-9002") << QStringLiteral("X-RAY")
        << QStringLiteral("XRAY");
    // The window goes to US and the program then back to XR. The copies must be of US, slip
    // CS-9003, although XR is the program's department by then.
    QTest::newRow("own option, then another window")
        << QStringLiteral("US") << false << QStringLiteral("XR") << QStringLiteral("CS-9003")
        << QStringLiteral("ULTRASOUND") << QStringLiteral("ULTRA");
}

// The copies are of the department the window lists and checks, whatever the program was
// switched to since; the other window's switch stands for what the user opens next.
void TestReprint::copiesAreOfTheDepartmentShown()
{
    QFETCH(QString, option);
    QFETCH(bool, refused);
    QFETCH(QString, elsewhere);
    QFETCH(QString, slip);
    QFETCH(QString, section);
    QFETCH(QString, form);
    for (const char *file :
        { "ChargeSlip_NewFormat.rpt", "RadioConsultationCharged.rpt", "PatientPhoto.rpt", "ChargeSlip.rpt" })
        ReportFixture::installShipped(QLatin1String(file));
    // The same admission also gets a charge under US, so each department has a slip of its own and
    // a copy from the wrong one can be told by its number.
    c().execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, RefNum, TransDate, ItemID, Description, "
        "RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, Quantity, Amount, UserID) VALUES ('C', "
        "'CS-9003', '2026-12-09 11:00:00', 'US-ABD', 'WHOLE ABDOMEN', 'US', '0000201', '240011', 'BAUTISTA', "
        "'ROMEO', 'CRUZ', 1, 1500, 'CLERK01')"));
    if (refused)
        c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = ?"), { option });
    // The settings rows get the flag as well as the global below, so the two agree whichever
    // department's settings are loaded.
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET UnifiedSections = '1'"));
    G().gUnifiedSections = true;
    frmReprint w;
    w.Form_Load();
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
    findAndList(w, QStringLiteral("240011"), QStringLiteral("0000201"));
    QRadioButton *xr = nullptr, *clicked = nullptr;
    for (QRadioButton *o : w.findChildren<QRadioButton *>()) {
        if (o->text() == QLatin1String("XR"))
            xr = o;
        if (!option.isEmpty() && o->text() == option)
            clicked = o;
    }
    // Before any click the window must stand on XR, the department of the login.
    QVERIFY(xr && xr->isChecked());
    if (!option.isEmpty()) {
        QVERIFY(clicked);
        clicked->click();
        // A refused option must not stay checked: XR is checked again and US is not. An accepted
        // one leaves XR unchecked.
        QCOMPARE(xr->isChecked(), refused);
        QCOMPARE(clicked->isChecked(), !refused);
        QCOMPARE(m_db->messageTexts(),
            refused ? QStringList { QStringLiteral("Settings for Revenue Code has not yet been set.") }
                    : QStringList());
        // Clicking another department empties the list, so the charges are listed again before a
        // line is looked for.
        w.cmdViewCharges_Click();
    }
    if (!elsewhere.isEmpty()) {
        // Done after the window has listed its charges, so the program's department and the
        // window's can now differ.
        QVERIFY(StoredProcs::SwitchDepartment(elsewhere));
        StoredProcs::LoadDepartmentSettings(G().gRevenueID);
    }
    // Kept to check at the end that printing leaves the program in the department it was in.
    const QString program = G().gRevenueID;
    // The line is found by its slip number, as its row depends on the department listed. Exactly
    // one match also proves that the list is of the expected department.
    const QList<QTableWidgetItem *> line = w.grdTable()->findItems(slip, Qt::MatchExactly);
    QCOMPARE(line.size(), 1);
    w.grdTable()->setCurrentCell(line.first()->row(), 1);

    const ReportFixture::PrintRecorder printer;
    // A click on a disabled QPushButton does nothing, so the count of three prints also proves
    // that both buttons are enabled. The cost-centre slip is called directly, as in its own test.
    child<QPushButton>(w, QStringLiteral("cmdPrint"))->click();
    child<QPushButton>(w, QStringLiteral("cmdRequestForm"))->click();
    w.PrintCostCenterSlip();
    QCOMPARE(printer.printed().size(), 3);
    const QString heads[] = { QStringLiteral("DEPARTMENT OF RADIOLOGY - ") + section,
        QStringLiteral("RADIOLOGY REQUEST FORM - ") + section };
    // The prints are recorded in the order of the calls above: charge slip, then request form. The
    // third, the cost-centre slip, has no heading in this list and is only counted.
    for (int i = 0; i < 2; ++i) {
        const QString text = printer.printed().at(i).texts.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(heads[i]) && text.contains(slip), qPrintable(text));
    }
    // The audit row's Form must follow the window's department too: ULTRA for a slip of US, even
    // when the program stands on XR.
    QCOMPARE(c().scalar(QStringLiteral("SELECT Form FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity = ?"),
                    { QStringLiteral("REPRINT CHARGE SLIP; CSNUM:") + slip })
                 .toString(),
        form);
    QCOMPARE(G().gRevenueID, program);
}

// The moc include below covers both Q_OBJECT classes of this source file, PickedAdmission and
// TestReprint.
QTEST_MAIN(TestReprint)

#include "tst_reprint.moc"
