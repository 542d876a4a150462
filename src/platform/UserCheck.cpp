/*
 * Checks an employee code and password against the stored accounts and keeps the outcome in
 * m_valid and m_employeeCode. ShowMain asks for both in a modal dialog and hands them to accept,
 * which passes an account whose Active and SystemSettings both read "1". Each clears the earlier
 * outcome first, so a cancelled dialog or a refusal leaves no employee code behind.
 */
#include "Components.h"
#include "Passwords.h"
#include "SqlConnection.h"
#include "Ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

// Every refusal costs one password verification, against a decoy hash when the code is unknown,
// so that the time of the answer does not tell which codes exist or belong to an administrator.
bool UserCheck::accept(const QString &employeeCode, const QString &password)
{
    m_valid = false;
    m_employeeCode.clear();
    if (!m_connection || !m_connection->isOpen())
        return false;
    const QString decoy = Passwords::decoyHash();
    const Rows account = m_connection->query(
        QStringLiteral("SELECT EmployeeID, PasswordHash, Active, SystemSettings FROM PASSWORD.tbUserAccount"
                       " WHERE EmployeeID = ?"),
        { employeeCode.trimmed() });
    const bool found = !account.isEmpty();
    // Runs before the tests below, whose || would skip it for an unknown code.
    const bool matches = Passwords::verify(found ? account.text(0, u"PasswordHash") : decoy, password);
    if (!found || !matches || account.text(0, u"Active") != QLatin1String("1")
        || account.text(0, u"SystemSettings") != QLatin1String("1"))
        return false;
    m_valid = true;
    // The code as stored, not as typed: " 17 " is looked up as "17".
    m_employeeCode = account.text(0, u"EmployeeID");
    return true;
}

void UserCheck::ShowMain()
{
    m_valid = false;
    m_employeeCode.clear();
    QDialog dialog(hwndParentForm);
    dialog.setObjectName(QStringLiteral("frmAdminLogin"));
    dialog.setWindowTitle(Passwordtitle);
    auto *code = new QLineEdit(&dialog);
    code->setObjectName(QStringLiteral("txtEmployeeCode"));
    auto *password = new QLineEdit(&dialog);
    password->setObjectName(QStringLiteral("txtPassword"));
    password->setEchoMode(QLineEdit::Password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    auto *form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("Employee code"), code);
    form->addRow(QStringLiteral("Password"), password);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The dialog lives on the stack until the method returns, so its two fields can still be read
    // after it closes.
    if (Ui::ShowModal(&dialog) == QDialog::Accepted)
        accept(code->text(), password->text());
}
