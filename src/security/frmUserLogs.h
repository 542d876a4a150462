#pragma once

#include "Rows.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class RowsModel;

// The user logs window ("User Logs Viewer"): lists the log-in rows of the activity log for a
// user and a period, shows one row's details and trail, and prints the list.
class frmUserLogs : public QDialog
{
    Q_OBJECT
public:
    explicit frmUserLogs(QWidget *parent = nullptr);

    // Creates the window, loads it and shows it modally.
    static int open(QWidget *parent);

    void Form_Load();
    void Form_Activate();
    // Makes the department of the option (1-based) current with its settings.
    void optDepartment_Click(int index);
    void cmdSearch_Click();
    // After typing in the search box: lists that user's logs and selects the first of them.
    void txtSearch_Change();
    // Shows the details of the grid row (0-based).
    void gridLog_Click(int row);
    void cmdClear_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdPrint1_Click();
    void cmdClose_Click();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString departmentArgument() const;
    void fillDepartmentOptions();
    // The dates of the two boxes as the search takes them; False after a message.
    bool datesGiven();
    void printList(const QVariantList &parameters);

    QLineEdit *m_txtSearch = nullptr;
    QLineEdit *m_txtStartDate = nullptr;
    QLineEdit *m_txtEndDate = nullptr;
    QRadioButton *m_optAllDept = nullptr;
    QRadioButton *m_optCommu = nullptr;
    QList<QRadioButton *> m_optDepartments;
    QTableView *m_gridLog = nullptr;
    RowsModel *m_list = nullptr;
    QLineEdit *m_txtUserID = nullptr;
    QLineEdit *m_txtName = nullptr;
    QLineEdit *m_txtLogin = nullptr;
    QLabel *m_logoutLabel = nullptr; // lblLogout
    QLineEdit *m_txtLogout = nullptr;
    QLineEdit *m_txtActivities = nullptr;
    QGroupBox *m_frPrint = nullptr;
    QRadioButton *m_optSelect = nullptr;
    QRadioButton *m_optAll = nullptr;
    QRadioButton *m_optUser = nullptr;
};
