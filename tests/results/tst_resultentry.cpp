#include "WindowFixture.h"

#include "DemoResultEntry.h"
#include "FingerprintReader.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "ReportPrinter.h"
#include "ResultEditor.h"
#include "ResultPrint.h"
#include "ResultsWindows.h"
#include "SecurityWindows.h"
#include "frmFingerPrintScan.h"
#include "frmReport.h"
#include "frmResultEntry.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QTextEdit>
#include <poppler-qt6.h>

using namespace WindowFixture;
using namespace ResultEntry;

namespace {

void installTemplates()
{
    QDir().mkpath(ReportFiles::reportsFolder());
    for (const char *name : { "RadioResult.rpt", "RadioResult_Formatted.rpt" }) {
        const QString target = QDir(ReportFiles::reportsFolder()).filePath(QLatin1String(name));
        QFile::remove(target);
        QVERIFY(QFile::copy(QStringLiteral(RIS_SOURCE_DIR "/Reports/") + QLatin1String(name), target));
    }
}

QString pdfText(const ReportDocument &doc, const QString &folder)
{
    const QString pdf = QDir(folder).filePath(QStringLiteral("result.pdf"));
    doc.exportPdf(pdf, 1);
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::load(pdf);
    QString text;
    for (int i = 0; read && i < read->numPages(); ++i)
        text += read->page(i)->text(QRectF()) + QLatin1Char(' ');
    return text.simplified();
}

// The request waiting for its result in the department.
QString waitingRequest(TestDb &db, const QString &revenueId)
{
    return db.connection()
        .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                               "WHERE RevenueID = ? AND Status = 'X'"),
            { revenueId })
        .toString();
}

std::unique_ptr<frmResultEntry> openWindow(
    const QString &request, const QString &revenueId = QStringLiteral("XR"))
{
    auto w = std::make_unique<frmResultEntry>();
    w->Requestnum = request;
    w->RevenueID = revenueId;
    if (!w->Form_Load())
        return {};
    return w;
}

QLineEdit *box(frmResultEntry &w, const char *name)
{
    return child<QLineEdit>(w, QLatin1String(name));
}

// Makes a result ready for a draft save: text, and the technologist the department asks for.
void writeResult(frmResultEntry &w, const QString &text)
{
    w.txtInterpretation()->setPlainText(text);
    box(w, "txtRadTechID")->setText(QStringLiteral("TECH01"));
    box(w, "txtRadTech")->setText(QStringLiteral("Tech One"));
}

void setProofs(bool fingerprint, bool password, bool loginId)
{
    Globals &g = G();
    g.gVerifyByFingerPrint = fingerprint;
    g.gVerifyByPassword = password;
    g.gLoginIDRequired = loginId;
    g.gResultUpdateOnlyByRadiologist = false;
    g.gReasonEdit = false;
    g.gResultFormatted = false;
    g.gRequireExamDate = false;
}

QVariant resultColumn(TestDb &db, const QString &request, const char *column)
{
    return db.connection().scalar(
        QStringLiteral("SELECT %1 FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?")
            .arg(QLatin1String(column)),
        { request.toLongLong() });
}

} // namespace

class TestResultEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerResultsWindows();
        registerSecurityWindows();
    }
    void cleanup()
    {
        Ui::setModalResponder({});
        ReportPrinter::setSink({});
    }

    void stagingArgumentsInOrder_data();
    void stagingArgumentsInOrder();
    void opensARequestWaitingForItsResult();
    void draftThenVerifiedPrintedAndReleased();
    void verificationProof_data();
    void verificationProof();
    void reasonAskedBeforeAVerifiedResultIsSavedAgain();
    void closingClearsTheUsersOwnMark();
};

void TestResultEntry::stagingArgumentsInOrder_data()
{
    QTest::addColumn<int>("civil");
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QString>("resident");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("expected"); // arguments 3, 5, 14, 19

    const QString longAddress
        = QStringLiteral("Rm 4, O'Brien Bldg, 1234 Very Long Street Name, Barangay San Isidro, Quezon");
    QTest::newRow("married, physician, resident")
        << 2 << "Juan Cruz"
        << "Ana Lim"
        << "12 Rizal St" << QStringList { "Juan Cruz, M.D.", "MARRIED", "12 Rizal St", "Ana Lim, M.D." };
    QTest::newRow("no civil status, blank physician, no resident, long address")
        << -1 << "   "
        << "" << longAddress
        << QStringList { "", "", QString(longAddress.left(60)).replace(QLatin1Char('\''), QLatin1Char('`')),
               "" };
}

void TestResultEntry::stagingArgumentsInOrder()
{
    QFETCH(int, civil);
    QFETCH(QString, doctor);
    QFETCH(QString, resident);
    QFETCH(QString, address);
    QFETCH(QStringList, expected);
    PrintSheet s;
    s.lastName = QStringLiteral(" Santos ");
    s.firstName = QStringLiteral("Maria");
    s.middleName = QStringLiteral("Lopez");
    s.hospNum = QStringLiteral("0000201 ");
    s.doctorName = doctor;
    s.examName = QStringLiteral("CHEST PA");
    s.civilOption = civil;
    s.age = QStringLiteral("41");
    s.male = false;
    s.admNum = QStringLiteral("240011");
    s.requestNum = QStringLiteral("17");
    s.roomNo = QStringLiteral("301");
    s.examDate = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    s.rtf = QStringLiteral("{\\rtf1 patient's chest}");
    s.radiologistName = QStringLiteral("Jose Reyes ");
    s.radiologistTitle = QStringLiteral("M.D.");
    s.address = address;
    s.telNum = QStringLiteral(" 555-0101 ");
    s.fileNo = QStringLiteral("XR-1");
    s.controlNo = QStringLiteral("C1");
    s.residentName = resident;
    s.residentTitle = QStringLiteral("M.D.");
    s.verifiedRadiologistId = QStringLiteral("D0001");
    s.revenueId = QStringLiteral("XR");
    s.transDate = QStringLiteral("03/05/2024");
    s.equipment = QStringLiteral("CR-1");
    const QStringList a = stagingArguments(s, QStringLiteral("RAD01"));
    QCOMPARE(a.size(), 28);
    QCOMPARE(a.at(0), QStringLiteral("Santos, Maria Lopez"));
    QCOMPARE(a.at(1), QStringLiteral("0000201"));
    QCOMPARE(a.at(2), expected.at(0));
    QCOMPARE(a.at(4), expected.at(1));
    QCOMPARE(a.at(6), QStringLiteral("FEMALE"));
    QCOMPARE(a.at(10), QStringLiteral("03/05/2024 14:07:09"));
    QCOMPARE(a.at(11), QStringLiteral("{\\rtf1 patient`s chest}"));
    QCOMPARE(a.at(12), QStringLiteral("Jose Reyes, M.D."));
    QCOMPARE(a.at(13), expected.at(2));
    QCOMPARE(a.at(14), QStringLiteral("555-0101"));
    QCOMPARE(a.at(17), QStringLiteral("RAD01"));
    QCOMPARE(a.at(18), expected.at(3));
    QCOMPARE(a.mid(19, 3), (QStringList { "Remarks", "", "D0001" }));
    QCOMPARE(a.mid(22, 6), (QStringList { "", "", "XR", "03/05/2024", "CR-1", "0|0|0|0|0|0|0" }));
}

// A request without a result opens with the exam's name as its text, the patient from the
// request and the doctor who opens it as radiologist.
void TestResultEntry::opensARequestWaitingForItsResult()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    QVERIFY(!request.isEmpty());
    const auto w = openWindow(request);
    QVERIFY(w);
    const Rows row = db.connection().query(
        QStringLiteral(
            "SELECT HospNum, Description, LastName FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
        { request.toLongLong() });
    QCOMPARE(w->state(), ResultState::NoResult);
    QCOMPARE(w->RequestStatus, QStringLiteral("X"));
    QCOMPARE(w->txtInterpretation()->toPlainText(), row.text(0, u"Description"));
    QCOMPARE(box(*w, "txtHospNo")->text(), row.text(0, u"HospNum"));
    QCOMPARE(box(*w, "txtTransNum")->text(), request);
    QVERIFY(box(*w, "txtPatientName")->text().startsWith(row.text(0, u"LastName") + QStringLiteral(", ")));
    QVERIFY(w->windowTitle().endsWith(QStringLiteral(" Result Entry]")));
    QCOMPARE(box(*w, "txtRadioID")->text(), G().gUserDoctorID);
    QVERIFY(!G().gUserDoctorID.isEmpty());
    QVERIFY(child<QPushButton>(*w, QStringLiteral("cmdSave"))->isEnabled());
    QCOMPARE(child<QPushButton>(*w, QStringLiteral("cmdSaveVerify"))->isEnabled(), UserRights().gRightVerify);
    QVERIFY(!w->txtInterpretation()->isReadOnly());
    QCOMPARE(db.messageTexts(), QStringList());

    // Every section in use has a request waiting.
    QCOMPARE(db.connection()
                 .scalar(QStringLiteral("SELECT COUNT(DISTINCT RevenueID) FROM RADIOLOGY.tbRadiologyRequests "
                                        "WHERE Status = 'X'"))
                 .toInt(),
        db.connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRevenues WHERE Active = '1'"))
            .toInt());
}

// The road of a result: a draft, opened again, verified with the password, printed from the
// viewer, which releases it; the printed PDF carries the hospital's report.
void TestResultEntry::draftThenVerifiedPrintedAndReleased()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    installTemplates();
    HospitalDb::loadResultEntryRequests(db.connection());
    setProofs(false, true, false);
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    QString hospNum;
    {
        const auto w = openWindow(request);
        QVERIFY(w);
        hospNum = box(*w, "txtHospNo")->text();
        writeResult(
            *w, QStringLiteral("CHEST PA\n\nBoth lung fields are clear. The heart's size is normal."));
        w->cmdSave_Click();
        QCOMPARE(db.messageTexts(), QStringList());
        QCOMPARE(w->state(), ResultState::Draft);
        QVERIFY(w->isHidden());
    }
    QVERIFY(resultColumn(db, request, "VerifyByID").toString().isEmpty());
    QCOMPARE(resultColumn(db, request, "TranscribedByID").toString(), QStringLiteral("TECH01"));
    const QString admNum = resultColumn(db, request, "IdNum").toString();
    QCOMPARE(auditRows(db,
                 QStringLiteral("Click Save as Draft for patient") + hospNum + QStringLiteral(" ;IDNUM:")
                     + admNum),
        1);

    const auto w = openWindow(request);
    QVERIFY(w);
    QCOMPARE(w->state(), ResultState::Draft);
    QCOMPARE(box(*w, "txtRadTechID")->text(), QStringLiteral("TECH01")); // the technologist of the result
    QVERIFY(w->txtInterpretation()->toPlainText().contains(QStringLiteral("heart's size")));

    QString printed;
    ReportPrinter::setSink([&](const ReportDocument &doc, int) { printed = pdfText(doc, db.folder()); });
    db.answerLogIn(QStringLiteral("RAD01"), [&](QDialog *dialog) {
        auto *viewer = qobject_cast<frmReport *>(dialog);
        if (!viewer)
            return int(QDialog::Rejected);
        viewer->cmdPrint_Click();
        return int(QDialog::Accepted);
    });
    w->cmdPrintVerify_Click();
    QCOMPARE(db.messageTexts(), QStringList());
    QCOMPARE(w->state(), ResultState::Verified);
    QCOMPARE(resultColumn(db, request, "VerifyByID").toString(), QStringLiteral("RAD01"));
    QCOMPARE(resultColumn(db, request, "EditCount").toInt(), 1);
    QCOMPARE(db.connection()
                 .scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
                     { request.toLongLong() })
                 .toString(),
        QStringLiteral("1"));
    const QString patientLine = hospNum + QStringLiteral(" ;IDNUM:") + admNum;
    QCOMPARE(auditRows(db, QStringLiteral("SAVE EDITED RESULT; HOSPNUM:") + patientLine), 1);
    QCOMPARE(auditRows(db, QStringLiteral("SAVE/PRINT EDITED RESULT; HOSPNUM:") + patientLine), 1);
    QCOMPARE(auditRows(db,
                 QStringLiteral("RELEASED VERIFIED RESULT{") + request + QStringLiteral("}; HOSPNUM:")
                     + patientLine),
        1);

    const QString lastName = box(*w, "txtSname")->text();
    for (const QString &expected : { QStringLiteral("DEPARTMENT OF RADIOLOGY"), lastName, hospNum, request,
             QStringLiteral("Both lung"), QStringLiteral("The heart's size is normal."),
             QStringLiteral("Radiologist"), box(*w, "txtTest")->text() })
        QVERIFY2(printed.contains(expected), qPrintable(expected + QStringLiteral(" in ") + printed));
    QVERIFY(!printed.contains(QStringLiteral("DRAFT")));
}

void TestResultEntry::verificationProof_data()
{
    QTest::addColumn<int>("proof"); // 0 none, 1 password, 2 administrator, 3 fingerprint
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("verifier"); // empty: nothing saved
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("no proof asked") << 0 << true << "RAD01" << QStringList();
    QTest::newRow("password given") << 1 << true << "RAD01" << QStringList();
    QTest::newRow("password refused") << 1 << false << "" << QStringList { "Access Denied!. Try Again?" };
    QTest::newRow("administrator authorises") << 2 << true << "ADMIN01" << QStringList();
    QTest::newRow("administrator refuses") << 2 << false << "" << QStringList { "Access denied!" };
    QTest::newRow("fingerprint accepted") << 3 << true << "RAD01" << QStringList();
    QTest::newRow("fingerprint not accepted") << 3 << false << "" << QStringList();
}

void TestResultEntry::verificationProof()
{
    QFETCH(int, proof);
    QFETCH(bool, answered);
    QFETCH(QString, verifier);
    QFETCH(QStringList, messages);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    setProofs(proof == 3, proof == 1, proof == 2);
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    const auto w = openWindow(request);
    QVERIFY(w);
    writeResult(*w, QStringLiteral("Normal chest."));
    if (proof == 1) {
        if (answered)
            db.answerLogIn(QStringLiteral("RAD01"));
        else
            Ui::setModalResponder([](QDialog *) { return int(QDialog::Rejected); });
    } else if (proof == 2) {
        requireAdministrator(db, answered);
        setProofs(false, false, true);
    } else if (proof == 3) {
        Ui::setModalResponder([answered](QDialog *dialog) {
            if (dialog->objectName() != QLatin1String("frmFingerPrintScan") || !answered)
                return int(QDialog::Rejected);
            // The radiologist's enrolled finger on the simulated reader.
            auto *scan = static_cast<frmFingerPrintScan *>(dialog);
            scan->findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("RAD01"));
            scan->curdev_SampleAcquired(SimulatedFingerprintReader::sample(QStringLiteral("RAD01/RI"), 7));
            return dialog->result();
        });
    }
    w->cmdSaveVerify_Click();
    QCOMPARE(db.messageTexts(), messages);
    QCOMPARE(resultColumn(db, request, "VerifyByID").toString(), verifier);
    QCOMPARE(w->state(), verifier.isEmpty() ? ResultState::NoResult : ResultState::Verified);
}

// A verified result edited again waits for the reason; the version keeps the text before it.
void TestResultEntry::reasonAskedBeforeAVerifiedResultIsSavedAgain()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    setProofs(false, false, false);
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    {
        const auto w = openWindow(request);
        writeResult(*w, QStringLiteral("First reading."));
        w->cmdSaveVerify_Click();
        QCOMPARE(w->state(), ResultState::Verified);
    }
    G().gReasonEdit = true;
    G().gResultEdit = QStringLiteral("2");
    const auto w = openWindow(request);
    QVERIFY(w);
    QCOMPARE(w->state(), ResultState::Verified);
    w->txtInterpretation()->setPlainText(QStringLiteral("Second reading."));
    w->cmdSaveVerify_Click();
    QVERIFY(!child<QFrame>(*w, QStringLiteral("pctReasonEdit"))->isHidden());
    QVERIFY(!child<QFrame>(*w, QStringLiteral("pctButtons"))->isEnabled());
    QCOMPARE(resultColumn(db, request, "EditCount").toInt(), 0);

    child<QPushButton>(*w, QStringLiteral("imgSaveReasonEdit"))->click();
    QCOMPARE(db.messageTexts(), QStringList { "Please select a category in the checklist." });
    child<QCheckBox>(*w, QStringLiteral("chkClassification0"))->setChecked(true);
    child<QPushButton>(*w, QStringLiteral("imgSaveReasonEdit"))->click();
    QCOMPARE(db.messageTexts().last(), QStringLiteral("Reason for editting field is blank."));
    box(*w, "txtReasonEdit")->setText(QStringLiteral("Typing slip"));
    child<QPushButton>(*w, QStringLiteral("imgSaveReasonEdit"))->click();
    QCOMPARE(db.messageTexts().size(), 2);
    QCOMPARE(resultColumn(db, request, "EditCount").toInt(), 1);
    const Rows version
        = db.connection().query(QStringLiteral("SELECT Interpretation, Reason, ReasonCategory FROM "
                                               "RADIOLOGY.tbXrResultHistory WHERE RequestNum = ?"),
            { request.toLongLong() });
    QCOMPARE(version.count(), 1);
    QVERIFY(version.text(0, u"Interpretation").contains(QStringLiteral("First reading.")));
    QCOMPARE(version.text(0, u"Reason"), QStringLiteral("Typing slip"));
    QCOMPARE(version.text(0, u"ReasonCategory"), QStringLiteral("1|0|0|0"));
}

// Closing logs the exit and clears the user's own being-entered mark, changed text or not.
void TestResultEntry::closingClearsTheUsersOwnMark()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    G().gTrackResultOngoing = true;
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    const auto mark = [&] {
        return db.connection()
            .scalar(QStringLiteral("SELECT isResultOngoing FROM RADIOLOGY.tbXRRequest WHERE RequestNum = ?"),
                { request.toLongLong() })
            .toString();
    };
    const auto w = openWindow(request);
    QVERIFY(w);
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbXRRequest SET isResultOngoing = 'RAD01' WHERE RequestNum = ?"),
        { request.toLongLong() });
    QCOMPARE(mark(), QStringLiteral("RAD01"));
    w->cmdClose_Click();
    QVERIFY(mark() != QStringLiteral("RAD01"));
    G().gTrackResultOngoing = false;
}

QTEST_MAIN(TestResultEntry)
#include "tst_resultentry.moc"
