/*
 * Checks how one line of a radiology charge becomes database statements: which values are sent, in
 * what order, and which rows they leave behind. xrayRequest() gives the slip's header and
 * examLine() one exam; a test changes the fields it is about, builds a RequestStatements on the
 * test connection, then compares the value lists or calls write() and reads the tables back.
 * init() makes a new TestDb and cleanup() drops it, so rows written by one test or data row are
 * gone for the next. requests() and charges() look for slip C501X, which has to match the number
 * in xrayRequest().
 */
#include "TestDb.h"

#include "ChargeSlips.h"
#include "Components.h"
#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "RequestStatements.h"
#include "SqlConnection.h"

#include <QtTest>

namespace {

using Line = RequestStatements::Line;

RequestStatements::Request xrayRequest()
{
    RequestStatements::Request r;
    r.revenueId = QStringLiteral("XR");
    r.sectionGType = QStringLiteral("XR");
    // XRAY is the form for which film counts are sent; the CTSCAN row of
    // chargeStatementValues_data() replaces it and expects seven empty films.
    r.sectionForm = QStringLiteral("XRAY");
    r.slipNumber = QStringLiteral("C501X");
    r.hospNum = QStringLiteral("0000202");
    r.idNum = QStringLiteral("O24-0011B");
    r.roomNo = QStringLiteral("OPD");
    r.doctorId = QStringLiteral("D0001");
    // The outer blanks are cut before sending: the value list and the stored row are both expected
    // to hold "Dr. O'Brien", apostrophe included.
    r.doctorName = QStringLiteral(" Dr. O'Brien ");
    r.accountNum = QStringLiteral("AC-77");
    // Nine answers that go out as one block, in this order, at positions 22 to 30 of
    // saveOutCharge(). Two are followed into the rows: "cough's" is read back as Reason and "3
    // days" as BriefHistory, so a shifted entry shows up there.
    r.information = { QStringLiteral("Iohexol"), QStringLiteral("1.1"), QStringLiteral("no"),
        QStringLiteral("yes"), QStringLiteral("fall risk"), QStringLiteral("post-op"), QStringLiteral("none"),
        QStringLiteral("cough's"), QStringLiteral("3 days") };
    r.portable = true;
    // The two users differ so that a test can tell which one a statement sends: the exam and the
    // fee line carry ADMIN01, the reader's fee carries CLERK01.
    r.actingUser = QStringLiteral("ADMIN01");
    r.loggedInUser = QStringLiteral("CLERK01");
    return r;
}

Line examLine()
{
    Line l;
    l.department = QStringLiteral("XR");
    l.code = QStringLiteral("XR-CHEST");
    l.quantity = QStringLiteral("1");
    // Written without decimals here; saveOutCharge() is expected to send "450.00".
    l.amount = QStringLiteral("450");
    l.classification = QStringLiteral("A");
    // Seven film cells. The null strings compare equal to the "" entries of the expected list,
    // since QString treats null and empty as equal.
    l.films = { QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2"), QString(), QString(),
        QString(), QStringLiteral("1") };
    // Sent as "17", without the blanks, which is also the RequestNum that
    // wardAndScheduleRequests() puts in the ward's table.
    l.nurseRequestRef = QStringLiteral(" 17 ");
    l.reader = QStringLiteral("D0001");
    // A reader with a fee gives write() a second request row and a second charge beside the
    // exam's, unless the request is paid in cash.
    l.readerFee = QStringLiteral("150.00");
    l.stat = QStringLiteral("Stat");
    return l;
}

} // namespace

class TestRequestStatements : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chargeStatementValues_data();
    void chargeStatementValues();
    void argumentListsReadBack();
    void kindsOfLine_data();
    void kindsOfLine();
    void orModeAndFees();
    void wardAndScheduleRequests();
    void failingStatementLeavesNothing();

private:
    // Goes through m_db, so it may be used only between init() and cleanup().
    const SqlConnection &c() const { return m_db->connection(); }
    // Sorted by RequestNum so that the tests can address rows by position, in the order they were
    // written. A test that uses another slip number has to run its own query.
    Rows requests() const
    {
        return c().query(QStringLiteral("SELECT * FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = 'C501X' "
                                        "ORDER BY RequestNum"));
    }
    Rows charges() const
    {
        return c().query(
            QStringLiteral("SELECT * FROM BILLING.tbBillCharges WHERE RefNum = 'C501X' ORDER BY ChargeID"));
    }
    std::unique_ptr<TestDb> m_db;
};

// Qt Test runs this before each test function and again before each data row. The user and
// department are the ones xrayRequest() names as loggedInUser and revenueId. A failed QVERIFY here
// keeps the test function from running.
void TestRequestStatements::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(m_db->logIn(QStringLiteral("CLERK01")));
    QVERIFY(StoredProcs::SwitchDepartment(QStringLiteral("XR")));
}

void TestRequestStatements::cleanup()
{
    // Released before the database, because kindsOfLine() hands this global a pointer to the
    // connection that m_db owns.
    G().gDrugSearch.reset();
    m_db.reset();
}

// The first five columns are input and the last four are what the value list must hold. The column
// names have to match the QFETCH variables and the QTEST strings in chargeStatementValues().
void TestRequestStatements::chargeStatementValues_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("requestMode");
    QTest::addColumn<QString>("stat");
    QTest::addColumn<bool>("queueNumbers");
    QTest::addColumn<QStringList>("films");
    QTest::addColumn<QString>("requestClass");
    QTest::addColumn<QString>("statFlag");
    QTest::addColumn<QString>("statValue");
    QTest::addColumn<QString>("queue");

    const QStringList typed { "1", "0", "2", "", "", "", "1" };
    const QStringList none(7);
    QTest::newRow("x-ray, stat") << "XRAY" << false << "Stat" << false << typed << ""
                                 << "1"
                                 << "Stat"
                                 << "";
    // The queue number is set to 5 for each row but switched on only in this one, so the others
    // expect an empty last value.
    QTest::newRow("routine") << "XRAY" << false << "Routine" << true << typed << ""
                             << "0"
                             << "0"
                             << "5";
    QTest::newRow("empty stat cell is routine") << "XRAY" << false << "" << false << typed << ""
                                                << "0"
                                                << "0"
                                                << "";
    // Text other than "Routine" or an empty cell raises the flag and is passed on as it stands:
    // "+20" gives flag 1 and value "+20", while "Routine" gives 0 and 0.
    QTest::newRow("mark-up option text") << "XRAY" << false << "+20" << false << typed << ""
                                         << "1"
                                         << "+20"
                                         << "";
    QTest::newRow("other section sends no films") << "CTSCAN" << false << "Stat" << false << none << ""
                                                  << "1"
                                                  << "Stat"
                                                  << "";
    // The classification "A" of examLine() is sent in request mode alone; in the other rows its
    // place stays empty. The films are left out here although the section is still XRAY.
    QTest::newRow("request mode: class, no films") << "XRAY" << true << "Routine" << false << none << "A"
                                                   << "0"
                                                   << "0"
                                                   << "";
}

void TestRequestStatements::chargeStatementValues()
{
    QFETCH(QString, form);
    QFETCH(bool, requestMode);
    QFETCH(QString, stat);
    QFETCH(bool, queueNumbers);
    RequestStatements::Request r = xrayRequest();
    r.sectionForm = form;
    r.nursingRequest = requestMode;
    r.queueNumbers = queueNumbers;
    r.queueNumberValue = QStringLiteral("5");
    r.emailCharge = true;
    Line line = examLine();
    line.stat = stat;
    const RequestStatements s(c(), r);
    const QStringList v = s.saveOutCharge(line);
    // The values are positional, hence the slices: 0 to 9 identify patient, item and slip, 10 to
    // 16 are the films, 17 the class, 18 to 21 start with the doctor's name, 22 to 30 are the
    // answers, 31 and 32 the stat pair, 33 to 35 start with a doctor code and 36 is the queue
    // number. A value added in the middle moves everything after it, and these indexes with it.
    QCOMPARE(v.size(), 37);
    QCOMPARE(v.mid(0, 10),
        QStringList(
            { "XR", "O24-0011B", "XR-CHEST", "1", "450.00", "0000202", "D0001", "ADMIN01", "C501X", "OPD" }));
    QTEST(v.mid(10, 7), "films");
    QTEST(v.at(17), "requestClass");
    QCOMPARE(v.mid(18, 4), QStringList({ "Dr. O'Brien", "1", "XR", "17" }));
    QCOMPARE(v.mid(22, 9), QStringList(r.information.begin(), r.information.end()));
    QTEST(v.at(31), "statFlag");
    QTEST(v.at(32), "statValue");
    QCOMPARE(v.mid(33, 3), QStringList({ "D0001", "0", "1" }));
    QTEST(v.at(36), "queue");
}

// Every statement's values, through the procedures, land in the rows as given.
void TestRequestStatements::argumentListsReadBack()
{
    RequestStatements::Request r = xrayRequest();
    r.emailCharge = true;
    const RequestStatements s(c(), r);
    Line exam = examLine();
    // A doctor with a fee of "0.00" counts as no fee, so this adds neither a request nor a charge.
    // That is why three rows are expected below and not four.
    exam.profFeeDoctor = QStringLiteral("D0002");
    exam.profFee = QStringLiteral("0.00");
    // A line whose code is itself a doctor. It has no reader or film cells, but shares the
    // request's header with the exam.
    Line fee;
    fee.department = QStringLiteral("RD");
    fee.code = QStringLiteral("D0003");
    fee.quantity = QStringLiteral("1");
    fee.amount = QStringLiteral("300");
    fee.stat = QStringLiteral("Routine");
    // The two request lists differ in length: the fee line sends 22 values, with the answers among
    // them, and the reader's fee sends 13 without them. The rows read back below show it, as
    // Reason is filled for the first and empty for the second.
    QCOMPARE(s.saveRequestOnly(fee).size(), 22);
    QCOMPARE(s.saveFeeRequest(exam, exam.reader, exam.readerFee).size(), 13);
    // Both lists charge a doctor, but they end differently: the reader's fee sends CLERK01, the
    // patient and the account number, the fee line sends ADMIN01 and its department RD.
    QCOMPARE(s.doctorCharge1(exam.reader, exam.readerFee),
        QStringList({ "O", "C501X", "O24-0011B", "D0001", "150.00", "CLERK01", "0000202", "AC-77" }));
    QCOMPARE(
        s.doctorCharge(fee), QStringList({ "O", "C501X", "O24-0011B", "D0003", "300.00", "ADMIN01", "RD" }));

    // The order of these two calls fixes the row positions used below: 0 is the exam, 1 its
    // reader's fee, 2 the fee line.
    s.write(exam);
    s.write(fee);

    const Rows q = requests();
    QCOMPARE(
        q.count(), 3); // the exam, its reader's fee, the fee line; a zero professional fee writes nothing
    QCOMPARE(q.text(0, u"RequestKind"), QStringLiteral("C"));
    QCOMPARE(q.text(0, u"ItemID"), QStringLiteral("XR-CHEST"));
    QCOMPARE(q.text(0, u"IdNum"), QStringLiteral("O24-0011B"));
    QCOMPARE(q.text(0, u"HospNum"), QStringLiteral("0000202"));
    QCOMPARE(q.text(0, u"RequestDoctorCode"), QStringLiteral("D0001"));
    QCOMPARE(q.text(0, u"RequestDoctorName"), QStringLiteral("Dr. O'Brien"));
    QCOMPARE(q.text(0, u"UserID"), QStringLiteral("ADMIN01"));
    QCOMPARE(q.value(0, u"Quantity").toDouble(), 1.0);
    QCOMPARE(q.value(0, u"Amount").toDouble(), 450.0);
    QCOMPARE(q.text(0, u"Film3"), QStringLiteral("2"));
    QCOMPARE(q.text(0, u"Portable"), QStringLiteral("1"));
    QCOMPARE(q.text(0, u"NurseRequestRef"), QStringLiteral("17"));
    QCOMPARE(q.text(0, u"Reason"), QStringLiteral("cough's"));
    QCOMPARE(q.text(0, u"BriefHistory"), QStringLiteral("3 days"));
    QCOMPARE(q.text(0, u"StatFlag"), QStringLiteral("1"));
    QCOMPARE(q.text(0, u"StatValue"), QStringLiteral("Stat"));
    QCOMPARE(q.text(0, u"Reader"), QStringLiteral("D0001"));
    QCOMPARE(q.text(0, u"EmailCharge"), QStringLiteral("1"));
    // The request carries no last name, so the one in the row is compared with the patient's
    // master record.
    QCOMPARE(q.text(0, u"LastName"),
        c().scalar(QStringLiteral("SELECT LastName FROM PATIENT_DATA.tbMaster WHERE HospNum = '0000202'"))
            .toString());
    // The section's own request table holds the exam under the same number.
    QCOMPARE(c().scalar(QStringLiteral("SELECT ItemID FROM RADIOLOGY.tbXRRequest WHERE RequestNum = ?"),
                    { q.value(0, u"RequestNum") })
                 .toString(),
        QStringLiteral("XR-CHEST"));
    // The reader's fee: its request row, short form.
    QCOMPARE(q.text(1, u"RequestKind"), QStringLiteral("R"));
    QCOMPARE(q.text(1, u"ItemID"), QStringLiteral("D0001"));
    QCOMPARE(q.text(1, u"DepartmentID"), QStringLiteral("MD"));
    QCOMPARE(q.value(1, u"Amount").toDouble(), 150.0);
    QCOMPARE(q.text(1, u"UserID"), QStringLiteral("CLERK01"));
    QCOMPARE(q.text(1, u"StatFlag"), QStringLiteral("1"));
    QCOMPARE(q.text(1, u"Reason"), QString());
    // The fee line: long form.
    QCOMPARE(q.text(2, u"ItemID"), QStringLiteral("D0003"));
    QCOMPARE(q.text(2, u"DepartmentID"), QStringLiteral("RD"));
    QCOMPARE(q.text(2, u"UserID"), QStringLiteral("ADMIN01"));
    QCOMPARE(q.text(2, u"Reason"), QStringLiteral("cough's"));
    QCOMPARE(q.text(2, u"StatValue"), QStringLiteral("0"));

    // One charge for each request row, in the same order. ChargeKind tells the three statements
    // apart: E for the exam, F for the reader's fee, D for the fee line.
    const Rows b = charges();
    QCOMPARE(b.count(), 3);
    QCOMPARE(b.text(0, u"ChargeKind"), QStringLiteral("E"));
    QCOMPARE(b.value(0, u"Amount").toDouble(), 450.0);
    QCOMPARE(b.text(0, u"UserID"), QStringLiteral("ADMIN01"));
    QCOMPARE(b.text(1, u"ChargeKind"), QStringLiteral("F"));
    QCOMPARE(b.text(1, u"DoctorID"), QStringLiteral("D0001"));
    QCOMPARE(b.text(1, u"AccountNum"), QStringLiteral("AC-77"));
    QCOMPARE(b.text(1, u"UserID"), QStringLiteral("CLERK01"));
    QCOMPARE(b.text(2, u"ChargeKind"), QStringLiteral("D"));
    QCOMPARE(b.text(2, u"RevenueID"), QStringLiteral("RD"));
    QCOMPARE(b.text(2, u"HospNum"), QStringLiteral("0000202"));
    QCOMPARE(b.value(2, u"Amount").toDouble(), 300.0);
}

void TestRequestStatements::kindsOfLine_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("orNumber");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("requestRows");
    QTest::addColumn<int>("stockLines");

    using K = RequestStatements::Kind;
    QTest::newRow("exam") << "XR"
                          << "XR-CHEST"
                          << ""
                          << "" << int(K::Department) << 1 << 0;
    QTest::newRow("no code") << "XR"
                             << ""
                             << ""
                             << "" << int(K::None) << 0 << 0;
    QTest::newRow("doctor fee") << "SN"
                                << "D0003"
                                << ""
                                << "" << int(K::DoctorFee) << 1 << 0;
    // With a receipt number the same doctor code yields no statement, and write() accepts that
    // quietly, unlike the row without a location below.
    QTest::newRow("doctor fee, paid in cash") << "MD"
                                              << "D0003"
                                              << ""
                                              << "OR-1" << int(K::None) << 0 << 0;
    // A supply leaves two traces, a request row and a stock card line, and needs a location to be
    // taken as a supply at all.
    QTest::newRow("supply") << "PH"
                            << "CONTRAST"
                            << "L1"
                            << "" << int(K::Supply) << 1 << 1;
    QTest::newRow("supply without location") << "PH"
                                             << "CONTRAST"
                                             << ""
                                             << "" << int(K::None) << 0 << 0;
}

void TestRequestStatements::kindsOfLine()
{
    QFETCH(QString, department);
    QFETCH(QString, code);
    QFETCH(QString, location);
    QFETCH(QString, orNumber);
    // Set up for all rows, though just the PH ones are supplies. cleanup() takes it down again.
    G().gDrugSearch = std::make_unique<DrugSearch>();
    QVERIFY(G().gDrugSearch->InitConnect(&m_db->connection()));
    RequestStatements::Request r = xrayRequest();
    r.orNumber = orNumber;
    // A request paid in cash is filed under its receipt number, so the counts below search by
    // r.slipNumber and not by the fixed C501X.
    r.slipNumber = orNumber.isEmpty() ? r.slipNumber : orNumber;
    const RequestStatements s(c(), r);
    Line line;
    line.department = department;
    line.code = code;
    line.quantity = QStringLiteral("2");
    line.amount = QStringLiteral("95.5");
    line.locationId = location;
    line.inventoryCode = QStringLiteral("PH");
    // kindOf() decides without writing, so it can be asked first. Three rows come out as None: the
    // line without a code and the one paid in cash pass through write() without effect, the supply
    // without a location must throw RadError.
    QTEST(int(s.kindOf(line)), "kind");
    // A coded line that nothing would be written for stops the save rather than being dropped.
    const bool dropped
        = s.kindOf(line) == RequestStatements::Kind::None && !code.isEmpty() && orNumber.isEmpty();
    if (dropped)
        QVERIFY_THROWS_EXCEPTION(RadError, s.write(line));
    else
        s.write(line);
    QTEST(
        int(c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests WHERE RefNum = ?"),
                   { r.slipNumber })
                .toLongLong()),
        "requestRows");
    const Rows stock
        = c().query(QStringLiteral("SELECT ItemID, Quantity, Amount, LocationID, RoomID, InventoryCode "
                                   "FROM INVENTORY.tbInvStockCard WHERE RefNum = ?"),
            { r.slipNumber });
    QTEST(int(stock.count()), "stockLines");
    // Reached by the "supply" row alone. The amount is stored as given, 95.5, and not multiplied
    // by the quantity of 2.
    if (!stock.isEmpty()) {
        QCOMPARE(stock.text(0, u"ItemID"), QStringLiteral("CONTRAST"));
        QCOMPARE(stock.value(0, u"Quantity").toDouble(), 2.0);
        QCOMPARE(stock.value(0, u"Amount").toDouble(), 95.5);
        QCOMPARE(stock.text(0, u"LocationID"), QStringLiteral("L1"));
        QCOMPARE(stock.text(0, u"RoomID"), QStringLiteral("OPD"));
    }
}

// Paid in cash: the assessment line is marked, no fee is written; the fund is offered every
// charge, a zero fee included.
void TestRequestStatements::orModeAndFees()
{
    // The assessment line that the cash update has to find: its receipt, item and revenue match
    // the three values of cashUpdate().
    c().execute(
        QStringLiteral("INSERT INTO BILLING.tbCashAssessment (refnum, HospNum, RevenueID, ItemID, ORNumber) "
                       "VALUES ('A-1', '0000202', 'XR', 'XR-CHEST', 'OR-1001')"));
    RequestStatements::Request r = xrayRequest();
    r.orNumber = QStringLiteral("OR-1001");
    r.slipNumber = QStringLiteral("OR-1001");
    r.fundPayments = true;
    RequestStatements cash(c(), r);
    QList<RequestStatements::FundPayment> paid;
    // The payer only collects what it is offered, so the list shows which charges reach the fund
    // and in what order.
    cash.setFundPayer([&](const RequestStatements::FundPayment &p) { paid << p; });
    QVERIFY(cash.orMode());
    QCOMPARE(cash.cashUpdate(examLine()), QStringList({ "OR-1001", "XR-CHEST", "XR" }));
    cash.write(examLine());
    QVERIFY(
        !c().scalar(QStringLiteral("SELECT ChargedDate FROM BILLING.tbCashAssessment WHERE refnum = 'A-1'"))
             .isNull());
    // The exam alone is charged. examLine() also names a reader with a fee of 150.00, which is
    // neither written nor offered to the fund in this mode.
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE RefNum = 'OR-1001'"))
                 .toLongLong(),
        1);
    QCOMPARE(paid.size(), 1);
    QCOMPARE(paid.at(0).amount, QStringLiteral("450.00"));
    QCOMPARE(paid.at(0).revenueId, QStringLiteral("XR"));

    // Lower-case "or" is no receipt: the fees are written, a zero fee is only offered to the fund.
    r.orNumber = QStringLiteral("or-1001");
    // Back to the usual slip number, so that requests() finds the rows. fundPayments is still on
    // from above.
    r.slipNumber = QStringLiteral("C501X");
    RequestStatements plain(c(), r);
    paid.clear();
    plain.setFundPayer([&](const RequestStatements::FundPayment &p) { paid << p; });
    Line line = examLine();
    // An empty fee for the reader and 200 for the professional fee: the first writes no request
    // row, the second does, which with the exam makes two rows but three offers to the fund.
    line.readerFee = QString();
    line.profFeeDoctor = QStringLiteral("D0002");
    line.profFee = QStringLiteral("200");
    plain.write(line);
    QCOMPARE(requests().count(), 2);
    QCOMPARE(paid.size(), 3);
    QCOMPARE(paid.at(1).itemId, QStringLiteral("D0001"));
    // The empty fee is offered as an empty string, not as "0.00".
    QCOMPARE(paid.at(1).amount, QString());
    QCOMPARE(paid.at(1).departmentId, QStringLiteral("MD"));
    QCOMPARE(paid.at(2).itemId, QStringLiteral("D0002"));
    QCOMPARE(paid.at(2).userId, QStringLiteral("CLERK01"));
}

void TestRequestStatements::wardAndScheduleRequests()
{
    // Request 17 is the trimmed nurseRequestRef of examLine(); the ward's row is expected to go
    // from P to X.
    c().execute(
        QStringLiteral("INSERT INTO STATION.tbNurseCommunicationFile (RequestNum, IdNum, RevenueID, Status) "
                       "VALUES (17, 'O24-0011B', 'XR', 'P')"));
    // Two sections for the same patient. The first write may mark just the XR row; the CT row is
    // there to show that the section is respected.
    c().execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioSchedule (IDNum, RevenueID, Status) VALUES "
                               "('O24-0011B', 'XR', 'S'), ('O24-0011B', 'CT', 'S')"));
    RequestStatements::Request r = xrayRequest();
    r.nursingRequest = true;
    r.schedRequest = true;
    const RequestStatements s(c(), r);
    QCOMPARE(s.inNurseUpdate(examLine()), QStringList({ "0000202", "O24-0011B", "XR-CHEST", "XR", "17" }));
    s.write(examLine());
    QCOMPARE(c().scalar(QStringLiteral(
                            "SELECT Status FROM STATION.tbNurseCommunicationFile WHERE RequestNum = 17"))
                 .toString(),
        QStringLiteral("X"));
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioSchedule WHERE Status = 'X'"))
                 .toLongLong(),
        1);
    // With unified sections the same line also marks the CT row. The XR row already holds X, so
    // the count rises from 1 to 2.
    r.unifiedSections = true;
    RequestStatements(c(), r).write(examLine());
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadioSchedule WHERE Status = 'X'"))
                 .toLongLong(),
        2);
}

// A save is one transaction: the slip number, the lines written before the failing statement
// and the counter all go back.
void TestRequestStatements::failingStatementLeavesNothing()
{
    const ChargeSlips::Department xray { QStringLiteral("XR"), QStringLiteral("XRAY"), QStringLiteral("X"),
        false };
    // The counter and the request count are read before the transaction, because the test database
    // may already hold rows and the check is for no change.
    const QString counterBefore
        = c().scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString();
    const qint64 requestsBefore
        = c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests")).toLongLong();
    QString slip;
    // The lambda runs inside serialised(), which has to let the DbError out after undoing the
    // work. The slip is kept in an outer variable so that its rows can be looked up afterwards.
    QVERIFY_THROWS_EXCEPTION(DbError, c().serialised([&] {
        slip = ChargeSlips::next(c(), xray).number;
        RequestStatements::Request r = xrayRequest();
        r.slipNumber = slip;
        const RequestStatements s(c(), r);
        s.write(examLine());
        Line broken = examLine();
        broken.code = QStringLiteral("XR-SKULL");
        // Not a number, so the statement for this line fails after the number has been drawn and
        // the first exam written. Failing earlier would leave nothing to undo.
        broken.quantity = QStringLiteral("two");
        s.write(broken);
    }));
    // Shows that the failure came after the number was drawn; with an empty slip the counts by
    // RefNum below would prove nothing.
    QVERIFY(!slip.isEmpty());
    QCOMPARE(c().scalar(QStringLiteral("SELECT CSlip FROM RADIOLOGY.tbXROpd")).toString(), counterBefore);
    QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRequests")).toLongLong(),
        requestsBefore);
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING.tbBillCharges WHERE RefNum = ?"), { slip })
            .toLongLong(),
        0);
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbXRRequest WHERE RefNum = ?"), { slip })
            .toLongLong(),
        0);
}

QTEST_MAIN(TestRequestStatements)
#include "tst_requeststatements.moc"
