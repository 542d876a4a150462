#include "WindowFixture.h"

#include "../reports/ReportFixture.h"
#include "AppWindows.h"
#include "ChargingWindowFixture.h"
#include "DemoRoads.h"
#include "Installation.h"
#include "Mailer.h"
#include "MonitoringModel.h"
#include "ReportDocument.h"
#include "ReportPrinter.h"
#include "ReportState.h"
#include "ResultEditor.h"
#include "RowsModel.h"
#include "Settings.h"
#include "frmMain.h"
#include "frmOutPatient.h"
#include "frmPatientList.h"
#include "frmReport.h"
#include "frmResultEntry.h"
#include "frmStatusPatientList.h"

#include <poppler-qt6.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

using namespace WindowFixture;

namespace {

const QString Registration = QStringLiteral("O24-0011B");
const QString HospNum = QStringLiteral("0000202");

QString pdfText(const QString &pdf)
{
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
    QString text;
    for (int i = 0; read && i < read->numPages(); ++i)
        text += read->page(i)->text(QRectF()) + QLatin1Char(' ');
    return text.simplified();
}

int listedRow(frmStatusPatientList &list, const QString &request)
{
    list.Search();
    if (!QTest::qWaitFor([&list] { return !list.isSearching(); }, 20000))
        return -1;
    for (int r = 0; r < list.model()->rowCount(); ++r) {
        if (list.model()->cell(r, MonitoringModel::Accession) == request)
            return r;
    }
    return -1;
}

} // namespace

// The department's main road on a fresh demo database: a clerk takes an out-patient request with
// F5; a radiologist finds it in the monitoring list, writes its result, verifies and prints it,
// and e-mails it to the patient.
class TestMainRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup()
    {
        Ui::setModalResponder({});
        ReportPrinter::setSink({});
        SqlConnection::setFixedServerNow({});
        resetReportState();
    }
    void requestToEmailedResult();
    void demoShowsTheOptionalRoads();
};

// The demo database the program starts with turns on e-mailing results, verification by
// password (ultrasound) and the walk-in registration of the assessment's patient search (X-ray).
void TestMainRoad::demoShowsTheOptionalRoads()
{
    TestDb db;
    HospitalDb::loadDemoRoads(db.open());
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    ModFunc::ApplyUserRights(nullptr);
    Installation::LoadDAVSettings();
    QVERIFY(G().gEmailResults);
    QVERIFY(!G().gEmailSender.isEmpty());
    {
        frmStatusPatientList list;
        list.Form_Load();
        QVERIFY(child<QPushButton>(list, QStringLiteral("cmdESend"))->isEnabled());
    }
    QVERIFY(!G().gVerifyByPassword);
    StoredProcs::LoadDepartmentSettings(QStringLiteral("US"));
    QVERIFY(G().gVerifyByPassword);

    StoredProcs::LoadDepartmentSettings(QStringLiteral("XR"));
    QVERIFY(G().gWalkIn);
    frmPatientList patients;
    patients.ListOption = 1; // the assessment window's search
    patients.Form_Load();
    auto *addWalkIn = child<QPushButton>(patients, QStringLiteral("cmdAddWalkIn"));
    QVERIFY(!addWalkIn->isHidden());
    QVERIFY(addWalkIn->isEnabled());
}

void TestMainRoad::requestToEmailedResult()
{
    // A weekday morning within regular hours: no mark-up of the day or the hour.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    TestDb db;
    const SqlConnection &c = db.open();
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|2' WHERE "
                             "EmployeeID = 'CLERK01'"));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET HolidayMarkUp = '0' WHERE RevenueID = 'XR'"));
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbDAVPatientEmailAddresses (HospNum, EmailAddress, "
                             "SortOrder) VALUES (?, 'ana.santos@example.com', 0)"),
        { HospNum });
    const qint64 before
        = c.scalar(QStringLiteral("SELECT COALESCE(MAX(RequestNum), 0) FROM RADIOLOGY.tbRadiologyRequests"))
              .toLongLong();

    // The clerk: F5, the registration picked, a chest X-ray entered and saved.
    db.recordMessages();
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        if (d->objectName() == QLatin1String("frmPatientListOPD")) {
            d->setProperty("Valid", true);
            d->setProperty("ResultCode", Registration);
            return int(QDialog::Accepted);
        }
        auto *w = qobject_cast<frmOutPatient *>(d);
        if (!w)
            return int(QDialog::Rejected);
        w->Form_Activate();
        ChargingWindowFixture::enterExam(*w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        w->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        return w->result();
    });
    {
        frmMain main;
        main.Form_Load();
        QVERIFY(!main.ended());
        G().gRightCharging = true;
        auto *f5 = main.findChild<QPushButton *>(QStringLiteral("cmdCharge"));
        f5->setEnabled(true);
        f5->click();
    }
    const Rows saved
        = c.query(QStringLiteral("SELECT RequestNum, RefNum, Status FROM RADIOLOGY.tbRadiologyRequests "
                                 "WHERE RequestNum > ? AND IdNum = ?"),
            { before, Registration });
    QCOMPARE(saved.count(), 1);
    const QStringList saveNote {
        QStringLiteral("The request was saved under charge slip number %1.").arg(saved.text(0, u"RefNum"))
    };
    QCOMPARE(db.messageTexts(), saveNote);
    const QString request = saved.text(0, u"RequestNum");
    QCOMPARE(saved.text(0, u"Status").trimmed(), QStringLiteral("X"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE RefNum = ?"),
                  { saved.text(0, u"RefNum") })
                 .toInt(),
        1);
    QCOMPARE(auditRows(db,
                 QStringLiteral("SAVE OPD REQUEST; HOSPNUM:") + HospNum + QStringLiteral("; IDNUM:")
                     + Registration),
        1);

    // The radiologist: the request in the monitoring list, opened in result entry.
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    Globals &g = G();
    g.gVerifyByFingerPrint = false;
    g.gVerifyByPassword = true;
    g.gLoginIDRequired = false;
    g.gReasonEdit = false;
    g.gResultFormatted = false;
    g.gRequireExamDate = false;
    g.gEmailResults = true;
    g.gRequireEmailCharge = true;
    g.gEmailSender = QStringLiteral("radiology@example.org");
    g.gCompanyName = QStringLiteral("Saint Luke General Hospital");
    g.gCompanyAddress = QStringLiteral("1 Main Street, Quezon City");
    UserRights().gRightEmailResult = true;
    for (const char *name : { "RadioResult.rpt", "RadioResult_Formatted.rpt" })
        ReportFixture::installShipped(QLatin1String(name));
    QVERIFY(QDir().mkpath(QDir(Settings::programFolder()).filePath(QStringLiteral("Results_PDF"))));

    frmStatusPatientList list;
    list.Form_Load();
    child<QCheckBox>(list, QStringLiteral("chkAllDates"))->setChecked(true);
    auto *grid = child<QTableView>(list, QStringLiteral("grdRequest"));
    int row = listedRow(list, request);
    QVERIFY(row >= 0);
    RowsView::setCurrentRow(grid, row);
    list.cmdSelectPatient_Click();
    auto *entry = shownWindow<frmResultEntry>(QStringLiteral("frmResultEntry"));
    QVERIFY(entry);
    QCOMPARE(entry->Requestnum, request);

    // Written, verified with the password and printed from the viewer, which releases it.
    entry->txtInterpretation()->setPlainText(
        QStringLiteral("CHEST PA\n\nBoth lung fields are clear. The heart's size is normal."));
    child<QLineEdit>(*entry, QStringLiteral("txtRadTechID"))->setText(QStringLiteral("TECH01"));
    child<QLineEdit>(*entry, QStringLiteral("txtRadTech"))->setText(QStringLiteral("Tech One"));
    QString printed;
    ReportPrinter::setSink([&](const ReportDocument &doc, int) {
        const QString pdf = QDir(db.folder()).filePath(QStringLiteral("printed.pdf"));
        doc.exportPdf(pdf, 1);
        printed = pdfText(pdf);
    });
    db.answerLogIn(QStringLiteral("RAD01"), [](QDialog *d) {
        auto *viewer = qobject_cast<frmReport *>(d);
        if (!viewer)
            return int(QDialog::Rejected);
        viewer->cmdPrint_Click();
        return int(QDialog::Accepted);
    });
    entry->cmdPrintVerify_Click();
    QCOMPARE(db.messageTexts(), saveNote);
    const Rows result = c.query(QStringLiteral("SELECT VerifyByID, IdNum FROM RADIOLOGY.tbRadiologyResults "
                                               "WHERE RequestNum = ?"),
        { request.toLongLong() });
    QCOMPARE(result.text(0, u"VerifyByID"), QStringLiteral("RAD01"));
    const QString patientLine = HospNum + QStringLiteral(" ;IDNUM:") + Registration;
    QCOMPARE(auditRows(db, QStringLiteral("SAVE/PRINT EDITED RESULT; HOSPNUM:") + patientLine), 1);
    QCOMPARE(auditRows(db,
                 QStringLiteral("RELEASED VERIFIED RESULT{") + request + QStringLiteral("}; HOSPNUM:")
                     + patientLine),
        1);
    for (const QString &expected : { QStringLiteral("DEPARTMENT OF RADIOLOGY"), HospNum, request,
             QStringLiteral("The heart's size is normal.") })
        QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" in ") + printed));
    entry->close();

    // E-mailed from the list: no e-mail charge was taken, so the user is told, and the result
    // goes out released without one ("2").
    row = listedRow(list, request);
    QVERIFY(row >= 0);
    QCOMPARE(list.model()->cell(row, MonitoringModel::State), QStringLiteral("V"));
    RowsView::setCurrentRow(grid, row);
    db.recordMessages();
    child<QPushButton>(list, QStringLiteral("cmdESend"))->click();
    const QStringList told = db.messageTexts().mid(saveNote.size());
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.at(0), QStringLiteral("This request has no E-mail charge."));
    const QDir outbox(Mailer::outboxFolder());
    const QStringList mails = outbox.entryList({ QStringLiteral("*.eml") }, QDir::Files);
    QCOMPARE(mails.size(), 1);
    QFile eml(outbox.filePath(mails.first()));
    QVERIFY(eml.open(QIODevice::ReadOnly));
    const QByteArray mail = eml.readAll();
    QVERIFY(mail.contains("To: ana.santos@example.com\r\n"));
    const QString pdfName = HospNum + QStringLiteral("_XR") + request + QStringLiteral(".pdf");
    QVERIFY2(mail.contains("Content-Disposition: attachment; filename=\"" + pdfName.toLatin1() + "\""),
        mail.left(2000).constData());
    QCOMPARE(c.scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
                  { request.toLongLong() })
                 .toString(),
        QStringLiteral("2"));
}

QTEST_MAIN(TestMainRoad)
#include "tst_mainroad.moc"
