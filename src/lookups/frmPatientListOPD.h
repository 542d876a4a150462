#pragma once

#include "PickDialog.h"
#include "Pickers.h"

#include <QDialog>
#include <QStringList>

class QPushButton;

// The out-patient list of the search service: a list procedure handed over by the caller, a
// search-by list, a current-registration switch, closed registrations drawn in blue and a
// button that opens the out-patient registration for a patient missing from the list. The
// caller sets ListCaption, CurrentCaption, PatientRecord and PatientQuery, shows it modally and
// reads Valid, then ResultCode (the first column of the picked row).
//
// PatientQuery is a procedure followed by its arguments, in which "#1" stands for the switch
// ("1" ticked, "0" not), "#2" for the search-by position ("0" last name, "1" admission number)
// and "#3" for the search text; the procedure takes the rows and the rows before the batch
// after them, so a long list fills as the user scrolls.
class frmPatientListOPD : public PickDialog
{
    Q_OBJECT
    Q_PROPERTY(QString ListCaption MEMBER ListCaption)
    Q_PROPERTY(QString CurrentCaption MEMBER CurrentCaption)
    Q_PROPERTY(QString PatientRecord WRITE setPatientRecord READ patientRecord)
    Q_PROPERTY(QStringList PatientQuery MEMBER PatientQuery)
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
public:
    explicit frmPatientListOPD(QWidget *parent = nullptr);

    QString ListCaption;
    QString CurrentCaption;
    QStringList PatientQuery;
    QString ResultCode;

    void setPatientRecord(const QString &text) { m_patientRecord = text; }
    QString patientRecord() const { return {}; } // set only

    // The procedure and arguments with the placeholders replaced, in order, at every occurrence.
    QStringList spPatientList(
        const QString &currentFlag, const QString &searchType, const QString &criterion) const;

    void Form_Load();
    void LoadList();
    void cmdSelect_Click();
    void cmdRegister_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormatGrid();

    QString m_patientRecord;
    PickList::SearchList m_list {};
    QPushButton *m_cmdRegister = nullptr;
};
