/*
 * Runs a password prompt made of a single box. The event filter hands each key press in the box to
 * txtPassword_KeyPress, which on Enter checks the text and closes the dialog, leaving the answer
 * in m_canAccess for the opener.
 */
#include "frmAccess.h"

#include "AccessPassword.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "KeyboardOnClick.h"
#include "UserAction.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

frmAccess::frmAccess(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAccess"));
    setWindowTitle(QStringLiteral("ENTER PASSWORD :"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setFont(QFont(QStringLiteral("Verdana"), 14, QFont::Bold));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->installEventFilter(this);
    KeyboardOnClick::install(m_password);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_password);
}

void frmAccess::showEvent(QShowEvent *event)
{
    // A window shown again must not still carry the yes of its previous showing.
    m_canAccess = false;
    QDialog::showEvent(event);
}

// The gate closes after one Enter whatever was typed, so a showing allows a single try.
void frmAccess::txtPassword_KeyPress(int key)
{
    m_canAccess = false;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    m_canAccess = AccessPassword::matches(G().gCurrentUser->SQLConnection(), m_password->text());
    // Cleared whether or not the text matched, so a reused window opens with an empty box.
    m_password->clear();
    done(m_canAccess ? Accepted : Rejected);
}

bool frmAccess::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_password && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        UserAction::run([this, key] { txtPassword_KeyPress(key); });
        // Enter ends here, while other keys go on to the box, which still has to take the typed
        // character.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
