#include "WindowFixture.h"

#include "AppWindows.h"
#include "CurrentUser.h"
#include "DemoResultEntry.h"
#include "FingerprintReader.h"
#include "LoginDialog.h"
#include "MonitoringModel.h"
#include "ReportDocument.h"
#include "ReportFiles.h"
#include "ReportPrinter.h"
#include "ReportViewer.h"
#include "ResultEditor.h"
#include "RoadFixture.h"
#include "RowsModel.h"
#include "SourcePaths.h"
#include "frmFingerPrintScan.h"
#include "frmReport.h"
#include "frmResultEntry.h"
#include "frmStatusPatientList.h"

#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>

using namespace RoadFixture;
using namespace WindowFixture;

namespace {

// How the program's current section changes while a result entry window is open.
enum class Way {
    MonitoringList, // a result of another section opened from the monitoring list
    PreviousResults, // a section picked in Previous Results, opened from the result window
    ResultHistory, // a section picked in the draft history, opened from the result window
    ReportBrowser, // a section picked in the report browser
    Reprint, // a section picked in the reprint window
    ModalOptions, // a modal window's section options (the exam master), closed over the result
};

// How the result's section has its verification proven (the demo's: ultrasound the password, MRI
// the fingerprint, X-ray nothing; the administrator's log-in set here for X-ray).
enum class Proof { None, Password, Fingerprint, Administrator };

struct OwnSection
{
    QString revenueId, form, resultTable, requestTable;
    QString proofWindow; // the window that asks the proof; empty: none
    QString verifier;
};

OwnSection ownSection(Proof proof)
{
    const OwnSection xray { QStringLiteral("XR"), QStringLiteral("XRAY"), QStringLiteral("tbXRResult"),
        QStringLiteral("tbXRRequest"), QString(), QStringLiteral("RAD01") };
    switch (proof) {
    case Proof::Password:
        return { QStringLiteral("US"), QStringLiteral("ULTRA"), QStringLiteral("tbULResult"),
            QStringLiteral("tbULRequest"), QStringLiteral("LoginDialog"), QStringLiteral("RAD01") };
    case Proof::Fingerprint:
        return { QStringLiteral("MR"), QStringLiteral("MRI"), QStringLiteral("tbMRIResult"),
            QStringLiteral("tbMRIRequest"), QStringLiteral("frmFingerPrintScan"), QStringLiteral("RAD01") };
    case Proof::Administrator: {
        OwnSection s = xray;
        s.proofWindow = QStringLiteral("frmAdminLogin");
        s.verifier = QStringLiteral("ADMIN01");
        return s;
    }
    case Proof::None:
        break;
    }
    return xray;
}

const QString Other = QStringLiteral("CT");

void installResultForm()
{
    QDir().mkpath(ReportFiles::reportsFolder());
    const QString target = QDir(ReportFiles::reportsFolder()).filePath(QStringLiteral("RadioResult.rpt"));
    QFile::remove(target);
    QVERIFY(QFile::copy(SourcePaths::file(QStringLiteral("Reports/RadioResult.rpt")), target));
}

QString waitingRequest(TestDb &db, const QString &revenueId)
{
    return db.connection()
        .scalar(
            QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ?"),
            { revenueId })
        .toString();
}

// A section's proof of verification, edit limit and reason for an edit, as its settings row holds
// them.
void setRules(TestDb &db, const QString &revenueId, Proof proof, const QString &editLimit, bool reason)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    db.connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET VerifyByPassword = ?, "
                                           "VerifyByFingerPrint = ?, LoginID = ?, ResultEdit = ?, "
                                           "ReasonEdit = ? WHERE RevenueID = ?"),
        { flag(proof == Proof::Password), flag(proof == Proof::Fingerprint),
            flag(proof == Proof::Administrator), editLimit, flag(reason), revenueId });
}

// The section's one normal template: what "Normal Temp." puts into the result.
QString normalTemplate(TestDb &db, const QString &revenueId)
{
    const QString text = revenueId + QStringLiteral(" normal findings.");
    db.connection().execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbRadInterpretations WHERE RevenueID = ?"), { revenueId });
    db.connection().execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadInterpretations (RevenueID, Code, "
                                           "Description, Interpretation, RadCode, Gender, Normal) "
                                           "VALUES (?, '1', 'NORMAL', ?, '', 'N', '1')"),
        { revenueId, text });
    return text;
}

// Opens the request's result as the monitoring list does: its section made current first.
QPointer<frmResultEntry> openResult(const QString &revenueId, const QString &request)
{
    if (!StoredProcs::SwitchDepartment(revenueId) || !StoredProcs::LoadDepartmentSettings(revenueId))
        return {};
    return qobject_cast<frmResultEntry *>(Windows::show(QStringLiteral("frmResultEntry"),
        { { QStringLiteral("Requestnum"), request }, { QStringLiteral("RevenueID"), revenueId } }));
}

void click(QWidget &window, const char *button)
{
    child<QPushButton>(window, QLatin1String(button))->click();
}

// Picks the department option of that code in a window with section options.
bool pickSection(QWidget *window, const QString &code)
{
    for (QRadioButton *option : window->findChildren<QRadioButton *>()) {
        if (option->objectName().startsWith(QLatin1String("optDepartment")) && option->text() == code) {
            option->click();
            return true;
        }
    }
    return false;
}

QVariant stored(TestDb &db, const QString &table, const char *column, const QString &request)
{
    return db.connection().scalar(
        QStringLiteral("SELECT %1 FROM RADIOLOGY.%2 WHERE RequestNum = ?").arg(QLatin1String(column), table),
        { request.toLongLong() });
}

// The form of each release audit row of the request.
QStringList releaseForms(TestDb &db, const QString &request)
{
    const Rows rows = db.connection().query(
        QStringLiteral("SELECT Form FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity LIKE ?"),
        { QStringLiteral("RELEASED VERIFIED RESULT{") + request + QStringLiteral("}%") });
    QStringList forms;
    for (int i = 0; i < rows.count(); ++i)
        forms << rows.text(i, u"Form");
    return forms;
}

// Answers the proof windows (given or refused), prints from the report viewer, and picks the other
// section in the modal windows with section options; records the name of every window shown.
struct Answers
{
    bool proofGiven = false;
    QStringList shown;

    int operator()(QDialog *dialog)
    {
        const QString name
            = qobject_cast<LoginDialog *>(dialog) ? QStringLiteral("LoginDialog") : dialog->objectName();
        shown << name;
        if (auto *viewer = qobject_cast<frmReport *>(dialog)) {
            emit viewer->crvReport()->printRequested();
            return int(QDialog::Accepted);
        }
        if (name == QLatin1String("frmResultHistory") || name == QLatin1String("frmExamBuild")) {
            pickSection(dialog, Other);
            return int(QDialog::Rejected);
        }
        if (!proofGiven)
            return int(QDialog::Rejected);
        if (auto *login = qobject_cast<LoginDialog *>(dialog)) {
            login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))
                ->setText(QStringLiteral("RAD01"));
            login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
            login->cmdOK_Click();
            return login->result();
        }
        if (auto *scan = qobject_cast<frmFingerPrintScan *>(dialog)) {
            scan->findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("RAD01"));
            scan->curdev_SampleAcquired(SimulatedFingerprintReader::sample(QStringLiteral("RAD01/RI"), 7));
            return scan->result();
        }
        if (name == QLatin1String("frmAdminLogin")) {
            dialog->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))
                ->setText(QStringLiteral("ADMIN01"));
            dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    }
};

} // namespace

// Several windows open at once: each result entry window acts by its own result's section,
// whatever section another window made the program's current one meanwhile.
class TestWindowSections : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup()
    {
        Ui::setModalResponder({});
        ReportPrinter::setSink({});
        QList<QPointer<QWidget>> open;
        // The program's windows a test left open, modeless ones too: none may act in the next.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(w) || w->objectName().startsWith(QLatin1String("frm")))
                open << w;
        for (const QPointer<QWidget> &w : open)
            delete w.data();
    }
    void aResultActsByItsOwnSection_data();
    void aResultActsByItsOwnSection();
    void aSectionThatCannotBeReadOpensNoResult();
    void theFilmsWindowFindsTheResultsOwnRequest();
    void aReleaseMarkLostWithTheConnectionIsToldOnce();

private:
    // Makes the program's current section the other one, the way the row names.
    void switchAway(TestDb &db, Way way, frmResultEntry &window, std::unique_ptr<frmStatusPatientList> &list);
};

void TestWindowSections::aResultActsByItsOwnSection_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<Proof>("proof");
    const std::pair<Way, const char *> ways[]
        = { { Way::MonitoringList, "monitoring list" }, { Way::PreviousResults, "previous results" },
              { Way::ResultHistory, "result history" }, { Way::ReportBrowser, "report browser" },
              { Way::Reprint, "reprint" }, { Way::ModalOptions, "modal section options" } };
    const std::pair<Proof, const char *> proofs[]
        = { { Proof::Password, "password" }, { Proof::Fingerprint, "fingerprint" },
              { Proof::Administrator, "administrator" }, { Proof::None, "no proof" } };
    for (const auto &[way, wayName] : ways)
        for (const auto &[proof, proofName] : proofs)
            QTest::addRow("%s, %s", wayName, proofName) << way << proof;
}

void TestWindowSections::switchAway(
    TestDb &db, Way way, frmResultEntry &window, std::unique_ptr<frmStatusPatientList> &list)
{
    switch (way) {
    case Way::MonitoringList: {
        list = std::make_unique<frmStatusPatientList>();
        list->Form_Load();
        child<QCheckBox>(*list, QStringLiteral("chkAllDates"))->setChecked(true);
        const int row = listedRow(*list, waitingRequest(db, Other));
        QVERIFY(row >= 0);
        RowsView::setCurrentRow(child<QTableView>(*list, QStringLiteral("grdRequest")), row);
        list->cmdSelectPatient_Click();
        break;
    }
    case Way::PreviousResults: {
        click(window, "cmdPreviousresult");
        // The program's one viewer, a window of its own.
        auto *previous = shownWindow<QDialog>(QStringLiteral("frmPrevious"));
        QVERIFY(previous && previous->isVisible());
        QVERIFY(pickSection(previous, Other));
        break;
    }
    case Way::ResultHistory:
        click(window, "cmdDraftHistory");
        break;
    case Way::ReportBrowser:
    case Way::Reprint: {
        QWidget *other = Windows::show(
            way == Way::Reprint ? QStringLiteral("frmReprint") : QStringLiteral("frmReportBrowser"));
        QVERIFY(other);
        QVERIFY(pickSection(other, Other));
        break;
    }
    case Way::ModalOptions:
        QVERIFY(Windows::showModal(QStringLiteral("frmExamBuild")).shown);
        break;
    }
}

// Each way the program's section changes while a result window is open, by each proof: the result
// asks its own section's proof (refused when not given, nothing written), keeps its edit limit
// (its own allows this edit, the other's none) and its reason rule (the other asks one), offers its
// own normal template, and the verification printed from the viewer marks the release in its own
// tables, with its own form in the audit row.
void TestWindowSections::aResultActsByItsOwnSection()
{
    QFETCH(Way, way);
    QFETCH(Proof, proof);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    installResultForm();
    db.connection().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET UnifiedSections = '1'"));
    G().gDraftHistory = true;
    UserRights().gRightVerify = true;
    db.recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::No); });
    const OwnSection own = ownSection(proof);
    const QString request = waitingRequest(db, own.revenueId);

    // The result was verified once and edited once since.
    {
        const QPointer<frmResultEntry> first = openResult(own.revenueId, request);
        QVERIFY(first);
        first->txtInterpretation()->setPlainText(QStringLiteral("First reading."));
        click(*first, "cmdSaveVerify");
        QVERIFY(!first || first->isHidden());
    }
    QCOMPARE(db.messageTexts(), QStringList());
    db.connection().execute(
        QStringLiteral("UPDATE RADIOLOGY.tbRadiologyResults SET EditCount = 1 WHERE RequestNum = ?"),
        { request.toLongLong() });
    setRules(db, own.revenueId, proof, QStringLiteral("1"), false);
    setRules(db, Other, proof == Proof::None ? Proof::Password : Proof::None, QStringLiteral("0"), true);
    const QString ownTemplate = normalTemplate(db, own.revenueId);
    normalTemplate(db, Other);

    const QPointer<frmResultEntry> w = openResult(own.revenueId, request);
    QVERIFY(w);
    Answers answers;
    Ui::setModalResponder(std::ref(answers));
    std::unique_ptr<frmStatusPatientList> list;
    switchAway(db, way, *w, list);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(G().gRevenueID, Other);

    click(*w, "cmdNormalTemp");
    QCOMPARE(w->txtInterpretation()->toPlainText(), ownTemplate);

    int printed = 0;
    ReportPrinter::setSink([&printed](const ReportDocument &, int) { ++printed; });
    const qsizetype told = db.messages().size();
    if (!own.proofWindow.isEmpty()) {
        answers.shown.clear();
        click(*w, "cmdPrintVerify");
        QCOMPARE(answers.shown, QStringList { own.proofWindow });
        const QStringList refusal = proof == Proof::Password ? QStringList { "Access Denied!. Try Again?" }
            : proof == Proof::Administrator                  ? QStringList { "Access denied!" }
                                                             : QStringList();
        QCOMPARE(db.messageTexts().mid(told), refusal);
        QCOMPARE(stored(db, QStringLiteral("tbRadiologyResults"), "EditCount", request).toInt(), 1);
        QCOMPARE(stored(db, QStringLiteral("tbRadiologyResults"), "VerifyByID", request).toString(),
            QStringLiteral("RAD01"));
        QVERIFY(releaseForms(db, request).isEmpty());
        QCOMPARE(printed, 0);
        QVERIFY(w && w->isVisible());
    }

    const qsizetype before = db.messages().size();
    answers.proofGiven = true;
    answers.shown.clear();
    click(*w, "cmdPrintVerify");
    QStringList asked { QStringLiteral("frmReport") };
    if (!own.proofWindow.isEmpty())
        asked.prepend(own.proofWindow);
    QCOMPARE(answers.shown, asked);
    QCOMPARE(db.messageTexts().mid(before), QStringList());
    QCOMPARE(stored(db, QStringLiteral("tbRadiologyResults"), "EditCount", request).toInt(), 2);
    QCOMPARE(
        stored(db, QStringLiteral("tbRadiologyResults"), "VerifyByID", request).toString(), own.verifier);
    QCOMPARE(printed, 1);
    for (const QString &table : { own.resultTable, own.requestTable, QStringLiteral("tbRadiologyRequests") })
        QVERIFY2(
            stored(db, table, "isReleased", request).toString() == QLatin1String("1"), qPrintable(table));
    QCOMPARE(releaseForms(db, request), QStringList { own.form });
    // The switch stands for what the user opens next.
    QCOMPARE(G().gRevenueID, Other);
    // The list reads the verified result's state again before it closes.
    QVERIFY(!list || QTest::qWaitFor([&list] { return !list->isSearching(); }, 20000));
}

// A result whose section cannot be read (its settings row is missing) is not opened under the
// current section's rules: the window does not open, and the program keeps its section.
void TestWindowSections::aSectionThatCannotBeReadOpensNoResult()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    db.connection().execute(
        QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = ?"), { Other });
    QWidget *w = Windows::show(QStringLiteral("frmResultEntry"),
        { { QStringLiteral("Requestnum"), waitingRequest(db, Other) },
            { QStringLiteral("RevenueID"), Other } });
    QVERIFY(!w);
    QCOMPARE(db.messageTexts(), QStringList { "Settings for Revenue Code has not yet been set." });
    QCOMPARE(G().gRevenueID, QStringLiteral("XR"));
}

// Films Used, opened from an X-ray result while the program works in CT, records the films of the
// X-ray request.
void TestWindowSections::theFilmsWindowFindsTheResultsOwnRequest()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    const QPointer<frmResultEntry> w = openResult(QStringLiteral("XR"), request);
    QVERIFY(w);
    QVERIFY(StoredProcs::SwitchDepartment(Other));
    QStringList found;
    Ui::setModalResponder([&found](QDialog *dialog) {
        if (dialog->objectName() == QLatin1String("frmFilmInventory")
            && dialog->findChild<QPushButton *>(QStringLiteral("cmdSave"))->isEnabled())
            found << dialog->findChild<QLabel *>(QStringLiteral("lblRequest"))->text();
        return int(QDialog::Rejected);
    });
    click(*w, "cmdFilms");
    QCOMPARE(found, QStringList { request });
    QCOMPARE(G().gRevenueID, Other);
}

// A printed verification meets a lost connection: the user is told once, in the lost connection's
// words. On the server the session ends at the release mark, after the page printed; on the
// embedded database the connection closes before the print, and nothing is printed.
void TestWindowSections::aReleaseMarkLostWithTheConnectionIsToldOnce()
{
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("RAD01")));
    HospitalDb::loadResultEntryRequests(db.connection());
    installResultForm();
    UserRights().gRightVerify = true;
    const QString request = waitingRequest(db, QStringLiteral("XR"));
    const SqlConnection admin = db.open();
    const bool server = admin.engine() == SqlConnection::Engine::PostgreSQL;
    if (server) {
        // The release's own mark ends the session, as a server restart would at that moment.
        admin.execute(
            QStringLiteral("CREATE FUNCTION radiology.end_session() RETURNS trigger LANGUAGE plpgsql "
                           "AS $$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; "
                           "END $$"));
        admin.execute(
            QStringLiteral("CREATE TRIGGER end_session AFTER UPDATE ON radiology.tbxrresult FOR EACH "
                           "ROW WHEN (NEW.isreleased = '1') EXECUTE FUNCTION radiology.end_session()"));
    }
    const QPointer<frmResultEntry> w = openResult(QStringLiteral("XR"), request);
    QVERIFY(w);
    w->txtInterpretation()->setPlainText(QStringLiteral("Normal chest."));
    int printed = 0;
    ReportPrinter::setSink([&printed](const ReportDocument &, int) { ++printed; });
    Ui::setModalResponder([&](QDialog *dialog) {
        auto *viewer = qobject_cast<frmReport *>(dialog);
        if (!viewer)
            return int(QDialog::Rejected);
        // The embedded database has no server to end the session: its connection closes here.
        if (!server)
            db.loseConnection(G().gCurrentUser->SQLConnection());
        emit viewer->crvReport()->printRequested();
        return int(QDialog::Accepted);
    });
    click(*w, "cmdPrintVerify");
    // One box: the verification is stored, what is missing, and how to print it. The mark follows
    // the printed page, once the program is free again.
    const QString logInAndPrint = QStringLiteral(
        "Log Off and log in again, then open the result and print it from there: that print marks it "
        "released.");
    QTRY_COMPARE_WITH_TIMEOUT(db.messageTexts(),
        QStringList { server
                ? QStringLiteral(
                      "The page was printed, but the connection to the database was lost before the "
                      "result was marked released. The result stays stored as it was saved (a "
                      "verification included): only its release mark is missing. ")
                    + logInAndPrint
                : QStringLiteral(
                      "The connection to the database was lost before this result was printed. The "
                      "result stays stored as it was saved (a verification included): only its print "
                      "and its release mark are missing. ")
                    + logInAndPrint },
        30000);
    QCOMPARE(printed, server ? 1 : 0);
    QCOMPARE(admin
                 .scalar(QStringLiteral("SELECT isReleased FROM RADIOLOGY.tbXRResult WHERE RequestNum = ?"),
                     { request.toLongLong() })
                 .toString(),
        QString());
    QCOMPARE(admin
                 .scalar(QStringLiteral(
                             "SELECT VerifyByID FROM RADIOLOGY.tbRadiologyResults WHERE RequestNum = ?"),
                     { request.toLongLong() })
                 .toString(),
        QStringLiteral("RAD01"));
}

QTEST_MAIN(TestWindowSections)
#include "tst_windowsections.moc"
