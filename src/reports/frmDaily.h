#pragma once

#include "DailyReports.h"

#include <QDialog>

class QFrame;
class QLineEdit;
class QRadioButton;

// The daily-reports window: the opener names the kind of report (DailyReportKind, kept in
// gDailyReportKind for the whole program), the user gives one day and presses Ok; the kind's
// server preparation runs and its report is shown. The window stays open for another day.
class frmDaily : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString DailyReportKind READ dailyReportKind WRITE setDailyReportKind)
public:
    explicit frmDaily(QWidget *parent = nullptr);

    QString dailyReportKind() const;
    void setDailyReportKind(const QString &kind);

    void Form_Load();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    void optPatientType_Click(int index);
    void Image2_Click();

protected:
    void changeEvent(QEvent *event) override;

private:
    void print(const QString &accountLetter);
    void open(const DailyReports::Plan &plan);

    QLineEdit *m_date;
    QFrame *m_accounts;
    QRadioButton *m_account[3];
};
