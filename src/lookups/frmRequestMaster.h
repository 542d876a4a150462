#pragma once

#include "PickDialog.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The patients with requests in the current department, found by hospital number or the start
// of the last name and narrowed to one radiologist, to verified results and to in-patients or
// charge patients. The caller sets SearchCriteria (kept from the previous showing otherwise),
// shows it modally and reads Valid, then ResultCode (hospital number), RecordName, RadCode and
// RequestCode. With unified sections the user may switch the department here.
class frmRequestMaster : public PickDialog
{
    Q_OBJECT
    Q_PROPERTY(QString RequestCode MEMBER RequestCode)
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
    Q_PROPERTY(QString RadCode MEMBER RadCode)
    Q_PROPERTY(QString RecordName MEMBER RecordName)
    Q_PROPERTY(QString SearchCriteria MEMBER SearchCriteria)
public:
    explicit frmRequestMaster(QWidget *parent = nullptr);

    QString RequestCode; // the picked row's request number
    QString ResultCode; // the picked patient's hospital number
    QString RadCode; // the doctor filter at the pick; empty while all doctors are shown
    QString RecordName; // "LAST, FIRST MIDDLE"
    QString SearchCriteria;

    void Form_Load();
    void LoadList();
    void GetLoggedInRadiologist();
    void ChkAll_Click();
    void optDepartment_Click(int index);
    void cmdSearchRad_Click();
    void cmdSelect_Click();
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setDoctorBoxes(bool enabled);
    void openDoctorList(const QString &text);

    QLineEdit *m_txtSearch = nullptr;
    QTableView *m_grdTable = nullptr;
    QCheckBox *m_ChkAll = nullptr;
    QCheckBox *m_chkVerified = nullptr;
    QRadioButton *m_rbInpatients = nullptr;
    QRadioButton *m_rbChargePatients = nullptr;
    QRadioButton *m_rbInOutpatients = nullptr;
    QLineEdit *m_txtRadsCode = nullptr;
    QLineEdit *m_txtRadsName = nullptr;
    QList<QRadioButton *> m_optDepartment;
    bool m_warn = false; // a failed radiologist look-up tells the user from the second one on
};
