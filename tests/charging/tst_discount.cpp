/*
 * Checks the discount calculator against a test database that each database test opens for itself.
 * Rows are written through the same connection the calculator is given, its input fields are set,
 * and only then are the amounts read. The calculator keeps state between calls, so their order
 * matters: both database tests end by giving it something it cannot find and checking what is left
 * from the call before. The code names need neither a connection nor an object.
 */
#include "TestDb.h"

#include "../common/WindowFixture.h"
#include "clsComputeDiscount.h"

#include <QtTest>

// The discount calculator: a patient's discount type and classification found through the
// registration number, and an item's price, discount and net amount from the department's table.
class TestDiscount : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void discountOfItem_data();
    void discountOfItem();
    void registrationKinds();
};

void TestDiscount::names_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("SM") << "SM"
                        << "Senior Citizen";
    QTest::newRow("QF") << "QF"
                        << "Med.Social Service Discount";
    QTest::newRow("GE") << "GE"
                        << "Gov`t Employees Discount";
    QTest::newRow("GD") << "GD"
                        << "Gov`t Employees Dependent Discount";
    QTest::newRow("KE") << "KE"
                        << "ROFA Employees Discount";
    QTest::newRow("KD") << "KD"
                        << "ROFA Employees Dependent Discount";
    // A code outside the list gives an empty name, not the code itself, and so does an empty code.
    QTest::newRow("unlisted") << "XX"
                              << "";
    QTest::newRow("none") << ""
                          << "";
}

void TestDiscount::names()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(clsComputeDiscount::nameOf(code), name);
}

void TestDiscount::discountOfItem_data()
{
    QTest::addColumn<bool>("withMarkUp");
    QTest::addColumn<double>("net");
    QTest::addColumn<double>("discount");
    QTest::addColumn<double>("price");
    // Net is price less discount in both rows: 500 - 100 = 400 and 625.20 - 125.05 = 500.15.
    QTest::newRow("without mark-ups") << false << 400.0 << 100.0 << 500.0;
    QTest::newRow("with mark-ups") << true << 500.15 << 125.05 << 625.2;
}

void TestDiscount::discountOfItem()
{
    QFETCH(bool, withMarkUp);
    QFETCH(double, net);
    QFETCH(double, discount);
    QFETCH(double, price);
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("CLERK01")));
    const SqlConnection &c = db.connection();
    // The type and class are kept on the patient's master record, so the out-patient number is
    // first turned into its hospital number.
    c.execute(QStringLiteral(
        "UPDATE PATIENT_DATA.tbMaster SET DiscType = 'SM', MSSClassification = 'C1' WHERE "
        "HospNum = (SELECT HospNum FROM PATIENT_DATA.tbOutPatient WHERE IDNum = 'O24-0011B')"));
    // The two rows differ only in WithMarkUp and the amounts; false must find '0' and true '-1'.
    c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbRadioDiscount (RevenueID, ItemID, DiscountType, "
                             "MSSClassification, WithMarkUp, Price, Discount) VALUES "
                             "('XR', 'XR-CHEST-PA', 'SM', 'C1', '0', 500, 100), "
                             "('XR', 'XR-CHEST-PA', 'SM', 'C1', '-1', 625.20, 125.05)"));
    clsComputeDiscount d(c);
    d.IdNum = QStringLiteral("O24-0011B");
    d.RevenueID = QStringLiteral("XR");
    d.ItemCode = QStringLiteral("XR-CHEST-PA");
    d.WithMarkUp = withMarkUp;
    QCOMPARE(d.NetAmount(), net);
    QCOMPARE(d.DiscountAmount(), discount);
    QCOMPARE(d.ItemPrice(), price);
    // No getDiscountType call comes before these reads, unlike in registrationKinds.
    QCOMPARE(d.DiscountType(), QStringLiteral("SM"));
    QCOMPARE(d.MSSClassification(), QStringLiteral("C1"));
    QCOMPARE(d.DiscountName(), QStringLiteral("Senior Citizen"));
    // An item the table lacks: the amounts of the previous call, no price.
    d.ItemCode = QStringLiteral("XR-NOT-LISTED");
    QCOMPARE(d.NetAmount(), net);
    QCOMPARE(d.DiscountAmount(), discount);
    // The zero price is the one sign here that the item was missing: in the first data row net and
    // discount still read 400 and 100.
    QCOMPARE(d.ItemPrice(), 0.0);
}

void TestDiscount::registrationKinds()
{
    TestDb db;
    QVERIFY(WindowFixture::logIn(db, QStringLiteral("CLERK01")));
    const SqlConnection &c = db.connection();
    const Rows admission
        = c.query(QStringLiteral("SELECT IDNum, HospNum FROM PATIENT_DATA.tbPatient ORDER BY IDNum LIMIT 1"));
    QVERIFY(!admission.isEmpty());
    const QString admissionNum = admission.text(0, u"IDNum");
    // The test stands for the admission route only if the number taken from the table really ends
    // in a digit.
    QVERIFY(admissionNum.back().isDigit());
    c.execute(QStringLiteral("UPDATE PATIENT_DATA.tbMaster SET DiscType = 'KE' WHERE HospNum = ?"),
        { admission.text(0, u"HospNum") });
    clsComputeDiscount d(c);
    // An admission number ends in a digit and is found among the admissions.
    d.IdNum = admissionNum;
    d.getDiscountType();
    QCOMPARE(d.DiscountType(), QStringLiteral("KE"));
    // A number nobody holds gives no hospital number and no row: the type stays.
    d.IdNum = QStringLiteral("NOBODY-X");
    // The same object is asked again, since a new one would have no earlier KE to keep.
    d.getDiscountType();
    QCOMPARE(d.DiscountType(), QStringLiteral("KE"));
    QCOMPARE(d.DiscountName(), QStringLiteral("ROFA Employees Discount"));
}

QTEST_MAIN(TestDiscount)
#include "tst_discount.moc"
