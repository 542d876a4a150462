#pragma once

#include "OPDRegistration.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class SqlConnection;

// The out-patient registration window: the user finds the patient on file (by the start of the
// name or the hospital number, starting with what was searched for) or enters a new patient,
// ticks an emergency-room visit, and registers. A registration closes the window with Valid
// set and the new registration number in IdNum; Cancel leaves Valid false.
class frmOPDRegistration : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString SearchCriteria MEMBER SearchCriteria)
    Q_PROPERTY(QString UserID MEMBER UserID)
    Q_PROPERTY(bool Valid MEMBER Valid)
    Q_PROPERTY(QString IdNum READ idNum)
    Q_PROPERTY(QString HospNum READ hospNum)
public:
    frmOPDRegistration(const SqlConnection &connection, QWidget *parent = nullptr);

    QString SearchCriteria;
    QString UserID; // the employee the registration is recorded under
    bool Valid = false;
    const OPDRegistrationEntry::Registered &registered() const { return m_registered; }
    QString idNum() const { return m_registered.idNum; }
    QString hospNum() const { return m_registered.hospNum; }

    void Form_Load();
    void LoadList();
    void cmdRegister_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    OPDRegistrationEntry::Visit visit() const;
    void showChoice();
    QWidget *control(OPDRegistrationEntry::Entry entry) const;

    const SqlConnection &m_connection;
    OPDRegistrationEntry::Registered m_registered;
    QWidget *m_band = nullptr;
    QLabel *m_lblTitle = nullptr;
    QRadioButton *m_optExisting = nullptr;
    QRadioButton *m_optNew = nullptr;
    QGroupBox *m_fraExisting = nullptr;
    QGroupBox *m_fraNew = nullptr;
    QLineEdit *m_txtSearch = nullptr;
    QTableView *m_grdPatients = nullptr;
    QLineEdit *m_txtLastName = nullptr;
    QLineEdit *m_txtFirstName = nullptr;
    QLineEdit *m_txtMiddleName = nullptr;
    QComboBox *m_cmbSex = nullptr;
    QLineEdit *m_txtBirthDate = nullptr;
    QComboBox *m_cmbCivilStatus = nullptr;
    QLineEdit *m_txtTelNum = nullptr;
    QLineEdit *m_txtHouseStreet = nullptr;
    QLineEdit *m_txtBarangay = nullptr;
    QLineEdit *m_txtTown = nullptr;
    QLineEdit *m_txtProvince = nullptr;
    QCheckBox *m_chkER = nullptr;
};
