/*
 * Runs clsPDAF against a test database and reads back what it wrote, then checks the totals that
 * frmPDAF draws from the same tables. init() builds a new database for each test and removes the
 * patient's allocations; allocate() writes the ones a test needs, and payment() builds a charge
 * for the visit. A payment goes through With_Fund() and then Save_PDAF(), a reversal through
 * With_SavedPayment() alone. payments() turns the rows written into short texts that can be
 * compared in order.
 */
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "ChargingWindows.h"
#include "clsPDAF.h"
#include "frmPDAF.h"

#include <QtTest>

namespace {

const QString Visit = QStringLiteral("O24-0014B"); // its account's fund company is PDAF (demo)

// One fund allocation as a test writes it. The balance is also stored as the amount allocated, so
// each allocation starts unspent.
struct Allocation
{
    QString account;
    QString company;
    double balance = 0;
};

} // namespace

// Lets a list of allocations pass through QVariant as a column of test data. The macro has to
// stand outside any namespace and after the complete type.
Q_DECLARE_METATYPE(Allocation)

// Fund (CDF) payments: the split of a charge over the visit's registered fund account and the
// patient's further allocations, the rows each payment writes, the reversal and the position the
// details window shows.
class TestCdf : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void split_data();
    void split();
    void reversal();
    void fundPosition();

private:
    const SqlConnection &c() const { return m_db->connection(); }
    void allocate(const QList<Allocation> &allocations);
    clsPDAF payment(double amount) const;
    // "slot:amount" of each payment row of the visit, in the order written.
    QStringList payments() const;

    std::unique_ptr<TestDb> m_db;
    QString m_hospNum;
};

void TestCdf::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY(WindowFixture::logIn(*m_db, QStringLiteral("CLERK01")));
    // Allocations belong to the patient and payments to the visit, so the patient's number is read
    // from the visit's own row.
    m_hospNum = c().scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
                       { Visit })
                    .toString();
    QVERIFY(!m_hospNum.isEmpty());
    // The split must meet only the allocations of the test, in the order allocate() writes them.
    c().execute(QStringLiteral("DELETE FROM BILLING.tbPDAFAllocation WHERE HospNum = ?"), { m_hospNum });
}

void TestCdf::cleanup()
{
    // Without this the next init() would build its database while the old one still existed, since
    // make_unique runs before the assignment frees it.
    m_db.reset();
}

void TestCdf::allocate(const QList<Allocation> &allocations)
{
    for (const Allocation &a : allocations)
        c().execute(QStringLiteral("INSERT INTO BILLING.tbPDAFAllocation (HospNum, RevenueID, FundCompany, "
                                   "Allocation, Balance, AccountNum) VALUES (?, 'XR', ?, ?, ?, ?)"),
            { m_hospNum, a.company, a.balance, a.balance, a.account });
}

// Gives a new object at each call with the same slip number and item. A reversal therefore has to
// find the earlier payment in the database, not in the object that saved it.
clsPDAF TestCdf::payment(double amount) const
{
    clsPDAF p(c());
    p.HospNum = m_hospNum;
    p.IdNum = Visit;
    p.DeptID = p.RevenueID = QStringLiteral("XR");
    p.DrCr = QStringLiteral("C");
    p.ItemID = QStringLiteral("XR-CHEST-PA");
    p.RefNum = QStringLiteral("0000100X");
    p.UserID = QStringLiteral("CLERK01");
    p.ItemAmount = amount;
    return p;
}

QStringList TestCdf::payments() const
{
    const Rows rows = c().query(
        QStringLiteral(
            "SELECT a.AccountNum, p.Amount FROM BILLING.tbPDAFPayment p JOIN BILLING.tbPDAFAllocation a ON "
            "a.AllocationID = p.AllocationID WHERE p.IdNum = ? ORDER BY p.PaymentID"),
        { Visit });
    QStringList out;
    // amountText() drops trailing zeros, so 100.10 reads "100.1" in the expected lists.
    for (int i = 0; i < rows.count(); ++i)
        out << rows.text(i, u"AccountNum") + QLatin1Char(':')
                + clsPDAF::amountText(rows.value(i, u"Amount").toDouble());
    return out;
}

void TestCdf::split_data()
{
    QTest::addColumn<QList<Allocation>>("allocations");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QStringList>("expected");
    // An allocation under the fund company of the visit's account; other() below makes one under a
    // different company.
    const auto reg = [](double balance) {
        return Allocation { QStringLiteral("A1"), QStringLiteral("PDAF"), balance };
    };
    const auto other = [](const char *account, double balance) {
        return Allocation { QLatin1String(account), QStringLiteral("OTHER"), balance };
    };
    QTest::newRow("registered account covers it") << QList { reg(1000) } << 600.0 << QStringList { "A1:600" };
    // A balance used up exactly ends the split: A2 gets no row, not even one of zero.
    QTest::newRow("registered balance equal to the amount")
        << QList { reg(600), other("A2", 500) } << 600.0 << QStringList { "A1:600" };
    // 1000 is paid as 400, then 300, then the 300 still open, although A3 holds 1000.
    QTest::newRow("over three allocations") << QList { reg(400), other("A2", 300), other("A3", 1000) }
                                            << 1000.0 << QStringList { "A1:400", "A2:300", "A3:300" };
    // 100.30 less 100.10 is not exactly 0.20 in doubles. A2 must still settle the charge, with no
    // stray fraction going to A3.
    QTest::newRow("cents carried to the next allocation") << QList { reg(100.10), other("A2", 0.20),
        other("A3", 50) } << 100.30 << QStringList { "A1:100.1", "A2:0.2" };
    // The first allocation is no account of the visit's company: nothing from it, the rest of
    // the list pays what it holds, and what is left stays unpaid by the funds.
    QTest::newRow("no registered account")
        << QList { other("B1", 900), other("A2", 500) } << 800.0 << QStringList { "A2:500" };
    // A1 pays 100 and the blank account stops the walk, so A3 is not reached and 200 stays unpaid.
    QTest::newRow("an allocation without account ends the list")
        << QList { reg(100), other("", 500), other("A3", 500) } << 300.0 << QStringList { "A1:100" };
    QTest::newRow("nothing to pay") << QList { reg(1000) } << 0.0 << QStringList {};
}

void TestCdf::split()
{
    QFETCH(QList<Allocation>, allocations);
    QFETCH(double, amount);
    QFETCH(QStringList, expected);
    allocate(allocations);
    clsPDAF p = payment(amount);
    // Holds for each row of the table, even for an amount of zero and for a patient without a
    // registered account.
    QVERIFY(p.With_Fund());
    p.Save_PDAF();
    QCOMPARE(payments(), expected);
    // Every payment is followed by the registration's update.
    double paid = 0;
    // Adds up the amounts after the colons, for example 400, 300 and 300 to 1000.
    for (const QString &row : expected)
        paid += row.section(QLatin1Char(':'), 1).toDouble();
    QCOMPARE(
        c().scalar(QStringLiteral("SELECT CDFPaid FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"), { Visit })
            .toDouble(),
        expected.isEmpty() ? 0.0 : paid);
}

void TestCdf::reversal()
{
    allocate({ { QStringLiteral("A1"), QStringLiteral("PDAF"), 1000 } });
    clsPDAF pay = payment(600);
    QVERIFY(pay.With_Fund());
    pay.Save_PDAF();
    // A line of another slip has nothing saved: nothing is written.
    clsPDAF none = payment(-600);
    none.RefNum = QStringLiteral("0000999X");
    none.With_SavedPayment();
    QCOMPARE(payments(), QStringList { "A1:600" });
    // Same slip as the first payment, so it is found. The reversal is a row of its own beside the
    // old one, and the balance goes from 1000 to 400 and back to 1000.
    clsPDAF back = payment(-600);
    back.With_SavedPayment();
    QCOMPARE(payments(), (QStringList { "A1:600", "A1:-600" }));
    QCOMPARE(c().scalar(QStringLiteral("SELECT Balance FROM BILLING.tbPDAFAllocation WHERE HospNum = ?"),
                    { m_hospNum })
                 .toDouble(),
        1000.0);
}

void TestCdf::fundPosition()
{
    allocate({ { QStringLiteral("A1"), QStringLiteral("PDAF"), 1000 },
        { QStringLiteral("A2"), QStringLiteral("OTHER"), 234.56 } });
    c().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiologyRequests (RequestNum, IdNum, HospNum, RevenueID, "
                       "ItemID, Amount) VALUES ('9000001', ?, ?, 'XR', 'XR-CHEST-PA', 1500.25)"),
        { Visit, m_hospNum });
    // Takes 1000 from A1 and 100.10 from A2. Of the 1234.56 allocated 134.46 is left, and the bill
    // of 1500.25 falls to 400.15.
    clsPDAF pay = payment(1100.10);
    QVERIFY(pay.With_Fund());
    pay.Save_PDAF();
    frmPDAF w;
    // Both numbers are set before Form_Load(), which fills the boxes from them.
    w.HospNum = m_hospNum;
    w.IdNum = Visit;
    w.Form_Load();
    QCOMPARE(w.windowTitle(), QStringLiteral("Viewing"));
    QCOMPARE(w.text(QStringLiteral("txtHospBill")), QStringLiteral("1500.25"));
    QCOMPARE(w.text(QStringLiteral("txtTotalCDF")), QStringLiteral("1234.56"));
    QCOMPARE(w.text(QStringLiteral("txtCDFBalance")), QStringLiteral("134.46"));
    QCOMPARE(w.text(QStringLiteral("txtNetHospBill")), QStringLiteral("400.15"));
}

QTEST_MAIN(TestCdf)
#include "tst_cdf.moc"
