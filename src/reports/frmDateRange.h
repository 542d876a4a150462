#pragma once

#include "ReportCodes.h"

#include <QDialog>
#include <QList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The date-range report window: a caller sets the report code (and for some reports the
// section, patient type, variant or company search) and shows it; the user gives the period
// and, where the report asks, a radiologist, a company, a patient kind or a staff role; OK
// prints the report of the code. The properties live in the program-wide DateRangeState, so
// they outlive the window.
class frmDateRange : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString ReportCode READ reportCode WRITE setReportCode)
    Q_PROPERTY(QString Revid READ revid WRITE setRevid)
    Q_PROPERTY(QString PatientType READ patientType WRITE setPatientType)
    Q_PROPERTY(QString ReportSubCode READ reportSubCode WRITE setReportSubCode)
    Q_PROPERTY(bool enableSearchingByCompany READ searchingByCompany WRITE setSearchingByCompany)
public:
    explicit frmDateRange(QWidget *parent = nullptr);

    QString reportCode() const;
    void setReportCode(const QString &value);
    QString revid() const;
    void setRevid(const QString &value);
    QString patientType() const;
    void setPatientType(const QString &value);
    QString reportSubCode() const;
    void setReportSubCode(const QString &value);
    bool searchingByCompany() const;
    void setSearchingByCompany(bool value);

    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    // The date box's check on leaving it; false (after the message) keeps the focus there.
    bool mskRange_Validate(QLineEdit *box);
    void cmdRadio_Click();
    void cmdSearchAccount_Click();
    void txtCompName_KeyPress(int key);
    void optPatientType_Click(int index);
    void Image2_Click();
    void cmdCancel_Click();
    void cmdOK_Click();
    void PrintStatisticalPerUser();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    void ShowCompanyRow();
    ReportCodes::Inputs inputs() const;
    // The row's preparation; false ends the click.
    bool prepare(const ReportCodes::Plan &plan, ReportCodes::Inputs &in);
    void print(const ReportCodes::Plan &plan);

    QLineEdit *m_start;
    QLineEdit *m_end;
    QLineEdit *m_radioId;
    QLineEdit *m_radio;
    QLineEdit *m_companyId;
    QLineEdit *m_companyName;
    QRadioButton *m_pxType[3];
    QRadioButton *m_role[6];
    QFrame *m_band;
    QLabel *m_title;
    QFrame *m_datePanel;
    QFrame *m_radiologistRow;
    QFrame *m_rolePanel;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QList<QWidget *> m_companySearch; // the patient-type options and the company row
    QLineEdit *m_leftForCancel = nullptr; // the date box the focus left for Cancel
    bool m_unloaded = false;
};
