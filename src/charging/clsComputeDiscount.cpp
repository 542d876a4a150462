/*
 * Works out the price, discount and net amount of one item for one patient. The caller sets IdNum,
 * RevenueID, ItemCode and WithMarkUp first; fetchDiscount() then finds the patient's hospital
 * number, discount type and MSS classification and hands them to the discount procedure.
 * NetAmount(), DiscountAmount() and ItemPrice() each run that whole chain again, so reading all
 * three costs three rounds of queries.
 */
#include "clsComputeDiscount.h"

#include "SqlConnection.h"

#include <QHash>

// The connection is kept by reference and must outlive this object.
clsComputeDiscount::clsComputeDiscount(const SqlConnection &c)
    : m_c(c)
{
}

QString clsComputeDiscount::nameOf(const QString &code)
{
    static const QHash<QString, QString> names {
        { QStringLiteral("SM"), QStringLiteral("Senior Citizen") },
        { QStringLiteral("QF"), QStringLiteral("Med.Social Service Discount") },
        { QStringLiteral("GE"), QStringLiteral("Gov`t Employees Discount") },
        { QStringLiteral("GD"), QStringLiteral("Gov`t Employees Dependent Discount") },
        { QStringLiteral("KE"), QStringLiteral("ROFA Employees Discount") },
        { QStringLiteral("KD"), QStringLiteral("ROFA Employees Dependent Discount") },
    };
    // A code outside the table, or an empty one, gives an empty name.
    return names.value(code);
}

// A registration number ending in a digit is an admission, any other an out-patient visit.
QString clsComputeDiscount::GetHospNumFromIdNum(const QString &registrationNum) const
{
    const QString number = registrationNum.trimmed();
    // "123456" is looked up among the admissions, "123456B" among the out-patients. The empty test
    // must come first, since back() may not be called on an empty string.
    const bool admission = !registrationNum.isEmpty() && registrationNum.back().isDigit();
    const Rows row = m_c.query(admission
            ? QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbPatient WHERE IDNum = ?")
            : QStringLiteral("SELECT HospNum FROM PATIENT_DATA.tbOutPatient WHERE IDNum = ?"),
        { number });
    return row.isEmpty() ? QString() : row.text(0, u"HospNum");
}

void clsComputeDiscount::getDiscountType()
{
    m_hospNum = GetHospNumFromIdNum(IdNum);
    const Rows row = m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_GetDiscountType"), { m_hospNum, IdNum });
    if (!row.isEmpty())
        m_discountType = row.text(0, u"DiscType");
}

// Finds the hospital number itself, so it does not depend on getDiscountType() having run.
void clsComputeDiscount::getMSSClassification()
{
    m_hospNum = GetHospNumFromIdNum(IdNum);
    const Rows row
        = m_c.query(QStringLiteral("SELECT MSSClassification FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"),
            { m_hospNum.trimmed() });
    if (!row.isEmpty())
        m_mssClassification = row.text(0, u"MSSClassification");
}

QString clsComputeDiscount::DiscountName()
{
    getDiscountType();
    return nameOf(m_discountType);
}

// Both lookups must precede the call, which takes their results from the members. With no row the
// three arguments stay as the caller set them.
bool clsComputeDiscount::fetchDiscount(double &price, double &discount, double &net)
{
    getDiscountType();
    getMSSClassification();
    const Rows row = m_c.callProc(QStringLiteral("RADIOLOGY..spRadio_GetDiscount"),
        { RevenueID, ItemCode, m_discountType, m_mssClassification,
            WithMarkUp ? QStringLiteral("-1") : QStringLiteral("0") });
    if (row.isEmpty())
        return false;
    price = row.value(0, u"Price").toDouble();
    discount = row.value(0, u"Discount").toDouble();
    net = row.value(0, u"NetAmount").toDouble();
    return true;
}

// Without a discount row this returns the net amount held from before.
double clsComputeDiscount::NetAmount()
{
    double price = 0, discount = 0, net = 0;
    if (fetchDiscount(price, discount, net))
        m_netAmount = net;
    return m_netAmount;
}

double clsComputeDiscount::DiscountAmount()
{
    double price = 0, discount = 0, net = 0;
    if (fetchDiscount(price, discount, net))
        m_discount = discount;
    return m_discount;
}

// No price is kept in a member, so without a discount row the result is 0.
double clsComputeDiscount::ItemPrice()
{
    double price = 0, discount = 0, net = 0;
    fetchDiscount(price, discount, net);
    return price;
}
