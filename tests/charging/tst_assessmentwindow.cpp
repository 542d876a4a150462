// The assessment window and the assessment status list, headless: opened by name as the main
// window opens them, driven through their controls, with the messages and the rows written.
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "../reports/ReportFixture.h"
#include "AssessmentEntry.h"
#include "ChargeGridWidget.h"
#include "ChargingWindows.h"
#include "Components.h"
#include "RadioSearchDb.h"
#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "ReportState.h"
#include "RowsModel.h"
#include "clsRadioSearch.h"
#include "frmAssess.h"
#include "frmAssessStatus.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace C = AssessmentColumn;

namespace {

class FakePatientList : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int ListOption MEMBER ListOption)
    Q_PROPERTY(bool ComboBoxEnable MEMBER ComboBoxEnable)
    Q_PROPERTY(QString SearchString MEMBER SearchString)
    Q_PROPERTY(int SearchField MEMBER SearchField)
    Q_PROPERTY(bool isCancel MEMBER isCancel)
    Q_PROPERTY(QString SearchOption1 MEMBER SearchOption1)
    Q_PROPERTY(QString Idnumber MEMBER Idnumber)
public:
    using QDialog::QDialog;
    int ListOption = 0;
    bool ComboBoxEnable = true;
    QString SearchString;
    int SearchField = 0;
    bool isCancel = false;
    QString SearchOption1;
    QString Idnumber;
};

} // namespace

class TestAssessmentWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void findEnterSaveAndPrint();
    void patientListPickAndCancel();
    void closingAsksWhileUnsaved();
    void refusedWithoutMarkupSetup();
    void statusListRevokeAndReprint();

private:
    const SqlConnection &c() const { return m_db->connection(); }
    int open(const QString &window, const std::function<void(QDialog &)> &drive);
    static void enterCode(frmAssess &w, int row, const QString &department, const QString &code);

    std::unique_ptr<TestDb> m_db;
    std::function<void(QDialog &)> m_drive;
    std::function<int(FakePatientList &)> m_list;
};

void TestAssessmentWindow::initTestCase()
{
    registerChargingWindows();
    Windows::add<FakePatientList>(QStringLiteral("frmPatientList"));
}

void TestAssessmentWindow::init()
{
    SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    m_db = std::make_unique<TestDb>();
    QVERIFY(WindowFixture::logIn(*m_db, QStringLiteral("CLERK01")));
    installRadioSearch();
    gSearchFacade().Initialize_Classes();
    Globals &g = G();
    g.gCodeSearch = std::make_unique<CodeSearch>();
    g.gCodeSearch->setConnection(&m_db->connection());
    g.gDrugSearch = std::make_unique<DrugSearch>();
    QVERIFY(g.gDrugSearch->InitConnect(&m_db->connection()));
    g.gCompanyName = QStringLiteral("Saint Luke General Hospital");
    g.gCompanyAddress = QStringLiteral("1 Main Street, Quezon City");
    resetReportState();
    c().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET HolidayMarkUp = '0' WHERE RevenueID = 'XR'"));
    StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"));
    m_drive = {};
    m_list = {};
    Ui::setModalResponder([this](QDialog *d) {
        if (auto *list = qobject_cast<FakePatientList *>(d))
            return m_list ? m_list(*list) : int(QDialog::Rejected);
        if (d->objectName() == QLatin1String("frmAssess")
            || d->objectName() == QLatin1String("frmAssessStatus")) {
            if (m_drive)
                m_drive(*d);
            return d->result();
        }
        return int(QDialog::Rejected);
    });
}

void TestAssessmentWindow::cleanup()
{
    SqlConnection::setFixedServerNow({});
    Ui::setModalResponder({});
    ReportPrinter::setSink({});
    RadioSearching::setFactory({});
    gSearchFacade().Initialize_Classes();
    resetReportState();
    G().gCodeSearch.reset();
    G().gDrugSearch.reset();
    G().gAutoPrintForms = G().gCashRequestForm = G().gImagingReason = false;
    m_db.reset();
}

int TestAssessmentWindow::open(const QString &window, const std::function<void(QDialog &)> &drive)
{
    m_drive = drive;
    const Windows::Outcome o = Windows::showModal(window);
    return o.shown ? o.result : -1;
}

void TestAssessmentWindow::enterCode(frmAssess &w, int row, const QString &department, const QString &code)
{
    ChargeGridEditor &e = w.entry().editor();
    ChargeGridModel &m = w.entry().model();
    while (m.lineCount() < row)
        m.appendLine();
    m.setCell(row, C::Department, department);
    e.leaveCell();
    e.setCurrent(row, C::Code);
    e.enterCell();
    e.editorChanged(code);
    e.editorKeyPress(13);
    w.grid()->sync();
}

// The out-patient found by the registration number, an exam priced at its A rate, a duplicate
// refused, a reader named; Save/Print writes the lines under a new number and prints the slip.
void TestAssessmentWindow::findEnterSaveAndPrint()
{
    ReportFixture::installShipped(QStringLiteral("ChargeSlip_NewFormat.rpt"));
    int printed = 0;
    ReportPrinter::setSink([&](const ReportDocument &, int) { ++printed; });
    G().gAutoPrintForms = true;
    const int counter
        = c().scalar(QStringLiteral("SELECT AssessmentNum FROM BILLING.tbAssessmentNum")).toInt();
    QString total;
    const int result = open(QStringLiteral("frmAssess"), [&](QDialog &d) {
        auto &w = static_cast<frmAssess &>(d);
        QCOMPARE(w.findChild<QWidget *>(QStringLiteral("fraExams"))->isEnabled(), false);
        w.setText(QStringLiteral("txtSname"), QStringLiteral("O24-0011B"));
        w.cmdFind_Click();
        QCOMPARE(w.text(QStringLiteral("txtHospNum")), QStringLiteral("0000202"));
        QCOMPARE(w.text(QStringLiteral("txtIDNum")), QStringLiteral("O24-0011B"));
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("fraExams"))->isEnabled());
        enterCode(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        const ChargeGridModel &m = w.entry().model();
        QCOMPARE(m.cell(1, C::Price), QStringLiteral("350.00"));
        QCOMPARE(m.cell(1, C::RegularPrice), QStringLiteral("350.00"));
        QCOMPARE(m.cell(1, C::Quantity), QStringLiteral("1"));
        QCOMPARE(m.cell(1, C::Amount), QStringLiteral("350.00"));
        enterCode(w, 2, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("Exam already selected.") });
        QCOMPARE(m.cell(2, C::Code), QString());
        total = w.text(QStringLiteral("txtGross"));
        w.setText(QStringLiteral("txtReason"), QStringLiteral("Cough"));
        w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("0"));
        w.findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(total, QStringLiteral("350.00"));
    QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("Exam already selected.") });
    const Rows lines = c().query(QStringLiteral("SELECT refnum, ItemID, Amount, IDNum, HospNum, Reason FROM "
                                                "BILLING.tbCashAssessment WHERE HospNum = '0000202'"));
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.text(0, u"refnum"), QStringLiteral("XR%1").arg(counter));
    QCOMPARE(lines.value(0, u"Amount").toDouble(), 350.0);
    QCOMPARE(lines.text(0, u"Reason"), QStringLiteral("Cough"));
    QCOMPARE(printed, 1);
    QCOMPARE(WindowFixture::auditRows(*m_db, QStringLiteral("ASSESSMENT ENTRY; HOSPNUM:0000202")), 1);
}

// A patient the search does not find opens the patient list; its pick fills the patient, and a
// list left without a choice changes nothing.
void TestAssessmentWindow::patientListPickAndCancel()
{
    QString searched;
    m_list = [&](FakePatientList &list) {
        searched
            = QStringLiteral("%1 %2 %3").arg(list.ListOption).arg(list.SearchField).arg(list.SearchString);
        list.isCancel = false;
        list.SearchOption1 = QStringLiteral("4");
        list.Idnumber = QStringLiteral("O24-0011B");
        return int(QDialog::Accepted);
    };
    open(QStringLiteral("frmAssess"), [&](QDialog &d) {
        auto &w = static_cast<frmAssess &>(d);
        w.setText(QStringLiteral("txtSname"), QStringLiteral("NOBODY"));
        w.cmdFind_Click();
        QCOMPARE(searched, QStringLiteral("4 3 NOBODY"));
        QCOMPARE(w.text(QStringLiteral("txtHospNum")), QStringLiteral("0000202"));
        m_list = [](FakePatientList &list) {
            list.isCancel = true;
            list.Idnumber = QStringLiteral("O24-0011B");
            return int(QDialog::Rejected);
        };
        w.setText(QStringLiteral("txtSname"), QStringLiteral("NOBODY"));
        w.cmdFind_Click();
        QCOMPARE(w.text(QStringLiteral("txtHospNum")), QString());
        QVERIFY(!w.findChild<QWidget *>(QStringLiteral("fraExams"))->isEnabled());
        w.setText(QStringLiteral("txtSname"), QString());
        w.reject();
    });
}

void TestAssessmentWindow::closingAsksWhileUnsaved()
{
    m_db->recordMessages([](const Ui::MsgBoxCall &call) {
        return call.text == QLatin1String("Abandon current entry?") ? int(Ui::No) : int(Ui::OK);
    });
    bool stayed = false;
    open(QStringLiteral("frmAssess"), [&](QDialog &d) {
        auto &w = static_cast<frmAssess &>(d);
        w.setText(QStringLiteral("txtSname"), QStringLiteral("SANTOS"));
        int finished = 0;
        connect(&w, &QDialog::finished, &w, [&finished] { ++finished; });
        w.cmdClose_Click();
        stayed = finished == 0;
        // An empty last name closes without asking.
        w.setText(QStringLiteral("txtSname"), QString());
        w.cmdClose_Click();
    });
    QVERIFY(stayed);
    QCOMPARE(m_db->messageTexts(), QStringList { QStringLiteral("Abandon current entry?") });
}

void TestAssessmentWindow::refusedWithoutMarkupSetup()
{
    c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'XR'"));
    QCOMPARE(open(QStringLiteral("frmAssess"), {}), -1);
    QCOMPARE(m_db->messageTexts(),
        QStringList {
            QStringLiteral("There was a problem loading markup values under revenue 'XR' .Please contact "
                           "IT Department for setting assistance.") });
}

// The demo's day of assessments: the paid one shows its receipt and cannot be revoked; the
// unpaid one is revoked after the question and shows in red.
void TestAssessmentWindow::statusListRevokeAndReprint()
{
    SqlConnection::setFixedServerNow({});
    m_db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
    ReportFixture::installShipped(QStringLiteral("ChargeSlip_NewFormat.rpt"));
    QStringList shown;
    open(QStringLiteral("frmAssessStatus"), [&](QDialog &d) {
        auto &w = static_cast<frmAssessStatus &>(d);
        w.showPrevious()->setChecked(true);
        w.searchBox()->clear();
        w.txtLastname_Enter();
        QCOMPARE(w.list()->rowCount(), 0);
        w.searchBox()->setText(QStringLiteral("FER"));
        w.LoadList();
        QCOMPARE(w.list()->rowCount(), 1);
        QCOMPARE(w.list()->data(w.list()->index(0, w.list()->columnOf(u"Status"))).toString(),
            QStringLiteral("OR-5501"));
        RowsView::setCurrentRow(w.grid(), 0);
        w.cmdRevoke_Click();
        w.searchBox()->setText(QStringLiteral("RAM"));
        w.LoadList();
        RowsView::setCurrentRow(w.grid(), 0);
        w.cmdRevoke_Click();
        const QModelIndex status = w.list()->index(0, w.list()->columnOf(u"Status"));
        QCOMPARE(w.list()->data(status).toString(), QStringLiteral("REVOKED"));
        QCOMPARE(w.list()->data(status, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        w.cmdClose_Click();
    });
    QCOMPARE(m_db->messageTexts(),
        (QStringList { QStringLiteral("Please enter a search text."),
            QStringLiteral("You cannot revoke this Assessment."),
            QStringLiteral("Are you sure to revoke assessment?"),
            QStringLiteral("Assessment has been revoked.") }));
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT RecordStatus FROM BILLING.tbCashAssessment WHERE refnum = 'XR998'"))
            .toString(),
        QStringLiteral("R"));
}

QTEST_MAIN(TestAssessmentWindow)
#include "tst_assessmentwindow.moc"
