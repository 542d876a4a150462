/*
 * Drives the cancellation window against a database made anew for each test and checks what it
 * leaves behind. A test typically writes a charge slip with saveSlip, hands its numbers to
 * frmCancellation through open, then types a reason and presses Proceed through proceed. The
 * result is read back from the request, billing, section and log tables and from the recorded
 * message boxes. The rights row and the settings in G() steer the window, so a test sets them
 * before the window loads.
 */
#include "WindowFixture.h"

#include "AccountsWindows.h"
#include "ChargingWindows.h"
#include "Components.h"
#include "MonitoringQuery.h"
#include "RequestStatements.h"
#include "frmCancellation.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

namespace {

// The visit keys of the two patients that saveSlip charges: OutVisit goes with hospital number
// 0000202, Admission with 0000301. The billing test finds the patient's row by the same keys.
const QString OutVisit = QStringLiteral("O24-0011B");
const QString Admission = QStringLiteral("240101");

// What a test needs to open the window and to name single lines afterwards. For a slip from
// saveSlip, requests holds four numbers: 0 the first exam, 1 its reader's fee, 2 the doctor's fee,
// 3 the second exam.
struct SavedSlip
{
    QString slip;
    QStringList requests; // in the order written
};

// A slip of the current department as the charge windows save it: an exam with its reader's
// fee, a doctor's fee and a second exam.
SavedSlip saveSlip(const SqlConnection &c, bool inPatient,
    const QStringList &exams = { QStringLiteral("XR-CHEST"), QStringLiteral("XR-SKULL") })
{
    // The counter outlives the database of a single test, so slip numbers go on rising through the
    // run: the first call gives C801X, the next C802X.
    static int next = 0;
    const QString slip = QStringLiteral("C%1X").arg(800 + ++next);
    c.serialised([&] {
        RequestStatements::Request r
            = RequestStatements::forCurrentDepartment(slip, QStringLiteral("CLERK01"));
        // Hospital number, visit, room and inPatient must describe the same patient; they switch
        // together on the one flag.
        r.hospNum = inPatient ? QStringLiteral("0000301") : QStringLiteral("0000202");
        r.idNum = inPatient ? Admission : OutVisit;
        r.roomNo = inPatient ? QStringLiteral("W-210") : QStringLiteral("OPD");
        r.doctorId = QStringLiteral("D0001");
        r.inPatient = inPatient;
        const RequestStatements s(c, r);
        // Three writes give four request rows, because a line with a reader also produces a row
        // for the reader's fee. The billed total is 450 + 150 + 350 + 450 = 1400, the figure the
        // tests compare against.
        RequestStatements::Line exam;
        exam.department = G().gRevenueID;
        exam.code = exams.at(0);
        exam.quantity = QStringLiteral("1");
        exam.amount = QStringLiteral("450");
        exam.reader = QStringLiteral("D0001");
        exam.readerFee = QStringLiteral("150");
        s.write(exam);
        RequestStatements::Line fee;
        fee.department = QStringLiteral("MD");
        fee.code = QStringLiteral("D0003");
        fee.quantity = QStringLiteral("1");
        fee.amount = QStringLiteral("350");
        s.write(fee);
        exam.code = exams.at(1);
        // The same Line is used again with its amount of 450 still in it. Clearing the reader is
        // enough to keep a second fee row from being written, although readerFee still reads 150.
        exam.reader.clear();
        s.write(exam);
    });
    SavedSlip saved { slip, {} };
    // The numbers are given out while the lines are written, so they are read back by slip.
    // Sorting by RequestNum gives the order of writing, on which the fixed indexes 0 to 3 in the
    // tests depend.
    const Rows rows = c.query(
        QStringLiteral(
            "SELECT RequestNum FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ? ORDER BY RequestNum"),
        { slip });
    for (int i = 0; i < rows.count(); ++i)
        saved.requests << rows.text(i, 0);
    return saved;
}

} // namespace

// Qt Test calls init and cleanup around each test function and around each row of its data table,
// so no row sees the changes of another. The class is declared in a .cpp file, which is why the
// moc output is included at the end.
class TestCancellation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void reasonIsRequired_data();
    void reasonIsRequired();
    void administratorAuthorises_data();
    void administratorAuthorises();
    void billingStateGates_data();
    void billingStateGates();
    void accountClosedToday();
    void perChargeSlipCancelsEveryLineOnce();
    void perItemCancelsTheHighlightedLine();
    void lineThatCannotBeReversedIsRefused();
    void sectionRowsLeaveTheWaitingWork_data();
    void sectionRowsLeaveTheWaitingWork();
    void emptyWindowCancelsNothing();

private:
    // Valid only between init and cleanup, while m_db holds a database.
    const SqlConnection &c() const { return m_db->connection(); }
    std::unique_ptr<frmCancellation> open(const SavedSlip &slip, int request = 0);
    void proceed(frmCancellation &w, const QString &reason = QStringLiteral("wrong patient's exam"));
    // Counts request rows of the slip with status C, fee lines included: a slip cancelled whole
    // gives 4.
    int cancelled(const QString &slip) const
    {
        return c()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ? AND "
                                   "Status = 'C'"),
                { slip })
            .toInt();
    }
    // The net amount billed for the slip. A cancellation adds reversing rows and keeps the
    // charges, so a slip cancelled whole sums to 0 with its rows still there. COALESCE turns the
    // NULL that SUM gives for a slip without rows into 0.
    double charged(const QString &slip) const
    {
        return c()
            .scalar(
                QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING.tbBillCharges WHERE RefNum = ?"),
                { slip })
            .toDouble();
    }
    QString logRemarks() const
    {
        return c()
            .scalar(QStringLiteral("SELECT Remarks FROM RADIOLOGY.tbRadiology_UserLogin WHERE EmployeeID = "
                                   "'CLERK01' AND LogOutDate IS NULL"))
            .toString();
    }
    // Replaces the whole rights string of CLERK01. Each code is led by a bar, so rights 15 and 29
    // together are written "|15|29". It is called after the log-in and still has to take effect
    // when the window is opened.
    void setRights(const QString &rights) const
    {
        c().execute(
            QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = ? WHERE EmployeeID = "
                           "'CLERK01'"),
            { rights });
    }
    // The message boxes since the last forget().
    QStringList said() const { return m_db->messageTexts().mid(m_seen); }
    // Moves the mark to the end of the recorded messages, so that said() starts empty. Nothing is
    // removed from the record itself.
    void forget() { m_seen = int(m_db->messageTexts().size()); }
    std::unique_ptr<TestDb> m_db;
    int m_seen = 0;
};

void TestCancellation::initTestCase()
{
    registerAccountsWindows();
}

// The log-in needs the database and the drug search needs its connection, so the order is fixed.
// The defaults set last are cancelling by whole slip and right 15 alone; tests that need
// cancelling per item or right 29 change them afterwards.
void TestCancellation::init()
{
    m_db = std::make_unique<TestDb>();
    m_seen = 0;
    QVERIFY(WindowFixture::logIn(*m_db, QStringLiteral("CLERK01")));
    G().gDrugSearch = std::make_unique<DrugSearch>();
    QVERIFY(G().gDrugSearch->InitConnect(&m_db->connection()));
    G().gCancelRequestBy = true;
    setRights(QStringLiteral("|15"));
}

// The responder is cleared so that it cannot answer modal windows in the next test. The drug
// search was given the address of the database's connection, so it goes before the database.
void TestCancellation::cleanup()
{
    Ui::setModalResponder({});
    G().gDrugSearch.reset();
    m_db.reset();
}

// Hands over the numbers before Form_Load, which reads the slip by them. The messages are marked
// just before the load, so said() afterwards holds those of the load and, unless forget() is
// called again, those of a later Proceed too. The result of Form_Load is kept in the dynamic
// property "loaded", as the window itself is what is returned. An index past the end of requests
// gives an empty request number.
std::unique_ptr<frmCancellation> TestCancellation::open(const SavedSlip &slip, int request)
{
    auto w = std::make_unique<frmCancellation>();
    w->Requestnum = slip.requests.value(request);
    w->chargeslip = slip.slip;
    forget();
    w->setProperty("loaded", w->Form_Load());
    return w;
}

// Calls the slot directly instead of clicking the button, so it runs even when Proceed is
// disabled. The tests of a second Proceed and of an empty window need this.
void TestCancellation::proceed(frmCancellation &w, const QString &reason)
{
    WindowFixture::child<QLineEdit>(w, QStringLiteral("txtReason"))->setText(reason);
    w.cmdSave_Click();
}

// The boundary lies between one character and two, and blanks count: " " is refused while "  "
// passes, so the reason is not trimmed before it is measured.
void TestCancellation::reasonIsRequired_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("one blank") << " " << false;
    QTest::newRow("two blanks") << "  " << true;
}

void TestCancellation::reasonIsRequired()
{
    QFETCH(QString, reason);
    QFETCH(bool, accepted);
    const SavedSlip slip = saveSlip(c(), false);
    auto w = open(slip);
    // The load has to be silent here, because the comparison after Proceed covers the messages of
    // both.
    QCOMPARE(said(), QStringList());
    proceed(*w, reason);
    QCOMPARE(said(),
        accepted ? QStringList { "Record Successfully Cancelled." }
                 : QStringList { "Please Input a valid reason/remark before cancellation" });
    QCOMPARE(cancelled(slip.slip), accepted ? 4 : 0);
}

// With LoginID on, the administrator's log-in decides; the revocation and audit rows carry the
// administrator's code, the reason as typed (an apostrophe included).
void TestCancellation::administratorAuthorises_data()
{
    QTest::addColumn<bool>("authorised");
    QTest::newRow("refused") << false;
    QTest::newRow("authorised") << true;
}

void TestCancellation::administratorAuthorises()
{
    QFETCH(bool, authorised);
    const SavedSlip slip = saveSlip(c(), false);
    // Has to come before the window is opened, and before gCancelRequestBy is set, since it
    // changes that setting.
    WindowFixture::requireAdministrator(*m_db, authorised);
    G().gCancelRequestBy = true; // the settings just read again cancel per item
    auto w = open(slip);
    proceed(*w);
    QCOMPARE(cancelled(slip.slip), authorised ? 4 : 0);
    const Rows revoked
        = c().query(QStringLiteral("SELECT UserID, Reason FROM RADIOLOGY.tbRadioRevokeCharges"));
    const Rows audit
        = c().query(QStringLiteral("SELECT EmployeeID, Activity FROM BUILD_FILE.tbBuildUserUpdateLog "
                                   "WHERE Activity LIKE 'CANCEL%' ORDER BY LogID"));
    if (!authorised) {
        QCOMPARE(said(), QStringList { "Access denied!" });
        QCOMPARE(revoked.count(), 0);
        // A refused log-in leaves the full 1400 billed: no reversing row was added.
        QCOMPARE(charged(slip.slip), 450.0 + 150 + 350 + 450);
        return;
    }
    // Four lines are cancelled, but only two revocation rows and two audit rows are written.
    QCOMPARE(revoked.count(), 2);
    QCOMPARE(revoked.text(0, u"UserID"), QStringLiteral("ADMIN01"));
    QCOMPARE(revoked.text(0, u"Reason"), QStringLiteral("wrong patient's exam"));
    QCOMPARE(audit.count(), 2);
    QCOMPARE(audit.text(0, u"EmployeeID"), QStringLiteral("ADMIN01"));
    // The visit number runs straight into "CSNO.:" with no separator, and the text is compared
    // exactly, so a change to its spacing fails here.
    QCOMPARE(
        audit.text(0, u"Activity"), QStringLiteral("CANCEL OPD REQUEST; IDNUM:O24-0011BCSNO.:") + slip.slip);
    QCOMPARE(charged(slip.slip), 0.0);
}

// Late charges "0" keep a billed account shut and "1" opens it again. Right 29 makes no difference
// to a billed out-patient, who stays blocked. An admission needs it even when nothing is billed:
// the last row shows no message, yet Proceed is disabled.
void TestCancellation::billingStateGates_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::addColumn<QString>("billingDate");
    QTest::addColumn<QString>("lateCharges");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QStringList>("loadMessages");
    QTest::addColumn<bool>("proceedEnabled");
    const QStringList billed { "Cannot cancel request if patient is already billed." };
    QTest::newRow("out-patient, not billed") << false << ""
                                             << ""
                                             << "|15" << QStringList() << true;
    QTest::newRow("out-patient billed") << false << "2024-01-02 00:00:00"
                                        << "0"
                                        << "|15" << billed << false;
    QTest::newRow("billed, late charges open") << false << "2024-01-02 00:00:00"
                                               << "1"
                                               << "|15" << QStringList() << true;
    QTest::newRow("billed out-patient with right 29") << false << "2024-01-02 00:00:00"
                                                      << "0"
                                                      << "|15|29" << billed << false;
    QTest::newRow("billed admission without right 29") << true << "2024-01-02 00:00:00"
                                                       << "0"
                                                       << "|15" << billed << false;
    QTest::newRow("billed admission with right 29") << true << "2024-01-02 00:00:00"
                                                    << "0"
                                                    << "|15|29" << billed << true;
    QTest::newRow("admission not billed, without right 29") << true << ""
                                                            << ""
                                                            << "|15" << QStringList() << false;
}

// Whether a billed patient's request may be cancelled: the billed message and Proceed at load;
// right 29 where the bill may still be corrected, and then the billed question.
void TestCancellation::billingStateGates()
{
    QFETCH(bool, inPatient);
    QFETCH(QString, billingDate);
    QFETCH(QString, lateCharges);
    QFETCH(QString, rights);
    QFETCH(bool, proceedEnabled);
    setRights(rights);
    const SavedSlip slip = saveSlip(c(), inPatient);
    // The billing state sits in a different table for admissions and out-patients. Empty strings
    // in the data rows are stored as NULL, which stands for not billed.
    c().execute(QStringLiteral("UPDATE PATIENT_DATA.%1 SET BillingDate = ?, Latecharges = ? WHERE IDNum = ?")
                    .arg(inPatient ? QStringLiteral("tbPatient") : QStringLiteral("tbOutPatient")),
        { billingDate.isEmpty() ? QVariant() : QVariant(billingDate),
            lateCharges.isEmpty() ? QVariant() : QVariant(lateCharges), inPatient ? Admission : OutVisit });
    auto w = open(slip);
    QTEST(said(), "loadMessages");
    QCOMPARE(WindowFixture::child<QPushButton>(*w, QStringLiteral("cmdSave"))->isEnabled(), proceedEnabled);
    // Only the row "billed admission with right 29" gets past this point; the other rows have
    // Proceed disabled, no billing date or late charges open.
    if (!proceedEnabled || billingDate.isEmpty() || lateCharges != QLatin1String("0"))
        return;
    // The billed question: No cancels nothing, Yes cancels.
    for (const int answer : { int(Ui::No), int(Ui::Yes) }) {
        m_db->recordMessages([answer](const Ui::MsgBoxCall &) { return answer; });
        forget();
        proceed(*w);
        // Only the first message is compared, because Yes is followed by further messages.
        QCOMPARE(said().value(0),
            QStringLiteral("Are you sure you want to cancel charges? Patient is already billed?"));
        QCOMPARE(cancelled(slip.slip), answer == Ui::No ? 0 : 4);
    }
}

void TestCancellation::accountClosedToday()
{
    const SavedSlip slip = saveSlip(c(), true);
    // Today's date is taken from the server's clock, so a test machine with another date or time
    // zone does not change the outcome. With this date Form_Load itself returns false, and the
    // refusal is the last message shown.
    c().execute(QStringLiteral("UPDATE PATIENT_DATA.tbPatient SET BillingDate = ? WHERE IDNum = ?"),
        { c().serverNow().toString(QStringLiteral("yyyy-MM-dd 00:00:00")), Admission });
    auto w = open(slip);
    QCOMPARE(w->property("loaded").toBool(), false);
    QVERIFY(said().last().startsWith(QStringLiteral("Cannot cancel this request. The patient's account")));
}

// Every line of the slip reversed once, in one transaction, the section's rows marked and the
// action logged; a second Proceed of the same window is refused and changes nothing.
void TestCancellation::perChargeSlipCancelsEveryLineOnce()
{
    const SavedSlip slip = saveSlip(c(), false);
    // Opened by the doctor's fee, request index 2, to show that one request number of the slip
    // brings in its four lines.
    auto w = open(slip, 2);
    QCOMPARE(WindowFixture::child<QTableWidget>(*w, QStringLiteral("grdExams"))->rowCount(), 4);
    // cell() counts rows and columns from 1, so row 1 is the first exam with 450.00 and row 2 is
    // its reader's fee, billed under MD.
    QCOMPARE(w->cell(1, frmCancellation::Amount), QStringLiteral("450.00"));
    QCOMPARE(w->cell(2, frmCancellation::RevenueID), QStringLiteral("MD"));
    proceed(*w);
    QCOMPARE(said(), QStringList { "Record Successfully Cancelled." });
    QCOMPARE(cancelled(slip.slip), 4);
    QCOMPARE(charged(slip.slip), 0.0);
    // Two, not four: only the exams have rows in the section's table, the fee lines have none.
    QCOMPARE(c().scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM RADIOLOGY.tbXRRequest WHERE RefNum = ? AND swfin = 'C'"),
                    { slip.slip })
                 .toInt(),
        2);
    QVERIFY(logRemarks().contains(QStringLiteral("Open Cancellation Form;")));
    QVERIFY(logRemarks().contains(QStringLiteral("Click Save Cancelled exam of 0000202; ")));

    forget();
    proceed(*w);
    QCOMPARE(said().size(), 1);
    QVERIFY(said().first().contains(QStringLiteral("already cancelled")));
    // Four charges and their four reversals make 8 rows. A second reversal would raise the count
    // even if the sum happened to stay at 0, so the rows are counted here.
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE RefNum = ?"),
                    { slip.slip })
                 .toInt(),
        8);

    // Opened again, the slip has nothing left to cancel.
    auto again = open(slip);
    QVERIFY(said().first().startsWith(QStringLiteral("There was a problem loading request detail(s).")));
    QVERIFY(!WindowFixture::child<QPushButton>(*again, QStringLiteral("cmdSave"))->isEnabled());
}

void TestCancellation::perItemCancelsTheHighlightedLine()
{
    G().gCancelRequestBy = false;
    setRights(QStringLiteral("|15|29"));
    const SavedSlip slip = saveSlip(c(), true);
    auto w = std::make_unique<frmCancellation>();
    // The numbers of the slip's lines are handed over joined by bars, which open() does not do, so
    // the window is set up by hand here.
    w->Requestnum = slip.requests.join(u'|');
    w->chargeslip = slip.slip;
    QVERIFY(w->Form_Load());
    QVERIFY(WindowFixture::child<QPushButton>(*w, QStringLiteral("cmdSave"))->isEnabled());
    auto *grid = WindowFixture::child<QTableWidget>(*w, QStringLiteral("grdExams"));
    QCOMPARE(grid->rowCount(), 4);
    // Row 3, counted from 0, is the second exam. Only that line may change: its request gets
    // status C and the total falls from 1400 by 450 to 950.
    grid->setCurrentCell(3, 0);
    proceed(*w);
    QCOMPARE(cancelled(slip.slip), 1);
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT Status FROM RADIOLOGY.tbRadiologyRequests WHERE RequestNum = ?"),
               { slip.requests.at(3).toLongLong() })
            .toString(),
        QStringLiteral("C"));
    QCOMPARE(charged(slip.slip), 150.0 + 350 + 450);
    QCOMPARE(c().scalar(QStringLiteral("SELECT RequestNum FROM RADIOLOGY.tbXRRequest WHERE swfin = 'C'"))
                 .toString(),
        slip.requests.at(3));
    const Rows audit
        = c().query(QStringLiteral("SELECT Activity FROM BUILD_FILE.tbBuildUserUpdateLog WHERE Activity "
                                   "LIKE 'CANCEL%'"));
    QCOMPARE(audit.first(u"Activity"), QStringLiteral("CANCEL IPD REQUEST; IDNUM:240101CSNO.:") + slip.slip);
}

// A supply whose inventory type is unknown stops the whole slip before anything is written.
void TestCancellation::lineThatCannotBeReversedIsRefused()
{
    const SavedSlip slip = saveSlip(c(), false);
    auto w = open(slip);
    // The grid cells are overwritten because Proceed works from what they hold. The second row,
    // the reader's fee, is turned into a supply line with the unknown code ZZ. The column
    // constants of frmCancellation count from 1 and QTableWidget from 0, hence the "- 1". The
    // first line could be reversed on its own, so a count of 0 shows that the slip is refused as a
    // whole.
    WindowFixture::child<QTableWidget>(*w, QStringLiteral("grdExams"))
        ->item(1, frmCancellation::InventoryCode - 1)
        ->setText(QStringLiteral("ZZ"));
    WindowFixture::child<QTableWidget>(*w, QStringLiteral("grdExams"))
        ->item(1, frmCancellation::RevenueID - 1)
        ->setText(QStringLiteral("PH"));
    WindowFixture::child<QTableWidget>(*w, QStringLiteral("grdExams"))
        ->item(1, frmCancellation::LocationID - 1)
        ->setText(QStringLiteral("PHA"));
    proceed(*w);
    QCOMPARE(said(), QStringList { "Nothing was cancelled:\nInventory code 'ZZ' is invalid!" });
    QCOMPARE(cancelled(slip.slip), 0);
}

// The lines column lists the indexes in requests that the run should cancel: all four per slip, or
// only the highlighted index 3 per item.
void TestCancellation::sectionRowsLeaveTheWaitingWork_data()
{
    QTest::addColumn<QString>("runAs");
    QTest::addColumn<bool>("perSlip");
    QTest::addColumn<QList<int>>("lines");
    QTest::newRow("MRI, per slip") << "" << true << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("MRI run as MS, per slip") << "MS" << true << QList<int> { 0, 1, 2, 3 };
    QTest::newRow("MRI run as MS, per item") << "MS" << false << QList<int> { 3 };
}

// The MRI department, also as a site runs it under a code of its own: the cancelled requests
// are marked in the section's request table and leave the monitoring list's waiting work; the
// slip's other requests stay waiting.
void TestCancellation::sectionRowsLeaveTheWaitingWork()
{
    QFETCH(QString, runAs);
    QFETCH(bool, perSlip);
    QFETCH(QList<int>, lines);
    c().execute(
        QStringLiteral("INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, OriginalDepartment) SELECT "
                       "'CLERK01', DeptNum FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = 'MR'"));
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("MR")));
    StoredProcs::LoadDepartmentSettings(QStringLiteral("MR"));
    // Set after the switch and the loading of the settings, so that the code put here is the one
    // in force when the slip is written and the window opens.
    if (!runAs.isEmpty())
        G().gRevenueID = runAs;
    G().gCancelRequestBy = perSlip;
    setRights(QStringLiteral("|15|29"));
    const SavedSlip slip = saveSlip(c(), false, { QStringLiteral("MR-BRAIN-PL"), QStringLiteral("MR-KNEE") });
    // Runs the monitoring list's own query for the pending requests of patient 0000202 in the
    // current section. It reads gRevenueID at each call, so a department run as MS is searched as
    // MS. A limit of 0 does not empty the result: both exams come back.
    const auto waiting = [&] {
        MonitoringQuery q;
        q.allDates = true;
        q.allStates = false;
        q.state = MonitoringQuery::State::Pending;
        q.hospNum = QStringLiteral("0000202");
        q.sections = { G().gRevenueID };
        q.limit = 0;
        const Rows rows = c().query(q.sql(), q.binds());
        QStringList requests;
        for (int i = 0; i < rows.count(); ++i)
            requests << rows.text(i, u"RequestNum");
        return requests;
    };
    // The slip's two exams wait; its fee and supply lines are no one's waiting work.
    QStringList stillWaiting = waiting();
    // Compared as sets, since the order of the list does not matter at this point. The extra
    // parentheses keep QCOMPARE from taking the comma inside the braces as one between its
    // arguments.
    QCOMPARE(QSet<QString>(stillWaiting.begin(), stillWaiting.end()),
        (QSet<QString> { slip.requests.at(0), slip.requests.at(3) }));

    auto w = std::make_unique<frmCancellation>();
    w->Requestnum = slip.requests.join(u'|');
    w->chargeslip = slip.slip;
    QVERIFY(w->Form_Load());
    // Matters only per item; per slip the four lines are cancelled whichever row is highlighted.
    WindowFixture::child<QTableWidget>(*w, QStringLiteral("grdExams"))->setCurrentCell(3, 0);
    forget();
    proceed(*w);
    QCOMPARE(said(), QStringList { "Record Successfully Cancelled." });

    QStringList marked;
    // Works out both expected results from the cancelled lines. Indexes 1 and 2 are fees: removing
    // them from the waiting list changes nothing, and they are not expected in the section's
    // table. Per item only index 3 is cancelled, so index 0 stays waiting.
    for (int line : lines) {
        stillWaiting.removeAll(slip.requests.at(line));
        if (line == 0 || line == 3)
            marked << slip.requests.at(line);
    }
    QCOMPARE(waiting(), stillWaiting);
    // Both swfin and Status must be C. The rows come back by request number, the order in which
    // marked was filled.
    const Rows section
        = c().query(QStringLiteral("SELECT RequestNum FROM RADIOLOGY.tbMRIRequest WHERE RefNum = "
                                   "? AND swfin = 'C' AND Status = 'C' ORDER BY RequestNum"),
            { slip.slip });
    QStringList sectionMarked;
    for (int i = 0; i < section.count(); ++i)
        sectionMarked << section.text(i, 0);
    QCOMPARE(sectionMarked, marked);
}

// A window that found no request cancels nothing and says so.
void TestCancellation::emptyWindowCancelsNothing()
{
    // A slip that was never saved. The messages of the load and of Proceed are compared together,
    // so exactly one may appear in all.
    auto w = open(SavedSlip { QStringLiteral("C999X"), { QStringLiteral("999999") } });
    proceed(*w);
    QCOMPARE(said(),
        QStringList {
            "There was a problem retrieving; Request number / Chargeslip. Cannot Proceed Cancellation." });
}

QTEST_MAIN(TestCancellation)
#include "tst_cancellation.moc"
