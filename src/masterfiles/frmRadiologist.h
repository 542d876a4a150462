#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Tags a doctor of the doctor master as a radiologist or a resident and records which system
// user the doctor is.
class frmRadiologist : public QDialog
{
    Q_OBJECT
public:
    explicit frmRadiologist(QWidget *parent = nullptr);

    // Enter in the doctor's code: looks the doctor up and shows the tags.
    void txtDoctorID_Enter();
    void cmdTagRad_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_doctorId = nullptr;
    QLineEdit *m_doctorName = nullptr;
    QLineEdit *m_employee = nullptr;
    QRadioButton *m_radiologist = nullptr;
    QRadioButton *m_resident = nullptr;
    QPushButton *m_update = nullptr;
};
