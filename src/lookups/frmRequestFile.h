#pragma once

#include "PickDialog.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// One patient's requests in the current department; the caller sets HospNum and PatientName
// before showing it and reads the chosen request number after.
class frmRequestFile : public PickDialog
{
    Q_OBJECT
    Q_PROPERTY(QString PatientName MEMBER PatientName)
    Q_PROPERTY(QString HospNum MEMBER HospNum)
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
public:
    explicit frmRequestFile(QWidget *parent = nullptr);

    QString HospNum;
    QString PatientName;
    QString ResultCode; // the chosen request number

    void Form_Load();
    void cmdSelect_Click();

private:
    QLabel *m_lblName = nullptr;
    QTableView *m_grdList = nullptr;
    QPushButton *m_cmdSelect = nullptr;
};
