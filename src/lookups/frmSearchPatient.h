#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class frmPatientListRad;

// Finds a patient by admission ("Inpatient") or out-patient registration ("Outpatient")
// number: Enter or "..." shows the patient's name and hospital number, or opens the list of
// patients when the number names no single one.
class frmSearchPatient : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool SearchNow MEMBER SearchNow)
public:
    explicit frmSearchPatient(QWidget *parent = nullptr);

    bool SearchNow = false;

    void Form_Load();
    void cmdFind_Click();
    frmPatientListRad *list() const { return m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_cmbPatientCode = nullptr;
    QLineEdit *m_txtIDNum = nullptr;
    QLineEdit *m_txtHospNum = nullptr;
    QLineEdit *m_txtPatientName = nullptr;
    QPushButton *m_cmdView = nullptr;
    frmPatientListRad *m_list = nullptr; // one list for every search of this window
    QString m_foundIdNum;
    QString m_foundHospNum;
};
