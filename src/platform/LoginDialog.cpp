/*
 * Builds a modal log-in form and runs its tries. The constructor wires the buttons to the two
 * slots, setEmployeeCode may fill in the code beforehand, and cmdOK_Click lets the stored check
 * decide whether the dialog closes or stays open for another try.
 */
#include "LoginDialog.h"

#include "Ui.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The check must hold a callable: cmdOK_Click calls it untested, and an empty std::function
// throws.
LoginDialog::LoginDialog(Check check, QWidget *parent)
    : QDialog(parent)
    , m_check(std::move(check))
    , m_employeeCode(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Log-in"));
    setModal(true);

    m_employeeCode->setObjectName(QStringLiteral("txtEmployeeCode"));
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    ok->setDefault(true);
    // Connected to the slot, not to accept(), so that a refused try leaves the dialog open.
    connect(ok, &QPushButton::clicked, this, &LoginDialog::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &LoginDialog::cmdCancel_Click);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Employee code:"), m_employeeCode);
    form->addRow(QStringLiteral("&Password:"), m_password);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void LoginDialog::setEmployeeCode(const QString &employeeCode, bool readOnly)
{
    m_employeeCode->setText(employeeCode);
    m_employeeCode->setReadOnly(readOnly);
    // A user proving who he is for a press of his work (a verification) knows the box by what it asks.
    Ui::setWaitingName(this, QStringLiteral("the password prompt"));
    (readOnly ? m_password : m_employeeCode)->setFocus();
}

void LoginDialog::cmdOK_Click()
{
    // Trimmed for this test only: a code of blanks stops here, while " 12 " reaches the check with
    // its blanks.
    if (m_employeeCode->text().trimmed().isEmpty()) {
        m_password->clear();
        Ui::MsgBox(QStringLiteral("Please enter your employee code."), Ui::Exclamation, Ui::appTitle());
        m_employeeCode->setFocus();
        return;
    }
    const QString message = m_check(m_employeeCode->text(), m_password->text());
    // Cleared before the answer is looked at, so acceptance and refusal both leave the box empty.
    m_password->clear();
    if (message.isEmpty()) {
        accept();
        return;
    }
    Ui::MsgBox(message, Ui::Exclamation, Ui::appTitle());
    m_password->setFocus();
}

void LoginDialog::cmdCancel_Click()
{
    m_password->clear();
    reject();
}
