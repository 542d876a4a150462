#pragma once

#include <QDialog>

class QLineEdit;

// The patient's fund (CDF) position in the current department: what the department charged,
// what the funds hold in all, what is left of them and the bill left after them. The caller
// sets HospNum and IdNum (and may set the caption), then shows it modally.
class frmPDAF : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString IdNum MEMBER IdNum)
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)
public:
    explicit frmPDAF(QWidget *parent = nullptr);

    QString HospNum;
    QString IdNum;

    void Form_Load();
    QString text(const QString &box) const;

private:
    QLineEdit *m_hospBill = nullptr, *m_totalCdf = nullptr, *m_balance = nullptr, *m_netBill = nullptr;
};
