#pragma once

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// New Appointment: records an appointment of the department (name, procedure, doctor, day,
// time, contact number). Handed an appointment's number and fields (the list's Edit), its Save
// changes that appointment instead of adding another.
class frmAppointment : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString PatientNo MEMBER PatientNo)
    Q_PROPERTY(QString PatientName MEMBER PatientName)
    Q_PROPERTY(QString Procedure MEMBER Procedure)
    Q_PROPERTY(QString Doctor MEMBER Doctor)
    Q_PROPERTY(QString AppointmentDate MEMBER AppointmentDate)
    Q_PROPERTY(QString AppointmentTime MEMBER AppointmentTime)
    Q_PROPERTY(QString ContactNo MEMBER ContactNo)
public:
    explicit frmAppointment(QWidget *parent = nullptr);

    QString PatientNo, PatientName, Procedure, Doctor, AppointmentDate, AppointmentTime, ContactNo;

    void Form_Load();
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void done(int result) override;

    // A box by its object name, for the tests.
    QLineEdit *box(const QString &name) const;
    QDateEdit *dtpDate() const { return m_date; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_band = nullptr;
    QLabel *m_title = nullptr;
    QLineEdit *m_txtPatientName = nullptr, *m_txtProcedure = nullptr, *m_txtDoctor = nullptr;
    QLineEdit *m_txtTime = nullptr, *m_txtContact = nullptr, *m_txtNo = nullptr;
    QGroupBox *m_frame = nullptr;
    QDateEdit *m_date = nullptr;
    QPushButton *m_save = nullptr;
    bool m_closed = false;
};
