#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

// The log-in dialog of the current-user component. OK hands the code and password to the
// check; an empty answer closes the dialog as accepted, any other answer is shown and the user
// may try again. The password is cleared from the box after every try.
class LoginDialog : public QDialog
{
    Q_OBJECT
public:
    using Check = std::function<QString(const QString &employeeCode, const QString &password)>;

    explicit LoginDialog(Check check, QWidget *parent = nullptr);

    // Pre-fills the code, for an employee who proves who he is during his work (not a log-in); a
    // read-only code asks only for the password of that employee.
    void setEmployeeCode(const QString &employeeCode, bool readOnly);

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    Check m_check;
    QLineEdit *m_employeeCode;
    QLineEdit *m_password;
};
