#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Verified-result cancellation: the user names the request by accession and hospital number,
// retrieves its result to see whose it is, and withdraws it so that a new result can be written.
// A doctor may only cancel a result the doctor verified. The cancellation acts on the request
// that was retrieved; changing either number takes the Cancel button away until the next
// Retrieve.
class frmRequestNumEntry : public QDialog
{
    Q_OBJECT
public:
    explicit frmRequestNumEntry(QWidget *parent = nullptr);

    void Form_Load();
    void optDepartment_Click(int index);
    void cmdRetrieve_Click();
    void cmdDelete_Click();
    void cmdCancel_Click();

private:
    void ClearDetails();
    void keysChanged();

    QLineEdit *m_txtRequestNum = nullptr;
    QLineEdit *m_txtHospNum = nullptr;
    QLineEdit *m_txtPatientName = nullptr;
    QLineEdit *m_txtAgeSex = nullptr;
    QLineEdit *m_txtDateVerified = nullptr;
    QLineEdit *m_txtExam = nullptr;
    QLineEdit *m_txtRadiologist = nullptr;
    QPushButton *m_cmdDelete = nullptr;
    QList<QRadioButton *> m_departments;
    QString m_retrievedRequest; // the request whose result was retrieved and checked
    QString m_retrievedHospNum;
};
