#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The patient pick list of the assessment, scheduling, ledger and reprint windows: the user
// chooses confined or out-patients, whether only current registrations count and what the text
// is (hospital number, admission number or last name), and picks one row. The numbers of the
// pick outlive the window: every showing starts from the values the last one left, so a caller
// that reads them after a cancel gets those of the last pick.
class frmPatientList : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString SearchString MEMBER SearchString)
    Q_PROPERTY(QString SearchingForm MEMBER SearchingForm)
    Q_PROPERTY(QString DrugID MEMBER DrugID)
    Q_PROPERTY(int ListOption MEMBER ListOption)
    Q_PROPERTY(bool ComboBoxEnable MEMBER ComboBoxEnable)
    Q_PROPERTY(bool showCurrentRegistration MEMBER showCurrentRegistration)
    Q_PROPERTY(int SearchField MEMBER SearchField)
    Q_PROPERTY(QString HospNumber MEMBER HospNumber)
    Q_PROPERTY(QString Idnumber MEMBER Idnumber)
    Q_PROPERTY(bool isCancel MEMBER isCancel)
    Q_PROPERTY(QString SearchOption1 MEMBER SearchOption1)
    Q_PROPERTY(bool SearchNow MEMBER SearchNow)
    Q_PROPERTY(QString WalkInNumber MEMBER WalkInNumber)
public:
    explicit frmPatientList(QWidget *parent = nullptr);
    ~frmPatientList() override;

    QString SearchString;
    QString SearchingForm;
    QString DrugID;
    int ListOption = 0; // patient group of the patient finder
    bool ComboBoxEnable = false;
    bool showCurrentRegistration = false;
    int SearchField = 0; // 1 hospital number, 2 registration number, other: last name
    QString HospNumber;
    QString Idnumber; // the hospital number for a walk-in patient
    bool isCancel = false;
    QString SearchOption1; // "1" (walk-ins), "3", "4", "5" or "6": the patient group at the pick
    bool SearchNow = false;
    QString WalkInNumber; // the patient registered from the list through Add Walkin

    void Form_Load();
    void cmdSearch_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAddWalkIn_Click();
    void PatientList(const QString &text, int group, int field);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int chosenGroup() const;
    // The user chose the patient type or the current registrations: the list follows the choice.
    QWidget *buildSearchFrame();
    QWidget *buildListFrame();
    void connectSearch();
    void connectList();
    void patientTypeChosen();
    void refreshHeading();
    void saveState() const;

    QComboBox *m_cmbPatientCode = nullptr;
    QCheckBox *m_chkCurrentt = nullptr;
    QRadioButton *m_optHosp = nullptr;
    QRadioButton *m_optAdm = nullptr;
    QRadioButton *m_optLastName = nullptr;
    QLineEdit *m_txtSearch = nullptr;
    QPushButton *m_cmdAddWalkIn = nullptr;
    QTableView *m_flexMSHList = nullptr;
    QLabel *m_Label6 = nullptr;
    QLabel *m_lblNotFound = nullptr;
    bool m_walkIns = false; // opened for walk-in patients: the list shows them
    bool m_selected = false;
    bool m_loading = false;
};
