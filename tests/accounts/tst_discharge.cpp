/*
 * Tests how a patient is cleared for discharge, from the department's list of notices to the
 * clearance window and the ledger it previews. Each test logs in on a fresh demo database, opens a
 * window by name and drives it from inside a dialog callback, since the window is modal and
 * returns only when that callback does. The outcome is then checked in the notice row, the audit
 * log, the user's log remarks and the messages shown. Some tests also call the queries and the
 * clearing function directly.
 */
#include "AccountsFixture.h"

#include "../reports/ReportFixture.h"
#include "DischargeNotices.h"
#include "NoticeIcons.h"
#include "PatientStatement.h"
#include "RadError.h"
#include "Report.h"
#include "ReportDocument.h"
#include "frmClearPatient.h"
#include "frmDischargeNotice.h"
#include "frmReport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace WindowFixture;
using namespace AccountsFixture;

// The discharge notices of a department, the pending check, and the clearance with its gates,
// its audit row and the patient ledger it previews. The demo's notices: in X-ray 240101 waiting
// with nothing pending and 240001 cleared; in CT 240011 waiting with a CT scan still to be done.
class TestDischarge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerAccountsWindows(); }
    void init();
    void cleanup();
    void listShowsWaitingAndClearedNotices();
    void selectRefusesAPatientWithPendingRequests();
    void closingChoosesNothing();
    void departmentWithoutNotices();
    void pendingCheck_data();
    void pendingCheck();
    void clearanceWritesNoticeAndAuditOnce();
    void clearanceRefusedWhilePending();
    void clearanceByTheAuthorisingAdministrator_data();
    void clearanceByTheAuthorisingAdministrator();
    void clearanceAndAuditAreOneTransaction();
    void clearedNoticeIsReadOnly();
    void clearingTwiceIsRefused();
    void viewChargesPreviewsThePatientLedger();
    void ledgerPatientType_data();
    void ledgerPatientType();

private:
    const SqlConnection &c() const { return m_db->connection(); }
    // Reads the X-ray notice only. The department is fixed in the query, so a notice in CT has to
    // be looked up separately.
    Rows noticeRow(const QString &idNum) const
    {
        return c().query(
            QStringLiteral("SELECT Cleared, ClearDate, UserID, ClearRemarks FROM "
                           "STATION.tbNurseDischargeNotice WHERE IdNum = ? AND RevenueID = 'XR'"),
            { idNum });
    }
    // Opens the clearance of the admission; `act` drives it.
    Windows::Outcome clearance(const QString &idNum, const std::function<void(frmClearPatient &)> &act);
    std::unique_ptr<TestDb> m_db;
};

void TestDischarge::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(logIn(*m_db, QStringLiteral("CLERK01")));
    HospitalDb::loadAccountsDemo(c());
    // 240011's CT scan waits for its examination.
    c().execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestKind, IdNum, RevenueID, Status, TransDate) "
        "VALUES ('C', '240011', 'CT', 'X', '2024-03-05 07:30:00')"));
    // These names are printed on the ledger, and ledgerPatientType() also expects the first one
    // among the report's parameters.
    G().gCompanyName = QStringLiteral("Saint Luke General Hospital");
    G().gCompanyAddress = QStringLiteral("1 Main Street, Quezon City");
}

void TestDischarge::cleanup()
{
    // Some callbacks hold references to local variables of the test that set them, so the last one
    // is removed before anything else runs.
    Ui::setModalResponder({});
    resetReportState();
    // Puts the real procedures back after clearanceAndAuditAreOneTransaction() has replaced one.
    // The registry is not part of m_db, so the failing audit would otherwise carry over into the
    // tests that follow.
    HospitalDb::registerProcedures();
    m_db.reset();
}

Windows::Outcome TestDischarge::clearance(
    const QString &idNum, const std::function<void(frmClearPatient &)> &act)
{
    // Returning d->result() passes on what the buttons clicked by act did to the window: a save
    // that goes through leaves Accepted, while a refused one leaves the window at Rejected. Any
    // other dialog is turned down, so a test that expects one has to supply its own callback.
    return open(QStringLiteral("frmClearPatient"), { { QStringLiteral("IdNum"), idNum } }, [&](QDialog *d) {
        if (auto *w = qobject_cast<frmClearPatient *>(d)) {
            act(*w);
            return d->result();
        }
        return int(QDialog::Rejected);
    });
}

void TestDischarge::listShowsWaitingAndClearedNotices()
{
    QStringList admissions;
    QList<bool> cleared;
    QStringList times;
    open(QStringLiteral("frmDischargeNotice"), {}, [&](QDialog *d) {
        auto *w = qobject_cast<frmDischargeNotice *>(d);
        QTreeWidget *list = w->lvwRequest();
        // The heading of the admission column goes in as the first entry, ahead of the times; it
        // is taken out again before the first time is checked.
        times << list->headerItem()->text(2);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list->topLevelItem(i);
            admissions << item->text(2);
            times << item->text(4);
            // Icons cannot be compared directly, so both are drawn at 16 pixels and their images
            // compared.
            cleared << (item->icon(0).pixmap(16).toImage()
                == NoticeIcons::icon(QStringLiteral("clear")).pixmap(16).toImage());
        }
        return int(QDialog::Rejected);
    });
    // Waiting notices first, the cleared one last with its own picture.
    QCOMPARE(admissions, (QStringList { "240101", "240001" }));
    QCOMPARE(cleared, (QList<bool> { false, true }));
    QCOMPARE(times.takeFirst(), QStringLiteral("Adm. #"));
    // Accepts a time such as "3/5/2024 7:30:00 AM": day, month and hour may have one digit,
    // minutes and seconds need two.
    QVERIFY(times.first().contains(
        QRegularExpression(QStringLiteral("^\\d+/\\d+/\\d{4} \\d+:\\d\\d:\\d\\d [AP]M$"))));
}

void TestDischarge::selectRefusesAPatientWithPendingRequests()
{
    QVERIFY(logIn(*m_db, QStringLiteral("TECH01")));
    // The list and the pending check both follow the current department, so it is switched before
    // the window opens. The second half of the test switches back to X-ray, where 240101 has
    // nothing pending.
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("CT")));
    QStringList afterRefusal;
    const Windows::Outcome refused = open(QStringLiteral("frmDischargeNotice"), {}, [&](QDialog *d) {
        auto *w = qobject_cast<frmDischargeNotice *>(d);
        QTreeWidget *list = w->lvwRequest();
        // Column 2 holds the admission number. first() needs a match, so the notice must be in the
        // list of the current department.
        list->setCurrentItem(list->findItems(QStringLiteral("240011"), Qt::MatchExactly, 2).first());
        w->cmdSelect_Click();
        afterRefusal << w->IdNum() << (w->Valid() ? QStringLiteral("valid") : QStringLiteral("not valid"))
                     << (d->result() == QDialog::Accepted ? QStringLiteral("closed")
                                                          : QStringLiteral("open"));
        return int(QDialog::Rejected);
    });
    QCOMPARE(m_db->messages().size(), 1);
    QCOMPARE(m_db->messages().at(0).text,
        QStringLiteral("Sorry, but you cannot clear patient with pending requests.\nPlease process the "
                       "request/s first."));
    QCOMPARE(m_db->messages().at(0).title, QStringLiteral("With Pending"));
    QCOMPARE(m_db->messages().at(0).icon(), int(Ui::Information));
    // The refusal leaves the window open with IdNum already filled in, so the number alone does
    // not mean that a patient was chosen; a caller has to look at Valid.
    QCOMPARE(afterRefusal, (QStringList { "240011", "not valid", "open" }));
    QVERIFY(!refused.Valid);

    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
    const Windows::Outcome chosen = open(QStringLiteral("frmDischargeNotice"), {}, [](QDialog *d) {
        auto *w = qobject_cast<frmDischargeNotice *>(d);
        w->lvwRequest()->setCurrentItem(
            w->lvwRequest()->findItems(QStringLiteral("240101"), Qt::MatchExactly, 2).first());
        w->cmdSelect_Click();
        return d->result();
    });
    QVERIFY(chosen.Valid);
    QCOMPARE(chosen.value(QStringLiteral("IdNum")).toString(), QStringLiteral("240101"));
}

void TestDischarge::closingChoosesNothing()
{
    const Windows::Outcome closed = open(QStringLiteral("frmDischargeNotice"), {}, [](QDialog *d) {
        auto *w = qobject_cast<frmDischargeNotice *>(d);
        // A row is selected before closing, to show that selecting alone hands nothing over: the
        // number stays empty until cmdSelect_Click() runs.
        w->lvwRequest()->setCurrentItem(w->lvwRequest()->topLevelItem(0));
        w->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        return d->result();
    });
    QVERIFY(!closed.Valid);
    QVERIFY(closed.value(QStringLiteral("IdNum")).toString().isEmpty());
}

void TestDischarge::departmentWithoutNotices()
{
    c().execute(QStringLiteral("DELETE FROM STATION.tbNurseDischargeNotice WHERE RevenueID = 'XR'"));
    const Windows::Outcome o = open(QStringLiteral("frmDischargeNotice"), {}, [](QDialog *d) {
        auto *w = qobject_cast<frmDischargeNotice *>(d);
        if (w->lvwRequest()->topLevelItemCount() != 0)
            return int(QDialog::Rejected);
        w->cmdSelect_Click();
        // The value 99 is neither Accepted nor Rejected, so if Select closed the window on an
        // empty list, the comparison below would fail with a number that points to this spot.
        return d->result() == QDialog::Accepted ? 99 : int(QDialog::Rejected);
    });
    QCOMPARE(o.result, int(QDialog::Rejected));
    QVERIFY(!o.Valid);
    // Selecting with no row does nothing at all; it does not even raise a message.
    QVERIFY(m_db->messages().isEmpty());
}

void TestDischarge::pendingCheck_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("department");
    QTest::addColumn<bool>("pending");
    QTest::newRow("a CT scan to be done") << "240011"
                                          << "CT" << true;
    // Must give the same answer as the row above: an admission number with blanks around it still
    // finds the pending scan.
    QTest::newRow("the number as typed, blanks around it") << " 240011 "
                                                           << "CT" << true;
    QTest::newRow("nothing to be done") << "240101"
                                        << "XR" << false;
    // The same admission as in the first row, asked for X-ray. Work that waits in CT does not hold
    // up the clearance of another department.
    QTest::newRow("pending in another department only") << "240011"
                                                        << "XR" << false;
}

void TestDischarge::pendingCheck()
{
    QFETCH(QString, admission);
    QFETCH(QString, department);
    QFETCH(bool, pending);
    QCOMPARE(DischargeNotices::hasPending(c(), admission, department), pending);
}

void TestDischarge::clearanceWritesNoticeAndAuditOnce()
{
    QStringList shown;
    const Windows::Outcome o = clearance(QStringLiteral("240101"), [&](frmClearPatient &w) {
        // The order of these names gives the positions in shown: 1 is the admission number, 2 the
        // clear date and 3 the user.
        for (const char *name : { "txtSname", "txtAdmNo", "txtClearDate", "txtClearedBy" })
            shown << w.field(QLatin1String(name))->text();
        w.field(QStringLiteral("txtClearRemarks"))->setText(QStringLiteral("Patient's films released"));
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    QCOMPARE(shown.at(1), QStringLiteral("240101"));
    // A notice still waiting has no date yet and shows this text in its place.
    QCOMPARE(shown.at(2), QStringLiteral("For clearing"));
    QVERIFY2(shown.at(3).startsWith(QStringLiteral("(CLERK01) ")), qPrintable(shown.at(3)));
    QCOMPARE(o.result, int(QDialog::Accepted));
    QCOMPARE(m_db->messageTexts(), QStringList { "Patient has been cleared for discharge." });
    const Rows notice = noticeRow(QStringLiteral("240101"));
    QCOMPARE(notice.text(0, u"Cleared"), QStringLiteral("Y"));
    QVERIFY(!notice.text(0, u"ClearDate").isEmpty());
    QCOMPARE(notice.text(0, u"UserID"), QStringLiteral("CLERK01"));
    // The apostrophe typed above is stored as a backquote, so "Patient's" comes back as
    // "Patient`s".
    QCOMPARE(notice.text(0, u"ClearRemarks"), QStringLiteral("Patient`s films released"));
    QCOMPARE(auditRows(*m_db, QStringLiteral("SAVE CLEARANCE OF PATIENT; IDNUM:240101")), 1);
    const QString remarks = logRemarks(*m_db, QStringLiteral("CLERK01"));
    // Each step leaves exactly one remark in the user's log, although the save both clears the
    // patient and closes the window.
    QCOMPARE(remarks.count(QStringLiteral("Open Clear Patient Form; ")), 1);
    QCOMPARE(remarks.count(QStringLiteral("Click Save discharge clearance of ")), 1);
    QCOMPARE(remarks.count(QStringLiteral("Exit Clear Patient Form; ")), 1);
}

void TestDischarge::clearanceRefusedWhilePending()
{
    // The technologist of the CT department, with the discharge-notice right the save asks for.
    c().execute(QStringLiteral(
        "UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|42' WHERE EmployeeID = 'TECH01'"));
    QVERIFY(logIn(*m_db, QStringLiteral("TECH01")));
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("CT")));
    // The window opens for a patient with pending work; it is the save that refuses, leaves the
    // window unaccepted and writes neither the date nor the audit row.
    const Windows::Outcome o = clearance(QStringLiteral("240011"),
        [](frmClearPatient &w) { w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click(); });
    QCOMPARE(o.result, int(QDialog::Rejected));
    QCOMPARE(m_db->messageTexts(),
        QStringList {
            "The patient still have pending requests. Please process the requests before clearing the "
            "patient for discharge." });
    QVERIFY(c().scalar(QStringLiteral(
                           "SELECT ClearDate FROM STATION.tbNurseDischargeNotice WHERE IdNum = '240011'"))
                .isNull());
    QCOMPARE(auditRows(*m_db, QStringLiteral("SAVE CLEARANCE OF PATIENT; IDNUM:240011")), 0);
}

void TestDischarge::clearanceByTheAuthorisingAdministrator_data()
{
    QTest::addColumn<bool>("authorised");
    QTest::newRow("administrator logs in") << true;
    QTest::newRow("administrator refused") << false;
}

void TestDischarge::clearanceByTheAuthorisingAdministrator()
{
    QFETCH(bool, authorised);
    requireAdministrator(*m_db, authorised);
    // Answers the administrator's login that the save asks for: either turns it down, or fills in
    // code and password by field name and accepts.
    Ui::ModalResponder administrator = [authorised](QDialog *dialog) {
        if (!authorised)
            return int(QDialog::Rejected);
        dialog->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(QStringLiteral("ADMIN01"));
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(TestDb::password());
        return int(QDialog::Accepted);
    };
    open(QStringLiteral("frmClearPatient"), { { QStringLiteral("IdNum"), QStringLiteral("240101") } },
        [&](QDialog *d) {
            // One callback serves both dialogs. The click on cmdSave opens the login while this
            // call is still running, so the callback is entered a second time and falls through to
            // administrator(d).
            if (auto *w = qobject_cast<frmClearPatient *>(d)) {
                w->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
                return d->result();
            }
            return administrator(d);
        });
    const Rows notice = noticeRow(QStringLiteral("240101"));
    // A null ClearDate means not cleared, so it must be null exactly when the administrator was
    // refused.
    QCOMPARE(notice.isNull(0, u"ClearDate"), !authorised);
    QCOMPARE(auditRows(*m_db, QStringLiteral("SAVE CLEARANCE OF PATIENT; IDNUM:240101")), authorised ? 1 : 0);
    if (authorised) {
        // Both the notice and the audit row name the administrator who authorised the clearance,
        // not CLERK01, who opened the window.
        QCOMPARE(notice.text(0, u"UserID"), QStringLiteral("ADMIN01"));
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT EmployeeID FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity = ?"),
                        { QStringLiteral("SAVE CLEARANCE OF PATIENT; IDNUM:240101") })
                     .toString(),
            QStringLiteral("ADMIN01"));
    } else {
        QVERIFY(m_db->messageTexts().contains(QStringLiteral("Access denied!")));
    }
}

void TestDischarge::clearanceAndAuditAreOneTransaction()
{
    // Replaces the audit procedure with one that throws, so the clearance fails at its audit step.
    // Notice and audit share a transaction, so the date must still be null afterwards, and the
    // user sees the error in place of the message that the patient was cleared.
    ProcRegistry::add(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), 3,
        [](const SqlConnection &, const QStringList &) -> Rows {
            throw DbError(QStringLiteral("audit log is full"));
        });
    const Windows::Outcome o = clearance(QStringLiteral("240101"),
        [](frmClearPatient &w) { w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click(); });
    QCOMPARE(o.result, int(QDialog::Rejected));
    QCOMPARE(m_db->messageTexts(), QStringList { "audit log is full" });
    QVERIFY(noticeRow(QStringLiteral("240101")).isNull(0, u"ClearDate"));
}

void TestDischarge::clearedNoticeIsReadOnly()
{
    QStringList state;
    clearance(QStringLiteral("240001"), [&](frmClearPatient &w) {
        // Gathers everything as text in one list, in the order of the expected list below. A
        // cleared notice shows the stored user, "CLERK01", where a waiting one begins with
        // "(CLERK01) ".
        state << w.field(QStringLiteral("txtClearedBy"))->text()
              << w.field(QStringLiteral("txtClearRemarks"))->text()
              << (w.field(QStringLiteral("txtClearRemarks"))->isReadOnly() ? QStringLiteral("locked")
                                                                           : QStringLiteral("open"))
              << (w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->isEnabled()
                         ? QStringLiteral("save")
                         : QStringLiteral("no save"))
              << w.findChild<QPushButton *>(QStringLiteral("cmdIgnore"))->text()
              << w.field(QStringLiteral("txtDoctor"))->text();
        w.findChild<QPushButton *>(QStringLiteral("cmdIgnore"))->click();
    });
    // An admission without an attending doctor on file shows none, not a lone comma.
    QCOMPARE(state, (QStringList { "CLERK01", "No charges pending", "locked", "no save", "&Close", "" }));
    // Closing writes its exit once.
    QCOMPARE(
        logRemarks(*m_db, QStringLiteral("CLERK01")).count(QStringLiteral("Exit Clear Patient Form; ")), 1);
}

void TestDischarge::clearingTwiceIsRefused()
{
    // Another workstation clears the patient while this one shows the notice.
    clearance(QStringLiteral("240101"), [this](frmClearPatient &w) {
        // Runs after the window has loaded the notice as waiting and before its save, which is the
        // gap in which two workstations can collide. The save therefore cannot rely on what the
        // window shows and has to look at the notice again.
        DischargeNotices::clear(c(), QStringLiteral("240101"), QStringLiteral("XR"),
            QStringLiteral("ADMIN01"), {}, QStringLiteral("XRAY"));
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    QCOMPARE(m_db->messages().size(), 1);
    QVERIFY(m_db->messages().at(0).text.contains(QStringLiteral("no discharge notice waiting")));
    // The first clearance stands: ADMIN01 is not overwritten by CLERK01, and the one audit row is
    // that of the direct call, so the late save added none.
    QCOMPARE(noticeRow(QStringLiteral("240101")).text(0, u"UserID"), QStringLiteral("ADMIN01"));
    QCOMPARE(auditRows(*m_db, QStringLiteral("SAVE CLEARANCE OF PATIENT; IDNUM:240101")), 1);
}

void TestDischarge::viewChargesPreviewsThePatientLedger()
{
    // The demo's billed admission, with an exam and the radiologist's fee.
    c().execute(QStringLiteral("INSERT INTO STATION.tbNurseDischargeNotice (IdNum, RevenueID, NoticeDate) "
                               "VALUES ('230187', 'XR', '2024-03-06 08:00:00')"));
    ReportFixture::installShipped(QStringLiteral("PatientLedger.rpt"));
    QString caption;
    QString text;
    clearance(QStringLiteral("230187"), [&](frmClearPatient &w) {
        // Installed while the clearance window is already open, so that the viewer opened by
        // cmdView is answered here and not by the callback of clearance(), which would turn it
        // down unread. The report is rendered before the viewer closes.
        Ui::setModalResponder([&](QDialog *d) {
            if (auto *viewer = qobject_cast<frmReport *>(d)) {
                caption = viewer->windowTitle();
                const ReportDocument doc = gCurrentReport->render(c());
                for (int i = 0; i < doc.pageCount(); ++i)
                    text += doc.pageText(i);
            }
            return int(QDialog::Rejected);
        });
        w.findChild<QPushButton *>(QStringLiteral("cmdView"))->click();
    });
    QCOMPARE(caption, QStringLiteral("Patient Ledger"));
    // These texts cover the company heading, the admission with its patient type "I", and the
    // charges, so an empty ledger with only its headings would fail.
    for (const char *expected : { "Saint Luke General Hospital", "PATIENT LEDGER", "230187 (I)",
             "PROFESSIONAL FEE", "XDEMO-0901", "X-RAY", "750.00" })
        QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(QLatin1String(expected) + u'\n' + text));
}

void TestDischarge::ledgerPatientType_data()
{
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("type");
    QTest::newRow("admission") << "240101" << true << "I";
    // The trailing blank must not stop the header from being found, and the type is still "I".
    QTest::newRow("admission with a trailing blank") << "240101 " << true << "I";
    QTest::newRow("out-patient visit") << "O24-0011B" << true << "O";
    // With no patient header the type is empty; the parameter list is built all the same.
    QTest::newRow("no header") << "999999" << false << "";
}

void TestDischarge::ledgerPatientType()
{
    QFETCH(QString, idNum);
    QFETCH(bool, found);
    QFETCH(QString, type);
    // Searches admissions and out-patient visits together, because the test rows contain both. For
    // 999999 neither table has a row and the number is empty.
    const QString hospNum
        = c().scalar(
                 QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbPatient WHERE IDNum = ? "
                                "UNION ALL SELECT HospNum FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
                 { idNum.trimmed(), idNum.trimmed() })
              .toString();
    const PatientStatement header = PatientStatement::read(c(), hospNum, idNum);
    QCOMPARE(header.found, found);
    const QVariantList p = header.patientLedgerParameters(idNum);
    // The report takes its parameters by position, so the count and the places are checked: 0 is
    // the patient type, 1 the admission number, 2 the company and 10 the hospital number.
    QCOMPARE(p.size(), 14);
    QCOMPARE(p.at(0).toString(), type);
    // The number is passed on as it was given: "240101 " keeps its blank here, although the lookup
    // above trims it.
    QCOMPARE(p.at(1).toString(), idNum);
    QCOMPARE(p.at(2).toString(), QStringLiteral("Saint Luke General Hospital"));
    QCOMPARE(p.at(10).toString(), found ? hospNum : QString());
}

QTEST_MAIN(TestDischarge)
#include "tst_discharge.moc"
