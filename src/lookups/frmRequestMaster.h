#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

// The request master list: finds patients by hospital number or "LAST, FIRST" name. The caller
// sets SearchCriteria (and the caption) before showing it and reads the chosen patient after.
class frmRequestMaster : public QDialog
{
    Q_OBJECT
public:
    explicit frmRequestMaster(QWidget *parent = nullptr);

    QString SearchCriteria;
    bool Valid = false;
    QString ResultCode; // the chosen patient's hospital number
    QString RecordName; // "last, first middle"
    QString RadCode; // the radiologist code typed in the window

    void Form_Load();
    void cmdSearch_Click();
    void cmdSelect_Click();
    void cmdClose_Click();
    void done(int result) override;

private:
    QLineEdit *m_txtSearch = nullptr;
    QLineEdit *m_txtRadCode = nullptr;
    QTableView *m_grdList = nullptr;
};
