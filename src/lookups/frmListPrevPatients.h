#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;

// Patients with earlier requests in the current department. The caller sets Patient_Type,
// POption and SearchString before the show and reads Idnumber after: the chosen registration
// number, empty when the user cancelled.
class frmListPrevPatients : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString Patient_Type MEMBER Patient_Type)
    Q_PROPERTY(int POption MEMBER POption)
    Q_PROPERTY(QString SearchString MEMBER SearchString)
    Q_PROPERTY(QString Idnumber MEMBER Idnumber)
public:
    explicit frmListPrevPatients(QWidget *parent = nullptr);

    QString Patient_Type; // "I" lists in-patients, anything else out-patients
    int POption = 1;
    QString SearchString;
    QString Idnumber;
    void Form_Load();
    // Sets the empty list's headings.
    void Init_Table();
    // Runs one search into the list: a search that finds nothing keeps the rows shown.
    void Load_Patient(const QString &patientType, const QString &option, const QString &searchText);
    void tlbbtnSearch_Click();
    void cmdSelect_Click();
    void cmdCancel_Click();

private:
    QWidget *m_band = nullptr;
    QLabel *m_lblSearch = nullptr;
    QLineEdit *m_txtSearch = nullptr;
    QTableView *m_grdList = nullptr;
};
