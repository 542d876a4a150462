/*
 * Asks for an employee code and password and lets a stored procedure decide whether the pair is
 * accepted. Form_Load resets the result, the prompt and the failure count, so it has to run before
 * each showing, and requireEmployee or a caller's own prompt must come after it. The Enter button
 * and the Enter key in the password box both lead to cmdEnter_Click, which calls GetPassword and
 * records the outcome for the caller.
 */
#include "frmDeletePassword.h"

#include "ColorScheme.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "PasswordCipher.h"
#include "RadError.h"
#include "Ui.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString frmDeletePassword::VerifyName;

frmDeletePassword::frmDeletePassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDeletePassword"));
    setWindowTitle(QStringLiteral("Password Verification"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_band = new QLabel(this);
    m_band->setObjectName(QStringLiteral("Shape2"));
    m_band->setFixedHeight(12);
    m_band->setAutoFillBackground(true);
    m_remarks = new QLabel(this);
    m_remarks->setObjectName(QStringLiteral("lblRemarks"));
    m_remarks->setAlignment(Qt::AlignCenter);
    m_remarks->setWordWrap(true);
    m_remarks->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; "
                                            "background-color: palette(tool-tip-base); }"));

    QFont boxFont(QStringLiteral("Tahoma"), 11, QFont::Bold);
    m_userId = new QLineEdit(this);
    m_userId->setObjectName(QStringLiteral("txtUserID"));
    m_userId->setFont(boxFont);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_userId->installEventFilter(this);
    m_password->installEventFilter(this);

    auto *enter = new QPushButton(QStringLiteral("&Enter"), this);
    enter->setObjectName(QStringLiteral("cmdEnter"));
    // Enter is handled in the event filter, where it means "next box" in the code field; an
    // auto-default button could be pressed by the dialog itself.
    enter->setAutoDefault(false);
    QFont bold = enter->font();
    bold.setBold(true);
    enter->setFont(bold);
    connect(enter, &QPushButton::clicked, this, &frmDeletePassword::cmdEnter_Click);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("ID"), m_userId);
    form->addRow(QStringLiteral("Password"), m_password);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_band);
    layout->addWidget(m_remarks);
    layout->addLayout(form);
    layout->addWidget(enter, 0, Qt::AlignRight);
}

void frmDeletePassword::Form_Load()
{
    if (G().gColorScheme) {
        const ColorScheme scheme = ColorScheme::stored();
        ColorScheme::paintBackground(this, scheme.back);
        ColorScheme::paintBackground(m_band, scheme.band);
    }
    OKProceed = false;
    VerifyID.clear();
    // Without this reset a window used again would start with the refusals of its last showing
    // already counted.
    m_failures = 0;
    m_remarks->setText(QStringLiteral("Please input your Employee Code and Password."));
    // The signed-in user's code is only a suggestion and can be overtyped, unless requireEmployee
    // locks the box.
    if (G().gCurrentUser)
        m_userId->setText(G().gCurrentUser->employeecode());
}

void frmDeletePassword::requireEmployee(const QString &employeeCode)
{
    m_userId->setText(employeeCode.trimmed());
    // Read-only stops typing but not setText, so a later Form_Load would still replace the
    // required code.
    m_userId->setReadOnly(true);
}

void frmDeletePassword::Form_Activate()
{
    // With a code already filled in, only the password is left to type, so the cursor starts
    // there.
    if (m_userId->text().trimmed().isEmpty())
        m_userId->setFocus();
    else
        m_password->setFocus();
}

bool frmDeletePassword::GetPassword(const QString &strEmployeeID, const QString &strPassword)
{
    const SqlConnection &c = G().gCurrentUser->SQLConnection();
    // The procedure receives the password enciphered, with the key obtained over the same
    // connection. Spaces around the password are trimmed and do not count.
    const QString enciphered
        = modEncryption::EncryptText(QStringLiteral("E"), modEncryption::CipherKey(c), strPassword.trimmed());
    const Rows rows = c.callProc(QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify"),
        { G().gListedRevenueID, strEmployeeID.trimmed(), enciphered });
    // A returned row means accepted, and no row means refused.
    if (rows.isEmpty())
        return false;
    // Set only on success, so after a refusal it still holds the name from an earlier check; read
    // it only when OKProceed is true.
    VerifyName = rows.text(0, u"VerifyName");
    return true;
}

void frmDeletePassword::cmdEnter_Click()
{
    const QString code = m_userId->text().trimmed();
    bool accepted = false;
    try {
        accepted = GetPassword(code, m_password->text().trimmed());
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::Critical);
        // A database error leaves the window open and is not counted as a refused try.
        return;
    }
    if (accepted) {
        OKProceed = true;
        VerifyID = code;
        accept();
        return;
    }
    Ui::MsgBox(QStringLiteral("User Name or Password may not be valid!"), Ui::Information);
    // The count is raised before the test: refusals one and two return to the password box, and
    // the third makes 3 >= 3 and closes the window.
    if (++m_failures >= MaxTries) {
        reject();
        return;
    }
    m_password->setFocus();
}

void frmDeletePassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

bool frmDeletePassword::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Escape closes the window as rejected from either box, with OKProceed still false.
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    if (watched == m_userId)
        m_password->setFocus();
    else
        cmdEnter_Click();
    return true;
}
