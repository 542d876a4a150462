#pragma once

#include "LockedScreen.h"

#include <QDialog>

class QLabel;

// The stand-by window of a locked workstation, over the covers (LockCovers): the same user unlocks
// it by proving identity, or logs out, or ends the program.
class frmStandBy : public QDialog
{
    Q_OBJECT
public:
    // How the window closed.
    enum Outcome { Unlocked = 1, LogOut = 2, ExitProgram = 3 };

    explicit frmStandBy(QWidget *parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdChangeUser_Click();
    void cmdExit_Click();

    // Neither Esc nor a close request (the window manager's close box, Alt+F4) leaves the lock.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_user;
};
