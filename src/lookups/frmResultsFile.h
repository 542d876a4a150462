#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// One patient's results in the current department, limited to a radiologist when RadCode is
// set; the caller sets the patient before showing it and reads the chosen result code after.
class frmResultsFile : public QDialog
{
    Q_OBJECT
public:
    explicit frmResultsFile(QWidget *parent = nullptr);

    QString HospNum;
    QString PatientName;
    QString RadCode;
    QString FormTitle;
    bool Valid = false;
    QString ResultCode; // the first column of the chosen row

    void Form_Load();
    void cmdSelect_Click();
    void cmdClose_Click();

private:
    QLabel *m_lblName = nullptr;
    QTableView *m_grdList = nullptr;
    QPushButton *m_cmdSelect = nullptr;
};
