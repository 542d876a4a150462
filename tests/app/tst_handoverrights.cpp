#include "WindowFixture.h"

#include "AppWindows.h"
#include "ChargeWindowParts.h"
#include "DemoAccounts.h"
#include "DemoWard.h"
#include "Vb.h"
#include "frmCashList.h"
#include "frmCashPatient.h"
#include "frmClearPatient.h"
#include "frmDischargeNotice.h"
#include "frmMain.h"
#include "frmNursingRequest.h"
#include "frmScheduling.h"

#include <QAction>
#include <QDateEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace WindowFixture;

// A right an administrator withdraws while the clerk works, between the list the clerk opened
// under it and the save of what the list handed over: the ward inbox's, the scheduling window's
// and the cash list's requests, and the discharge clearance, save nothing.
class TestHandOverRights : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup()
    {
        Ui::setModalResponder({});
        SqlConnection::setFixedServerNow({});
    }
    void handOverSavesUnderItsListsRight_data();
    void handOverSavesUnderItsListsRight();
    void clearanceSavesUnderItsRight_data();
    void clearanceSavesUnderItsRight();
    void bookingRefusedBeforeItsWindow_data();
    void bookingRefusedBeforeItsWindow();
};

namespace {

const QDate Day(2026, 12, 10); // a Thursday: no mark-up of the day

void storeRights(const SqlConnection &c, const QString &rights)
{
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = ? WHERE EmployeeID = "
                             "'CLERK01'"),
        { rights });
}

// Takes the clerk's rights away ("right") or makes the account inactive ("account"), as an
// administrator does from another workstation; empty: nothing.
void withdraw(const SqlConnection &c, const QString &what)
{
    if (what == QLatin1String("right"))
        storeRights(c, QString());
    else if (what == QLatin1String("account"))
        c.execute(
            QStringLiteral("UPDATE PASSWORD.tbUserAccount SET Active = '0' WHERE EmployeeID = 'CLERK01'"));
}

QString refusalOf(const QString &withdrawn)
{
    return withdrawn == QLatin1String("account") ? ModFunc::InactiveAccountText()
                                                 : ModFunc::InsufficientRightsText();
}

// What a save writes: requests, charges, audit rows, and the charge-slip counters.
QStringList written(const SqlConnection &c)
{
    QStringList values;
    for (const char *sql :
        { "SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests", "SELECT COUNT(*) FROM BILLING.tbBillCharges",
            "SELECT COUNT(*) FROM BUILD_FILE.tbBuildUserUpdateLog",
            "SELECT SUM(ChargeSlipNum) FROM RADIOLOGY.tbRadiologyRevenues",
            "SELECT SUM(CSlip) FROM RADIOLOGY.tbXROpd" })
        values << c.scalar(QLatin1String(sql)).toString();
    return values;
}

int rowHolding(const QTableWidget *grid, const QString &text)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int col = 0; col < grid->columnCount(); ++col)
            if (grid->item(r, col) && grid->item(r, col)->text().trimmed() == text)
                return r;
    return -1;
}

// Today's booking of a chest X-ray for the visit.
void book(const SqlConnection &c, const QString &idNum, const QString &hospNum)
{
    c.execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSchedule (IDNum, RevenueID, ScheduleDate, ItemID, "
                       "DoctorID, HospNum, ScheduleTime, RefNum, UserID, EntryDate) VALUES (?, 'XR', ?, "
                       "'XR-CHEST-PA', 'D0001', ?, '10:00:00 AM', 'REFNUM', 'CLERK01', ?)"),
        { idNum, Vb::FormatIso(QDateTime(Day, QTime(10, 0))), hospNum,
            Vb::FormatIso(QDateTime(Day.addDays(-1), QTime(16, 0))) });
}

// A walk-in's paid cash assessment of a chest X-ray.
void assessCash(const SqlConnection &c)
{
    c.execute(QStringLiteral("DELETE FROM BILLING.tbCashAssessment"));
    c.execute(QStringLiteral(
        "INSERT INTO PATIENT_DATA.tbCashPatient (HospNum, LastName, FirstName, MiddleName, Sex, "
        "BirthDate) VALUES ('W-100', 'DELA CRUZ', 'JUAN', 'P', 'M', '1980-03-05')"));
    c.execute(
        QStringLiteral("INSERT INTO BILLING.tbCashAssessment (refnum, HospNum, Name, TransDate, RevenueID, "
                       "ItemID, ORNumber, Quantity, Price, Amount) VALUES ('OR-1', 'W-100', 'DELA CRUZ, "
                       "JUAN', '2026-12-10', 'XR', 'XR-CHEST-PA', 'OR-1', 1, 350, 350)"));
}

// Works the list a hand-over starts from: the visit's line chosen and handed over.
void chooseInList(QDialog *d, const QString &idNum)
{
    if (auto *inbox = qobject_cast<frmNursingRequest *>(d)) {
        inbox->LoadPendingRequests(); // Find's "load all pending requests"
        const int row = rowHolding(inbox->grid(), idNum);
        if (row < 0)
            return;
        inbox->grid()->selectRow(row);
        inbox->grdRequest_Click(row);
        inbox->cmdProcess_Click();
    } else if (auto *schedule = qobject_cast<frmScheduling *>(d)) {
        schedule->dtStart()->setDate(Day);
        schedule->cmdGo_Click();
        const int row = rowHolding(schedule->grdSchedule(), idNum);
        if (row < 0)
            return;
        schedule->grdSchedule_Click(row);
        schedule->cmdProcess_Click();
    } else if (auto *cash = qobject_cast<frmCashList *>(d)) {
        cash->grdResult()->setCurrentCell(rowHolding(cash->grdResult(), QStringLiteral("OR-1")), 0);
        cash->grdResult_DblClick();
    } else if (auto *patient = qobject_cast<frmCashPatient *>(d)) {
        patient->grdOutPatient()->setCurrentCell(0, 0);
        patient->cmdDisplay_Click();
    }
}

} // namespace

void TestHandOverRights::handOverSavesUnderItsListsRight_data()
{
    QTest::addColumn<QString>("launcher"); // empty: the list is opened by name
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("withdrawn"); // empty: the right is held
    const struct
    {
        const char *name, *launcher, *list;
        int right;
        const char *idNum, *window;
    } handOvers[] = {
        { "ward inbox to in-patient", "cmdPendingReq", "frmNursingRequest", 25, "240011", "frmInPatient" },
        { "ward inbox to out-patient", "mnuPendingRequest", "frmNursingRequest", 25, "O24-0013B",
            "frmOutPatient" },
        { "booking to out-patient", "cmdAppointment", "frmScheduling", 32, "O24-0013B", "frmOutPatient" },
        { "booking to in-patient", "cmdAppointment", "frmScheduling", 32, "240101", "frmInPatient" },
        { "cash list to out-patient", "", "frmCashList", 2, "W-100", "frmOutPatient" },
    };
    for (const auto &h : handOvers) {
        for (const char *withdrawn : { "right", "account", "" }) {
            const char *state = !*withdrawn ? "held"
                : *withdrawn == 'r'         ? "withdrawn"
                                            : "account made inactive";
            QTest::addRow("%s, %s", h.name, state)
                << QString::fromLatin1(h.launcher) << QString::fromLatin1(h.list) << h.right
                << QString::fromLatin1(h.idNum) << QString::fromLatin1(h.window)
                << QString::fromLatin1(withdrawn);
        }
    }
}

// The clerk holds only the right the list is opened under; the request window's save reads it
// and the account's Active state again. The right withdrawn, or the account made inactive, after
// the list opened, the save says so, keeps the window and writes nothing; held, the request is
// charged without the request window's own right.
void TestHandOverRights::handOverSavesUnderItsListsRight()
{
    QFETCH(QString, launcher);
    QFETCH(QString, list);
    QFETCH(int, right);
    QFETCH(QString, idNum);
    QFETCH(QString, window);
    QFETCH(QString, withdrawn);
    SqlConnection::setFixedServerNow(QDateTime(Day, QTime(9, 0)));
    TestDb db;
    const SqlConnection c = db.open();
    HospitalDb::loadWardRequests(c);
    c.execute(
        QStringLiteral("UPDATE STATION.tbNurseCommunicationFile SET DoctorID = 'D0001' WHERE DoctorID IS "
                       "NULL OR DoctorID = ''"));
    book(c, QStringLiteral("O24-0013B"), QStringLiteral("0000205"));
    book(c, QStringLiteral("240101"), QStringLiteral("0000301"));
    assessCash(c);
    storeRights(c, QStringLiteral("|%1").arg(right));

    QStringList passed;
    QStringList before, after;
    int result = -2;
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        passed << d->objectName();
        if (auto *w = qobject_cast<ChargeRequestWindow *>(d)) {
            w->Form_Activate();
            if (w->text(QStringLiteral("txtReason")).trimmed().isEmpty())
                w->setText(QStringLiteral("txtReason"), QStringLiteral("Cough"));
            withdraw(c, withdrawn);
            before = written(c);
            db.recordMessages();
            w->setResult(-1);
            child<QPushButton>(*w, QStringLiteral("cmdSave"))->click();
            result = w->result();
            after = written(c);
            return result;
        }
        chooseInList(d, idNum);
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    if (launcher.isEmpty()) {
        Windows::showModal(list, {}, &main);
    } else if (auto *item = main.findChild<QAction *>(launcher)) {
        QVERIFY(item->isEnabled());
        item->trigger();
    } else {
        QVERIFY(child<QPushButton>(main, launcher)->isEnabled());
        child<QPushButton>(main, launcher)->click();
    }

    QCOMPARE(passed.first(), list);
    QCOMPARE(passed.last(), window);
    if (withdrawn.isEmpty()) {
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY2(
            db.messageTexts().value(0).startsWith(QLatin1String("The request was saved under charge slip")),
            qPrintable(db.messageTexts().join(QLatin1Char('|'))));
        QVERIFY(after != before);
        return;
    }
    QCOMPARE(db.messageTexts(), QStringList { refusalOf(withdrawn) });
    QCOMPARE(db.messages().at(0).style, int(Ui::Exclamation));
    QCOMPARE(result, -1);
    QCOMPARE(after, before);
}

void TestHandOverRights::clearanceSavesUnderItsRight_data()
{
    QTest::addColumn<QString>("withdrawn");
    QTest::newRow("withdrawn") << "right";
    QTest::newRow("account made inactive") << "account";
    QTest::newRow("held") << "";
}

// The discharge clearance reads the discharge-notice right again at its save: withdrawn after the
// clearance opened, the patient is not cleared and nothing is written.
void TestHandOverRights::clearanceSavesUnderItsRight()
{
    QFETCH(QString, withdrawn);
    const QString admission = QStringLiteral("240101");
    TestDb db;
    const SqlConnection c = db.open();
    HospitalDb::loadAccountsDemo(c);
    storeRights(c, QStringLiteral("|42"));
    QStringList passed;
    int result = -2;
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        passed << d->objectName();
        if (auto *notices = qobject_cast<frmDischargeNotice *>(d)) {
            QTreeWidget *list = notices->lvwRequest();
            list->setCurrentItem(list->findItems(admission, Qt::MatchExactly, 2).value(0));
            child<QPushButton>(*d, QStringLiteral("cmdSelect"))->click();
            return d->result();
        }
        if (auto *clearance = qobject_cast<frmClearPatient *>(d)) {
            clearance->field(QStringLiteral("txtClearRemarks"))->setText(QStringLiteral("Films handed over"));
            withdraw(c, withdrawn);
            db.recordMessages();
            clearance->setResult(-1);
            child<QPushButton>(*d, QStringLiteral("cmdSave"))->click();
            result = d->result();
            return result;
        }
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    child<QPushButton>(main, QStringLiteral("btnDischargePatient"))->click();

    QCOMPARE(passed, (QStringList { "frmDischargeNotice", "frmClearPatient" }));
    const Rows notice
        = c.query(QStringLiteral("SELECT Cleared, ClearDate FROM STATION.tbNurseDischargeNotice "
                                 "WHERE IdNum = ? AND RevenueID = 'XR'"),
            { admission });
    const int audit = auditRows(db, QStringLiteral("SAVE CLEARANCE OF PATIENT; IDNUM:240101"));
    if (withdrawn.isEmpty()) {
        QCOMPARE(db.messageTexts(), QStringList { "Patient has been cleared for discharge." });
        QCOMPARE(notice.text(0, u"Cleared"), QStringLiteral("Y"));
        QCOMPARE(audit, 1);
        return;
    }
    QCOMPARE(db.messageTexts(), QStringList { refusalOf(withdrawn) });
    QCOMPARE(result, -1);
    QVERIFY(notice.text(0, u"Cleared") != QLatin1String("Y"));
    QVERIFY(notice.isNull(0, u"ClearDate"));
    QCOMPARE(audit, 0);
}

void TestHandOverRights::bookingRefusedBeforeItsWindow_data()
{
    QTest::addColumn<QString>("idNum");
    QTest::newRow("out-patient booking") << "O24-0013B";
    QTest::newRow("in-patient booking") << "240101";
}

// "Scheduled Exams" opens the bookings without a right; processing one asks the scheduling right
// at once. A clerk holding only the request windows' own rights is told so before any request
// window opens, and nothing is written.
void TestHandOverRights::bookingRefusedBeforeItsWindow()
{
    QFETCH(QString, idNum);
    SqlConnection::setFixedServerNow(QDateTime(Day, QTime(9, 0)));
    TestDb db;
    const SqlConnection c = db.open();
    book(c, QStringLiteral("O24-0013B"), QStringLiteral("0000205"));
    book(c, QStringLiteral("240101"), QStringLiteral("0000301"));
    storeRights(c, QStringLiteral("|1|2|3"));
    const QStringList before = written(c);
    QStringList passed;
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        passed << d->objectName();
        db.recordMessages();
        chooseInList(d, idNum);
        return int(QDialog::Rejected);
    });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    child<QPushButton>(main, QStringLiteral("cmdScheduledRequests"))->click();

    QCOMPARE(passed, QStringList { "frmScheduling" });
    QCOMPARE(db.messageTexts(), QStringList { ModFunc::InsufficientRightsText() });
    QCOMPARE(written(c), before);
    // The booking still waits to be processed.
    QVERIFY(
        c.scalar(QStringLiteral("SELECT Status FROM RADIOLOGY.tbRadioSchedule WHERE IDNum = ?"), { idNum })
            .toString()
            .isEmpty());
}

QTEST_MAIN(TestHandOverRights)
#include "tst_handoverrights.moc"
