#pragma once

#include <QString>

class SqlConnection;

// A patient's discount: the discount type and MSS classification of the patient behind a
// registration number, and from the department's discount table the price, discount and net
// amount of one item for that patient. The out-patient window uses it while discounts are
// switched on.
class clsComputeDiscount
{
public:
    explicit clsComputeDiscount(const SqlConnection &c);

    QString IdNum;
    QString RevenueID;
    QString ItemCode;
    bool WithMarkUp = false;

    QString DiscountType() const { return m_discountType; }
    QString MSSClassification() const { return m_mssClassification; }
    // The name of the patient's discount type, fetched again on each call.
    QString DiscountName();

    // Each fetches the patient's type and classification first. Without a row in the discount
    // table NetAmount and DiscountAmount answer the previous call's value, ItemPrice 0.
    double NetAmount();
    double DiscountAmount();
    double ItemPrice();

    void getDiscountType();
    void getMSSClassification();

    // The name of a discount type code; empty for an unknown one.
    static QString nameOf(const QString &code);

private:
    QString GetHospNumFromIdNum(const QString &registrationNum) const;
    bool fetchDiscount(double &price, double &discount, double &net);

    const SqlConnection &m_c;
    QString m_discountType;
    QString m_mssClassification;
    QString m_hospNum;
    double m_netAmount = 0;
    double m_discount = 0;
};
