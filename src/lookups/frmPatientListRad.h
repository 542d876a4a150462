#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

// The list the admission-number search opens when a number names no single patient: it lists
// the patients of the finder's group (ListOption) whose hospital number is the text, again at
// every change while auto searching is on. The opener sets ListOption, SearchString and the
// caption, shows it modally and reads HospNumber, Idnumber and isCancel; the numbers change
// only on OK and keep their values from one showing to the next.
class frmPatientListRad : public QDialog
{
    Q_OBJECT
public:
    explicit frmPatientListRad(QWidget *parent = nullptr);

    QString SearchString;
    QString DrugID; // always empty
    int ListOption = 0;
    QString HospNumber;
    QString Idnumber; // the hospital number for a walk-in ("CASH") row
    bool isCancel = false;

    void Form_Load();
    void PatientList(const QString &text, int group);
    void cmdSearch_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_txtSearch = nullptr;
    QPushButton *m_cmdSearch = nullptr;
    QTableView *m_flexMSHList = nullptr;
    QCheckBox *m_chkAuto = nullptr;
};
