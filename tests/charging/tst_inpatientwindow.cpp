#include "TestDb.h"

#include "ChargeGridWidget.h"
#include "ChargeSave.h"
#include "ChargingWindowFixture.h"
#include "ChargingWindows.h"
#include "Components.h"
#include "ExamSupplies.h"
#include "HospitalDb.h"
#include "InPatientSave.h"
#include "ProcRegistry.h"
#include "RadError.h"
#include "RadioSearchDb.h"
#include "clsRadioSearch.h"
#include "frmInPatient.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace C = OutPatientColumn;
namespace I = InPatientColumn;

// The in-patient request window on the demo database: the pick of an admission (a closed bill
// refused), an exam priced by the room class and the department's company mode, the save's rows
// read back, the save's refusals, a failure part-way leaving nothing, and a ward request handed
// over without pending lines.
class TestInPatientWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pickPriceAndSave_data();
    void pickPriceAndSave();
    void closedAccountRefusedAtPick();
    void fileNumberStoredWithTheRequest();
    void saveRefusals_data();
    void saveRefusals();
    void failurePartWayLeavesNothing();
    void wardHandOverWithoutPendingLines();
    void departmentNotGivenIsRefused_data();
    void departmentNotGivenIsRefused();
    void typedWithoutEnterCommittedBySave_data();
    void typedWithoutEnterCommittedBySave();

private:
    const SqlConnection &c() const { return m_fx.db->connection(); }
    int open(const std::function<void(frmInPatient &)> &drive, const Windows::Properties &handOver = {})
    {
        return m_fx.open<frmInPatient>(QStringLiteral("frmInPatient"), drive, handOver);
    }
    static void pick(frmInPatient &w);
    static void enterExam(frmInPatient &w, int row, const QString &department, const QString &code)
    {
        ChargingWindowFixture::enterExam(w, row, department, code);
    }
    qint64 count(const QString &sql) const { return c().scalar(sql).toLongLong(); }

    ChargingWindowFixture m_fx;
};

void TestInPatientWindow::initTestCase()
{
    registerChargingWindows();
    ChargingWindowFixture::registerFakes();
}

void TestInPatientWindow::init()
{
    QVERIFY(m_fx.start());
    G().gItemReader = G().gItemPF = false;
}

void TestInPatientWindow::cleanup()
{
    m_fx.stop();
    HospitalDb::registerProcedures();
}

void TestInPatientWindow::pick(frmInPatient &w)
{
    w.setText(QStringLiteral("txtSname"), QStringLiteral("ZZZ"));
    w.txtSname_Validate();
}

void TestInPatientWindow::pickPriceAndSave_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("rate"); // of the X-ray master's chest exam
    QTest::addColumn<double>("factor");
    QTest::newRow("room class B") << "240101"
                                  << "RateB" << 1.0;
    QTest::newRow("HMO member under X-ray's company mode 1, class D: 10 % more") << "240102"
                                                                                 << "RateD" << 1.1;
    QTest::newRow("HMO member under mode 1, class F") << "240103"
                                                      << "RateF" << 1.1;
    QTest::newRow("emergency admission in a class G room: rate B") << "240104"
                                                                   << "RateB" << 1.0;
}

// An admission picked by name, an exam priced for it, saved: the charge and the request under a
// new slip, the admission's patient type, the audit row.
void TestInPatientWindow::pickPriceAndSave()
{
    QFETCH(QString, admission);
    QFETCH(QString, rate);
    QFETCH(double, factor);
    m_fx.patient = admission;
    const QString price = QString::number(
        c().scalar(QStringLiteral("SELECT %1 FROM BUILD_FILE.tbCoXRayExam WHERE XRayExamID = 'XR-CHEST-PA'")
                       .arg(rate))
                .toDouble()
            * factor,
        'f', 2);
    const QString counter = c().scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString();
    QString total;
    QStringList doctor;
    const int result = open([&](frmInPatient &w) {
        pick(w);
        QCOMPARE(w.text(QStringLiteral("txtAdmNo")), admission);
        doctor = QStringList { w.text(QStringLiteral("txtDoctorID")), w.text(QStringLiteral("txtDoctor")) };
        QVERIFY(w.text(QStringLiteral("txtTown")).endsWith(QLatin1String(", Metro Manila")));
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        QCOMPARE(w.entry().model().cell(1, C::Price), price);
        QCOMPARE(w.entry().model().cell(1, C::Quantity), QStringLiteral("1"));
        total = w.text(QStringLiteral("txtTotal"));
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(total, price);
    // Nobody chose a doctor: the request is the admission's attending doctor's, shown by name.
    QCOMPARE(doctor, (QStringList { "D0100", "FERNANDEZ, ANTONIO GO" }));
    const Rows requests
        = c().query(QStringLiteral("SELECT RefNum, ItemID, Amount, RequestKind, Quantity, RequestDoctorCode "
                                   "FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = ?"),
            { admission });
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.text(0, u"RequestDoctorCode"), QStringLiteral("D0100"));
    const QString slip = requests.text(0, u"RefNum");
    QCOMPARE(slip, QStringLiteral("C") + counter + QStringLiteral("X"));
    // The save that closed the window said what it saved.
    QCOMPARE(m_fx.db->messageTexts(),
        QStringList { QStringLiteral("The request was saved under charge slip number %1.").arg(slip) });
    QCOMPARE(requests.text(0, u"RequestKind"), QStringLiteral("C"));
    QCOMPARE(requests.value(0, u"Amount").toDouble(), price.toDouble());
    const Rows charge = c().query(
        QStringLiteral("SELECT PatientType, Amount, HospNum FROM BILLING.tbBillCharges WHERE RefNum = ?"),
        { slip });
    QCOMPARE(charge.count(), 1);
    QCOMPARE(charge.text(0, u"PatientType"), QStringLiteral("I"));
    QCOMPARE(charge.value(0, u"Amount").toDouble(), price.toDouble());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity = "
                                  "'SAVE IN-PATIENT REQUEST; HOSPNUM:%1; IDNUM:%2'")
                       .arg(charge.text(0, u"HospNum"), admission)),
        1);
}

// With file numbers kept, the frame's proposal is stored with the request under the counter's next
// number, and the counter moves on.
void TestInPatientWindow::fileNumberStoredWithTheRequest()
{
    m_fx.patient = QStringLiteral("240101");
    c().execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioSetup SET FileNumber = 123, FileNoPrefix = 'XR-' WHERE RevenueID = 'XR'"));
    G().gFileNumbersEnabled = true;
    QString hospNum;
    open([&](frmInPatient &w) {
        pick(w);
        hospNum = w.text(QStringLiteral("txtHospNo"));
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("fraFileNumber"))->isVisibleTo(&w));
        w.setText(QStringLiteral("txtFileNumber"), QString());
        w.findChild<QPushButton *>(QStringLiteral("CmdNewFileNo"))->click();
        QCOMPARE(w.text(QStringLiteral("txtFileNumber")), QStringLiteral("XR-124"));
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    G().gFileNumbersEnabled = false;
    QCOMPARE(m_fx.db->messageTexts().size(), 1);
    QVERIFY(
        m_fx.db->messageTexts().at(0).startsWith(QLatin1String("The request was saved under charge slip")));
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT XRayNum FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"), { hospNum })
            .toString(),
        QStringLiteral("XR-124"));
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT FileNumber FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'XR'"))
            .toInt(),
        124);
}

// An admission whose bill is closed cannot be charged: the pick says so and the window closes.
void TestInPatientWindow::closedAccountRefusedAtPick()
{
    m_fx.patient = QStringLiteral("240105");
    const int result = open([](frmInPatient &w) { pick(w); });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(m_fx.db->messageTexts(),
        QStringList {
            QStringLiteral("Cannot post charges. The patient's account has been already closed. Please "
                           "contact billing for further instructions.") });
}

void TestInPatientWindow::saveRefusals_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("message");
    QTest::newRow("no entries") << "empty"
                                << "240101"
                                << "There are no entries to be saved.";
    QTest::newRow("unknown requesting doctor") << "doctor"
                                               << "240101"
                                               << "Please enter patient's requesting doctor";
    QTest::newRow("a line without quantity") << "zero"
                                             << "240101"
                                             << "Enter the quantity for CHEST PA.";
    QTest::newRow("a line of another section, sections apart")
        << "other"
        << "240101" << ChargeSave::unsavedLineText(QStringLiteral("WHOLE ABDOMEN ULTRASOUND"));
    QTest::newRow("cash basis for the section")
        << "cash"
        << "240106"
        << "Patient has been placed under cash basis. Please contact the "
           "credit and collections officer.";
}

// A refused save shows its message, writes nothing and takes no slip number.
void TestInPatientWindow::saveRefusals()
{
    QFETCH(QString, setup);
    QFETCH(QString, admission);
    QFETCH(QString, message);
    m_fx.patient = admission;
    const QString counter = c().scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString();
    if (setup == QLatin1String("cash"))
        c().execute(
            QStringLiteral("UPDATE PATIENT_DATA.tbPatient2 SET OkeyXray = '0' WHERE IDNum = '240106'"));
    int row = 0, col = 0;
    open([&](frmInPatient &w) {
        pick(w);
        if (setup != QLatin1String("empty"))
            enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        if (setup == QLatin1String("zero"))
            w.entry().model().setCell(1, C::Amount, QStringLiteral("0"));
        if (setup == QLatin1String("other"))
            enterExam(w, 2, QStringLiteral("US"), QStringLiteral("US-WHOLE-AB"));
        if (setup == QLatin1String("doctor"))
            w.setText(QStringLiteral("txtDoctorID"), QStringLiteral("NOSUCH"));
        m_fx.db->recordMessages();
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        row = w.entry().editor().row();
        col = w.entry().editor().col();
    });
    QCOMPARE(m_fx.db->messageTexts(), QStringList { message });
    if (setup == QLatin1String("zero")) {
        QCOMPARE(row, 1);
        QCOMPARE(col, int(C::Quantity));
    }
    QCOMPARE(c().scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString(), counter);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = '%1'")
                       .arg(admission)),
        0);
}

// The save is one transaction: a statement failing after the lines (the diagnosis kept with
// them) takes back the lines, the slip number and the audit row.
void TestInPatientWindow::failurePartWayLeavesNothing()
{
    const QString counter = c().scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString();
    InPatientSave::Form f;
    f.admNo = QStringLiteral("240101");
    f.hospNo = QStringLiteral("0000301");
    f.roomNo = QStringLiteral("W-210");
    f.doctorId = QStringLiteral("0");
    f.diagnosis = QStringLiteral("Pneumonia");
    ProcRegistry::add(QStringLiteral("RADIOLOGY..spRadio_SaveRequestDiagnosis"), 3,
        [](const SqlConnection &, const QStringList &) -> Rows {
            throw DbError(QStringLiteral("the diagnosis cannot be written"));
        });
    QList<ChargeLine> lines;
    for (const char *quantity : { "1", "2" }) {
        ChargeLine l(I::Count);
        l.set(C::Department, QStringLiteral("XR"));
        l.set(C::Code, QStringLiteral("XR-CHEST-PA"));
        l.set(C::Exam, QStringLiteral("CHEST PA"));
        l.set(C::Price, QStringLiteral("385.00"));
        l.set(C::Quantity, QLatin1String(quantity));
        l.set(C::Amount, QStringLiteral("385.00"));
        l.set(C::Stat, QStringLiteral("Routine"));
        lines << l;
    }
    ExamSupplies supplies;
    QVERIFY_THROWS_EXCEPTION(RadError, InPatientSave(f, lines, supplies).save());
    QCOMPARE(c().scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString(), counter);
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = '240101'")),
        0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE IdNum = '240101'")), 0);
    QCOMPARE(
        count(QStringLiteral(
            "SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity LIKE 'SAVE IN-PATIENT%'")),
        0);
}

// A ward request handed over for an admission without pending lines: the header is the
// admission's and locked, the message names the call, and the window still opens.
void TestInPatientWindow::wardHandOverWithoutPendingLines()
{
    G().gProcessRequestByItem = true;
    bool locked = false;
    QString admission;
    const int result = open(
        [&](frmInPatient &w) {
            admission = w.text(QStringLiteral("txtAdmNo"));
            locked = !w.box(QStringLiteral("txtHospNo"))->isEnabled();
            w.reject();
        },
        { { QStringLiteral("NursingRequest"), true }, { QStringLiteral("IdNum"), QStringLiteral("240101") },
            { QStringLiteral("ItemID"), QStringLiteral("XR-CHEST-PA") } });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(admission, QStringLiteral("240101"));
    QVERIFY(locked);
    QCOMPARE(m_fx.db->messageTexts(),
        QStringList {
            QStringLiteral("There was a problem retrieving data. (RADIOLOGY..spRadio_NurseRequestByIdNum_"
                           "AllSecs '240101','0','XR','XR-CHEST-PA') Please contact IT Department.") });
}

void TestInPatientWindow::departmentNotGivenIsRefused_data()
{
    QTest::addColumn<bool>("given");
    QTest::newRow("given to the user: on to its code") << true;
    QTest::newRow("not given: refused with a message") << false;
}

// A department the user was not given is refused in the Department cell, where before the exam
// code typed after it did nothing, silently.
void TestInPatientWindow::departmentNotGivenIsRefused()
{
    QFETCH(bool, given);
    if (!given)
        c().execute(QStringLiteral("DELETE FROM PASSWORD.tbPasswordMain WHERE EmployeeID = 'CLERK01' AND "
                                   "OriginalDepartment = (SELECT DeptNum FROM RADIOLOGY.tbRadiologyRevenues "
                                   "WHERE RevenueID = 'US')"));
    QStringList line;
    int column = -1;
    QStringList told;
    QString shown;
    open([&](frmInPatient &w) {
        pick(w);
        m_fx.db->recordMessages();
        const qsizetype before = m_fx.db->messageTexts().size();
        ChargeGridEditor &e = w.entry().editor();
        auto *box = w.findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        e.leaveCell();
        e.setCurrent(1, C::Department);
        e.enterCell();
        w.grid()->sync();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("US"));
        QTest::keyClick(box, Qt::Key_Return);
        told = m_fx.db->messageTexts().mid(before);
        line = QStringList { w.entry().model().cell(1, C::Department), w.entry().model().cell(1, C::Exam) };
        column = e.col();
        shown = box->text();
    });
    QCOMPARE(
        told, given ? QStringList() : QStringList { InPatientEntry::noAccessText(QStringLiteral("US")) });
    QCOMPARE(line.at(0), given ? QStringLiteral("US") : QString());
    QCOMPARE(line.at(1).isEmpty(), !given);
    QCOMPARE(column, given ? int(C::Code) : int(C::Department));
    // The department box shows what its cell holds, never the refused code.
    if (!given)
        QCOMPARE(shown, QString());
}

QTEST_MAIN(TestInPatientWindow)
#include "tst_inpatientwindow.moc"

void TestInPatientWindow::typedWithoutEnterCommittedBySave_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("written"); // per request: item, quantity
    QTest::newRow("a quantity") << int(C::Quantity) << "3" << QStringList { "XR-CHEST-PA 3" };
    QTest::newRow("a code on a new line")
        << int(C::Code) << "XR-SKULL-AP" << QStringList { "XR-CHEST-PA 1", "XR-SKULL-AP 1" };
}

// What is typed into the grid's editor and saved without Enter is committed as Enter commits it:
// a quantity prices its line again, a code is looked up; the save writes what the grid shows.
void TestInPatientWindow::typedWithoutEnterCommittedBySave()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QStringList, written);
    m_fx.patient = QStringLiteral("240101");
    QString price;
    const int result = open([&](frmInPatient &w) {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        pick(w);
        enterExam(w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        price = w.entry().model().cell(1, C::Price);
        ChargeGridEditor &e = w.entry().editor();
        const int row = column == C::Code ? 2 : 1;
        // A new line starts with the window's department, as the cursor wrapping to it gives.
        while (w.entry().model().lineCount() < row)
            w.entry().model().appendLine();
        if (row == 2)
            w.entry().model().setCell(2, C::Department, QStringLiteral("XR"));
        e.click(row, column);
        w.grid()->sync();
        auto *entry = w.findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        QVERIFY(entry->hasFocus());
        QTest::keyClicks(entry, typed);
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    const Rows requests
        = c().query(QStringLiteral("SELECT ItemID, Quantity, Amount FROM RADIOLOGY.tbRadiologyRequests WHERE "
                                   "IdNum = '240101' ORDER BY ItemID"));
    QStringList items;
    for (int r = 0; r < requests.count(); ++r)
        items << requests.text(r, u"ItemID") + QLatin1Char(' ')
                + QString::number(requests.value(r, u"Quantity").toDouble());
    QCOMPARE(items, written);
    QCOMPARE(requests.value(0, u"Amount").toDouble(),
        price.toDouble() * requests.value(0, u"Quantity").toDouble());
    QCOMPARE(c().scalar(QStringLiteral("SELECT SUM(Amount) FROM BILLING.tbBillCharges WHERE IdNum = '240101' "
                                       "AND ItemID = 'XR-CHEST-PA'"))
                 .toDouble(),
        requests.value(0, u"Amount").toDouble());
}
