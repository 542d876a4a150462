#pragma once

#include <QDialog>
#include <QString>
#include <QVariantList>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

// Reverses one charged line of a charge slip of the current department (the one reversal of a
// charge line, as the cancellation does) and prints a credit memo or refund slip for it.
class frmCreditMemo : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString IdNum MEMBER IdNum)
    Q_PROPERTY(QString RefNum MEMBER RefNum)
    Q_PROPERTY(QString TransDate MEMBER TransDate)
public:
    explicit frmCreditMemo(QWidget *parent = nullptr);

    QString HospNum;
    QString IdNum;
    QString RefNum;
    QString TransDate;

    void Form_Load();
    void LoadChargeSlip();
    bool IsRequestFinished(const QString &requestNum) const;
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdClose_Click();

    // The grid's cell (rows from 1, columns as the procedure returns them from 1).
    QString cell(int row, int column) const;
    // The report's parameters for the current line, in order.
    QVariantList printParameters(const QString &title) const;

private:
    QTableWidget *m_grdExams = nullptr;
    QGroupBox *m_fmeCM = nullptr;
    QLineEdit *m_txtRemarks = nullptr;
    QLineEdit *m_txtHospNo = nullptr;
    QLineEdit *m_txtAdmNo = nullptr;
    QLineEdit *m_txtCSlip = nullptr;
    QLineEdit *m_txtTransDate = nullptr;
    QLineEdit *m_txtSname = nullptr;
    QLineEdit *m_txtFname = nullptr;
    QLineEdit *m_txtMname = nullptr;
    QRadioButton *m_optType[2] {};
};
