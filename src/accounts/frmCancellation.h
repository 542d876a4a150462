#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// Takes back a saved request of the current department: the patient and the lines of the
// request's charge slip (or of the request alone), the bill's state deciding whether the user
// may cancel at all, a reason, and on Proceed the reversal of every line (or of the highlighted
// one) in one transaction, the slip's request rows marked cancelled and the action logged.
class frmCancellation : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Requestnum MEMBER Requestnum)
    Q_PROPERTY(QString chargeslip MEMBER chargeslip)
public:
    explicit frmCancellation(QWidget *parent = nullptr);

    QString Requestnum;
    QString chargeslip;

    // False when the patient's account was closed today: the window is not shown.
    bool Form_Load();
    void cmdSave_Click();
    void cmdClose_Click();
    bool CanCancelBilled(const QString &idNum) const;
    void CheckCancelRight();

    enum Column {
        ExamCode = 1,
        Description,
        Amount,
        FilmsUsed,
        Films,
        RevenueID,
        RequestNum,
        LocationID,
        InventoryCode
    };
    QString cell(int row, int column) const; // rows and columns from 1

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void LoadHeader(const QString &requestnum);
    void LoadLines();
    bool ClosedAccount() const;
    bool perChargeSlip() const;
    void CancelSelected();

    QTableWidget *m_grdExams = nullptr;
    QLineEdit *m_txtReason = nullptr;
    QLineEdit *m_txtSname = nullptr;
    QLineEdit *m_txtFname = nullptr;
    QLineEdit *m_txtMname = nullptr;
    QLineEdit *m_txtBirth = nullptr;
    QLineEdit *m_txtAge = nullptr;
    QLineEdit *m_txtHouse = nullptr;
    QLineEdit *m_txtBarangay = nullptr;
    QLineEdit *m_txtTown = nullptr;
    QLineEdit *m_txtTransDate = nullptr;
    QLineEdit *m_txtCSlip = nullptr;
    QLineEdit *m_txtAdmNo = nullptr;
    QLineEdit *m_txtHospNo = nullptr;
    QLineEdit *m_txtRoomNo = nullptr;
    QLineEdit *m_txtTransNo = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_cmdSave = nullptr;
    QRadioButton *m_sex[2] {};
    QRadioButton *m_civil[6] {};
    QDate m_billingDate;
    bool m_billed = false;
    bool m_linesLoaded = false;
};
