#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// Patient's Ledger: a registration picked from the patient list, and its statement of account
// by department with payments, or the department's radiology ledger.
class frmLedger : public QDialog
{
    Q_OBJECT
public:
    explicit frmLedger(QWidget *parent = nullptr);

    void Form_Load();
    void optDepartment_Click(int index);
    void cmdSearch_Click();
    void loadPatientDetails();
    void cmdView_Click();
    void cmdClose_Click();

    QLineEdit *box(const QString &name) const { return m_boxes.value(name); }
    QCheckBox *chkPayment() const { return m_payment; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PrintStatementOfAccount();
    void PrintRadiologyLedger();

    QHash<QString, QLineEdit *> m_boxes;
    QList<QRadioButton *> m_departments;
    QCheckBox *m_previous = nullptr;
    QCheckBox *m_payment = nullptr;
};
