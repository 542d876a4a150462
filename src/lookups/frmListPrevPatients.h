#pragma once

#include <QDialog>

class QLineEdit;
class QTableView;

// Patients with earlier requests in the current department. The caller sets Patient_Type,
// POption and SearchString before the show and reads Idnumber after: the chosen registration
// number, empty when the user cancelled.
class frmListPrevPatients : public QDialog
{
    Q_OBJECT
public:
    explicit frmListPrevPatients(QWidget *parent = nullptr);

    QString Patient_Type; // "I" lists in-patients, anything else out-patients
    int POption = 1;
    QString SearchString;
    QString Idnumber;

    void Form_Load();
    void cmdSearch_Click();
    void cmdSelect_Click();
    void cmdCancel_Click();

private:
    QLineEdit *m_txtSearch = nullptr;
    QTableView *m_grdList = nullptr;
};

// Lets clsFunction::GetPatient fall back on this pick list.
void installPrevPatientsPicker();
