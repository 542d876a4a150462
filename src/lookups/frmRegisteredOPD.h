#pragma once

#include "PickDialog.h"
#include "Pickers.h"

#include <QDialog>
#include <QStringList>

// The registered out-patients' list: registrations by last name or admission number, current
// ones only or all. The caller sets PatientRecord (the starting search text), shows it modally
// and reads Valid, then ResultCode (the picked admission number).
class frmRegisteredOPD : public PickDialog
{
    Q_OBJECT
    Q_PROPERTY(QString PatientRecord WRITE setPatientRecord READ patientRecord)
    Q_PROPERTY(QString ResultCode MEMBER ResultCode)
    Q_PROPERTY(QString PatientType WRITE setPatientType READ patientType)
public:
    explicit frmRegisteredOPD(QWidget *parent = nullptr);

    QString ResultCode;

    void setPatientRecord(const QString &text) { m_patientRecord = text; }
    QString patientRecord() const { return {}; } // set only
    // Accepted and kept nowhere: the list is the out-patients' whatever the type.
    void setPatientType(const QString &) { }
    QString patientType() const { return {}; }

    // The registration procedure and its arguments: the current-only flag ("1" or "0"), the
    // search type ("0" last name, "1" admission number) and the criterion.
    static QStringList spOutpatient(
        const QString &currentFlag, const QString &searchType, const QString &criterion);

    void Form_Load();
    void LoadList();
    void cmdSelect_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormatGrid();

    QString m_patientRecord;
    PickList::SearchList m_list {};
};
