#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// One patient's requests in the current department; the caller sets HospNum and PatientName
// before showing it and reads the chosen request number after.
class frmRequestFile : public QDialog
{
    Q_OBJECT
public:
    explicit frmRequestFile(QWidget *parent = nullptr);

    QString HospNum;
    QString PatientName;
    bool Valid = false;
    QString ResultCode; // the chosen request number

    void Form_Load();
    void cmdSelect_Click();
    void cmdClose_Click();

private:
    QLabel *m_lblName = nullptr;
    QTableView *m_grdList = nullptr;
};
