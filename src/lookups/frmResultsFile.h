#pragma once

#include "PickDialog.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// One patient's results in the current department, limited to a radiologist when RadCode is
// set, each row coloured by the result's state; the caller sets the patient before showing it
// and reads Valid, then ResultCode (the request number).
class frmResultsFile : public PickDialog
{
    Q_OBJECT
    Q_PROPERTY(QString PatientName MEMBER PatientName)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
    Q_PROPERTY(QString RadCode MEMBER RadCode)
    Q_PROPERTY(QString FormTitle MEMBER FormTitle)
public:
    explicit frmResultsFile(QWidget *parent = nullptr);

    QString HospNum;
    QString PatientName;
    QString RadCode;
    QString FormTitle; // kept; the caption stays "Results File"
    QString ResultCode; // the first column of the chosen row

    void Form_Load();
    void cmdSelect_Click();

private:
    QLabel *m_lblName = nullptr;
    QTableView *m_grdList = nullptr;
    QPushButton *m_cmdSelect = nullptr;
    QWidget *m_band = nullptr;
    QLabel *m_lblTitle = nullptr;
};
