#pragma once

#include <QDialog>

class QLineEdit;

// CDF: an in-patient's fund position as its caller hands it over, read-only: the hospital bill,
// the total fund, the fund balance and the bill after the fund.
class frmCdfViewing : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(double HospBill MEMBER HospBill)
    Q_PROPERTY(double TotalCDF MEMBER TotalCDF)
    Q_PROPERTY(double PaidCDF MEMBER PaidCDF)
    Q_PROPERTY(double CDFBalance MEMBER CDFBalance)
    Q_PROPERTY(double NetHospBill MEMBER NetHospBill)
public:
    explicit frmCdfViewing(QWidget *parent = nullptr);

    double HospBill = 0, TotalCDF = 0, PaidCDF = 0, CDFBalance = 0, NetHospBill = 0;

    void Form_Load();
    // Two decimals, thousands grouped by the workstation's separators, a negative amount in
    // parentheses: 1,234.50 and (20.00).
    static QString amountText(double amount);

private:
    QLineEdit *m_boxes[4] {};
};
