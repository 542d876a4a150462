/*
 * Holds a modal lock dialog that closes only through done() with one of the Outcome codes. The
 * constructor builds the labels and buttons and then runs Form_Load itself, which colours them and
 * writes the current user's initials. The buttons reach their handlers through
 * UserAction::guarded, and unlocking first tests the database connection and then has the current
 * user's object check the identity. The user is read from the globals on each use, so nothing here
 * owns or keeps it.
 */
#include "frmStandBy.h"

#include "ColorScheme.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "UserAction.h"

#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmStandBy::frmStandBy(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStandBy"));
    // Customised hints with only a title leave out the close box and the window menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // The program's one title: no window list names whose session is locked.
    setWindowTitle(Ui::appTitle());
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("SYSTEM IDLE Auto-Lock"), this);
    m_title->setObjectName(QStringLiteral("Label1"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    layout->addWidget(m_title);
    auto *mode = new QLabel(QStringLiteral("STAND-BY MODE"), this);
    mode->setObjectName(QStringLiteral("Label2"));
    mode->setAlignment(Qt::AlignCenter);
    layout->addWidget(mode);
    m_user = new QLabel(this);
    m_user->setObjectName(QStringLiteral("lblUser"));
    layout->addWidget(m_user);
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const char *caption, void (frmStandBy::*click)()) {
        auto *b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Without auto-default no button takes the Enter key by itself, so a stray Enter neither
        // logs out nor exits.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, UserAction::guarded(this, click));
        buttons->addWidget(b);
    };
    button("cmdOK", "&Unlock", &frmStandBy::cmdOK_Click);
    button("cmdChangeUser", "&Log Out", &frmStandBy::cmdChangeUser_Click);
    button("cmdExit", "&Exit Program", &frmStandBy::cmdExit_Click);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
    Form_Load();
}

void frmStandBy::Form_Load()
{
    if (ColorScheme::enabled()) {
        ColorScheme::paintBackground(this, ColorScheme::read(ColorScheme::BackKey, ColorScheme::DefaultBack));
        const qint32 band = ColorScheme::read(ColorScheme::BandKey, ColorScheme::DefaultBand);
        const qint32 other = ColorScheme::read(ColorScheme::OtherKey, ColorScheme::DefaultOther);
        for (QLabel *label : { m_title, m_user }) {
            ColorScheme::paintBackground(label, band);
            ColorScheme::paintText(label, other);
        }
    }
    // With no current user the label shows its caption and no initials.
    const QString initial = G().gCurrentUser ? G().gCurrentUser->Initial() : QString();
    m_user->setText(QStringLiteral("Current User Initials: ") + initial);
}

namespace {
// Whether the session's connection is gone: closed after a statement met its loss, or ended by the
// server since the last statement, which only a statement finds out. Any other failure of that
// statement is the user's to hear.
bool connectionLost(const SqlConnection &connection)
{
    try {
        connection.scalar(QStringLiteral("SELECT 1"));
    } catch (const DbError &) {
        // A failure on a connection that is still open passes out through cmdOK_Click. If the
        // connection has closed, the exception ends here and the result is true.
        if (connection.isOpen())
            throw;
    }
    return !connection.isOpen();
}
} // namespace

void frmStandBy::cmdOK_Click()
{
    // With no user there is nobody to check against, and the window stays locked.
    CurrentUser *user = G().gCurrentUser.get();
    if (!user)
        return;
    // No password can be checked without the connection: the user hears why the window stays
    // locked and what reconnects.
    if (connectionLost(user->SQLConnection())) {
        Ui::MsgBox(QStringLiteral("The connection to the database was lost, so the password cannot be "
                                  "checked and the program stays locked. Log Out and log in again to "
                                  "reconnect, or Exit Program."),
            Ui::Critical | Ui::OKOnly, Ui::appTitle());
        return;
    }
    const QString code = user->employeecode();
    // The empty test matters: an empty code would equal an empty answer from ValidateUserID and
    // unlock the window. Any answer other than the user's own code keeps the lock.
    if (!code.isEmpty() && user->ValidateUserID(code) == code)
        done(Unlocked);
}

void frmStandBy::cmdChangeUser_Click()
{
    done(LogOut);
}

void frmStandBy::cmdExit_Click()
{
    done(ExitProgram);
}

// QDialog turns Esc into reject(), so an empty body swallows it. done() does not pass through
// reject(), so the buttons still close the window.
void frmStandBy::reject() { }

void frmStandBy::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
