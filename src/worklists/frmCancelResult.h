#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;

// Cancellation of a request's saved result, so that a new one can be written: F12 in the request
// number shows the request's details, Delete cancels the saved result and writes the audit row.
class frmCancelResult : public QDialog
{
    Q_OBJECT
public:
    explicit frmCancelResult(QWidget *parent = nullptr);

    void Form_Load();
    // F12 (key code 123) shows the request's details; other keys do nothing.
    bool txtRequestNum_KeyDown(int key);
    void cmdDelete_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadRequest();

    QLineEdit *m_txtRequestNum = nullptr;
    QLineEdit *m_txtRefnum = nullptr;
    QLineEdit *m_txtPatientname = nullptr;
    QLineEdit *m_txtExam = nullptr;
    QLineEdit *m_txtTransdate = nullptr;
    QGroupBox *m_details = nullptr;
};
